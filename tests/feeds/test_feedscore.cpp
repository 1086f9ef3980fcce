// What the feeds work out without a window: the tab captions of the start-up count row, the
// blank ticker text, and which picture addresses a server text may make the client fetch.

#include "dataset/localdataset.h"
#include "feeds/balonsayilari.h"
#include "feeds/webadresi.h"

#include <QLocale>
#include <QtTest>

#include <limits>

using namespace dorava;

namespace {

// One count row with the given fields and values (an invalid QVariant is null).
void sayiSatiri(LocalDataset &ds, const QList<FieldDef> &fields, const QVariantList &values)
{
    // Declares the columns and a single row before any fill call. Every value then goes into row
    // 0, and values must not outnumber fields, since fields[i] is read for each value.
    ds.beginFill(fields, 1);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        // An invalid QVariant becomes null whatever the column type. Otherwise the declared column
        // type picks the fill call, not the QVariant's own type, and any type other than Text,
        // Date or Float falls through to fillInteger.
        if (!v.isValid())
            ds.fillNull(0, i);
        else if (fields[i].type == FieldType::Text)
            ds.fillText(0, i, v.toString());
        else if (fields[i].type == FieldType::Date)
            ds.fillDate(0, i, v.toDate());
        else if (fields[i].type == FieldType::Float)
            ds.fillNumber(0, i, v.toDouble());
        else
            ds.fillInteger(0, i, v.toLongLong());
    }
    // The tests read the dataset only after endFill has closed the fill.
    ds.endFill();
}

// These are the five count columns in the order the tab captions come out: Sepet, Yeni Stoklar,
// Kampanyalı, Duyurular, Bakiyeler. The first four are whole counts and the balance is Float.
QList<FieldDef> sunucuAlanlari()
{
    return {{QStringLiteral("SEPET"), FieldType::Integer},
            {QStringLiteral("YENI"), FieldType::Integer},
            {QStringLiteral("KAMPANYA"), FieldType::Integer},
            {QStringLiteral("DUYURU"), FieldType::Integer},
            {QStringLiteral("BAKIYE"), FieldType::Float}};
}

using Basliklar = QStringList; // "" where the tab keeps its caption

// Turns each optional caption into a plain string so QCOMPARE can compare it with a QStringList.
// An empty optional becomes "", so a tab left alone and an empty caption read the same here.
Basliklar yazilar(const BalonYazilari &b)
{
    Basliklar out;
    for (const auto &s : b)
        out << s.value_or(QString());
    return out;
}

} // namespace

class TestFeedsCore : public QObject {
    Q_OBJECT
private slots:
    // The expected captions depend on the Turkish default locale: its comma decimal separator
    // turns 2.5 into "2,5".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void countRow_data();
    void countRow();
    void countRowReadsTextAndOddTypes_data();
    void countRowReadsTextAndOddTypes();
    void missingRowChangesNothing();
    void blankTickerText_data();
    void blankTickerText();
    void tickerPictures();
    void webSiteAddress_data();
    void webSiteAddress();
};

