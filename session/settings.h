#pragma once
// The program's settings: where the distributor's servers are. Each has a compiled default; the
// command line can override them (see the client's --help), and the demo points them all at
// the local demo server.

#include <QString>
#include <QUrl>

namespace dorava {

struct ProgramSettings {
    // The application server (the main connection): "http" or "https" (certificate verified
    // against the system's trust store, or serverCaFile when set), host, port, context.
    QString serverProtocol = QStringLiteral("http");
    QString serverCaFile;
    QString serverHost = QStringLiteral("b2b.dorava.com.tr");
    int serverPort = 9090;
    QString dsContext = QStringLiteral("datasnap/");
    // The distributor's web site (pictures, web forms), with a trailing "/".
    QString webRoot = QStringLiteral("http://b2b.dorava.com.tr/");
    // The secure payment site.
    QString paymentRoot = QStringLiteral("https://odeme.dorava.com.tr/");
    // The download host of the installer.
    QString downloadRoot = QStringLiteral("http://indir.dorava.com.tr/");

    // The installer's address: the download host + "exe/DoravaSetup.exe".
    QUrl installerUrl() const;
    // The web site's host name without scheme, as the menu shows it.
    QString webSiteCaption() const;
};

// The settings in force (one per process).
ProgramSettings &programSettings();

// The program's name, as the desktop shows it (task bar, the caption of plain message boxes).
inline const QString kProgramAdi = QStringLiteral("Dorava B2B");

// The program's own version number, compared with the one the server expects at login. It is
// the CMake project's version, so the program and its packages say the same.
extern const int kProgramVersion;

} // namespace dorava
