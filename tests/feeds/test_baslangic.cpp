// The start-up loaders of the ticker text, the banner and the tab counts, against a stub of the
// server that answers what a test wants: the server's bad answers (huge, broken, not a picture,
// cut short, odd count rows, no server at all) and where the ticker's pictures may come from.

#include "feeds/bannerresmi.h"
#include "feeds/baslangicbeslemeleri.h"
#include "feeds/ticker/smoothticker.h"
#include "server/gif.h"
#include "session/settings.h"
#include "tests/remote/stubserver.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/testmain.h"
#include "ui/async.h"
#include "ui/baglantiac.h"
#include "ui/errorreport.h"
#include "ui/sessioncontext.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

using namespace dorava;
using namespace dorava::test;

namespace {

// Wraps the values in the stub's answer envelope as compact JSON; for example, sonuc({3}) gives
// {"result":[3]}.
QByteArray sonuc(const QJsonArray &values)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), values}})
        .toJson(QJsonDocument::Compact);
}

// Builds a stream answer in two parts: the announced length first, then the bytes as integers. The
// announced length can differ from bytes.size(), so a test can send a stream whose length does not
// match. For example, bytes "AB" announced as 5 give {"result":[5,[65,66]]}.
QByteArray akis(const QByteArray &bytes, qint64 announced)
{
    QJsonArray values;
    // The cast through quint8 keeps bytes above 127 positive, so 0xFF goes out as 255 rather than
    // -1.
    for (char c : bytes)
        values << int(quint8(c));
    return sonuc({double(announced), values});
}

// A count table in the wire's table form: columns of (name, type code) and one array per
// column.
QByteArray sayiTablosu(const QList<QPair<QString, int>> &columns, const QList<QJsonArray> &values)
{
    QJsonArray meta;
    QJsonObject table;
    // Each column gets one meta entry holding its name, its type code and its index, followed by
    // fixed items. values needs at least as many arrays as columns, because values[i] is read for
    // each i.
    for (int i = 0; i < columns.size(); ++i) {
        meta << QJsonArray{
            columns[i].first, columns[i].second, i, 0, 0, 8, 0, 0, true, false, 0, false, false};
        table.insert(columns[i].first, values[i]);
    }
    // The meta list sits in the same object as the column arrays, under "table".
    table.insert(QStringLiteral("table"), meta);
    return sonuc({table});
}

// Five columns, in the order whose captions the counts test expects; the first four use type code
// 6 and BAKIYE uses 7.
QList<QPair<QString, int>> sunucuKolonlari()
{
    return {{QStringLiteral("SEPET"), 6},
            {QStringLiteral("YENI"), 6},
            {QStringLiteral("KAMPANYA"), 6},
            {QStringLiteral("DUYURU"), 6},
            {QStringLiteral("BAKIYE"), 7}};
}

// A solid one-colour image whose default size, 409 x 73, is the size the banner checks compare
// against.
QImage kare(const QColor &color, const QSize &size = {409, 73})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

// A green square encoded as PNG, used both as a picture that is not a GIF and as a picture the
// site serves.
QByteArray png(const QSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kare(Qt::green, size).save(&buffer, "PNG");
    return bytes;
}

// The stub as the distributor's server and web site, and the controls the loaders fill.
struct Ortam {
    Ortam()
    {
        // The global settings are reset so that nothing left by an earlier test reaches this one,
        // and webRoot then points at the stub. As a result, a relative picture path is requested
        // from the stub.
        programSettings() = ProgramSettings{};
        programSettings().webRoot = QStringLiteral("http://127.0.0.1:%1/").arg(stub.port());
        oturum.bagc().Params = stub.settings();
        // From here on, every request the stub receives goes through cevap, until a test installs
        // a handler of its own.
        stub.setHandler([this](const StubRequest &r) { return cevap(r); });
        // The five captions start as the same placeholder, so a caption the loader never writes is
        // still visible as the placeholder.
        basliklar = QStringList(5, QStringLiteral("(tasarım)"));
    }

