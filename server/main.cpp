// dorava-demo-server: a stand-in for the distributor's application server and web site, for
// development, demos, integration tests and benchmarks of the Dorava B2B client.

#include "server/httpfront.h"
#include "server/store.h"
#include "session/settings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QRandomGenerator>

#include <cstdio>
#include <limits>
#include <optional>

using namespace dorava::server;

namespace {

// Prints the message to stderr with the program name and returns the exit status 1 for main to
// return.
int fail(const QString &message)
{
    std::fprintf(stderr, "dorava-demo-server: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Why the server cannot start; main prints it and exits with 1.
struct StartError {
    QString text;
};

// The command line's options, in the order --help lists them.
struct OptionList {
    // Options that have a value name take a value and fall back to the given default, so
    // parser.value(port) is "9090" when --port is absent. Options without a value name, such as
    // enroll-only and control, are plain flags.
    const QCommandLineOption port{QStringLiteral("port"),
                                  QStringLiteral("TCP port; 0 picks a free one (default 9090)."),
                                  QStringLiteral("port"), QStringLiteral("9090")};
    const QCommandLineOption db{QStringLiteral("db"),
                                QStringLiteral("SQLite file; created and seeded when missing."),
                                QStringLiteral("file"), QStringLiteral("dorava-demo.sqlite")};
    const QCommandLineOption bind{QStringLiteral("bind"),
                                  QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1")};
    const QCommandLineOption items{QStringLiteral("items"),
                                   QStringLiteral("Catalogue size of a new database."),
                                   QStringLiteral("n"), QStringLiteral("5000")};
    const QCommandLineOption enroll{QStringLiteral("enroll"),
                                    QStringLiteral("Register a computer for --user."),
                                    QStringLiteral("machine-id")};
    const QCommandLineOption user{QStringLiteral("user"), QStringLiteral("User name."),
                                  QStringLiteral("name")};
    const QCommandLineOption password{QStringLiteral("password"), QStringLiteral("Password."),
                                      QStringLiteral("password")};
    const QCommandLineOption type{QStringLiteral("type"), QStringLiteral("Customer type 1..4."),
                                  QStringLiteral("type"), QStringLiteral("3")};
    const QCommandLineOption enrollOnly{QStringLiteral("enroll-only"),
                                        QStringLiteral("Exit after --enroll.")};
    const QCommandLineOption version{QStringLiteral("version"),
                                     QStringLiteral("Program version reported to logins."),
                                     QStringLiteral("n"), QString::number(dorava::kProgramVersion)};
    const QCommandLineOption tlsCert{
        QStringLiteral("tls-cert"),
        QStringLiteral("Serve HTTPS only, with this PEM certificate (chain) file."),
        QStringLiteral("file")};
    const QCommandLineOption tlsKey{QStringLiteral("tls-key"),
                                    QStringLiteral("The PEM private key of --tls-cert."),
                                    QStringLiteral("file")};
    const QCommandLineOption control{
        QStringLiteral("control"),
        QStringLiteral("Enable the fault-control routes (loopback only, JSON body, the token "
                       "printed at start-up in the header X-Control-Token).")};
    const QCommandLineOption requestTimeout{
        QStringLiteral("request-timeout"),
        QStringLiteral("A request must arrive whole within this many ms of its first byte "
                       "(default 10000)."),
        QStringLiteral("ms"), QStringLiteral("10000")};
    const QCommandLineOption idleTimeout{
        QStringLiteral("idle-timeout"),
        QStringLiteral("Close a connection idle for this many ms (default 60000)."),
        QStringLiteral("ms"), QStringLiteral("60000")};

    // The order of this list is the order that --help prints.
    QList<QCommandLineOption> all() const
    {
        return {port,       db,      bind,    items,  enroll,  user,           password,   type,
                enrollOnly, version, tlsCert, tlsKey, control, requestTimeout, idleTimeout};
    }
};

// What --enroll asks for. Its other options are checked only once the database is open.
struct Enrolment {
    QString machine;
    // Empty unless the option was given on the command line.
    std::optional<QString> user, password;
    std::optional<int> type; // none when --type is not a number
    // Set by --enroll-only; main then returns 0 without listening.
    bool only = false;
};

struct Options {
    int port = 0;
    int items = 0;
    QString database;
    QHostAddress address;
    // Only the version is taken from the command line, and the platform name keeps its default.
    ServerSettings settings;
    // Carries the two timeouts and, with --control, the control token.
    FrontOptions front;
    // True only when --tls-cert was given; parseOptions has already required --tls-key with it.
    bool tls = false;
    QString tlsCert, tlsKey;
    // Present only when --enroll was given.
    std::optional<Enrolment> enrolment;
};

// The option's value as a whole number in lo..hi; `complaint` when it is not.
int number(const QCommandLineParser &parser, const QCommandLineOption &option, int lo, int hi,
           const QString &complaint)
{
    bool ok = false;
    // For example, "--port abc" fails toInt, and "--port 70000" parses but exceeds hi. Both throw
    // the complaint.
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < lo || value > hi)
        throw StartError{complaint};
    return value;
}

QByteArray newControlToken()
{
    // Two 64-bit values from the system generator make a 128-bit token.
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    // Each half is padded to 16 hex digits, so 0x1f becomes "000000000000001f" and the token is
    // always 32 characters.
    return QByteArray::number(a, 16).rightJustified(16, '0') +
           QByteArray::number(b, 16).rightJustified(16, '0');
}

// The command line, checked option by option; --help and unknown options end the program here.
Options parseOptions(const QGuiApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Dorava B2B demo server: TServerMethods1 over HTTP/JSON and the web site."));
    parser.addHelpOption();
    const OptionList opt;
    parser.addOptions(opt.all());
    parser.process(app);

    Options o;
    o.port = number(parser, opt.port, 0, 65535, QStringLiteral("--port must be 0..65535"));
    o.items = number(parser, opt.items, 10, 2000000, QStringLiteral("--items must be 10..2000000"));
    // Any int is accepted, so only text that is not a number fails.
    o.settings.version =
        number(parser, opt.version, std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max(), QStringLiteral("--version must be a number"));
    // Timeouts are in milliseconds; the request timeout is 100 ms to 10 minutes and the idle
    // timeout 100 ms to 1 hour.
    o.front.requestTimeoutMs = number(parser, opt.requestTimeout, 100, 600000,
                                      QStringLiteral("--request-timeout must be 100..600000"));
    o.front.idleTimeoutMs = number(parser, opt.idleTimeout, 100, 3600000,
                                   QStringLiteral("--idle-timeout must be 100..3600000"));
    // Giving exactly one of the two options is an error.
    if (parser.isSet(opt.tlsCert) != parser.isSet(opt.tlsKey))
        throw StartError{QStringLiteral("--tls-cert and --tls-key go together")};
    if (parser.isSet(opt.control))
        o.front.controlToken = newControlToken();
    // QHostAddress does not resolve host names, so "localhost" gives a null address and is
    // refused.
    o.address = QHostAddress(parser.value(opt.bind));
    if (o.address.isNull())
        throw StartError{QStringLiteral("--bind: not an address: ") + parser.value(opt.bind)};

    o.database = parser.value(opt.db);
    o.tls = parser.isSet(opt.tlsCert);
    o.tlsCert = parser.value(opt.tlsCert);
    o.tlsKey = parser.value(opt.tlsKey);
    if (parser.isSet(opt.enroll)) {
        Enrolment e;
        e.machine = parser.value(opt.enroll);
        if (parser.isSet(opt.user))
            e.user = parser.value(opt.user);
        if (parser.isSet(opt.password))
            e.password = parser.value(opt.password);
        bool ok = false;
        // --type defaults to "3", so e.type stays empty only when the given text is not a number.
        const int type = parser.value(opt.type).toInt(&ok);
        if (ok)
            e.type = type;
        e.only = parser.isSet(opt.enrollOnly);
        o.enrolment = e;
    }
    return o;
}

void enroll(const Store &store, const Enrolment &e)
{
    // Missing parts are reported only here, after the database has been opened and initialised.
    if (!e.user || !e.password || !e.type)
        throw StartError{QStringLiteral("--enroll needs --user, --password and --type 1..4")};
    try {
        store.enroll(e.machine, *e.user, *e.password, *e.type);
    } catch (const std::exception &error) {
        // Failures from the store are turned into StartError, so main reports them like any other
        // start-up error.
        throw StartError{QString::fromUtf8(error.what())};
    }
    std::printf("enrolled %s for %s\n", qPrintable(e.machine), qPrintable(*e.user));
    std::fflush(stdout);
}

// Listens, and then prints what a starter of the server waits for: the control token, if any,
// and the address.
void startListening(HttpFront &http, const Options &o)
{
    QString error;
    // The cast to quint16 cannot wrap, because the port was checked to be in 0..65535.
    const bool listening =
        o.tls ? http.listenTls(o.address, quint16(o.port), o.tlsCert, o.tlsKey, &error)
              : http.listen(o.address, quint16(o.port), &error);
    if (!listening)
        throw StartError{QStringLiteral("cannot listen on %1:%2: %3")
                             .arg(o.address.toString())
                             .arg(o.port)
                             .arg(error)};
    // The token is printed before the listening line, so a reader that waits for "listening on"
    // has already received it.
    if (!o.front.controlToken.isEmpty())
        std::printf("control token %s\n", o.front.controlToken.constData());
    // serverPort() reports the port actually bound, which matters when --port 0 lets the system
    // choose.
    std::printf("listening on %s:%u%s\n", qPrintable(o.address.toString()),
                unsigned(http.serverPort()), o.tls ? " (https)" : "");
    // When stdout is a pipe it is fully buffered, and flushing makes the lines reach a waiting
    // reader at once.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // PDF receipts and pictures need a GUI application, but the server never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM must be set before this constructor, which loads the platform plugin. A
    // value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("dorava-demo-server"));

    try {
        const Options options = parseOptions(app);
        // The --db path is made absolute, so a relative name resolves against the working
        // directory at start-up.
        Store store(QFileInfo(options.database).absoluteFilePath());
        QString error;
        // The item count sizes the catalogue of a new database.
        if (!store.initialise(options.items, &error))
            return fail(QStringLiteral("database: ") + error);
        // Enrolment runs before listening, so --enroll-only never opens a port.
        if (options.enrolment) {
            enroll(store, *options.enrolment);
            if (options.enrolment->only)
                return 0;
        }
        HttpFront http(store, options.settings, options.front);
        startListening(http, options);
        // The event loop serves requests until the application quits.
        return app.exec();
    } catch (const StartError &e) {
        // A StartError from parsing, enrolment or listening becomes a message and exit status 1.
        return fail(e.text);
    }
}
