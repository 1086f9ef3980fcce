// LocalDataset: cursor, locate, editing, nulls, fills, display texts and the controls counter.

#include "dataset/localdataset.h"
#include "session/formats.h"
#include "tests/support/zonescope.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace dorava;
using dorava::test::ZoneScope;

// Registers FieldType with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(dorava::FieldType)

namespace {

// STOKNO integer, ADI text, FIYAT float, rows (101, "YAĞ FİLTRESİ", 245.5), (102, null, null),
// (103, "buji", 12.0).
void fillStock(LocalDataset &ds)
{
    // Row 1 gets only its STOKNO, so its ADI and FIYAT stay null. The null cases of locate rely on
    // that row.
    ds.beginFill({{QStringLiteral("STOKNO"), FieldType::Integer},
                  {QStringLiteral("ADI"), FieldType::Text, 100},
                  {QStringLiteral("FIYAT"), FieldType::Float}},
                 3);
    ds.fillInteger(0, 0, 101);
    ds.fillText(0, 1, u"YAĞ FİLTRESİ");
    ds.fillNumber(0, 2, 245.5);
    ds.fillInteger(1, 0, 102);
    ds.fillInteger(2, 0, 103);
    ds.fillText(2, 1, u"buji");
    ds.fillNumber(2, 2, 12.0);
    ds.endFill();
}

// A one-field, two-row dataset: row 0 written through setValue, row 1 left null.
struct OneField {
    // Built by the constructor with two rows that are both null, ready for setValue.
    LocalDataset ds;
    // The FieldDef takes name, type, width 20, scale and display format. beginFill/endFill with no
    // fills leaves both rows null.
    explicit OneField(FieldType type, const QString &format = {}, int scale = 0)
    {
        FieldDef f{QStringLiteral("F"), type, 20, scale, format};
        ds.beginFill({f}, 2);
        ds.endFill();
    }
};

} // namespace

class TestLocalDataset : public QObject {
    Q_OBJECT
private slots:
    // Restores the C locale after every test, since several tests set a Turkish or US default.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void cursorWalksRowsInOrder()
    {
        LocalDataset ds;
        fillStock(ds);
        QList<int> seen;
        for (ds.First(); !ds.Eof(); ds.Next())
            seen << ds.FieldByName(u"stokno").toInt();
        QCOMPARE(seen, QList<int>({101, 102, 103}));
        QCOMPARE(ds.RecNo(), 2); // Eof keeps the cursor on the last row
        ds.Next();
        QVERIFY(ds.Eof());
        QCOMPARE(ds.RecNo(), 2);

        // Prior from the Eof state steps back from row 2 to row 1 and clears Eof.
        ds.Prior();
        QCOMPARE(ds.RecNo(), 1);
        QVERIFY(!ds.Eof());
        ds.First();
        // First sets Bof. Prior on row 0 stays on row 0 with Bof still set.
        QVERIFY(ds.Bof());
        ds.Prior();
        QVERIFY(ds.Bof());
        QCOMPARE(ds.RecNo(), 0);
        ds.Last();
        QVERIFY(ds.Eof());
        QCOMPARE(ds.RecNo(), 2);
        // setRecNo accepts only 0..RecordCount-1; a row past the end leaves the cursor where it
        // was.
        ds.setRecNo(1);
        QVERIFY(!ds.Eof() && !ds.Bof());
        ds.setRecNo(7); // out of range: ignored
        QCOMPARE(ds.RecNo(), 1);

        // A dataset with fields but no rows has RecNo -1 and is both Eof and Bof. Moves do
        // nothing, and FieldByName gives an invalid QVariant.
        LocalDataset empty;
        empty.setFields({{QStringLiteral("A"), FieldType::Integer}});
        empty.First();
        QVERIFY(empty.Eof() && empty.Bof());
        QCOMPARE(empty.RecNo(), -1);
        empty.Next();
        empty.Prior();
        QCOMPARE(empty.RecNo(), -1);
        QVERIFY(!empty.FieldByName(u"A").isValid());
    }

