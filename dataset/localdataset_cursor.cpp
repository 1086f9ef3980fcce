// LocalDataset's current row: moving the cursor, and Locate with its comparison of a cell
// against the value looked for.

#include "dataset/localdataset.h"
#include "dataset/localdataset_p.h"

namespace dorava {

using namespace dataset_detail;

namespace {

// The value looked for as an integer field holds it: a whole number; false when it is none.
bool wantedInteger(const QVariant &wanted, int id, qint64 *n)
{
    // Integral and boolean values are taken as they are. Floating-point and text values must be
    // whole numbers for wholeNumber, so 2.5 never matches an integer cell.
    if (isIntegralMeta(id) || id == QMetaType::Bool) {
        *n = wanted.toLongLong();
        return true;
    }
    double d = 0;
    if (isFloatMeta(id))
        d = wanted.toDouble();
    else if (!parseNumber(wanted.toString(), &d))
        return false;
    return wholeNumber(d, n);
}

bool wantedReal(const QVariant &wanted, int id, double *d)
{
    if (isIntegralMeta(id) || isFloatMeta(id) || id == QMetaType::Bool) {
        *d = wanted.toDouble();
        return true;
    }
    return parseNumber(wanted.toString(), d);
}

bool wantedBoolean(const QVariant &wanted, int id, bool *b)
{
    // A number counts as true when it is not zero. Text must be one of the spellings that
    // parseBoolean accepts.
    if (id == QMetaType::Bool || isIntegralMeta(id) || isFloatMeta(id)) {
        *b = wanted.toBool();
        return true;
    }
    return parseBoolean(wanted.toString(), b);
}

// The value looked for as a date-time field keeps it (its wall-clock key); false when it has no
// wall clock or one outside the range of the keys.
bool wantedDateTimeKey(const QVariant &wanted, int id, qint64 *key)
{
    QDate d;
    QTime t;
    // A QDateTime gives its wall clock, a QDate means midnight, and anything else is parsed as
    // text.
    if (id == QMetaType::QDateTime) {
        if (!wallClock(wanted.toDateTime(), &d, &t))
            return false;
    } else if (id == QMetaType::QDate) {
        d = wanted.toDate();
        t = QTime(0, 0);
    } else if (!parseDateTime(wanted.toString(), &d, &t)) {
        return false;
    }
    if (!d.isValid() || !t.isValid())
        return false;
    const qint64 jd = d.toJulianDay();
    // Julian days beyond ±kMaxJulianDay are refused before dateTimeKey is built.
    if (jd > kMaxJulianDay || jd < -kMaxJulianDay)
        return false;
    *key = dateTimeKey(d, t);
    return true;
}

} // namespace

bool LocalDataset::Impl::cellEquals(int row, int field, const QVariant &wanted) const
{
    const Column &c = col(field);
    const auto r = size_t(row);
    // A null cell never equals anything here; Locate handles a search for null separately.
    if (c.nulls[r])
        return false;
    // The wanted value's meta type decides how it is converted to the field's type.
    const int id = wanted.metaType().id();
    switch (fields[field].type) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qint64 n = 0;
        return wantedInteger(wanted, id, &n) && c.ints[r] == n;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd: {
        double d = 0;
        return wantedReal(wanted, id, &d) && c.reals[r] == d;
    }
    case FieldType::Boolean: {
        bool b = false;
        return wantedBoolean(wanted, id, &b) && (c.bools[r] != 0) == b;
    }
    case FieldType::Text:
        // An exact, case-sensitive comparison.
        return c.textAt(r) == wanted.toString();
    case FieldType::Date: {
        const QDate d = id == QMetaType::QDate ? wanted.toDate() : parseDate(wanted.toString());
        // Dates are stored as Julian days in the integer column, and times (below) as milliseconds
        // since midnight.
        return d.isValid() && c.ints[r] == d.toJulianDay();
    }
    case FieldType::Time: {
        const QTime t = id == QMetaType::QTime ? wanted.toTime() : parseTime(wanted.toString());
        return t.isValid() && c.ints[r] == t.msecsSinceStartOfDay();
    }
    case FieldType::DateTime: {
        qint64 key = 0;
        return wantedDateTimeKey(wanted, id, &key) && c.ints[r] == key;
    }
    }
    return false;
}

