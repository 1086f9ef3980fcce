// Reading a workshop's part list (pasted text and files) and matching its codes, without a
// display and without a server.

#include "dataset/localdataset.h"
#include "quickorder/kodeslestir.h"
#include "quickorder/listedosyasi.h"
#include "quickorder/siparislistesi.h"
#include "tests/quickorder/listedosyasi_yardim.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace dorava;
using namespace dorava::test;

namespace {

// A line as the test expects it: "KOD=MIKTAR", or "KOD!part of the error".
QStringList ozet(const ListeSonucu &l)
{
    // Entries keep the order of l.satirlar, so the tests also check that lines come back in input
    // order and that merged duplicates leave a single entry. An entry with an error never shows
    // its quantity, so only the code and error text are compared.
    QStringList out;
    for (const ListeSatiri &s : l.satirlar) {
        if (s.hata.isEmpty())
            out << QStringLiteral("%1=%2").arg(s.kod).arg(s.miktar);
        else
            out << QStringLiteral("%1!%2").arg(s.kod, s.hata);
    }
    return out;
}

// Compares with `beklenen`, where an error only needs to start with the text given.
bool uyar(const QStringList &gercek, const QStringList &beklenen)
{
    // A length mismatch fails at once, which catches a parser that drops or adds lines before any
    // entry is compared.
    if (gercek.size() != beklenen.size())
        return false;
    for (int i = 0; i < gercek.size(); ++i) {
        // The '!' alone picks the rule. An expected entry holding it is a prefix check, so
        // "DEF456!Miktar tam sayı olmalı" accepts any longer error text that starts that way.
        // Every other entry must match exactly.
        if (beklenen[i].contains(u'!') ? !gercek[i].startsWith(beklenen[i])
                                       : gercek[i] != beklenen[i])
            return false;
    }
    return true;
}

// A stock answer: the code fields of a few items.
std::unique_ptr<LocalDataset> stokCevabi()
{
    // Column 0 is the integer stock number and every other column is text. eslesme reads
    // integer(r, 0) so that matched rows are reported as stock numbers rather than row positions.
    auto ds = std::make_unique<LocalDataset>();
    const QStringList alanlar{
        QStringLiteral("STOK_STOKNO"), QStringLiteral("BARKOD"), QStringLiteral("ADI"),
        QStringLiteral("OEM1"),        QStringLiteral("OEM2"),   QStringLiteral("OEM3"),
        QStringLiteral("OEM4"),        QStringLiteral("OEMNO"),  QStringLiteral("URETICIKODU")};
    QList<FieldDef> defs;
    for (const QString &a : alanlar)
        defs << FieldDef(a, a == u"STOK_STOKNO" ? FieldType::Integer : FieldType::Text, 100);
    // Row r of the dataset is satirlar[r]. The sixth row repeats item 2, so the match test can
    // check that an item appearing twice is reported once. Row 3's OEMNO "04152.yzza1" differs
    // from item 2's OEM1 only in case and separator.
    const QList<QStringList> satirlar{
        // stokno, barkod, adi, oem1..4, oemno, ureticikodu
        {"1", "BRK-001", "YAG FILTRESI 04152-YZZA1 UYUMLU", "", "", "", "", "", ""},
        {"2", "BRK-002", "YAG FILTRESI", "04152-YZZA1", "", "", "", "", ""},
        {"3", "BRK-003", "HAVA FILTRESI", "", "", "", "", "04152.yzza1", ""},
        {"4", "BRK-004", "POLEN FILTRESI", "", "", "", "", "", "MANN CU 2939"},
        {"5", "BRK-0041", "FREN BALATASI", "", "", "", "Şİ-77", "", ""},
        {"2", "BRK-002", "YAG FILTRESI", "04152-YZZA1", "", "", "", "", ""},
    };
    // beginFill receives the field list and the row count before any cell is filled. endFill runs
    // only after every cell of every row has been set.
    ds->beginFill(defs, int(satirlar.size()));
    for (int r = 0; r < satirlar.size(); ++r) {
        ds->fillInteger(r, 0, satirlar[r][0].toInt());
        for (int f = 1; f < alanlar.size(); ++f) {
            // Empty strings become null cells rather than empty text, so matching is exercised
            // against real nulls in the unused code columns.
            if (satirlar[r][f].isEmpty())
                ds->fillNull(r, f);
            else
                ds->fillText(r, f, satirlar[r][f]);
        }
    }
    ds->endFill();
    return ds;
}

} // namespace

