// The scrolling ticker: stepping arithmetic driven step by step (no real timer), the frames it
// paints, the hand-over of scrolled pixels to the window, links, and the real timer thread.

#include "feeds/ticker/smoothticker.h"
#include "tests/support/recordingplatform.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QtTest>

#include <chrono>
#include <future>

using namespace dorava;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// A ticker driven by hand. Owner-drawn items are solid blocks: Text is the colour, Tag the
// length along the scroll direction; across it they are 10 pixels.
struct Fixture {
    test::RecordingPlatform platform;
    TSmoothTicker t;

    explicit Fixture(int w = 200, int h = 20)
    {
        t.SetManualTiming(true);
        t.resize(w, h);
        t.SetColor(Qt::white);
        t.OnDrawItem = [this](TSmoothTicker *, TTickerItem *item, QImage &bitmap) {
            const bool vertical = t.Orientation() == toVertical;
            bitmap = QImage(vertical ? 10 : item->Tag, vertical ? item->Tag : 10,
                            QImage::Format_ARGB32_Premultiplied);
            bitmap.fill(QColor(item->Text()));
        };
    }
    TTickerItem *block(int length, const char *color)
    {
        TTickerItem *item = t.Items().Add();
        item->Tag = length;
        item->SetText(QString::fromLatin1(color));
        item->SetStyle(tsOwnerDraw);
        return item;
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            t.TimerExpired();
    }
    QImage frame()
    {
        QImage image(t.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        t.PaintTo(p, image.rect());
        return image;
    }
};

// Runs of non-background colour along row y (or column x when vertical): "color@start+length".
QStringList runs(const QImage &image, bool vertical = false, int at = -1)
{
    QStringList out;
    const int n = vertical ? image.height() : image.width();
    if (at < 0)
        at = vertical ? image.width() / 2 : image.height() / 2;
    int start = -1;
    QRgb color = kWhite;
    for (int i = 0; i <= n; ++i) {
        const QRgb c = i < n ? (vertical ? image.pixel(at, i) : image.pixel(i, at)) : kWhite;
        if (start >= 0 && c != color) {
            out << QStringLiteral("%1@%2+%3").arg(QColor(color).name()).arg(start).arg(i - start);
            start = -1;
        }
        if (start < 0 && c != kWhite) {
            start = i;
            color = c;
        }
    }
    return out;
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                return false;
    return true;
}

} // namespace

class TestSmoothTicker : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void propertyRules();
    void firstStepEntersAtTheEdge();
    void singleItemLeavesOneWidthBlank();
    void gapsBetweenItemsAndLoops();
    void largerStep();
    void numLoopsOneStopsAfterOnePass();
    void numLoopsCountsPassesOfTheList();
    void noItemsPaintsBackgroundAndDoesNotRearm();
    void rightToLeftMovesRight();
    void verticalMovesUp();
    void resizeRecomputesGapsAndVisibleRun();
    void resetStartsFromAnEmptyArea();
    void replacingTheTextStartsAtTheEdge();
    void itemCollection();
    void unmatchedEndUpdateKeepsTheLock();
    void textItemsAreRenderedOnceAndRedoneOnFontChange();
    void verticalTextWraps();
    void malformedHtmlItemStillRenders();
    void linkHoverAndClick();
    void scrolledWindowMatchesAFullRepaint();
    void realTimerStepsAndWrapsOnTheUserInterfaceThread();
    void durDoesNotFreezeTheWindow();
};

void TestSmoothTicker::defaults()
{
    TSmoothTicker t;
    QCOMPARE(t.Active(), false);
    QCOMPARE(t.Interval(), 10u);
    QCOMPARE(t.Step(), quint8(1));
    QCOMPARE(t.Spacing(), 100);
    QCOMPARE(t.LoopSpacing(), 100);
    QCOMPARE(t.NumLoops(), 0u);
    QCOMPARE(t.Orientation(), toHorizontal);
    QCOMPARE(t.Items().Count(), 0);
    QCOMPARE(t.size(), QSize(200, 20));
    QCOMPARE(t.Resolution(), 1u);
    QCOMPARE(t.VisibleCount(), 0);
    QCOMPARE(t.LoopCount(), 0u);
    QCOMPARE(t.GapBetweenItems(), 200);
    QCOMPARE(t.GapBetweenLoops(), 200);
    QCOMPARE(t.TimerID(), 0u);
}

