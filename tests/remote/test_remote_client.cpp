// TServerMethods1Client and the connection against an HTTP stub: what goes on the wire for each
// operation, what comes back, and how failures surface.
#include "remote/remoteerror.h"
#include "remote/servermethods.h"
#include "session/marshal.h"
#include "tests/remote/stubserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <brotli/encode.h>
#include <zlib.h>

// Registers StubReply with the meta-type system so data tables can hold it in a column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(dorava::test::StubReply)

using namespace dorava;
using namespace dorava::test;

namespace {

// Distinct argument values by wire position, so that a wrapper that swaps two parameters is
// caught: integers position+1, doubles position+0.5, texts "t<position>", records with CARINO
// = position+1000.
int intAt(int position)
{
    // Offset by one so no integer argument is 0; position 5 sends 6.
    return position + 1;
}
double doubleAt(int position)
{
    // The half keeps doubles apart from integers at the same position: position 5 sends 5.5, where
    // an integer would send 6.
    return position + 0.5;
}
QString textAt(int position)
{
    // Adds non-ASCII letters so text encoding is checked along with the position; position 3 sends
    // "t3 ğüşiöç".
    return QStringLiteral("t%1 ğüşiöç").arg(position);
}
SessionArg recordAt(int position)
{
    // Builds a fresh record on every call, so recordAt(position) gives the same content twice and
    // the wire check can marshal a second copy to compare.
    auto r = std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create());
    r->CARINO = position + 1000;
    r->ADI = QStringLiteral("Ayşe");
    return r;
}

// A valid answer of each result kind.
QByteArray answerFor(const OperationSpec &op)
{
    // Bodies follow the operation's result kind, not its name. Record kinds use the marshalled
    // object form with F-prefixed members, which the typed checks read back as Kargo and Alindi.
    // Table and DataPacket share one two-row table, and the stream answer yields size 2 and the
    // bytes 01 02. Any other kind gets an empty body.
    switch (op.result) {
    case ValueKind::None:
        return R"({"result":[]})";
    case ValueKind::Text:
        return R"({"result":["metin"]})";
    case ValueKind::Integer:
        return R"({"result":[42]})";
    case ValueKind::Boolean:
        return R"({"result":[true]})";
    case ValueKind::SonucBilgisi:
        return R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":5}}]})";
    case ValueKind::SiparisDipAyrinti:
        return R"({"result":[{"type":"baglantiu.TSiparisDipAyrinti","id":1,"fields":{"FKargo":"Yurtiçi"}}]})";
    case ValueKind::TusSonuclari:
        return R"({"result":[{"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FAlindi":3}}]})";
    case ValueKind::Table:
    case ValueKind::DataPacket:
        return R"({"result":[{"table":[["N",6,0,0,0,4,0,0,false,false,0,false,false]],"N":[1,2]}]})";
    case ValueKind::Stream:
        return R"({"result":[2,[1,2]]})";
    default:
        return {};
    }
}

using Caller = std::function<void(TServerMethods1Client &)>;

// name must match both the spec looked up with operation() and the path segment checked on the
// wire.
struct TypedCall {
    const char *name;
    Caller call;
};

