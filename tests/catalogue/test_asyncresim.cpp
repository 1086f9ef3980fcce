// The web picture control against a local HTTP server: which answers become a picture, and
// that a huge, endless or silent answer, or a control closed while its picture downloads, costs
// nothing but the wait.

#include "catalogue/asyncresim.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace dorava;

namespace {

// Encodes a 40x30 image in the named Qt format; the picture tests compare decoded sizes against
// QSize(40, 30).
QByteArray resimBaytlari(const char *bicim)
{
    QImage resim(40, 30, QImage::Format_RGB32);
    resim.fill(Qt::darkCyan);
    QByteArray baytlar;
    QBuffer tampon(&baytlar);
    tampon.open(QIODevice::WriteOnly);
    resim.save(&tampon, bicim);
    return baytlar;
}

// How the server answers one path.
struct Cevap {
    int status = 200;
    QByteArray contentType;
    QByteArray govde;
    // With this set, the closing of the connection written after the body is the only end of the
    // body.
    bool uzunlukYok = false; // no Content-Length: the body ends when the connection closes
    bool sessiz = false;     // reads the request, never answers
    bool yarim = false;      // headers and half the body, then nothing more
};

// A tiny HTTP/1.1 server on the test's own thread.
class ResimSunucusu : public QObject {
public:
    ResimSunucusu()
    {
        // Any free port on the loopback interface; adres reads the port back.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // Parenting each socket to the server ties its lifetime to the server object,
                // which lives on the test's stack.
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { oku(s); });
                // Counts closed connections from either side; the tests use it to see that a
                // transfer was dropped.
                connect(s, &QTcpSocket::disconnected, this, [this] { ++kopanlar; });
            }
        });
    }
    QString adres(const QString &yol) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(yol);
    }
    QHash<QByteArray, Cevap> cevaplar;
    // Every request path in arrival order, silent ones included, so a test can wait for a request
    // that never gets an answer.
    QList<QByteArray> istekler;
    int kopanlar = 0;