void TestSmoothTicker::propertyRules()
{
    TSmoothTicker t;
    t.SetStep(0);
    QCOMPARE(t.Step(), quint8(1));
    t.SetStep(7);
    QCOMPARE(t.Step(), quint8(7));
    t.SetInterval(0);
    QCOMPARE(t.Interval(), 1u);
    t.SetInterval(5000000);
    QCOMPARE(t.Interval(), 1000000u);
    t.SetInterval(250);
    QCOMPARE(t.Resolution(), 25u);
    t.SetSpacing(150);
    QCOMPARE(t.Spacing(), 100);
    t.SetLoopSpacing(-5);
    QCOMPARE(t.LoopSpacing(), 0);
    QCOMPARE(t.GapBetweenLoops(), 0);
}

void TestSmoothTicker::firstStepEntersAtTheEdge()
{
    Fixture f;
    f.block(50, "#ff0000");
    f.t.SetActive(true);
    QVERIFY(f.t.TimerID() != 0);
    f.steps(1);
    QCOMPARE(f.t.VisibleCount(), 1);
    QCOMPARE(f.t.NewestOffset(), 1);
    QCOMPARE(f.t.LoopsStarted(), 1u);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@199+1"});
    QVERIFY(f.t.TimerID() != 0); // re-armed
    f.steps(9);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@190+10"});
    // Vertically centred: 10 pixels in a 20-pixel control.
    QCOMPARE(runs(f.frame(), true, 195), QStringList{"#ff0000@5+10"});
}

void TestSmoothTicker::singleItemLeavesOneWidthBlank()
{
    Fixture f;
    f.block(50, "#ff0000");
    f.t.SetActive(true);
    QList<int> blankFrames;
    QImage previous;
    for (int step = 1; step <= 520; ++step) {
        f.steps(1);
        const QImage image = f.frame();
        if (isBlank(image)) {
            blankFrames << step;
            // Just before: the last column of the item at the left edge.
            QCOMPARE(runs(previous), QStringList{"#ff0000@0+1"});
        }
        previous = image;
    }
    // The item runs 50 + 200 steps per round and the area is empty for exactly one of them:
    // the blank between its end and its next start is exactly one client width.
    QCOMPARE(blankFrames, QList<int>({250, 500}));
    QCOMPARE(f.t.NewestOffset(), 20);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@180+20"});
    QCOMPARE(f.t.LoopCount(), 2u);
    QCOMPARE(f.t.LoopsStarted(), 3u);
}

void TestSmoothTicker::gapsBetweenItemsAndLoops()
{
    Fixture f;
    f.block(30, "#ff0000");
    f.block(40, "#0000ff");
    f.t.SetSpacing(50);     // 100 pixels after the red block
    f.t.SetLoopSpacing(25); // 50 pixels after the blue one, the last
    QCOMPARE(f.t.GapBetweenItems(), 100);
    QCOMPARE(f.t.GapBetweenLoops(), 50);
    f.t.SetActive(true);
    f.steps(180);
    QCOMPARE(runs(f.frame()), QStringList({"#ff0000@20+30", "#0000ff@150+40"}));
    QCOMPARE(f.t.VisibleCount(), 2);
    f.steps(60);
    QCOMPARE(runs(f.frame()), QStringList({"#0000ff@90+40", "#ff0000@180+20"}));
    QCOMPARE(f.t.OldestIndex(), 1);
    QCOMPARE(f.t.NewestIndex(), 0);
    QCOMPARE(f.t.LoopsStarted(), 2u);
    QCOMPARE(f.t.LoopCount(), 0u); // the pass ends when the blue block, the last, has left
}

void TestSmoothTicker::largerStep()
{
    Fixture f;
    f.block(50, "#ff0000");
    f.t.SetStep(7);
    f.t.SetActive(true);
    f.steps(3);
    QCOMPARE(f.t.NewestOffset(), 21);
    QCOMPARE(f.t.OldestOffset(), 21);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@179+21"});
}

