// The catalogue's controller against the demo server, without a display: the stock search, the
// item's picture, and a line put into the basket or changed, with what each answer and each
// failure comes back as. What the server holds is read over a connection of its own.

#include "catalogue/katalogkontrolcusu.h"
#include "dataset/localdataset.h"
#include "session/formats.h"
#include "tests/support/girislioturum.h"
#include "tests/support/serverprocess.h"

#include <QTcpServer>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001
const DemoKullanicisi kSatici{QStringLiteral("SATICI-PC-0001"), QStringLiteral("SATICI")};

double deger(const LocalDataset &ds, int r, QStringView alan)
{
    return ds.number(r, ds.fieldIndex(alan));
}

// What a window of this item would send, read the way the windows read it.
KaynakSatiri kaynak(int stokno)
{
    KaynakSatiri s;
    s.stokno = stokno;
    s.barkod = QStringLiteral("DRV-%1").arg(stokno, 6, 10, QLatin1Char('0'));
    s.stokadi = QStringLiteral("Parça %1").arg(stokno);
    s.kdv = 20;
    return s;
}

SepetDegerleri degerler(double miktar, double fiyat = 100, double ind1 = 0, double ind2 = 0,
                        double ind3 = 0, double ind4 = 0)
{
    return {miktar, fiyat, {ind1, ind2, ind3, ind4}};
}

QString ne(const SepetCevabi &c)
{
    if (std::holds_alternative<SepetteKayitli>(c))
        return QStringLiteral("kayitli");
    if (const auto *r = std::get_if<Reddedildi>(&c))
        return QStringLiteral("reddedildi: ") + r->neden;
    const CallFailure &h = std::get<CallFailure>(c);
    return QStringLiteral("hata %1: %2").arg(int(h.kind)).arg(h.text);
}

// A session whose server is nowhere: nobody listens on its port.
ProgramSettings sunucusuz()
{
    QTcpServer kapali;
    kapali.listen(QHostAddress::LocalHost);
    ProgramSettings s;
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = kapali.serverPort(); // closed again when `kapali` goes
    return s;
}

} // namespace

class TestKatalogKontrolcusu : public QObject {
    Q_OBJECT

    ServerProcess m_server;
    std::unique_ptr<GirisliOturum> m_giris;

    KatalogKontrolcusu kontrol() const { return KatalogKontrolcusu(CagriKaynagi(m_giris->oturum)); }

    DatasetResult sunucudakiSepet()
    {
        auto b = m_giris->ayriBaglanti();
        return TServerMethods1Client(*b).SepetVer2(m_giris->oturum.sbilgi().CARINO);
    }

    void sepetiBosalt()
    {
        auto b = m_giris->ayriBaglanti();
        QCOMPARE(TServerMethods1Client(*b).SepetHepsiniSil(KopyaVer(m_giris->oturum.sbilgi())), 1);
    }

    void hataKoy(const QString &islem, const QString &mod)
    {
        m_server.control(QStringLiteral("fault"), {{"operation", islem},
                                                   {"mode", mod},
                                                   {"message", "Katalog servisi bakımda"},
                                                   {"times", 1}});
    }

    void girisYap(const DemoKullanicisi &kullanici)
    {
        m_giris = std::make_unique<GirisliOturum>(m_server.port(), kullanici);
        QVERIFY(m_giris->girdi);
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
        girisYap(kBayi);
        sepetiBosalt();
    }

    // The search sends the text as it stands and hands the page rows with the discount columns
    // and every money field in the money format; the server's own failure text comes back as it
    // is.
    void stokListesi()
    {
        const ListeCagrisi ara = kontrol().stokListesi(QStringLiteral("DRV-000001"));
        DatasetResult satirlar;
        QVERIFY(!cagriYap(
            m_giris->oturum.bagc(), BaglantiAcilisi::Tekrarli,
            [&](TServerMethods1Client &c) { satirlar = ara(c, m_giris->oturum.sbilgi()); }));
        QVERIFY(satirlar->RecordCount() >= 1);
        QVERIFY(satirlar->fieldIndex(u"IND1") >= 0);
        QCOMPARE(deger(*satirlar, 0, u"STOK_STOKNO"), 1.0);
        const int fiyat = satirlar->fieldIndex(u"FIYAT");
        QVERIFY(fiyat >= 0);
        QCOMPARE(satirlar->field(fiyat).displayFormat, kMoneyFormat);

        hataKoy(QStringLiteral("StokAraGetir"), QStringLiteral("error"));
        const CallOutcome hata = cagriYap(
            m_giris->oturum.bagc(), BaglantiAcilisi::Tekrarli,
            [&](TServerMethods1Client &c) { satirlar = ara(c, m_giris->oturum.sbilgi()); });
        QVERIFY(hata);
        QCOMPARE(hata->kind, FailureKind::Server);
        QCOMPARE(hata->text, QStringLiteral("Katalog servisi bakımda"));
    }