// Every typed method, called with the position values above.
const std::vector<TypedCall> &typedCalls()
{
    // Built once by an immediately invoked lambda; the short aliases keep each argument list
    // readable. Out parameters such as boy and size take no position, since the wire check counts
    // inputs only.
    static const std::vector<TypedCall> calls = [] {
        auto I = intAt;
        auto D = doubleAt;
        auto S = textAt;
        auto R = recordAt;
        std::vector<TypedCall> c;
        c.push_back({"BuyukGetir", [=](auto &m) { QVERIFY(m.BuyukGetir(S(0))); }});
        c.push_back({"StokAraGetir", [=](auto &m) { m.StokAraGetir(S(0), R(1)); }});
        c.push_back({"ResimVer5", [=](auto &m) {
                         // Starts at -1 so a call that never sets it cannot pass the comparison
                         // with 2.
                         qint64 boy = -1;
                         m.ResimVer5(I(0), boy);
                         QCOMPARE(boy, 2);
                     }});
        c.push_back({"SepetEkle2", [=](auto &m) {
                         // Fourteen arguments of mixed kinds; a swap of any two would send a value
                         // that does not match its position.
                         QCOMPARE(m.SepetEkle2(R(0), I(1), I(2), S(3), S(4), D(5), D(6), D(7), D(8),
                                               I(9), I(10), D(11), D(12), D(13)),
                                  42);
                     }});
        c.push_back({"SepetGuncelle2", [=](auto &m) {
                         m.SepetGuncelle2(R(0), I(1), I(2), S(3), S(4), D(5), D(6), D(7), D(8),
                                          I(9), I(10), D(11), D(12), D(13));
                     }});
        c.push_back({"SepetVer2", [=](auto &m) { m.SepetVer2(I(0)); }});
        c.push_back({"SepetSecimGuncelle", [=](auto &m) { m.SepetSecimGuncelle(I(0), I(1)); }});
        c.push_back({"SepetSatirSil", [=](auto &m) { m.SepetSatirSil(R(0), I(1), S(2)); }});
        c.push_back({"SepetHepsiniSil", [=](auto &m) { m.SepetHepsiniSil(R(0)); }});
        c.push_back({"TeslimVer", [=](auto &m) { m.TeslimVer(); }});
        c.push_back({"KargoVer", [=](auto &m) { m.KargoVer(); }});
        c.push_back({"KargolarVer", [=](auto &m) { m.KargolarVer(I(0)); }});
        c.push_back({"SiparisKaydet", [=](auto &m) {
                         QVERIFY(m.SiparisKaydet(R(0), I(1), I(2), I(3), S(4), I(5), I(6)));
                     }});
        c.push_back({"OncekiSiparisler", [=](auto &m) { m.OncekiSiparisler(I(0)); }});
        c.push_back({"SiparisAyrintisi2", [=](auto &m) { m.SiparisAyrintisi2(I(0), I(1)); }});
        c.push_back({"SiparisAytintisiDip", [=](auto &m) {
                         QCOMPARE(m.SiparisAytintisiDip(I(0), I(1))->Kargo,
                                  QStringLiteral("Yurtiçi"));
                     }});
        c.push_back({"CariEkstreVer", [=](auto &m) { m.CariEkstreVer(I(0)); }});
        c.push_back({"FaturaGetir", [=](auto &m) { m.FaturaGetir(I(0), I(1)); }});
        c.push_back({"FaturaAltGetir", [=](auto &m) { m.FaturaAltGetir(I(0)); }});
        c.push_back({"Tahsilat", [=](auto &m) { m.Tahsilat(I(0)); }});
        c.push_back({"SanalposSiranoVer", [=](auto &m) { m.SanalposSiranoVer(I(0)); }});
        c.push_back({"SAnalPosPdfVer", [=](auto &m) {
                         qint64 boy = 0;
                         QCOMPARE(m.SAnalPosPdfVer(I(0), boy).bytes(), QByteArray("\x01\x02"));
                     }});
        c.push_back({"BakiyelerVer2", [=](auto &m) { m.BakiyelerVer2(I(0)); }});
        c.push_back({"BakiyeDuzenle",
                     [=](auto &m) { m.BakiyeDuzenle(R(0), I(1), I(2), I(3), D(4), D(5), S(6)); }});
        c.push_back({"BakiyeDegistir",
                     [=](auto &m) { m.BakiyeDegistir(R(0), I(1), I(2), I(3), D(4), D(5), S(6)); }});
        c.push_back({"BakiyeFiyatDegistir", [=](auto &m) {
                         m.BakiyeFiyatDegistir(R(0), I(1), I(2), I(3), D(4), D(5), S(6), D(7),
                                               D(8));
                     }});
        c.push_back({"TumSiparislerVer", [=](auto &m) { m.TumSiparislerVer(I(0), I(1)); }});
        c.push_back({"CariDurumVer",
                     [=](auto &m) { QCOMPARE(m.CariDurumVer(I(0)), QStringLiteral("metin")); }});
        c.push_back({"CariAra", [=](auto &m) { m.CariAra(R(0), S(1)); }});
        c.push_back({"CariSepetVer", [=](auto &m) { m.CariSepetVer(R(0), I(1)); }});
        c.push_back({"SepetSayisi", [=](auto &m) { m.SepetSayisi(R(0)); }});
        c.push_back(
            {"TusSonuclariVer", [=](auto &m) { QCOMPARE(m.TusSonuclariVer(R(0))->Alindi, 3); }});
        c.push_back({"RaporGetir", [=](auto &m) {
                         qint64 size = 0;
                         m.RaporGetir(I(0), I(1), I(2), I(3), S(4), D(5), D(6), size);
                         QCOMPARE(size, 2);
                     }});
        c.push_back(
            {"RaporAlinanSiparisler", [=](auto &m) { m.RaporAlinanSiparisler(R(0), D(1), D(2)); }});
        c.push_back({"RaporEnCokSatilanStoklar",
                     [=](auto &m) { m.RaporEnCokSatilanStoklar(R(0), D(1), D(2)); }});
        c.push_back({"YenilerVer2", [=](auto &m) { m.YenilerVer2(I(0)); }});
        c.push_back({"KampanyaliVer2", [=](auto &m) { m.KampanyaliVer2(I(0), I(1)); }});
        c.push_back({"DuyuruVer", [=](auto &m) { QCOMPARE(m.DuyuruVer()->RecordCount(), 2); }});
        c.push_back({"KayanYaziGetir", [=](auto &m) { m.KayanYaziGetir(); }});
        c.push_back({"BannerResimVer", [=](auto &m) {
                         qint64 size = 0;
                         m.BannerResimVer(size);
                     }});
        c.push_back({"BalonGetir", [=](auto &m) { m.BalonGetir(R(0)); }});
        return c;
    }();
    return calls;
}

