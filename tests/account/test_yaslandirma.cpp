// The ageing of an account's debt: which debts the credits settle (oldest due date first, equal
// dates in statement order), what stays open in which band, exact kuruş totals, and reading the
// movements out of a statement in the server's shape.
#include "account/yaslandirma.h"
#include "dataset/localdataset.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace dorava;

namespace {

// The day every case is aged on.
const QDate kGun(2026, 6, 30);

// A movement of a case: its date as days from the ageing day (none: undated), BORC and ALACAK in
// lira. The document number is "E" and the movement's place in the list, counted from 1.
struct Hareket {
    std::optional<int> gun;
    double borc = 0;
    double alacak = 0;
};

using Dilimler = std::array<Kurus, kDilimSayisi>; // not due, 1-30, 31-60, 61-90, 90+

struct Durum {
    QList<Hareket> hareketler;
    int vadeGun = 0;
    Dilimler dilimler{};
    Kurus toplamAcik = 0;
    Kurus vadesiGecmis = 0;
    Kurus alacakFazlasi = 0;
    QString enEskiGecikmis; // its document number; empty: nothing overdue
    QString acikBelgeler;   // "evrak=kuruş" of each open debt in order, space-separated
};

QList<EkstreHareketi> hareketlereCevir(const QList<Hareket> &liste)
{
    QList<EkstreHareketi> out;
    for (int i = 0; i < liste.size(); ++i) {
        EkstreHareketi h;
        h.satir = i;
        if (liste[i].gun)
            h.tarih = kGun.addDays(*liste[i].gun);
        h.evrak = QStringLiteral("E%1").arg(i + 1);
        h.borc = kurusa(liste[i].borc);
        h.alacak = kurusa(liste[i].alacak);
        out.append(h);
    }
    return out;
}

// The statement's fields as CariEkstreVer declares them, without the ones named in `eksik`.
QList<FieldDef> ekstreAlanlari(FieldType tarihTuru, const QStringList &eksik = {})
{
    const QList<FieldDef> hepsi{{QStringLiteral("CARINO"), FieldType::Integer},
                                {QStringLiteral("TARIH"), tarihTuru, 30},
                                {QStringLiteral("TURADI"), FieldType::Text, 30},
                                {QStringLiteral("EVRAK"), FieldType::Text, 30},
                                {QStringLiteral("BORC"), FieldType::Float},
                                {QStringLiteral("ALACAK"), FieldType::Float},
                                {QStringLiteral("KUR"), FieldType::Text, 5},
                                {QStringLiteral("BAKIYE"), FieldType::Float},
                                {QStringLiteral("D"), FieldType::Text, 1},
                                {QStringLiteral("IDNO"), FieldType::Integer},
                                {QStringLiteral("ACIKLAMA"), FieldType::Text, 100}};
    QList<FieldDef> out;
    for (const FieldDef &f : hepsi) {
        if (!eksik.contains(f.name))
            out.append(f);
    }
    return out;
}

} // namespace

class TestYaslandirma : public QObject {
    Q_OBJECT
private slots:
    void yaslandirma_data();
    void yaslandirma();
    void ekstredenOkuma();
    void ekstredenOkumaTarihBicimleri_data();
    void ekstredenOkumaTarihBicimleri();
    void kurusaYuvarlama_data();
    void kurusaYuvarlama();
};

