// What the quick order asks of the demo server and what the answers become, without a window:
// the basket read, the lookup of a list's codes (candidates, a failed search, a cancel, no
// server), and the sending of lines into the basket (stored, refused, failed, unanswered,
// cancelled). What the basket holds is read over a connection of its own.

#include "quickorder/hizlisipariskontrolcusu.h"

#include "dataset/localdataset.h"
#include "remote/servermethods.h"
#include "tests/support/girislioturum.h"
#include "tests/support/serverprocess.h"

#include <QMap>
#include <QTcpServer>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

using Durum = GonderimSonucu::Durum;

double deger(const LocalDataset &ds, int row, QStringView field)
{
    return ds.number(row, ds.fieldIndex(field));
}

// Every answer of `arama`, by the code's index, once all have come.
QMap<int, KodCevabi> hepsi(KodArama &arama)
{
    QMap<int, KodCevabi> out;
    QElapsedTimer t;
    t.start();
    while (out.size() < arama.kodSayisi() && t.elapsed() < 20000) {
        for (KodCevabi &c : arama.al())
            out.insert(c.sira, std::move(c));
        QThread::msleep(5);
    }
    return out;
}

} // namespace

class TestHizliSiparisKontrolcusu : public QObject {
    Q_OBJECT

    ServerProcess m_server;
    std::unique_ptr<RemoteConnection> m_baglanti;
    TSonucBilgisi m_kayit;

    HizliSiparisKontrolcusu kontrol() const
    {
        return HizliSiparisKontrolcusu(
            CagriKaynagi(*m_baglanti, BaglantiAcilisi::Tekrarli, m_kayit));
    }

    // A second program of the user, for what the server holds.
    struct Sunucu {
        explicit Sunucu(int port) : baglanti(baglantiAyarlari(port))
        {
            baglanti.Open();
            istemci = std::make_unique<TServerMethods1Client>(baglanti);
        }
        TServerMethods1Client *operator->() { return istemci.get(); }
        RemoteConnection baglanti;
        std::unique_ptr<TServerMethods1Client> istemci;
    };

    // The basket on the server: stock number -> quantity (a second line of one item shows as -1).
    QMap<int, double> sunucudakiSepet()
    {
        Sunucu s(m_server.port());
        DatasetResult sepet = s->SepetVer2(m_kayit.CARINO);
        QMap<int, double> out;
        for (int r = 0; r < sepet->RecordCount(); ++r) {
            const int stokno = int(deger(*sepet, r, u"STOKNO"));
            out[stokno] = out.contains(stokno) ? -1 : deger(*sepet, r, u"MIKTAR");
        }
        return out;
    }

    // A new line of item `stokno` as the window sends it (the item's row from the search).
    SepetGonderimi yeniSatir(int stokno, double miktar)
    {
        Sunucu s(m_server.port());
        DatasetResult stok = StokListesiGetir(
            *s.istemci, QStringLiteral("DRV-%1").arg(stokno, 6, 10, QChar(u'0')), m_kayit);
        SepetGonderimi g;
        for (int r = 0; r < stok->RecordCount(); ++r)
            if (int(deger(*stok, r, u"STOK_STOKNO")) == stokno)
                g.kaynak = KaynakSatiriAl(*stok, r);
        [&] { QCOMPARE(g.kaynak.stokno, stokno); }();
        g.degerler.miktar = miktar;
        g.degerler.fiyat = 10;
        return g;
    }

    void hataKur(const QJsonObject &fault)
    {
        QCOMPARE(m_server.control(QStringLiteral("fault"), fault).status, 200);
    }

    static std::unique_ptr<RemoteConnection> hicbiryer()
    {
        QTcpServer kapali;
        kapali.listen(QHostAddress::LocalHost);
        return std::make_unique<RemoteConnection>(baglantiAyarlari(kapali.serverPort()));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(oturumTestiniHazirla(m_server, std::nullopt, &error), qPrintable(error));
        m_baglanti = std::make_unique<RemoteConnection>(baglantiAyarlari(m_server.port()));
        Sunucu s(m_server.port());
        const std::optional<TSonucBilgisi> giris = s->BuyukGetir(QStringLiteral("DEMO-PC-0001"));
        QVERIFY(giris && giris->Varmi);
        m_kayit = *giris;
    }

