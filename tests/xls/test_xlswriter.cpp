// The .xls writer, checked by reading its files back with libfreexl.

#include "dataset/localdataset.h"
#include "tests/support/zonescope.h"
#include "tests/xls/freexlreader.h"
#include "xls/datasetsheet.h"
#include "xls/xlswriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace dorava;
using dorava::test::FreeXlReader;
using dorava::test::XlsCell;
using dorava::test::ZoneScope;

namespace {

// A table given by captions, formats and a cell function.
class FunctionSource : public xls::SheetSource {
public:
    // Each caption makes one column, so the captions alone set the column count.
    QStringList captions;
    QList<xls::ColumnFormat> formats;
    int rows = 0;
    // Called for each data cell with row and column. A test can make it throw to stand for a
    // source that fails.
    std::function<QVariant(int, int)> cell;

    int columnCount() const override { return int(captions.size()); }
    QString caption(int c) const override { return captions.value(c); }
    xls::ColumnFormat format(int c) const override
    {
        // formats may be shorter than captions; QList::value supplies General for any column
        // without an entry.
        return formats.value(c, xls::ColumnFormat::General);
    }
    int rowCount() const override { return rows; }
    QVariant value(int r, int c) const override { return cell(r, c); }
};

} // namespace

class TestXlsWriter : public QObject {
    Q_OBJECT
private slots:
    void nativeCellTypes();
    void dateTimesKeepTheirWallClock_data();
    void dateTimesKeepTheirWallClock();
    void textsOtherReadersCannotDecodeAreMadeReadable_data();
    void textsOtherReadersCannotDecodeAreMadeReadable();
    void rowsBeyondTheSheetLimitContinueOnNewSheets();
    void longAndManyStringsSurviveRecordSplits();
    void recordsAndStringIndexFollowTheFormat();
    void emptyTableGivesHeaderOnly();
    void severalNamedTablesInOneWorkbook();
    void plainDatasetAsSheet();
    void failureKeepsTheExistingFile();
    void unwritableFolderNamesTheFile();
};

// Found by fuzzing: each of these made libfreexl see no sheet at all.
void TestXlsWriter::textsOtherReadersCannotDecodeAreMadeReadable_data()
{
    // Each row gives the one value written and the text freexl must return. A string value is also
    // used as the caption, so headers are checked too.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("read");
    // A lone surrogate must read back as U+FFFD with its neighbours kept, while a proper surrogate
    // pair stays one character.
    QTest::newRow("unpaired high surrogate")
        << QVariant(QStringLiteral("A") + QChar(0xD8D8) + QStringLiteral("B"))
        << QStringLiteral("A\uFFFDB");
    QTest::newRow("unpaired low surrogate")
        << QVariant(QString(QChar(0xDC01))) << QStringLiteral("\uFFFD");
    QTest::newRow("pair kept") << QVariant(QStringLiteral("\U0001F600"))
                               << QStringLiteral("\U0001F600");
    // Julian day 0 falls in 4714 BC in the proleptic Gregorian calendar, which Qt writes as year
    // -4714.
    QTest::newRow("date before year 1")
        << QVariant(QDate::fromJulianDay(0)) << QStringLiteral("-4714-11-24");
    QTest::newRow("date and time before year 1")
        << QVariant(QDateTime(QDate::fromJulianDay(0), QTime(1, 2, 3)))
        << QStringLiteral("-4714-11-24T01:02:03");
    QTest::newRow("date after 9999")
        << QVariant(QDate(10000, 1, 1)) << QStringLiteral("10000-01-01");
    QTest::newRow("date and time after 9999")
        << QVariant(QDateTime(QDate(12345, 6, 7), QTime(8, 9, 10)))
        << QStringLiteral("12345-06-07T08:09:10");
}

void TestXlsWriter::textsOtherReadersCannotDecodeAreMadeReadable()
{
    QFETCH(QVariant, value);
    QFETCH(QString, read);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.xls"));
    FunctionSource src;
    // A date value gets a plain caption, since only strings are checked in the header.
    src.captions = {value.typeId() == QMetaType::QString ? value.toString()
                                                         : QStringLiteral("Tarih")};
    src.rows = 1;
    // Captures value by reference, which is valid because the lambda is used only inside
    // writeWorkbook below.
    src.cell = [&](int, int) { return value; };
    xls::writeWorkbook(file, src);
    FreeXlReader x(file);
    QVERIFY(x.ok());
    QCOMPARE(x.sheetCount(), 1);
    QVERIFY(x.select(0));
    // Row 1 is the data row beneath the caption.
    QCOMPARE(x.cell(1, 0).value.toString(), read);
    if (value.typeId() == QMetaType::QString)
        QCOMPARE(x.cell(0, 0).value.toString(), read);
}

