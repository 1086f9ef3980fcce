// The wire codec without a network: tables into datasets, answers into values, and every way an
// answer can be malformed.

// The cases below build JSON texts with '+'; they must be plain QByteArrays, not builders.
#undef QT_USE_QSTRINGBUILDER
#include "remote/codec.h"
#include "remote/remoteerror.h"
#include "session/marshal.h"
#include "tests/support/zonescope.h"

#include <QtTest>

#include <cmath>

using namespace dorava;
using dorava::test::ZoneScope;

namespace {

// Shorthand for a column definition item of the "table" member.
QByteArray meta(const char *name, int code, int size = 0, int scale = 0)
{
    // The item has thirteen members: name, type code, two zeros, scale, size, two zeros, then five
    // flags. Scale comes before size, so meta("ORAN", 8, 10, 3) writes scale 3 and size 10. The
    // "scale not a number" case below puts its text in that fifth slot.
    return QByteArray("[\"") + name + "\"," + QByteArray::number(code) + ",0,0," +
           QByteArray::number(scale) + ',' + QByteArray::number(size) +
           ",0,0,true,false,0,false,false]";
}

// Runs f and returns the message of the ProtocolError it throws. Any other exception passes
// through. If nothing is thrown, it returns a marker that no expected message starts with or
// contains, so the check that follows fails and prints it.
QString protocolErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ProtocolError &e) {
        return e.message();
    }
    return QStringLiteral("<no ProtocolError>");
}

// Looks up an operation by its name. The reference it returns goes straight to decodeAnswer or
// encodeRequestBody.
const OperationSpec &op(const char *name)
{
    return operation(name);
}

} // namespace

// Tests the codec in both directions with no network. Column tables become datasets, result arrays
// become typed values per operation, and arguments become request bodies. Day numbers and
// wall-clock date-times are converted both ways. Each malformed answer must come out as a
// ProtocolError or ServerError whose message can be matched.
class TestRemoteCodec : public QObject {
    Q_OBJECT
private slots:
    void tableOfEveryTypeCode();
    void columnsBeforeTheirDefinitionAndUnknownMembers();
    void emptyTables();
    // Each row gives a JSON body and a piece of the message that decoding it must report.
    void malformedTables_data();
    void malformedTables();
    void answerValues();
    // Each row names an operation, an HTTP status, a body, which exception kind to expect, and its
    // message.
    void answerErrors_data();
    void answerErrors();
    void requestBody();
    void requestBodyRejectsWrongArguments();
    void answerTexts();
    void truncatedOrTrailingAnswers();
    void nestingDepthLimit();
    void dayNumbers();
    void datesOnClockChanges_data();
    void datesOnClockChanges();
};