    void init()
    {
        m_server.control(QStringLiteral("reset"), {});
        Sunucu s(m_server.port());
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(m_kayit)), 1);
    }

    void sepetOkunur()
    {
        QCOMPARE(
            kontrol()
                .sepeteGonder({yeniSatir(7, 3)}, 20000, std::make_shared<std::atomic<bool>>(false))
                .result()
                .at(0)
                .durum,
            Durum::Kaydedildi);
        Sonuc<DatasetResult> sepet = kontrol().sepet(20000).takeResult();
        QVERIFY(!hataMi(sepet));
        const LocalDataset &ds = *std::get<DatasetResult>(sepet);
        QCOMPARE(ds.RecordCount(), 1);
        QCOMPARE(deger(ds, 0, u"STOKNO"), 7.0);
        QCOMPARE(deger(ds, 0, u"MIKTAR"), 3.0);

        hataKur({{"operation", "SepetVer2"},
                 {"mode", "error"},
                 {"message", "Sepet kilitli"},
                 {"times", 1}});
        sepet = kontrol().sepet(20000).takeResult();
        QVERIFY(hataMi(sepet));
        QCOMPARE(hataMi(sepet)->kind, FailureKind::Server);
        QVERIFY(hataMi(sepet)->text.contains(QStringLiteral("Sepet kilitli")));

        const auto yok = hicbiryer();
        sepet = HizliSiparisKontrolcusu(CagriKaynagi(*yok, BaglantiAcilisi::Tekrarli, m_kayit))
                    .sepet(20000)
                    .takeResult();
        QVERIFY(hataMi(sepet));
        QCOMPARE(hataMi(sepet)->kind, FailureKind::Unreachable);
        QCOMPARE(hataMi(sepet)->text, kBaglantiKurulamiyor);
    }

    // One item, two items sharing an OEM number (written another way), nothing; the second
    // search fails with the server's error and only that code is without an answer.
    void kodlarAranir()
    {
        hataKur({{"operation", "StokAraGetir"},
                 {"mode", "error"},
                 {"message", "Veritabanı meşgul"},
                 {"times", 1}});
        // One worker: the codes are searched in their order, so the failure is the first's.
        const QStringList kodlar{QStringLiteral("DRV-000099"), QStringLiteral("DRV-000021"),
                                 QStringLiteral("04152 yzza1"), QStringLiteral("YOK-KOD-999")};
        const auto arama = kontrol().kodlariAra(kodlar, 20000, 1);
        const QMap<int, KodCevabi> c = hepsi(*arama);
        QCOMPARE(c.size(), 4);
        QVERIFY(arama->bitti());
        QVERIFY(c[0].hata);
        QCOMPARE(c[0].hata->kind, FailureKind::Server);
        QVERIFY(c[0].hata->text.contains(QStringLiteral("Veritabanı meşgul")));
        QVERIFY(c[0].eslesenler.isEmpty());
        for (int i = 1; i < 4; ++i) {
            QVERIFY(!c[i].hata && !c[i].iptal);
            QVERIFY(c[i].stok);
        }
        QCOMPARE(c[1].eslesenler.size(), 1);
        QCOMPARE(deger(*c[1].stok, c[1].eslesenler[0], u"STOK_STOKNO"), 21.0);
        QCOMPARE(c[2].eslesenler.size(), 2);
        QCOMPARE(c[3].eslesenler.size(), 0);
    }

    // A cancel: the search under way is seen through, the codes after it are not searched.
    void aramaIptal()
    {
        hataKur({{"operation", "StokAraGetir"}, {"mode", "delay"}, {"delayMs", 600}});
        const auto arama =
            kontrol().kodlariAra({QStringLiteral("DRV-000031"), QStringLiteral("DRV-000032"),
                                  QStringLiteral("DRV-000033")},
                                 20000, 1);
        QTest::qWait(150);
        arama->iptal();
        const QMap<int, KodCevabi> c = hepsi(*arama);
        QCOMPARE(c.size(), 3);
        QVERIFY(!c[0].iptal && !c[0].hata);
        QCOMPARE(c[0].eslesenler.size(), 1);
        QVERIFY(c[1].iptal && c[2].iptal);
    }

    // Nobody listens: every code gets the connection failure, and quickly (the workers do not
    // try each code again).
    void aramaSunucuYok()
    {
        const auto yok = hicbiryer();
        QElapsedTimer t;
        t.start();
        QStringList kodlar;
        for (int i = 0; i < 40; ++i)
            kodlar << QStringLiteral("DRV-%1").arg(i + 1, 6, 10, QChar(u'0'));
        const auto arama =
            HizliSiparisKontrolcusu(CagriKaynagi(*yok, BaglantiAcilisi::Tekrarli, m_kayit))
                .kodlariAra(kodlar, 20000, 2);
        const QMap<int, KodCevabi> c = hepsi(*arama);
        QCOMPARE(c.size(), 40);
        for (const KodCevabi &k : c) {
            QVERIFY(k.hata);
            QCOMPARE(k.hata->kind, FailureKind::Unreachable);
        }
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    // A new line, one the server refuses (no such item), the change of a basket line, and one
    // the server fails with its error: each line's outcome, and the basket holds exactly the
    // stored ones.
    void gonderimSirasi()
    {
        {
            Sunucu s(m_server.port());
            QCOMPARE(s->SepetEkle2(KopyaVer(m_kayit), m_kayit.CARINO, 3,
                                   QStringLiteral("DRV-000003"), QString(), 1, 20, 10, 0,
                                   m_kayit.Sirano, 0, 0, 0, 0),
                     1);
        }
        Sonuc<DatasetResult> sepet = kontrol().sepet(20000).takeResult();
        QVERIFY(!hataMi(sepet));
        SepetGonderimi degisen;
        degisen.degistir = true;
        degisen.sepetSatiri = SepetSatiriAl(*std::get<DatasetResult>(sepet), 0);
        degisen.degerler.miktar = 5;
        SepetGonderimi olmayan = yeniSatir(41, 1);
        olmayan.kaynak.stokno = 999999;

        hataKur({{"operation", "SepetEkle2"},
                 {"mode", "error"},
                 {"message", "Stok kilitli"},
                 {"times", 1}});
        QFuture<QList<GonderimSonucu>> f =
            kontrol().sepeteGonder({yeniSatir(44, 1), yeniSatir(41, 2), olmayan, degisen}, 20000,
                                   std::make_shared<std::atomic<bool>>(false));
        const QList<GonderimSonucu> s = f.result();
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0].durum, Durum::Basarisiz);
        QCOMPARE(s[0].hata->kind, FailureKind::Server);
        QVERIFY(s[0].hata->text.contains(QStringLiteral("Stok kilitli")));
        QCOMPARE(s[1].durum, Durum::Kaydedildi);
        QCOMPARE(s[2].durum, Durum::Reddedildi);
        QVERIFY(!s[2].hata);
        QCOMPARE(s[3].durum, Durum::Kaydedildi);
        QCOMPARE(f.progressValue(), 4);
        QCOMPARE(sunucudakiSepet(), (QMap<int, double>{{3, 5}, {41, 2}}));
    }

    // The dealer cancels while the first line is on its way: it is seen through, the others are
    // not sent.
    void gonderimIptal()
    {
        hataKur({{"operation", "SepetEkle2"}, {"mode", "delay"}, {"delayMs", 600}, {"times", 1}});
        auto iptal = std::make_shared<std::atomic<bool>>(false);
        QFuture<QList<GonderimSonucu>> f = kontrol().sepeteGonder(
            {yeniSatir(51, 1), yeniSatir(52, 1), yeniSatir(53, 1)}, 20000, iptal);
        QTest::qWait(150);
        iptal->store(true);
        const QList<GonderimSonucu> s = f.result();
        QCOMPARE(s[0].durum, Durum::Kaydedildi);
        QCOMPARE(s[1].durum, Durum::Gonderilmedi);
        QCOMPARE(s[2].durum, Durum::Gonderilmedi);
        QCOMPARE(sunucudakiSepet(), (QMap<int, double>{{51, 1}}));
    }

    // No answer in time: the basket tells whether the line was stored (the server answered late
    // after storing it) or not yet (the server had not got to it): then the line is uncertain,
    // never a plain failure that invites sending it again.
    void cevapsizSatir_data()
    {
        QTest::addColumn<bool>("sonra");
        QTest::addColumn<Durum>("durum");
        QTest::newRow("stored, answer late") << true << Durum::Kaydedildi;
        QTest::newRow("not stored yet") << false << Durum::Belirsiz;
    }

    void cevapsizSatir()
    {
        QFETCH(bool, sonra);
        QFETCH(Durum, durum);
        hataKur({{"operation", "SepetEkle2"},
                 {"mode", "delay"},
                 {"delayMs", 2000},
                 {"delayAfter", sonra},
                 {"times", 1}});
        const QList<GonderimSonucu> s =
            kontrol()
                .sepeteGonder({yeniSatir(61, 2), yeniSatir(62, 1)}, 700,
                              std::make_shared<std::atomic<bool>>(false))
                .result();
        QCOMPARE(s[0].durum, durum);
        QVERIFY(s[0].hata);
        QCOMPARE(s[0].hata->kind, FailureKind::Timeout);
        QVERIFY(!s[0].sepetOkunamadi);
        QCOMPARE(s[1].durum, Durum::Kaydedildi);
        // Either way the server ends with the line once.
        QTRY_COMPARE_WITH_TIMEOUT(sunucudakiSepet(), (QMap<int, double>{{61, 2}, {62, 1}}), 6000);
    }

    void gonderimSunucuYok()
    {
        const auto yok = hicbiryer();
        const QList<GonderimSonucu> s =
            HizliSiparisKontrolcusu(CagriKaynagi(*yok, BaglantiAcilisi::Tekrarli, m_kayit))
                .sepeteGonder({yeniSatir(71, 1), yeniSatir(72, 1)}, 20000,
                              std::make_shared<std::atomic<bool>>(false))
                .result();
        for (const GonderimSonucu &g : s) {
            QCOMPARE(g.durum, Durum::Basarisiz);
            QCOMPARE(g.hata->kind, FailureKind::Unreachable);
        }
        QCOMPARE(sunucudakiSepet(), (QMap<int, double>{}));
    }
};

QTEST_GUILESS_MAIN(TestHizliSiparisKontrolcusu)
#include "test_hizlisipariskontrolcusu.moc"