void TestSmoothTicker::numLoopsOneStopsAfterOnePass()
{
    Fixture f;
    f.block(50, "#ff0000");
    f.t.SetNumLoops(1);
    int wraps = 0;
    f.t.OnWrap = [&](TSmoothTicker *) { ++wraps; };
    f.t.SetActive(true);
    int steps = 0;
    int mostVisible = 0;
    while (f.t.Active() && steps < 1000) {
        f.steps(1);
        ++steps;
        mostVisible = std::max(mostVisible, f.t.VisibleCount());
    }
    QCOMPARE(steps, 250); // in at the right edge, out at the left, and no second entry
    QCOMPARE(f.t.Active(), false);
    QCOMPARE(mostVisible, 1);
    QCOMPARE(f.t.VisibleCount(), 0);
    QCOMPARE(f.t.TimerID(), 0u);
    QVERIFY(isBlank(f.frame()));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(wraps, 1);
    // Without a timer handle a stray expiry changes nothing.
    const int offset = f.t.NewestOffset();
    f.steps(5);
    QCOMPARE(f.t.NewestOffset(), offset);
    // Activating again runs one more pass.
    f.t.SetActive(true);
    f.steps(1);
    QCOMPARE(f.t.VisibleCount(), 1);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@199+1"});
}

void TestSmoothTicker::numLoopsCountsPassesOfTheList()
{
    Fixture f;
    f.block(20, "#ff0000");
    f.block(20, "#0000ff");
    f.block(20, "#00ff00");
    f.t.SetSpacing(10);
    f.t.SetLoopSpacing(10);
    f.t.SetNumLoops(2);
    int wraps = 0;
    f.t.OnWrap = [&](TSmoothTicker *) { ++wraps; };
    f.t.SetActive(true);
    int steps = 0;
    while (f.t.Active() && steps < 5000) {
        f.steps(1);
        ++steps;
    }
    // Two passes of 3 x (20 + 20) pixels, then the last item crosses the 200-pixel area.
    QCOMPARE(steps, 2 * 120 - 20 + 200);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(wraps, 2);
    QVERIFY(isBlank(f.frame()));
}

void TestSmoothTicker::noItemsPaintsBackgroundAndDoesNotRearm()
{
    Fixture f;
    f.t.SetActive(true);
    QCOMPARE(f.t.TimerID(), 0u); // nothing to scroll: no timer
    f.steps(3);
    QCOMPARE(f.t.TimerID(), 0u);
    QVERIFY(isBlank(f.frame()));

    // Adding an item to an active ticker arms it; emptying it stops the timer at the next step.
    f.block(50, "#ff0000");
    QVERIFY(f.t.TimerID() != 0);
    f.steps(10);
    QVERIFY(!isBlank(f.frame()));
    f.t.Items().Clear();
    QVERIFY(isBlank(f.frame()));
    f.steps(1);
    QCOMPARE(f.t.TimerID(), 0u);
    QCOMPARE(f.t.VisibleCount(), 0);
    QVERIFY(f.t.Active()); // active but silent
}

void TestSmoothTicker::rightToLeftMovesRight()
{
    Fixture f;
    f.t.setLayoutDirection(Qt::RightToLeft);
    f.block(50, "#ff0000");
    f.t.SetActive(true);
    f.steps(10);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@0+10"});
    f.steps(100);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@60+50"});
}

void TestSmoothTicker::verticalMovesUp()
{
    Fixture f(40, 100);
    f.t.SetOrientation(toVertical);
    QCOMPARE(f.t.GapBetweenItems(), 100);
    TTickerItem *item = f.block(30, "#ff0000");
    f.t.SetActive(true);
    f.steps(5);
    QCOMPARE(runs(f.frame(), true), QStringList{"#ff0000@95+5"});
    // Across the scroll direction: centred, then at the left, then at the right.
    QCOMPARE(runs(f.frame(), false, 97), QStringList{"#ff0000@15+10"});
    item->SetAlignment(iaLeftOrTop);
    QCOMPARE(runs(f.frame(), false, 97), QStringList{"#ff0000@0+10"});
    item->SetAlignment(iaRightOrBottom);
    QCOMPARE(runs(f.frame(), false, 97), QStringList{"#ff0000@30+10"});
}

