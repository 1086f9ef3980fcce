// The basket's arithmetic without a display: the totals every window shares, the price
// dialog's net prices and the order summary.

#include "basket/sepethesap.h"
#include "dataset/localdataset.h"
#include "session/formats.h"

#include <QtTest>

using namespace dorava;

namespace {

// Basket lines with a selection mark, a gross and a discount amount.
void sepetDoldur(LocalDataset &ds, const QList<std::tuple<int, double, double>> &satirlar)
{
    // The fields are SIRANO 0, SEC 1, TUTAR 2 and INDIRIMTUTAR 3, the indices the fill calls below
    // use.
    ds.beginFill({FieldDef(QStringLiteral("SIRANO"), FieldType::Integer),
                  FieldDef(QStringLiteral("SEC"), FieldType::Integer),
                  FieldDef(QStringLiteral("TUTAR"), FieldType::Float),
                  FieldDef(QStringLiteral("INDIRIMTUTAR"), FieldType::Float)},
                 int(satirlar.size()));
    for (int r = 0; r < satirlar.size(); ++r) {
        // Each tuple holds the selection mark, the gross amount and the discount amount.
        const auto &[sec, tutar, indirim] = satirlar[r];
        // SIRANO numbers the lines from 1.
        ds.fillInteger(r, 0, r + 1);
        // A negative mark becomes a null SEC, so a data row can test a line with no mark at all.
        if (sec >= 0)
            ds.fillInteger(r, 1, sec);
        else
            ds.fillNull(r, 1);
        ds.fillNumber(r, 2, tutar);
        ds.fillNumber(r, 3, indirim);
    }
    ds.endFill();
}

} // namespace

using Satirlar = QList<std::tuple<int, double, double>>;
// The metatype declaration lets Satirlar serve as the type of a QTest data column.
Q_DECLARE_METATYPE(Satirlar)

class TestSepetHesap : public QObject {
    Q_OBJECT
private slots:
    // The C locale gives the expected strings a dot for decimals and a comma for thousands.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void toplamlar_data()
    {
        QTest::addColumn<Satirlar>("satirlar");
        QTest::addColumn<bool>("hepsi");             // all lines count, not only the selected ones
        QTest::addColumn<QList<double>>("beklenen"); // toplam, indirim, net, vergi, genel
        // Rounded after every line: 10.00, then 20.00, never 20.01.
        QTest::newRow("10.004 twice") << Satirlar{{1, 10.004, 0}, {1, 10.004, 0}} << false
                                      << QList<double>{20.0, 0, 20.0, 4.0, 24.0};
        // A flat 20 %, whatever the lines' own rates.
        QTest::newRow("net 100") << Satirlar{{1, 150, 50}} << false
                                 << QList<double>{150, 50, 100, 20, 120};
        // Only marks equal to 1 count; the lines marked 0, null and 2 are left out. So toplam is
        // 100 + 50.5 = 150.5, indirim 10 + 0.5 = 10.5, net 140, VAT 28 and the grand total 168.
        QTest::newRow("only the selected lines")
            << Satirlar{{1, 100, 10}, {0, 999, 9}, {-1, 555, 5}, {2, 777, 7}, {1, 50.5, 0.5}}
            << false << QList<double>{150.5, 10.5, 140, 28, 168};
        QTest::newRow("none selected")
            << Satirlar{{0, 100, 10}, {0, 5, 0}} << false << QList<double>{0, 0, 0, 0, 0};
        // An empty basket yields zero for all five totals.
        QTest::newRow("empty basket") << Satirlar{} << false << QList<double>{0, 0, 0, 0, 0};
        // Order and back-order windows count every line, marked or not.
        QTest::newRow("all lines")
            << Satirlar{{0, 100, 10}, {-1, 5, 0}} << true << QList<double>{105, 10, 95, 19, 114};
        // Returns and corrections: negative lines reduce the totals.
        QTest::newRow("negative line") << Satirlar{{1, 200, 20}, {1, -50, -5}} << false
                                       << QList<double>{150, 15, 135, 27, 162};
        // Each 0.005 rounds up to 0.01 on its own line, giving 0.02. The VAT on 0.02 at 20 % is
        // 0.004, which rounds to 0.00.
        QTest::newRow("half cent rounds away from zero")
            << Satirlar{{1, 0.005, 0}, {1, 0.005, 0}} << false
            << QList<double>{0.02, 0, 0.02, 0.0, 0.02};
        // 123456789.99 less 0.99 is 123456789.00. Its 20 % is 24691357.8, and the two add up to
        // 148148146.8.
        QTest::newRow("large amounts")
            << Satirlar{{1, 123456789.99, 0.99}} << false
            << QList<double>{123456789.99, 0.99, 123456789.0, 24691357.8, 148148146.8};
    }