void TestXlsWriter::nativeCellTypes()
{
    QTemporaryDir dir;
    // The non-ASCII file name checks that the path reaches both the writer and freexl intact.
    const QString file = dir.filePath(QStringLiteral("tür.xls"));
    FunctionSource src;
    src.captions = {QStringLiteral("Açıklama"), QStringLiteral("Tutar"),
                    QStringLiteral("Adet"),     QStringLiteral("Tarih"),
                    QStringLiteral("Zaman"),    QStringLiteral("Saat"),
                    QStringLiteral("Seç"),      QString()};
    // Only the first two columns get formats; the rest fall back to General through format().
    src.formats = {xls::ColumnFormat::General, xls::ColumnFormat::Money};
    src.rows = 3;
    src.cell = [](int r, int c) -> QVariant {
        if (r == 2)
            return {}; // a row of nulls stays empty
        switch (c) {
        case 0:
            // Row 1's empty string must leave an empty cell, which is checked below as Null at
            // sheet row 2.
            return r == 0 ? QStringLiteral("Şanzıman dişlisi ĞÜŞİÖÇ ğüşıöç") : QString();
        case 1:
            return r == 0 ? 1234.5 : -0.25;
        case 2:
            // A qlonglong and an int must both come out as numbers.
            return r == 0 ? QVariant(qlonglong(42)) : QVariant(-7);
        case 3:
            return QDate(2024, 2, 29);
        case 4:
            return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58));
        case 5:
            return QTime(8, 30, 0);
        case 6:
            return r == 0;
        default:
            // Column 7 has an empty caption and holds NaN in both data rows; all of its cells must
            // read as Null.
            return std::numeric_limits<double>::quiet_NaN();
        }
    };
    xls::writeWorkbook(file, src);

    FreeXlReader x(file);
    QVERIFY2(x.ok(), qPrintable(QString::number(x.status())));
    // freexl must recognise the file as BIFF8.
    QCOMPARE(x.info(FREEXL_BIFF_VERSION), unsigned(FREEXL_BIFF_VER_8));
    QCOMPARE(x.sheetCount(), 1);
    QCOMPARE(x.sheetName(0), QStringLiteral("Sayfa1"));
    QVERIFY(x.select(0));
    // Four rows are expected: header, two data rows and the all-null third row, which still counts
    // toward the dimensions.
    QCOMPARE(x.dimensions().first, 4u);
    QCOMPARE(x.dimensions().second, 8);

    for (int c = 0; c < 7; ++c)
        QCOMPARE(x.text(0, c), src.captions[c]);
    QCOMPARE(x.cell(0, 7).kind, XlsCell::Null); // empty caption

    QCOMPARE(x.text(1, 0), QStringLiteral("Şanzıman dişlisi ĞÜŞİÖÇ ğüşıöç"));
    const XlsCell money = x.cell(1, 1);
    // The money value may be stored as an integer or as a double, so either kind is accepted.
    QVERIFY(money.kind == XlsCell::Double || money.kind == XlsCell::Int);
    QCOMPARE(money.value.toDouble(), 1234.5);
    QCOMPARE(x.number(2, 1), -0.25);
    QCOMPARE(x.number(1, 2), 42.0);
    QCOMPARE(x.number(2, 2), -7.0);
    QCOMPARE(x.cell(1, 3).kind, XlsCell::Date);
    QCOMPARE(x.text(1, 3), QStringLiteral("2024-02-29"));
    QCOMPARE(x.cell(1, 4).kind, XlsCell::DateTime);
    // Here freexl separates date and time with a space. The out-of-range values in the test above
    // come back as text, with a T.
    QCOMPARE(x.text(1, 4), QStringLiteral("2023-12-31 23:59:58"));
    QCOMPARE(x.cell(1, 5).kind, XlsCell::Time);
    QCOMPARE(x.text(1, 5), QStringLiteral("08:30:00"));
    // Booleans read back as the numbers 1 and 0.
    QCOMPARE(x.number(1, 6), 1.0);
    QCOMPARE(x.number(2, 6), 0.0);
    QCOMPARE(x.cell(1, 7).kind, XlsCell::Null); // not a number
    QCOMPARE(x.cell(2, 0).kind, XlsCell::Null); // empty text
    for (int c = 0; c < 8; ++c)
        QCOMPARE(x.cell(3, c).kind, XlsCell::Null);
}