void TestSmoothTicker::resizeRecomputesGapsAndVisibleRun()
{
    Fixture f;
    for (const char *c : {"#ff0000", "#0000ff", "#00ff00"})
        f.block(30, c);
    f.t.SetSpacing(10); // 20 pixels
    f.t.SetLoopSpacing(10);
    f.t.SetActive(true);
    f.steps(190);
    QCOMPARE(runs(f.frame()),
             QStringList({"#ff0000@10+30", "#0000ff@60+30", "#00ff00@110+30", "#ff0000@160+30"}));
    QCOMPARE(f.t.VisibleCount(), 4);
    const int newest = f.t.NewestOffset();

    // The newest item keeps its distance from the entry edge; what no longer fits is dropped.
    f.t.resize(100, 20);
    QCOMPARE(f.t.GapBetweenItems(), 10);
    QCOMPARE(f.t.NewestOffset(), newest);
    QCOMPARE(runs(f.frame()), QStringList({"#0000ff@0+10", "#00ff00@20+30", "#ff0000@60+30"}));
    QCOMPARE(f.t.VisibleCount(), 3);
    QCOMPARE(f.t.OldestIndex(), 1);
    // Growing again brings back only items of passes that were started.
    f.t.resize(400, 20);
    QCOMPARE(f.t.VisibleCount(), 4);
    QCOMPARE(f.t.OldestIndex(), 0);
    QCOMPARE(f.t.LoopCount(), 0u);

    Fixture g(210);
    g.t.SetSpacing(5);
    QCOMPARE(g.t.GapBetweenItems(), 11); // 10.5 rounds up
    g.t.resize(201, 20);
    QCOMPARE(g.t.GapBetweenItems(), 10);
}

void TestSmoothTicker::resetStartsFromAnEmptyArea()
{
    Fixture f;
    f.block(50, "#ff0000");
    f.t.SetActive(true);
    f.steps(120);
    f.t.Reset();
    QCOMPARE(f.t.VisibleCount(), 0);
    QCOMPARE(f.t.LoopsStarted(), 0u);
    QVERIFY(isBlank(f.frame()));
    f.steps(1);
    QCOMPARE(runs(f.frame()), QStringList{"#ff0000@199+1"});
}

void TestSmoothTicker::replacingTheTextStartsAtTheEdge()
{
    // How the main window puts new text in: stop, clear, add, set text and style, start.
    Fixture f;
    f.block(50, "#ff0000");
    f.block(50, "#00ff00");
    f.t.SetSpacing(0);
    f.t.SetActive(true);
    f.steps(120);
    f.t.SetActive(false);
    f.t.Items().Clear();
    TTickerItem *item = f.t.Items().Add();
    item->Tag = 40;
    item->SetText(u"#0000ff"_qs);
    f.t.Items().Items(0)->SetStyle(tsOwnerDraw);
    f.t.SetActive(true);
    QVERIFY(isBlank(f.frame()));
    f.steps(1);
    QCOMPARE(runs(f.frame()), QStringList{"#0000ff@199+1"});

    // Loading a list while running also starts over.
    f.steps(30);
    f.t.Items().LoadFromStrings({"a", "b"}, tsText);
    QCOMPARE(f.t.VisibleCount(), 0);
    QVERIFY(isBlank(f.frame()));
}

void TestSmoothTicker::itemCollection()
{
    Fixture f;
    f.t.Items().LoadFromStrings({"bir", "<b>iki</b>", "üç"}, tsHTML);
    QCOMPARE(f.t.Items().Count(), 3);
    QCOMPARE(f.t.Items()[1]->Style(), tsHTML);
    QStringList saved;
    f.t.Items().SaveToStrings(saved);
    QCOMPARE(saved, QStringList({"bir", "<b>iki</b>", "üç"}));
    f.t.Items().LoadFromStrings({"x"}, tsOwnerDraw); // only text styles are loaded
    QCOMPARE(f.t.Items()[0]->Style(), tsText);

    TTickerItem *a = f.t.Items().Add();
    a->SetText(u"kaynak"_qs);
    a->SetStyle(tsHTML);
    a->Tag = 5;
    a->SetAlignment(iaLeftOrTop);
    TTickerItem *b = f.t.Items().Insert(0);
    b->Assign(*a);
    QCOMPARE(b->Text(), u"kaynak"_qs);
    QCOMPARE(b->Style(), tsHTML);
    QCOMPARE(b->Tag, 0);
    QCOMPARE(b->Alignment(), iaCenter);
    QCOMPARE(b->Index(), 0);
    QCOMPARE(a->Index(), 2);
    QCOMPARE(b->Ticker(), &f.t);
    f.t.Items().Delete(0);
    QCOMPARE(a->Index(), 1);
    QCOMPARE(f.t.Items()[5], nullptr);

    // Showing: the run from the oldest to the newest visible item.
    Fixture g;
    TTickerItem *r = g.block(50, "#ff0000");
    TTickerItem *bl = g.block(50, "#0000ff");
    g.t.SetSpacing(0);
    g.t.SetActive(true);
    g.steps(10);
    QVERIFY(r->Showing());
    QVERIFY(!bl->Showing());
    g.steps(50);
    QVERIFY(bl->Showing());
}