// Compresses the whole input in one deflate call. Window bits 15 + 16 make zlib write a gzip
// header and trailer. deflateBound sizes the buffer so Z_FINISH can complete in one step. Any
// failure returns an empty array, which the callers catch with their isEmpty check.
QByteArray gzipped(const QByteArray &bytes)
{
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    // Shrinks the buffer to the bytes deflate actually wrote.
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return done ? out : QByteArray();
}

QByteArray brotlied(const QByteArray &bytes)
{
    // size starts as the largest possible output and is rewritten by the encoder with the actual
    // length, which the truncate below applies; the encoder runs at quality 5 in text mode.
    size_t size = BrotliEncoderMaxCompressedSize(size_t(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, size_t(bytes.size()),
                               reinterpret_cast<const uint8_t *>(bytes.data()), &size,
                               reinterpret_cast<uint8_t *>(out.data())))
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// A table answer of `rows` rows (a number and a text column), about 60 bytes a row.
QByteArray tableAnswer(int rows)
{
    // Values are r*7 and "Satır r ğüşiöç", with a comma before every element except the first; for
    // 3 rows the N column is [0,7,14].
    QByteArray numbers, texts;
    for (int r = 0; r < rows; ++r) {
        numbers += (r ? "," : "") + QByteArray::number(r * 7);
        texts += QByteArray(r ? "," : "") + "\"Satır " + QByteArray::number(r) + " ğüşiöç\"";
    }
    return R"({"result":[{"table":[["N",6,0,0,0,4,0,0,false,false,0,false,false],)"
           R"(["ADI",26,1,0,0,200,0,0,true,false,0,false,false]],"N":[)" +
           numbers + R"(],"ADI":[)" + texts + "]}]}";
}

} // namespace

class TestRemoteClient : public QObject {
    Q_OBJECT
private slots:
    void handshakeOpensAndCloses();
    void handshakeFailures_data();
    void handshakeFailures();
    void unreachableServerIsAConnectionError();
    void cloneIsClosedAndIndependent();
    void clientNeedsAnOpenConnection();
    void everyOperationOnTheWire();
    void callsReuseTheSocket();
    void resultsOfEveryKind();
    void failuresReachTheCaller_data();
    void failuresReachTheCaller();
    void recordArgumentIsGoneEvenWhenTheCallFails();
    void compressedAnswersReadLikePlainOnes_data();
    void compressedAnswersReadLikePlainOnes();
    void answerOverTheBoundIsRefused_data();
    void answerOverTheBoundIsRefused();
};

// Open sends a single GET to DSAdmin/GetPlatformName under the default /datasnap context and takes
// the platform name from the stub's answer.
void TestRemoteClient::handshakeOpensAndCloses()
{
    StubServer stub;
    RemoteConnection c(stub.settings());
    QVERIFY(!c.Connected());
    c.Open();
    QVERIFY(c.Connected());
    QCOMPARE(c.PlatformName(), QStringLiteral("Dorava test"));
    const auto requests = stub.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    QCOMPARE(requests[0].path, QByteArray("/datasnap/rest/DSAdmin/GetPlatformName/"));
    c.Close();
    QVERIFY(!c.Connected());
    c.Close(); // closing a closed connection does nothing
    QVERIFY(!c.Connected());
}

