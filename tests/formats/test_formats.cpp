// Money formats and two-decimal rounding under Turkish and English settings.
#include "session/formats.h"

#include <QtTest>

using namespace dorava;

// Data-driven QtTest cases: each `_data` slot declares columns and adds named rows, and QtTest
// runs the slot of the same name once per row, reading that row's values with QFETCH.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void formatFloat_data();
    void formatFloat();
    void yuvarla_data();
    void yuvarla();
    void parseNumber_data();
    void parseNumber();
};

void TestFormats::formatFloat_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Turkish groups with a dot and uses a comma for decimals; US English does the reverse, so the
    // same pattern gives "1.500,00" against "1,500.00".
    const QString tr = QStringLiteral("tr_TR"), en = QStringLiteral("en_US");
    QTest::newRow("tr thousand and a half") << tr << kMoneyFormat << 1500.0 << "1.500,00";
    QTest::newRow("en thousand and a half") << en << kMoneyFormat << 1500.0 << "1,500.00";
    QTest::newRow("tr millions") << tr << kMoneyFormat << 1234567.891 << "1.234.567,89";
    QTest::newRow("tr small") << tr << kMoneyFormat << 0.5 << "0,50";
    QTest::newRow("tr zero") << tr << kMoneyFormat << 0.0 << "0,00";
    QTest::newRow("tr negative") << tr << kMoneyFormat << -2500.25 << "-2.500,25";
    // -0.001 rounds to zero, and the expected text has no minus sign: a value that prints as 0,00
    // is never shown as -0,00.
    QTest::newRow("negative rounds to zero") << tr << kMoneyFormat << -0.001 << "0,00";
    // The double nearest 1.005 lies a little below it, yet "1.01" is expected, so the half is
    // decided on the decimal digits and not on the binary value.
    QTest::newRow("half on printed digits") << en << kMoneyFormat << 1.005 << "1.01";
    // Halves round away from zero for negative values too: -2.675 gives -2.68, not -2.67.
    QTest::newRow("half negative away from zero") << en << kMoneyFormat << -2.675 << "-2.68";
    // Rounding 999.999 carries through every digit to 1000.00, and the new fourth digit gets its
    // own thousands group.
    QTest::newRow("carry into thousands") << en << kMoneyFormat << 999.999 << "1,000.00";
    // kMoneyFormat2 pads the integer part to at least two digits (5 becomes "05,00"), while a
    // longer value such as 12345.6 is still grouped.
    QTest::newRow("two integer digits") << tr << kMoneyFormat2 << 5.0 << "05,00";
    QTest::newRow("two integer digits large") << tr << kMoneyFormat2 << 12345.6 << "12.345,60";
    QTest::newRow("lira positive") << tr << kLiraFormat << 1500.0 << "1.500,00 TL";
    // A negative value in the lira format keeps the " TL" suffix and puts the minus sign in front
    // of the number.
    QTest::newRow("lira negative section") << tr << kLiraFormat << -1500.0 << "-1.500,00 TL";
    // When every integer digit in the pattern is an optional '#', a zero integer part prints
    // nothing, which leaves ".50".
    QTest::newRow("optional integer digit") << en << QStringLiteral("#,###,##.00") << 0.5 << ".50";
    // A pattern without a comma turns grouping off, but the decimal separator still comes from the
    // locale.
    QTest::newRow("no grouping") << tr << QStringLiteral("0.00") << 1234.5 << "1234,50";
    // Optional '#' decimals drop trailing zeros, so 2.5 prints as "2.5" and not "2.50".
    QTest::newRow("optional decimals") << en << QStringLiteral("0.##") << 2.5 << "2.5";
    // Text between single quotes is copied into the output unchanged.
    QTest::newRow("quoted literal") << en << QStringLiteral("0 'adet'") << 3.0 << "3 adet";
}

void TestFormats::formatFloat()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The locale is passed explicitly, so the result never depends on the process's default
    // locale.
    QCOMPARE(FormatFloat(pattern, value, QLocale(locale)), expected);
}

void TestFormats::yuvarla_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    // 1.005 is stored just below half a cent, but the expected result is 1.01, the same decision
    // FormatFloat makes on its printed digits.
    QTest::newRow("binary below half") << 1.005 << 1.01;
    QTest::newRow("plain") << 2.344 << 2.34;
    QTest::newRow("half up") << 2.345 << 2.35;
    QTest::newRow("negative half") << -2.345 << -2.35;
    // 0.1 * 3 computes to 0.30000000000000004 in doubles; rounding to two decimals gives back 0.3.
    QTest::newRow("price times qty") << 0.1 * 3 << 0.3;
    // 19.99 * 1.2 is 23.988, which rounds up to 23.99.
    QTest::newRow("vat") << 19.99 * 1.2 << 23.99;
    // .125 is exact in binary (one eighth), so this is a true half and it rounds up to .13.
    QTest::newRow("large") << 1234567.125 << 1234567.13;
    QTest::newRow("tiny negative") << -0.004 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TestFormats::yuvarla()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    // Rounding must not depend on the locale's separators.
    for (const char *name : {"tr_TR", "en_US"}) {
        // Each pass runs under a different default locale; the result has to be the same number
        // under both.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCOMPARE(Yuvarla(value), expected);
    }
    // Puts the C locale back as the default so that later tests do not inherit Turkish.
    QLocale::setDefault(QLocale::c());
}

void TestFormats::parseNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("tr grouped") << "tr_TR"
                                << "1.500,25" << true << 1500.25;
    QTest::newRow("tr two groups") << "tr_TR"
                                   << "-12.345.678" << true << -12345678.0;
    QTest::newRow("tr decimal comma") << "tr_TR"
                                      << "99,5" << true << 99.5;
    // In Turkish a single dot followed by exactly three digits is read as a thousands separator,
    // so "1.000" is one thousand.
    QTest::newRow("tr thousand") << "tr_TR"
                                 << "1.000" << true << 1000.0;
    // A dot where no thousands are grouped is the decimal point someone typed out of habit,
    // never a number ten times as large.
    QTest::newRow("tr c notation") << "tr_TR"
                                   << "99.5" << true << 99.5;
    // Five digits after the dot cannot form a thousands group, so the dot is read as a decimal
    // point.
    QTest::newRow("tr c notation long") << "tr_TR"
                                        << "0.12345" << true << 0.12345;
    // Groups after a thousands dot have to be three digits long; "1.00.0" has groups of two and
    // one and is rejected.
    QTest::newRow("tr bad grouping") << "tr_TR"
                                     << "1.00.0" << false << 0.0;
    // A dot after the decimal comma is rejected instead of being ignored.
    QTest::newRow("tr dot among decimals") << "tr_TR"
                                           << "1,5.0" << false << 0.0;
    // Here the dot comes before the comma, but "5" is not a three-digit group, so the whole text
    // is rejected.
    QTest::newRow("tr dot and bad comma") << "tr_TR"
                                          << "12.5,5" << false << 0.0;
    QTest::newRow("en grouped") << "en_US"
                                << "1,500.25" << true << 1500.25;
    QTest::newRow("words") << "tr_TR"
                           << "on iki" << false << 0.0;
    // Empty text fails and returns 0, the same as any other text that does not parse.
    QTest::newRow("empty") << "tr_TR"
                           << "" << false << 0.0;
}

void TestFormats::parseNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // okNow starts as the opposite of the expected flag, so the check on the next lines fails if
    // ParseNumber never writes it.
    bool okNow = !ok;
    QCOMPARE(ParseNumber(text, &okNow, QLocale(locale)), value);
    QCOMPARE(okNow, ok);
}

// The formatting functions need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