    // Answers are chosen in a fixed order: the platform-name call is always answered first, then
    // an operation is matched by its name in quotes (encoded as %22) within the path, then a GET
    // for a registered picture path, and anything else gets 404. For example, a path containing
    // %22BalonGetir%22 receives cevaplar["BalonGetir"].
    StubReply cevap(const StubRequest &r)
    {
        if (r.path.endsWith("/DSAdmin/GetPlatformName/"))
            return {200, R"({"result":["Dorava test"]})"};
        for (auto it = cevaplar.cbegin(); it != cevaplar.cend(); ++it)
            if (r.path.contains(QByteArray("%22" + it.key() + "%22")))
                return it.value();
        if (r.method == "GET" && resimler.contains(r.path))
            return {200, resimler.value(r.path)};
        return {404, {}};
    }

    // Runs `loader` on a worker as the window's start-up task does, until it has ended.
    void calistir(void (BaslangicBeslemeleri::*loader)())
    {
        // The caption callback counts each write and copies only the captions that are present; an
        // empty optional leaves the earlier caption as it was.
        BaslangicBeslemeleri b(oturum, &ticker, &banner, [this](const BalonYazilari &y) {
            ++yazimlar;
            for (int i = 0; i < 5; ++i)
                if (y[size_t(i)])
                    basliklar[i] = *y[size_t(i)];
        });
        bool bitti = false;
        // The loader runs off the calling thread, and Await sets bitti once it ends. QTRY keeps
        // processing events while it waits, so work the loader queued for the user-interface
        // thread also runs.
        Async([&b, loader] { (b.*loader)(); })->Await([&bitti] { bitti = true; });
        QTRY_VERIFY_WITH_TIMEOUT(bitti, 20000);
    }

    StubServer stub;
    QHash<QByteArray, StubReply> cevaplar;  // by operation name
    QHash<QByteArray, QByteArray> resimler; // web site paths
    SessionContext oturum{programSettings()};
    TSmoothTicker ticker;
    BannerResmi banner;
    QStringList basliklar;
    int yazimlar = 0;
};

// The texts of all ticker items, in item order.
QStringList itemTexts(TSmoothTicker &t)
{
    QStringList out;
    for (int i = 0; i < t.Items().Count(); ++i)
        out << t.Items().Items(i)->Text();
    return out;
}

} // namespace

class TestBaslangic : public QObject {
    Q_OBJECT
private slots:
    // Set once, for every test of the class.
    void initTestCase() { setBaglantiAcInterval(std::chrono::milliseconds(1)); }
    void tickerText_data();
    void tickerText();
    void tickerPicturesOnlyFromTheWebSite();
    void banner_data();
    void banner();
    void bannerChecks_data();
    void bannerChecks();
    void counts_data();
    void counts();
    void serverDownShowsOneMessagePerLoader();
    void windowGoneStaysSilent();
};

void TestBaslangic::tickerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    const QString html = QStringLiteral("<FONT COLOR=\"#C00000\"><B>Dorava</B></FONT> &bull; "
                                        "<A HREF=\"http://x/\">kampanyalar</A>");
    QTest::newRow("html") << html << QStringList{html};
    // Kept exactly as it came: not trimmed, not split at its line breaks.
    QTest::newRow("untrimmed, several lines")
        << QStringLiteral("  bir\r\niki  ") << QStringList{QStringLiteral("  bir\r\niki  ")};
    // Text that is only whitespace gives no item at all.
    QTest::newRow("blank") << QStringLiteral(" \r\n\t ") << QStringList{};
    QTest::newRow("broken html") << QStringLiteral("<B>Kampanya <FONT COLOR=red>%15</I>")
                                 << QStringList{
                                        QStringLiteral("<B>Kampanya <FONT COLOR=red>%15</I>")};
    // The text is one fragment repeated and then cut with left(100000).
    const QString huge = QStringLiteral("<B>Fren</B> balata ").repeated(5000).left(100000);
    QTest::newRow("100 000 characters") << huge << QStringList{huge};
}

