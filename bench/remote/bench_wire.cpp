// bench-wire: a 10 000-row stock answer of the demo server on the wire, compressed against plain.
//
// The demo server's stock search stops at 1 000 rows, so the benchmark marks all 10 000 items of
// a fresh catalogue new and asks for the new items: the same columns and rows a 10 000-row
// search would bring. It takes the answer twice from the server, plain and compressed as the
// server sends it to the client, and then times, alternating and keeping each one's cheapest
// round:
//   compress:   the server's own compression of the plain answer (its coding and level);
//   transfer:   the client's transport fetching the answer over loopback from a stub that
//               serves the plain bytes, or the compressed bytes (then inflated as they arrive);
//   inflate:    inflating the compressed answer alone;
//   decode:     the answer into a dataset.
//   time_ratio      = (compress + compressed transfer + decode) / (plain transfer + decode)
//   slow_link_ratio = the same with each transfer taken as its bytes over 20 Mbit/s, plus inflate
//   wire_ratio      = compressed bytes / plain bytes
// For reference it also times the whole call against the demo server both ways (building the
// answer included).
//
//   bench-wire [rounds]     (default 9)
// Output ends with: RESULT wire_ratio=<n> time_ratio=<n> slow_link_ratio=<n>

#include "bench/olcum.h"
#include "remote/codec.h"
#include "remote/connection.h"
#include "remote/operations.h"
#include "server/compression.h"
#include "tests/remote/stubserver.h"
#include "tests/support/serverprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dorava;
using dorava::bench::enAz;

