// The demo server against clients that misbehave at the HTTP level, over raw sockets: pipelined
// requests answered in order, bodies over the limit refused before they are read (or, sent
// compressed, as soon as they inflate past it), half-sent requests and idle connections closed,
// the fault control closed to anyone without the token; answers compressed for those who ask.

#include "server/compression.h"
#include "tests/support/serverprocess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QtTest>

using namespace dorava::test;
using namespace dorava::server;

namespace {

// Talks to a demo server through hand-built HTTP/1.1 requests on QTcpSocket, so framing, size
// limits and time-outs can be probed below anything the client library sends. operationRequest and
// requestWith build POSTs to the TServerMethods1 REST path carrying the Basic credentials line in
// kAuth; readAnswer takes one Content-Length framed answer at a time out of a buffer kept by the
// caller, so answers sent back to back come apart in order; waitClosed waits for the server to
// drop the socket. The one server is started with a 400 ms request time-out and a 1200 ms idle
// time-out, on which the time-out slot depends.
const QByteArray kAuth = "Authorization: Basic " + QByteArray("DEMO:1234").toBase64() + "\r\n";

// The operation name sits between %22, the URL-encoded double quote, and Content-Length is counted
// from the body: params "[1]" give {"_parameters":[1]}, 19 bytes.
QByteArray operationRequest(const QByteArray &op, const QByteArray &params)
{
    const QByteArray body = "{\"_parameters\":" + params + "}";
    return "POST /datasnap/rest/TServerMethods1/%22" + op + "%22/ HTTP/1.1\r\nHost: t\r\n" + kAuth +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// One parsed answer; status stays 0 until readAnswer fills it.
struct RawAnswer {
    int status = 0;
    QByteArray head; // the status line and the headers
    QByteArray body;

    // The value of a header, by its name in lower case; empty when absent.
    QByteArray header(const QByteArray &name) const
    {
        // Splitting on LF leaves each line's CR, which trimmed() drops; the status line has no
        // colon and never matches, and the first matching header wins.
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// An operation request with further header lines (each ending in CRLF) and a body as given.
QByteArray requestWith(const QByteArray &op, const QByteArray &headers, const QByteArray &body)
{
    // Extra headers go after Authorization and before Content-Type; Content-Length is always the
    // size of body as given.
    return "POST /datasnap/rest/TServerMethods1/%22" + op + "%22/ HTTP/1.1\r\nHost: t\r\n" + kAuth +
           headers +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// Reads one answer (status line, headers, Content-Length body) from `socket`.
bool readAnswer(QTcpSocket &socket, QByteArray &buffer, RawAnswer &answer, int timeoutMs = 10000)
{
    // The buffer may already hold bytes of later answers left by the previous call.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end >= 0) {
            const QByteArray head = buffer.left(end);
            // Found in a lower-cased copy; 15 is the length of "content-length:". For
            // "Content-Length: 42" the text after it trims to 42; when it is the last header, no
            // CRLF follows inside head, the negative length makes mid() take the rest, and the
            // value still parses.
            const qsizetype lengthAt = head.toLower().indexOf("content-length:");
            const qsizetype length =
                lengthAt < 0
                    ? 0
                    : head.mid(lengthAt + 15, head.indexOf("\r\n", lengthAt) - lengthAt - 15)
                          .trimmed()
                          .toLongLong();
            // Waits until the whole body is buffered; without Content-Length the body is empty.
            if (buffer.size() >= end + 4 + length) {
                // In "HTTP/1.1 200 OK" the status code is the three characters from index 9.
                answer.status = head.mid(9, 3).toInt();
                answer.head = head;
                answer.body = buffer.mid(end + 4, length);
                // Drops only this answer's bytes, so the next call starts at the next answer.
                buffer.remove(0, end + 4 + length);
                return true;
            }
        }
        // Gives up early only when 100 ms passed with nothing new, the socket is no longer
        // connected and nothing is left to read; otherwise it reads on until timeoutMs.
        if (!socket.waitForReadyRead(100) && socket.state() != QAbstractSocket::ConnectedState &&
            socket.bytesAvailable() == 0)
            return false;
        buffer += socket.readAll();
    }
    return false;
}

// Reads and discards anything arriving while it waits; true once the socket is no longer
// connected, false if still connected at the deadline.
bool waitClosed(QTcpSocket &socket, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < timeoutMs) {
        socket.waitForReadyRead(50);
        socket.readAll();
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

} // namespace

class TestServerLimits : public QObject {
    Q_OBJECT

private:
    ServerProcess server;

    // Connects to the server on loopback; false when not connected within 5 s.
    bool connect(QTcpSocket &socket)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
        return socket.waitForConnected(5000);
    }

private slots:
    // The 400 ms request time-out and 1200 ms idle time-out are the ones
    // halfSentAndIdleConnectionsAreClosed measures against.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start({QStringLiteral("--items"), QStringLiteral("50"),
                               QStringLiteral("--request-timeout"), QStringLiteral("400"),
                               QStringLiteral("--idle-timeout"), QStringLiteral("1200")},
                              &error),
                 qPrintable(error));
    }

    // A slow answer, then a fast one, sent back to back on one connection: the answers come
    // in the order of the requests.
    void pipelinedRequestsAreAnsweredInOrder()
    {
        // Delays only the first KayanYaziGetir by 600 ms, so an answer sent as soon as it was
        // ready would let the fast answers overtake it.
        QCOMPARE(server
                     .control(QStringLiteral("fault"),
                              {{QStringLiteral("operation"), QStringLiteral("KayanYaziGetir")},
                               {QStringLiteral("mode"), QStringLiteral("delay")},
                               {QStringLiteral("delayMs"), 600},
                               {QStringLiteral("times"), 1}})
                     .status,
                 200);
        QTcpSocket socket;
        QVERIFY(connect(socket));
        // Six requests in one write: KayanYaziGetir, then SepetVer2 with [1] for even i and
        // TeslimVer for odd i.
        QByteArray requests = operationRequest("KayanYaziGetir", "[]");
        for (int i = 0; i < 5; ++i)
            requests += operationRequest(i % 2 ? "TeslimVer" : "SepetVer2", i % 2 ? "[]" : "[1]");
        socket.write(requests);
        QByteArray buffer;
        QStringList order;
        // One buffer across all six reads keeps any bytes of the next answer already received.
        for (int i = 0; i < 6; ++i) {
            RawAnswer a;
            QVERIFY2(readAnswer(socket, buffer, a), qPrintable(QString::number(i)));
            QCOMPARE(a.status, 200);
            const QJsonValue result =
                QJsonDocument::fromJson(a.body).object().value(QStringLiteral("result"));
            const QJsonValue first = result.toArray().at(0);
            // Sorted by the first result element: a string is the ticker text, an object with
            // STOKNO is a basket row, anything else is taken for the delivery list.
            order << (first.isString() ? QStringLiteral("text")
                      : first.toObject().contains(QStringLiteral("STOKNO"))
                          ? QStringLiteral("basket")
                          : QStringLiteral("delivery"));
        }
        QCOMPARE(order,
                 (QStringList{"text", "basket", "delivery", "basket", "delivery", "basket"}));
    }

    // Refused from the announced length, before a byte of the body is read.
    void bodyOverTheLimitIsRefusedAtOnce()
    {
        QTcpSocket socket;
        QVERIFY(connect(socket));
        // Announces 52428800 bytes (50 MiB) but sends only the body's opening, so the 413 must
        // come from the header alone within 3 s.
        socket.write("POST /datasnap/rest/TServerMethods1/%22SiparisKaydet%22/ HTTP/1.1\r\nHost: "
                     "t\r\n" +
                     kAuth + "Content-Length: 52428800\r\n\r\n{\"_parameters\":[");
        QByteArray buffer;
        RawAnswer a;
        QVERIFY(readAnswer(socket, buffer, a, 3000));
        QCOMPARE(a.status, 413);
        QVERIFY2(QJsonDocument::fromJson(a.body)
                     .object()
                     .value(QStringLiteral("error"))
                     .toString()
                     .contains(QStringLiteral("çok büyük")),
                 a.body.constData());
        // After the refusal the server closes the connection.
        QVERIFY(waitClosed(socket, 2000));
    }

    // The same answer plain to a client that does not ask, compressed to one that does; short
    // answers always plain.
    void answersAreCompressedForClientsThatAsk_data()
    {
        // Each row gives the Accept-Encoding value sent (empty for none) and the Content-Encoding
        // expected on the large answer.
        QTest::addColumn<QByteArray>("accept");
        QTest::addColumn<QByteArray>("coding");
        QTest::newRow("not asked") << QByteArray() << QByteArray();
        // Offered both gzip and br, the answer must come back as br.
        QTest::newRow("the client's") << QByteArray("gzip, br") << QByteArray("br");
        QTest::newRow("gzip only") << QByteArray("gzip") << QByteArray("gzip");
        // q=0 refuses both codings, so the answer stays plain.
        QTest::newRow("both refused") << QByteArray("br;q=0, gzip;q=0") << QByteArray();
    }

    void answersAreCompressedForClientsThatAsk()
    {
        QFETCH(QByteArray, accept);
        QFETCH(QByteArray, coding);
        // The header line is left out entirely when accept is empty.
        const QByteArray acceptLine =
            accept.isEmpty() ? QByteArray() : "Accept-Encoding: " + accept + "\r\n";
        const Credentials demo{QStringLiteral("DEMO"), QStringLiteral("1234")};
        // The first result element of the login call serves as the session record in the search.
        const QJsonArray login =
            server.result(QStringLiteral("BuyukGetir"), {QStringLiteral("DEMO-PC-0001")}, demo);
        const QJsonArray search{QStringLiteral("A"), login.at(0)};
        const dorava::test::HttpAnswer plain =
            server.call(QStringLiteral("StokAraGetir"), search, demo);
        QCOMPARE(plain.status, 200);
        // The reference body must be over 10000 bytes, so compression can show.
        QVERIFY(plain.body.size() > 10000);

        // A search (tens of kilobytes), then the ticker's text (a few hundred bytes), on one
        // connection.
        QTcpSocket socket;
        QVERIFY(connect(socket));
        // Both requests go out before either answer is read, so both answers use one connection.
        socket.write(requestWith(
            "StokAraGetir", acceptLine,
            QJsonDocument(QJsonObject{{QStringLiteral("_parameters"), search}}).toJson()));
        socket.write(requestWith("KayanYaziGetir", acceptLine, "{\"_parameters\":[]}"));
        QByteArray buffer;
        RawAnswer big, small;
        QVERIFY(readAnswer(socket, buffer, big));
        QVERIFY(readAnswer(socket, buffer, small));
        QCOMPARE(big.status, 200);
        QCOMPARE(big.header("content-encoding"), coding);
        QCOMPARE(small.status, 200);
        // The short answer is no larger than kCompressFromBytes and carries no Content-Encoding.
        QVERIFY(small.body.size() <= kCompressFromBytes);
        QVERIFY(small.header("content-encoding").isEmpty());
        if (coding.isEmpty()) {
            // A plain answer carries no Vary header and is byte for byte the reference body.
            QVERIFY(big.header("vary").isEmpty());
            QCOMPARE(big.body, plain.body);
            return;
        }
        // Compressed answers name Accept-Encoding in Vary and must be under a third of the plain
        // size.
        QCOMPARE(big.header("vary"), QByteArray("Accept-Encoding"));
        QVERIFY2(
            big.body.size() < plain.body.size() / 3,
            qPrintable(QStringLiteral("%1 of %2").arg(big.body.size()).arg(plain.body.size())));
        // Inflated with a 64 MiB ceiling (64 << 20), the body must equal the reference exactly.
        const InflatedBody inflated = inflateBody(coding, big.body, 64 << 20);
        QCOMPARE(int(inflated.outcome), int(InflatedBody::Outcome::Ok));
        QCOMPARE(inflated.body, plain.body);
    }

    // A compressed body is held to the plain body's limit once inflated: a few kilobytes that
    // inflate past it are refused, and the server goes on serving.
    void compressedRequestBodies_data()
    {
        const QByteArray good = "{\"_parameters\":[1]}";
        // 16 MB of blanks inside the parameters: four times the 4 MB limit.
        const QByteArray bomb = "{\"_parameters\":[\"" + QByteArray(16 << 20, ' ') + "\"]}";
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // For each coding: a good compressed body is served (200), the compressed bomb is refused
        // (413), and the uncompressed body labelled as compressed is rejected (400).
        for (const Coding c : {Coding::Gzip, Coding::Brotli}) {
            const QByteArray name = codingName(c);
            QTest::addRow("%s", name.data()) << name << compressBody(good, c) << 200;
            QTest::addRow("%s bomb", name.data()) << name << compressBody(bomb, c) << 413;
            QTest::addRow("%s broken", name.data()) << name << good << 400;
        }
        // A coding the server does not handle gets 415.
        QTest::newRow("unsupported") << QByteArray("compress") << good << 415;
    }

    void compressedRequestBodies()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // Every body, the bomb included, is under 256 KiB as sent, so a 413 can only come from
        // inflating it.
        QVERIFY(body.size() < 256 * 1024); // far under the limit as sent
        QTcpSocket socket;
        QVERIFY(connect(socket));
        socket.write(requestWith("SepetVer2", "Content-Encoding: " + encoding + "\r\n", body));
        QByteArray buffer;
        RawAnswer a;
        QVERIFY(readAnswer(socket, buffer, a, 5000));
        QCOMPARE(a.status, status);
        if (status == 413)
            QVERIFY2(QJsonDocument::fromJson(a.body)
                         .object()
                         .value(QStringLiteral("error"))
                         .toString()
                         .contains(QStringLiteral("çok büyük")),
                     a.body.constData());
        // A served basket answer's first result element holds a table.
        if (status == 200) {
            const QJsonArray basket =
                QJsonDocument::fromJson(a.body).object().value(QStringLiteral("result")).toArray();
            QVERIFY2(basket.at(0).toObject().contains(QStringLiteral("table")), a.body.constData());
        }
        // After each row the server must still answer an ordinary call.
        QCOMPARE(server
                     .call(QStringLiteral("TeslimVer"), {},
                           {QStringLiteral("DEMO"), QStringLiteral("1234")})
                     .status,
                 200);
    }

    // Each row is a request the server must answer with the given status before closing.
    void malformedRequestsGetAnAnswerAndAClose_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("not http") << QByteArray("HELLO\r\n\r\n") << 400;
        QTest::newRow("http/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 505;
        QTest::newRow("chunked body")
            << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n") << 411;
        QTest::newRow("two lengths")
            << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
            << 400;
        // A 20000-byte header line exceeds the 16 KB header limit named in the row.
        QTest::newRow("headers over 16 KB")
            << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n") << 431;
    }

    // One answer with the expected status, then the server closes.
    void malformedRequestsGetAnAnswerAndAClose()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QTcpSocket socket;
        QVERIFY(connect(socket));
        socket.write(request);
        QByteArray buffer;
        RawAnswer a;
        QVERIFY(readAnswer(socket, buffer, a, 3000));
        QCOMPARE(a.status, status);
        QVERIFY(waitClosed(socket, 2000));
    }

    // Many clients that send half a request each are all answered 408 and closed after the
    // request time-out; a client that sends nothing is closed after the idle time-out. The
    // server serves others meanwhile.
    void halfSentAndIdleConnectionsAreClosed()
    {
        // Fifty connections each send a request line and Host header but never the blank line that
        // ends the headers.
        std::vector<std::unique_ptr<QTcpSocket>> half;
        for (int i = 0; i < 50; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            QVERIFY(connect(*s));
            s->write(
                "POST /datasnap/rest/TServerMethods1/%22TeslimVer%22/ HTTP/1.1\r\nHost: t\r\n");
            s->flush();
            half.push_back(std::move(s));
        }
        // Connected but sends nothing, so only the idle time-out applies to it.
        QTcpSocket idle;
        QVERIFY(connect(idle));
        QElapsedTimer t;
        t.start();
        // While 51 connections hang, an ordinary call must still be answered.
        QCOMPARE(server
                     .call(QStringLiteral("TeslimVer"), {},
                           {QStringLiteral("DEMO"), QStringLiteral("1234")})
                     .status,
                 200);
        // Each half request must get 408 within 3 s and then be closed.
        for (auto &s : half) {
            QByteArray buffer;
            RawAnswer a;
            QVERIFY(readAnswer(*s, buffer, a, 3000));
            QCOMPARE(a.status, 408);
            QVERIFY(waitClosed(*s, 2000));
        }
        // The idle socket must then be closed within 3 s more, and no earlier than 1000 ms after t
        // started, in line with the 1200 ms idle time-out.
        QVERIFY(idle.state() == QAbstractSocket::ConnectedState); // not yet idle for long
        QVERIFY(waitClosed(idle, 3000));
        QVERIFY(t.elapsed() >= 1000);
    }

    void faultControlNeedsTokenAndJson()
    {
        // A valid fault body, so only the Content-Type and the token decide the answer.
        const QByteArray body = "{\"operation\":\"TeslimVer\",\"mode\":\"error\"}";
        // Returns the answer's status, -1 when the socket does not connect and 0 when no answer
        // comes.
        auto post = [&](const QByteArray &type, const QByteArray &token) {
            QTcpSocket socket;
            if (!connect(socket))
                return -1;
            socket.write("POST /_control/fault HTTP/1.1\r\nHost: t\r\nContent-Type: " + type +
                         "\r\nX-Control-Token: " + token + "\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\n\r\n" + body);
            QByteArray buffer;
            RawAnswer a;
            return readAnswer(socket, buffer, a) ? a.status : 0;
        };
        // What a web page could send: a form or plain text, without the token.
        QCOMPARE(post("text/plain", server.controlToken()), 415);
        // Form and plain-text bodies get 415 even with the right token.
        QCOMPARE(post("application/x-www-form-urlencoded", server.controlToken()), 415);
        // With a JSON body, a wrong or empty token gets 403.
        QCOMPARE(post("application/json", "wrong"), 403);
        QCOMPARE(post("application/json", ""), 403);
        // TeslimVer still answering 200 shows that none of the refused posts set its error fault.
        QCOMPARE(server
                     .call(QStringLiteral("TeslimVer"), {},
                           {QStringLiteral("DEMO"), QStringLiteral("1234")})
                     .status,
                 200);

        // The false third argument starts a server without a control token; its control routes
        // then answer 404.
        ServerProcess plain;
        QString error;
        QVERIFY2(plain.start({QStringLiteral("--items"), QStringLiteral("10")}, &error, false),
                 qPrintable(error));
        QVERIFY(plain.controlToken().isEmpty());
        QCOMPARE(plain.control(QStringLiteral("reset"), {}).status, 404);
    }
};

// Expands to a main() that runs every private slot of TestServerLimits, the data-driven ones once
// per data row.
QTEST_MAIN(TestServerLimits)
#include "test_serverlimits.moc"
