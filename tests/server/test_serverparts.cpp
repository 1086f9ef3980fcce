// Pieces of the demo server that are easiest to check on their own: the GIF writer (Qt can only
// read GIF, so a round trip through Qt's reader checks every pixel), the DBX table writer and
// the search forms of texts, how a request's query is read, and the content codings.

#include "server/compression.h"
#include "server/gif.h"
#include "server/httpparser.h"
#include "server/store.h"
#include "server/tablewriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QJsonArray>
#include <QtTest>

#include <ctime>

using namespace dorava::server;

// Each private slot is a Qt Test case; a slot ending in _data fills the table that its namesake
// reads row by row with QFETCH.
class TestServerParts : public QObject {
    Q_OBJECT

private slots:
    // The rows vary size and palette: one pixel is the smallest image, a single colour gives long
    // runs, and six colours on an odd 97x61 frame give short repeats.
    void gifRoundTripKeepsEveryPixel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("colours");
        QTest::newRow("one pixel") << 1 << 1 << 2;
        QTest::newRow("flat") << 64 << 16 << 1;
        // Noise over many colours overflows the 4096-code table, so the writer must reset it.
        QTest::newRow("noise over the full table") << 300 << 200 << 216;
        QTest::newRow("noise, few colours") << 97 << 61 << 6;
    }

    // Three frames of pseudo-random pixels are encoded as one animation and read back through Qt's
    // GIF reader. Every pixel must match, and there must be no fourth frame.
    void gifRoundTripKeepsEveryPixel()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, colours);
        // Colours of the writer's palette (the 6x6x6 cube), so no colour is approximated.
        QList<QImage> frames;
        // A fixed seed draws the same pixels on every run, so a failure can be reproduced.
        quint32 seed = 12345;
        for (int f = 0; f < 3; ++f) {
            QImage img(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // This is a linear congruential step. The bits above 16 are used because the
                    // low bits of such a generator repeat with short periods.
                    seed = seed * 1103515245u + 12345u;
                    // Adding the frame index f makes the frames differ even with one colour; with
                    // colours = 1, frame f is a flat image of colour index f.
                    const int c = int((seed >> 16) % quint32(colours)) + f;
                    // Index c is split into base-6 digits for red, green and blue, each scaled by
                    // 51 onto 0..255. For example, c = 43 gives digits 1, 1, 1 and the colour (51,
                    // 51, 51).
                    img.setPixel(x, y, qRgb((c / 36 % 6) * 51, (c / 6 % 6) * 51, (c % 6) * 51));
                }
            }
            frames << img;
        }
        const QByteArray gif = encodeAnimatedGif(frames, 10);
        QBuffer buffer;
        buffer.setData(gif);
        buffer.open(QIODevice::ReadOnly);
        // The format is named explicitly, so the reader does not have to detect it from the
        // content.
        QImageReader reader(&buffer, "gif");
        for (const QImage &expected : frames) {
            QImage got;
            QVERIFY2(reader.read(&got), qPrintable(reader.errorString()));
            // The reader may hand back an indexed or other format, so both sides are compared as
            // RGB32 pixels.
            got = got.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(got.size(), expected.size());
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    QCOMPARE(got.pixel(x, y), expected.pixel(x, y));
        }
        // After the three frames, one more read must fail, which shows that the writer added no
        // extra frame.
        QImage extra;
        QVERIFY(!reader.read(&extra));
    }

    // The table has six columns, one from each helper plus a Boolean column given directly. It
    // gets a filled row and an all-null row, and the JSON layout, each column's text form and the
    // refusal of bad rows are checked.
    void tableWriterFormsColumnsAndCells()
    {
        // The last column is a plain initialiser (name, Boolean type and two zeros) rather than a
        // helper.
        DbxTable t({integer("N"),
                    txt("ADI", 40),
                    num("FIYAT"),
                    date("GUN"),
                    dateTime("AN"),
                    {"OK", DbxType::Boolean, 0, 0}});
        // The GUN date column receives a text that includes a time, and AN receives a QDateTime
        // with 13 milliseconds. Both must come out in their column's text form below.
        t.addRow({7, QStringLiteral("YAĞ FİLTRESİ"), 12.5, QStringLiteral("2026-03-04 10:11:12"),
                  QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12, 13)), true});
        // A row of invalid QVariants must become a JSON null in every column.
        t.addRow({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        const QJsonObject o = t.toJson();
        // The table key holds one descriptor array per column, in column order.
        const QJsonArray meta = o.value(QStringLiteral("table")).toArray();
        QCOMPARE(meta.size(), 6);
        // This is the full descriptor of the 40-character text column, every slot pinned. Index 1
        // differs by column kind: 26 here, and 6, 7, 2 and 11 for the integer, numeric, date and
        // date-time columns below.
        QCOMPARE(meta.at(1).toArray(),
                 (QJsonArray{"ADI", 26, 1, 0, 0, 40, 0, 0, true, false, 0, false, false}));
        QCOMPARE(meta.at(0).toArray().at(1).toInt(), 6);
        QCOMPARE(meta.at(2).toArray().at(1).toInt(), 7);
        QCOMPARE(meta.at(3).toArray().at(1).toInt(), 2);
        QCOMPARE(meta.at(4).toArray().at(1).toInt(), 11);
        // A missing value comes out as JSON null, not zero.
        QCOMPARE(o.value(QStringLiteral("N")).toArray(), (QJsonArray{7, QJsonValue::Null}));
        QCOMPARE(o.value(QStringLiteral("ADI")).toArray().at(0).toString(),
                 QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(o.value(QStringLiteral("GUN")).toArray().at(0).toString(),
                 QStringLiteral("2026-03-04"));
        // Date-time text carries milliseconds to three digits, so 13 ms is written as .013.
        QCOMPARE(o.value(QStringLiteral("AN")).toArray().at(0).toString(),
                 QStringLiteral("2026-03-04 10:11:12.013"));
        QCOMPARE(o.value(QStringLiteral("OK")).toArray().at(0), QJsonValue(true));
        // These are the second row's nulls in the columns not fully compared above.
        for (const char *c : {"FIYAT", "GUN", "AN", "OK"})
            QVERIFY(o.value(QLatin1String(c)).toArray().at(1).isNull());

        // Rows that do not fit are refused whole, leaving the table as it was.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, t.addRow({1, QStringLiteral("x")}));
        // 5000000000 is beyond the 32-bit int range (about 2.1 billion), so this row is refused
        // even though it has the right number of values.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, t.addRow({5000000000LL, QString(), 1.0,
                                                                  QVariant(), QVariant(), false}));
        // After both refusals the row count is still 2, and no column array was partly extended.
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.toJson().value(QStringLiteral("N")).toArray().size(), 2);

        // A table with no columns still produces the table key, as an empty array.
        const QJsonObject empty = DbxTable({}).toJson();
        QCOMPARE(empty.value(QStringLiteral("table")).toArray().size(), 0);
    }

    // SQLite hands dates back as the texts the server stored; they are wall-clock times. The zone
    // here has daylight saving (a POSIX rule, so no zone files are needed): a stored time inside
    // the spring gap must come out as stored, not moved or dropped.
    void storedDateTextsKeepTheirWallClock_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonValue>("day");
        QTest::addColumn<QJsonValue>("moment");
        // Each row gives the stored text, the expected date column value and the expected
        // date-time value.
        QTest::newRow("as the server stores") << "2026-03-04 10:11:12" << QJsonValue("2026-03-04")
                                              << QJsonValue("2026-03-04 10:11:12.000");
        QTest::newRow("iso with milliseconds")
            << "2026-03-04T10:11:12.345" << QJsonValue("2026-03-04")
            << QJsonValue("2026-03-04 10:11:12.345");
        // 2026-03-29 is the last Sunday of March, where this rule skips from 02:00 to 03:00, so
        // 02:30 does not exist; it must still come back unchanged.
        QTest::newRow("in the daylight-saving gap")
            << "2026-03-29 02:30:00" << QJsonValue("2026-03-29")
            << QJsonValue("2026-03-29 02:30:00.000");
        QTest::newRow("date alone")
            << "2026-03-29" << QJsonValue("2026-03-29") << QJsonValue("2026-03-29 00:00:00.000");
        // The time part does not parse, so the date is kept and the time falls to midnight.
        QTest::newRow("unreadable time keeps the date")
            << "2026-03-04 25:99" << QJsonValue("2026-03-04")
            << QJsonValue("2026-03-04 00:00:00.000");
        // Text with no readable date becomes null in both columns.
        QTest::newRow("not a date")
            << "dün" << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonValue::Null);
    }

    void storedDateTextsKeepTheirWallClock()
    {
        QFETCH(QString, stored);
        QFETCH(QJsonValue, day);
        QFETCH(QJsonValue, moment);
        // The caller's TZ is saved so it can be put back afterwards, including when it was unset.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset makes the C library reread TZ; without it, the rule set above would not apply to
        // local-time conversions.
        tzset();
        DbxTable t({date("GUN"), dateTime("AN")});
        // The same text feeds both columns, and the row is added while the daylight-saving zone is
        // in force.
        t.addRow({stored, stored});
        // qgetenv gives a null array for an unset variable, which is told apart from an empty one
        // so the environment is left as it was found.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        const QJsonObject o = t.toJson();
        QCOMPARE(o.value(QStringLiteral("GUN")).toArray().at(0), day);
        QCOMPARE(o.value(QStringLiteral("AN")).toArray().at(0), moment);
    }

    void searchForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::addColumn<QString>("code");
        // Folding upper-cases the text and drops the Turkish diacritics, mapping ı, i and İ alike
        // to I. The search code also loses blanks, dashes and punctuation.
        QTest::newRow("turkish letters") << "yağ filtresi ŞÖÇÜ ıİ"
                                         << "YAG FILTRESI SOCU II"
                                         << "YAGFILTRESISOCUII";
        QTest::newRow("oem with separators") << "04152-yzza1"
                                             << "04152-YZZA1"
                                             << "04152YZZA1";
        // Wildcard and quote characters pass through folding unchanged but leave an empty code.
        QTest::newRow("only punctuation") << "%_'"
                                          << "%_'"
                                          << "";
    }

    void searchForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QFETCH(QString, code);
        QCOMPARE(foldForSearch(text), folded);
        QCOMPARE(codeForSearch(text), code);
    }

    void likeEscapeTakesWildcardsLiterally()
    {
        // A backslash is put before each %, _ and backslash, so a LIKE pattern built from the text
        // matches them literally. The C++ literal doubles every backslash, so the input holds a
        // single one between a and b.
        QCOMPARE(likeEscape(QStringLiteral("100%_a\\b")), QStringLiteral("100\\%\\_a\\\\b"));
    }

    // The pages read their query as a browser's form sends it: "+" is a blank, "%2B" a plus,
    // the other escapes are UTF-8 bytes, and escaped separators belong to the value.
    void queryIsReadAsFormData_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("read");
        QTest::newRow("plus is a blank") << QByteArray("Kaya+Oto") << "Kaya Oto";
        QTest::newRow("escaped plus") << QByteArray("A%2BB") << "A+B";
        QTest::newRow("escaped blank") << QByteArray("Kaya%20Oto") << "Kaya Oto";
        // Escaped &, = and # must stay inside the kullanici value instead of splitting the query
        // or starting a fragment.
        QTest::newRow("escaped separators") << QByteArray("a%26b%3Dc%23d%25e") << "a&b=c#d%e";
        QTest::newRow("turkish letters")
            << QByteArray("%C4%9F%C3%BC%C5%9F%C4%B1%C3%B6%C3%A7%C4%B0") << "ğüşıöçİ";
        // Escape digits are accepted in lower case, and %2b still becomes a plus, not a blank.
        QTest::newRow("lower-case escapes") << QByteArray("%c5%9e%2b") << "Ş+";
        QTest::newRow("empty") << QByteArray("") << "";
    }

    void queryIsReadAsFormData()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QString, read);
        // The value sits between two other parameters, so a decoding slip that spills over would
        // also show in carino or id.
        HttpRequestParser parser;
        parser.append("GET /formmailgonder.aspx?carino=0&kullanici=" + sent +
                      "&id=X HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The request ends with the blank line after its headers, so a single next() call must
        // complete it.
        QCOMPARE(parser.next(), HttpRequestParser::Status::Complete);
        const QUrlQuery query = parser.take().query();
        // FullyDecoded asks QUrlQuery for plain text, with every percent escape resolved.
        QCOMPARE(query.queryItemValue(QStringLiteral("kullanici"), QUrl::FullyDecoded), read);
        QCOMPARE(query.queryItemValue(QStringLiteral("carino"), QUrl::FullyDecoded), u"0");
        QCOMPARE(query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), u"X");
    }

    void answerCodingFollowsAcceptEncoding_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("coding");
        const int none = int(Coding::Identity), gzip = int(Coding::Gzip), br = int(Coding::Brotli);
        QTest::newRow("no header") << QByteArray() << none;
        // When both codings are allowed with equal weight, Brotli is chosen over gzip.
        QTest::newRow("the client's") << QByteArray("gzip, br") << br;
        QTest::newRow("gzip only, any case") << QByteArray("GZip") << gzip;
        // q=0 refuses a coding, so gzip wins even at weight 0.5.
        QTest::newRow("br refused") << QByteArray("br;q=0, gzip;q=0.5") << gzip;
        QTest::newRow("both refused") << QByteArray("gzip;q=0,br; q=0") << none;
        // Neither deflate nor identity is a coding the answer is compressed with, so it goes out
        // unencoded.
        QTest::newRow("others only") << QByteArray("deflate, identity") << none;
        // The wildcard allows every coding, so Brotli, the first preference, is picked.
        QTest::newRow("any") << QByteArray("*") << br;
        // An explicit q=0 for br overrides the wildcard and leaves gzip.
        QTest::newRow("any but br") << QByteArray("br;q=0, *") << gzip;
        QTest::newRow("any refused") << QByteArray("*;q=0") << none;
    }

    void answerCodingFollowsAcceptEncoding()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, coding);
        QCOMPARE(int(answerCoding(header)), coding);
    }

    // Inflating stops at the limit whatever the body announces, and a body that does not
    // inflate cleanly to its end is refused.
    void requestBodiesInflateWithinTheLimit_data()
    {
        // The body is 4020 bytes: 17 of prefix, 4000 x's and 3 of suffix. Being repetitive, it
        // compresses to far less than that.
        const QByteArray text = QByteArray("{\"_parameters\":[\"") + QByteArray(4000, 'x') + "\"]}";
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<int>("outcome");
        const int ok = int(InflatedBody::Outcome::Ok), large = int(InflatedBody::Outcome::TooLarge),
                  corrupt = int(InflatedBody::Outcome::Corrupt),
                  unsupported = int(InflatedBody::Outcome::Unsupported);
        // Each case is built for both gzip and Brotli, with the bodies packed by the server's own
        // compressBody.
        for (const Coding c : {Coding::Gzip, Coding::Brotli}) {
            const QByteArray name = codingName(c);
            const QByteArray packed = compressBody(text, c);
            // A limit equal to the inflated size passes, while one byte less must report TooLarge.
            QTest::addRow("%s at the limit", name.data()) << name << packed << text.size() << ok;
            QTest::addRow("%s one byte over", name.data())
                << name << packed << text.size() - 1 << large;
            // 64 MiB of blanks packs into a small body; with a 4 MiB limit, the inflater must stop
            // instead of producing it all.
            QTest::addRow("%s bomb", name.data())
                << name << compressBody(QByteArray(64 << 20, ' '), c) << qsizetype(4 << 20)
                << large;
            // Half of the compressed stream breaks off before the stream's end.
            QTest::addRow("%s cut short", name.data())
                << name << packed.left(packed.size() / 2) << text.size() << corrupt;
            // Bytes after a complete stream make the body corrupt; they are not ignored.
            QTest::addRow("%s with bytes after it", name.data())
                << name << packed + "xyz" << text.size() << corrupt;
            // Uncompressed text labelled as compressed fails to decode.
            QTest::addRow("%s of plain bytes", name.data())
                << name << text << text.size() << corrupt;
        }
        // identity passes the body through unchanged, subject to the same limit.
        QTest::newRow("identity") << QByteArray("identity") << text << text.size() << ok;
        QTest::newRow("deflate") << QByteArray("deflate") << text << text.size() << unsupported;
        // A list of two codings is refused as unsupported rather than decoded in turn.
        QTest::newRow("two codings")
            << QByteArray("gzip, br") << text << text.size() << unsupported;
    }

    void requestBodiesInflateWithinTheLimit()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, limit);
        QFETCH(int, outcome);
        const InflatedBody inflated = inflateBody(encoding, body, limit);
        QCOMPARE(int(inflated.outcome), outcome);
        // Only an Ok outcome carries a body; on every failure it must be empty, so no partly
        // inflated data reaches the caller.
        if (inflated.outcome == InflatedBody::Outcome::Ok)
            QVERIFY(inflated.body.startsWith("{\"_parameters\":[\"xxx"));
        else
            QVERIFY(inflated.body.isEmpty());
    }
};

// QTEST_MAIN supplies main(), creating the application object before the slots run.
QTEST_MAIN(TestServerParts)
#include "test_serverparts.moc"