class TestSiparisListesi : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the pasted text, its expected summary as read by uyar, and whether the parser
    // must report that it skipped a header line.
    void metin_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("beklenen");
        QTest::addColumn<bool>("baslik");

        QTest::newRow("sekme") << QStringLiteral("ABC123\t2\nDEF456\t3")
                               << QStringList{"ABC123=2", "DEF456=3"} << false;
        QTest::newRow("noktalı virgül ve başlık")
            << QStringLiteral("Parça No;Adet\nABC123;2\n") << QStringList{"ABC123=2"} << true;
        QTest::newRow("virgül ve başlık") << QStringLiteral("Kod,Miktar\nABC123,2\nDEF-456,10")
                                          << QStringList{"ABC123=2", "DEF-456=10"} << true;
        // The quantity is taken from the end of the line, so a code holding a blank stays whole.
        // For example, "04152 YZZA1   4" gives code "04152 YZZA1" and quantity 4.
        QTest::newRow("boşluklar; kodda boşluk")
            << QStringLiteral("ABC123 2\n04152 YZZA1   4")
            << QStringList{"ABC123=2", "04152 YZZA1=4"} << false;
        QTest::newRow("boşlukla başlık")
            << QStringLiteral("Kod Miktar\nABC123 2") << QStringList{"ABC123=2"} << true;
        // A comma decimal is accepted only when its fraction is zero: "3,0" gives 3, while "2,5"
        // is refused rather than rounded.
        QTest::newRow("Türkçe ondalık virgül, boşlukla")
            << QStringLiteral("ABC123 3,0\nDEF456 2,5")
            << QStringList{"ABC123=3", "DEF456!Miktar tam sayı olmalı"} << false;
        // With the comma as separator, "DEF456,2,5" must be refused as a fraction. It is not read
        // as quantity 2 with a stray field.
        QTest::newRow("virgül ayırıcıda tırnaksız ondalık")
            << QStringLiteral("ABC123,2\nDEF456,2,5\nGHI789,4")
            << QStringList{"ABC123=2", "DEF456!Miktar tam sayı olmalı", "GHI789=4"} << false;
        // A separator inside quotes belongs to the field, and a doubled quote is one quote. The
        // quoted "3,0" still reads as 3.
        QTest::newRow("tırnaklı alanlar") << QStringLiteral("\"ABC;1\";\"3,0\"\n\"DE\"\"F\";2")
                                          << QStringList{"ABC;1=3", "DE\"F=2"} << false;
        // The header names pick the columns, so the code comes from the fourth column and the
        // quantity from the third. The leading numbers 1 and 2 are never taken as quantities.
        QTest::newRow("başlık sütunları söyler")
            << QStringLiteral("Sıra;Açıklama;MİKTAR;ÜRÜN KODU\n1;Filtre;2;ABC123\n2;Balata;5;XYZ-9")
            << QStringList{"ABC123=2", "XYZ-9=5"} << true;
        // Empty lines, whitespace-only lines and CRLF endings produce no entries.
        QTest::newRow("boş satırlar ve CRLF")
            << QStringLiteral("\r\n\r\nABC123;2\r\n   \r\nDEF456;1\r\n")
            << QStringList{"ABC123=2", "DEF456=1"} << false;
        // A code with no quantity field, or with an empty one, gets quantity 1.
        QTest::newRow("yalnız kod: 1 adet")
            << QStringLiteral("ABC123\nDEF456;") << QStringList{"ABC123=1", "DEF456=1"} << false;
        // The dot is read as a thousands separator, so "1.000" is 1000 and "12.000" is 12000,
        // which is refused as over the limit. Zero, negative, non-numeric and fractional
        // quantities each get their own error.
        QTest::newRow("kötü miktarlar")
            << QStringLiteral(
                   "AAA111;0\nBBB222;-2\nCCC333;iki\nDDD444;1.000\nEEE555;12.000\nFFF666;1,5")
            << QStringList{"AAA111!Miktar sıfır",      "BBB222!Miktar eksi",
                           "CCC333!Miktar sayı değil", "DDD444=1000",
                           "EEE555!Miktar en çok",     "FFF666!Miktar tam sayı"}
            << false;
        // Case, hyphen, blank and dot are ignored when comparing codes, so the three spellings
        // merge into 2+3+1 = 6. The merged entry keeps the first spelling "abc-123" and its place
        // before XYZ999.
        QTest::newRow("aynı kod üç yazılışla: miktarlar toplanır")
            << QStringLiteral("abc-123;2\nXYZ999;1\nABC 123;3\nABC.123;1")
            << QStringList{"abc-123=6", "XYZ999=1"} << false;
        // The 500-character code is shown cut to 100 characters plus "…". "-.-" has nothing left
        // once separators are dropped, so it gets "Kod yok" rather than "Kod çok kısa".
        QTest::newRow("kısa ve uzun kodlar")
            << (QStringLiteral("AB;1\n") + QString(500, u'X') + QStringLiteral(";1\n-.-;1"))
            << QStringList{"AB!Kod çok kısa", QString(100, u'X') + QStringLiteral("…!Kod çok uzun"),
                           "-.-!Kod yok"}
            << false;
    }

    void metin()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, beklenen);
        QFETCH(bool, baslik);
        const ListeSonucu l = MetniCoz(metin);
        // l.hata is the whole-list error. None of these rows may set it, because their problems
        // belong on single lines.
        QVERIFY2(l.hata.isEmpty(), qPrintable(l.hata));
        // On failure, the actual summary joined by " | " is printed, so a mismatch shows what the
        // parser produced.
        QVERIFY2(uyar(ozet(l), beklenen), qPrintable(ozet(l).join(QStringLiteral(" | "))));
        QCOMPARE(l.baslikAtlandi, baslik);
    }

    // Merged lines say where their quantity came from; line numbers are the text's own.
    void birlesenSatirlarSoylenir()
    {
        const ListeSonucu l = MetniCoz(QStringLiteral("\nabc-123;2\nXYZ999;1\nABC 123;3"));
        QCOMPARE(l.satirlar.size(), 2);
        QCOMPARE(l.satirlar[0].satirNo, 2);
        QCOMPARE(l.satirlar[0].birlesen, QList<int>{4});
        QVERIFY(l.satirlar[0].not_.contains(QStringLiteral("4. satırda")));
        // Merged above the limit: refused, not cut.
        const ListeSonucu fazla = MetniCoz(QStringLiteral("ABC123;9000\nABC123;2000"));
        QCOMPARE(fazla.satirlar.size(), 1);
        QVERIFY(fazla.satirlar[0].hata.startsWith(QStringLiteral("Miktarlar birleşince")));
    }

    // 5 000 lines are read whole and in order; a list above the limit is refused as a whole.
    void uzunListeler()
    {
        QString metin = QStringLiteral("Kod;Adet\n");
        for (int i = 0; i < 5000; ++i)
            metin += QStringLiteral("K%1;%2\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 7 + 1);
        const ListeSonucu l = MetniCoz(metin);
        QCOMPARE(l.satirlar.size(), 5000);
        QCOMPARE(l.satirlar[4999].kod, QStringLiteral("K04999"));
        QCOMPARE(l.satirlar[4999].miktar, 4999 % 7 + 1);
        QCOMPARE(l.satirlar[4999].satirNo, 5001);

        QString cok;
        // One line more than kEnFazlaListeSatiri, with no header. The whole list is refused with
        // no entries, rather than keeping its first kEnFazlaListeSatiri lines.
        for (int i = 0; i < kEnFazlaListeSatiri + 1; ++i)
            cok += QStringLiteral("K%1;1\n").arg(i);
        const ListeSonucu red = MetniCoz(cok);
        QVERIFY(red.satirlar.isEmpty());
        QVERIFY(red.hata.startsWith(QStringLiteral("Liste çok uzun")));
    }

    void normallestir_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("beklenen");
        // Normalising drops separators and blanks, upper-cases the code and folds Turkish letters
        // to ASCII.
        QTest::newRow("ayırıcılar") << "04152-yzza1"
                                    << "04152YZZA1";
        QTest::newRow("nokta ve boşluk") << " a.b c-d "
                                         << "ABCD";
        QTest::newRow("Türkçe harfler") << "şöğüçı"
                                        << "SOGUCI";
        QTest::newRow("büyük Türkçe harfler") << "ŞÖĞÜÇİI"
                                              << "SOGUCII";
        // Lowercase i must give ASCII I, not the dotted İ that a Turkish-locale upper-casing would
        // produce.
        QTest::newRow("küçük i") << "filtre"
                                 << "FILTRE";
    }
    void normallestir()
    {
        QFETCH(QString, kod);
        QFETCH(QString, beklenen);
        QCOMPARE(KodNormallestir(kod), beklenen);
    }

    void eslesme_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QList<int>>("stoknolar");
        // Item 1 only names the code in its description: no match. Item 2 twice in the answer:
        // one match.
        QTest::newRow("OEM ve OEMNO, ayırıcısız yazılmış") << "04152YZZA1" << QList<int>{2, 3};
        QTest::newRow("barkod") << "brk 002" << QList<int>{2};
        QTest::newRow("üretici kodu") << "MANN-CU-2939" << QList<int>{4};
        // "si77" reaches "Şİ-77" only through Turkish folding and separator removal.
        QTest::newRow("Türkçe harfli OEM") << "si77" << QList<int>{5};
        // Matching compares whole normalised field values, so "BRK-00" finds neither "BRK-002" nor
        // "BRK-0041".
        QTest::newRow("kodun parçası eşleşmez") << "BRK-00" << QList<int>{};
        QTest::newRow("açıklamadaki kod eşleşmez") << "UYUMLU" << QList<int>{};
    }
    void eslesme()
    {
        QFETCH(QString, kod);
        QFETCH(QList<int>, stoknolar);
        // A fresh dataset is built per row. KodEslesenSatirlar returns row indices, which are
        // turned into stock numbers through column 0.
        auto ds = stokCevabi();
        QList<int> bulunan;
        for (int r : KodEslesenSatirlar(kod, *ds))
            bulunan << int(ds->integer(r, 0));
        QCOMPARE(bulunan, stoknolar);
    }

    // Files as other programs write them: the list they hold, or a Turkish reason to refuse.
    void dosyalar()
    {
        QTemporaryDir klasor;
        QVERIFY(klasor.isValid());
        // All four files hold the same three lines. The .txt and .xls forms differ in how the
        // third quantity is given, yet all must yield this summary.
        const QStringList beklenen{"04152-YZZA1=2", "ŞİM-7=3", "8691234567890=1"};

        // A .csv from a Turkish Windows spreadsheet: code page 1254, header, semicolons.
        const QString csv = klasor.filePath(QStringLiteral("liste.csv"));
        {
            // If the build cannot encode windows-1254, the test fails here instead of writing the
            // wrong bytes.
            QStringEncoder tr("windows-1254");
            QVERIFY(tr.isValid());
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tr.encode(QStringLiteral(
                "Parça No;Miktar\r\n04152-YZZA1;2\r\nŞİM-7;3\r\n8691234567890;1\r\n")));
        }
        // A .txt in UTF-8 with its byte-order mark, blank-separated.
        const QString txt = klasor.filePath(QStringLiteral("liste.txt"));
        {
            QFile f(txt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The UTF-8 byte-order mark is prepended, so the reader must drop it. Otherwise it
            // would become part of the first code. The third line has no quantity, so "=1" relies
            // on the default.
            f.write("\xEF\xBB\xBF" +
                    QStringLiteral("04152-YZZA1 2\nŞİM-7 3\n8691234567890\n").toUtf8());
        }
        const QString xls = klasor.filePath(QStringLiteral("liste.xls"));
        // Cells mix strings and numbers. The reader must render 8691234567890.0 as "8691234567890"
        // and 3.0 as 3 to reach the same summary.
        xlsYaz(xls, {{QStringLiteral("Parça No"), QStringLiteral("Adet")},
                     {QStringLiteral("04152-YZZA1"), 2},
                     {QStringLiteral("ŞİM-7"), 3.0},
                     {8691234567890.0, 1}});
        const QString xlsx = klasor.filePath(QStringLiteral("liste.xlsx"));
        // xlsxYaz writes the workbook from a Python literal and returns error text, which must be
        // empty before any file is read.
        const QString pyHata =
            xlsxYaz(xlsx, QStringLiteral("[['Parça No', 'Adet'], ['04152-YZZA1', 2],"
                                         " ['ŞİM-7', 3], [8691234567890, 1]]"));
        QVERIFY2(pyHata.isEmpty(), qPrintable(pyHata));

        // Each file is first read into cells by ListeDosyasiOku. Only then is it parsed by
        // HucreleriCoz, so the same parsing rules apply to every format.
        for (const QString &dosya : {csv, txt, xls, xlsx}) {
            const ListeDosyasi d = ListeDosyasiOku(dosya);
            QVERIFY2(d.hata.isEmpty(), qPrintable(dosya + u' ' + d.hata));
            const ListeSonucu l = HucreleriCoz(d.satirlar);
            QVERIFY2(uyar(ozet(l), beklenen), qPrintable(dosya + u' ' + ozet(l).join(u'|')));
        }
    }

    // Each row gives a file name, a Python script that writes sys.argv[1], and the start of the
    // refusal that ListeDosyasiOku must give.
    void kotuDosyalar_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("hazirla"); // python that writes sys.argv[1]
        QTest::addColumn<QString>("hata");
        QTest::newRow("metin ama .xlsx") << "liste.xlsx"
                                         << "open(sys.argv[1], 'w').write('ABC;1\\n')"
                                         << "Dosyanın adı .xlsx diyor ama içi bir metin dosyası";
        // This script saves to '%1'. kotuDosyalar replaces that with sys.argv[1] before running
        // it.
        QTest::newRow("xlsx ama .xls") << "liste.xls"
                                       << "import openpyxl; wb = openpyxl.Workbook(); "
                                          "wb.active.append(['A', 1]); wb.save('%1')"
                                       << "Dosyanın adı .xls diyor ama içi bir sıkıştırılmış";
        QTest::newRow("ikili veri ama .csv")
            << "liste.csv"
            << "open(sys.argv[1], 'wb').write(bytes(range(256)) * 4)"
            << "Dosya bir metin dosyası değil";
        QTest::newRow("bozuk zip")
            << "liste.xlsx"
            << "open(sys.argv[1], 'wb').write(b'PK\\x03\\x04' + b'\\x00' * 200)"
            << "Dosya bir Excel (.xlsx) dosyası değil";
        // Zeros of spaces compress into a small file that expands to about 200 MB. The reader must
        // refuse it by its unpacked size.
        QTest::newRow("sıkıştırma bombası")
            << "bomba.xlsx"
            << "import zipfile\n"
               "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
               "z.writestr('[Content_Types].xml', '<Types/>')\n"
               "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + ' ' * (200 * "
               "1024 * 1024) + '</sheetData></worksheet>')\n"
               "z.close()"
            << "Excel dosyası açıldığında 50 MB'ı geçiyor";
        QTest::newRow("çok satırlı xlsx")
            << "uzun.xlsx"
            << "import openpyxl\n"
               "wb = openpyxl.Workbook(write_only=True); ws = wb.create_sheet()\n"
               "for i in range(20000): ws.append(['K%05d' % i, 1])\n"
               "wb.save(sys.argv[1])"
            << "Dosya çok uzun";
        // One header plus 1,000,000 data lines gives 1.000.001 lines. The message writes the count
        // with dots between thousands.
        QTest::newRow("bir milyon satırlı csv")
            << "uzun.csv"
            << "open(sys.argv[1], 'w').write('Kod;Adet\\n' + 'K12345;1\\n' * 1000000)"
            << "Dosya çok uzun: 1.000.001 satır var";
        QTest::newRow("desteklenmeyen tür") << "liste.pdf"
                                            << "open(sys.argv[1], 'w').write('%PDF')"
                                            << "Bu dosya türü okunmaz";
    }
    void kotuDosyalar()
    {
        QFETCH(QString, ad);
        QFETCH(QString, hazirla);
        QFETCH(QString, hata);
        QTemporaryDir klasor;
        const QString dosya = klasor.filePath(ad);
        // Only the quoted '%1' is replaced; scripts without it run unchanged.
        hazirla.replace(QStringLiteral("'%1'"), QStringLiteral("sys.argv[1]"));
        // "import sys" is prepended because every script reads sys.argv. An empty return means the
        // script ran without error.
        const QString py = pythonCalistir(QStringLiteral("import sys\n") + hazirla, dosya);
        QVERIFY2(py.isEmpty(), qPrintable(py));
        const ListeDosyasi d = ListeDosyasiOku(dosya);
        // A refused file gives no rows at all, not a partial read.
        QVERIFY(d.satirlar.isEmpty());
        QVERIFY2(d.hata.startsWith(hata), qPrintable(d.hata));
    }
};

QTEST_GUILESS_MAIN(TestSiparisListesi)
#include "test_siparislistesi.moc"
