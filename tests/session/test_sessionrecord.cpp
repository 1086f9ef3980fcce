// The session record and the two result records: defaults, copying, and their JSON wire form
// in both directions, including what the readers do with malformed or hostile input.

#include "session/marshal.h"
#include "session/sessionrecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <climits>

using namespace dorava;

namespace {

// Every field different from its default and from the others; texts with Turkish letters,
// characters that JSON must escape, a character outside the BMP and a lone surrogate.
TSonucBilgisi fullRecord()
{
    // Each value below is picked so that a field copied, written or read into the wrong place
    // shows up as a mismatch in the comparisons further down.
    TSonucBilgisi r;
    r.BILGISAYARID = QStringLiteral("S4EWNX0R123456");
    r.SaticiMail = QStringLiteral("gülşen.öztürk@dorava.com.tr");
    r.Sirano = 4711;
    r.CariAdi = QStringLiteral("ÇAĞRI OTO \"YEDEK\" PARÇA LTD. ŞTİ.");
    // Backslash, tab, CR and LF must be escaped in JSON, while "/" may stay as it is;
    // wireFormOfSessionRecord checks which of these the writer escapes.
    r.SIFRE = QStringLiteral("ı\\İ/ğ\tÜ\r\n");
    r.SaticiNo = -3;
    // The 32-bit extremes: this one must come out as 2147483647 and Version as -2147483648, with
    // no widening or wrap on either the writing or the reading side.
    r.CARINO = INT_MAX;
    r.AKTIF = 1;
    r.Kullanicimail = QStringLiteral("bayi@örnek.com");
    r.ADI = QStringLiteral("AYŞE");
    r.SaticiTelefon = QStringLiteral("+90 (212) 555 01 02");
    r.carikod = QStringLiteral("120.01.0042");
    // true, so the boolean differs from the false that Create gives.
    r.Varmi = true;
    r.SaticiAdi = QStringLiteral("Şükrü Çelik 🚗");
    r.BilgiSayarAdi = QStringLiteral("BAYI-PC");
    r.Disip = QStringLiteral("127.0.0.1");
    r.Icip = QStringLiteral("192.168.1.20");
    // roundTrip needs this surrogate and the control character U+0001 to come back unchanged after
    // marshal and QJsonDocument parsing.
    r.BilgisayarKullanici = QStringLiteral("bayi") + QChar(0xD800) + QChar(0x0001);
    // Differs from the default of 1 that createDefaults checks.
    r.MusteriTipi = 3;
    r.Version = INT_MIN;
    return r;
}

TSiparisDipAyrinti fullFooter()
{
    TSiparisDipAyrinti d;
    d.SizinMesaj = QStringLiteral("Acil, öğlene kadar");
    d.Durumu = QStringLiteral("Onaylandı");
    d.Veren = QStringLiteral("AYŞE");
    d.Kargo = QStringLiteral("Yurtiçi Kargo");
    d.BizimMesaj = QStringLiteral("İki koli");
    d.TeslimCinsi = QStringLiteral("Kargo ile");
    d.KargoCinsi = QStringLiteral("Alıcı ödemeli");
    d.SaticiNotu = QStringLiteral("\"Özel\" fiyat");
    return d;
}

TTusSonuclari fullCounters()
{
    // Aggregate initialisation follows member order; the wire test shows this order ends with
    // FGoruldu, so INT_MAX lands there.
    return TTusSonuclari{1, 2, 3, 4, 5, INT_MAX};
}

// Calls qFatal, which stops the whole run, because JSON written by a test that does not parse is
// an error in the test and not in the reader. An array or an object is wrapped as a QJsonValue so
// that the readers can be fed either.
QJsonValue parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("test JSON does not parse: %s (%s)", qPrintable(error.errorString()),
               json.constData());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The JSON member names of "fields" in the order the text has them.
QStringList fieldOrder(const QByteArray &json)
{
    // The text `"fields":` is 9 bytes long, so start + 9 is the opening brace of "fields". That
    // brace lets the pattern's [{,] match the first member as well as the later ones.
    const int start = json.indexOf("\"fields\":{");
    QStringList names;
    // Static, so the pattern is compiled once. It only sees keys that start with F and follow "{"
    // or "," with no blank, which is how marshal writes them.
    static const QRegularExpression key(QStringLiteral("[{,]\"(F[A-Za-z]+)\":"));
    auto it = key.globalMatch(QString::fromUtf8(json.mid(start + 9)));
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestSessionRecord : public QObject {
    Q_OBJECT

private slots:
    // Create leaves every text empty and every number zero, except MusteriTipi and Version, which
    // start at 1.
    void createDefaults()
    {
        const TSonucBilgisi s = TSonucBilgisi::Create();
        // Pointers to all thirteen text members. Together with the seven numbers and the boolean
        // they make up the twenty members counted in wireFormOfSessionRecord.
        for (const QString *text :
             {&s.BILGISAYARID, &s.SaticiMail, &s.CariAdi, &s.SIFRE, &s.Kullanicimail, &s.ADI,
              &s.SaticiTelefon, &s.carikod, &s.SaticiAdi, &s.BilgiSayarAdi, &s.Disip, &s.Icip,
              &s.BilgisayarKullanici})
            QVERIFY(text->isEmpty());
        QCOMPARE(s.Sirano, 0);
        QCOMPARE(s.SaticiNo, 0);
        QCOMPARE(s.CARINO, 0);
        QCOMPARE(s.AKTIF, 0);
        QCOMPARE(s.Varmi, false);
        QCOMPARE(s.MusteriTipi, 1);
        QCOMPARE(s.Version, 1);

        // The footer's Create must equal a default-constructed footer, so both ways of making an
        // empty footer agree.
        QCOMPARE(TSiparisDipAyrinti::Create(), TSiparisDipAyrinti());
        QVERIFY(TSiparisDipAyrinti::Create().SizinMesaj.isEmpty());
        QCOMPARE(TTusSonuclari::Create(), (TTusSonuclari{0, 0, 0, 0, 0, 0}));
    }

    // Kopyala must leave target equal to source, must not stay tied to source afterwards, and must
    // cope when source and target are the same object.
    void kopyalaCopiesEveryFieldIndependently()
    {
        TSonucBilgisi source = fullRecord();
        TSonucBilgisi target = TSonucBilgisi::Create();
        target.Kopyala(source);
        QCOMPARE(target, source);
        // The copy keeps nothing of its source.
        source.ADI[0] = QLatin1Char('X');
        source.CARINO = 5;
        QCOMPARE(target.ADI, QStringLiteral("AYŞE"));
        QCOMPARE(target.CARINO, INT_MAX);
        // Copying itself changes nothing.
        target.Kopyala(target);
        QCOMPARE(target, fullRecord());

        TSiparisDipAyrinti footer;
        footer.Kopyala(fullFooter());
        QCOMPARE(footer, fullFooter());
        TTusSonuclari counters;
        counters.Kopyala(fullCounters());
        QCOMPARE(counters, fullCounters());
    }

    // Kopyala overwrites with empty source texts instead of skipping them, so the password and the
    // identifier do not survive a copy from an empty record.
    void kopyalaFromEmptyRecordEmptiesTexts()
    {
        TSonucBilgisi target = fullRecord();
        target.Kopyala(TSonucBilgisi::Create());
        QCOMPARE(target, TSonucBilgisi::Create());
        QVERIFY(target.SIFRE.isEmpty());
        QVERIFY(target.BILGISAYARID.isEmpty());

        TSiparisDipAyrinti footer = fullFooter();
        footer.Kopyala(TSiparisDipAyrinti::Create());
        QVERIFY(footer.SaticiNotu.isEmpty());
        QCOMPARE(footer, TSiparisDipAyrinti());
    }

    // The envelope has "type" with the "baglantiu." prefix, "id" 1, then "fields": each member's
    // name with an F in front, in member order, with no whitespace. Empty texts are written as ""
    // and are not left out.
    void wireFormOfResultRecords()
    {
        QCOMPARE(marshal(TTusSonuclari{1, 2, 3, 4, 5, -6}),
                 QByteArray("{\"type\":\"baglantiu.TTusSonuclari\",\"id\":1,\"fields\":{"
                            "\"FAlindi\":1,\"FOnaylandi\":2,\"FParcaliHazirlandi\":3,"
                            "\"FSevkEdildi\":4,\"FHazirlandi\":5,\"FGoruldu\":-6}}"));
        TSiparisDipAyrinti d;
        d.Durumu = QStringLiteral("Sevk edildi \"bugün\"");
        // A double quote inside a text is written as \" and non-ASCII text stays raw UTF-8.
        QCOMPARE(marshal(d),
                 QByteArray("{\"type\":\"baglantiu.TSiparisDipAyrinti\",\"id\":1,\"fields\":{"
                            "\"FSizinMesaj\":\"\",\"FDurumu\":\"Sevk edildi \\\"bug\xC3\xBCn\\\"\","
                            "\"FVeren\":\"\",\"FKargo\":\"\",\"FBizimMesaj\":\"\","
                            "\"FTeslimCinsi\":\"\",\"FKargoCinsi\":\"\",\"FSaticiNotu\":\"\"}}"));
        // An empty optional is written as JSON null; nullIsAbsent checks that null reads back as
        // an empty optional.
        QCOMPARE(marshal(std::optional<TTusSonuclari>()), QByteArray("null"));
    }

    void wireFormOfSessionRecord()
    {
        // Built from fullRecord, so every member holds a value other than its default.
        const QByteArray json = marshal(fullRecord());
        // The envelope is written before the members, in the same order as for the result records.
        QVERIFY(json.startsWith("{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":{"));
        // Every field, the password included, in declaration order under its storage name.
        QCOMPARE(fieldOrder(json),
                 QStringList({"FBILGISAYARID", "FSaticiMail",    "FSirano",
                              "FCariAdi",      "FSIFRE",         "FSaticiNo",
                              "FCARINO",       "FAKTIF",         "FKullanicimail",
                              "FADI",          "FSaticiTelefon", "Fcarikod",
                              "FVarmi",        "FSaticiAdi",     "FBilgiSayarAdi",
                              "FDisip",        "FIcip",          "FBilgisayarKullanici",
                              "FMusteriTipi",  "FVersion"}));
        // Kinds: numbers, the boolean, Turkish text as UTF-8 rather than escapes.
        QVERIFY(json.contains("\"FCARINO\":2147483647,"));
        // FVersion is the last member; the two braces close "fields" and the envelope.
        QVERIFY(json.contains("\"FVersion\":-2147483648}}"));
        QVERIFY(json.contains("\"FVarmi\":true,"));
        QVERIFY(json.contains("\"FADI\":\"AY\xC5\x9E"
                              "E\""));
        // Backslash, tab, CR and LF are escaped, "/" is not, and the non-ASCII letters stay
        // unescaped.
        QVERIFY(json.contains("\"FSIFRE\":\"\xC4\xB1\\\\\xC4\xB0/\xC4\x9F\\t\xC3\x9C\\r\\n\""));
        // Valid JSON whose "fields" hold exactly the twenty members.
        const QJsonObject fields = parse(json).toObject().value("fields").toObject();
        // Twenty members: the thirteen texts and the seven other members.
        QCOMPARE(fields.size(), 20);
        // A character outside the BMP survives writing and parsing as one piece of text.
        QCOMPARE(fields.value("FSaticiAdi").toString(), QStringLiteral("Şükrü Çelik 🚗"));
        QCOMPARE(fields.value("FVarmi"), QJsonValue(true));
    }

    // Reading what marshal wrote must give back an equal record, for both the full and the empty
    // session record and for both result records.
    void roundTrip()
    {
        const TSonucBilgisi record = fullRecord();
        QCOMPARE(unmarshalSonucBilgisi(parse(marshal(record))), std::optional(record));
        QCOMPARE(unmarshalSonucBilgisi(parse(marshal(TSonucBilgisi::Create()))),
                 std::optional(TSonucBilgisi::Create()));
        QCOMPARE(unmarshalSiparisDipAyrinti(parse(marshal(fullFooter()))),
                 std::optional(fullFooter()));
        QCOMPARE(unmarshalTusSonuclari(parse(marshal(fullCounters()))),
                 std::optional(fullCounters()));
    }

    // Member order does not matter, and unknown members are ignored. "Fadi" differs from "FADI"
    // only in case and does not set ADI. Members that are missing keep their Create values, and a
    // whole number may be written as 1e3 (1000) or as 7.0 (7).
    void readingIsLenientAboutOrderAndMissingMembers()
    {
        // Members in another order, unknown members, and "id" left out.
        const auto r = unmarshalSonucBilgisi(
            parse("{\"fields\":{\"FVersion\":12,\"FADI\":\"AYŞE\",\"FBilinmeyen\":[1,{\"x\":2}],"
                  "\"Fadi\":\"yok sayılır\",\"FVarmi\":false,\"FCARINO\":1e3,"
                  "\"FSirano\":7.0},\"type\":\"baglantiu.TSonucBilgisi\",\"ekstra\":true}"));
        QVERIFY(r.has_value());
        // Starts from Create, so MusteriTipi stays 1 while Version becomes 12.
        TSonucBilgisi expected = TSonucBilgisi::Create();
        expected.Version = 12;
        expected.ADI = QStringLiteral("AYŞE");
        expected.CARINO = 1000;
        expected.Sirano = 7;
        QCOMPARE(*r, expected);

        // Empty "fields" reads as the Create record.
        QCOMPARE(unmarshalSonucBilgisi(
                     parse(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{}})")),
                 std::optional(TSonucBilgisi::Create()));
        // Only FGoruldu is given; the other five counters read as 0.
        QCOMPARE(unmarshalTusSonuclari(
                     parse(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FGoruldu":9}})")),
                 std::optional(TTusSonuclari{0, 0, 0, 0, 0, 9}));
    }

    // Null at the top level means "no record" for all three readers and is not an error.
    void nullIsAbsent()
    {
        const QJsonValue null(QJsonValue::Null);
        QVERIFY(!unmarshalSonucBilgisi(null).has_value());
        QVERIFY(!unmarshalSiparisDipAyrinti(null).has_value());
        QVERIFY(!unmarshalTusSonuclari(null).has_value());
        // A missing value (an array read past its end) is not an absent object but an error.
        QVERIFY_THROWS_EXCEPTION(MarshalError,
                                 unmarshalSonucBilgisi(QJsonValue(QJsonValue::Undefined)));
    }

    // Each row gives the JSON, the reader to use and a text the error message must contain.
    void rejected_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("mentions");

        // The lambda appends the given "fields" value and the envelope's closing brace; for
        // example, fields("[]") gives an envelope whose "fields" is an array.
        const QByteArray head = "{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":";
        auto fields = [&](const char *members) -> QByteArray { return head + members + "}"; };
        const QString s = QStringLiteral("TSonucBilgisi");
        QTest::newRow("other class")
            << QByteArray(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{}})") << s
            << "baglantiu.TTusSonuclari";
        // The type must carry the "baglantiu." prefix; the bare class name is rejected.
        QTest::newRow("unqualified class")
            << QByteArray(R"({"type":"TSonucBilgisi","fields":{}})") << s << "TSonucBilgisi";
        QTest::newRow("no type") << QByteArray(R"({"id":1,"fields":{}})") << s << "type";
        QTest::newRow("type not text") << QByteArray(R"({"type":7,"fields":{}})") << s << "type";
        QTest::newRow("no fields")
            << QByteArray(R"({"type":"baglantiu.TSonucBilgisi","id":1})") << s << "fields";
        QTest::newRow("fields array") << fields("[]") << s << "fields";
        // A top-level array is rejected with a message containing "nesne bekleniyordu".
        QTest::newRow("array") << QByteArray("[1,2]") << s << "nesne bekleniyordu";
        QTest::newRow("text for integer") << fields(R"({"FSirano":"7"})") << s << "FSirano";
        QTest::newRow("fraction") << fields(R"({"FCARINO":1.5})") << s << "FCARINO";
        // INT_MAX + 1 is rejected rather than wrapped. The next row checks INT_MIN - 1 the same
        // way.
        QTest::newRow("above 32 bits") << fields(R"({"FAKTIF":2147483648})") << s << "FAKTIF";
        QTest::newRow("below 32 bits") << fields(R"({"FVersion":-2147483649})") << s << "FVersion";
        // 1e300 is a whole number but out of range, so it fails the range check and not the
        // fraction check.
        QTest::newRow("huge") << fields(R"({"FMusteriTipi":1e300})") << s << "FMusteriTipi";
        QTest::newRow("boolean for integer") << fields(R"({"FSaticiNo":true})") << s << "FSaticiNo";
        // A boolean member accepts only a JSON boolean, so neither 1 nor "true" is read as true.
        QTest::newRow("number for boolean") << fields(R"({"FVarmi":1})") << s << "FVarmi";
        QTest::newRow("text for boolean") << fields(R"({"FVarmi":"true"})") << s << "FVarmi";
        QTest::newRow("number for text") << fields(R"({"FSIFRE":1234})") << s << "FSIFRE";
        QTest::newRow("object for text") << fields(R"({"FADI":{}})") << s << "FADI";
        // Null is rejected for a member even though null at the top level means an absent record.
        QTest::newRow("null for text") << fields(R"({"FSIFRE":null})") << s << "FSIFRE";
        QTest::newRow("null for integer") << fields(R"({"FCARINO":null})") << s << "FCARINO";
        QTest::newRow("null for boolean") << fields(R"({"FVarmi":null})") << s << "FVarmi";
        QTest::newRow("footer: number for text")
            << QByteArray(R"({"type":"baglantiu.TSiparisDipAyrinti","fields":{"FKargo":3}})")
            << "TSiparisDipAyrinti"
            << "FKargo";
        // Feeds the session record's envelope to the footer reader. The message must name the
        // footer class it expected.
        QTest::newRow("footer: other class") << fields("{}") << "TSiparisDipAyrinti"
                                             << "baglantiu.TSiparisDipAyrinti";
        QTest::newRow("counters: fraction")
            << QByteArray(R"({"type":"baglantiu.TTusSonuclari","fields":{"FSevkEdildi":0.25}})")
            << "TTusSonuclari"
            << "FSevkEdildi";
    }

    // A reader that returns normally reaches QFAIL. An exception other than MarshalError is not
    // caught here, so it also fails the test.
    void rejected()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reader);
        QFETCH(QString, mentions);
        const QJsonValue value = parse(json);
        try {
            // Any reader name other than these two goes to the counters reader.
            if (reader == QLatin1String("TSonucBilgisi"))
                unmarshalSonucBilgisi(value);
            else if (reader == QLatin1String("TSiparisDipAyrinti"))
                unmarshalSiparisDipAyrinti(value);
            else
                unmarshalTusSonuclari(value);
            QFAIL("no MarshalError");
        } catch (const MarshalError &e) {
            // The text names the class being read and what was wrong.
            QVERIFY2(e.message().contains(QStringLiteral("baglantiu.") + reader), e.what());
            QVERIFY2(e.message().contains(mentions), e.what());
        }
    }

    // Inputs that QJsonDocument may refuse or that are extreme. Whatever comes out of parsing is
    // fed to the readers.
    void hostileInputNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << QByteArray("{\"type\":\"baglantiu.TSonucBilgisi\",\"fie");
        // 200000 unclosed brackets.
        QTest::newRow("deep nesting") << QByteArray(200000, '[');
        QTest::newRow("deep fields")
            << QByteArray("{\"type\":\"baglantiu.TSonucBilgisi\",\"fields\":{\"FADI\":") +
                   QByteArray(5000, '[') + QByteArray(5000, ']') + "}}";
        QTest::newRow("invalid utf-8")
            << QByteArray("{\"type\":\"baglantiu.TSonucBilgisi\",\"fields\":{\"FADI\":\"") +
                   QByteArray::fromHex("c328ff") + "\"}}";
        QTest::newRow("nul bytes")
            << QByteArray("{\"type\":\"") + QByteArray(3, '\0') + "\",\"fields\":{}}";
        // 1e99999 is beyond the range of a double.
        QTest::newRow("overflowing number")
            << QByteArray(R"({"type":"baglantiu.TTusSonuclari","fields":{"FAlindi":1e99999}})");
        // Repeated "type" and "fields" members, where the second copy of each has the wrong kind.
        QTest::newRow("duplicate members")
            << QByteArray(R"({"type":"baglantiu.TTusSonuclari","type":5,"fields":{},"fields":[]})");
        // Each element is also fed on its own, so every reader sees null, true, both zeros, an
        // empty text, an empty array and an empty object.
        QTest::newRow("scalars") << QByteArray(R"([null,true,0,-0,"",[],{}])");
    }

    // The parse error is not checked. For a failed parse or an array, doc.object() gives an empty
    // object, so the readers still get input.
    void hostileInputNeverCrashes()
    {
        QFETCH(QByteArray, bytes);
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        // Always Undefined and the document's object. For an array, also the array itself and each
        // of its elements.
        QList<QJsonValue> values{QJsonValue(QJsonValue::Undefined), doc.object()};
        if (doc.isArray()) {
            values.append(doc.array());
            for (const QJsonValue &v : doc.array())
                values.append(v);
        }
        for (const QJsonValue &v : values) {
            // Each reader either answers or throws MarshalError; anything else fails the test.
            try {
                unmarshalSonucBilgisi(v);
            } catch (const MarshalError &) {
            }
            try {
                unmarshalSiparisDipAyrinti(v);
            } catch (const MarshalError &) {
            }
            try {
                unmarshalTusSonuclari(v);
            } catch (const MarshalError &) {
            }
        }
    }
};

// Creates a QCoreApplication and runs the slots; no GUI is needed.
QTEST_GUILESS_MAIN(TestSessionRecord)
#include "test_sessionrecord.moc"