// Each type code the codec knows appears once, with three rows each. The rows hold nulls, edge
// values and escapes, so every column is read in every one of its forms.
void TestRemoteCodec::tableOfEveryTypeCode()
{
    const QByteArray json =
        "{\"table\":[" + meta("ADI", 26, 100) + ',' + meta("KOD", 1, 20) + ',' + meta("K16", 5) +
        ',' + meta("NO", 6) + ',' + meta("BUYUK", 18) + ',' + meta("FIYAT", 7) + ',' +
        meta("TEK", 27) + ',' + meta("PARA", 25) + ',' + meta("ORAN", 8, 10, 3) + ',' +
        meta("SECILI", 4) + ',' + meta("TARIH", 2) + ',' + meta("SAAT", 10) + ',' +
        meta("ZAMAN", 11) + ',' + meta("DAMGA", 24) +
        "],"
        "\"ADI\":[\"Şanzıman yağı \\\"5W\\\"\",null,\"\\u00c7\\ud83d\\ude97\"],"
        "\"KOD\":[\"A1\",\"B2\",\"\"],"
        "\"K16\":[-32768,32767,null],"
        "\"NO\":[2147483647,-2147483648,0],"
        "\"BUYUK\":[9007199254740993,-1,null],"
        "\"FIYAT\":[245.5,1e3,null],"
        "\"TEK\":[0.25,-0,2.0],"
        "\"PARA\":[12.34,0,null],"
        "\"ORAN\":[\"12.345\",7,\"-0.5\"],"
        "\"SECILI\":[true,false,null],"
        "\"TARIH\":[\"2024-02-29\",null,\"1899-12-30\"],"
        "\"SAAT\":[\"13:45:07.250\",\"00:00:00\",null],"
        "\"ZAMAN\":[\"2024-03-01 08:30:00.000\",\"2024-03-01T23:59:59.999\",\"2024-03-02\"],"
        "\"DAMGA\":[null,\"1999-12-31 23:59:59.5\",null]}";
    // The first argument is only the operation name used in error messages. Datasets are read by
    // (row, column), so text(0, 0) is the first row of ADI.
    const auto ds = decodeTable(QStringLiteral("DuyuruVer"), json);
    QCOMPARE(ds->fieldCount(), 14);
    QCOMPARE(ds->RecordCount(), 3);

    const struct {
        const char *name;
        FieldType type;
        int size, scale;
        bool money;
    } fields[] = {
        {"ADI", FieldType::Text, 100, 0, false},     {"KOD", FieldType::Text, 20, 0, false},
        {"K16", FieldType::Integer, 0, 0, false},    {"NO", FieldType::Integer, 0, 0, false},
        {"BUYUK", FieldType::LargeInt, 0, 0, false}, {"FIYAT", FieldType::Float, 0, 0, true},
        {"TEK", FieldType::Float, 0, 0, true},       {"PARA", FieldType::Currency, 0, 0, false},
        {"ORAN", FieldType::Bcd, 0, 3, false},       {"SECILI", FieldType::Boolean, 0, 0, false},
        {"TARIH", FieldType::Date, 0, 0, false},     {"SAAT", FieldType::Time, 0, 0, false},
        {"ZAMAN", FieldType::DateTime, 0, 0, false}, {"DAMGA", FieldType::DateTime, 0, 0, false},
    };
    // fields[] lists the columns in the same order as the "table" array. Both codes 26 and 1 give
    // Text, codes 5 and 6 give Integer, and codes 7 and 27 give Float with the money display
    // format.
    for (int i = 0; i < 14; ++i) {
        const FieldDef &f = ds->field(i);
        QCOMPARE(f.name, QString::fromLatin1(fields[i].name));
        QVERIFY2(f.type == fields[i].type, fields[i].name);
        // Size is compared only for text columns and scale only for Bcd columns, since the other
        // definitions pass 0 for both.
        if (fields[i].type == FieldType::Text)
            QCOMPARE(f.size, fields[i].size);
        if (fields[i].type == FieldType::Bcd)
            QCOMPARE(f.scale, fields[i].scale);
        // Only the two Float columns must carry the "#,###,##0.00" format. Every other column's
        // format must stay empty, including the Currency column PARA.
        QCOMPARE(f.displayFormat, fields[i].money ? QStringLiteral("#,###,##0.00") : QString());
    }

    QCOMPARE(ds->text(0, 0), QStringLiteral("Şanzıman yağı \"5W\""));
    QVERIFY(ds->isNull(1, 0));
    QCOMPARE(ds->text(2, 0), QStringLiteral("Ç") + QString::fromUtf8("\xF0\x9F\x9A\x97"));
    QCOMPARE(ds->text(2, 1), QString());
    QVERIFY(!ds->isNull(2, 1)); // an empty text is a value, not a null
    QCOMPARE(ds->integer(0, 2), -32768);
    QVERIFY(ds->isNull(2, 2));
    QCOMPARE(ds->integer(1, 3), qint64(-2147483648LL));
    // 9007199254740993 is 2^53 + 1. Going through a double would round it to 2^53, so the value
    // must be read as an integer.
    QCOMPARE(ds->integer(0, 4), qint64(9007199254740993LL)); // beyond 2^53, kept exactly
    QCOMPARE(ds->number(1, 5), 1000.0);
    // TEK row 2 is written "2.0". A float column takes a number with a fraction part even when its
    // value is whole.
    QCOMPARE(ds->number(2, 6), 2.0);
    QCOMPARE(ds->number(0, 7), 12.34);
    // A Bcd column accepts both quoted decimal text ("12.345", "-0.5") and a bare JSON number (7).
    QCOMPARE(ds->number(0, 8), 12.345);
    QCOMPARE(ds->number(1, 8), 7.0);
    QCOMPARE(ds->number(2, 8), -0.5);
    QCOMPARE(ds->value(0, 9).toBool(), true);
    QCOMPARE(ds->value(1, 9).toBool(), false);
    QVERIFY(ds->isNull(2, 9));
    QCOMPARE(ds->value(0, 10).toDate(), QDate(2024, 2, 29));
    // 1899-12-30 is also day number 0 (see dayNumbers), and here it must read back as an ordinary
    // date.
    QCOMPARE(ds->value(2, 10).toDate(), QDate(1899, 12, 30));
    QCOMPARE(ds->value(0, 11).toTime(), QTime(13, 45, 7, 250));
    QCOMPARE(ds->value(1, 11).toTime(), QTime(0, 0));
    // Date-times come as their wall clock, carried in UTC.
    QCOMPARE(ds->value(0, 12).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30), Qt::UTC));
    QCOMPARE(ds->value(1, 12).toDateTime(),
             QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59, 999), Qt::UTC));
    // ZAMAN holds three forms: a space, a 'T', and a date alone, which reads as midnight.
    QCOMPARE(ds->value(2, 12).toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(0, 0), Qt::UTC));
    // The fraction ".5" of DAMGA row 1 means 500 milliseconds, not 5.
    QCOMPARE(ds->value(1, 13).toDateTime(),
             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 500), Qt::UTC));
    QVERIFY(ds->isNull(0, 13));
}

