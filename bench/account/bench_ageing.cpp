// bench-ageing: ageing a statement of 100 000 movements (reading them out of the decoded dataset
// and settling the debts by the credits into age bands), against decoding the same server answer
// into a dataset, measured in the same run. The best of a few rounds of each, so that other
// programs on the machine do not decide the ratio.
//
//   bench-ageing [rows] [rounds]     (defaults: 100000 rows, 5 rounds)
#include "account/yaslandirma.h"
#include "bench/account/ekstrecevabi.h"
#include "dataset/localdataset.h"
#include "remote/codec.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace dorava;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QByteArray body = bench::makeStatementAnswer(rows);
    const OperationSpec &op = operation("CariEkstreVer");

    qint64 bestDecode = std::numeric_limits<qint64>::max();
    std::unique_ptr<LocalDataset> ekstre;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        ResultValues values = decodeAnswer(op, 200, "OK", body);
        bestDecode = std::min(bestDecode, t.nsecsElapsed());
        ekstre = std::move(std::get<std::unique_ptr<LocalDataset>>(values.at(0)));
        if (ekstre->RecordCount() != rows)
            return 1;
    }

    // The day after the last movement, with a month's term: every band gets some debt.
    const QDate gun = QDate(2020, 1, 1).addDays(rows / 40 + 1);
    qint64 bestRead = std::numeric_limits<qint64>::max();
    qint64 bestAgeing = std::numeric_limits<qint64>::max();
    Yaslandirma y;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        // As the statement page and the order confirmation age it: straight from the dataset.
        y = yaslandir(*ekstre, gun, 30);
        bestAgeing = std::min(bestAgeing, t.nsecsElapsed());
        t.restart();
        const QList<EkstreHareketi> hareketler = ekstreHareketleri(*ekstre);
        bestRead = std::min(bestRead, t.nsecsElapsed());
        if (hareketler.size() != rows)
            return 1;
    }

    std::printf("answer: %.1f MB, %d statement rows\n", body.size() / 1e6, rows);
    std::printf("decode into dataset:                  %.1f ms\n", bestDecode / 1e6);
    std::printf("ageing (amounts read, settled, banded): %.1f ms\n", bestAgeing / 1e6);
    std::printf("reading every movement whole:          %.1f ms\n", bestRead / 1e6);
    std::printf("open: %lld kuruş in %lld documents, overdue %lld, credit left %lld\n",
                static_cast<long long>(y.toplamAcik), static_cast<long long>(y.acikBelgeler.size()),
                static_cast<long long>(y.vadesiGecmis), static_cast<long long>(y.alacakFazlasi));
    for (int d = 0; d < kDilimSayisi; ++d)
        std::printf("  %-16s %lld\n", qPrintable(dilimAdi(YasDilimi(d))),
                    static_cast<long long>(y.dilimler[size_t(d)]));
    std::printf("RESULT ageing_ms=%.1f decode_ms=%.1f ageing_ratio=%.3f\n", bestAgeing / 1e6,
                bestDecode / 1e6, double(bestAgeing) / double(bestDecode));
    return 0;
}
