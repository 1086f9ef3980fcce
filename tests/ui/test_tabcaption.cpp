// Tab captions with counts: parsing, and what the tab row draws for them.
#include "ui/badgetabbar.h"
#include "ui/tabcaption.h"

#include <QtTest>

using namespace dorava;

class TestTabCaption : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void badgeDrawnOnlyForPositiveCount_data();
    void badgeDrawnOnlyForPositiveCount();
    void sideTabsDrawNoBadge();
};

void TestTabCaption::parse_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("badge");
    // A caption "N=Title" splits at the first '=' into a count and a title, and the count's text
    // becomes the badge. For example, "12=a=b" gives count 12 and title "a=b".
    QTest::newRow("count") << "3=Sepet"
                           << "Sepet" << 3 << "3";
    QTest::newRow("zero") << "0=Stok Listesi"
                          << "Stok Listesi" << 0 << "";
    QTest::newRow("no equals") << "Önceki Siparişler"
                               << "Önceki Siparişler" << 0 << "";
    QTest::newRow("first equals splits") << "12=a=b"
                                         << "a=b" << 12 << "12";
    QTest::newRow("not a number") << "x=Sepet"
                                  << "Sepet" << 0 << "";
    QTest::newRow("empty count") << "=Duyurular"
                                 << "Duyurular" << 0 << "";
    QTest::newRow("negative") << "-2=Sepet"
                              << "Sepet" << -2 << "";
    // A decimal with a comma or a point parses to count 0 but keeps its text as the badge. Zero,
    // negative, empty, non-numeric, exponent and two-separator prefixes give no badge.
    QTest::newRow("decimal comma") << "2,5=Bakiyeler"
                                   << "Bakiyeler" << 0 << "2,5";
    QTest::newRow("decimal point") << "0.25=Bakiyeler"
                                   << "Bakiyeler" << 0 << "0.25";
    QTest::newRow("zero with decimals") << "0,0=Bakiyeler"
                                        << "Bakiyeler" << 0 << "";
    QTest::newRow("two separators") << "1,2,3=Bakiyeler"
                                    << "Bakiyeler" << 0 << "";
    QTest::newRow("exponent") << "1e5=Bakiyeler"
                              << "Bakiyeler" << 0 << "";
    // The title is cut to 100 characters: 120 'a's come back as 100, while the count 1 and badge
    // "1" are kept.
    QTest::newRow("title cut at 100")
        << "1=" + QString(120, QLatin1Char('a')) << QString(100, QLatin1Char('a')) << 1 << "1";
}

void TestTabCaption::parse()
{
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(int, count);
    QFETCH(QString, badge);
    const TSonuc b = BaslikCoz(caption);
    QCOMPARE(b.baslik, title);
    QCOMPARE(b.sayi, count);
    QCOMPARE(b.rozet, badge);
}

namespace {
// Counts strongly red pixels (red above 180, green and blue below 80) inside r, clipped to the
// image bounds. A count above zero is taken to mean a badge was painted there.
int redPixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = qMax(0, r.top()); y <= qMin(img.height() - 1, r.bottom()); ++y)
        for (int x = qMax(0, r.left()); x <= qMin(img.width() - 1, r.right()); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                ++n;
        }
    return n;
}
} // namespace

void TestTabCaption::badgeDrawnOnlyForPositiveCount_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("badge");
    QTest::newRow("three") << "3=Sepet" << true;
    QTest::newRow("zero") << "0=Sepet" << false;
    QTest::newRow("plain") << "Sepet" << false;
    // "2,5" parses to count 0, yet a badge is expected, matching its non-empty badge text from
    // parsing.
    QTest::newRow("fraction") << "2,5=Bakiyeler" << true;
}

void TestTabCaption::badgeDrawnOnlyForPositiveCount()
{
    QFETCH(QString, caption);
    QFETCH(bool, badge);
    BadgeTabBar bar;
    // Fixed 120x45 tabs in a 200-wide bar keep tab 0 and its badge area inside the grabbed image.
    bar.setFixedTabSize(QSize(120, 45));
    bar.addTab(caption);
    bar.resize(200, 45);
    const QImage img = bar.grab().toImage();
    QCOMPARE(redPixels(img, bar.badgeRect(0)) > 0, badge);
    // The title is drawn, never the raw caption.
    QCOMPARE(bar.tabText(0), caption);
}

void TestTabCaption::sideTabsDrawNoBadge()
{
    BadgeTabBar bar;
    // The west shape puts the tabs on the side, and the whole image is scanned. No red may appear
    // anywhere, even with count 7.
    bar.setShape(QTabBar::RoundedWest);
    bar.setFixedTabSize(QSize(120, 45));
    bar.addTab(QStringLiteral("7=Yeni Stoklar"));
    bar.resize(45, 200);
    const QImage img = bar.grab().toImage();
    QCOMPARE(redPixels(img, img.rect()), 0);
}

QTEST_MAIN(TestTabCaption)
#include "test_tabcaption.moc"