void TestRemoteCodec::columnsBeforeTheirDefinitionAndUnknownMembers()
{
    // Members of a JSON object may come in any order: the column arrays before "table", and
    // members that are no column are ignored.
    const QByteArray json = "{\"FIYAT\":[1.5,2.5],\"extra\":{\"a\":[1,2,3]},"
                            "\"table\":[" +
                            meta("STOKNO", 6) + ',' + meta("FIYAT", 7) +
                            "],\"STOKNO\":[101,102],\"sonra\":null}";
    // Row count 2 comes from the column arrays, which must still land in their columns even though
    // FIYAT comes before "table". Members "extra" and "sonra" are not in the definitions, so they
    // are skipped.
    const auto ds = decodeTable(QStringLiteral("StokAraGetir"), json);
    QCOMPARE(ds->RecordCount(), 2);
    QCOMPARE(ds->integer(1, 0), 102);
    QCOMPARE(ds->number(1, 1), 2.5);
}

void TestRemoteCodec::emptyTables()
{
    // With no column definitions there are no columns and no rows.
    const auto none = decodeTable(QStringLiteral("DuyuruVer"), "{\"table\":[]}");
    QCOMPARE(none->fieldCount(), 0);
    QCOMPARE(none->RecordCount(), 0);

    // A defined column with an empty array gives one column and zero rows, not an error.
    const auto noRows = decodeTable(QStringLiteral("DuyuruVer"),
                                    "{\"table\":[" + meta("ADI", 26, 50) + "],\"ADI\":[]}");
    QCOMPARE(noRows->fieldCount(), 1);
    QCOMPARE(noRows->field(0).name, QStringLiteral("ADI"));
    QCOMPARE(noRows->RecordCount(), 0);
}

void TestRemoteCodec::malformedTables_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // a part of the message
    // Defines A (Integer) and B (Text, size 5) and stops after a comma, so each row appends its
    // own column members. Row and column numbers in the messages count from 1.
    const QByteArray two = "{\"table\":[" + meta("A", 6) + ',' + meta("B", 26, 5) + "],";
    QTest::newRow("missing column array") << two + "\"A\":[1]}"
                                          << "B sütununun değerleri yok";
    QTest::newRow("arrays of different lengths") << two + "\"A\":[1,2],\"B\":[\"x\"]}"
                                                 << "satır sayısı diğerlerinden farklı";
    QTest::newRow("longer second column") << two + "\"A\":[1],\"B\":[\"x\",\"y\"]}"
                                          << "satır sayısı diğerlerinden farklı";
    QTest::newRow("unknown type code") << "{\"table\":[" + meta("A", 99) + "],\"A\":[]}"
                                       << "tip kodu 99 bilinmiyor";
    QTest::newRow("no table member") << QByteArray("{\"A\":[1]}") << "\"table\" üyesi yok";
    // The message names what is wrong in Turkish letters, not in their UTF-8 bytes.
    QTest::newRow("scale not a number")
        << QByteArray("{\"table\":[[\"A\",6,0,0,\"x\",0,0,0,true,false,0,false,false]],\"A\":[]}")
        << "1. sütunun ölçek değeri sayı değil";
    QTest::newRow("text in an integer column") << two + "\"A\":[\"1\"],\"B\":[\"x\"]}"
                                               << "A sütununun 1. satırı";
    QTest::newRow("fraction in an integer column") << two + "\"A\":[1.5],\"B\":[\"x\"]}"
                                                   << "A sütununun 1. satırı";
    // 2147483648 is one past the Int32 maximum for code 6. 40000 in the next row is past the Int16
    // range for code 5.
    QTest::newRow("Int32 out of range") << two + "\"A\":[2147483648],\"B\":[\"x\"]}"
                                        << "aralık dışında";
    QTest::newRow("Int16 out of range") << "{\"table\":[" + meta("A", 5) + "],\"A\":[40000]}"
                                        << "aralık dışında";
    QTest::newRow("number in a text column") << two + "\"A\":[1],\"B\":[5]}"
                                             << "B sütununun 1. satırı";
    QTest::newRow("impossible date") << "{\"table\":[" + meta("T", 2) + "],\"T\":[\"2023-02-29\"]}"
                                     << "geçerli bir tarih değil";
    QTest::newRow("date in another form")
        << "{\"table\":[" + meta("T", 2) + "],\"T\":[\"01.02.2023\"]}"
        << "geçerli bir tarih değil";
    QTest::newRow("bad time") << "{\"table\":[" + meta("T", 10) + "],\"T\":[\"25:00:00\"]}"
                              << "geçerli bir saat değil";
    QTest::newRow("bcd text that is no number")
        << "{\"table\":[" + meta("T", 8) + "],\"T\":[\"1,5\"]}"
        << "ondalık sayı değil";
    QTest::newRow("boolean as number") << "{\"table\":[" + meta("T", 4) + "],\"T\":[1]}"
                                       << "true ya da false";
    QTest::newRow("column array not an array") << "{\"table\":[" + meta("T", 6) + "],\"T\":5}"
                                               << "dizi değil";
    QTest::newRow("duplicate column definition")
        << "{\"table\":[" + meta("T", 6) + ',' + meta("T", 6) + "],\"T\":[]}"
        << "iki kez";
    QTest::newRow("short column definition")
        << QByteArray("{\"table\":[[\"T\",6,0]],\"T\":[]}") << "tanımı eksik";
    QTest::newRow("truncated") << two + "\"A\":[1,2"
                               << "geçersiz JSON";
    QTest::newRow("trailing comma") << two + "\"A\":[1,],\"B\":[\"x\"]}"
                                    << "geçersiz JSON";
    QTest::newRow("not an object") << QByteArray("[1,2]") << "tablo bekleniyordu";
    // Opens 100000 arrays inside a member that is not a column. Skipped values are held to the
    // nesting limit as well, and the text is also cut off, so it must fail as invalid JSON.
    QTest::newRow("deep nesting in an ignored member")
        << QByteArray("{\"x\":") + QByteArray(100000, '[') << "geçersiz JSON";
}

