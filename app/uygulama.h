#pragma once
// What the client does to the application object before the first window: its name for the
// desktop, its version, Turkish numbers and dates, Qt's own texts in Turkish and the look.

class QApplication;

namespace dorava {

void UygulamayiHazirla(QApplication &app);

} // namespace dorava
