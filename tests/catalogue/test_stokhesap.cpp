// The catalogue's arithmetic without a display: the item window's amounts, the quantity it
// computes with, the search rule and the letters of the search box.

#include "catalogue/stokhesap.h"
#include "ui/aramaharfi.h"

#include <QtTest>

using namespace dorava;

class TestStokHesap : public QObject {
    Q_OBJECT
private slots:
    void hesapla_data()
    {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<int>("adet");
        QTest::addColumn<QList<double>>("oranlar");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<double>("indirim");
        QTest::addColumn<double>("kdvDahil");
        QTest::addColumn<double>("genel");
        QTest::addColumn<bool>("indirimSatiri");
        // The window's own example: 300 less 10 % is 270, less 5 % is 256.50.
        QTest::newRow("10 and 5 percent")
            << 100.0 << 3 << QList<double>{10, 5, 0, 0} << 20.0 << 43.5 << 102.6 << 307.8 << true;
        // Half a percent is applied to the amounts, but the row stays hidden.
        QTest::newRow("half a percent")
            << 100.0 << 1 << QList<double>{0.5, 0, 0, 0} << 20.0 << 0.5 << 119.4 << 119.4 << false;
        // Rates that add up to exactly 1 are not "more than 1".
        QTest::newRow("rates adding to 1") << 200.0 << 2 << QList<double>{0.25, 0.25, 0.25, 0.25}
                                           << 0.0 << 3.985024984375002 << 198.01 << 396.02 << false;
        QTest::newRow("negative rate ignored")
            << 50.0 << 2 << QList<double>{-10, 0, 0, 0} << 20.0 << 0.0 << 60.0 << 120.0 << false;
        // Quantity 0: no unit price can be divided out, so the VAT price and total are 0.
        QTest::newRow("zero quantity")
            << 100.0 << 0 << QList<double>{10, 0, 0, 0} << 20.0 << 0.0 << 0.0 << 0.0 << true;
        // Rounded at every step: 99.999 is 100.00 net, 33.33 a piece, 40.00 with VAT, 120.00 for 3.
        QTest::newRow("rounding per step")
            << 33.333 << 3 << QList<double>{0, 0, 0, 0} << 20.0 << 0.0 << 40.0 << 120.0 << false;
        QTest::newRow("large amounts")
            << 999999999.99 << 10000 << QList<double>{12.5, 0, 0, 0} << 20.0 << 1249999999987.5
            << 1049999999.99 << 10499999999900.0 << true;
    }

    void hesapla()
    {
        QFETCH(double, fiyat);
        QFETCH(int, adet);
        QFETCH(QList<double>, oranlar);
        QFETCH(double, kdv);
        const double ind[4] = {oranlar[0], oranlar[1], oranlar[2], oranlar[3]};
        const StokTutarlari t = StokTutarlariniHesapla(fiyat, adet, ind, kdv);
        QTEST(t.indirim, "indirim");
        QTEST(t.kdvDahil, "kdvDahil");
        QTEST(t.genelTutar, "genel");
        QTEST(IndirimSatiriGorunur(ind), "indirimSatiri");
    }

    void hesapAdedi_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("adet");
        QTest::newRow("whole number") << "7" << 7;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("emptied box") << "" << 1;
        QTest::newRow("text") << "abc" << 1;
        QTest::newRow("fraction") << "2,5" << 1;
        QTest::newRow("zero stays zero") << "0" << 0;
    }

    void hesapAdedi()
    {
        QFETCH(QString, metin);
        QTEST(HesapAdedi(metin), "adet");
    }

    void aramaMetni_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("yeterli");
        QTest::newRow("two letters") << "FI" << false;
        QTest::newRow("two letters in blanks") << "   FI  " << false;
        QTest::newRow("only blanks") << "      " << false;
        QTest::newRow("blank and three letters") << " FIL" << true;
        QTest::newRow("quotes and percent") << "'%_" << true;
    }

    void aramaMetni()
    {
        QFETCH(QString, metin);
        QTEST(AramaMetniYeterli(metin), "yeterli");
    }

    void aramaHarfleri_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("olan");
        QTest::newRow("small") << "ğüşöçı"
                               << "gusocI";
        QTest::newRow("capitals") << "ĞÜŞÖÇİ"
                                  << "GUSOCI";
        QTest::newRow("others stay") << "aZ9 -%"
                                     << "aZ9 -%";
    }

    void aramaHarfleri()
    {
        QFETCH(QString, yazilan);
        QString olan;
        for (QChar c : yazilan)
            olan += aramaHarfi(c);
        QTEST(olan, "olan");
    }
};

QTEST_APPLESS_MAIN(TestStokHesap)
#include "test_stokhesap.moc"