void TestSmoothTicker::unmatchedEndUpdateKeepsTheLock()
{
    TSmoothTicker t;
    t.Items().BeginUpdate();
    t.Items().Add();
    t.Items().Add();
    t.Items().EndUpdate();
    QCOMPARE(t.Items().Count(), 2);

    // A stray EndUpdate while the caller holds the control's lock: another thread must still
    // wait for the lock until the caller lets it go.
    t.Lock();
    t.Items().EndUpdate();
    auto other = std::async(std::launch::async, [&t] { return t.Items().Items(1); });
    const bool gotIn = other.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready;
    t.Unlock();
    QCOMPARE(other.get(), t.Items().Items(1));
    QVERIFY2(!gotIn, "the lock was released by an EndUpdate without BeginUpdate");
}

void TestSmoothTicker::textItemsAreRenderedOnceAndRedoneOnFontChange()
{
    Fixture f;
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(14);
    f.t.setFont(font);
    TTickerItem *item = f.t.Items().Add();
    item->SetText(u"Yeni ürünler"_qs);
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetrics fm(f.t.font(), &probe);
    const QSize text = fm.size(Qt::TextSingleLine, u"Yeni ürünler"_qs);
    QCOMPARE(item->Size(), QSize(text.width() + fm.averageCharWidth(), text.height()));
    QVERIFY(item->Prepared());

    font.setPixelSize(28);
    f.t.setFont(font);
    QVERIFY(!item->Prepared());
    QVERIFY(item->Size().width() > text.width() * 3 / 2);
    item->SetText(u"kısa"_qs);
    QVERIFY(!item->Prepared());
    f.t.SetColor(Qt::yellow);
    QCOMPARE(QColor(f.frame().pixel(0, 0)), QColor(Qt::yellow));
}

void TestSmoothTicker::verticalTextWraps()
{
    Fixture f(120, 200);
    f.t.SetOrientation(toVertical);
    TTickerItem *item = f.t.Items().Add();
    item->SetText(u"Kampanyalı ürünler bu hafta sonuna kadar geçerlidir"_qs);
    const QSize wrapped = item->Size();
    QVERIFY(wrapped.width() <= 120);
    QVERIFY(wrapped.height() >= 3 * QFontMetrics(f.t.font()).height());
    f.t.resize(400, 200); // wider: fewer lines
    QVERIFY(item->Size().height() < wrapped.height());
}

void TestSmoothTicker::malformedHtmlItemStillRenders()
{
    Fixture f;
    TTickerItem *item = f.t.Items().Add();
    item->SetText(u"<font color=red>Duyuru <b>önemli"_qs);
    item->SetStyle(tsHTML);
    QVERIFY(item->Size().width() > 20);
    f.t.SetActive(true);
    f.steps(item->Size().width());
    const QImage image = f.frame();
    bool red = false;
    for (int x = 0; x < image.width() && !red; ++x)
        for (int y = 0; y < image.height() && !red; ++y)
            red = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60;
    QVERIFY(red);
}