void TestYaslandirma::yaslandirma_data()
{
    QTest::addColumn<Durum>("durum");

    QTest::newRow("empty statement") << Durum{};

    QTest::newRow("partial payments leave the rest of the oldest debt open")
        << Durum{.hareketler = {{-100, 1000, 0}, {-50, 0, 300}, {-10, 0, 200.50}},
                 .dilimler = {0, 0, 0, 0, 49950},
                 .toplamAcik = 49950,
                 .vadesiGecmis = 49950,
                 .enEskiGecikmis = "E1",
                 .acikBelgeler = "E1=49950"};

    QTest::newRow("payment larger than the oldest debt runs on into the next")
        << Durum{.hareketler = {{-70, 500, 0}, {-40, 800, 0}, {-5, 0, 700}},
                 .dilimler = {0, 0, 60000, 0, 0},
                 .toplamAcik = 60000,
                 .vadesiGecmis = 60000,
                 .enEskiGecikmis = "E2",
                 .acikBelgeler = "E2=60000"};

    QTest::newRow("credit balance") << Durum{.hareketler = {{-20, 100, 0}, {-10, 0, 250}},
                                             .alacakFazlasi = 15000,
                                             .enEskiGecikmis = {},
                                             .acikBelgeler = {}};

    // Rows out of date order: sorted by due date, the three of the same day keep their order
    // (E1 is settled whole, E3 in part, E4 not at all).
    QTest::newRow("debts of the same day keep statement order") << Durum{
        .hareketler = {{-45, 300, 0}, {-10, 50, 0}, {-45, 200, 0}, {-45, 100, 0}, {-1, 0, 350}},
        .dilimler = {0, 5000, 25000, 0, 0},
        .toplamAcik = 30000,
        .vadesiGecmis = 30000,
        .enEskiGecikmis = "E3",
        .acikBelgeler = "E3=15000 E4=10000 E2=5000"};

    QTest::newRow("whole amounts in every band")
        << Durum{.hareketler = {{-200, 1000, 0},
                                {-95, 2000, 0},
                                {-65, 3000, 0},
                                {-35, 4000, 0},
                                {-5, 5000, 0},
                                {10, 6000, 0},
                                {-1, 0, 1500}},
                 .dilimler = {600000, 500000, 400000, 300000, 150000},
                 .toplamAcik = 1950000,
                 .vadesiGecmis = 1350000,
                 .enEskiGecikmis = "E2",
                 .acikBelgeler = "E2=150000 E3=300000 E4=400000 E5=500000 E6=600000"};

    // 0.1 and 0.2 a thousand times, 0.3 paid 999 times: summed as doubles these drift; in kuruş
    // exactly the last two debts stay open.
    {
        Durum d;
        for (int i = 0; i < 1000; ++i)
            d.hareketler << Hareket{-40, 0.1, 0} << Hareket{-40, 0.2, 0};
        for (int i = 0; i < 999; ++i)
            d.hareketler << Hareket{-2, 0, 0.3};
        d.dilimler = {0, 0, 30, 0, 0};
        d.toplamAcik = d.vadesiGecmis = 30;
        d.enEskiGecikmis = "E1999";
        d.acikBelgeler = "E1999=10 E2000=20";
        QTest::newRow("kurus stay exact over thousands of movements") << d;
    }

    // 1, 30, 31, 60, 61, 90 and 91 days past due, due today and due tomorrow.
    QTest::newRow("band edges") << Durum{
        .hareketler = {{-30, 1, 0},
                       {-31, 2, 0},
                       {-60, 4, 0},
                       {-61, 8, 0},
                       {-90, 16, 0},
                       {-91, 32, 0},
                       {0, 64, 0},
                       {1, 128, 0},
                       {-1, 256, 0}},
        .dilimler = {19200, 25700, 600, 2400, 3200},
        .toplamAcik = 51100,
        .vadesiGecmis = 31900,
        .enEskiGecikmis = "E6",
        .acikBelgeler = "E6=3200 E5=1600 E4=800 E3=400 E2=200 E1=100 E9=25600 E7=6400 E8=12800"};

    QTest::newRow("payment dated before the debt still settles it")
        << Durum{.hareketler = {{-100, 0, 400}, {-50, 1000, 0}},
                 .dilimler = {0, 0, 60000, 0, 0},
                 .toplamAcik = 60000,
                 .vadesiGecmis = 60000,
                 .enEskiGecikmis = "E2",
                 .acikBelgeler = "E2=60000"};

    QTest::newRow("payment term moves a debt out of overdue")
        << Durum{.hareketler = {{-20, 500, 0}, {-40, 300, 0}},
                 .vadeGun = 30,
                 .dilimler = {50000, 30000, 0, 0, 0},
                 .toplamAcik = 80000,
                 .vadesiGecmis = 30000,
                 .enEskiGecikmis = "E2",
                 .acikBelgeler = "E2=30000 E1=50000"};

    QTest::newRow("negative payment term counts as none")
        << Durum{.hareketler = {{-20, 500, 0}, {-40, 300, 0}},
                 .vadeGun = -15,
                 .dilimler = {0, 50000, 30000, 0, 0},
                 .toplamAcik = 80000,
                 .vadesiGecmis = 80000,
                 .enEskiGecikmis = "E2",
                 .acikBelgeler = "E2=30000 E1=50000"};

    // A negative BORC is a credit, a negative ALACAK a debt: no band goes below zero.
    QTest::newRow("negative amounts change sides")
        << Durum{.hareketler = {{-60, 1000, 0}, {-50, -200, 0}, {-30, 0, -150}, {-10, 0, 300}},
                 .dilimler = {0, 15000, 50000, 0, 0},
                 .toplamAcik = 65000,
                 .vadesiGecmis = 65000,
                 .enEskiGecikmis = "E1",
                 .acikBelgeler = "E1=50000 E3=15000"};

    QTest::newRow("debt and credit on one row") << Durum{.hareketler = {{-50, 500, 200}},
                                                         .dilimler = {0, 0, 30000, 0, 0},
                                                         .toplamAcik = 30000,
                                                         .vadesiGecmis = 30000,
                                                         .enEskiGecikmis = "E1",
                                                         .acikBelgeler = "E1=30000"};

    // The undated debt falls due today, not today plus the term: after the dated one that fell
    // due a month ago and before the one due in five days. The undated credit counts as any.
    QTest::newRow("undated rows") << Durum{
        .hareketler = {{std::nullopt, 250, 0}, {-40, 100, 0}, {std::nullopt, 0, 50}, {-5, 70, 0}},
        .vadeGun = 10,
        .dilimler = {32000, 5000, 0, 0, 0},
        .toplamAcik = 37000,
        .vadesiGecmis = 5000,
        .enEskiGecikmis = "E2",
        .acikBelgeler = "E2=5000 E1=25000 E4=7000"};
}