void TestRemoteCodec::malformedTables()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // Every table error must start with the operation name passed in. The row's expected text only
    // has to appear somewhere after that.
    const QString message =
        protocolErrorOf([&] { decodeTable(QStringLiteral("CariEkstreVer"), json); });
    QVERIFY2(message.startsWith(QStringLiteral("CariEkstreVer işleminin yanıtı okunamadı")),
             qPrintable(message));
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void TestRemoteCodec::answerValues()
{
    // Stream with its length out-parameter first.
    ResultValues v = decodeAnswer(op("ResimVer5"), 200, "OK", R"({"result":[3,[255,216,0]]})");
    QCOMPARE(std::get<qint64>(v.at(0)), 3);
    QCOMPARE(std::get<QByteArray>(v.at(1)), QByteArray("\xff\xd8\x00", 3));

    // Null object is absent; an object is read by name, with unknown members ignored.
    v = decodeAnswer(op("SiparisAytintisiDip"), 200, "OK", R"({"result":[null]})");
    QVERIFY(!std::get<std::optional<TSiparisDipAyrinti>>(v.at(0)).has_value());
    v = decodeAnswer(op("TusSonuclariVer"), 200, "OK",
                     R"({"result":[{"type":"baglantiu.TTusSonuclari","id":1,)"
                     R"("fields":{"FGoruldu":6,"FAlindi":1,"FYeni":9}}]})");
    // Members of "fields" are matched by their names without the leading F (FAlindi to Alindi).
    // FYeni matches nothing and is skipped. Onaylandi is absent, so it keeps its default of 0.
    const auto tus = std::get<std::optional<TTusSonuclari>>(v.at(0));
    QVERIFY(tus.has_value());
    QCOMPARE(tus->Alindi, 1);
    QCOMPARE(tus->Goruldu, 6);
    QCOMPARE(tus->Onaylandi, 0);

    // Scalars, extra values after the result are ignored, unknown members too.
    v = decodeAnswer(op("SiparisKaydet"), 200, "OK", R"({"result":[true,"fazla"],"x":1})");
    QCOMPARE(std::get<bool>(v.at(0)), true);
    // Whitespace before and after the answer object is accepted.
    v = decodeAnswer(op("CariDurumVer"), 200, "OK", R"( {"result":["Borç: 1.250,00 ₺"]} )");
    QCOMPARE(std::get<QString>(v.at(0)), QStringLiteral("Borç: 1.250,00 ₺"));
    // SepetSecimGuncelle expects no values, so an empty result array gives an empty ResultValues.
    v = decodeAnswer(op("SepetSecimGuncelle"), 200, "OK", R"({"result":[]})");
    QVERIFY(v.empty());
    v = decodeAnswer(op("SepetSayisi"), 200, "OK", R"({"result":[-7]})");
    QCOMPARE(std::get<qint32>(v.at(0)), -7);
    // A zero length with an empty byte array is a valid stream answer.
    v = decodeAnswer(op("BannerResimVer"), 200, "OK", R"({"result":[0,[]]})");
    QCOMPARE(std::get<qint64>(v.at(0)), 0);
    QVERIFY(std::get<QByteArray>(v.at(1)).isEmpty());
}