void TestFeedsCore::countRow_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<Basliklar>("expected");
    QTest::newRow("whole balance")
        << QVariantList{3, 12, 5, 4, 7.0}
        << Basliklar{"3=Sepet", "12=Yeni Stoklar", "5=Kampanyalı", "4=Duyurular", "7=Bakiyeler"};
    // The balance is a sum of quantities: written with the user's decimal separator, as
    // short as it goes, never with thousands separators or trailing zeros.
    QTest::newRow("fractional balance")
        << QVariantList{0, 0, 0, 0, 2.5}
        << Basliklar{"0=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "2,5=Bakiyeler"};
    // In double, 0.1 + 0.2 is not exactly 0.3. The expected "0,3" requires the shortest written
    // form not to show that binary error.
    QTest::newRow("sum of tenths")
        << QVariantList{0, 0, 0, 0, 0.1 + 0.2}
        << Basliklar{"0=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "0,3=Bakiyeler"};
    // The Turkish locale groups thousands with dots, yet the expected text is "1234567,25" with no
    // grouping.
    QTest::newRow("large balance") << QVariantList{0, 0, 0, 0, 1234567.25}
                                   << Basliklar{"0=Sepet", "0=Yeni Stoklar", "0=Kampanyalı",
                                                "0=Duyurular", "1234567,25=Bakiyeler"};
    // A null counts as 0 in every column, the Float balance included.
    QTest::newRow("nulls count 0")
        << QVariantList{QVariant(), 2, QVariant(), 1, QVariant()}
        << Basliklar{"0=Sepet", "2=Yeni Stoklar", "0=Kampanyalı", "1=Duyurular", "0=Bakiyeler"};
    // Negative values are written with their minus sign rather than clamped to zero.
    QTest::newRow("negative kept as written")
        << QVariantList{-1, 0, 0, 0, -0.5}
        << Basliklar{"-1=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "-0,5=Bakiyeler"};
}

// Each data row is filled into a fresh dataset with the server's five columns, then row 0 is read
// back.
void TestFeedsCore::countRow()
{
    QFETCH(QVariantList, values);
    QFETCH(Basliklar, expected);
    LocalDataset ds;
    sayiSatiri(ds, sunucuAlanlari(), values);
    QCOMPARE(yazilar(BalonSatiri(ds, 0)), expected);
}

void TestFeedsCore::countRowReadsTextAndOddTypes_data()
{
    QTest::addColumn<QList<FieldDef>>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<Basliklar>("expected");
    const FieldDef text(QStringLiteral("X"), FieldType::Text, 20);
    const FieldDef integer(QStringLiteral("I"), FieldType::Integer);
    const FieldDef real(QStringLiteral("F"), FieldType::Float);
    // Text columns are parsed as numbers: surrounding spaces and a leading plus are accepted.
    // "2.5" with a dot parses, yet it comes out with the locale's comma, so reading and writing
    // follow different separators.
    QTest::newRow("numbers sent as text")
        << QList<FieldDef>{text, text, text, text, text}
        << QVariantList{" 3 ", "12", "+5", "4", "2.5"}
        << Basliklar{"3=Sepet", "12=Yeni Stoklar", "5=Kampanyalı", "4=Duyurular", "2,5=Bakiyeler"};
    // A text that is no number leaves its tab alone; the others are still written.
    QTest::newRow("words in number columns") << QList<FieldDef>{text, integer, text, text, text}
                                             << QVariantList{"yok", 2, "", "1,2,3", "12abc"}
                                             << Basliklar{"", "2=Yeni Stoklar", "", "", ""};
    // An infinite balance leaves only the balance tab alone; the four finite counts are still
    // written.
    QTest::newRow("infinite balance")
        << QList<FieldDef>{integer, integer, integer, integer, real}
        << QVariantList{1, 1, 1, 1, std::numeric_limits<double>::infinity()}
        << Basliklar{"1=Sepet", "1=Yeni Stoklar", "1=Kampanyalı", "1=Duyurular", ""};
    // A Date column gives no count, so its tab keeps its caption while the other columns are read
    // as usual.
    QTest::newRow("a date is no count")
        << QList<FieldDef>{FieldDef(QStringLiteral("D"), FieldType::Date), integer, integer,
                           integer, integer}
        << QVariantList{QDate(2024, 1, 1), 1, 2, 3, 4}
        << Basliklar{"", "1=Yeni Stoklar", "2=Kampanyalı", "3=Duyurular", "4=Bakiyeler"};
    // With only two columns, the three tabs without a column are left alone, and reading the short
    // row does not fail.
    QTest::newRow("too few columns") << QList<FieldDef>{integer, integer} << QVariantList{6, 7}
                                     << Basliklar{"6=Sepet", "7=Yeni Stoklar", "", "", ""};
    // A fraction in a column meant for a whole count is written as it is ("1,5"), not truncated.
    QTest::newRow("a fraction where a whole count belongs")
        << QList<FieldDef>{real, integer, integer, integer, integer}
        << QVariantList{1.5, 0, 0, 0, 0}
        << Basliklar{"1,5=Sepet", "0=Yeni Stoklar", "0=Kampanyalı", "0=Duyurular", "0=Bakiyeler"};
}

void TestFeedsCore::countRowReadsTextAndOddTypes()
{
    QFETCH(QList<FieldDef>, fields);
    QFETCH(QVariantList, values);
    QFETCH(Basliklar, expected);
    LocalDataset ds;
    sayiSatiri(ds, fields, values);
    QCOMPARE(yazilar(BalonSatiri(ds, 0)), expected);
}

// Two cases both give five untouched tabs: a dataset filled with zero rows, and one never filled.
// In each, row 0 does not exist.
void TestFeedsCore::missingRowChangesNothing()
{
    LocalDataset ds;
    ds.beginFill(sunucuAlanlari(), 0);
    ds.endFill();
    QCOMPARE(yazilar(BalonSatiri(ds, 0)), Basliklar(5, QString()));
    LocalDataset none;
    QCOMPARE(yazilar(BalonSatiri(none, 0)), Basliklar(5, QString()));
}

void TestFeedsCore::blankTickerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << QString() << true;
    // Tab, CR, LF, the control characters 0x01 and 0x1f, and the no-break space U+00A0 all count
    // as blank.
    QTest::newRow("spaces and controls") << QStringLiteral(" \t\r\n\x01\x1f\u00a0 ") << true;
    QTest::newRow("text") << QStringLiteral("  Kampanya  ") << false;
    // The blank check does not strip tags: markup with no visible text still counts as text.
    QTest::newRow("markup only counts") << QStringLiteral("<B></B>") << false;
}

void TestFeedsCore::blankTickerText()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(KayanYaziBos(text), blank);
}