void TestSmoothTicker::linkHoverAndClick()
{
    Fixture f(300, 40);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(20);
    f.t.setFont(font);
    f.t.Items().LoadFromStrings({"Yeni <a href=\"https://www.example.com/kampanya\">KAMPANYA</a>"
                                 " <a href=\"file:///etc/passwd\">DOSYA</a>"},
                                tsHTML);
    f.t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.t));
    f.t.SetActive(true);
    f.steps(290);
    QCoreApplication::processEvents();

    // Where the item and its first link are now.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetrics fm(f.t.font(), &probe);
    const int itemLeft = 300 - f.t.NewestOffset();
    const int linkLeft = itemLeft + fm.averageCharWidth() / 2 + fm.horizontalAdvance(u"Yeni "_qs);
    const QPoint onLink(linkLeft + 5, 20);
    const QPoint beside(itemLeft + 2, 20);
    const QPoint onFileLink(linkLeft + fm.horizontalAdvance(u"KAMPANYA "_qs) + 5, 20);

    QTest::mouseMove(&f.t, onLink);
    QTRY_COMPARE(f.t.ActiveLink(), u"https://www.example.com/kampanya"_qs);
    QCOMPARE(f.t.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&f.t, Qt::LeftButton, {}, onLink);
    QCOMPARE(f.platform.openedUrls, QList<QUrl>{QUrl(u"https://www.example.com/kampanya"_qs)});

    QTest::mouseMove(&f.t, beside);
    QTRY_COMPARE(f.t.ActiveLink(), QString());
    QCOMPARE(f.t.cursor().shape(), Qt::ArrowCursor);

    // A link to a local file is never handed to the desktop.
    QTest::mouseClick(&f.t, Qt::LeftButton, {}, onFileLink);
    QCOMPARE(f.t.ActiveLink(), u"file:///etc/passwd"_qs);
    QCOMPARE(f.platform.openedUrls.size(), 1);

    // With a link handler the handler decides.
    QStringList handled;
    f.t.OnLink = [&](TSmoothTicker *, const QString &link) { handled << link; };
    QTest::mouseClick(&f.t, Qt::LeftButton, {}, onLink);
    QCOMPARE(handled, QStringList{"https://www.example.com/kampanya"});
    QCOMPARE(f.platform.openedUrls.size(), 1);
}

void TestSmoothTicker::scrolledWindowMatchesAFullRepaint()
{
    Fixture f;
    f.block(30, "#ff0000");
    f.block(45, "#0000ff");
    f.t.SetSpacing(20);
    f.t.SetLoopSpacing(10);
    f.t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.t));
    f.t.SetActive(true);
    const auto windowPixels = [&] {
        // Hand-overs first, then the repaints they asked for.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return f.t.screen()
            ->grabWindow(f.t.winId())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // Steps between repaints vary, so strips of several widths are scrolled in.
    for (const int batch : {1, 3, 17, 1, 60, 2, 90, 5, 33}) {
        f.steps(batch);
        QCOMPARE(windowPixels(), f.frame());
    }
    // 212 steps: red (30 + 40 gap), blue (45 + 20 gap), red and blue again entered.
    QCOMPARE(runs(f.frame()),
             QStringList({"#ff0000@0+18", "#0000ff@58+45", "#ff0000@123+30", "#0000ff@193+7"}));

    // The same from the timer thread: steps hand their movement to this thread.
    f.t.SetManualTiming(false);
    QTest::qWait(300);
    f.t.SetActive(false);
    QTest::qWait(50);
    QCOMPARE(windowPixels(), f.frame());
    QVERIFY(!isBlank(f.frame()));
}

void TestSmoothTicker::realTimerStepsAndWrapsOnTheUserInterfaceThread()
{
    TSmoothTicker t;
    t.resize(20, 10);
    t.SetLoopSpacing(0);
    QList<QThread *> wrapThreads;
    t.OnWrap = [&](TSmoothTicker *) { wrapThreads << QThread::currentThread(); };
    TTickerItem *item = t.Items().Add();
    item->SetText(u"x"_qs);
    t.SetActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(wrapThreads.size() >= 2, 10000);
    for (QThread *thread : wrapThreads)
        QCOMPARE(thread, QThread::currentThread());
    t.SetActive(false);
    QCOMPARE(t.TimerID(), 0u);
    const int offset = t.NewestOffset();
    QTest::qWait(100);
    QCOMPARE(t.NewestOffset(), offset);
}

void TestSmoothTicker::durDoesNotFreezeTheWindow()
{
    // The item pauses half a second while it is rendered on the timer thread; the window's
    // thread keeps running its events and painting meanwhile.
    TSmoothTicker t;
    TTickerItem *item = t.Items().Add();
    item->SetText(u"<dur>Bekleyin</dur>"_qs);
    item->SetStyle(tsHTML);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        t.update();
        t.VisibleCount(); // takes the control's lock, as any property change does
        last = clock.elapsed();
        longestGap = std::max(longestGap, last - now);
    });
    clock.start();
    ticker.start();
    t.SetActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(item->Prepared() && t.VisibleCount() == 1, 5000);
    QVERIFY(clock.elapsed() >= 450);
    QTest::qWait(50);
    QVERIFY2(longestGap < 300, qPrintable(QString::number(longestGap)));
}

QTEST_MAIN(TestSmoothTicker)
#include "test_smoothticker.moc"