    // The picture: the JPEG's bytes; none (and no failure) when its length does not match what
    // the server announced; the server's failure as it is.
    void stokResmi()
    {
        Sonuc<QByteArray> s = kontrol().stokResmi(1).result();
        QVERIFY(!hataMi(s));
        QVERIFY(std::get<QByteArray>(s).startsWith("\xFF\xD8"));

        hataKoy(QStringLiteral("ResimVer5"), QStringLiteral("length"));
        s = kontrol().stokResmi(1).result();
        QVERIFY(!hataMi(s));
        QVERIFY(std::get<QByteArray>(s).isEmpty());

        hataKoy(QStringLiteral("ResimVer5"), QStringLiteral("error"));
        s = kontrol().stokResmi(1).result();
        QVERIFY(hataMi(s));
        QCOMPARE(hataMi(s)->kind, FailureKind::Server);
        QCOMPARE(hataMi(s)->text, QStringLiteral("Katalog servisi bakımda"));
    }

    // A dealer's line goes in for his account with the quantity he chose (prices are the
    // catalogue's for a dealer); a line the server does not take is a refusal with the text the
    // user is told, and a failed call leaves the basket as it was.
    void sepeteEkle_data()
    {
        QTest::addColumn<int>("stokno");
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("hata"); // a fault of SepetEkle2; empty: none
        QTest::addColumn<QString>("beklenen");
        QTest::addColumn<int>("satirlar");
        QTest::newRow("stored") << 1 << 3.0 << QString() << QStringLiteral("kayitli") << 1;
        QTest::newRow("unknown item")
            << 999999 << 1.0 << QString() << QStringLiteral("reddedildi: Ürün sepete eklenemedi !")
            << 0;
        QTest::newRow("quantity the server refuses")
            << 1 << 0.0 << QString() << QStringLiteral("reddedildi: Ürün sepete eklenemedi !") << 0;
        QTest::newRow("server error")
            << 1 << 1.0 << QStringLiteral("error")
            << QStringLiteral("hata %1: Katalog servisi bakımda").arg(int(FailureKind::Server))
            << 0;
    }

    void sepeteEkle()
    {
        QFETCH(int, stokno);
        QFETCH(double, miktar);
        QFETCH(QString, hata);
        QFETCH(QString, beklenen);
        QFETCH(int, satirlar);
        if (!hata.isEmpty())
            hataKoy(QStringLiteral("SepetEkle2"), hata);
        const SepetCevabi c = kontrol().sepeteEkle(kaynak(stokno), degerler(miktar)).result();
        QCOMPARE(ne(c), beklenen);
        const DatasetResult sepet = sunucudakiSepet();
        QCOMPARE(sepet->RecordCount(), satirlar);
        if (satirlar > 0) {
            QCOMPARE(deger(*sepet, 0, u"STOKNO"), double(stokno));
            QCOMPARE(deger(*sepet, 0, u"MIKTAR"), miktar);
        }
    }

