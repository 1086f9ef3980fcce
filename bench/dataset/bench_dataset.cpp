// bench-dataset: fills a 100 000 x 40 LocalDataset the way the table decoder does (column by
// column through beginFill / fill* / endFill) from prepared column data, then reads every
// display text of one screen page. Prints fill speed and memory per cell.
//
//   bench-dataset [rows]      (default 100000)

#include "dataset/localdataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dorava;

namespace {

constexpr int kColumns = 40;
constexpr int kPageRows = 40; // rows of one screen page of the stock grid
constexpr int kRepeats = 3;

// Resident memory in bytes: the second field of /proc/self/statm counts resident pages, so it is
// multiplied by the page size. Gives -1 when the file cannot be opened or holds fewer than two
// fields.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    if (parts.size() < 2)
        return -1;
    return parts[1].toLongLong() * sysconf(_SC_PAGESIZE);
}

// The column data a decoder would hold after parsing, kept apart from the dataset.
struct Prepared {
    // One definition per column. Each column fills only the vector that matches its type; the
    // other vectors stay empty at that index. nulls is filled for every column.
    QList<FieldDef> fields;
    // Per column, per row: one of the vectors below (by field type) plus a null mask.
    std::vector<std::vector<qint64>> ints;
    std::vector<std::vector<double>> reals;
    // A text column holds 4096 texts however many rows there are. fill picks one for each row, so
    // texts repeat across rows.
    std::vector<std::vector<QString>> texts; // a pool of distinct texts, picked by row
    std::vector<std::vector<QDate>> dates;
    std::vector<std::vector<bool>> nulls;
};

QString randomText(QRandomGenerator &rng)
{
    static const QString letters =
        QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZabcçdefgğhıijklmnoöprsştuüvyz0123456789 -/");
    const int length = 5 + int(rng.bounded(36)); // 5..40 characters
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += letters.at(qsizetype(rng.bounded(quint32(letters.size()))));
    return s;
}

Prepared prepare(int rows)
{
    // A fixed seed makes every run prepare the same data, so fill times from separate runs can be
    // compared.
    QRandomGenerator rng(20261212);
    Prepared p;
    // A stock list's shape: keys and quantities, prices and amounts, codes and names, dates.
    for (int c = 0; c < kColumns; ++c) {
        FieldDef f;
        f.name = QStringLiteral("ALAN%1").arg(c);
        // The kind comes from c % 10, with four single exceptions: column 10 is LargeInt, 13
        // Currency, 17 DateTime and 28 Bcd. For example c = 17 gives 7, the date case, and becomes
        // DateTime. Each block of ten has two integers, two floats, three texts, one date, one
        // scaled float and one boolean.
        switch (c % 10) {
        case 0:
        case 1:
            f.type = c == 10 ? FieldType::LargeInt : FieldType::Integer;
            break;
        case 2:
        case 3:
            f.type = c == 13 ? FieldType::Currency : FieldType::Float;
            break;
        case 4:
        case 5:
        case 6:
            f.type = FieldType::Text;
            f.size = 40;
            break;
        case 7:
            f.type = c == 17 ? FieldType::DateTime : FieldType::Date;
            break;
        case 8:
            f.type = c == 28 ? FieldType::Bcd : FieldType::Float;
            f.scale = 2;
            break;
        case 9:
            f.type = FieldType::Boolean;
            break;
        }
        p.fields << f;
    }
    p.ints.resize(kColumns);
    p.reals.resize(kColumns);
    p.texts.resize(kColumns);
    p.dates.resize(kColumns);
    p.nulls.resize(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        std::vector<bool> &nulls = p.nulls[size_t(c)];
        nulls.resize(size_t(rows));
        for (int r = 0; r < rows; ++r)
            nulls[size_t(r)] = c > 0 && rng.bounded(100) < 5; // about 5 % nulls
        switch (p.fields[c].type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Boolean:
            p.ints[size_t(c)].resize(size_t(rows));
            for (int r = 0; r < rows; ++r)
                p.ints[size_t(c)][size_t(r)] = c == 0 ? r + 1 : qint64(rng.bounded(100000));
            break;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd:
            p.reals[size_t(c)].resize(size_t(rows));
            for (int r = 0; r < rows; ++r)
                p.reals[size_t(c)][size_t(r)] = rng.bounded(1000000.0) - 1000.0;
            break;
        case FieldType::Text:
            for (int i = 0; i < 4096; ++i)
                p.texts[size_t(c)].push_back(randomText(rng));
            break;
        case FieldType::Date:
        case FieldType::DateTime:
            p.dates[size_t(c)].resize(size_t(rows));
            for (int r = 0; r < rows; ++r)
                p.dates[size_t(c)][size_t(r)] = QDate(2020, 1, 1).addDays(rng.bounded(2500));
            break;
        case FieldType::Time:
            break;
        }
    }
    return p;
}