void TestRemoteClient::handshakeFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("status 500") << 500 << QByteArray(R"({"error":"bakımda"})");
    QTest::newRow("status 404") << 404 << QByteArray();
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    QTest::newRow("result not text") << 200 << QByteArray(R"({"result":[1]})");
    QTest::newRow("result empty") << 200 << QByteArray(R"({"result":[]})");
}

// Each row must make Open throw ConnectionError and leave the connection closed. The rows cover an
// HTTP failure, a body that is not JSON, and a result that is not one text.
void TestRemoteClient::handshakeFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    StubServer stub;
    // Captures status and body by reference; both stay alive for the whole test.
    stub.setHandler([&](const StubRequest &) { return StubReply{status, body}; });
    RemoteConnection c(stub.settings());
    QVERIFY_THROWS_EXCEPTION(ConnectionError, c.Open());
    QVERIFY(!c.Connected());
}

void TestRemoteClient::unreachableServerIsAConnectionError()
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = closedPort();
    RemoteConnection c(s);
    try {
        c.Open();
        QFAIL("opened");
    } catch (const ConnectionError &e) {
        // The message names the host and port, so the user can see where the connection was tried.
        QVERIFY2(e.message().contains(QStringLiteral("127.0.0.1:%1").arg(s.Port)),
                 qPrintable(e.message()));
    }
    QVERIFY(!c.Connected());
}

void TestRemoteClient::cloneIsClosedAndIndependent()
{
    StubServer stub;
    RemoteConnection main(stub.settings());
    main.Params.DSContext = QStringLiteral("/ozel");
    main.Open();
    // The clone copies every parameter, including the custom context, but starts closed; changing
    // its port leaves the original's port alone.
    const auto clone = main.Clone();
    QVERIFY(!clone->Connected());
    QCOMPARE(clone->Params.HostName, main.Params.HostName);
    QCOMPARE(clone->Params.Port, main.Params.Port);
    QCOMPARE(clone->Params.DSContext, QStringLiteral("/ozel"));
    clone->Params.Port = 1;
    QCOMPARE(main.Params.Port, stub.port());
    QVERIFY(main.Connected());
    // The handshake used the custom context in place of /datasnap.
    QCOMPARE(stub.requests().at(0).path, QByteArray("/ozel/rest/DSAdmin/GetPlatformName/"));
}

