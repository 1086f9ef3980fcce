// What the feeds ask the demo server and what the answers become: the three tab lists, the
// ticker text, the banner's bytes and the tab counts; the server's own errors, a banner stream
// that does not add up, and a server that cannot be reached. No window is involved.

#include "feeds/beslemekontrolcusu.h"

#include "dataset/localdataset.h"
#include "remote/servermethods.h"
#include "session/formats.h"
#include "tests/support/girislioturum.h"
#include "tests/support/serverprocess.h"

#include <QTcpServer>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

// The count in a tab caption ("12=Yeni Stoklar"); -1 without one.
int sayisi(const std::optional<QString> &baslik)
{
    // The text before the first '=' is read as a number. "12=Yeni Stoklar" gives 12, while
    // "(tasarım)" has no '=', so section returns the whole text, toInt fails, and the result is
    // -1. A missing caption also gives -1, because ok stays false.
    bool ok = false;
    const int n = baslik ? baslik->section(u'=', 0, 0).toInt(&ok) : -1;
    return ok ? n : -1;
}

template <class T> const T &deger(const Sonuc<T> &sonuc)
{
    // A failure stops the whole test run with qFatal; otherwise the value held in the Sonuc is
    // returned.
    if (const CallFailure *h = hataMi(sonuc))
        qFatal("beklenmeyen hata: %s", qPrintable(h->text));
    return std::get<T>(sonuc);
}

template <class T> std::optional<CallFailure> hatasi(QFuture<Sonuc<T>> future)
{
    // result() blocks until the call has ended.
    const Sonuc<T> sonuc = future.result();
    if (const CallFailure *h = hataMi(sonuc))
        return *h;
    return std::nullopt;
}

} // namespace

class TestBeslemeKontrolcusu : public QObject {
    Q_OBJECT

    ServerProcess m_server;
    std::unique_ptr<RemoteConnection> m_baglanti;
    TSonucBilgisi m_kayit;

    // Each call builds a new controller on the shared connection, using the Tekrarli opening mode
    // and the logged-in record.
    BeslemeKontrolcusu kontrol() const
    {
        return BeslemeKontrolcusu(CagriKaynagi(*m_baglanti, BaglantiAcilisi::Tekrarli, m_kayit));
    }

    // A list as a page runs it: on an open connection of its own.
    DatasetResult listele(const ListeCagrisi &liste)
    {
        // This connection is opened separately from m_baglanti and is closed when the function
        // returns.
        RemoteConnection c(baglantiAyarlari(m_server.port()));
        c.Open();
        TServerMethods1Client client(c);
        return liste(client, m_kayit);
    }

    void hataKur(const char *operation)
    {
        // "times": 1 makes the fault apply only to the next call of that operation, so a repeated
        // call succeeds.
        QCOMPARE(m_server
                     .control(QStringLiteral("fault"), {{"operation", operation},
                                                        {"mode", "error"},
                                                        {"message", "Besleme tablosu kilitli"},
                                                        {"times", 1}})
                     .status,
                 200);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(oturumTestiniHazirla(m_server, std::nullopt, &error), qPrintable(error));
        m_server.setCredentials({QStringLiteral("DEMO"), QStringLiteral("1234")});
        m_baglanti = std::make_unique<RemoteConnection>(baglantiAyarlari(m_server.port()));
        m_baglanti->Open();
        TServerMethods1Client c(*m_baglanti);
        // The login record is taken once, and every test uses it; Varmi must be true.
        const std::optional<TSonucBilgisi> giris = c.BuyukGetir(QStringLiteral("DEMO-PC-0001"));
        // The shared connection is closed again, so each controller starts from a closed
        // connection.
        m_baglanti->Close();
        QVERIFY(giris && giris->Varmi);
        m_kayit = *giris;
    }

    // Runs before each test and each data row, clearing the faults and server state the previous
    // one left.
    void init() { m_server.control(QStringLiteral("reset"), {}); }