void TestBaslangic::tickerText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    Ortam o;
    // What an earlier text left is replaced.
    o.ticker.Items().Add()->SetText(QStringLiteral("eski"));
    o.cevaplar.insert("KayanYaziGetir", {200, sonuc({text})});
    o.calistir(&BaslangicBeslemeleri::KayanYaziAl);
    QCOMPARE(itemTexts(o.ticker), items);
    for (int i = 0; i < o.ticker.Items().Count(); ++i) {
        QCOMPARE(o.ticker.Items().Items(i)->Style(), tsHTML);
        // Every item must also have the HTML style, whatever text it holds.
        QVERIFY(o.ticker.Items().Items(i)->Size().height() > 0); // renders, whatever came
    }
    // Active also when there is nothing to show: the ticker is simply silent.
    QVERIFY(o.ticker.Active());
}

void TestBaslangic::tickerPicturesOnlyFromTheWebSite()
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("yerel.png"));
    // A red picture 300 pixels wide, written to this computer's disk; the ticker must never show
    // it.
    QVERIFY(kare(Qt::red, {300, 30}).save(local));
    Ortam o;
    o.resimler.insert("/kampanya.png", png({40, 20}));
    // Another host name pointing at the same stub port, so any request made to it would appear in
    // the stub's log.
    const QString other = QStringLiteral("http://localhost:%1/kampanya.png").arg(o.stub.port());
    const QString text =
        QStringLiteral("<IMG SRC=\"kampanya.png\"><IMG SRC=\"%1\"><IMG SRC=\"file://%1\">"
                       "<IMG SRC=\"%2\"><IMG SRC=\"yok.png\">")
            .arg(local, other);
    // The text refers to five pictures: a relative path that the stub serves, the local absolute
    // path, the local file as a file address, the other host, and yok.png, which is not registered
    // and gets 404.
    o.cevaplar.insert("KayanYaziGetir", {200, sonuc({text})});
    o.calistir(&BaslangicBeslemeleri::KayanYaziAl);

    QImage image;
    // The picture is asked for by the same name the text uses; it is filled only from what was
    // fetched from the site.
    o.ticker.OnImage(&o.ticker, QStringLiteral("kampanya.png"), image);
    QCOMPARE(image.size(), QSize(40, 20));
    // The absolute path, the file address and the other host all leave the image null.
    for (const QString &uri : QStringList{local, QStringLiteral("file://") + local, other}) {
        QImage none;
        o.ticker.OnImage(&o.ticker, uri, none);
        QVERIFY2(none.isNull(), qPrintable(uri));
    }
    // Only the site was asked: a path is a path on the site (where this one does not exist),
    // never a file of this computer; the other host and the file address were not asked.
    QStringList gets;
    for (const StubRequest &r : o.stub.requests())
        if (r.method == "GET" && !r.path.contains("/DSAdmin/"))
            gets << QString::fromLatin1(r.path);
    // Both lists are sorted so that the order in which the pictures were fetched does not matter.
    gets.sort();
    // The local absolute path begins with '/', so it appears unchanged as a request path on the
    // site.
    QStringList expected{QStringLiteral("/kampanya.png"), local, QStringLiteral("/yok.png")};
    expected.sort();
    QCOMPARE(gets, expected);
    // Drawn, the item holds the site's picture and not the 300 pixels of the local file.
    const int width = o.ticker.Items().Items(0)->Size().width();
    QVERIFY2(width >= 40 && width < 150, qPrintable(QString::number(width)));
}

void TestBaslangic::banner_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("moving");
    // Three frames (blue, yellow, blue) make the GIF animated, while one blue frame makes it
    // still; both use a delay of 10.
    const QByteArray animated =
        server::encodeAnimatedGif({kare(Qt::blue), kare(Qt::yellow), kare(Qt::blue)}, 10);
    const QByteArray still = server::encodeAnimatedGif({kare(Qt::blue)}, 10);
    QTest::newRow("animated gif") << akis(animated, animated.size()) << 200 << true << true;
    QTest::newRow("still gif") << akis(still, still.size()) << 200 << true << false;
    const QByteArray notGif = png({409, 73});
    QTest::newRow("not a gif") << akis(notGif, notGif.size()) << 200 << false << false;
    // The length agrees with the bytes, but the bytes are only the first 30 of a GIF.
    QTest::newRow("cut short") << akis(animated.left(30), 30) << 200 << false << false;
    // The bytes are whole, but the announced length is 7 more than their size.
    QTest::newRow("length differs") << akis(animated, animated.size() + 7) << 200 << false << false;
    QTest::newRow("size 0") << akis({}, 0) << 200 << false << false;
    QTest::newRow("server error") << QByteArray(R"({"error":"Banner yok"})") << 500 << false
                                  << false;
    QTest::newRow("not json") << QByteArray("<html>") << 200 << false << false;
}

