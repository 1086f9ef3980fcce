// Arbitrary bytes into the demo server's request handling, two ways chosen by the first byte:
// - high bit set: the bytes, cut into chunks, through the HTTP request reader, as one client
//   connection would deliver them (pipelined requests, broken framing, huge lengths);
// - otherwise: the bytes as the body of one operation (chosen by the low bits) from an
//   authenticated dealer or salesperson, through the envelope, the parameter check and the
//   operation itself against a small seeded database.
// Every outcome must be a clean answer: a known status and a JSON body with "result" or "error".

#include "server/httpfront.h"
#include "server/httpparser.h"
#include "server/operations.h"
#include "server/store.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace dorava::server;

namespace {

struct Server {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Store> store;
    std::unique_ptr<HttpFront> front;
    int baskets = 0, orders = 0, orderLines = 0, calls = 0;

    Server()
    {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/dorava-fuzz-XXXXXX"));
        store = std::make_unique<Store>(dir->filePath(QStringLiteral("fuzz.sqlite")));
        QString error;
        if (!store->initialise(10, &error))
            std::abort();
        baskets = store->scalar(QStringLiteral("SELECT MAX(sirano) FROM sepet"), {}, 0).toInt();
        orders = store->scalar(QStringLiteral("SELECT MAX(idno) FROM siparis"), {}, 0).toInt();
        orderLines =
            store->scalar(QStringLiteral("SELECT MAX(sirano) FROM siparissatir"), {}, 0).toInt();
        front = std::make_unique<HttpFront>(*store, ServerSettings{});
    }

    // New baskets and orders are taken out again now and then, so that list operations do not
    // slow down as the run goes on.
    void trim()
    {
        if (++calls % 500 != 0)
            return;
        store->exec(QStringLiteral("DELETE FROM sepet WHERE sirano>?"), {baskets});
        store->exec(QStringLiteral("DELETE FROM siparissatir WHERE sirano>?"), {orderLines});
        store->exec(QStringLiteral("DELETE FROM siparis WHERE idno>?"), {orders});
    }
};

void checkAnswer(const Reply &r)
{
    switch (r.status) {
    case 200:
    case 400:
    case 401:
    case 403:
    case 404:
    case 405:
    case 500:
        break;
    default:
        std::abort();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        std::abort();
    const QJsonObject o = doc.object();
    if (r.status == 200 ? !o.value(QStringLiteral("result")).isArray()
                        : !o.value(QStringLiteral("error")).isString())
        std::abort();
}

void parseHttp(uint8_t selector, const QByteArray &bytes)
{
    HttpRequestParser parser(HttpLimits{2048, 4096});
    const int chunk = 1 + (selector & 0x3f);
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        parser.append(bytes.mid(at, chunk));
        for (;;) {
            const HttpRequestParser::Status s = parser.next();
            if (s == HttpRequestParser::Status::NeedMore)
                break;
            if (s == HttpRequestParser::Status::Failed) {
                const int status = parser.errorStatus();
                if (status != 400 && status != 411 && status != 413 && status != 431 &&
                    status != 505)
                    std::abort();
                if (parser.errorText().isEmpty())
                    std::abort();
                return;
            }
            const HttpRequest r = parser.take();
            if (r.method.isEmpty() || !r.target.startsWith('/') || r.body.size() > 4096)
                std::abort();
            (void)r.path();
            (void)r.query();
            (void)r.keepAlive();
        }
    }
}

Server *g_server = nullptr;

} // namespace

// Seeding the database draws every item picture, which takes seconds: done once before the
// first input, so that it does not count against the time limit of one input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_server_request";
    static char *argv[] = {name, nullptr};
    // Receipts and reports are drawn with QPdfWriter, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    static Server server;
    g_server = &server;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!g_server)
        LLVMFuzzerInitialize(nullptr, nullptr);
    Server &server = *g_server;
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (selector & 0x80) {
        parseHttp(selector, bytes);
        return 0;
    }
    const QList<Operation> &all = operations();
    const Operation &op = all.at((selector & 0x3f) % all.size());
    // The dealer DEMO (account 1) or the salesperson SATICI (accounts of salesperson 1).
    const QByteArray authorization =
        "Basic " + QByteArray(selector & 0x40 ? "SATICI:1234" : "DEMO:1234").toBase64();
    checkAnswer(server.front->callOperation(op.name, true, authorization, bytes, std::nullopt));
    server.trim();
    return 0;
}