void TestRemoteClient::clientNeedsAnOpenConnection()
{
    // Default-constructed and never opened.
    RemoteConnection c;
    try {
        TServerMethods1Client client(c);
        QFAIL("created");
    } catch (const ConnectionError &e) {
        // The exact text, including the double space.
        QCOMPARE(
            e.message(),
            QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
    }
}

void TestRemoteClient::everyOperationOnTheWire()
{
    // Every operation has exactly one typed call, so no wrapper goes untested.
    QCOMPARE(typedCalls().size(), operations().size());
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    for (const TypedCall &t : typedCalls()) {
        const OperationSpec &op = operation(t.name);
        // Cleared before each call, so the single recorded call belongs to this operation.
        stub.clear();
        stub.enqueue(answerFor(op));
        TServerMethods1Client client(c);
        t.call(client);
        // A QVERIFY or QCOMPARE inside t.call returns only from the lambda; this check stops the
        // test and names the operation that failed.
        if (QTest::currentTestFailed())
            QFAIL(t.name);

        const auto calls = stub.calls();
        QCOMPARE(calls.size(), 1);
        const StubRequest &r = calls[0];
        QCOMPARE(r.method, QByteArray("POST"));
        // %22 is the URL-encoded double quote around the method name.
        QCOMPARE(r.path, "/datasnap/rest/TServerMethods1/%22" + QByteArray(t.name) + "%22/");
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("User-Agent"), QByteArray("DoravaB2B/12"));

        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
        QVERIFY2(doc.isObject(), t.name);
        const QJsonArray params = doc.object().value(QLatin1String("_parameters")).toArray();
        // Only input parameters travel, so the array length is the input count, not the full
        // parameter count.
        QCOMPARE(std::size_t(params.size()), op.inputCount());
        // position advances for inputs only, matching the numbering used in the typed calls, so
        // array index i must hold the value for position i.
        int position = 0;
        for (std::size_t i = 0; i < op.paramCount(); ++i) {
            const ParamSpec &p = op.params[i];
            if (p.out)
                continue;
            const QJsonValue v = params.at(position);
            const QByteArray where =
                QByteArray(t.name) + " parameter " + QByteArray(p.name.data(), p.name.size());
            switch (p.kind) {
            case ValueKind::Text:
                QVERIFY2(v.isString() && v.toString() == textAt(position), where);
                break;
            case ValueKind::Integer:
                // QJsonValue reports JSON numbers as doubles, so integers are checked with
                // isDouble and compared numerically.
                QVERIFY2(v.isDouble() && v.toDouble() == intAt(position), where);
                break;
            case ValueKind::Double:
                QVERIFY2(v.isDouble() && v.toDouble() == doubleAt(position), where);
                break;
            case ValueKind::SonucBilgisi: {
                // The record is read back and compared by content, then also found byte for byte
                // in the body.
                const auto rec = unmarshalSonucBilgisi(v);
                QVERIFY2(rec && rec->CARINO == position + 1000 &&
                             rec->ADI == QStringLiteral("Ayşe"),
                         where);
                // The record travels in its marshalled form, members in declaration order.
                QVERIFY2(r.body.contains(marshal(*recordAt(position))), where);
                break;
            }
            default:
                QFAIL(where);
            }
            ++position;
        }
    }
}

void TestRemoteClient::callsReuseTheSocket()
{
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    TServerMethods1Client client(c);
    stub.enqueue(R"({"result":[1]})");
    stub.enqueue(R"({"result":[2]})");
    // A null record is sent as JSON null, as the body check shows, and the two queued answers come
    // back in order.
    QCOMPARE(client.SepetSayisi(nullptr), 1);
    QCOMPARE(client.SepetSayisi(nullptr), 2);
    QCOMPARE(stub.calls().size(), 2);
    QCOMPARE(stub.calls().at(0).body, QByteArray("{\"_parameters\":[null]}"));
    // The second call goes out asking to keep the socket alive.
    QCOMPARE(stub.calls().at(1).header("Connection").toLower(), QByteArray("keep-alive"));
}

void TestRemoteClient::resultsOfEveryKind()
{
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    TServerMethods1Client client(c);

    stub.enqueue(R"({"result":[null]})");
    // A null result becomes an empty optional rather than an error.
    QVERIFY(!client.BuyukGetir(QStringLiteral("X")).has_value()); // unknown computer
    stub.enqueue(R"({"result":[null]})");
    QVERIFY(!client.TusSonuclariVer(nullptr).has_value());

    stub.enqueue(R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":)"
                 R"({"FADI":"Gülşen","FVarmi":true,"FMusteriTipi":3,"FVersion":12}}]})");
    const auto login = client.BuyukGetir(QStringLiteral("X"));
    QVERIFY(login.has_value());
    // Record members arrive F-prefixed and are read into ADI, Varmi and MusteriTipi; FVersion is
    // accepted but not checked here.
    QCOMPARE(login->ADI, QStringLiteral("Gülşen"));
    QVERIFY(login->Varmi);
    QCOMPARE(login->MusteriTipi, 3);

    stub.enqueue(R"({"result":[{"table":[["TARIH",11,0,0,0,8,0,0,true,false,0,false,false],)"
                 R"(["ACIKLAMA",26,1,0,0,200,0,0,true,false,0,false,false]],)"
                 R"("TARIH":["2024-01-15 10:20:30.000"],"ACIKLAMA":["Kış kampanyası başladı"]}]})");
    const auto duyuru = client.DuyuruVer();
    QCOMPARE(duyuru->RecordCount(), 1);
    // The table's date text is read as UTC.
    QCOMPARE(duyuru->value(0, 0).toDateTime(),
             QDateTime(QDate(2024, 1, 15), QTime(10, 20, 30), Qt::UTC));
    QCOMPARE(duyuru->text(0, 1), QStringLiteral("Kış kampanyası başladı"));

    stub.enqueue(R"({"result":[{"table":[]}]})");
    // An empty field list gives a dataset with no fields.
    QCOMPARE(client.TeslimVer()->fieldCount(), 0);

    stub.enqueue(R"({"result":[false]})");
    QVERIFY(!client.SiparisKaydet(nullptr, 1, 2, 3, QString(), 4, 5));
    stub.enqueue(R"({"result":[""]})");
    QCOMPARE(client.KayanYaziGetir(), QString());
}