private:
    void oku(QTcpSocket *s)
    {
        // Requests can arrive in pieces, so the bytes gather per socket until the blank line
        // ending the headers; any request body is ignored.
        QByteArray &gelen = m_gelen[s];
        gelen += s->readAll();
        if (!gelen.contains("\r\n\r\n"))
            return;
        // The second space-separated word of the request line: "GET /r HTTP/1.1" gives "/r".
        const QByteArray yol = gelen.split(' ').value(1);
        gelen.clear();
        istekler << yol;
        // A path with no entry in cevaplar gets a 404 text/html answer.
        const Cevap c = cevaplar.value(yol, Cevap{404, "text/html", "yok", false, false, false});
        if (c.sessiz)
            return;
        // The reason phrase is a fixed "X"; only the status number varies.
        QByteArray baslik = "HTTP/1.1 " + QByteArray::number(c.status) + " X\r\n";
        if (!c.contentType.isEmpty())
            baslik += "Content-Type: " + c.contentType + "\r\n";
        if (!c.uzunlukYok)
            baslik += "Content-Length: " + QByteArray::number(c.govde.size()) + "\r\n";
        baslik += "Connection: close\r\n\r\n";
        s->write(baslik);
        // Half the body is written and the connection stays open, so the transfer stays unfinished
        // for as long as the client waits.
        if (c.yarim) {
            s->write(c.govde.left(c.govde.size() / 2));
            return;
        }
        s->write(c.govde);
        // The server closes only once everything is written, so the client always gets the whole
        // body, which the answers without a length need.
        connect(s, &QTcpSocket::bytesWritten, s, [s] {
            if (s->bytesToWrite() == 0)
                s->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    // Partial request bytes per socket, cleared once a request is complete.
    QHash<QTcpSocket *, QByteArray> m_gelen;
};

} // namespace

class TestAsyncResim : public QObject {
    Q_OBJECT
private slots:
    // Each row gives one answer and whether it should become a picture: only the bare types
    // image/png, image/jpeg, image/jpg and image/bmp in any case, with a 200 status, a non-empty
    // body and content that decodes as the type named; a PNG sent as image/jpeg does not pass.
    void icerikTurleri_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<bool>("resim");
        const QByteArray png = resimBaytlari("PNG");
        const QByteArray jpeg = resimBaytlari("JPEG");
        QTest::newRow("png") << 200 << QByteArray("image/png") << png << true;
        QTest::newRow("JPEG in capitals") << 200 << QByteArray("image/JPEG") << jpeg << true;
        QTest::newRow("jpg") << 200 << QByteArray("image/jpg") << jpeg << true;
        QTest::newRow("bmp") << 200 << QByteArray("image/bmp") << resimBaytlari("BMP") << true;
        QTest::newRow("gif is not taken") << 200 << QByteArray("image/gif") << png << false;
        QTest::newRow("parameters after the type")
            << 200 << QByteArray("image/jpeg; charset=binary") << jpeg << false;
        QTest::newRow("web page") << 200 << QByteArray("text/html") << QByteArray("<html>")
                                  << false;
        QTest::newRow("not a picture at all")
            << 200 << QByteArray("image/png") << QByteArray("GIF89a but not really") << false;
        QTest::newRow("png named jpeg") << 200 << QByteArray("image/jpeg") << png << false;
        QTest::newRow("error answer") << 404 << QByteArray("image/png") << png << false;
        QTest::newRow("empty body") << 200 << QByteArray("image/png") << QByteArray() << false;
        QTest::newRow("no content type") << 200 << QByteArray() << png << false;
    }

    // Exactly one bitti comes per address, and its argument, resimVar and indiriyor agree with the
    // row.
    void icerikTurleri()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, govde);
        QFETCH(bool, resim);
        ResimSunucusu sunucu;
        sunucu.cevaplar["/r"] = Cevap{status, contentType, govde, false, false, false};
        TAsyncResim kutu;
        QSignalSpy bitti(&kutu, &TAsyncResim::bitti);
        kutu.setUrl(sunucu.adres(QStringLiteral("/r")));
        QTRY_COMPARE(bitti.count(), 1);
        QCOMPARE(bitti.at(0).at(0).toBool(), resim);
        QCOMPARE(kutu.resimVar(), resim);
        if (resim)
            QCOMPARE(kutu.resim().size(), QSize(40, 30));
        QVERIFY(!kutu.indiriyor());
    }

    void ayniAdresBirKez()
    {
        ResimSunucusu sunucu;
        sunucu.cevaplar["/r"] = Cevap{200, "image/png", resimBaytlari("PNG"), false, false, false};
        TAsyncResim kutu;
        QSignalSpy bitti(&kutu, &TAsyncResim::bitti);
        kutu.setUrl(sunucu.adres(QStringLiteral("/r")));
        // A second setUrl of the address already downloading, and a third once it has finished,
        // must not start another request.
        kutu.setUrl(sunucu.adres(QStringLiteral("/r")));
        QTRY_COMPARE(bitti.count(), 1);
        kutu.setUrl(sunucu.adres(QStringLiteral("/r")));
        // Leaves time for a further request to reach the server before both counts are checked.
        QTest::qWait(50);
        QCOMPARE(kutu.istekSayisi(), 1);
        QCOMPARE(sunucu.istekler.size(), 1);
    }

    // A new address drops the transfer of the old one: a late answer never replaces the
    // picture of the address now set.
    void yeniAdresEskisiniBirakir()
    {
        ResimSunucusu sunucu;
        // /eski never answers, so its connection stays open until the control lets go of it.
        sunucu.cevaplar["/eski"] = Cevap{200, "image/png", {}, false, true, false};
        sunucu.cevaplar["/yeni"] =
            Cevap{200, "image/png", resimBaytlari("PNG"), false, false, false};
        TAsyncResim kutu;
        QSignalSpy bitti(&kutu, &TAsyncResim::bitti);
        kutu.setUrl(sunucu.adres(QStringLiteral("/eski")));
        QTRY_COMPARE(sunucu.istekler.size(), 1);
        kutu.setUrl(sunucu.adres(QStringLiteral("/yeni")));
        QTRY_COMPARE(bitti.count(), 1);
        QVERIFY(bitti.at(0).at(0).toBool());
        // Two closed connections: the dropped /eski one and the /yeni one the server closed after
        // its body.
        QTRY_COMPARE(sunucu.kopanlar, 2);
    }

    // Bodies beyond the limit are dropped as soon as they are known to be too large, whether the
    // answer announces its length or not; meanwhile the event loop runs on.
    void buyukResim_data()
    {
        QTest::addColumn<bool>("uzunlukYok");
        QTest::newRow("announced length") << false;
        QTest::newRow("no length") << true;
    }

    void buyukResim()
    {
        QFETCH(bool, uzunlukYok);
        ResimSunucusu sunucu;
        QByteArray elli = resimBaytlari("PNG");
        // A valid PNG head with 50 MiB of zeros behind it.
        elli.append(QByteArray(50 * 1024 * 1024, '\0'));
        sunucu.cevaplar["/buyuk"] = Cevap{200, "image/png", elli, uzunlukYok, false, false};
        TAsyncResim kutu;
        QSignalSpy bitti(&kutu, &TAsyncResim::bitti);
        int tikler = 0;
        // Ticks every 5 ms; tikler above zero shows the event loop ran while the large body came
        // in.
        QTimer saat;
        connect(&saat, &QTimer::timeout, [&] { ++tikler; });
        saat.start(5);
        kutu.setUrl(sunucu.adres(QStringLiteral("/buyuk")));
        QTRY_COMPARE_WITH_TIMEOUT(bitti.count(), 1, 20000);
        QVERIFY(!bitti.at(0).at(0).toBool());
        QVERIFY(!kutu.resimVar());
        QVERIFY(tikler > 0);
    }

    void cevapsizAdres()
    {
        ResimSunucusu sunucu;
        sunucu.cevaplar["/sessiz"] = Cevap{200, "image/png", {}, false, true, false};
        TAsyncResim kutu;
        // A short limit so the silent address ends well inside the 5000 ms the check waits.
        kutu.setZamanAsimi(300);
        QSignalSpy bitti(&kutu, &TAsyncResim::bitti);
        kutu.setUrl(sunucu.adres(QStringLiteral("/sessiz")));
        QTRY_COMPARE_WITH_TIMEOUT(bitti.count(), 1, 5000);
        QVERIFY(!bitti.at(0).at(0).toBool());
        QVERIFY(!kutu.resimVar());
    }

    // The window goes while its picture is half downloaded: the transfer is aborted and nothing
    // reaches the destroyed control (the sanitizer build watches the memory).
    void pencereIndirirkenKapanir_data()
    {
        QTest::addColumn<bool>("yarim");
        QTest::newRow("no answer yet") << false;
        QTest::newRow("half the body") << true;
    }

    void pencereIndirirkenKapanir()
    {
        QFETCH(bool, yarim);
        ResimSunucusu sunucu;
        // Without yarim the server stays silent; with it, the headers and half the PNG arrive and
        // then nothing more, so both rows still have an unfinished download when the window is
        // deleted.
        sunucu.cevaplar["/r"] = Cevap{200, "image/png", resimBaytlari("PNG"), false, !yarim, yarim};
        auto *pencere = new QWidget;
        auto *kutu = new TAsyncResim(pencere);
        pencere->show();
        kutu->setUrl(sunucu.adres(QStringLiteral("/r")));
        QTRY_COMPARE(sunucu.istekler.size(), 1);
        // Gives the half body time to arrive before the window goes.
        QTest::qWait(30);
        QVERIFY(kutu->indiriyor());
        delete pencere;
        // The connection closing shows the client dropped the transfer after the control was gone.
        QTRY_COMPARE(sunucu.kopanlar, 1);
        // Lets events that could still arrive for the transfer run before the test ends.
        QTest::qWait(50);
    }
};

DORAVA_TEST_MAIN(TestAsyncResim)
#include "test_asyncresim.moc"
