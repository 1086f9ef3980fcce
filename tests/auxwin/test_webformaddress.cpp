// The web-form addresses: whatever the user name or the machine identifier holds, the page reads
// back exactly the value that went in, under exactly the keys carino, kullanici and id.
#include "auxwin/webformaddress.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using namespace dorava;

namespace {

// Picks which of the three address builders a data row exercises.
enum Form { Mail, Password, Request };

// The trailing slash matters: the builders are expected to append the page name straight after it.
const QString kRoot = QStringLiteral("http://b2b.dorava.com.tr/");

// The query as the distributor's pages read it: form data, where "+" stands for a blank.
QList<QPair<QString, QString>> readByThePage(const QUrl &url)
{
    // Takes the query still encoded, so escapes in the values are seen as sent.
    QString query = url.query(QUrl::FullyEncoded);
    // Form decoding reads "+" as a blank while QUrlQuery keeps it as a plus; turning it into %20
    // first mimics the page, so a literal plus only survives as %2B (e.g. "A+B" must go out as
    // A%2BB).
    query.replace(QLatin1Char('+'), QLatin1String("%20"));
    return QUrlQuery(query).queryItems(QUrl::FullyDecoded);
}

} // namespace

class TestWebFormAddress : public QObject {
    Q_OBJECT
private slots:
    void valuesReachThePage_data();
    void valuesReachThePage();
};

void TestWebFormAddress::valuesReachThePage_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("user"); // the session's ADI (the request form sends a blank)
    QTest::addColumn<QString>("machine");
    // An empty expected address means only the round trip below is checked for that row.
    QTest::addColumn<QString>("expected"); // the whole address where it is pinned; empty: not

    QTest::newRow("mail, plain user")
        << int(Mail) << "ALI"
        << "WD-123" << kRoot + "normalmailgonder.aspx?carino=4711&kullanici=ALI&id=WD-123";
    QTest::newRow("mail, Turkish user with blank")
        << int(Mail) << "Ayşe Öztürk"
        << "WD-123"
        << kRoot +
               "normalmailgonder.aspx?carino=4711&kullanici=Ay%C5%9Fe%20%C3%96zt%C3%BCrk&id=WD-123";
    QTest::newRow("mail, separators in the name")
        << int(Mail) << "Kaya & Oğulları"
        << "WD-123"
        << kRoot + "normalmailgonder.aspx?carino=4711&kullanici=Kaya%20%26%20O%C4%9Fullar%C4%B1"
                   "&id=WD-123";
    // A name that looks like extra parameters; the round-trip check fails if it turns into a
    // second id key.
    QTest::newRow("mail, key-like name") << int(Mail) << "A=B&id=EVIL"
                                         << "WD-123" << QString();
    QTest::newRow("mail, plus and hash")
        << int(Mail) << "A+B Oto #1"
        << "WD-123"
        << kRoot + "normalmailgonder.aspx?carino=4711&kullanici=A%2BB%20Oto%20%231&id=WD-123";
    QTest::newRow("password, all Turkish letters") << int(Password) << "ğüşıöçİĞÜŞÖÇ"
                                                   << "WD-123" << QString();
    // Literal "%41" and "%20" must reach the page as typed, so the percent signs have to be
    // escaped, and the blanks at both ends must not be trimmed.
    QTest::newRow("password, percent and blanks at the ends") << int(Password) << " %41 yüzde%20 "
                                                              << "WD-123" << QString();
    QTest::newRow("password, empty user") << int(Password) << ""
                                          << "WD-123" << QString();
    QTest::newRow("password, identifier with separators") << int(Password) << "IŞIK"
                                                          << "S/N 12&3=4#5+6" << QString();
    // The request form ignores the session: carino is 0 and kullanici is a single blank, encoded
    // as %20.
    QTest::newRow("request form, plain identifier")
        << int(Request) << " "
        << "00-1A-2B-3C-4D-5E"
        << kRoot + "formmailgonder.aspx?carino=0&kullanici=%20&id=00-1A-2B-3C-4D-5E";
    QTest::newRow("request form, identifier with separators and blanks")
        << int(Request) << " "
        << "WD-WCC 4E&x=1#2+3 İ" << QString();
}

void TestWebFormAddress::valuesReachThePage()
{
    QFETCH(int, form);
    QFETCH(QString, user);
    QFETCH(QString, machine);
    QFETCH(QString, expected);
    // Only CARINO, ADI and BILGISAYARID are set on top of what Create gives.
    TSonucBilgisi s = TSonucBilgisi::Create();
    s.CARINO = 4711;
    s.ADI = user;
    s.BILGISAYARID = machine;
    // The request form is built from the machine identifier alone, not from the session.
    const QString address = form == Mail       ? mailGonderAdresi(kRoot, s)
                            : form == Password ? sifreDegistirmeAdresi(kRoot, s)
                                               : istekFormuAdresi(kRoot, machine);
    if (!expected.isEmpty())
        QCOMPARE(address, expected);

    // The browser sends the address as it is: plain printable ASCII, nothing left to guess.
    for (const QChar c : address)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7F, qPrintable(address));
    // StrictMode makes any malformed percent escape or illegal character fail the validity check.
    const QUrl url(address, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    // A raw "#" in a value would start a fragment and cut off everything after it.
    QVERIFY(!url.hasFragment());
    QCOMPARE(url.path(), form == Mail ? QStringLiteral("/normalmailgonder.aspx")
                                      : QStringLiteral("/formmailgonder.aspx"));
    // Exactly three items in this order; any split value adds items or shifts them and fails the
    // comparison.
    const QList<QPair<QString, QString>> sent{
        {QStringLiteral("carino"), form == Request ? QStringLiteral("0") : QStringLiteral("4711")},
        {QStringLiteral("kullanici"), user},
        {QStringLiteral("id"), machine}};
    QCOMPARE(readByThePage(url), sent);
}

QTEST_GUILESS_MAIN(TestWebFormAddress)
#include "test_webformaddress.moc"