// Date-times on the days the clocks changed, in zones that changed at midnight, as a dataset
// hands them over and as a local value: the cell holds the date and time as they were.
void TestXlsWriter::dateTimesKeepTheirWallClock_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("read");

    const QByteArray saoPaulo("America/Sao_Paulo"), istanbul("Europe/Istanbul");
    // The row names place these times in a skipped hour. A round trip through the local zone could
    // shift them, but the read text must equal the time as given.
    QTest::newRow("Sao Paulo, midnight skipped")
        << saoPaulo << QDate(2018, 11, 4) << QTime(0, 0) << QStringLiteral("2018-11-04 00:00:00");
    QTest::newRow("Sao Paulo, inside the skipped hour")
        << saoPaulo << QDate(2018, 11, 4) << QTime(0, 30, 15)
        << QStringLiteral("2018-11-04 00:30:15");
    QTest::newRow("Istanbul 2016, skipped hour")
        << istanbul << QDate(2016, 3, 27) << QTime(3, 15) << QStringLiteral("2016-03-27 03:15:00");
    QTest::newRow("Istanbul 1964, midnight skipped")
        << istanbul << QDate(1964, 5, 15) << QTime(0, 0) << QStringLiteral("1964-05-15 00:00:00");
    // Kept as text: the text carries no zone either.
    QTest::newRow("before March 1900")
        << istanbul << QDate(1899, 12, 29) << QTime(6, 0) << QStringLiteral("1899-12-29T06:00:00");
}

void TestXlsWriter::dateTimesKeepTheirWallClock()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(QString, read);
    // The rows only mean something with the zone in effect, so failing to set it fails the row.
    const ZoneScope scope(zone.constData());
    QVERIFY2(scope.ok(), qPrintable(scope.problem()));

    LocalDataset ds;
    ds.beginFill({{QStringLiteral("ZAMAN"), FieldType::DateTime}}, 1);
    ds.fillDateTime(0, 0, day, time);
    ds.endFill();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zaman.xls"));
    FunctionSource src;
    src.captions = {QStringLiteral("Veri"), QStringLiteral("Yerel")};
    src.rows = 1;
    // Column 0 passes the value as the dataset returns it; column 1 passes a QDateTime built in
    // the local zone. Both must read back the same.
    src.cell = [&](int, int c) -> QVariant {
        return c == 0 ? ds.value(0, 0) : QVariant(QDateTime(day, time));
    };
    xls::writeWorkbook(file, src);

    FreeXlReader x(file);
    QVERIFY(x.ok() && x.select(0));
    // Before 1 March 1900, both columns must be Text; from that day on they must be DateTime. In
    // both cases the text must match.
    const auto kind = day < QDate(1900, 3, 1) ? XlsCell::Text : XlsCell::DateTime;
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(x.cell(1, c).kind, kind);
        QCOMPARE(x.cell(1, c).value.toString(), read);
    }
}

