// The client's command line over the compiled defaults.
#include "app/commandline.h"

#include <QtTest>

using namespace dorava;

// Runs parseCommandLine against default ProgramSettings and checks three things: the defaults
// survive when no options are given, each option replaces its setting, and every malformed input
// leaves a non-empty error text.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void defaultsStay();
    void overrides();
    void errors_data();
    void errors();
};

void TestCommandLine::defaultsStay()
{
    // Only the program name is passed. Each setting must therefore come through unchanged, and the
    // port 9090 and the context "datasnap/" are pinned as the compiled defaults. The help text is
    // filled in even without a help option.
    const ProgramSettings defaults;
    const CommandLine c = parseCommandLine({QStringLiteral("dorava")}, defaults);
    QVERIFY(c.error.isEmpty());
    QCOMPARE(c.settings.serverHost, defaults.serverHost);
    QCOMPARE(c.settings.serverPort, 9090);
    QCOMPARE(c.settings.dsContext, QStringLiteral("datasnap/"));
    QVERIFY(!c.demo);
    QVERIFY(c.helpText.contains(QStringLiteral("--server")));
    QVERIFY(c.helpText.startsWith(QStringLiteral("Kullanım: dorava [seçenekler]")));
}

void TestCommandLine::overrides()
{
    // Inputs without a trailing slash come out with one: the web root gains "/" and the context
    // "ds" becomes "ds/". The installer URL is the download root followed by
    // "exe/DoravaSetup.exe".
    const CommandLine c = parseCommandLine(
        {QStringLiteral("dorava"), QStringLiteral("--server"), QStringLiteral("10.0.0.5:8080"),
         QStringLiteral("--web-root"), QStringLiteral("http://127.0.0.1:8080"),
         QStringLiteral("--download-root"), QStringLiteral("http://127.0.0.1:8080/"),
         QStringLiteral("--context"), QStringLiteral("ds"), QStringLiteral("--demo"),
         QStringLiteral("--demo-type"), QStringLiteral("1")},
        ProgramSettings{});
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    QCOMPARE(c.settings.serverHost, QStringLiteral("10.0.0.5"));
    QCOMPARE(c.settings.serverPort, 8080);
    QCOMPARE(c.settings.webRoot, QStringLiteral("http://127.0.0.1:8080/"));
    QCOMPARE(c.settings.installerUrl().toString(),
             QStringLiteral("http://127.0.0.1:8080/exe/DoravaSetup.exe"));
    QCOMPARE(c.settings.dsContext, QStringLiteral("ds/"));
    QVERIFY(c.demo);
    QCOMPARE(c.demoType, 1);
    // A bare host:port with no scheme leaves the protocol at "http".
    QCOMPARE(c.settings.serverProtocol, QStringLiteral("http"));

    // The full URL form is split into scheme, host and port, and the trailing slash is dropped.
    const CommandLine tls = parseCommandLine({QStringLiteral("dorava"), QStringLiteral("--server"),
                                              QStringLiteral("https://b2b.x.tr:9443/")},
                                             ProgramSettings{});
    QVERIFY2(tls.error.isEmpty(), qPrintable(tls.error));
    QCOMPARE(tls.settings.serverProtocol, QStringLiteral("https"));
    QCOMPARE(tls.settings.serverHost, QStringLiteral("b2b.x.tr"));
    QCOMPARE(tls.settings.serverPort, 9443);
}

// Each row holds one malformed input. 99999 lies beyond the 16-bit port range, a web root must
// carry a scheme, and both an unknown option and a stray positional word are refused.
void TestCommandLine::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("bad port") << QStringList{"--server", "host:99999"};
    QTest::newRow("port not a number") << QStringList{"--server", "host:abc"};
    QTest::newRow("empty host") << QStringList{"--server", ":9090"};
    QTest::newRow("scheme without host") << QStringList{"--server", "https://"};
    QTest::newRow("root without scheme") << QStringList{"--web-root", "b2b.dorava.com.tr"};
    QTest::newRow("demo type out of range") << QStringList{"--demo-type", "7"};
    QTest::newRow("unknown option") << QStringList{"--sunucu", "x"};
    QTest::newRow("stray argument") << QStringList{"fazla"};
}

void TestCommandLine::errors()
{
    QFETCH(QStringList, args);
    // The rows leave out the program name, and it is prepended here because the parser takes the
    // first argument as the program itself.
    args.prepend(QStringLiteral("dorava"));
    const CommandLine c = parseCommandLine(args, ProgramSettings{});
    QVERIFY(!c.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