// Kind 0 expects a ServerError with exactly this text, and kind 1 a ProtocolError whose message
// only starts with it. A 500 without a body falls back to the status text. An error member wins in
// a 200 too, whether it comes before or after the result.
void TestRemoteClient::failuresReachTheCaller_data()
{
    QTest::addColumn<StubReply>("reply");
    QTest::addColumn<int>("kind"); // 0 server, 1 protocol
    QTest::addColumn<QString>("text");
    QTest::newRow("500 with the server's text")
        << StubReply{500, R"({"error":"Stok kartı bulunamadı"})"} << 0 << "Stok kartı bulunamadı";
    QTest::newRow("500 without a body") << StubReply{500, {}} << 0 << "Internal Server Error (500)";
    QTest::newRow("error member in a 200")
        << StubReply{200, R"({"error":"Oturum süresi doldu"})"} << 0 << "Oturum süresi doldu";
    // The error wins over a result that cannot be read, wherever the two members stand.
    QTest::newRow("error member after an unreadable result")
        << StubReply{200, R"({"result":[],"error":"Cari kilitli"})"} << 0 << "Cari kilitli";
    QTest::newRow("error member before a result of the wrong kind")
        << StubReply{200, R"({"error":"Cari kilitli","result":["tablo"]})"} << 0 << "Cari kilitli";
    QTest::newRow("malformed JSON") << StubReply{200, R"({"result":[{"table":)"} << 1
                                    << "CariEkstreVer işleminin yanıtı okunamadı";
    QTest::newRow("short result array")
        << StubReply{200, R"({"result":[]})"} << 1 << "CariEkstreVer işleminin yanıtı okunamadı";
    QTest::newRow("wrong kind") << StubReply{200, R"({"result":["tablo"]})"} << 1
                                << "CariEkstreVer işleminin yanıtı okunamadı";
}

void TestRemoteClient::failuresReachTheCaller()
{
    QFETCH(StubReply, reply);
    QFETCH(int, kind);
    QFETCH(QString, text);
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    TServerMethods1Client client(c);
    stub.enqueue(reply);
    try {
        // CariEkstreVer is the operation named in the expected protocol texts.
        client.CariEkstreVer(1);
        QFAIL("no error");
    } catch (const ServerError &e) {
        QCOMPARE(kind, 0);
        QCOMPARE(e.message(), text);
    } catch (const ProtocolError &e) {
        QCOMPARE(kind, 1);
        QVERIFY2(e.message().startsWith(text), qPrintable(e.message()));
    }
    QCOMPARE(stub.calls().size(), 1); // never retried
}

void TestRemoteClient::recordArgumentIsGoneEvenWhenTheCallFails()
{
    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    TServerMethods1Client client(c);
    TSonucBilgisi live = TSonucBilgisi::Create();
    live.CARINO = 12;
    // KopyaVer gives a separate record, and that record is moved into the call.
    SessionArg copy = KopyaVer(live);
    stub.enqueue(StubReply{500, R"({"error":"hata"})"});
    QVERIFY_THROWS_EXCEPTION(ServerError,
                             client.StokAraGetir(QStringLiteral("FIL"), std::move(copy)));
    QVERIFY(!copy);            // handed over: the caller has nothing left to use
    QCOMPARE(live.CARINO, 12); // the live record is untouched
    // The copy's content was sent even though the call then failed.
    QVERIFY(stub.calls().at(0).body.contains("\"FCARINO\":12"));
}

void TestRemoteClient::compressedAnswersReadLikePlainOnes_data()
{
    QTest::addColumn<QByteArray>("coding");
    QTest::newRow("plain") << QByteArray();
    QTest::newRow("gzip") << QByteArray("gzip");
    QTest::newRow("br") << QByteArray("br");
}