void TestFeedsCore::tickerPictures()
{
    // Addresses come out in first-seen order, and a repeated one is listed once. Tag and attribute
    // names match in any case, with single or double quotes. An IMG without SRC adds nothing.
    QCOMPARE(KayanYaziResimleri(QStringLiteral(
                 "<B>a</B><IMG SRC=\"a.png\"><font><img src='b.gif' width=3></font><IMG "
                 "SRC=\"a.png\"><IMG>")),
             QStringList({QStringLiteral("a.png"), QStringLiteral("b.gif")}));
    // Broken markup: what was understood before the break still counts, nothing crashes.
    QCOMPARE(KayanYaziResimleri(QStringLiteral("<IMG SRC=x.png><B><I></B><IMG SRC=y.png>")),
             QStringList{QStringLiteral("x.png")});
    // Tags nested far deeper than any real text: the parse gives up, what came first stays.
    QString deep = QStringLiteral("<IMG SRC=\"z.png\">") +
                   QString(QStringLiteral("<B>")).repeated(40000) +
                   QString(QStringLiteral("</B>")).repeated(40000);
    // The 40000 nested B tags come after the first picture, so z.png is still the only address
    // kept.
    QCOMPARE(KayanYaziResimleri(deep), QStringList{QStringLiteral("z.png")});
}

void TestFeedsCore::webSiteAddress_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("expected"); // empty: not fetched
    const QString site = QStringLiteral("http://b2b.example.com.tr/");
    // A relative source is resolved against the site root.
    QTest::newRow("relative") << site << "resimgoster.ashx?id=3"
                              << "http://b2b.example.com.tr/resimgoster.ashx?id=3";
    // The host matches in any case and the default port 80 counts as the same site. The result is
    // written lower-case and without the port.
    QTest::newRow("absolute on the site") << site << "http://B2B.example.com.tr:80/img/a.png"
                                          << "http://b2b.example.com.tr/img/a.png";
    QTest::newRow("root-relative") << site << "/img/a.png"
                                   << "http://b2b.example.com.tr/img/a.png";
    // The fragment is removed from the address that gets fetched.
    QTest::newRow("fragment dropped") << site << "a.png#x"
                                      << "http://b2b.example.com.tr/a.png";
    // Against a site in /site/, "/etc/passwd" resolves outside that folder and is refused. Against
    // a root site (the row above), a root-relative path is allowed.
    QTest::newRow("local path in a sub-folder site") << "http://b2b.example.com.tr/site/"
                                                     << "/etc/passwd"
                                                     << "";
    // No scheme but the site's own is fetched, so file, data and qrc addresses are refused even
    // when the file form names the site's host.
    QTest::newRow("file scheme") << site << "file:///etc/passwd"
                                 << "";
    QTest::newRow("file host form") << site << "file://b2b.example.com.tr/a.png"
                                    << "";
    QTest::newRow("data") << site << "data:image/png;base64,iVBORw0KGgo="
                          << "";
    QTest::newRow("qt resource") << site << "qrc:/app/icons/menu.svg"
                                 << "";
    // Each of the next rows differs from the site in exactly one part (host, port, scheme or user
    // info), and any one difference is enough to refuse.
    QTest::newRow("other host") << site << "http://evil.example.org/a.png"
                                << "";
    QTest::newRow("protocol-relative other host") << site << "//evil.example.org/a.png"
                                                  << "";
    QTest::newRow("other port") << site << "http://b2b.example.com.tr:8080/a.png"
                                << "";
    QTest::newRow("other scheme") << site << "https://b2b.example.com.tr/a.png"
                                  << "";
    QTest::newRow("user name") << site << "http://x@b2b.example.com.tr/a.png"
                               << "";
    // "../" climbs out of /site/ and is refused. The following rows make the same climb written as
    // %2e%2e, with an encoded slash, or with backslashes.
    QTest::newRow("up out of the site") << "http://b2b.example.com.tr/site/"
                                        << "../gizli/a.png"
                                        << "";
    QTest::newRow("encoded dots") << "http://b2b.example.com.tr/site/"
                                  << "a/%2e%2e/%2E%2E/b.png"
                                  << "";
    QTest::newRow("encoded slash and dots") << site << "a%2F..%2Fb.png"
                                            << "";
    QTest::newRow("backslash") << site << "..\\..\\windows\\win.ini"
                               << "";
    // A source of only spaces gives nothing to fetch.
    QTest::newRow("blank") << site << "   "
                           << "";
    // With no site root, or a root on the file scheme, even a plain relative name is refused.
    QTest::newRow("no site configured") << ""
                                        << "a.png"
                                        << "";
    QTest::newRow("site on a file") << "file:///srv/site/"
                                    << "a.png"
                                    << "";
}

void TestFeedsCore::webSiteAddress()
{
    QFETCH(QString, root);
    QFETCH(QString, src);
    QFETCH(QString, expected);
    // An empty optional is compared as an empty string, matching the "" used in the data for "not
    // fetched".
    const std::optional<QUrl> url = WebSitesiAdresi(QUrl(root), src);
    QCOMPARE(url ? url->toString() : QString(), expected);
}

QTEST_GUILESS_MAIN(TestFeedsCore)
#include "test_feedscore.moc"
