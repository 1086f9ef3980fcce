#pragma once
// Inside LocalDataset, for its own source files only: how a column keeps its cells, the
// dataset's state (LocalDataset::Impl) and the value conversions its parts have in common.

#include "dataset/localdataset.h"

#include <QMetaType>

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <vector>

namespace dorava {

namespace dataset_detail {

constexpr qint64 kMsecsPerDay = 86'400'000;
// Julian days whose midnight still fits a 64-bit millisecond count (about +-290 million years).
constexpr qint64 kMaxJulianDay = std::numeric_limits<qint64>::max() / kMsecsPerDay - 1;

// How a column keeps its cells. Dates are Julian days, times milliseconds of the day, date-times
// wall-clock milliseconds counted from Julian day 0 (no time zone: the server sends none).
enum class Storage { Int, Real, Bool, Text };

struct TextSpan {
    quint32 offset = 0;
    quint32 length = 0;
};

// One column: a typed vector, a null bitmap, and for texts one character pool with a span per
// row. Overwritten texts leave garbage in the pool, compacted once it outweighs the live text.
// Defined here in full: the fill loop writes through it once per cell.
struct Column {
    Storage storage = Storage::Int;
    std::vector<qint64> ints;
    std::vector<double> reals;
    std::vector<quint8> bools;
    std::vector<TextSpan> spans;
    std::vector<char16_t> pool;
    std::vector<bool> nulls; // true = null
    size_t garbage = 0;

    void resize(size_t rows)
    {
        switch (storage) {
        case Storage::Int:
            ints.assign(rows, 0);
            break;
        case Storage::Real:
            reals.assign(rows, 0.0);
            break;
        case Storage::Bool:
            bools.assign(rows, 0);
            break;
        case Storage::Text:
            spans.assign(rows, TextSpan{});
            pool.clear();
            garbage = 0;
            break;
        }
        nulls.assign(rows, true);
    }

    void appendNull()
    {
        switch (storage) {
        case Storage::Int:
            ints.push_back(0);
            break;
        case Storage::Real:
            reals.push_back(0.0);
            break;
        case Storage::Bool:
            bools.push_back(0);
            break;
        case Storage::Text:
            spans.push_back(TextSpan{});
            break;
        }
        nulls.push_back(true);
    }

    void erase(size_t row)
    {
        switch (storage) {
        case Storage::Int:
            ints.erase(ints.begin() + row);
            break;
        case Storage::Real:
            reals.erase(reals.begin() + row);
            break;
        case Storage::Bool:
            bools.erase(bools.begin() + row);
            break;
        case Storage::Text:
            garbage += spans[row].length;
            spans.erase(spans.begin() + row);
            compactIfWorthIt();
            break;
        }
        nulls.erase(nulls.begin() + row);
    }

    QStringView textAt(size_t row) const
    {
        const TextSpan s = spans[row];
        if (s.length == 0)
            return {};
        return QStringView(pool.data() + s.offset, qsizetype(s.length));
    }

    void setText(size_t row, QStringView v)
    {
        if (!pool.empty() && v.utf16() >= pool.data() && v.utf16() < pool.data() + pool.size()) {
            // A text of this very column: copy it out before the pool may move.
            const QString copy = v.toString();
            setText(row, copy);
            return;
        }
        garbage += spans[row].length;
        spans[row] = TextSpan{};
        if (!v.isEmpty()) {
            const size_t needed = pool.size() + size_t(v.size());
            if (needed > std::numeric_limits<quint32>::max()) {
                compact();
                if (pool.size() + size_t(v.size()) > std::numeric_limits<quint32>::max())
                    throw std::length_error("Metin sütunu çok büyük.");
            }
            const auto offset = quint32(pool.size());
            pool.insert(pool.end(), v.utf16(), v.utf16() + v.size());
            spans[row] = TextSpan{offset, quint32(v.size())};
        }
        compactIfWorthIt();
    }

    void compactIfWorthIt()
    {
        if (garbage > 4096 && garbage * 2 > pool.size())
            compact();
    }

    void compact()
    {
        std::vector<char16_t> fresh;
        fresh.reserve(pool.size() - garbage);
        for (TextSpan &s : spans) {
            if (s.length == 0)
                continue;
            const auto offset = quint32(fresh.size());
            fresh.insert(fresh.end(), pool.begin() + s.offset, pool.begin() + s.offset + s.length);
            s.offset = offset;
        }
        pool.swap(fresh);
        garbage = 0;
    }