// Large enough to arrive in many pieces, each inflated as it comes.
void TestRemoteClient::compressedAnswersReadLikePlainOnes()
{
    QFETCH(QByteArray, coding);
    // 20000 rows of about 60 bytes each, roughly 1.2 MB before compression.
    const QByteArray plain = tableAnswer(20000);
    StubReply reply{200, plain};
    if (coding == "gzip")
        reply = {200, gzipped(plain), {{"Content-Encoding", "gzip"}}};
    else if (coding == "br")
        reply = {200, brotlied(plain), {{"Content-Encoding", "br"}}};
    QVERIFY(!reply.body.isEmpty());
    // Compressed bodies must be under a fifth of the plain size, which proves the encoder worked
    // before the client reads them.
    QVERIFY(coding.isEmpty() || reply.body.size() < plain.size() / 5);

    StubServer stub;
    RemoteConnection c(stub.settings());
    c.Open();
    TServerMethods1Client client(c);
    stub.enqueue(reply);
    const DatasetResult rows = client.CariEkstreVer(1);
    QCOMPARE(rows->RecordCount(), 20000);
    // Last row: 19999 * 7 = 139993.
    QCOMPARE(rows->value(19999, 0).toInt(), 19999 * 7);
    QCOMPARE(rows->text(12345, 1), QStringLiteral("Satır 12345 ğüşiöç"));
    // Asked for compressed answers; sent its own body plain.
    const StubRequest request = stub.calls().at(0);
    QCOMPARE(request.header("Accept-Encoding"), QByteArray("gzip, br"));
    QVERIFY(request.header("Content-Encoding").isEmpty());
    QCOMPARE(request.body, QByteArray("{\"_parameters\":[1]}"));
    // The socket is still good for the next call.
    stub.enqueue(R"({"result":[3]})");
    // After a compressed answer, the next plain call on the same client still works.
    QCOMPARE(client.SepetSayisi(nullptr), 3);
}

void TestRemoteClient::answerOverTheBoundIsRefused_data()
{
    // 4 MB of blanks: a few kilobytes compressed, four times the bound of 1 MB inflated.
    const QByteArray blanks = R"({"result":[")" + QByteArray(4 << 20, ' ') + R"("]})";
    // blanks holds 4 << 20 = 4194304 spaces inside a one-text result, four times the 1 << 20 =
    // 1048576 bound set in the test.
    QTest::addColumn<StubReply>("reply");
    QTest::newRow("gzip bomb") << StubReply{200, gzipped(blanks), {{"Content-Encoding", "gzip"}}};
    QTest::newRow("br bomb") << StubReply{200, brotlied(blanks), {{"Content-Encoding", "br"}}};
    QTest::newRow("plain") << StubReply{200, blanks};
}

void TestRemoteClient::answerOverTheBoundIsRefused()
{
    QFETCH(StubReply, reply);
    // Compressed rows carry a header and must stay under 64 KB on the wire, so their bound can
    // only be reached while inflating. The plain row has no headers and is exempt.
    QVERIFY(reply.headers.isEmpty() || reply.body.size() < 64 * 1024);
    StubServer stub;
    ConnectionSettings settings = stub.settings();
    // 1 << 20 bytes, the 1 MB named in the expected message.
    settings.MaxAnswerBytes = 1 << 20;
    RemoteConnection c(settings);
    c.Open();
    TServerMethods1Client client(c);
    stub.enqueue(reply);
    try {
        client.KayanYaziGetir();
        QFAIL("no error");
    } catch (const ProtocolError &e) {
        // The error names the operation that was refused.
        QCOMPARE(e.operation(), QStringLiteral("KayanYaziGetir"));
        QVERIFY2(e.message().contains(QStringLiteral("1 MB sınırını aşıyor")),
                 qPrintable(e.message()));
    }
    // The rest of that answer is never read: the connection closes, and opens again cleanly.
    QVERIFY(!c.Connected());
    // The short answer read next would fail if leftover bytes of the refused answer were still on
    // the connection.
    c.Open();
    TServerMethods1Client again(c);
    stub.enqueue(R"({"result":["kısa"]})");
    QCOMPARE(again.KayanYaziGetir(), QStringLiteral("kısa"));
}

// Runs the tests with a non-GUI application object, since this file needs no widgets.
QTEST_GUILESS_MAIN(TestRemoteClient)
#include "test_remote_client.moc"