void TestXlsWriter::rowsBeyondTheSheetLimitContinueOnNewSheets()
{
    // 70 000 rows of eight columns make a file whose allocation table outgrows the compound
    // file header, so this also covers the table's extension sectors.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("büyük.xls"));
    FunctionSource src;
    for (int c = 0; c < 8; ++c)
        src.captions << QStringLiteral("K%1").arg(c);
    // 70000 rows exceed the 65536 rows of a BIFF8 sheet.
    src.rows = 70000;
    src.cell = [](int r, int c) -> QVariant {
        if (c == 0)
            return QStringLiteral("satır %1").arg(r);
        return double(r) * 10 + c;
    };
    xls::writeWorkbook(file, src);
    // The header lists 109 FAT sectors, each mapping 128 sectors of 512 bytes. So a file over 109
    // * 128 * 512 = 7,143,424 bytes needs more FAT sectors than the header can list.
    QVERIFY(QFileInfo(file).size() > 109 * 128 * 512);

    FreeXlReader x(file);
    QVERIFY2(x.ok(), qPrintable(QString::number(x.status())));
    QCOMPARE(x.sheetCount(), 2);
    QCOMPARE(x.sheetName(1), QStringLiteral("Sayfa2"));

    QVERIFY(x.select(0));
    // The first sheet is full: the header plus data rows 0 to 65534.
    QCOMPARE(x.dimensions().first, 65536u);
    QCOMPARE(x.text(0, 3), QStringLiteral("K3"));
    QCOMPARE(x.text(1, 0), QStringLiteral("satır 0"));
    QCOMPARE(x.text(65535, 0), QStringLiteral("satır 65534"));
    // Data row 65534, column 7: 65534 * 10 + 7 = 655347.
    QCOMPARE(x.number(65535, 7), 655347.0);

    QVERIFY(x.select(1));
    // The remaining 70000 - 65535 = 4465 rows, plus a repeated header, make 4466.
    QCOMPARE(x.dimensions().first, 70000u - 65535u + 1u);
    QCOMPARE(x.text(0, 0), QStringLiteral("K0"));
    QCOMPARE(x.text(1, 0), QStringLiteral("satır 65535"));
    // Data row 65535, column 1: 65535 * 10 + 1 = 655351.
    QCOMPARE(x.number(1, 1), 655351.0);
    // Sheet row 4465 holds data row 65535 + 4464 = 69999.
    QCOMPARE(x.text(4465, 0), QStringLiteral("satır 69999"));
}

void TestXlsWriter::longAndManyStringsSurviveRecordSplits()
{
    // Texts of varied lengths, some needing two bytes per character and some one, so that
    // strings straddle the string table's record boundaries in both encodings; two texts are
    // longer than a whole record. (libfreexl cannot read a text spread over three or more
    // records, which the format allows, so the longest texts here span two.)
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("metin.xls"));
    auto textFor = [](int r) -> QString {
        // 6000 two-byte characters make 12000 bytes and 9000 one-byte characters make 9000 bytes.
        // Both are over 8224 bytes but under two records' worth.
        if (r == 0)
            return QString(6000, QChar(u'ş'));
        if (r == 1)
            return QString(9000, QChar(u'a'));
        const QString piece = (r % 3 == 0) ? QStringLiteral("Ölçü ") : QStringLiteral("abcde ");
        // Every other row repeats a piece 1 to 97 times and ends with the row number, so lengths
        // vary and no two texts are equal. Every third row uses the piece with accented letters.
        return piece.repeated(r % 97 + 1) + QString::number(r);
    };
    FunctionSource src;
    src.captions = {QStringLiteral("Metin")};
    src.rows = 3000;
    src.cell = [&](int r, int) -> QVariant { return textFor(r); };
    xls::writeWorkbook(file, src);

    FreeXlReader x(file);
    QVERIFY2(x.ok(), qPrintable(QString::number(x.status())));
    QVERIFY(x.select(0));
    // Source row r is sheet row r + 1, below the caption.
    for (int r = 0; r < src.rows; ++r)
        QCOMPARE(x.text(unsigned(r + 1), 0), textFor(r));
}

namespace {
// Little-endian reads, the byte order of compound files and BIFF records.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16);
}