    qint64 bytes() const
    {
        return qint64(ints.capacity() * sizeof(qint64) + reals.capacity() * sizeof(double) +
                      bools.capacity() + spans.capacity() * sizeof(TextSpan) +
                      pool.capacity() * sizeof(char16_t) + nulls.capacity() / 8);
    }
};

// ---- values that do not fit a field (localdataset_convert.cpp) ------------------------------

[[noreturn]] void fail(const QString &text);
// "Value X does not fit field F (its type)", raised as std::invalid_argument.
[[noreturn]] void badValue(const FieldDef &f, const QString &shown);
// A variant as an error text shows it: its text, or its type name when it has none.
QString variantShown(const QVariant &v);

// ---- reading a value for a field (localdataset_convert.cpp) ---------------------------------
// Small ones inline: Locate asks them once per row.

inline bool isIntegralMeta(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

inline bool isFloatMeta(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

// A double that is a whole number within the 64-bit range, as an integer.
inline bool wholeNumber(double d, qint64 *out)
{
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 ||
        d >= 9.2233720368547758e18)
        return false;
    *out = qint64(d);
    return true;
}

// Numbers typed or sent as text: the C locale first ("1500.5"), then the user's ("1.500,5").
bool parseNumber(const QString &s, double *out);
// "true"/"1" and "false"/"0", in any case and with white space around; false for anything else.
bool parseBoolean(const QString &s, bool *out);
QDate parseDate(const QString &s);
QTime parseTime(const QString &s);
bool parseDateTime(const QString &s, QDate *date, QTime *time);
// The wall-clock date and time a QDateTime stands for. A local value gives its own date and
// time even where they fall into a daylight-saving gap (Qt calls such a value invalid, yet it
// keeps them), and so does a UTC value: that is the form value() hands out, so a cell copied
// from one dataset into another keeps its wall clock. A value with an offset or a named zone
// is an instant and becomes the local wall clock at that instant. False when there is none.
bool wallClock(const QDateTime &v, QDate *date, QTime *time);

// ---- date-time keys: inline, the fill and the display text use them once per cell -----------

inline qint64 dateTimeKey(QDate date, QTime time)
{
    const qint64 jd = date.toJulianDay();
    if (jd > kMaxJulianDay || jd < -kMaxJulianDay)
        throw std::out_of_range("Tarih desteklenen aralığın dışında.");
    return jd * kMsecsPerDay + time.msecsSinceStartOfDay();
}

inline qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

inline QDate keyDate(qint64 key)
{
    return QDate::fromJulianDay(floorDiv(key, kMsecsPerDay));
}

inline QTime keyTime(qint64 key)
{
    return QTime::fromMSecsSinceStartOfDay(int(key - floorDiv(key, kMsecsPerDay) * kMsecsPerDay));
}

} // namespace dataset_detail

struct LocalDataset::Impl {
    using Column = dataset_detail::Column;

    QList<FieldDef> fields;
    std::vector<Column> columns;
    int rows = 0;

    int cursor = -1;
    bool eof = true;
    bool bof = true;

    int editRow = -1;
    QList<QVariant> buffer;
    std::vector<bool> written; // fields of the buffer that SetFieldValue wrote

    int disableCount = 0;
    bool pendingReset = false;
    bool pendingCurrent = false;

    // Replaces the fields and makes `rowCount` rows of nulls (localdataset.cpp).
    void build(const QList<FieldDef> &defs, int rowCount);

    void toFirst()
    {
        cursor = rows > 0 ? 0 : -1;
        bof = true;
        eof = rows == 0;
    }

    bool validCell(int row, int field) const
    {
        return row >= 0 && row < rows && field >= 0 && field < int(columns.size());
    }

    void checkCell(int row, int field) const
    {
        if (!validCell(row, field))
            throw std::out_of_range(QStringLiteral("Geçersiz hücre: satır %1, alan %2")
                                        .arg(row)
                                        .arg(field)
                                        .toStdString());
    }

    Column &col(int field) { return columns[size_t(field)]; }
    const Column &col(int field) const { return columns[size_t(field)]; }

    // ---- typed writes, the cell already checked (localdataset_write.cpp) -----------------------
    void putInt(int row, int field, qint64 v);
    void putReal(int row, int field, double v);
    void putBool(int row, int field, bool v);
    void putDate(int row, int field, QDate v);
    void putTime(int row, int field, QTime v);
    void putDateTime(int row, int field, QDate date, QTime time);
    void putDateTime(int row, int field, const QDateTime &v);
    void putText(int row, int field, QStringView v);
    // A text for a field of another type: parsed as that type, or refused.
    void putParsedText(int row, int field, const QString &s);
    void putNull(int row, int field);
    void putVariant(int row, int field, const QVariant &v);

    // The cell as a QVariant; invalid for a null cell or one outside the table
    // (localdataset_read.cpp).
    QVariant cell(int row, int field) const;

    // Whether the cell holds `wanted` (already a valid, non-null value) (localdataset_cursor.cpp).
    bool cellEquals(int row, int field, const QVariant &wanted) const;
};

} // namespace dorava
