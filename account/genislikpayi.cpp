#include "account/genislikpayi.h"

#include <algorithm>
#include <vector>

namespace dorava {

QList<int> GenislikleriPaylastir(const QList<int> &enIyi, int alan)
{
    const qsizetype n = enIyi.size();
    if (n == 0 || alan <= 0)
        return enIyi;

    // The least each column keeps: its best width, at most an equal share of the room.
    const int esitPay = std::max(int(alan / n), kEnDarKolon);
    std::vector<int> taban(size_t(n), 0);
    for (qsizetype i = 0; i < n; ++i)
        taban[size_t(i)] = std::max(std::min(enIyi[i], esitPay), kEnDarKolon);

    // Columns whose proportional share would fall below that least are held at it; the others
    // share the rest. Holding one lowers the rest, so repeat until nothing changes.
    std::vector<char> tutulan(size_t(n), 0);
    for (bool degisti = true; degisti;) {
        degisti = false;
        qint64 butce = alan, serbest = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (tutulan[size_t(i)])
                butce -= taban[size_t(i)];
            else
                serbest += std::max(enIyi[i], 1);
        }
        for (qsizetype i = 0; i < n && serbest > 0; ++i) {
            if (!tutulan[size_t(i)] &&
                std::max(enIyi[i], 1) * std::max(butce, qint64(0)) / serbest < taban[size_t(i)]) {
                tutulan[size_t(i)] = 1;
                degisti = true;
            }
        }
    }

    qint64 butce = alan, serbest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (tutulan[size_t(i)])
            butce -= taban[size_t(i)];
        else
            serbest += std::max(enIyi[i], 1);
    }
    QList<int> sonuc(n);
    qsizetype sonSerbest = -1;
    qint64 verilen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (tutulan[size_t(i)]) {
            sonuc[i] = taban[size_t(i)];
            continue;
        }
        sonuc[i] = int(std::max(enIyi[i], 1) * butce / serbest);
        verilen += sonuc[i];
        sonSerbest = i;
    }
    // What rounding down left goes to the last column that shares, so the columns end at the
    // edge.
    if (sonSerbest >= 0)
        sonuc[sonSerbest] += int(butce - verilen);
    return sonuc;
}

} // namespace dorava