void TestRemoteCodec::answerErrors_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Kind 0 rows compare the ServerError message exactly. Kind 1 rows only require the text to
    // appear in the ProtocolError message, next to the operation name.
    QTest::addColumn<int>("kind"); // 0 server error, 1 protocol error
    QTest::addColumn<QString>("expected");

    QTest::newRow("500 with error member")
        << "SepetSayisi" << 500 << QByteArray(R"({"error":"Sepet kilitli: işlem yapılamaz"})") << 0
        << "Sepet kilitli: işlem yapılamaz";
    // A body that is not JSON on an error status still gives a ServerError, built from the reason
    // phrase and the status.
    QTest::newRow("404 without JSON")
        << "SepetSayisi" << 404 << QByteArray("<html>yok</html>") << 0 << "Not Found (404)";
    // An "error" member wins over "result" on status 200. The next row shows this holds even when
    // the result itself could not be read.
    QTest::newRow("200 with error member")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":[1],"error":"Yetkiniz yok"})") << 0
        << "Yetkiniz yok";
    QTest::newRow("200 with error member and an unreadable result")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":["bir"],"error":"Yetkiniz yok"})") << 0
        << "Yetkiniz yok";
    // An "error" member that is not a text becomes the message as its JSON text.
    QTest::newRow("error member that is not a text")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":null,"error":{"kod":7}})") << 0
        << R"({"kod":7})";
    QTest::newRow("not JSON") << "SepetSayisi" << 200 << QByteArray("Merhaba") << 1
                              << "SepetSayisi işleminin yanıtı okunamadı";
    QTest::newRow("empty body") << "KayanYaziGetir" << 200 << QByteArray() << 1
                                << "KayanYaziGetir işleminin yanıtı okunamadı";
    QTest::newRow("result missing")
        << "SepetSayisi" << 200 << QByteArray(R"({"sonuc":[1]})") << 1 << "\"result\" üyesi yok";
    QTest::newRow("result not an array")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":1})") << 1 << "bir dizi değil";
    // ResimVer5 needs both the length and the bytes, so one value is reported as "2 expected".
    QTest::newRow("short result array")
        << "ResimVer5" << 200 << QByteArray(R"({"result":[4]})") << 1 << "2 değer bekleniyordu";
    QTest::newRow("empty result for a function")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":[]})") << 1 << "1 değer bekleniyordu";
    QTest::newRow("text for an integer")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":["5"]})") << 1 << "tamsayı bekleniyordu";
    QTest::newRow("fraction for an integer")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":[5.5]})") << 1 << "tamsayı bekleniyordu";
    // 4294967296 is 2^32, which does not fit SepetSayisi's qint32.
    QTest::newRow("integer beyond 32 bits")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":[4294967296]})") << 1 << "32 bit";
    QTest::newRow("number for a boolean")
        << "SiparisKaydet" << 200 << QByteArray(R"({"result":[1]})") << 1 << "mantıksal değer";
    QTest::newRow("null for a text")
        << "KayanYaziGetir" << 200 << QByteArray(R"({"result":[null]})") << 1
        << "metin bekleniyordu";
    QTest::newRow("object of another class")
        << "TusSonuclariVer" << 200
        << QByteArray(R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{}}]})") << 1
        << "TusSonuclariVer işleminin yanıtı okunamadı";
    QTest::newRow("object field of wrong kind")
        << "BuyukGetir" << 200
        << QByteArray(R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,)"
                      R"("fields":{"FCARINO":"12"}}]})")
        << 1 << "BuyukGetir işleminin yanıtı okunamadı";
    QTest::newRow("table that is an array")
        << "DuyuruVer" << 200 << QByteArray(R"({"result":[[1,2]]})") << 1 << "tablo bekleniyordu";
    QTest::newRow("stream byte out of range")
        << "ResimVer5" << 200 << QByteArray(R"({"result":[1,[256]]})") << 1 << "0..255";
    QTest::newRow("length not integral")
        << "ResimVer5" << 200 << QByteArray(R"({"result":[1.5,[1]]})") << 1
        << "tamsayı bekleniyordu";
    QTest::newRow("garbage after the answer")
        << "SepetSayisi" << 200 << QByteArray(R"({"result":[1]} x)") << 1 << "fazladan veri";
    // A repeated "result" member is refused, not settled by taking one of the two.
    QTest::newRow("two results") << "SepetSayisi" << 200
                                 << QByteArray(R"({"result":[1],"result":[2]})") << 1 << "iki";
    QTest::newRow("invalid escape")
        << "KayanYaziGetir" << 200 << QByteArray(R"({"result":["a\q"]})") << 1 << "geçersiz JSON";
    // The body holds a real tab byte inside the string, not the escape \t.
    QTest::newRow("raw control character")
        << "KayanYaziGetir" << 200 << QByteArray("{\"result\":[\"a\tb\"]}") << 1 << "denetim";
}

