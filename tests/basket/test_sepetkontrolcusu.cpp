// The basket's controller against the demo server, without a display: what it reads, marks,
// deletes and orders, and what each failure comes back as. The server's state is read over a
// connection of its own.

#include "basket/sepetkontrolcusu.h"
#include "tests/support/girislioturum.h"
#include "tests/support/serverprocess.h"

#include <QTcpServer>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001

double deger(const LocalDataset &ds, int r, QStringView alan)
{
    return ds.number(r, ds.fieldIndex(alan));
}

} // namespace

class TestSepetKontrolcusu : public QObject {
    Q_OBJECT

    ServerProcess m_server;
    std::unique_ptr<GirisliOturum> m_giris;

    SepetKontrolcusu kontrol() const { return SepetKontrolcusu(CagriKaynagi(m_giris->oturum)); }

    // The basket as the server holds it, read on a connection of its own.
    DatasetResult sunucudakiSepet()
    {
        auto b = m_giris->ayriBaglanti();
        return TServerMethods1Client(*b).SepetVer2(m_giris->oturum.sbilgi().CARINO);
    }

    // Puts stock items 1 and 2 into the basket the way the item window does.
    void ikiSatirKoy()
    {
        auto b = m_giris->ayriBaglanti();
        TServerMethods1Client c(*b);
        const TSonucBilgisi k = m_giris->oturum.snapshot();
        for (int stokno : {1, 2}) {
            QCOMPARE(c.SepetEkle2(KopyaVer(k), k.CARINO, stokno, QStringLiteral("B%1").arg(stokno),
                                  QStringLiteral("Parça %1").arg(stokno), 2, 20, 10, 0, k.Sirano, 0,
                                  0, 0, 0),
                     1);
        }
    }

    void hataKoy(const QString &islem, const QString &mod = QStringLiteral("error"))
    {
        m_server.control(QStringLiteral("fault"), {{"operation", islem},
                                                   {"mode", mod},
                                                   {"message", "Sepet servisi bakımda"},
                                                   {"times", 1}});
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(
            oturumTestiniHazirla(m_server, std::nullopt, &error, {}, std::chrono::milliseconds(5)),
            qPrintable(error));
    }

    void init()
    {
        m_server.control(QStringLiteral("reset"), {});
        m_giris = std::make_unique<GirisliOturum>(m_server.port(), kBayi);
        QVERIFY(m_giris->girdi);
        auto b = m_giris->ayriBaglanti();
        QCOMPARE(TServerMethods1Client(*b).SepetHepsiniSil(KopyaVer(m_giris->oturum.sbilgi())), 1);
        ikiSatirKoy();
    }

    // The list call reads the account's lines with money fields in the money format; marking
    // one line and then all of them is what the server holds afterwards.
    void readsAndMarksTheLines()
    {
        const SepetKontrolcusu k = kontrol();
        DatasetResult satirlar;
        QVERIFY(!cagriYap(
            m_giris->oturum.bagc(), BaglantiAcilisi::Tekrarli,
            [&](TServerMethods1Client &c) { satirlar = k.sepet()(c, m_giris->oturum.sbilgi()); }));
        QCOMPARE(satirlar->RecordCount(), 2);
        const int sirano = int(deger(*satirlar, 0, u"SIRANO"));

        QVERIFY(!k.secimKaydet(sirano, 0).result());
        DatasetResult sunucu = sunucudakiSepet();
        for (int r = 0; r < sunucu->RecordCount(); ++r)
            QCOMPARE(deger(*sunucu, r, u"SEC"), deger(*sunucu, r, u"SIRANO") == sirano ? 0 : 1);

        QList<int> hepsi;
        for (int r = 0; r < sunucu->RecordCount(); ++r)
            hepsi << int(deger(*sunucu, r, u"SIRANO"));
        const IsaretlemeSonucu s = k.hepsiniIsaretle(hepsi, 0).result();
        QVERIFY(!s.hata);
        QCOMPARE(s.kaydedilen, 2);
        sunucu = sunucudakiSepet();
        for (int r = 0; r < sunucu->RecordCount(); ++r)
            QCOMPARE(deger(*sunucu, r, u"SEC"), 0.0);
    }

    // Marking all stops at the first failure and says how far it got: nothing after it is sent.
    void markingAllStopsAtTheFirstFailure()
    {
        DatasetResult once = sunucudakiSepet();
        QList<int> hepsi;
        for (int r = 0; r < once->RecordCount(); ++r)
            hepsi << int(deger(*once, r, u"SIRANO"));
        hataKoy(QStringLiteral("SepetSecimGuncelle"));
        const IsaretlemeSonucu s = kontrol().hepsiniIsaretle(hepsi, 0).result();
        QVERIFY(s.hata);
        QCOMPARE(s.hata->kind, FailureKind::Server);
        QCOMPARE(s.hata->text, QStringLiteral("Sepet servisi bakımda"));
        QCOMPARE(s.kaydedilen, 0);
        DatasetResult sunucu = sunucudakiSepet();
        for (int r = 0; r < sunucu->RecordCount(); ++r)
            QCOMPARE(deger(*sunucu, r, u"SEC"), 1.0);
    }

