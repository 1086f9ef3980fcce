// dorava-demo-server: a stand-in for the distributor's application server and web site, for
// development, demos, integration tests and benchmarks of the Dorava B2B client.

#include "server/httpfront.h"
#include "server/store.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QRandomGenerator>

#include <cstdio>

using namespace dorava::server;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "dorava-demo-server: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // PDF receipts and pictures need a GUI application, but the server never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("dorava-demo-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Dorava B2B demo server: TServerMethods1 over HTTP/JSON and the web site."));
    parser.addHelpOption();
    const QCommandLineOption portOpt(QStringLiteral("port"),
                                     QStringLiteral("TCP port; 0 picks a free one (default 9090)."),
                                     QStringLiteral("port"), QStringLiteral("9090"));
    const QCommandLineOption dbOpt(QStringLiteral("db"),
                                   QStringLiteral("SQLite file; created and seeded when missing."),
                                   QStringLiteral("file"), QStringLiteral("dorava-demo.sqlite"));
    const QCommandLineOption bindOpt(QStringLiteral("bind"),
                                     QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption itemsOpt(QStringLiteral("items"),
                                      QStringLiteral("Catalogue size of a new database."),
                                      QStringLiteral("n"), QStringLiteral("5000"));
    const QCommandLineOption enrollOpt(QStringLiteral("enroll"),
                                       QStringLiteral("Register a computer for --user."),
                                       QStringLiteral("machine-id"));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("User name."),
                                     QStringLiteral("name"));
    const QCommandLineOption passwordOpt(QStringLiteral("password"), QStringLiteral("Password."),
                                         QStringLiteral("password"));
    const QCommandLineOption typeOpt(QStringLiteral("type"), QStringLiteral("Customer type 1..4."),
                                     QStringLiteral("type"), QStringLiteral("3"));
    const QCommandLineOption enrollOnlyOpt(QStringLiteral("enroll-only"),
                                           QStringLiteral("Exit after --enroll."));
    const QCommandLineOption versionOpt(QStringLiteral("version"),
                                        QStringLiteral("Program version reported to logins."),
                                        QStringLiteral("n"), QStringLiteral("12"));
    const QCommandLineOption tlsCertOpt(
        QStringLiteral("tls-cert"),
        QStringLiteral("Serve HTTPS only, with this PEM certificate (chain) file."),
        QStringLiteral("file"));
    const QCommandLineOption tlsKeyOpt(QStringLiteral("tls-key"),
                                       QStringLiteral("The PEM private key of --tls-cert."),
                                       QStringLiteral("file"));
    const QCommandLineOption controlOpt(
        QStringLiteral("control"),
        QStringLiteral("Enable the fault-control routes (loopback only, JSON body, the token "
                       "printed at start-up in the header X-Control-Token)."));
    const QCommandLineOption requestTimeoutOpt(
        QStringLiteral("request-timeout"),
        QStringLiteral("A request must arrive whole within this many ms of its first byte "
                       "(default 10000)."),
        QStringLiteral("ms"), QStringLiteral("10000"));
    const QCommandLineOption idleTimeoutOpt(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Close a connection idle for this many ms (default 60000)."),
        QStringLiteral("ms"), QStringLiteral("60000"));
    parser.addOptions({portOpt, dbOpt, bindOpt, itemsOpt, enrollOpt, userOpt, passwordOpt, typeOpt,
                       enrollOnlyOpt, versionOpt, tlsCertOpt, tlsKeyOpt, controlOpt,
                       requestTimeoutOpt, idleTimeoutOpt});
    parser.process(app);

    bool ok = false;
    const int port = parser.value(portOpt).toInt(&ok);
    if (!ok || port < 0 || port > 65535)
        return fail(QStringLiteral("--port must be 0..65535"));
    const int items = parser.value(itemsOpt).toInt(&ok);
    if (!ok || items < 10 || items > 2000000)
        return fail(QStringLiteral("--items must be 10..2000000"));
    ServerSettings settings;
    settings.version = parser.value(versionOpt).toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--version must be a number"));
    FrontOptions front;
    front.requestTimeoutMs = parser.value(requestTimeoutOpt).toInt(&ok);
    if (!ok || front.requestTimeoutMs < 100 || front.requestTimeoutMs > 600000)
        return fail(QStringLiteral("--request-timeout must be 100..600000"));
    front.idleTimeoutMs = parser.value(idleTimeoutOpt).toInt(&ok);
    if (!ok || front.idleTimeoutMs < 100 || front.idleTimeoutMs > 3600000)
        return fail(QStringLiteral("--idle-timeout must be 100..3600000"));
    if (parser.isSet(tlsCertOpt) != parser.isSet(tlsKeyOpt))
        return fail(QStringLiteral("--tls-cert and --tls-key go together"));
    if (parser.isSet(controlOpt)) {
        const quint64 a = QRandomGenerator::system()->generate64();
        const quint64 b = QRandomGenerator::system()->generate64();
        front.controlToken = QByteArray::number(a, 16).rightJustified(16, '0') +
                             QByteArray::number(b, 16).rightJustified(16, '0');
    }
    const QHostAddress address(parser.value(bindOpt));
    if (address.isNull())
        return fail(QStringLiteral("--bind: not an address: ") + parser.value(bindOpt));

    Store store(QFileInfo(parser.value(dbOpt)).absoluteFilePath());
    QString error;
    if (!store.initialise(items, &error))
        return fail(QStringLiteral("database: ") + error);

    if (parser.isSet(enrollOpt)) {
        const int type = parser.value(typeOpt).toInt(&ok);
        if (!parser.isSet(userOpt) || !parser.isSet(passwordOpt) || !ok)
            return fail(QStringLiteral("--enroll needs --user, --password and --type 1..4"));
        try {
            store.enroll(parser.value(enrollOpt), parser.value(userOpt), parser.value(passwordOpt),
                         type);
        } catch (const std::exception &e) {
            return fail(QString::fromUtf8(e.what()));
        }
        std::printf("enrolled %s for %s\n", qPrintable(parser.value(enrollOpt)),
                    qPrintable(parser.value(userOpt)));
        std::fflush(stdout);
        if (parser.isSet(enrollOnlyOpt))
            return 0;
    }

    HttpFront http(store, settings, front);
    const bool tls = parser.isSet(tlsCertOpt);
    const bool listening = tls ? http.listenTls(address, quint16(port), parser.value(tlsCertOpt),
                                                parser.value(tlsKeyOpt), &error)
                               : http.listen(address, quint16(port), &error);
    if (!listening)
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(address.toString())
                        .arg(port)
                        .arg(error));
    if (!front.controlToken.isEmpty())
        std::printf("control token %s\n", front.controlToken.constData());
    std::printf("listening on %s:%u%s\n", qPrintable(address.toString()),
                unsigned(http.serverPort()), tls ? " (https)" : "");
    std::fflush(stdout);
    return app.exec();
}