    // A salesperson's own price and four rates reach the server in their places, both when a
    // line goes in and when it is changed; the change names the line by its SIRANO and keeps
    // its item.
    void saticininFiyatVeOranlari()
    {
        girisYap(kSatici);
        TSonucBilgisi kayit = m_giris->oturum.snapshot();
        kayit.CARINO = 1; // the account he chose
        m_giris->oturum.setRecord(kayit);
        sepetiBosalt();

        const KatalogKontrolcusu k = kontrol();
        QCOMPARE(ne(k.sepeteEkle(kaynak(2), degerler(2, 150, 10, 5, 2, 1)).result()),
                 QStringLiteral("kayitli"));
        DatasetResult sepet = sunucudakiSepet();
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"STOKNO"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"BIRIMFIYAT"), 150.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI1"), 10.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI2"), 5.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI3"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI4"), 1.0);

        SepetSatiri satir = SepetSatiriAl(*sepet, 0);
        QCOMPARE(ne(k.sepetSatiriniDegistir(satir, degerler(4, 120, 20, 0, 0, 3)).result()),
                 QStringLiteral("kayitli"));
        sepet = sunucudakiSepet();
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"SIRANO"), double(satir.sirano));
        QCOMPARE(deger(*sepet, 0, u"STOKNO"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 4.0);
        QCOMPARE(deger(*sepet, 0, u"BIRIMFIYAT"), 120.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI1"), 20.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI4"), 3.0);

        // A price beyond the server's limit: refused, the line as it was.
        QCOMPARE(ne(k.sepetSatiriniDegistir(satir, degerler(4, 2e9)).result()),
                 QStringLiteral("reddedildi: Sepet satırı değiştirilemedi !"));
        QCOMPARE(deger(*sunucudakiSepet(), 0, u"BIRIMFIYAT"), 120.0);
    }

    // A line that is not (or no longer) in the basket cannot be changed.
    void yokOlanSatirDegismez()
    {
        SepetSatiri satir;
        satir.sirano = 987654;
        satir.stokno = 1;
        QCOMPARE(ne(kontrol().sepetSatiriniDegistir(satir, degerler(2)).result()),
                 QStringLiteral("reddedildi: Sepet satırı değiştirilemedi !"));
        QCOMPARE(sunucudakiSepet()->RecordCount(), 0);
    }

    // With no server to reach, every call says so (after the retries) and nothing was stored.
    void sunucuYok()
    {
        SessionContext oturum(sunucusuz());
        const KatalogKontrolcusu k{CagriKaynagi(oturum)};
        const SepetCevabi c = k.sepeteEkle(kaynak(1), degerler(1)).result();
        QVERIFY(std::holds_alternative<CallFailure>(c));
        QCOMPARE(std::get<CallFailure>(c).kind, FailureKind::Unreachable);
        QCOMPARE(std::get<CallFailure>(c).text, kBaglantiKurulamiyor);
        QVERIFY(!KatalogKontrolcusu::sepetDegismisOlabilir(c));
        const Sonuc<QByteArray> resim = k.stokResmi(1).result();
        QVERIFY(hataMi(resim));
        QCOMPARE(hataMi(resim)->kind, FailureKind::Unreachable);
    }

    // The basket is read again when the line went in, or when the call failed after the request
    // went out (it may be in all the same); a refusal or a failure before sending changed
    // nothing.
    void sepetDegismisOlabilir_data()
    {
        QTest::addColumn<int>("tur"); // -1: stored, -2: refused, else a FailureKind
        QTest::addColumn<bool>("olabilir");
        QTest::newRow("stored") << -1 << true;
        QTest::newRow("refused") << -2 << false;
        QTest::newRow("timeout") << int(FailureKind::Timeout) << true;
        QTest::newRow("connection broke") << int(FailureKind::Connection) << true;
        QTest::newRow("unreadable answer") << int(FailureKind::Protocol) << true;
        QTest::newRow("unreachable") << int(FailureKind::Unreachable) << false;
        QTest::newRow("server error") << int(FailureKind::Server) << false;
        QTest::newRow("other") << int(FailureKind::Other) << false;
    }

    void sepetDegismisOlabilir()
    {
        QFETCH(int, tur);
        QFETCH(bool, olabilir);
        SepetCevabi c;
        if (tur == -1)
            c = SepetteKayitli{};
        else if (tur == -2)
            c = Reddedildi{QStringLiteral("Ürün sepete eklenemedi !")};
        else
            c = CallFailure{FailureKind(tur), QStringLiteral("x")};
        QCOMPARE(KatalogKontrolcusu::sepetDegismisOlabilir(c), olabilir);
    }

    // An answer that cannot be read after the line was sent: a failure of its own kind, which
    // counts as "may have been stored".
    void okunamayanCevap()
    {
        hataKoy(QStringLiteral("SepetEkle2"), QStringLiteral("malformed"));
        const SepetCevabi c = kontrol().sepeteEkle(kaynak(1), degerler(1)).result();
        QVERIFY(std::holds_alternative<CallFailure>(c));
        QCOMPARE(std::get<CallFailure>(c).kind, FailureKind::Protocol);
        QVERIFY(KatalogKontrolcusu::sepetDegismisOlabilir(c));
    }
};

QTEST_GUILESS_MAIN(TestKatalogKontrolcusu)
#include "test_katalogkontrolcusu.moc"
