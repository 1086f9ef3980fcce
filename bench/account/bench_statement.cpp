// bench-statement: what the statement tab does on the user-interface thread when a load of
// 100 000 statement rows comes back (the rows move into the page's dataset, the running balance
// and the money formats, the grid re-attached, the first paint of the page), against decoding
// the same server answer into a dataset, measured in the same run. The best of a few rounds of
// each, so that other programs on the machine do not decide the ratio.
//
//   bench-statement [rows] [rounds]     (defaults: 100000 rows, 3 rounds)
#include "account/cariekstresayfasi.h"
#include "account/ekstre.h"
#include "bench/account/ekstrecevabi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/codec.h"
#include "tests/support/sunucusuzoturum.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace dorava;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QByteArray body = bench::makeStatementAnswer(rows);
    const OperationSpec &op = operation("CariEkstreVer");

    // The tab as the main window shows it; the list comes from the answer below, not from a
    // server (the page's own load, when shown, finds none and says nothing).
    dorava::test::SunucusuzOturum sunucusuz;
    CariEkstreSayfasi page(sunucusuz.oturum);
    page.resize(1280, 700);
    page.show();
    QCoreApplication::processEvents();
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);

    qint64 bestDecode = std::numeric_limits<qint64>::max();
    qint64 bestCompletion = std::numeric_limits<qint64>::max();
    qint64 bestBalance = std::numeric_limits<qint64>::max();
    QString last;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        ResultValues values = decodeAnswer(op, 200, "OK", body);
        bestDecode = std::min(bestDecode, t.nsecsElapsed());
        auto &decoded = std::get<std::unique_ptr<LocalDataset>>(values.at(0));
        if (decoded->RecordCount() != rows)
            return 1;

        // As a load starts: the grid detached, the rows arriving from the worker.
        page.grid()->beginBusy();
        t.restart();
        page.dataset()->assignFrom(*decoded);
        QElapsedTimer b;
        b.start();
        const QString hata = EkstreHazirla(*page.dataset());
        bestBalance = std::min(bestBalance, b.nsecsElapsed());
        page.grid()->endBusy();
        page.render(&image);
        bestCompletion = std::min(bestCompletion, t.nsecsElapsed());
        if (!hata.isEmpty() || page.grid()->displayRowCount() != rows)
            return 1;
        last = page.grid()->cellText(rows - 1, page.grid()->columnIndex(u"BAKIYE"));
    }
    std::printf("answer: %.1f MB, %d statement rows\n", body.size() / 1e6, rows);
    std::printf("decode into dataset:                       %.1f ms\n", bestDecode / 1e6);
    std::printf("completion (rows in, balance, formats, re-attach, first paint): %.1f ms\n",
                bestCompletion / 1e6);
    std::printf("  of which balance and formats:             %.1f ms\n", bestBalance / 1e6);
    std::printf("last balance shown: %s\n", qPrintable(last));
    std::printf("RESULT statement_ratio=%.3f completion_ms=%.1f decode_ms=%.1f\n",
                double(bestCompletion) / double(bestDecode), bestCompletion / 1e6,
                bestDecode / 1e6);
    return 0;
}