void TestBaslangic::banner()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, shown);
    QFETCH(bool, moving);
    // The recorder exists before the loader runs, so every message shown during the test is
    // captured.
    MesajKaydi errors;
    Ortam o;
    o.cevaplar.insert("BannerResimVer", {status, body});
    o.calistir(&BaslangicBeslemeleri::BannerREsimAl);
    QCOMPARE(o.banner.resimVar(), shown);
    QCOMPARE(o.banner.hareketli(), moving);
    if (shown) {
        QCOMPARE(o.banner.gorunenKare().size(), QSize(409, 73));
        // Shown as it is, centred in the banner.
        const QImage shot = o.banner.grab().toImage();
        QCOMPARE(shot.size(), QSize(409, 73));
        // (200, 36) lies at the middle of a 409 x 73 image, and blue is the colour of the first
        // frame.
        QCOMPARE(shot.pixelColor(200, 36), QColor(Qt::blue));
    }
    // Whatever went wrong, the user is not bothered.
    QVERIFY(errors.mesajlar().isEmpty());
}

void TestBaslangic::bannerChecks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QByteArray small = server::encodeAnimatedGif({kare(Qt::blue, {10, 10})}, 10);
    QTest::newRow("gif") << small << true;
    QByteArray big = small;
    // Padding with zeros makes the total exactly kBannerEnBuyukBoy + 1 bytes. For example, a
    // 100-byte GIF receives kBannerEnBuyukBoy - 99 zeros.
    big.append(QByteArray(kBannerEnBuyukBoy + 1 - big.size(), '\0'));
    QTest::newRow("over 20 MB") << big << false;
    QByteArray wide = small;
    // The logical screen claims 60000 x 60000 pixels.
    wide[6] = char(0x60);
    wide[7] = char(0xEA);
    wide[8] = char(0x60);
    wide[9] = char(0xEA);
    QTest::newRow("huge screen") << wide << false;
    // 13 bytes are the GIF header (6) plus the logical screen descriptor (7), with no image data
    // after them.
    QTest::newRow("header only") << small.left(13) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("GIF89 is not here") << false;
}

void TestBaslangic::bannerChecks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    // The standalone check and the loader must agree, and resimVar must follow whether the load
    // succeeded.
    QCOMPARE(BannerDenetle(bytes), accepted);
    BannerResmi banner;
    QCOMPARE(banner.resimYukle(bytes), accepted);
    QCOMPARE(banner.resimVar(), accepted);
}

void TestBaslangic::counts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("writes");
    const QString d = QStringLiteral("(tasarım)");
    // Each caption is "count=title". With the Turkish locale that counts() sets, 2.5 is printed as
    // "2,5".
    QTest::newRow("one row") << sayiTablosu(sunucuKolonlari(), {{3}, {12}, {5}, {4}, {2.5}})
                             << QStringList{"3=Sepet", "12=Yeni Stoklar", "5=Kampanyalı",
                                            "4=Duyurular", "2,5=Bakiyeler"}
                             << 1;
    // With no row, the callback is never called, so every caption keeps the placeholder and the
    // write count stays 0.
    QTest::newRow("no row") << sayiTablosu(sunucuKolonlari(), {{}, {}, {}, {}, {}})
                            << QStringList{d, d, d, d, d} << 0;
    // Only the last row counts, giving 9, 8, 7, 6 and 0,5.
    QTest::newRow("several rows, the last wins")
        << sayiTablosu(sunucuKolonlari(), {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 0.5}})
        << QStringList{"9=Sepet", "8=Yeni Stoklar", "7=Kampanyalı", "6=Duyurular", "0,5=Bakiyeler"}
        << 1;
    // A null cell is written as 0.
    QTest::newRow("nulls") << sayiTablosu(
                                  sunucuKolonlari(),
                                  {{QJsonValue()}, {2}, {QJsonValue()}, {1}, {QJsonValue()}})
                           << QStringList{"0=Sepet", "2=Yeni Stoklar", "0=Kampanyalı",
                                          "1=Duyurular", "0=Bakiyeler"}
                           << 1;
    // Columns with type code 26 carry strings: "7" and "1,5" are read as counts, while "çok" and
    // "" give no caption, so those two keep the placeholder. Even so, the callback runs once.
    QTest::newRow("text in number columns")
        << sayiTablosu({{QStringLiteral("SEPET"), 26},
                        {QStringLiteral("YENI"), 26},
                        {QStringLiteral("KAMPANYA"), 26},
                        {QStringLiteral("DUYURU"), 6},
                        {QStringLiteral("BAKIYE"), 26}},
                       {{"7"}, {"çok"}, {""}, {3}, {"1,5"}})
        << QStringList{"7=Sepet", d, d, "3=Duyurular", "1,5=Bakiyeler"} << 1;
}

