// bench-ticker: what one scroll step of the ticker costs for a short and for a very long item,
// and how much of one core the ticker takes while it scrolls at 100 steps per second.
//
// A step here is the whole visible change: the state moves on, the window's pixels are scrolled
// and the entering strip is painted (the event loop runs after every step). The step cost must
// not depend on the length of the text, so step_ratio (long / short) should be about 1.

#include "bench/olcum.h"
#include "feeds/ticker/smoothticker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using dorava::TMiniHtml;
using dorava::TSmoothTicker;

using dorava::bench::median;

namespace {

// `length` characters of well-formed ticker HTML: styled chunks, padded with plain text.
QString makeText(int length)
{
    const QString unit = QStringLiteral("Dorava <b>kampanya</b> <font color=red>fren</font> ");
    const QString plain = QStringLiteral("kampanya fren balata ");
    QString text;
    while (text.size() + unit.size() <= length)
        text += unit;
    while (text.size() < length)
        text += plain.left(length - text.size());
    return text;
}

void setUp(TSmoothTicker &t, const QString &text, int loopSpacing, int width)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    t.setFont(font);
    t.SetSpacing(5);
    t.SetLoopSpacing(loopSpacing);
    t.resize(width, 40);
    t.Items().LoadFromStrings({text}, dorava::tsHTML);
    t.show();
    QCoreApplication::processEvents();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A ticker scrolling `text` by hand, warmed up (the one-time rendering is done).
struct SteppedTicker {
    TSmoothTicker t;

    explicit SteppedTicker(const QString &text)
    {
        // The scene is the same for both texts but for their length: a control narrower than
        // the short item and no gap between rounds, so one or two items are visible and every
        // entering strip holds item pixels.
        setUp(t, text, 0, 90);
        t.SetManualTiming(true);
        t.SetActive(true);
        QElapsedTimer render;
        render.start();
        run(50);
        std::printf("  %6lld characters: item %dx%d px, first steps with rendering %lld ms\n",
                    static_cast<long long>(text.size()), t.Items()[0]->Size().width(),
                    t.Items()[0]->Size().height(), static_cast<long long>(render.elapsed()));
    }
    void run(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            t.TimerExpired();
            QCoreApplication::processEvents();
        }
    }
    // Microseconds per step over `steps` steps.
    double measure(int steps)
    {
        QElapsedTimer clock;
        clock.start();
        run(steps);
        return double(clock.nsecsElapsed()) / 1000.0 / steps;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString shortText = makeText(20);
    const QString longText = makeText(20000);
    if (!TMiniHtml(shortText).IsValid() || !TMiniHtml(longText).IsValid())
        std::printf("warning: the texts are not well-formed\n");

    std::printf("Cost of one step (state, scroll, strip paint), 15 rounds of 2000 steps each:\n");
    double shortCost = 0, longCost = 0, ratio = 0;
    {
        SteppedTicker shortTicker(shortText);
        SteppedTicker longTicker(longText);
        // Rounds alternate between the two, so a change in the machine's load hits both alike;
        // the ratio is the median of the per-round ratios.
        std::vector<double> shorts, longs, ratios;
        for (int round = 0; round < 15; ++round) {
            shorts.push_back(shortTicker.measure(2000));
            longs.push_back(longTicker.measure(2000));
            ratios.push_back(longs.back() / shorts.back());
        }
        shortCost = median(shorts);
        longCost = median(longs);
        ratio = median(ratios);
    }
    std::printf("  short item: %.2f us per step, long item: %.2f us per step\n", shortCost,
                longCost);

    std::printf("Scrolling the long item at 100 steps per second for 5 seconds:\n");
    double cpuPercent = 0;
    double stepsPerSecond = 0;
    {
        TSmoothTicker t;
        setUp(t, longText, 100, 800);
        t.SetInterval(10);
        t.SetActive(true);
        QCoreApplication::processEvents();
        QElapsedTimer settle; // let the one-time rendering finish first
        settle.start();
        while (t.VisibleCount() == 0 && settle.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const int startOffset = t.NewestOffset();
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(5000, &app, &QCoreApplication::quit);
        app.exec();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        cpuPercent = (cpuSeconds() - cpu0) / seconds * 100.0;
        const int stepsDone = t.NewestOffset() - startOffset;
        stepsPerSecond = stepsDone / seconds;
        t.SetActive(false);
        std::printf("  %d steps in %.2f s (%.1f per second), CPU %.2f %% of one core\n", stepsDone,
                    seconds, stepsPerSecond, cpuPercent);
    }
    std::printf("RESULT step_ratio=%.3f cpu_percent=%.2f short_step_us=%.2f long_step_us=%.2f "
                "steps_per_second=%.1f\n",
                ratio, cpuPercent, shortCost, longCost, stepsPerSecond);
    return 0;
}