    void toplamlar()
    {
        QFETCH(Satirlar, satirlar);
        QFETCH(bool, hepsi);
        QFETCH(QList<double>, beklenen);
        LocalDataset ds;
        sepetDoldur(ds, satirlar);
        // hepsi chooses between counting every line and counting only the marked ones.
        const SepetToplami t =
            SepetHesapla(ds, hepsi ? SatirSecimi::TumSatirlar : SatirSecimi::SeciliSatirlar);
        // The order here matches beklenen: toplam, indirim, net, vergi, genel.
        const double gercek[5] = {t.toplam, t.indirim, t.net, t.vergi, t.genel};
        for (int i = 0; i < 5; ++i) {
            // The VAT is a difference of two rounded amounts, so compare at the cent.
            QVERIFY2(qAbs(gercek[i] - beklenen[i]) < 1e-6,
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(i)
                                    .arg(gercek[i], 0, 'f', 10)
                                    .arg(beklenen[i], 0, 'f', 10)));
        }
    }

    // The same totals straight from amounts, and as the labels show them: the basket with
    // "#,###,##0.00" throughout, the order windows' grand total with two integer digits.
    void metinler()
    {
        // Gross 3 + 1.2 = 4.2, discount 0.5, net 3.7, VAT 0.74, grand total 4.44.
        const SepetToplami t = SepetToplaminiHesapla({{3, 0.5}, {1.2, 0}});
        QCOMPARE(t.genel, 4.44);
        const SepetToplamMetni sepet = SepetToplamMetinleri(t, kMoneyFormat);
        QCOMPARE(sepet.toplam, QStringLiteral("4.20"));
        QCOMPARE(sepet.indirim, QStringLiteral("0.50"));
        QCOMPARE(sepet.net, QStringLiteral("3.70"));
        QCOMPARE(sepet.vergi, QStringLiteral("0.74"));
        QCOMPARE(sepet.genel, QStringLiteral("4.44"));
        // kMoneyFormat2 pads the integer part to two digits, so 4.44 shows as "04.44".
        QCOMPARE(SepetToplamMetinleri(t, kMoneyFormat2).genel, QStringLiteral("04.44"));
        // 1234567.5 plus 20 % VAT is 1481481.0. Once the integer part is longer than two digits it
        // shows with group separators.
        const SepetToplami buyuk = SepetToplaminiHesapla({{1234567.5, 0}});
        QCOMPARE(SepetToplamMetinleri(buyuk, kMoneyFormat2).genel, QStringLiteral("1,481,481.00"));
    }

    void netHesapla_data()
    {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("oran");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("kdvDahil");
        // 100 less 10 % is 90, and 90 plus 20 % VAT is 108.
        QTest::newRow("100 less 10 %") << 100.0 << 10.0 << "90.00"
                                       << "108.00";
        QTest::newRow("two integer digits") << 5.0 << 0.0 << "05.00"
                                            << "06.00";
        // A negative rate leaves the price unchanged, the same as a rate of 0.
        QTest::newRow("negative rate ignored") << 5.0 << -10.0 << "05.00"
                                               << "06.00";
        // A zero price gives zero whatever the rate, still padded to two integer digits.
        QTest::newRow("nothing") << 0.0 << 50.0 << "00.00"
                                 << "00.00";
        // 12500 less 20 % is 10000, which becomes 12000 with VAT.
        QTest::newRow("thousands") << 12500.0 << 20.0 << "10,000.00"
                                   << "12,000.00";
    }

    void netHesapla()
    {
        QFETCH(double, fiyat);
        QFETCH(double, oran);
        const NetFiyat n = NetHesapla(fiyat, oran);
        // QTEST compares against the data column of that name. Both amounts go through the
        // two-digit money format.
        QTEST(FormatFloat(kMoneyFormat2, n.net), "net");
        QTEST(FormatFloat(kMoneyFormat2, n.kdvDahil), "kdvDahil");
    }

    void siparisOzeti()
    {
        SiparisOzeti o;
        o.kullanici = QStringLiteral("DEMO");
        o.cari = QStringLiteral("ÖZKAN OTO");
        o.teslim = QStringLiteral("Kargo ile Gönderim");
        o.kargoTuru = QStringLiteral("Alıcı Ödemeli");
        o.tutar = QStringLiteral("1,234.56");
        o.kargoFirmasi = QStringLiteral("ARAS KARGO");
        o.aciklama = QStringLiteral("Öğleden önce");
        // The labels are padded so the colons line up. "Kargo" appears twice, first for the cargo
        // type and then for the company, and the last line has no trailing newline.
        QCOMPARE(SiparisOzetiMetni(o), QStringLiteral("Kullanıcı: DEMO\n"
                                                      "Cari     : ÖZKAN OTO\n"
                                                      "Teslim   : Kargo ile Gönderim\n"
                                                      "Kargo    : Alıcı Ödemeli\n"
                                                      "Tutar    : 1,234.56\n"
                                                      "Kargo    : ARAS KARGO\n"
                                                      "Açıklama : Öğleden önce"));
    }
};

// No widgets are built, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestSepetHesap)
#include "test_sepethesap.moc"