    void deletesOneLineThenAll()
    {
        const SepetKontrolcusu k = kontrol();
        DatasetResult once = sunucudakiSepet();
        const int sirano = int(deger(*once, 0, u"SIRANO"));
        QVERIFY(!k.satirSil(sirano, QStringLiteral("B1-Parça 1")).result());
        DatasetResult sunucu = sunucudakiSepet();
        QCOMPARE(sunucu->RecordCount(), 1);
        QVERIFY(deger(*sunucu, 0, u"SIRANO") != sirano);
        QVERIFY(!k.hepsiniSil().result());
        QCOMPARE(sunucudakiSepet()->RecordCount(), 0);
    }

    void deliveryAndShippingChoices()
    {
        const SepetKontrolcusu k = kontrol();
        const Sonuc<TeslimVeKargo> s = k.teslimVeKargo().result();
        QVERIFY(!hataMi(s));
        const TeslimVeKargo &t = std::get<TeslimVeKargo>(s);
        QVERIFY(t.teslimler->RecordCount() > 0);
        QVERIFY(t.kargolar->RecordCount() > 0);
        const int tur = int(t.kargolar->number(0, 0));
        const auto firmalar = k.kargoFirmalari(tur).result();
        QVERIFY(!hataMi(firmalar));
        QVERIFY(std::get<std::shared_ptr<LocalDataset>>(firmalar)->fieldIndex(u"SIRANO") >= 0);

        hataKoy(QStringLiteral("KargolarVer"));
        const auto bozuk = k.kargoFirmalari(tur).result();
        QVERIFY(hataMi(bozuk));
        QCOMPARE(hataMi(bozuk)->text, QStringLiteral("Sepet servisi bakımda"));
    }

    // Each way an order can end: placed (the basket empties), refused by the server (nothing
    // ticked to order), a server error, no server at all, and no answer in time after the
    // server placed it (reported as a failure that may have been carried out).
    void orderOutcomes_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<int>("sonuc"); // 0 placed, 1 refused, 2 failure
        QTest::addColumn<int>("tur");   // the failure's kind
        QTest::addColumn<bool>("yapilmisOlabilir");
        QTest::newRow("placed") << "placed" << 0 << 0 << false;
        QTest::newRow("nothing ticked") << "false" << 1 << 0 << false;
        QTest::newRow("server error") << "error" << 2 << int(FailureKind::Server) << false;
        QTest::newRow("no server") << "unreachable" << 2 << int(FailureKind::Unreachable) << false;
        QTest::newRow("no answer in time") << "late" << 2 << int(FailureKind::Timeout) << true;
    }

    void orderOutcomes()
    {
        QFETCH(QString, durum);
        QFETCH(int, sonuc);
        QFETCH(int, tur);
        QFETCH(bool, yapilmisOlabilir);
        DatasetResult once = sunucudakiSepet();
        std::unique_ptr<RemoteConnection> klon = m_giris->oturum.clone();
        RemoteConnection &baglanti = *klon;
        QTcpServer kapali;
        if (durum == "unreachable") {
            QVERIFY(kapali.listen(QHostAddress::LocalHost));
            baglanti.Params.Port = kapali.serverPort();
            kapali.close();
        } else if (durum == "error") {
            hataKoy(QStringLiteral("SiparisKaydet"));
        } else if (durum == "false") {
            for (int r = 0; r < once->RecordCount(); ++r)
                QVERIFY(!kontrol().secimKaydet(int(deger(*once, r, u"SIRANO")), 0).result());
        } else if (durum == "late") {
            baglanti.Params.CommunicationTimeout = 1000;
            m_server.control(QStringLiteral("fault"), {{"operation", "SiparisKaydet"},
                                                       {"mode", "delay"},
                                                       {"delayMs", 3000},
                                                       {"delayAfter", true},
                                                       {"times", 1}});
        }
        const TSonucBilgisi kayit = m_giris->oturum.snapshot();
        const SepetKontrolcusu k{CagriKaynagi(baglanti, BaglantiAcilisi::Tekrarli, kayit)};
        const SiparisSonucu s = k.siparisGonder({1, 1, 1, QStringLiteral("Acele")}).result();
        QCOMPARE(int(s.index()), sonuc);
        if (const CallFailure *h = std::get_if<CallFailure>(&s)) {
            QCOMPARE(int(h->kind), tur);
            QCOMPARE(h->yapilmisOlabilir(), yapilmisOlabilir);
        }
        // The lines are gone exactly when the server placed the order.
        const bool yerlesti = sonuc == 0 || durum == "late";
        if (durum == "late")
            QTest::qWait(2500);
        QCOMPARE(sunucudakiSepet()->RecordCount(), yerlesti ? 0 : 2);
    }
};

QTEST_GUILESS_MAIN(TestSepetKontrolcusu)
#include "test_sepetkontrolcusu.moc"