namespace {

constexpr double kSlowLinkBitsPerSecond = 20e6;

template <class F> double millis(F &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

int fail(const QString &what)
{
    std::fprintf(stderr, "bench-wire: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 9;

    test::ServerProcess server;
    QString error;
    if (!server.start({QStringLiteral("--items"), QStringLiteral("10000")}, &error, false))
        return fail(error);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-wire");
        db.setDatabaseName(server.databasePath());
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("UPDATE stok SET yeni=1")))
            return fail(QStringLiteral("cannot mark the catalogue new"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-wire"));

    ConnectionSettings settings;
    settings.HostName = QStringLiteral("127.0.0.1");
    settings.Port = server.port();
    settings.UserName = QStringLiteral("DEMO");
    settings.Password = QStringLiteral("1234");
    RemoteConnection probe(settings);
    const std::string path = probe.methodPath("TServerMethods1", "%22YenilerVer2%22").toStdString();
    const QByteArray body = "{\"_parameters\":[0]}";

    // The answer plain (a client that does not ask) and as the server compresses it.
    httplib::Client raw("127.0.0.1", server.port());
    raw.set_basic_auth("DEMO", "1234");
    raw.set_decompress(false);
    raw.set_keep_alive(true);
    raw.set_read_timeout(std::chrono::seconds(60));
    auto fetch = [&](bool compressed) {
        httplib::Headers headers;
        if (compressed)
            headers.emplace("Accept-Encoding", "gzip, br");
        return raw.Post(path, headers, body.constData(), size_t(body.size()), "application/json");
    };
    const httplib::Result plainResult = fetch(false);
    const httplib::Result packedResult = fetch(true);
    if (!plainResult || plainResult->status != 200 || !packedResult || packedResult->status != 200)
        return fail(QStringLiteral("the demo server did not answer"));
    const QByteArray plain = QByteArray::fromStdString(plainResult->body);
    const QByteArray packed = QByteArray::fromStdString(packedResult->body);
    const QByteArray codingName =
        QByteArray::fromStdString(packedResult->get_header_value("Content-Encoding"));
    const server::Coding coding = codingName == "br"     ? server::Coding::Brotli
                                  : codingName == "gzip" ? server::Coding::Gzip
                                                         : server::Coding::Identity;
    if (coding == server::Coding::Identity)
        return fail(QStringLiteral("the answer came uncompressed"));
    if (server::inflateBody(codingName, packed, plain.size()).body != plain)
        return fail(QStringLiteral("the compressed answer does not inflate to the plain one"));
    const OperationSpec &op = operation("YenilerVer2");
    const int rows =
        int(std::get<std::unique_ptr<LocalDataset>>(decodeAnswer(op, 200, {}, plain).back())
                ->RecordCount());

    // The same bytes from a stub, so that a transfer is only a transfer.
    test::StubServer stub;
    test::StubReply reply;
    stub.setHandler([&](const test::StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return test::StubReply{200, R"({"result":["bench"]})"};
        return reply;
    });
    const test::StubReply plainReply{200, plain};
    const test::StubReply packedReply{200, packed, {{"Content-Encoding", codingName}}};
    RemoteConnection client(stub.settings());
    client.Open();
    const QByteArray stubPath = client.methodPath("TServerMethods1", "%22YenilerVer2%22");

    // The whole call against the demo server, for reference.
    RemoteConnection direct(settings);
    direct.Open();

    std::vector<double> compressTimes, inflateTimes, decodeTimes, plainTransfers, packedTransfers,
        directPlain, directPacked;
    bool same = true;
    for (int i = 0; i < rounds + 1; ++i) {
        const double compress = millis([&] { server::compressBody(plain, coding); });
        const double inflate =
            millis([&] { server::inflateBody(codingName, packed, plain.size()); });
        const double decode = millis([&] { decodeAnswer(op, 200, {}, plain); });
        reply = plainReply;
        HttpAnswer a;
        const double plainTransfer = millis([&] { a = client.post(stubPath, body); });
        same = same && a.body == plain;
        reply = packedReply;
        const double packedTransfer = millis([&] { a = client.post(stubPath, body); });
        same = same && a.body == plain;
        const double wholePlain = millis([&] { fetch(false); });
        const double wholePacked =
            millis([&] { a = direct.post(QByteArray::fromStdString(path), body); });
        same = same && a.body == plain;
        if (i == 0)
            continue; // warming up
        compressTimes.push_back(compress);
        inflateTimes.push_back(inflate);
        decodeTimes.push_back(decode);
        plainTransfers.push_back(plainTransfer);
        packedTransfers.push_back(packedTransfer);
        directPlain.push_back(wholePlain);
        directPacked.push_back(wholePacked);
    }
    if (!same)
        return fail(QStringLiteral("the client read another answer than the plain one"));

    const double compress = enAz(compressTimes), inflate = enAz(inflateTimes),
                 decode = enAz(decodeTimes), plainTransfer = enAz(plainTransfers),
                 packedTransfer = enAz(packedTransfers);
    const double wireRatio = double(packed.size()) / double(plain.size());
    const double timeRatio = (compress + packedTransfer + decode) / (plainTransfer + decode);
    auto slowLink = [](qsizetype bytes) {
        return double(bytes) * 8 / kSlowLinkBitsPerSecond * 1e3;
    };
    const double slowPlain = slowLink(plain.size()) + decode;
    const double slowPacked = compress + slowLink(packed.size()) + inflate + decode;

    std::printf("answer: %d rows, %lld bytes plain, %lld bytes %s\n", rows, qint64(plain.size()),
                qint64(packed.size()), codingName.constData());
    std::printf("compress %.1f ms, inflate %.1f ms, decode %.1f ms\n", compress, inflate, decode);
    std::printf("loopback transfer: plain %.1f ms, compressed and inflated %.1f ms\n",
                plainTransfer, packedTransfer);
    std::printf("20 Mbit/s: plain %.0f ms, compressed %.0f ms (transfer, inflate, decode)\n",
                slowPlain, slowPacked);
    std::printf("whole call to the demo server (answer built, sent, read): plain %.1f ms, "
                "compressed %.1f ms, ratio %.3f\n",
                enAz(directPlain), enAz(directPacked), enAz(directPacked) / enAz(directPlain));
    std::printf("RESULT wire_ratio=%.3f time_ratio=%.3f slow_link_ratio=%.3f\n", wireRatio,
                timeRatio, slowPacked / slowPlain);
    return 0;
}
