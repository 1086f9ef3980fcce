#pragma once
// The client's command line: where the distributor's servers are, and the one-command demo.

#include "session/settings.h"

#include <QString>
#include <QStringList>

namespace dorava {

struct CommandLine {
    ProgramSettings settings;
    bool demo = false;    // start the bundled demo server and point everything at it
    int demoType = 3;     // customer type of the demo user (3 dealer, 1 salesperson)
    QString demoDatabase; // empty: the default file in the user's data folder
    bool help = false;
    bool version = false;
    QString error; // a usage error, in Turkish; empty when the line was fine
    QString helpText;
};

// Parses `arguments` (program name first) over the compiled defaults in `defaults`.
CommandLine parseCommandLine(const QStringList &arguments, const ProgramSettings &defaults);

} // namespace dorava
