// Dorava B2B: the entry of the client.

#include "app/commandline.h"
#include "app/demoserver.h"
#include "app/mainwindow.h"
#include "app/uygulama.h"
#include "auxwin/webmotoru.h"
#include "platform/desktopplatform.h"
#include "session/machineid.h"
#include "session/settings.h"
#include "ui/errorreport.h"

#include <cstdio>

namespace {

// Any one of these variables counts as a display; QT_QPA_PLATFORM=offscreen lets the program run
// with no screen at all.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void print(FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    // A line is read by whoever started us (the demo server's address) while we run, also when
    // the output goes to a file or a pipe.
    std::fflush(to);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace dorava;

    // Reading the command line needs no display; --help and --version work everywhere.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The parsed settings replace programSettings() only after the application and the platform
    // exist.
    const CommandLine line = parseCommandLine(arguments, programSettings());
    if (!line.error.isEmpty()) {
        print(stderr, line.error);
        print(stderr, QStringLiteral("Seçenekler için: dorava --help"));
        // Exit codes: 2 for a bad command line, 1 for no display or a failed start, 0 for help,
        // version or a refused login.
        return 2;
    }
    if (line.help) {
        print(stdout, line.helpText);
        return 0;
    }
    if (line.version) {
        print(stdout, QStringLiteral("Dorava B2B %1").arg(kProgramVersion));
        return 0;
    }
    if (!hasDisplay()) {
        print(stderr, QStringLiteral("Ekran bulunamadı: programı bir masaüstünde, ya da "
                                     "'xvfb-run' ile veya QT_QPA_PLATFORM=offscreen "
                                     "ayarlayarak çalıştırın."));
        return 1;
    }

    webMotorunuHazirla();
    DoravaApplication app(argc, argv);
    UygulamayiHazirla(app);

    DesktopPlatform desktop;
    setPlatform(&desktop);
    programSettings() = line.settings;

    // Lives until main returns, so the demo server keeps answering while app.exec() runs.
    DemoServer demo;
    if (line.demo) {
        QString error;
        const QString database =
            line.demoDatabase.isEmpty() ? DemoServer::defaultDatabasePath() : line.demoDatabase;
        if (!demo.start(database, BilgisayarIdAl(), line.demoType, &error)) {
            print(stderr, error);
            ReportError(error);
            return 1;
        }
        // The connection and all three web roots point at the demo server, so pages, payments and
        // downloads go to it too.
        ProgramSettings &s = programSettings();
        s.serverHost = demo.host();
        s.serverPort = demo.port();
        s.webRoot = demo.rootUrl();
        s.paymentRoot = demo.rootUrl();
        s.downloadRoot = demo.rootUrl();
        // Demo types up to 2 (the salesperson types) log in as SATICI, any higher as DEMO: type 2
        // gives SATICI, type 3 gives DEMO.
        print(stdout, QStringLiteral("Demo sunucusu: %1 (kullanıcı %2, şifre 1234)")
                          .arg(demo.rootUrl(), line.demoType <= 2 ? QStringLiteral("SATICI")
                                                                  : QStringLiteral("DEMO")));
    }

    AnaPencere window;
    // The failure was already reported; no login window is shown.
    if (!window.AnaBaglantiyiAc())
        return 1;
    // False means the login was not accepted, which ends the program with 0.
    if (!window.FormCreate())
        return 0;
    window.setWindowTitle(QStringLiteral("Dorava B2B Programı"));
    window.showMaximized();
    return app.exec();
}
