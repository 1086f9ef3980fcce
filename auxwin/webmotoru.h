#pragma once
// The embedded browser (Qt WebEngine, i.e. Chromium) needs two things settled before the
// application object exists.

namespace dorava {

// Call first thing in main(). Chromium refuses to start its sandbox for the root user and then
// ends the whole process the moment a web page opens; like a browser run as root, the program
// runs the pages without that sandbox then. Also lets the browser share its drawing context
// with the windows.
void webMotorunuHazirla();

} // namespace dorava
