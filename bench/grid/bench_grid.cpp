// bench-grid: the cost of one painted page of the grid with 100 and with 100 000 rows (their
// ratio should stay near 1: painting must not depend on the row count), and the time to filter
// and to sort 100 000 rows.

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "tests/grid/gridfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTreeView>

#include <cstdio>

using namespace dorava;

namespace {

struct PaintCase {
    LocalDataset ds;
    DataGrid grid;
    QImage image;

    explicit PaintCase(int rows)
    {
        test::fillStock(ds, rows);
        grid.setColumns(test::stockColumns());
        grid.setDataset(&ds);
        grid.setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}},
                                 {QStringLiteral("FIYAT"), SummaryKind::Sum, {}}});
        grid.resize(1200, 800);
        grid.show();
        QCoreApplication::processEvents();
        image = QImage(grid.size(), QImage::Format_ARGB32_Premultiplied);
    }
    // Milliseconds of one painted page, averaged over `runs`.
    double paint(int runs)
    {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            grid.render(&image);
        return double(t.nsecsElapsed()) / 1e6 / runs;
    }
};

// The cheapest of several rounds, alternating the two sizes, so that load from other programs
// on the machine does not decide the ratio.
QPair<double, double> paintPages(int smallRows, int largeRows)
{
    PaintCase small(smallRows);
    PaintCase large(largeRows);
    small.paint(5);
    large.paint(5);
    double bestSmall = 1e9, bestLarge = 1e9;
    for (int round = 0; round < 7; ++round) {
        bestSmall = qMin(bestSmall, small.paint(15));
        bestLarge = qMin(bestLarge, large.paint(15));
    }
    return {bestSmall, bestLarge};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    constexpr int kLarge = 100000;

    const auto [small, large] = paintPages(100, kLarge);
    std::printf("paint one page: 100 rows %.3f ms, %d rows %.3f ms\n", small, kLarge, large);

    LocalDataset ds;
    test::fillStock(ds, kLarge);
    DataGrid grid;
    grid.setColumns(test::stockColumns());
    grid.setDataset(&ds);
    grid.setFooterSummaries({{QStringLiteral("FIYAT"), SummaryKind::Sum, {}}});
    grid.resize(1200, 800);

    QElapsedTimer t;
    constexpr int kFilterRuns = 6;
    qint64 filterNs = 0;
    int shown = 0;
    for (int i = 0; i < kFilterRuns; ++i) {
        t.start();
        grid.setColumnFilter(u"MARKA", {test::kMarkalar[i % test::kMarkalar.size()]});
        filterNs += t.nsecsElapsed();
        shown += grid.displayRowCount();
        grid.clearFilter();
    }
    const double filterMs = double(filterNs) / 1e6 / kFilterRuns;
    std::printf("filter %d rows: %.1f ms (%d rows shown in %d runs)\n", kLarge, filterMs, shown,
                kFilterRuns);

    t.restart();
    grid.sortBy(u"ADI");
    const double sortTextMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    grid.sortBy(u"FIYAT", Qt::DescendingOrder);
    const double sortNumberMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("sort %d rows: text %.1f ms, number %.1f ms\n", kLarge, sortTextMs, sortNumberMs);

    std::printf("RESULT paint_ratio=%.3f filter_ms=%.1f sort_text_ms=%.1f sort_number_ms=%.1f\n",
                large / small, filterMs, sortTextMs, sortNumberMs);
    return 0;
}