void TestBaslangic::counts()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, captions);
    QFETCH(int, writes);
    // Sets the default locale for the whole process; it is not restored afterwards.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Ortam o;
    o.cevaplar.insert("BalonGetir", {200, body});
    o.calistir(&BaslangicBeslemeleri::BalonYaz);
    QCOMPARE(o.basliklar, captions);
    QCOMPARE(o.yazimlar, writes);
    // The count call carries a copy of the session record.
    const QList<StubRequest> calls = o.stub.calls();
    // The stub's calls() list must hold exactly one entry, the count call.
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls[0].body.contains("baglantiu.TSonucBilgisi"));
}

void TestBaslangic::serverDownShowsOneMessagePerLoader()
{
    Ortam o;
    // Replacing the handler makes every request fail with 503, the platform-name call included.
    o.stub.setHandler([](const StubRequest &) { return StubReply{503, {}}; });
    o.ticker.Items().Add()->SetText(QStringLiteral("önceki"));
    MesajKaydi messages;
    o.calistir(&BaslangicBeslemeleri::KayanYaziAl);
    o.calistir(&BaslangicBeslemeleri::BannerREsimAl);
    o.calistir(&BaslangicBeslemeleri::BalonYaz);
    // Three loaders run, and each one shows exactly one message, all of them the connection
    // message.
    QCOMPARE(messages.mesajlar().size(), 3);
    for (const GosterilenMesaj &m : messages.mesajlar())
        QCOMPARE(m.metin, kBaglantiKurulamiyor);
    // The failed ticker load leaves the earlier item in place and leaves the ticker inactive.
    QCOMPARE(itemTexts(o.ticker), QStringList{QStringLiteral("önceki")});
    QVERIFY(!o.ticker.Active());
    QVERIFY(!o.banner.resimVar());
    QCOMPARE(o.yazimlar, 0);
}

void TestBaslangic::windowGoneStaysSilent()
{
    // A window closed while its start-up task still runs: the loaders still to come neither
    // call the server nor show anything.
    Ortam o;
    o.stub.setHandler([](const StubRequest &) { return StubReply{503, {}}; });
    auto *ticker = new TSmoothTicker;
    auto *banner = new BannerResmi;
    int writes = 0;
    BaslangicBeslemeleri b(o.oturum, ticker, banner,
                           [&writes](const BalonYazilari &) { ++writes; });
    // Both controls are deleted after b has taken their pointers and before any loader runs.
    delete ticker;
    delete banner;
    MesajKaydi messages;
    bool bitti = false;
    Async([&b] {
        b.KayanYaziAl();
        b.BannerREsimAl();
        b.BalonYaz();
    })->Await([&bitti] { bitti = true; });
    QTRY_VERIFY(bitti);
    QTest::qWait(100); // a message handed to the user-interface thread would be shown by now
    QVERIFY(messages.mesajlar().isEmpty());
    // Not a single request reached the stub, not even the platform-name call.
    QCOMPARE(o.stub.requests().size(), 0);
    QCOMPARE(writes, 0);
}

DORAVA_TEST_MAIN(TestBaslangic)
#include "test_baslangic.moc"