    // The counts and the lists they count agree, and every money field reads as money.
    void sayilarVeListeler()
    {
        const auto sayilar = deger(kontrol().balonSayilari().result());
        QVERIFY(sayilar);
        QCOMPARE(sayilar->size(), size_t(kBalonSayisi));
        for (size_t i = 0; i < sayilar->size(); ++i) {
            QVERIFY((*sayilar)[i]);
            // Every count is present and ends with its own title, in the order of
            // balonBasliklari().
            QVERIFY2((*sayilar)[i]->endsWith(u'=' + balonBasliklari()[i]),
                     qPrintable(*(*sayilar)[i]));
        }

        const DatasetResult yeniler = listele(kontrol().yeniler());
        const DatasetResult kampanyali = listele(kontrol().kampanyalilar());
        QStringList duyuruBasliklari;
        const DatasetResult duyurular =
            listele(kontrol().duyurular([&duyuruBasliklari](const LocalDataset &rows) {
                for (int r = 0; r < rows.RecordCount(); ++r)
                    duyuruBasliklari << rows.text(r, rows.fieldIndex(u"BASLIK"));
            }));
        QVERIFY(yeniler->RecordCount() > 0);
        QVERIFY(kampanyali->RecordCount() > 0);
        // Counts 1 to 3 must equal the record counts of their lists; count 0, the basket, is
        // tested separately.
        QCOMPARE(sayisi((*sayilar)[1]), yeniler->RecordCount());
        QCOMPARE(sayisi((*sayilar)[2]), kampanyali->RecordCount());
        QCOMPARE(sayisi((*sayilar)[3]), duyurular->RecordCount());
        // The hook saw the very rows the page gets, before it.
        QCOMPARE(duyuruBasliklari.size(), duyurular->RecordCount());
        QVERIFY(duyurular->fieldIndex(u"DUYURU") >= 0);

        // &* turns each result into a pointer to its dataset.
        for (const LocalDataset *ds : {&*yeniler, &*kampanyali}) {
            int paraAlani = 0;
            for (int f = 0; f < ds->fieldCount(); ++f) {
                if (ds->field(f).type != FieldType::Float)
                    continue;
                ++paraAlani;
                // Every Float field must show money, and each list must have at least one such
                // field.
                QCOMPARE(ds->field(f).displayFormat, kMoneyFormat);
            }
            QVERIFY(paraAlani > 0);
        }
    }

    // The basket count follows the account's basket.
    void sepetSayisiSunucununki()
    {
        RemoteConnection c(baglantiAyarlari(m_server.port()));
        c.Open();
        TServerMethods1Client client(c);
        // The basket is emptied first so that the count starts at 0. Adding one line makes it 1,
        // and the basket is emptied again so that it does not affect other tests.
        QCOMPARE(client.SepetHepsiniSil(KopyaVer(m_kayit)), 1);
        QCOMPARE(sayisi((*deger(kontrol().balonSayilari().result()))[0]), 0);
        QCOMPARE(client.SepetEkle2(KopyaVer(m_kayit), m_kayit.CARINO, 3,
                                   QStringLiteral("DRV-000003"), QString(), 1, 20, 10, 0,
                                   m_kayit.Sirano, 0, 0, 0, 0),
                 1);
        QCOMPARE(sayisi((*deger(kontrol().balonSayilari().result()))[0]), 1);
        QCOMPARE(client.SepetHepsiniSil(KopyaVer(m_kayit)), 1);
    }

    void kayanYaziSunucununMetni()
    {
        // The server's own answer is read directly and serves as the expected text.
        const QJsonArray sunucu = m_server.result(QStringLiteral("KayanYaziGetir"), {});
        QCOMPARE(sunucu.size(), 1);
        const KayanYazi yazi = deger(kontrol().kayanYazi().result());
        QCOMPARE(yazi.metin, sunucu.at(0).toString());
        QVERIFY(!yazi.bos);
        QVERIFY(yazi.resimAdlari.isEmpty()); // the demo text names no picture
    }

    void banner_data()
    {
        QTest::addColumn<QJsonObject>("hata");
        QTest::addColumn<bool>("resimVar");
        // An empty object installs no fault.
        QTest::newRow("whole stream") << QJsonObject() << true;
        QTest::newRow("length one more")
            << QJsonObject{{"operation", "BannerResimVer"}, {"mode", "length"}, {"lengthDelta", 1}}
            << false;
        QTest::newRow("length one less")
            << QJsonObject{{"operation", "BannerResimVer"}, {"mode", "length"}, {"lengthDelta", -1}}
            << false;
    }