void TestYaslandirma::yaslandirma()
{
    QFETCH(Durum, durum);
    const Yaslandirma y = yaslandir(hareketlereCevir(durum.hareketler), kGun, durum.vadeGun);

    QCOMPARE(y.gun, kGun);
    QCOMPARE(y.dilimler, durum.dilimler);
    QCOMPARE(y.toplamAcik, durum.toplamAcik);
    QCOMPARE(y.vadesiGecmis, durum.vadesiGecmis);
    QCOMPARE(y.alacakFazlasi, durum.alacakFazlasi);
    const std::optional<AcikBelge> enEski = y.enEskiGecikmis();
    QCOMPARE(enEski ? enEski->hareket.evrak : QString(), durum.enEskiGecikmis);

    // The open documents tell the same story as the totals, oldest due date first.
    Dilimler belgelerden{};
    QStringList acik;
    for (const AcikBelge &b : y.acikBelgeler) {
        QVERIFY(b.acik > 0);
        belgelerden[size_t(b.dilim)] += b.acik;
        acik << b.hareket.evrak + u'=' + QString::number(b.acik);
    }
    QCOMPARE(acik.join(u' '), durum.acikBelgeler);
    QCOMPARE(belgelerden, durum.dilimler);
    for (int d = 0; d < kDilimSayisi; ++d) {
        Kurus toplam = 0;
        for (const AcikBelge &b : y.dilimdekiler(YasDilimi(d)))
            toplam += b.acik;
        QCOMPARE(toplam, durum.dilimler[size_t(d)]);
    }
    QCOMPARE(y.gecikmis(30), durum.dilimler[2] + durum.dilimler[3] + durum.dilimler[4]);
}

void TestYaslandirma::ekstredenOkuma()
{
    LocalDataset ds;
    ds.beginFill(ekstreAlanlari(FieldType::Date), 3);
    ds.fillDate(0, 1, QDate(2026, 3, 1));
    ds.fillText(0, 2, u"Satış Faturası");
    ds.fillText(0, 3, u"DRV2026000001");
    ds.fillNumber(0, 4, 1234.565); // stored as 1234.56499...: shown, and counted, as 1234.57
    ds.fillNumber(0, 5, 0);
    ds.fillInteger(0, 9, 100001);
    // Row 1: every cell null, as the server sends a row it has nothing for.
    ds.fillDate(2, 1, QDate(2026, 3, 2));
    ds.fillText(2, 2, u"Tahsilat");
    ds.fillText(2, 3, u"T-7");
    ds.fillNumber(2, 4, 10);
    ds.fillNumber(2, 5, 0.1 + 0.2);
    ds.fillInteger(2, 9, 100003);
    ds.endFill();

    const QList<EkstreHareketi> h = ekstreHareketleri(ds);
    QCOMPARE(h.size(), 3);
    QCOMPARE(h[0].satir, 0);
    QCOMPARE(h[0].tarih, QDate(2026, 3, 1));
    QCOMPARE(h[0].turAdi, u"Satış Faturası");
    QCOMPARE(h[0].evrak, u"DRV2026000001");
    QCOMPARE(h[0].idno, 100001);
    QCOMPARE(h[0].borc, 123457);
    QCOMPARE(h[0].alacak, 0);

    QCOMPARE(h[1].satir, 1);
    QVERIFY(!h[1].tarih.isValid());
    QVERIFY(h[1].turAdi.isEmpty());
    QVERIFY(h[1].evrak.isEmpty());
    QCOMPARE(h[1].idno, 0);
    QCOMPARE(h[1].borc, 0);
    QCOMPARE(h[1].alacak, 0);

    QCOMPARE(h[2].turAdi, u"Tahsilat");
    QCOMPARE(h[2].borc, 1000);
    QCOMPARE(h[2].alacak, 30);

    // Aged straight from the statement, the open debts are the same movements, read whole.
    const QDate gun(2026, 4, 15);
    const Yaslandirma liste = yaslandir(h, gun, 10);
    const Yaslandirma dogrudan = yaslandir(ds, gun, 10);
    QCOMPARE(dogrudan.dilimler, liste.dilimler);
    QCOMPARE(dogrudan.alacakFazlasi, liste.alacakFazlasi);
    QCOMPARE(dogrudan.acikBelgeler.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const AcikBelge &a = dogrudan.acikBelgeler[i], &b = liste.acikBelgeler[i];
        QCOMPARE(a.hareket.evrak, b.hareket.evrak);
        QCOMPARE(a.hareket.turAdi, b.hareket.turAdi);
        QCOMPARE(a.hareket.idno, b.hareket.idno);
        QCOMPARE(a.hareket.satir, b.hareket.satir);
        QCOMPARE(a.acik, b.acik);
        QCOMPARE(a.gecikmeGun, b.gecikmeGun);
    }

    // Without the amounts and the id the movements still come, with 0 in their place.
    LocalDataset eksik;
    eksik.beginFill(ekstreAlanlari(FieldType::Date, {"BORC", "IDNO"}), 1);
    eksik.fillDate(0, 1, QDate(2026, 3, 1));
    eksik.fillText(0, 3, u"F-1");
    eksik.fillNumber(0, 4, 75); // ALACAK, one place up once BORC is gone
    eksik.endFill();
    const QList<EkstreHareketi> e = ekstreHareketleri(eksik);
    QCOMPARE(e.size(), 1);
    QCOMPARE(e[0].evrak, u"F-1");
    QCOMPARE(e[0].borc, 0);
    QCOMPARE(e[0].alacak, 7500);
    QCOMPARE(e[0].idno, 0);

    QVERIFY(ekstreHareketleri(LocalDataset()).isEmpty());
}