// The Workbook stream of a compound file, following its allocation chain.
QByteArray workbookStream(const QByteArray &file)
{
    // Header offset 44 holds the number of FAT sectors, and offset 76 starts the 109 slots that
    // name them. Only those slots are read.
    const quint32 fatSectors = u32(file, 44);
    QList<quint32> fat;
    for (quint32 i = 0; i < fatSectors && i < 109; ++i) {
        // Sector n starts at byte 512 + n * 512, after the 512-byte header.
        const qsizetype at = 512 + qsizetype(u32(file, 76 + 4 * i)) * 512;
        for (int k = 0; k < 128; ++k)
            fat.append(u32(file, at + 4 * k));
    }
    // Offset 48 names the first directory sector. Directory entries are 128 bytes each, so the
    // Workbook is looked for in the second one.
    const qsizetype dir = 512 + qsizetype(u32(file, 48)) * 512;
    const qsizetype entry = dir + 128; // entry 0 is the root
    // Only the first 8 UTF-16 units of the entry's name are compared, which is the length of
    // "Workbook".
    if (QString::fromUtf16(reinterpret_cast<const char16_t *>(file.constData() + entry), 8) !=
        QStringLiteral("Workbook"))
        return {};
    // Offsets 116 and 120 of a directory entry hold the stream's first sector and its byte size.
    quint32 sector = u32(file, entry + 116);
    const quint32 size = u32(file, entry + 120);
    QByteArray out;
    // Sector numbers from 0xFFFFFFFA up are chain markers and end the walk. A sector beyond the
    // table gets the default 0xFFFFFFFE, which ends it too.
    while (sector < 0xFFFFFFFA && out.size() < qsizetype(size)) {
        out += file.mid(512 + qsizetype(sector) * 512, 512);
        sector = fat.value(sector, 0xFFFFFFFE);
    }
    // The last sector is read whole, so the stream is cut to its stated size.
    out.truncate(size);
    return out;
}
} // namespace

void TestXlsWriter::recordsAndStringIndexFollowTheFormat()
{
    // What Excel relies on but libfreexl does not check: no record body over 8224 bytes, every
    // sheet offset in BOUNDSHEET pointing at a BOF, and the EXTSST index pointing at the start
    // of the strings it names.
    FunctionSource src;
    src.captions = {QStringLiteral("Metin"), QStringLiteral("Sayı")};
    // 70000 rows make two sheets, so two BOUNDSHEET offsets are checked.
    src.rows = 70000;
    auto textFor = [](int r) -> QString {
        return (r % 2 ? QStringLiteral("Ürün ") : QStringLiteral("item ")).repeated(r % 13 + 1) +
               QString::number(r);
    };
    src.cell = [&](int r, int c) -> QVariant {
        return c == 0 ? QVariant(textFor(r)) : QVariant(r);
    };
    // The file is built in memory only, so no temporary file is needed.
    const QByteArray stream = workbookStream(xls::workbookBytes(src));
    QVERIFY(!stream.isEmpty());

    QList<quint32> sheetOffsets;
    QByteArray extsst;
    QList<qsizetype> recordStarts;
    // Walks the stream one record at a time. Each record has a 2-byte type and a 2-byte length,
    // then its body.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at);
        const quint16 len = u16(stream, at + 2);
        if (type == 0 && len == 0)
            break; // padding after the last sheet
        QVERIFY2(len <= 8224, qPrintable(QString::number(type, 16)));
        recordStarts.append(at);
        // 0x0085 is BOUNDSHEET, whose body starts with the stream offset of the sheet's BOF.
        // 0x00FF is EXTSST.
        if (type == 0x0085)
            sheetOffsets.append(u32(stream, at + 4));
        if (type == 0x00FF)
            extsst = stream.mid(at + 4, len);
        at += 4 + len;
    }
    QCOMPARE(sheetOffsets.size(), 2);
    for (quint32 off : sheetOffsets) {
        QVERIFY(recordStarts.contains(qsizetype(off)));
        // 0x0809 is the BIFF8 BOF. Its body starts 4 bytes in, so offset 6 is the body's second
        // field, the substream type.
        QCOMPARE(u16(stream, off), quint16(0x0809));
        QCOMPARE(u16(stream, off + 6), quint16(0x0010)); // a worksheet
    }
    QVERIFY(!extsst.isEmpty());
    // EXTSST starts with the number of strings per bucket. It then has 8 bytes per bucket: a
    // stream offset, an offset within the record, and two unused bytes.
    const int perBucket = u16(extsst, 0);
    const int buckets = int((extsst.size() - 2) / 8);
    // More than one bucket shows that the index spans the strings. 128 is the most the record may
    // hold.
    QVERIFY(buckets > 1 && buckets <= 128);
    // Distinct strings in the order of first use: the captions, then the texts of the rows.
    for (int b = 0; b < buckets; ++b) {
        // Bucket b names string b * perBucket. Strings 0 and 1 are the captions, and string i from
        // 2 on is textFor(i - 2). This holds because every row text is distinct and none equals a
        // caption.
        const int i = b * perBucket;
        const QString expected = i < 2 ? src.captions[i] : textFor(i - 2);
        const quint32 ib = u32(extsst, 2 + 8 * b);
        const quint16 cb = u16(extsst, 6 + 8 * b);
        // ib must point at the string's character count, and ib - cb at the start of the record
        // that holds it.
        QCOMPARE(u16(stream, ib), quint16(expected.size()));
        QVERIFY(recordStarts.contains(qsizetype(ib) - cb));
    }
}

