// Decoding a large table answer into a dataset, against a bare QJsonDocument::fromJson of the
// same bytes measured in the same run. Prints the ratio of the two times and the resident bytes
// of the filled dataset per cell.
//
//   bench-table-decode [rows] [repetitions]     (defaults: 100000 rows, 3 repetitions)
#include "remote/codec.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace dorava;

namespace {

// A column's code is written into the header entry and also picks the shape of the values
// makeAnswer writes for that column; its size is only written into the header.
struct ColumnKind {
    int code;
    int size;
};

// 40 columns in the mix of the real lists: texts, integers, money, flags, dates.
const ColumnKind kColumns[] = {
    {6, 4},   {26, 30}, {26, 100}, {1, 20},  {7, 8},   {7, 8},   {6, 4}, {26, 40}, {18, 8},  {4, 1},
    {2, 4},   {11, 8},  {25, 8},   {8, 8},   {26, 10}, {6, 4},   {7, 8}, {26, 60}, {5, 2},   {7, 8},
    {26, 15}, {6, 4},   {7, 8},    {26, 25}, {4, 1},   {11, 8},  {6, 4}, {7, 8},   {26, 80}, {6, 4},
    {7, 8},   {26, 12}, {6, 4},    {10, 4},  {7, 8},   {26, 30}, {6, 4}, {7, 8},   {26, 50}, {6, 4},
};
// makeAnswer's loops and main's fieldCount check both assume 40 columns, so the table has to stay
// at exactly 40 entries.
static_assert(std::size(kColumns) == 40);

const char *const kWords[] = {"YAĞ FİLTRESİ", "Fren balatası ön", "AMORTİSÖR", "Şanzıman",
                              "buji takımı",  "Hava filtresi",    "KAYIŞ",     "Rulman"};

// Builds one answer: a "table" array of 40 column headers, then one array per column named "K<n>"
// with `rows` values. The fixed seed gives every repetition, and every run, the same bytes.
QByteArray makeAnswer(int rows)
{
    QRandomGenerator rng(12345);
    QByteArray out;
    // Reserves about 9 bytes per cell up front. If the answer grows past that, the buffer
    // reallocates, which is slower but still correct.
    out.reserve(qsizetype(rows) * 40 * 9);
    out += "{\"result\":[{\"table\":[";
    for (int c = 0; c < 40; ++c) {
        if (c)
            out += ',';
        out += "[\"K" + QByteArray::number(c) + "\"," + QByteArray::number(kColumns[c].code) + ',' +
               QByteArray::number(c) + ",0,2," + QByteArray::number(kColumns[c].size) +
               ",0,0,true,false,0,false,false]";
    }
    out += ']';
    for (int c = 0; c < 40; ++c) {
        out += ",\"K" + QByteArray::number(c) + "\":[";
        for (int r = 0; r < rows; ++r) {
            if (r)
                out += ',';
            // About one value in 50 is null, in any column and whatever its code.
            if (rng.bounded(50) == 0) {
                out += "null";
                continue;
            }
            switch (kColumns[c].code) {
            case 1:
            case 26:
                out += '"';
                // Adding the row number after the word makes the texts different from row to row.
                out += kWords[rng.bounded(8)];
                out += ' ';
                out += QByteArray::number(r);
                out += '"';
                break;
            case 5:
                out += QByteArray::number(rng.bounded(30000));
                break;
            case 6:
            case 18:
                out += QByteArray::number(rng.bounded(100000));
                break;
            case 7:
            case 25:
            case 8:
                // Dividing by 100 gives up to two decimals, so a draw of 123456 is written as
                // 1234.56.
                out += QByteArray::number(rng.bounded(1000000) / 100.0, 'g', 10);
                break;
            case 4:
                out += rng.bounded(2) ? "true" : "false";
                break;
            case 2:
                // A draw of 3 and then 7 gives "2024-03-17".
                out += "\"2024-0" + QByteArray::number(1 + rng.bounded(9)) + "-1" +
                       QByteArray::number(rng.bounded(10)) + '"';
                break;
            case 10:
                out += "\"12:3" + QByteArray::number(rng.bounded(10)) + ":00.000\"";
                break;
            // Any code not listed above, such as 11 in the table, gets a date and time text.
            default:
                out += "\"2024-03-1" + QByteArray::number(rng.bounded(10)) + " 08:30:00.000\"";
            }
        }
        out += ']';
    }
    out += "}]}";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // A zero, negative or non-numeric argument becomes 1.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QByteArray body = makeAnswer(rows);
    // The body is decoded as the answer of this named operation.
    const OperationSpec &op = operation("CariEkstreVer");

    // Each measure keeps the cheapest of the repetitions.
    qint64 bestBaseline = std::numeric_limits<qint64>::max();
    qint64 bestDecode = std::numeric_limits<qint64>::max();
    qint64 memory = 0;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        {
            const QJsonDocument doc = QJsonDocument::fromJson(body);
            if (!doc.isObject())
                return 1;
        }
        bestBaseline = std::min(bestBaseline, t.nsecsElapsed());

        t.restart();
        ResultValues values = decodeAnswer(op, 200, "OK", body);
        bestDecode = std::min(bestDecode, t.nsecsElapsed());
        // std::get throws if the first result is not a dataset. A wrong row or column count exits
        // with 1, so a bad decode never prints a ratio.
        const auto &ds = std::get<std::unique_ptr<LocalDataset>>(values.at(0));
        if (ds->RecordCount() != rows || ds->fieldCount() != 40)
            return 1;
        // Only the last repetition's figure is kept; every repetition decodes the same bytes.
        memory = ds->memoryUsage();
    }
    const double cells = double(rows) * 40;
    std::printf("answer: %.1f MB, %d rows x 40 columns\n", body.size() / 1e6, rows);
    std::printf("QJsonDocument::fromJson: %.1f ms\n", bestBaseline / 1e6);
    std::printf("decode into dataset:     %.1f ms\n", bestDecode / 1e6);
    // A decode_ratio above 1 means filling the dataset costs more than parsing the JSON alone.
    std::printf("RESULT decode_ratio=%.3f bytes_per_cell=%.2f\n",
                double(bestDecode) / double(bestBaseline), memory / cells);
    return 0;
}