void TestYaslandirma::ekstredenOkumaTarihBicimleri_data()
{
    QTest::addColumn<FieldType>("tur");
    QTest::addColumn<QVariant>("deger");
    QTest::addColumn<QDate>("beklenen");

    const QDate gun(2026, 3, 1);
    QTest::newRow("date") << FieldType::Date << QVariant(gun) << gun;
    QTest::newRow("date and time")
        << FieldType::DateTime << QVariant(QDateTime(gun, QTime(23, 59, 59))) << gun;
    QTest::newRow("text date") << FieldType::Text << QVariant(u"2026-03-01"_qs) << gun;
    QTest::newRow("text date and time")
        << FieldType::Text << QVariant(u"2026-03-01T10:15:00"_qs) << gun;
    QTest::newRow("text that is no date") << FieldType::Text << QVariant(u"1 Mart"_qs) << QDate();
    QTest::newRow("number") << FieldType::Integer << QVariant(20260301) << QDate();
}

void TestYaslandirma::ekstredenOkumaTarihBicimleri()
{
    QFETCH(FieldType, tur);
    QFETCH(QVariant, deger);
    QFETCH(QDate, beklenen);

    LocalDataset ds;
    ds.setFields(ekstreAlanlari(tur));
    ds.appendRow();
    ds.setValue(0, 1, deger);
    QCOMPARE(ekstreHareketleri(ds).value(0).tarih, beklenen);
}

void TestYaslandirma::kurusaYuvarlama_data()
{
    QTest::addColumn<double>("tl");
    QTest::addColumn<Kurus>("kurus");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("whole") << 1500.0 << Kurus(150000);
    QTest::newRow("zero") << 0.0 << Kurus(0);
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << Kurus(30);
    // Halves as the screen shows them: the binary value of 1.005 and 2.675 is just below.
    QTest::newRow("half up") << 1.005 << Kurus(101);
    QTest::newRow("half up 2") << 2.675 << Kurus(268);
    QTest::newRow("exact binary half") << 0.125 << Kurus(13);
    QTest::newRow("negative half away from zero") << -1.005 << Kurus(-101);
    QTest::newRow("negative exact half") << -0.125 << Kurus(-13);
    QTest::newRow("below half") << 0.0049 << Kurus(0);
    QTest::newRow("half a kurus") << 0.005 << Kurus(1);
    QTest::newRow("negative below half") << -7.994 << Kurus(-799);
    QTest::newRow("large half") << 123456789012.345 << Kurus(12345678901235);
    QTest::newRow("largest that fits") << 9.2e16 << Kurus(9200000000000000000);
    QTest::newRow("too large") << 1e17 << Kurus(0);
    QTest::newRow("just past the type") << 92233720368547758.08 << Kurus(0);
    QTest::newRow("too large negative") << -1e300 << Kurus(0);
    QTest::newRow("nan") << std::nan("") << Kurus(0);
    QTest::newRow("infinity") << inf << Kurus(0);
    QTest::newRow("minus infinity") << -inf << Kurus(0);
}

void TestYaslandirma::kurusaYuvarlama()
{
    QFETCH(double, tl);
    QFETCH(Kurus, kurus);
    QCOMPARE(kurusa(tl), kurus);
}

QTEST_GUILESS_MAIN(TestYaslandirma)
#include "test_yaslandirma.moc"