void TestXlsWriter::emptyTableGivesHeaderOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("boş.xls"));
    FunctionSource src;
    src.captions = {QStringLiteral("Sipariş Tarihi"), QStringLiteral("Miktar")};
    // With rows left at 0, only the caption row is written, and the dimensions report one row.
    src.cell = [](int, int) { return QVariant(); };
    xls::writeWorkbook(file, src);
    FreeXlReader x(file);
    QVERIFY(x.ok());
    QCOMPARE(x.sheetCount(), 1);
    QVERIFY(x.select(0));
    QCOMPARE(x.dimensions().first, 1u);
    QCOMPARE(x.text(0, 0), QStringLiteral("Sipariş Tarihi"));
}

void TestXlsWriter::severalNamedTablesInOneWorkbook()
{
    // Two tables under their own names; a name the format forbids is mended, a name taken twice
    // and the rows past a sheet's limit get numbered sheets; the strings of all of them share
    // one table, so a text met in both must read right in both.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("özet.xls"));
    FunctionSource ozet;
    ozet.captions = {QStringLiteral("Dilim"), QStringLiteral("Tutar")};
    ozet.formats = {xls::ColumnFormat::General, xls::ColumnFormat::Money};
    ozet.rows = 2;
    ozet.cell = [](int r, int c) -> QVariant {
        return c == 0 ? QVariant(r ? QStringLiteral("90+ Gün") : QStringLiteral("Ortak"))
                      : QVariant(1234.5 * (r + 1));
    };
    FunctionSource belgeler;
    belgeler.captions = {QStringLiteral("Evrak"), QStringLiteral("Dilim")};
    belgeler.rows = 70000;
    belgeler.cell = [](int r, int c) -> QVariant {
        return c == 0 ? QVariant(QStringLiteral("E%1").arg(r)) : QVariant(QStringLiteral("Ortak"));
    };
    // The first name holds the characters [ ] : / that sheet names may not contain. The second
    // name is used twice, and the last entry has no name.
    xls::writeWorkbook(file, {{QStringLiteral("Yaşlandırma [özet]: 1/2"), &ozet},
                              {QStringLiteral("Açık Belgeler"), &belgeler},
                              {QStringLiteral("Açık Belgeler"), &ozet},
                              {QString(), &ozet}});

    FreeXlReader x(file);
    QVERIFY2(x.ok(), qPrintable(QString::number(x.status())));
    // belgeler's 70000 rows fill "Açık Belgeler" and spill into "Açık Belgeler2". The repeated
    // name then gets "Açık Belgeler3", and the unnamed entry gets "Sayfa1": five sheets in all.
    QCOMPARE(x.sheetCount(), 5);
    // Each forbidden character becomes an underscore.
    const QStringList names{QStringLiteral("Yaşlandırma _özet__ 1_2"),
                            QStringLiteral("Açık Belgeler"), QStringLiteral("Açık Belgeler2"),
                            QStringLiteral("Açık Belgeler3"), QStringLiteral("Sayfa1")};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(x.sheetName(i), names[i]);
    QVERIFY(x.select(0));
    QCOMPARE(x.text(1, 0), QStringLiteral("Ortak"));
    // Sheet row 2 is data row 1: 1234.5 * 2 = 2469.
    QCOMPARE(x.number(2, 1), 2469.0);
    QVERIFY(x.select(2));
    QCOMPARE(x.text(1, 0), QStringLiteral("E65535"));
    // "Ortak" occurs in both tables, so it must read right in the second one as well as the first.
    QCOMPARE(x.text(1, 1), QStringLiteral("Ortak"));
    QVERIFY(x.select(3));
    QCOMPARE(x.text(2, 0), QStringLiteral("90+ Gün"));
}