void LocalDataset::notifyCurrentMoved(int before)
{
    // Nothing is sent when the index did not change, for example Next on the last row, which only
    // sets eof.
    if (d->cursor == before)
        return;
    if (d->disableCount > 0)
        d->pendingCurrent = true;
    else
        emit currentChanged(d->cursor);
}

// Cursor moves post a pending edit first, as the windows expect when they walk the rows.
void LocalDataset::postPendingEdit()
{
    if (d->editRow >= 0)
        Post();
}

void LocalDataset::First()
{
    postPendingEdit();
    const int before = d->cursor;
    d->toFirst();
    notifyCurrentMoved(before);
}

void LocalDataset::Next()
{
    postPendingEdit();
    const int before = d->cursor;
    // An empty dataset returns here without a signal. Eof() already reports true because there are
    // no rows.
    if (d->rows == 0)
        return;
    // On the last row the cursor stays where it is and only eof is set.
    if (d->cursor + 1 < d->rows) {
        ++d->cursor;
        d->bof = false;
    } else {
        d->eof = true;
    }
    notifyCurrentMoved(before);
}

void LocalDataset::Prior()
{
    postPendingEdit();
    const int before = d->cursor;
    if (d->rows == 0)
        return;
    if (d->cursor > 0) {
        --d->cursor;
        d->eof = false;
    } else {
        d->bof = true;
    }
    notifyCurrentMoved(before);
}

void LocalDataset::Last()
{
    postPendingEdit();
    const int before = d->cursor;
    // On an empty dataset, this leaves the cursor at -1 with both flags set.
    d->cursor = d->rows - 1;
    d->eof = true;
    d->bof = d->rows == 0;
    notifyCurrentMoved(before);
}

bool LocalDataset::Eof() const
{
    return d->eof || d->rows == 0;
}

bool LocalDataset::Bof() const
{
    return d->bof || d->rows == 0;
}

int LocalDataset::RecNo() const
{
    // RecNo hides the cursor when there are no rows, whatever the cursor holds.
    return d->rows == 0 ? -1 : d->cursor;
}

void LocalDataset::setRecNo(int row)
{
    // An out-of-range row is ignored silently, without posting a pending edit.
    if (row < 0 || row >= d->rows)
        return;
    postPendingEdit();
    const int before = d->cursor;
    d->cursor = row;
    d->bof = false;
    d->eof = false;
    notifyCurrentMoved(before);
}

bool LocalDataset::Locate(QStringView field, const QVariant &value)
{
    const int f = fieldIndex(field);
    // An unknown field returns before any pending edit is posted.
    if (f < 0)
        return false;
    // The edit is posted before the search, so the search sees the posted values. It stays posted
    // even when nothing is found.
    postPendingEdit();
    // Both an invalid QVariant and a null one look for the first null cell.
    const bool wantNull = !value.isValid() || value.isNull();
    int found = -1;
    if (wantNull) {
        const std::vector<bool> &nulls = d->col(f).nulls;
        // Each loop stops at the first match through its found < 0 condition.
        for (int r = 0; r < d->rows && found < 0; ++r) {
            if (nulls[size_t(r)])
                found = r;
        }
    } else if (d->fields[f].type == FieldType::Text) {
        // The common search: compare straight against the pool, no copy per row.
        const QString wanted = value.toString();
        const Column &c = d->col(f);
        for (int r = 0; r < d->rows && found < 0; ++r) {
            if (!c.nulls[size_t(r)] && c.textAt(size_t(r)) == wanted)
                found = r;
        }
    } else {
        for (int r = 0; r < d->rows && found < 0; ++r) {
            if (d->cellEquals(r, f, value))
                found = r;
        }
    }
    if (found < 0)
        return false;
    const int before = d->cursor;
    d->cursor = found;
    // Both flags are cleared even when the match is the first or the last row.
    d->bof = false;
    d->eof = false;
    notifyCurrentMoved(before);
    return true;
}

} // namespace dorava