    // A stream that does not add up is no picture, and no failure either.
    void banner()
    {
        QFETCH(QJsonObject, hata);
        QFETCH(bool, resimVar);
        if (!hata.isEmpty())
            QCOMPARE(m_server.control(QStringLiteral("fault"), hata).status, 200);
        const QByteArray gif = deger(kontrol().bannerResmi().result());
        // A length off by one in either direction gives an empty byte array rather than a failure,
        // since deger would otherwise stop the run.
        QCOMPARE(!gif.isEmpty(), resimVar);
        if (resimVar)
            QVERIFY(gif.startsWith("GIF8"));
    }

    // The server's error comes back with its own text; the next call goes through again.
    void sunucuHatasi_data()
    {
        QTest::addColumn<QByteArray>("operation");
        QTest::newRow("ticker") << QByteArray("KayanYaziGetir");
        QTest::newRow("banner") << QByteArray("BannerResimVer");
        QTest::newRow("counts") << QByteArray("BalonGetir");
    }

    void sunucuHatasi()
    {
        QFETCH(QByteArray, operation);
        hataKur(operation.constData());
        const BeslemeKontrolcusu k = kontrol();
        // The lambda chooses the call by the operation's name, and the same controller runs it
        // twice.
        const auto cagri = [&] {
            return operation == "KayanYaziGetir"   ? hatasi(k.kayanYazi())
                   : operation == "BannerResimVer" ? hatasi(k.bannerResmi())
                                                   : hatasi(k.balonSayilari());
        };
        const std::optional<CallFailure> ilk = cagri();
        QVERIFY(ilk);
        QCOMPARE(ilk->kind, FailureKind::Server);
        QVERIFY2(ilk->text.contains(QStringLiteral("Besleme tablosu kilitli")),
                 qPrintable(ilk->text));
        // The fault was set for one call only, so the second call ends without a failure.
        QVERIFY(!cagri());
    }

    // A list's server error reaches the page as the exception the page turns into its failure.
    void listeHatasi_data()
    {
        QTest::addColumn<QByteArray>("operation");
        QTest::newRow("new items") << QByteArray("YenilerVer2");
        QTest::newRow("campaign") << QByteArray("KampanyaliVer2");
        QTest::newRow("announcements") << QByteArray("DuyuruVer");
    }

    void listeHatasi()
    {
        QFETCH(QByteArray, operation);
        hataKur(operation.constData());
        const BeslemeKontrolcusu k = kontrol();
        // duyurular() is called here without a hook.
        const ListeCagrisi liste = operation == "YenilerVer2"      ? k.yeniler()
                                   : operation == "KampanyaliVer2" ? k.kampanyalilar()
                                                                   : k.duyurular();
        bool gordu = false;
        try {
            listele(liste);
        } catch (...) {
            // failureOf turns the thrown exception back into the CallFailure that the test checks.
            const CallFailure f = failureOf(std::current_exception());
            QCOMPARE(f.kind, FailureKind::Server);
            QVERIFY(f.text.contains(QStringLiteral("Besleme tablosu kilitli")));
            gordu = true;
        }
        QVERIFY(gordu);
    }

    // Nobody listens: every start-up call ends with the connection failure, none with a value.
    void sunucuYok()
    {
        QTcpServer kapali;
        // A port is taken from a listener, and the listener is closed before any call, so the
        // connection points at a port nothing listens on.
        QVERIFY(kapali.listen(QHostAddress::LocalHost));
        RemoteConnection hicbiryer(baglantiAyarlari(kapali.serverPort()));
        kapali.close();
        const BeslemeKontrolcusu k(CagriKaynagi(hicbiryer, BaglantiAcilisi::Tekrarli, m_kayit));
        // All three start-up calls must fail in the same way.
        for (const std::optional<CallFailure> &h :
             {hatasi(k.kayanYazi()), hatasi(k.bannerResmi()), hatasi(k.balonSayilari())}) {
            QVERIFY(h);
            QCOMPARE(h->kind, FailureKind::Unreachable);
            QCOMPARE(h->text, kBaglantiKurulamiyor);
        }
    }
};

QTEST_GUILESS_MAIN(TestBeslemeKontrolcusu)
#include "test_beslemekontrolcusu.moc"