void TestRemoteCodec::answerErrors()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // The reason phrase follows the row's status. This lets the 404 row expect "Not Found (404)"
    // when the body is not JSON.
    const QByteArray reason =
        status == 404 ? "Not Found" : (status == 500 ? "Internal Server Error" : "OK");
    try {
        // dorava::operation is named in full because the local QString called operation hides the
        // function.
        decodeAnswer(dorava::operation(operation.toStdString()), status, reason, body);
        QFAIL("no error");
    } catch (const ServerError &e) {
        QCOMPARE(kind, 0);
        QCOMPARE(e.message(), expected);
    } catch (const ProtocolError &e) {
        QCOMPARE(kind, 1);
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        QVERIFY2(e.message().contains(operation), qPrintable(e.message()));
    }
}

void TestRemoteCodec::requestBody()
{
    // The record is marshalled before it is moved into the arguments. After the move, record is
    // null, so the expected text has to be made first.
    auto record = std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create());
    record->CARINO = 77;
    record->ADI = QStringLiteral("Çağrı");
    const QByteArray marshalled = marshal(*record);
    Arguments args;
    args.emplace_back(std::move(record));
    args.emplace_back(qint32(5));
    args.emplace_back(QStringLiteral("iptal \"acil\""));
    // SepetSatirSil takes a record, an integer and a text. The record goes in as its marshal()
    // text, the integer as 5, and the quotes inside the text are escaped.
    QCOMPARE(encodeRequestBody(op("SepetSatirSil"), std::move(args)),
             "{\"_parameters\":[" + marshalled + ",5,\"iptal \\\"acil\\\"\"]}");

    QCOMPARE(encodeRequestBody(op("DuyuruVer"), {}), QByteArray("{\"_parameters\":[]}"));

    // Doubles in the shortest form that reads back exactly; an absent record is null.
    Arguments dates;
    // An empty unique_ptr stands for an absent record and must be written as null.
    dates.emplace_back(std::unique_ptr<TSonucBilgisi>());
    dates.emplace_back(45352.5);
    // 0.1 must come out as "0.1", not as its longer 17-digit form.
    dates.emplace_back(0.1);
    QCOMPARE(encodeRequestBody(op("RaporAlinanSiparisler"), std::move(dates)),
             QByteArray("{\"_parameters\":[null,45352.5,0.1]}"));

    // The length out-parameter of a stream operation is not sent.
    Arguments one;
    one.emplace_back(qint32(9));
    // ResimVer5 takes only the 9. Its stream length appears in the answer, never in the request.
    QCOMPARE(encodeRequestBody(op("ResimVer5"), std::move(one)),
             QByteArray("{\"_parameters\":[9]}"));
}

void TestRemoteCodec::requestBodyRejectsWrongArguments()
{
    // Each wrong argument list must throw std::invalid_argument before any body is built.
    // SepetVer2 is given no arguments first, then a text where another kind is needed.
    Arguments tooFew;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             encodeRequestBody(op("SepetVer2"), std::move(tooFew)));
    Arguments wrongKind;
    wrongKind.emplace_back(QStringLiteral("12"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             encodeRequestBody(op("SepetVer2"), std::move(wrongKind)));
    // Only the NaN is wrong here. The null record and 1.0 match RaporAlinanSiparisler, as in
    // requestBody.
    Arguments notFinite;
    notFinite.emplace_back(std::unique_ptr<TSonucBilgisi>());
    notFinite.emplace_back(std::nan(""));
    notFinite.emplace_back(1.0);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             encodeRequestBody(op("RaporAlinanSiparisler"), std::move(notFinite)));
}