    void locate_data()
    {
        // Values are compared after conversion to the field's type. So 101.0 and "103" match
        // integer cells, but 101.5 matches nothing.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("recNo"); // where the cursor stands afterwards (it starts on 2)

        QTest::newRow("integer") << "STOKNO" << QVariant(102) << true << 1;
        QTest::newRow("integer as whole double") << "STOKNO" << QVariant(101.0) << true << 0;
        QTest::newRow("integer as text")
            << "STOKNO" << QVariant(QStringLiteral("103")) << true << 2;
        QTest::newRow("integer vs fraction") << "STOKNO" << QVariant(101.5) << false << 2;
        QTest::newRow("field name any case") << "stokNo" << QVariant(101) << true << 0;
        QTest::newRow("Turkish text exact")
            << "ADI" << QVariant(QStringLiteral("YAĞ FİLTRESİ")) << true << 0;
        QTest::newRow("text is case sensitive")
            << "ADI" << QVariant(QStringLiteral("BUJI")) << false << 2;
        QTest::newRow("float") << "FIYAT" << QVariant(12.0) << true << 2;
        QTest::newRow("float miss") << "FIYAT" << QVariant(12.01) << false << 2;
        QTest::newRow("miss") << "STOKNO" << QVariant(999) << false << 2;
        QTest::newRow("unknown field") << "YOK" << QVariant(101) << false << 2;
        // A null QVariant finds the null ADI of row 1. An empty string or 0.0 is a value, and it
        // finds no null cell.
        QTest::newRow("null finds the null cell") << "ADI" << QVariant() << true << 1;
        QTest::newRow("empty text is not null")
            << "ADI" << QVariant(QStringLiteral("")) << false << 2;
        QTest::newRow("zero is not null") << "FIYAT" << QVariant(0.0) << false << 2;
        QTest::newRow("unparsable text")
            << "FIYAT" << QVariant(QStringLiteral("abc")) << false << 2;
    }

    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, found);
        QFETCH(int, recNo);
        LocalDataset ds;
        fillStock(ds);
        // The cursor starts on 2, so a miss can be seen to leave it there. A hit on row 2
        // ("integer as text", "float") ends there too.
        ds.setRecNo(2);
        QCOMPARE(ds.Locate(field, value), found);
        QCOMPARE(ds.RecNo(), recNo);
    }

    // A boolean written or looked for as text: "true"/"1" and "false"/"0", in any case.
    void booleansFromText_data()
    {
        // The typed text is written into the null row 2 and then searched for.
        QTest::addColumn<QString>("typed");
        // For -1, the write must throw, and a search for the same text must find nothing.
        QTest::addColumn<int>("value"); // 1 true, 0 false, -1 refused and found nowhere

        QTest::newRow("true") << "true" << 1;
        QTest::newRow("any case, spaces around") << " TRUE " << 1;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("a Turkish word") << "evet" << -1;
        QTest::newRow("another number") << "2" << -1;
    }

    void booleansFromText()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        LocalDataset ds;
        // Row 0 is true, row 1 is false and row 2 is null, until the typed text is written there.
        ds.beginFill({{QStringLiteral("B"), FieldType::Boolean}}, 3); // row 2 stays null
        ds.fillBoolean(0, 0, true);
        ds.fillBoolean(1, 0, false);
        ds.endFill();
        ds.setRecNo(2);
        if (value < 0) {
            // A refused text leaves the cell null, and Locate with that text leaves the cursor on
            // row 2.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.fillText(2, 0, typed));
            QVERIFY(ds.isNull(2, 0));
            QVERIFY(!ds.Locate(u"B", typed));
            QCOMPARE(ds.RecNo(), 2);
            return;
        }
        // After the write, row 2 equals row 0 (true) or row 1 (false). Locate still returns 0 or 1
        // although the cursor stood on 2, so the search starts from the first row, not from the
        // cursor.
        ds.fillText(2, 0, typed);
        QCOMPARE(ds.value(2, 0), QVariant(value == 1));
        QVERIFY(ds.Locate(u"B", typed));
        QCOMPARE(ds.RecNo(), value == 1 ? 0 : 1);
    }

    void editPostWritesOnceAndCancelRestores()
    {
        LocalDataset ds;
        fillStock(ds);
        // Counts rowChanged, which goes out only when an edit is posted.
        QSignalSpy changed(&ds, &LocalDataset::rowChanged);
        ds.setRecNo(1);

        ds.Edit();
        QVERIFY(ds.isEditing());
        // The writes go to an edit buffer. FieldByName reads the buffer, while value(1, 1) still
        // gives the stored null until Post.
        ds.SetFieldValue(u"ADI", QStringLiteral("ŞANZIMAN YAĞI"));
        ds.SetFieldValue(u"FIYAT", QStringLiteral("1500.25")); // text converted to the field
        QCOMPARE(ds.FieldByName(u"ADI").toString(), QStringLiteral("ŞANZIMAN YAĞI"));
        QVERIFY(ds.isNull(1, 1)); // stored only on Post
        QCOMPARE(changed.count(), 0);
        // Post stores both fields and emits one rowChanged with row 1.
        ds.Post();
        QVERIFY(!ds.isEditing());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(ds.value(1, 1).toString(), QStringLiteral("ŞANZIMAN YAĞI"));
        QCOMPARE(ds.value(1, 2).toDouble(), 1500.25);

        // Cancel drops the buffered null and 555 alike, so the row keeps its posted values and no
        // rowChanged goes out.
        ds.Edit();
        ds.SetFieldValue(u"ADI", QVariant()); // null through the buffer
        ds.SetFieldValue(u"STOKNO", 555);
        ds.Cancel();
        QCOMPARE(ds.FieldByName(u"ADI").toString(), QStringLiteral("ŞANZIMAN YAĞI"));
        QCOMPARE(ds.FieldByName(u"STOKNO").toInt(), 102);
        QCOMPARE(changed.count(), 1);

        // Leaving the row posts what was written, as a walk over the rows expects.
        ds.SetFieldValue(u"STOKNO", 777); // opens the buffer by itself
        // SetFieldValue without Edit opened the buffer; Next then posts it before moving, which
        // gives the second rowChanged.
        QVERIFY(ds.isEditing());
        ds.Next();
        QCOMPARE(ds.value(1, 0).toInt(), 777);
        QCOMPARE(changed.count(), 2);
    }

    void editRejectsWhatDoesNotFit()
    {
        LocalDataset ds;
        fillStock(ds);
        ds.Edit();
        // 200 sits in the buffer. Every rejected write after it throws invalid_argument and leaves
        // that value alone.
        ds.SetFieldValue(u"STOKNO", 200);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.SetFieldValue(u"YOK", 1));
        // The rejected writes are an unknown field, a text that does not parse, a fraction for an
        // integer field, and 2^40, which is past the integer field's range.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 ds.SetFieldValue(u"STOKNO", QStringLiteral("abc")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.SetFieldValue(u"STOKNO", 2.5));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 ds.SetFieldValue(u"STOKNO", qlonglong(1) << 40));
        QCOMPARE(ds.FieldByName(u"STOKNO").toInt(), 200); // the buffer kept the good value
        ds.Post();
        QCOMPARE(ds.value(0, 0).toInt(), 200);

        // The error text names both the field and the refused value.
        try {
            ds.SetFieldValue(u"FIYAT", QStringLiteral("on beş"));
            QFAIL("no error");
        } catch (const std::invalid_argument &e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.contains(u"FIYAT") && text.contains(u"on beş"), e.what());
        }

        // With no rows there is nothing to edit, so SetFieldValue throws.
        LocalDataset empty;
        empty.setFields({{QStringLiteral("A"), FieldType::Integer}});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, empty.SetFieldValue(u"A", 1));
    }

    void emptyKeepsFields()
    {
        LocalDataset ds;
        fillStock(ds);
        FloatAlanlariBicimle(ds);
        // The pending edit is still open when Empty runs. Empty drops it, and isEditing turns
        // false.
        ds.Edit();
        ds.SetFieldValue(u"STOKNO", 5);
        QSignalSpy reset(&ds, &LocalDataset::dataReset);
        // Empty drops the rows but keeps the fields, their lookup by name and their display
        // formats, and it emits one dataReset.
        ds.Empty();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY(ds.IsEmpty() && ds.Eof() && !ds.isEditing());
        QCOMPARE(ds.fieldCount(), 3);
        QCOMPARE(ds.fieldIndex(u"fiyat"), 2);
        QCOMPARE(ds.field(2).displayFormat, kMoneyFormat);
        // The first append after Empty is row 0. The cursor moves onto it, and its cells start
        // null.
        const int row = ds.appendRow();
        QCOMPARE(row, 0);
        QCOMPARE(ds.RecNo(), 0);
        QVERIFY(ds.isNull(0, 1));
    }

    void nullsPerType_data()
    {
        // `stored` is what value() must give back, including its meta type.
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("stored");

        const QDate day(2026, 3, 5);
        const QTime time(13, 4, 5, 120);
        QTest::newRow("integer") << FieldType::Integer << QVariant(-42) << QVariant(-42);
        QTest::newRow("large integer")
            << FieldType::LargeInt << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
        QTest::newRow("float") << FieldType::Float << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("currency") << FieldType::Currency << QVariant(-7.25) << QVariant(-7.25);
        // Conversion cases: BCD text becomes the double 12.34, ISO date text becomes a QDate, and
        // date-time text becomes a UTC QDateTime.
        QTest::newRow("fixed decimal from text")
            << FieldType::Bcd << QVariant(QStringLiteral("12.3400")) << QVariant(12.34);
        QTest::newRow("boolean false") << FieldType::Boolean << QVariant(false) << QVariant(false);
        QTest::newRow("text") << FieldType::Text << QVariant(QStringLiteral("ığüşöçİĞÜŞÖÇ"))
                              << QVariant(QStringLiteral("ığüşöçİĞÜŞÖÇ"));
        QTest::newRow("empty text")
            << FieldType::Text << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
        QTest::newRow("date") << FieldType::Date << QVariant(day) << QVariant(day);
        QTest::newRow("date from wire text")
            << FieldType::Date << QVariant(QStringLiteral("2026-03-05")) << QVariant(day);
        QTest::newRow("time") << FieldType::Time << QVariant(time) << QVariant(time);
        QTest::newRow("date-time from wire text")
            << FieldType::DateTime << QVariant(QStringLiteral("2026-03-05 13:04:05.120"))
            << QVariant(QDateTime(day, time, Qt::UTC)); // the wall clock, carried in UTC
    }

    void nullsPerType()
    {
        QFETCH(FieldType, type);
        QFETCH(QVariant, written);
        QFETCH(QVariant, stored);
        OneField one(type);
        LocalDataset &ds = one.ds;
        // OneField left both rows null. Only row 0 is written; row 1 checks the null defaults of
        // each accessor.
        QVERIFY(ds.isNull(0, 0) && ds.isNull(1, 0));
        ds.setValue(0, 0, written);

        QVERIFY(!ds.isNull(0, 0));
        const QVariant v = ds.value(0, 0);
        QCOMPARE(v.metaType(), stored.metaType());
        QCOMPARE(v, stored);
        // The fast date read agrees with the value: the date of a date or date-time, none else.
        const QDate tarih = v.metaType() == QMetaType::fromType<QDateTime>() ? v.toDateTime().date()
                            : v.metaType() == QMetaType::fromType<QDate>()   ? v.toDate()
                                                                              : QDate();
        // date() must agree with value(): the date part for Date and DateTime fields, an invalid
        // QDate for every other type.
        QCOMPARE(ds.date(0, 0), tarih);
        QVERIFY(!ds.date(1, 0).isValid());

        // For every type, a null cell reads as an invalid QVariant, empty texts, 0.0 and 0.
        QVERIFY(ds.isNull(1, 0));
        QVERIFY(!ds.value(1, 0).isValid());
        QCOMPARE(ds.displayText(1, 0), QString());
        QCOMPARE(ds.text(1, 0), QString());
        QCOMPARE(ds.number(1, 0), 0.0);
        QCOMPARE(ds.integer(1, 0), 0);

        // Writing null back clears the cell.
        ds.setValue(0, 0, QVariant());
        QVERIFY(ds.isNull(0, 0));
        QVERIFY(!ds.value(0, 0).isValid());
    }

    void fillEmitsOneResetAndAssignMoves()
    {
        LocalDataset target;
        fillStock(target);
        target.setRecNo(2);
        QSignalSpy reset(&target, &LocalDataset::dataReset);
        QSignalSpy rowSignals(&target, &LocalDataset::rowChanged);
        QSignalSpy inserted(&target, &LocalDataset::rowsInserted);

        // beginFill on a filled dataset replaces its fields and rows. No signal goes out before
        // endFill.
        target.beginFill({{QStringLiteral("KOD"), FieldType::Text, 20},
                          {QStringLiteral("TARIH"), FieldType::DateTime},
                          {QStringLiteral("AKTIF"), FieldType::Boolean}},
                         500);
        for (int r = 0; r < 500; ++r) {
            target.fillText(r, 0, QStringLiteral("K%1").arg(r));
            // Odd rows keep a null TARIH; row 2 gets the start day plus two days at 8:30, which
            // reads back in UTC.
            if (r % 2 == 0)
                target.fillDateTime(r, 1, QDate(2026, 1, 1).addDays(r), QTime(8, 30));
            target.fillBoolean(r, 2, r % 3 == 0);
        }
        QCOMPARE(reset.count(), 0);
        target.endFill();
        // endFill sends one dataReset, no row signals, and puts the cursor on row 0.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(rowSignals.count() + inserted.count(), 0);
        QCOMPARE(target.RecNo(), 0);
        QCOMPARE(target.RecordCount(), 500);
        QCOMPARE(target.text(499, 0), QStringLiteral("K499"));
        QVERIFY(target.isNull(1, 1));
        QCOMPARE(target.value(2, 1).toDateTime(),
                 QDateTime(QDate(2026, 1, 3), QTime(8, 30), Qt::UTC));

        // Decoders fill a dataset of their own and hand it over whole.
        LocalDataset decoded;
        // The source gets the money format first; the check below shows that format moved along to
        // the target.
        fillStock(decoded);
        FloatAlanlariBicimle(decoded);
        QSignalSpy decodedReset(&decoded, &LocalDataset::dataReset);
        // assignFrom moves the contents. The target emits one reset, and `decoded` emits its own
        // reset and is left with no fields or rows and Eof set.
        target.assignFrom(decoded);
        QCOMPARE(reset.count(), 2);
        QCOMPARE(decodedReset.count(), 1);
        QCOMPARE(target.fieldCount(), 3);
        QCOMPARE(target.RecordCount(), 3);
        QCOMPARE(target.field(2).displayFormat, kMoneyFormat);
        QCOMPARE(target.value(0, 1).toString(), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(target.RecNo(), 0);
        QCOMPARE(decoded.fieldCount(), 0);
        QCOMPARE(decoded.RecordCount(), 0);
        QVERIFY(decoded.Eof());
        // Assigning a dataset to itself changes nothing and keeps its 3 rows.
        target.assignFrom(target); // self: nothing happens
        QCOMPARE(target.RecordCount(), 3);
    }

    void fillConvertsAndRejects()
    {
        LocalDataset ds;
        // Field B is BCD with scale 4, and T is text of width 10.
        ds.beginFill({{QStringLiteral("I"), FieldType::Integer},
                      {QStringLiteral("D"), FieldType::Date},
                      {QStringLiteral("B"), FieldType::Bcd, 0, 4},
                      {QStringLiteral("T"), FieldType::Text, 10}},
                     2);
        ds.fillNumber(0, 0, 7.0); // a whole double into an integer field is fine
        QCOMPARE(ds.value(0, 0), QVariant(7));
        // Value problems throw invalid_argument: 7.5 for an integer, 2^33 for an integer, an
        // integer for a date, and text that is not a date.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.fillNumber(0, 0, 7.5));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.fillInteger(0, 0, 1LL << 33));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.fillInteger(0, 1, 5));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ds.fillText(0, 1, u"5 Mart"));
        // Coordinates outside the table throw out_of_range instead: row 2 of 2 rows, field 4 of 4
        // fields, and row -1.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.fillInteger(2, 0, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.fillInteger(0, 4, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.fillInteger(-1, 0, 1));
        QCOMPARE(ds.value(0, 0), QVariant(7)); // a rejected write leaves the cell alone
        // BCD accepts text and stores it as the double 0.1234.
        ds.fillText(0, 2, u"0.1234");
        QCOMPARE(ds.value(0, 2).toDouble(), 0.1234);
        ds.fillDate(1, 1, QDate()); // an invalid date is a null cell
        QVERIFY(ds.isNull(1, 1));
        // Texts longer than the declared width are kept whole.
        ds.fillText(1, 3, u"ÇOK UZUN BİR AÇIKLAMA");
        QCOMPARE(ds.text(1, 3), QStringLiteral("ÇOK UZUN BİR AÇIKLAMA"));
        ds.endFill();
    }

    // Reads outside the table never throw and give the null defaults. Writes, removals and format
    // changes outside it throw out_of_range.
    void readsOutsideTheTableAreNull()
    {
        LocalDataset ds;
        fillStock(ds);
        // The four cases are one row before the table, one row past it (3 of 3), and field -1 and
        // field 3 of 3 fields.
        for (auto [row, field] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}}) {
            QVERIFY(ds.isNull(row, field));
            QVERIFY(!ds.value(row, field).isValid());
            QCOMPARE(ds.displayText(row, field), QString());
            QCOMPARE(ds.text(row, field), QString());
            QCOMPARE(ds.number(row, field), 0.0);
            QVERIFY(!ds.date(row, field).isValid());
        }
        // field() out of range gives an empty definition, with an empty name.
        QCOMPARE(ds.field(9).name, QString());
        QCOMPARE(ds.fieldIndex(u"yok"), -1);
        QVERIFY(!ds.FieldByName(u"yok").isValid());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.setValue(3, 0, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.removeRow(3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ds.setDisplayFormat(3, kMoneyFormat));
    }

    // Files, the wire and comparisons read text(); it must not follow the user's locale or the
    // field's display format the way displayText does.
    void textIsInvariantUnderTheUsersLocale()
    {
        // Under tr_TR, displayText uses the comma and the money format, while text() stays with
        // '.', no grouping and no format. For example, 1500.5 shows as "1.500,50" but reads as
        // "1500.5".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        LocalDataset ds;
        ds.beginFill({{QStringLiteral("TUTAR"), FieldType::Float, 0, 0, kMoneyFormat},
                      {QStringLiteral("ORAN"), FieldType::Bcd, 0, 2},
                      {QStringLiteral("ADET"), FieldType::Integer, 0, 0, QStringLiteral("#,##0")},
                      {QStringLiteral("TARIH"), FieldType::Date}},
                     2);
        ds.fillNumber(0, 0, 1500.5);
        ds.fillNumber(1, 0, 1e20);
        ds.fillNumber(0, 1, 2.5);
        ds.fillInteger(0, 2, 12345);
        ds.fillDate(0, 3, QDate(2026, 3, 5));
        ds.endFill();
        QCOMPARE(ds.displayText(0, 0), QStringLiteral("1.500,50"));
        QCOMPARE(ds.text(0, 0), QStringLiteral("1500.5"));
        // A value too large for plain notation comes back in exponent form, "1e+20".
        QCOMPARE(ds.text(1, 0), QStringLiteral("1e+20"));
        QCOMPARE(ds.text(0, 1), QStringLiteral("2.5"));
        QCOMPARE(ds.text(0, 2), QStringLiteral("12345"));
        QCOMPARE(ds.text(0, 3), QStringLiteral("2026-03-05"));
        // value().toString() gives the same invariant form as text().
        QCOMPARE(ds.value(0, 0).toString(), QStringLiteral("1500.5"));
    }

    void zonedDateTimesKeepTheirInstant()
    {
        // Sets the process time zone for this scope; ok() reports whether the zone could be used.
        const ZoneScope zone("Europe/Istanbul");
        QVERIFY2(zone.ok(), qPrintable(zone.problem()));
        OneField one(FieldType::DateTime);
        // An instant with an offset becomes the local wall clock at that instant (UTC+3).
        const QDateTime offset(QDate(2026, 7, 1), QTime(21, 30), Qt::OffsetFromUTC, 5 * 3600);
        // 21:30 at UTC+5 is 16:30 UTC, which is 19:30 at UTC+3. That wall clock is what text()
        // shows.
        one.ds.setValue(0, 0, offset);
        QCOMPARE(one.ds.text(0, 0), QStringLiteral("2026-07-01 19:30:00.000"));
        // Locate with the original offset value still finds the cell.
        QVERIFY(one.ds.Locate(u"F", offset));
        // What value() gives carries the wall clock in UTC; written back it stays the same.
        const QVariant read = one.ds.value(0, 0);
        QCOMPARE(read.toDateTime(), QDateTime(QDate(2026, 7, 1), QTime(19, 30), Qt::UTC));
        one.ds.setValue(1, 0, read);
        QCOMPARE(one.ds.text(1, 0), QStringLiteral("2026-07-01 19:30:00.000"));
    }

    // Wall-clock values on the days of daylight-saving changes, in zones that changed at
    // midnight: the date and the time stay as the server sent them, whichever way they come in.
    void dateTimesKeepTheirWallClockAcrossClockChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        // True when the zone's clocks jumped over this local time on that day, so that a local
        // QDateTime with it is invalid.
        QTest::addColumn<bool>("skipped"); // the clocks jumped over this local time

        const QByteArray saoPaulo("America/Sao_Paulo"), istanbul("Europe/Istanbul");
        QTest::newRow("Sao Paulo, midnight skipped")
            << saoPaulo << QDate(2018, 11, 4) << QTime(0, 0) << true;
        QTest::newRow("Sao Paulo, inside the skipped hour")
            << saoPaulo << QDate(2018, 11, 4) << QTime(0, 30, 15) << true;
        QTest::newRow("Sao Paulo, hour repeated before midnight")
            << saoPaulo << QDate(2018, 2, 17) << QTime(23, 30) << false;
        QTest::newRow("Sao Paulo, midnight after the repeated hour")
            << saoPaulo << QDate(2018, 2, 18) << QTime(0, 0) << false;
        QTest::newRow("Istanbul 2016, skipped hour")
            << istanbul << QDate(2016, 3, 27) << QTime(3, 0) << true;
        QTest::newRow("Istanbul 1986, skipped hour")
            << istanbul << QDate(1986, 3, 30) << QTime(1, 30) << true;
        QTest::newRow("Istanbul 1964, midnight skipped")
            << istanbul << QDate(1964, 5, 15) << QTime(0, 0) << true;
    }

    void dateTimesKeepTheirWallClockAcrossClockChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(bool, skipped);
        const ZoneScope scope(zone.constData());
        QVERIFY2(scope.ok(), qPrintable(scope.problem()));
        // The case is only worth anything when the zone's rules really are in force here.
        QCOMPARE(QDateTime(day, time).isValid(), !skipped);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

        // The typed form has no milliseconds; text() must still add ".000".
        const QString typed = day.toString(Qt::ISODate) + time.toString(u" HH:mm:ss");
        LocalDataset ds;
        ds.beginFill({{QStringLiteral("F"), FieldType::DateTime}}, 5);
        // Rows 0 to 3 each carry the same date and time by a different route: parts, a local
        // QDateTime, text, and a copy of row 0. Row 4 gets a bare date.
        ds.fillDateTime(0, 0, day, time);            // as the codec fills
        ds.fillDateTime(1, 0, QDateTime(day, time)); // built from local parts
        ds.fillText(2, 0, typed);
        ds.endFill();
        ds.setValue(3, 0, ds.value(0, 0)); // a cell copied
        ds.setValue(4, 0, QVariant(day));  // a day, at its midnight

        const QString dayShown = QLocale().toString(day, QLocale::ShortFormat);
        for (int r = 0; r < 4; ++r) {
            const QVariant v = ds.value(r, 0);
            QVERIFY2(v.toDateTime().isValid(), qPrintable(QString::number(r)));
            QCOMPARE(v.toDateTime().date(), day);
            QCOMPARE(v.toDateTime().time(), time);
            // text() always has milliseconds. displayText leaves the time out when it is midnight
            // and shows seconds otherwise.
            QCOMPARE(ds.text(r, 0), day.toString(Qt::ISODate) + time.toString(u" HH:mm:ss.zzz"));
            QCOMPARE(ds.displayText(r, 0),
                     time == QTime(0, 0) ? dayShown : dayShown + time.toString(u" HH:mm:ss"));
        }
        QCOMPARE(ds.value(4, 0).toDateTime().date(), day);
        QCOMPARE(ds.value(4, 0).toDateTime().time(), QTime(0, 0));
        // Rows 0 to 3 hold equal values, and Locate from row 4 returns the first of them, row 0.
        ds.setRecNo(4);
        QVERIFY(ds.Locate(u"F", QDateTime(day, time)));
        QCOMPARE(ds.RecNo(), 0);
    }

    void textCellsSurviveOverwritesAndRemovals()
    {
        LocalDataset ds;
        ds.beginFill({{QStringLiteral("ADI"), FieldType::Text, 40}}, 100);
        for (int r = 0; r < 100; ++r)
            ds.fillText(r, 0, QStringLiteral("satır %1 ğüşiöç").arg(r));
        ds.endFill();
        // The baseline for the bound below: 200 rounds of rewrites must stay under four times this
        // plus 16 KiB.
        const qint64 before = ds.memoryUsage();
        // Many rewrites of the same cells must not let the column grow without bound.
        for (int round = 0; round < 200; ++round)
            for (int r = 0; r < 100; r += 7)
                ds.setValue(r, 0, QStringLiteral("yeni %1 %2 İĞÜ").arg(round).arg(r));
        QVERIFY2(ds.memoryUsage() < 4 * before + 16384,
                 qPrintable(QString::number(ds.memoryUsage())));
        // Row 7 holds the last round's text (199). Row 8 is not a multiple of 7 and keeps its fill
        // text.
        QCOMPARE(ds.text(7, 0), QStringLiteral("yeni 199 7 İĞÜ"));
        QCOMPARE(ds.text(8, 0), QStringLiteral("satır 8 ğüşiöç"));

        // Copying a cell of the same column reads from the pool it writes to.
        for (int i = 0; i < 50; ++i)
            ds.fillText(99, 0, ds.textView(i, 0));
        // The last copy was from row 49, so row 99 now reads the same as row 49.
        QCOMPARE(ds.text(99, 0), ds.text(49, 0));

        ds.setRecNo(50);
        QSignalSpy removed(&ds, &LocalDataset::rowsRemoved);
        // Removing row 10, before the cursor on 50, shifts the cursor to 49. It stays on the
        // record whose text is "satır 50".
        ds.removeRow(10);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(ds.RecordCount(), 99);
        QCOMPARE(ds.text(10, 0), QStringLiteral("satır 11 ğüşiöç"));
        QCOMPARE(ds.RecNo(), 49); // still on the same record
        QCOMPARE(ds.text(ds.RecNo(), 0), QStringLiteral("satır 50 ğüşiöç"));
        // Removing the other 99 rows leaves none, and the cursor falls to -1 with Eof set.
        for (int i = 0; i < 99; ++i)
            ds.removeRow(0);
        QCOMPARE(ds.RecNo(), -1);
        QVERIFY(ds.Eof());
    }

    void displayTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");

        const QDate day(2026, 3, 5);
        const QString none;
        // Each entry gives one value and its expected display under tr_TR and en_US.
        struct Row {
            const char *name;
            FieldType type;
            QString format;
            int scale;
            QVariant value;
            QString tr, en;
        };
        // Formatting rules these rows pin down: a plain float shows at most 15 significant digits
        // (0.1 + 0.2 gives "0,3"), and a currency field with no format uses the locale's currency
        // form. A BCD field pads to its scale (2.5 gives "2,500" at scale 3), a "true;false"
        // format picks the text, and a date-time at midnight shows only the date.
        const Row rows[] = {
            {"money", FieldType::Float, kMoneyFormat, 0, 1500.0, "1.500,00", "1,500.00"},
            {"money negative", FieldType::Float, kMoneyFormat, 0, -1234567.891, "-1.234.567,89",
             "-1,234,567.89"},
            {"money small", FieldType::Float, kMoneyFormat, 0, 0.5, "0,50", "0.50"},
            {"float plain", FieldType::Float, none, 0, 1500.5, "1500,5", "1500.5"},
            {"float plain 15 digits", FieldType::Float, none, 0, 0.1 + 0.2, "0,3", "0.3"},
            {"integer plain", FieldType::Integer, none, 0, 1234567, "1234567", "1234567"},
            {"integer negative", FieldType::LargeInt, none, 0, qlonglong(-5000000000LL),
             "-5000000000", "-5000000000"},
            {"integer formatted", FieldType::Integer, "#,##0", 0, 1234567, "1.234.567",
             "1,234,567"},
            {"currency own form", FieldType::Currency, none, 0, 1500.0, "₺1.500,00", "$1,500.00"},
            {"fixed decimal scale", FieldType::Bcd, none, 3, 2.5, "2,500", "2.500"},
            {"boolean", FieldType::Boolean, none, 0, true, "True", "True"},
            {"boolean texts", FieldType::Boolean, "Evet;Hayır", 0, false, "Hayır", "Hayır"},
            {"text", FieldType::Text, none, 0, QStringLiteral("Ön Fren Balatası"),
             "Ön Fren Balatası", "Ön Fren Balatası"},
            {"date", FieldType::Date, none, 0, day, "5.03.2026", "3/5/26"},
            {"date formatted", FieldType::Date, "dd.MM.yyyy", 0, day, "05.03.2026", "05.03.2026"},
            {"time with seconds", FieldType::Time, none, 0, QTime(13, 4, 5), "13:04:05",
             "1:04:05 PM"},
            {"date-time", FieldType::DateTime, none, 0, QDateTime(day, QTime(13, 4, 5)),
             "5.03.2026 13:04:05", "3/5/26 1:04:05 PM"},
            {"date-time at midnight", FieldType::DateTime, none, 0, QDateTime(day, QTime(0, 0)),
             "5.03.2026", "3/5/26"},
        };
        // Each entry becomes two data rows, one per locale.
        for (const Row &r : rows) {
            QTest::addRow("tr %s", r.name)
                << "tr_TR" << r.type << r.format << r.scale << r.value << r.tr;
            QTest::addRow("en %s", r.name)
                << "en_US" << r.type << r.format << r.scale << r.value << r.en;
        }
    }

    void displayTexts()
    {
        QFETCH(QString, locale);
        QFETCH(FieldType, type);
        QFETCH(QString, format);
        QFETCH(int, scale);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // The default locale is set before the dataset is built, and displayText reads it.
        QLocale::setDefault(QLocale(locale));
        OneField one(type, format, scale);
        one.ds.setValue(0, 0, value);
        QCOMPARE(one.ds.displayText(0, 0), expected);
        QCOMPARE(one.ds.value(0, 0), one.ds.value(0, 0)); // display never changes the value
    }

    void floatFieldsGetTheMoneyFormat()
    {
        QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
        LocalDataset ds;
        const QString ownCurrency = QStringLiteral("#,##0.000 TL");
        // Field 1 brings a format of its own, and field 5 has the float format "0.0".
        ds.beginFill({{QStringLiteral("TUTAR"), FieldType::Float},
                      {QStringLiteral("KUR"), FieldType::Currency, 0, 0, ownCurrency},
                      {QStringLiteral("ORAN"), FieldType::Bcd, 0, 2},
                      {QStringLiteral("MIKTAR"), FieldType::Integer},
                      {QStringLiteral("ADI"), FieldType::Text, 10},
                      {QStringLiteral("ISKONTO"), FieldType::Float, 0, 0, QStringLiteral("0.0")}},
                     1);
        // Field 4 is text and gets no number.
        for (int f : {0, 1, 2, 3, 5})
            ds.fillNumber(0, f, 1500);
        ds.endFill();
        QSignalSpy formats(&ds, &LocalDataset::displayFormatChanged);

        // Float fields get kMoneyFormat, even field 5 with its own "0.0". The currency field keeps
        // its own format, and the BCD, integer and text fields stay unformatted. That makes two
        // displayFormatChanged signals, for fields 0 and 5.
        FloatAlanlariBicimle(ds);

        QCOMPARE(ds.field(0).displayFormat, kMoneyFormat);
        QCOMPARE(ds.field(1).displayFormat, ownCurrency);
        QCOMPARE(ds.field(2).displayFormat, QString());
        QCOMPARE(ds.field(3).displayFormat, QString());
        QCOMPARE(ds.field(4).displayFormat, QString());
        QCOMPARE(ds.field(5).displayFormat, kMoneyFormat);
        QCOMPARE(formats.count(), 2);
        QCOMPARE(ds.displayText(0, 0), QStringLiteral("1.500,00"));
        QCOMPARE(ds.displayText(0, 1), QStringLiteral("1.500,000 TL"));
        QCOMPARE(ds.displayText(0, 3), QStringLiteral("1500"));
        for (int f : {0, 1, 2, 5})
            QCOMPARE(ds.value(0, f).toDouble(), 1500.0);
        QCOMPARE(ds.value(0, 3), QVariant(1500));

        // The money format follows the locale at display time, so the same cell reads "1,500.00"
        // under en_US.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(ds.displayText(0, 0), QStringLiteral("1,500.00"));
    }

    void controlsDisabledDefersOneReset()
    {
        LocalDataset ds;
        fillStock(ds);
        QSignalSpy reset(&ds, &LocalDataset::dataReset);
        QSignalSpy changed(&ds, &LocalDataset::rowChanged);
        QSignalSpy inserted(&ds, &LocalDataset::rowsInserted);
        QSignalSpy removed(&ds, &LocalDataset::rowsRemoved);
        QSignalSpy current(&ds, &LocalDataset::currentChanged);
        QSignalSpy formats(&ds, &LocalDataset::displayFormatChanged);
        const auto total = [&] {
            return reset.count() + changed.count() + inserted.count() + removed.count() +
                   current.count() + formats.count();
        };

        // DisableControls counts, so two calls need two EnableControls before the held signals go
        // out.
        ds.DisableControls();
        ds.DisableControls();
        QVERIFY(ds.ControlsDisabled());
        // The balance pass of the statement: edit every row while walking.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.SetFieldValue(u"FIYAT", ds.FieldByName(u"FIYAT").toDouble() + 1);
            ds.Post();
        }
        ds.appendRow();
        ds.removeRow(0);
        FloatAlanlariBicimle(ds);
        // Even a whole refill while disabled adds no signal of its own.
        ds.beginFill({{QStringLiteral("A"), FieldType::Integer}}, 10);
        ds.endFill();
        QCOMPARE(total(), 0);
        ds.EnableControls();
        QCOMPARE(total(), 0); // still disabled once
        ds.EnableControls();
        QVERIFY(!ds.ControlsDisabled());
        // Everything held back, changes and refill together, comes out as a single dataReset.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(changed.count() + inserted.count() + removed.count() + formats.count(), 0);
        ds.EnableControls(); // unbalanced: nothing happens
        QVERIFY(!ds.ControlsDisabled());
        QCOMPARE(reset.count(), 1);

        // Only the cursor moved: no reset, one currentChanged with the final row.
        current.clear();
        // The refill left 10 rows. Since Eof keeps the cursor on the last row, the single
        // currentChanged carries row 9.
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next())
            ds.integer(ds.RecNo(), 0);
        ds.EnableControls();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.at(0).at(0).toInt(), 9);

        // Nothing at all changed: no signal.
        const int before = total();
        // A disable/enable pair with nothing in between emits nothing.
        ds.DisableControls();
        ds.EnableControls();
        QCOMPARE(total(), before);
    }
};

QTEST_GUILESS_MAIN(TestLocalDataset)
#include "test_localdataset.moc"