void TestXlsWriter::plainDatasetAsSheet()
{
    QTemporaryDir dir;
    LocalDataset ds;
    // Only ADI is given a size, 40.
    ds.beginFill({{QStringLiteral("STOKNO"), FieldType::Integer},
                  {QStringLiteral("ADI"), FieldType::Text, 40},
                  {QStringLiteral("TUTAR"), FieldType::Float},
                  {QStringLiteral("TARIH"), FieldType::Date},
                  {QStringLiteral("SEC"), FieldType::Boolean}},
                 2);
    ds.fillInteger(0, 0, 17);
    ds.fillText(0, 1, QStringLiteral("Debriyaj seti"));
    ds.fillNumber(0, 2, 1500.5);
    ds.fillDate(0, 3, QDate(2025, 6, 1));
    ds.fillBoolean(0, 4, true);
    ds.fillInteger(1, 0, 18); // the rest of row 1 stays null
    ds.endFill();
    const QString file = dir.filePath(QStringLiteral("veri.xls"));
    xls::writeWorkbook(file, xls::DatasetSheetSource(ds));
    FreeXlReader x(file);
    QVERIFY(x.ok() && x.select(0));
    // The header plus two rows, even though row 2 is null after its first cell.
    QCOMPARE(x.dimensions().first, 3u);
    QCOMPARE(x.text(0, 2), QStringLiteral("TUTAR"));
    QCOMPARE(x.number(1, 0), 17.0);
    QCOMPARE(x.text(1, 1), QStringLiteral("Debriyaj seti"));
    QCOMPARE(x.number(1, 2), 1500.5);
    // A Date field reads back as freexl's ISO text.
    QCOMPARE(x.text(1, 3), QStringLiteral("2025-06-01"));
    // Boolean true is written as 1.
    QCOMPARE(x.number(1, 4), 1.0);
    QCOMPARE(x.number(2, 0), 18.0);
    for (int c = 1; c < 5; ++c)
        QCOMPARE(x.cell(2, c).kind, XlsCell::Null);
}

void TestXlsWriter::failureKeepsTheExistingFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rapor.xls"));
    FunctionSource good;
    good.captions = {QStringLiteral("A")};
    good.rows = 1;
    good.cell = [](int, int) { return QVariant(QStringLiteral("eski")); };
    xls::writeWorkbook(file, good);
    // The good file's bytes, compared after the failed write.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // A source that fails while the sheet is being written.
    FunctionSource bad;
    bad.captions = {QStringLiteral("A")};
    bad.rows = 10;
    int calls = 0;
    bad.cell = [&](int, int) -> QVariant {
        // The first 15 reads succeed. There are only ten cells, yet a throw is expected, so the
        // test relies on the writer reading cells more than once.
        if (++calls > 15)
            throw std::runtime_error("okuma hatası");
        return QStringLiteral("yeni");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, xls::writeWorkbook(file, bad));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // No partial or temporary file may be left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rapor.xls")});

    // Overwriting with a good table replaces the content.
    good.cell = [](int, int) { return QVariant(QStringLiteral("yeni")); };
    // A later good write must still replace the file.
    xls::writeWorkbook(file, good);
    FreeXlReader x(file);
    QVERIFY(x.ok() && x.select(0));
    QCOMPARE(x.text(1, 0), QStringLiteral("yeni"));
}

void TestXlsWriter::unwritableFolderNamesTheFile()
{
    QTemporaryDir dir;
    FunctionSource src;
    src.captions = {QStringLiteral("A")};
    src.cell = [](int, int) { return QVariant(); };

    const QString missing = dir.filePath(QStringLiteral("yok/klasör/liste.xls"));
    try {
        xls::writeWorkbook(missing, src);
        QFAIL("no error for a missing folder");
    } catch (const std::runtime_error &e) {
        // The message must contain the path in native separators, so the failing file is named.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(missing)), e.what());
    }

    const QString locked = dir.filePath(QStringLiteral("kilitli"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kilitli")));
    // Read and execute only, so no entry can be created inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString target = locked + QStringLiteral("/liste.xls");
    // If the folder still reports itself writable, the failure cannot be produced here.
    if (QFileInfo(locked).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, xls::writeWorkbook(target, src));
    // A failed write leaves no file at the target.
    QVERIFY(!QFile::exists(target));
}

QTEST_GUILESS_MAIN(TestXlsWriter)
#include "test_xlswriter.moc"