void TestRemoteCodec::answerTexts()
{
    // Wraps one JSON string in a KayanYaziGetir result array and returns the text decoded from it.
    const auto texts = [](const QByteArray &items) {
        const ResultValues v =
            decodeAnswer(op("KayanYaziGetir"), 200, "OK", "{\"result\":[" + items + "]}");
        return std::get<QString>(v.at(0));
    };
    // The escaped slash \/ must give a plain '/', and \n a newline.
    QCOMPARE(texts(R"("a\/b\n")"), QStringLiteral("a/b\n"));
    QCOMPARE(texts(R"("\u0130stanbul")"), QStringLiteral("İstanbul"));
    // A lone surrogate escape stays the UTF-16 unit it names.
    QCOMPARE(texts(R"("\ud83d")"), QString(QChar(0xd83d)));
    QCOMPARE(texts("\"\\ud83d\\ude97 \\\"x\\\"\""), QString::fromUtf8("\xF0\x9F\x9A\x97 \"x\""));

    // Raw UTF-8 of every length; malformed bytes become U+FFFD instead of failing.
    QCOMPARE(texts("\"a\xC3\xA7\xE2\x82\xBA\xF0\x9F\x9A\x97\""),
             QStringLiteral("aç₺") + QString::fromUtf8("\xF0\x9F\x9A\x97"));
    // 0xFF can never appear in UTF-8, so it becomes one U+FFFD. The letters on either side
    // survive.
    QCOMPARE(texts("\"x\xFFy\""), QStringLiteral("x\uFFFDy"));
    QVERIFY(texts("\"\xC0\xAF\"").contains(QChar(0xFFFD))); // an overlong form is not read as '/'

    // An error member that is no text comes back as exactly its JSON text.
    try {
        // The error object holds a "}" inside a string and is followed by two spaces. The message
        // must end at the object's real closing brace and leave out that whitespace.
        decodeAnswer(op("SepetSayisi"), 200, "OK",
                     R"({"error": {"a":[1,{"b":"}"}],"c":null}  ,"result":[1]})");
        QFAIL("no error");
    } catch (const ServerError &e) {
        QCOMPARE(e.message(), QStringLiteral(R"({"a":[1,{"b":"}"}],"c":null})"));
    }
}

// An answer cut anywhere, or followed by anything, is refused as a whole: no value comes back.
void TestRemoteCodec::truncatedOrTrailingAnswers()
{
    // Holds a table inside the result plus an ignored member "x", so the cuts below fall in every
    // kind of token: strings, escapes, numbers, literals and nesting.
    const QByteArray full = "{\"result\":[{\"table\":[" + meta("ADI", 26, 10) + ',' +
                            meta("NO", 6) +
                            "],\"ADI\":[\"a\\\"b\",null],\"NO\":[1,-2]}], "
                            "\"x\":{\"y\":[true,false,null,-1.5e3,\"\\u00e7\"]}}";
    const ResultValues values = decodeAnswer(op("DuyuruVer"), 200, "OK", full);
    // A reference into values. The dataset stays owned by values, which outlives it here.
    const auto &ds = std::get<std::unique_ptr<LocalDataset>>(values.at(0));
    QCOMPARE(ds->text(0, 0), QStringLiteral("a\"b"));
    QCOMPARE(ds->integer(1, 1), -2);

    // Every prefix from the empty one up to one byte short must fail. Each must also fail with the
    // operation's prefix, not partly succeed or give another exception.
    for (qsizetype n = 0; n < full.size(); ++n) {
        const QString message =
            protocolErrorOf([&] { decodeAnswer(op("DuyuruVer"), 200, "OK", full.first(n)); });
        QVERIFY2(message.startsWith(QStringLiteral("DuyuruVer işleminin yanıtı okunamadı")),
                 qPrintable(QString::number(n) + QStringLiteral(": ") + message));
    }

    // Each of these tails must be reported as invalid JSON, including the tail that holds a
    // complete answer object.
    const char *const trailing[] = {" x", "}", "]", ",", " {\"result\":[]}", "\"", "nul", "1"};
    for (const char *after : trailing) {
        const QString message =
            protocolErrorOf([&] { decodeAnswer(op("DuyuruVer"), 200, "OK", full + after); });
        QVERIFY2(message.contains(QStringLiteral("geçersiz JSON")), qPrintable(message));
    }
    // A complete value after the answer, here " {}", is the case reported as extra data at the
    // end.
    const QString message =
        protocolErrorOf([&] { decodeAnswer(op("DuyuruVer"), 200, "OK", full + " {}"); });
    QVERIFY2(message.contains(QStringLiteral("yanıtın sonunda fazladan veri")),
             qPrintable(message));
}

// At most 512 arrays and objects inside each other, in read and in skipped values alike.
void TestRemoteCodec::nestingDepthLimit()
{
    // The top object plus depth-1 arrays gives depth levels in all. nested(512) has one object and
    // 511 arrays, just at the limit, and nested(513) is one past it.
    const auto nested = [](int depth) {
        return "{\"x\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') +
               ",\"result\":[7]}";
    };
    QCOMPARE(std::get<qint32>(decodeAnswer(op("SepetSayisi"), 200, "OK", nested(512)).at(0)), 7);
    const QString message =
        protocolErrorOf([&] { decodeAnswer(op("SepetSayisi"), 200, "OK", nested(513)); });
    QVERIFY2(message.contains(QStringLiteral("iç içe geçme çok derin")), qPrintable(message));

    // The same inside a record object, which is handed on as its text.
    const QByteArray deepRecord = "{\"result\":[{\"type\":\"baglantiu.TTusSonuclari\","
                                  "\"fields\":{},\"x\":" +
                                  QByteArray(600, '[') + QByteArray(600, ']') + "}]}";
    QVERIFY(protocolErrorOf([&] {
                decodeAnswer(op("TusSonuclariVer"), 200, "OK", deepRecord);
            }).contains(QStringLiteral("iç içe geçme çok derin")));
}

