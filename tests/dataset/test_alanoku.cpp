// The safe field reads by name (dataset/alanoku.h): what each reads from a number, a text, a
// boolean, a null cell, a field the list lacks and a row outside the table.

#include "dataset/alanoku.h"

#include <QtTest>

using namespace dorava;

namespace {

// MIKTAR float, ADET integer, ADI text, SEC boolean. Row 0: 1234.6, 7, " Yağ filtresi ", true;
// row 1: all null; row 2: -2.5, -3, "" (an empty text, not null), false; row 3: 1e12 and nulls.
void fillLines(LocalDataset &ds)
{
    ds.beginFill({{QStringLiteral("MIKTAR"), FieldType::Float},
                  {QStringLiteral("ADET"), FieldType::Integer},
                  {QStringLiteral("ADI"), FieldType::Text, 40},
                  {QStringLiteral("SEC"), FieldType::Boolean}},
                 4);
    ds.fillNumber(0, 0, 1234.6);
    ds.fillInteger(0, 1, 7);
    ds.fillText(0, 2, u" Yağ filtresi ");
    ds.fillBoolean(0, 3, true);
    ds.fillNumber(2, 0, -2.5);
    ds.fillInteger(2, 1, -3);
    ds.fillText(2, 2, u"");
    ds.fillBoolean(2, 3, false);
    ds.fillNumber(3, 0, 1e12);
    ds.endFill();
}

// A window's own notation of numbers, told apart from every other text.
QString isaretli(double v)
{
    return QStringLiteral("<%1>").arg(v);
}

// What `okuyucu` reads, written as text so that one table holds every reader.
QString oku(const QString &okuyucu, const LocalDataset &ds, int row, QAnyStringView field)
{
    if (okuyucu == u"sayi")
        return QString::number(sayi(ds, row, field), 'g', 15);
    if (okuyucu == u"tamsayi")
        return QString::number(tamsayi(ds, row, field));
    if (okuyucu == u"yuvarlakTamsayi")
        return QString::number(yuvarlakTamsayi(ds, row, field));
    if (okuyucu == u"metin")
        return metin(ds, row, field);
    if (okuyucu == u"ham")
        return ham(ds, row, field);
    if (okuyucu == u"metinVeyaSayi")
        return metinVeyaSayi(ds, row, field, isaretli);
    if (okuyucu == u"dolu")
        return dolu(ds, row, field) ? QStringLiteral("evet") : QStringLiteral("hayır");
    if (okuyucu == u"sayiVar")
        return sayiVar(ds, row, field) ? QStringLiteral("evet") : QStringLiteral("hayır");
    return QStringLiteral("bilinmeyen okuyucu");
}

} // namespace