void fill(LocalDataset &ds, const Prepared &p, int rows)
{
    ds.DisableControls();
    // beginFill sizes the dataset for all rows, so the cells are written column by column in any
    // row order. FloatAlanlariBicimle runs after endFill and before EnableControls, so its cost is
    // part of the timed fill.
    ds.beginFill(p.fields, rows);
    for (int c = 0; c < kColumns; ++c) {
        const std::vector<bool> &nulls = p.nulls[size_t(c)];
        const FieldType type = p.fields[c].type;
        for (int r = 0; r < rows; ++r) {
            if (nulls[size_t(r)])
                continue; // beginFill made every cell null
            switch (type) {
            case FieldType::Integer:
            case FieldType::LargeInt:
                ds.fillInteger(r, c, p.ints[size_t(c)][size_t(r)]);
                break;
            case FieldType::Boolean:
                ds.fillBoolean(r, c, p.ints[size_t(c)][size_t(r)] % 2 == 0);
                break;
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::Bcd:
                ds.fillNumber(r, c, p.reals[size_t(c)][size_t(r)]);
                break;
            case FieldType::Text: {
                const std::vector<QString> &pool = p.texts[size_t(c)];
                // Multiplying the row by 2654435761 spreads neighbouring rows across the pool. Row
                // 1 takes text 2654435761 % 4096 = 2481, and row 0 takes text 0.
                ds.fillText(r, c, pool[size_t(r) * 2654435761u % pool.size()]);
                break;
            }
            case FieldType::Date:
                ds.fillDate(r, c, p.dates[size_t(c)][size_t(r)]);
                break;
            case FieldType::DateTime:
                ds.fillDateTime(r, c, p.dates[size_t(c)][size_t(r)],
                                QTime::fromMSecsSinceStartOfDay((r * 7919) % 86'400'000));
                break;
            case FieldType::Time:
                break;
            }
        }
    }
    ds.endFill();
    FloatAlanlariBicimle(ds);
    ds.EnableControls();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // From here on, all formatting that uses the default QLocale follows Turkish conventions.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // A missing or non-numeric argument gives 0 from atoi and is raised to kPageRows.
    const int rows = argc > 1 ? std::max(kPageRows, atoi(argv[1])) : 100000;

    // The data is prepared once, outside the timer, so only the dataset's own fill is measured.
    const Prepared prepared = prepare(rows);

    double bestSeconds = 1e300;
    qint64 rssGrowth = -1;
    qint64 memory = 0;
    LocalDataset ds;
    // Every repeat fills a new scratch dataset, and the fastest of the three is kept. memoryUsage
    // comes from the last fill, and only that last one is moved into ds for the page read.
    for (int i = 0; i < kRepeats; ++i) {
        LocalDataset scratch;
        const qint64 rssBefore = residentBytes();
        QElapsedTimer timer;
        timer.start();
        fill(scratch, prepared, rows);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // RSS is read only on the first fill. Later fills can reuse pages freed by the previous
        // scratch dataset, which would understate the growth.
        if (i == 0)
            rssGrowth = residentBytes() - rssBefore; // first fill: fresh pages only
        bestSeconds = std::min(bestSeconds, seconds);
        memory = scratch.memoryUsage();
        if (i == kRepeats - 1)
            ds.assignFrom(scratch);
    }

    // One screen page of the grid, in the middle of the table.
    const int firstRow = rows / 2;
    qint64 characters = 0;
    QElapsedTimer pageTimer;
    pageTimer.start();
    // The character total is printed later, so every display text produced here is used.
    for (int r = firstRow; r < firstRow + kPageRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            characters += ds.displayText(r, c).size();
    const double pageMicros = double(pageTimer.nsecsElapsed()) / 1e3;

    // By default that is 100000 × 40 = 4000000 cells. memoryUsage is divided by this count to give
    // the bytes per cell.
    const double cells = double(rows) * kColumns;
    // Based on the fastest fill: 100000 rows in 0.5 s gives 200000 rows a second.
    const auto rowsPerSecond = qint64(rows / bestSeconds);
    const double bytesPerCell = double(memory) / cells;
    std::printf("rows=%d columns=%d fill_best_of_%d=%.3f s\n", rows, kColumns, kRepeats,
                bestSeconds);
    std::printf("memoryUsage=%lld bytes (%.2f per cell), RSS growth of the first fill=%lld "
                "bytes (%.2f per cell)\n",
                static_cast<long long>(memory), bytesPerCell, static_cast<long long>(rssGrowth),
                double(rssGrowth) / cells);
    std::printf("one page (%d x %d display texts, %lld characters): %.0f us\n", kPageRows, kColumns,
                static_cast<long long>(characters), pageMicros);
    // The samples show one column each of the Float, Text and DateTime kinds, as displayText
    // renders them.
    std::printf("sample: %s | %s | %s\n", qPrintable(ds.displayText(firstRow, 2)),
                qPrintable(ds.displayText(firstRow, 4)), qPrintable(ds.displayText(firstRow, 17)));
    std::printf("RESULT fill_rows_per_s=%lld bytes_per_cell=%.2f\n",
                static_cast<long long>(rowsPerSecond), bytesPerCell);
    return 0;
}