void TestRemoteCodec::dayNumbers()
{
    // Day 0 is 1899-12-30 at midnight, and the fraction is the part of a day. For example, 45352.5
    // is 2024-03-01 at 12:00.
    QCOMPARE(toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    QCOMPARE(toDayNumber(QDateTime(QDate(2024, 3, 1), QTime(12, 0))), 45352.5);
    QCOMPARE(fromDayNumber(45352.25), QDateTime(QDate(2024, 3, 1), QTime(6, 0), Qt::UTC));
    // For a negative number the whole part picks the day and the fraction still counts forward
    // from its midnight. So -1.25 is 1899-12-29 at 06:00, not six hours before 1899-12-29.
    QCOMPARE(fromDayNumber(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    QCOMPARE(toDayNumber(fromDayNumber(-1.25)), -1.25);
    // NaN gives an invalid QDateTime, not a date.
    QVERIFY(!fromDayNumber(std::nan("")).isValid());
}

// Day numbers and the server's date-times on the days the clocks changed, in zones that changed
// at midnight: the calendar date and the wall clock stay exactly what they are.
void TestRemoteCodec::datesOnClockChanges_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The fraction times 24 gives the hour. For example, 0.03125 × 24 is 0.75, which is 00:45, and
    // 0.96875 × 24 is 23.25, which is 23:15.
    QTest::addColumn<double>("dayNumber");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("skipped"); // the clocks jumped over this local time

    const QByteArray saoPaulo("America/Sao_Paulo"), istanbul("Europe/Istanbul");
    QTest::newRow("Sao Paulo, midnight skipped")
        << saoPaulo << 43408.0 << QDate(2018, 11, 4) << QTime(0, 0) << true;
    QTest::newRow("Sao Paulo, inside the skipped hour")
        << saoPaulo << 43408.03125 << QDate(2018, 11, 4) << QTime(0, 45) << true;
    QTest::newRow("Sao Paulo, hour repeated before midnight")
        << saoPaulo << 43148.96875 << QDate(2018, 2, 17) << QTime(23, 15) << false;
    QTest::newRow("Istanbul 2016, skipped hour")
        << istanbul << 42456.125 << QDate(2016, 3, 27) << QTime(3, 0) << true;
    QTest::newRow("Istanbul 1964, midnight skipped")
        << istanbul << 23512.0 << QDate(1964, 5, 15) << QTime(0, 0) << true;
}

void TestRemoteCodec::datesOnClockChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(double, dayNumber);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    QFETCH(bool, skipped);
    // Sets the process time zone for the lifetime of scope. scope.ok() shows whether that worked.
    const ZoneScope scope(zone.constData());
    QVERIFY2(scope.ok(), qPrintable(scope.problem()));
    // A skipped local time gives an invalid local QDateTime only if the zone really took effect.
    // This check proves the rows test what they claim to.
    QCOMPARE(QDateTime(day, time).isValid(), !skipped); // the zone's rules are in force

    // fromDayNumber must keep the exact date and clock, even for times the local zone skipped.
    const QDateTime read = fromDayNumber(dayNumber);
    QVERIFY(read.isValid());
    QCOMPARE(read.date(), day);
    QCOMPARE(read.time(), time);
    QCOMPARE(toDayNumber(read), dayNumber);
    // For skipped rows QDateTime(day, time) is invalid, yet it must still map to dayNumber. So
    // toDayNumber has to work from the date and clock, not from a local instant.
    QCOMPARE(toDayNumber(QDateTime(day, time)), dayNumber);

    const QByteArray dayText = day.toString(Qt::ISODate).toLatin1();
    const QByteArray stamp = dayText + ' ' + time.toString(QStringLiteral("HH:mm:ss")).toLatin1();
    // Writes the same day and clock as server text. It must come back as a plain date, and as a
    // UTC date-time with the same wall clock.
    const QByteArray json = "{\"table\":[" + meta("GUN", 2) + ',' + meta("ZAMAN", 11) +
                            "],\"GUN\":[\"" + dayText + "\"],\"ZAMAN\":[\"" + stamp + "\"]}";
    const auto ds = decodeTable(QStringLiteral("T"), json);
    QCOMPARE(ds->value(0, 0).toDate(), day);
    QCOMPARE(ds->value(0, 1).toDateTime(), QDateTime(day, time, Qt::UTC));
    // The dataset's text for a date-time always carries milliseconds, so ".000" is appended to the
    // stamp.
    QCOMPARE(ds->text(0, 1), QString::fromLatin1(stamp + ".000"));
}

// Builds a test main that needs no GUI. The .moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRemoteCodec)
#include "test_remote_codec.moc"