class TestAlanOku : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void okur_data()
    {
        QTest::addColumn<QString>("okuyucu");
        QTest::addColumn<QByteArray>("alan");
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("beklenen");

        // sayi: any numeric or boolean field; everything else 0.
        QTest::newRow("sayi, float") << "sayi" << QByteArray("MIKTAR") << 0 << "1234.6";
        QTest::newRow("sayi, name in any case") << "sayi" << QByteArray("miktar") << 0 << "1234.6";
        QTest::newRow("sayi, integer") << "sayi" << QByteArray("ADET") << 2 << "-3";
        QTest::newRow("sayi, boolean") << "sayi" << QByteArray("SEC") << 0 << "1";
        QTest::newRow("sayi, text field") << "sayi" << QByteArray("ADI") << 0 << "0";
        QTest::newRow("sayi, null") << "sayi" << QByteArray("MIKTAR") << 1 << "0";
        QTest::newRow("sayi, missing field") << "sayi" << QByteArray("YOK") << 0 << "0";
        QTest::newRow("sayi, negative row") << "sayi" << QByteArray("MIKTAR") << -1 << "0";
        QTest::newRow("sayi, row past the end") << "sayi" << QByteArray("MIKTAR") << 4 << "0";

        // tamsayi cuts the decimals off; yuvarlakTamsayi rounds and stays within int.
        QTest::newRow("tamsayi cuts") << "tamsayi" << QByteArray("MIKTAR") << 0 << "1234";
        QTest::newRow("tamsayi cuts towards zero")
            << "tamsayi" << QByteArray("MIKTAR") << 2 << "-2";
        QTest::newRow("tamsayi, text field") << "tamsayi" << QByteArray("ADI") << 0 << "0";
        QTest::newRow("tamsayi, null") << "tamsayi" << QByteArray("ADET") << 1 << "0";
        QTest::newRow("tamsayi, missing field") << "tamsayi" << QByteArray("YOK") << 0 << "0";
        QTest::newRow("yuvarlakTamsayi rounds")
            << "yuvarlakTamsayi" << QByteArray("MIKTAR") << 0 << "1235";
        QTest::newRow("yuvarlakTamsayi rounds half away from zero")
            << "yuvarlakTamsayi" << QByteArray("MIKTAR") << 2 << "-3";
        QTest::newRow("yuvarlakTamsayi stays within int")
            << "yuvarlakTamsayi" << QByteArray("MIKTAR") << 3 << "2147483647";
        QTest::newRow("yuvarlakTamsayi, text field")
            << "yuvarlakTamsayi" << QByteArray("ADI") << 0 << "0";
        QTest::newRow("yuvarlakTamsayi, negative row")
            << "yuvarlakTamsayi" << QByteArray("ADET") << -1 << "0";

        // metin: as the grid shows it; ham: the invariant text; neither trims.
        QTest::newRow("metin, number in the user's notation")
            << "metin" << QByteArray("MIKTAR") << 0 << "1234,6";
        QTest::newRow("metin, text untouched")
            << "metin" << QByteArray("ADI") << 0 << " Yağ filtresi ";
        QTest::newRow("metin, null") << "metin" << QByteArray("ADI") << 1 << "";
        QTest::newRow("metin, missing field") << "metin" << QByteArray("YOK") << 0 << "";
        QTest::newRow("metin, negative row") << "metin" << QByteArray("ADI") << -1 << "";
        QTest::newRow("ham, number invariant") << "ham" << QByteArray("MIKTAR") << 0 << "1234.6";
        QTest::newRow("ham, text untouched") << "ham" << QByteArray("ADI") << 0 << " Yağ filtresi ";
        QTest::newRow("ham, boolean") << "ham" << QByteArray("SEC") << 0 << "True";
        QTest::newRow("ham, null") << "ham" << QByteArray("MIKTAR") << 1 << "";
        QTest::newRow("ham, missing field") << "ham" << QByteArray("YOK") << 0 << "";

        // metinVeyaSayi: numeric fields through the given notation, the rest invariant.
        QTest::newRow("metinVeyaSayi, float")
            << "metinVeyaSayi" << QByteArray("MIKTAR") << 0 << "<1234.6>";
        QTest::newRow("metinVeyaSayi, integer")
            << "metinVeyaSayi" << QByteArray("ADET") << 0 << "<7>";
        QTest::newRow("metinVeyaSayi, text")
            << "metinVeyaSayi" << QByteArray("ADI") << 0 << " Yağ filtresi ";
        QTest::newRow("metinVeyaSayi, boolean is no number")
            << "metinVeyaSayi" << QByteArray("SEC") << 0 << "True";
        QTest::newRow("metinVeyaSayi, null number")
            << "metinVeyaSayi" << QByteArray("MIKTAR") << 1 << "";
        QTest::newRow("metinVeyaSayi, missing field")
            << "metinVeyaSayi" << QByteArray("YOK") << 0 << "";

        // dolu: the cell holds a value; sayiVar: and the field is numeric.
        QTest::newRow("dolu") << "dolu" << QByteArray("MIKTAR") << 0 << "evet";
        QTest::newRow("dolu, empty text is a value") << "dolu" << QByteArray("ADI") << 2 << "evet";
        QTest::newRow("dolu, null") << "dolu" << QByteArray("MIKTAR") << 1 << "hayır";
        QTest::newRow("dolu, missing field") << "dolu" << QByteArray("YOK") << 0 << "hayır";
        QTest::newRow("dolu, negative row") << "dolu" << QByteArray("MIKTAR") << -1 << "hayır";
        QTest::newRow("sayiVar") << "sayiVar" << QByteArray("ADET") << 0 << "evet";
        QTest::newRow("sayiVar, text field") << "sayiVar" << QByteArray("ADI") << 0 << "hayır";
        QTest::newRow("sayiVar, boolean field") << "sayiVar" << QByteArray("SEC") << 0 << "hayır";
        QTest::newRow("sayiVar, null") << "sayiVar" << QByteArray("MIKTAR") << 1 << "hayır";
        QTest::newRow("sayiVar, missing field") << "sayiVar" << QByteArray("YOK") << 0 << "hayır";
    }

    // Each case is read with the name given both ways the callers write it.
    void okur()
    {
        QFETCH(QString, okuyucu);
        QFETCH(QByteArray, alan);
        QFETCH(int, satir);
        QFETCH(QString, beklenen);
        LocalDataset ds;
        fillLines(ds);
        QCOMPARE(oku(okuyucu, ds, satir, alan.constData()), beklenen);
        QCOMPARE(oku(okuyucu, ds, satir, QString::fromLatin1(alan)), beklenen);
    }
};

QTEST_GUILESS_MAIN(TestAlanOku)
#include "test_alanoku.moc"
