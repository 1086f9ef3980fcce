// Reading LocalDataset's cells: values, the fast typed reads, the invariant text, and the display
// text with what it takes from the default locale.

#include "dataset/localdataset.h"
#include "dataset/localdataset_p.h"

#include "session/formats.h"

#include <QLocale>

namespace dorava {

using namespace dataset_detail;

namespace {

// The locale's long time format without its time-zone part: "HH:mm:ss", "h:mm:ss AP".
QString timeFormatWithSeconds(const QLocale &locale)
{
    const QString f = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : f) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        out += c;
    }
    return out.trimmed();
}

// What displayText derives from the default locale, rebuilt when the default changes.
struct LocaleCache {
    QLocale base{QLocale::c()};
    QLocale plain{QLocale::c()}; // without grouping: plain numbers read like the stored value
    QString timeFormat;
    QString shortDateFormat;
    bool ready = false;
};

const LocaleCache &localeCache()
{
    thread_local LocaleCache cache;
    const QLocale current;
    if (!cache.ready || !(cache.base == current)) {
        cache.base = current;
        cache.plain = current;
        cache.plain.setNumberOptions(current.numberOptions() | QLocale::OmitGroupSeparator);
        cache.timeFormat = timeFormatWithSeconds(current);
        cache.shortDateFormat = current.dateFormat(QLocale::ShortFormat);
        cache.ready = true;
    }
    return cache;
}

} // namespace

QVariant LocalDataset::Impl::cell(int row, int field) const
{
    if (!validCell(row, field))
        return {};
    const Column &c = col(field);
    if (c.nulls[size_t(row)])
        return {};
    switch (fields[field].type) {
    case FieldType::Integer: {
        const qint64 v = c.ints[size_t(row)];
        return QVariant(int(v));
    }
    case FieldType::LargeInt:
        return QVariant(qlonglong(c.ints[size_t(row)]));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return QVariant(c.reals[size_t(row)]);
    case FieldType::Boolean:
        return QVariant(c.bools[size_t(row)] != 0);
    case FieldType::Text:
        return QVariant(c.textAt(size_t(row)).toString());
    case FieldType::Date:
        return QVariant(QDate::fromJulianDay(c.ints[size_t(row)]));
    case FieldType::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(c.ints[size_t(row)])));
    case FieldType::DateTime: {
        // UTC only carries the wall clock: a local QDateTime cannot hold a time that a
        // daylight-saving change skips, and would come out invalid.
        const qint64 key = c.ints[size_t(row)];
        return QVariant(QDateTime(keyDate(key), keyTime(key), Qt::UTC));
    }
    }
    return {};
}

int LocalDataset::RecordCount() const
{
    return d->rows;
}

bool LocalDataset::isNull(int row, int field) const
{
    if (!d->validCell(row, field))
        return true;
    return d->col(field).nulls[size_t(row)];
}

QVariant LocalDataset::value(int row, int field) const
{
    return d->cell(row, field);
}

QDate LocalDataset::date(int row, int field) const
{
    if (!d->validCell(row, field) || d->col(field).nulls[size_t(row)])
        return {};
    const Column &c = d->col(field);
    switch (d->fields[field].type) {
    case FieldType::Date:
        return QDate::fromJulianDay(c.ints[size_t(row)]);
    case FieldType::DateTime:
        return keyDate(c.ints[size_t(row)]);
    default:
        return {};
    }
}

double LocalDataset::number(int row, int field) const
{
    if (!d->validCell(row, field) || d->col(field).nulls[size_t(row)])
        return 0.0;
    const Column &c = d->col(field);
    switch (d->fields[field].type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return double(c.ints[size_t(row)]);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return c.reals[size_t(row)];
    case FieldType::Boolean:
        return c.bools[size_t(row)] ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

qint64 LocalDataset::integer(int row, int field) const
{
    if (!d->validCell(row, field) || d->col(field).nulls[size_t(row)])
        return 0;
    const Column &c = d->col(field);
    switch (d->fields[field].type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return c.ints[size_t(row)];
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd: {
        const double v = std::trunc(c.reals[size_t(row)]);
        if (!std::isfinite(v))
            return 0;
        if (v >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (v <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return qint64(v);
    }
    case FieldType::Boolean:
        return c.bools[size_t(row)] ? 1 : 0;
    default:
        return 0;
    }
}

QStringView LocalDataset::textView(int row, int field) const
{
    if (!d->validCell(row, field) || d->col(field).storage != Storage::Text)
        return {};
    return d->col(field).textAt(size_t(row));
}

QString LocalDataset::text(int row, int field) const
{
    if (!d->validCell(row, field) || d->col(field).nulls[size_t(row)])
        return {};
    const Column &c = d->col(field);
    switch (d->fields[field].type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(c.ints[size_t(row)]);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return QString::number(c.reals[size_t(row)], 'g', 15);
    case FieldType::Boolean:
        return c.bools[size_t(row)] ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Text:
        return c.textAt(size_t(row)).toString();
    case FieldType::Date:
        return QDate::fromJulianDay(c.ints[size_t(row)]).toString(Qt::ISODate);
    case FieldType::Time:
        return QTime::fromMSecsSinceStartOfDay(int(c.ints[size_t(row)]))
            .toString(Qt::ISODateWithMs);
    case FieldType::DateTime: {
        const qint64 key = c.ints[size_t(row)];
        return keyDate(key).toString(Qt::ISODate) + u' ' + keyTime(key).toString(Qt::ISODateWithMs);
    }
    }
    return {};
}

QString LocalDataset::displayText(int row, int field) const
{
    if (!d->validCell(row, field) || d->col(field).nulls[size_t(row)])
        return {};
    const Column &c = d->col(field);
    const FieldDef &f = d->fields[field];
    const auto r = size_t(row);
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (!f.displayFormat.isEmpty())
            return FormatFloat(f.displayFormat, double(c.ints[r]));
        return localeCache().plain.toString(qlonglong(c.ints[r]));
    case FieldType::Float:
        if (!f.displayFormat.isEmpty())
            return FormatFloat(f.displayFormat, c.reals[r]);
        return localeCache().plain.toString(c.reals[r], 'g', 15);
    case FieldType::Currency:
        if (!f.displayFormat.isEmpty())
            return FormatFloat(f.displayFormat, c.reals[r]);
        return localeCache().base.toCurrencyString(c.reals[r], QString(), 2);
    case FieldType::Bcd:
        if (!f.displayFormat.isEmpty())
            return FormatFloat(f.displayFormat, c.reals[r]);
        return localeCache().plain.toString(c.reals[r], 'f', qBound(0, f.scale, 30));
    case FieldType::Boolean: {
        const bool v = c.bools[r] != 0;
        const qsizetype semi = f.displayFormat.indexOf(u';');
        if (semi >= 0)
            return v ? f.displayFormat.left(semi) : f.displayFormat.mid(semi + 1);
        return v ? QStringLiteral("True") : QStringLiteral("False");
    }
    case FieldType::Text:
        return c.textAt(r).toString();
    case FieldType::Date: {
        const LocaleCache &lc = localeCache();
        return lc.base.toString(QDate::fromJulianDay(c.ints[r]),
                                f.displayFormat.isEmpty() ? lc.shortDateFormat : f.displayFormat);
    }
    case FieldType::Time: {
        const LocaleCache &lc = localeCache();
        return lc.base.toString(QTime::fromMSecsSinceStartOfDay(int(c.ints[r])),
                                f.displayFormat.isEmpty() ? lc.timeFormat : f.displayFormat);
    }
    case FieldType::DateTime: {
        const LocaleCache &lc = localeCache();
        const QDate date = keyDate(c.ints[r]);
        const QTime time = keyTime(c.ints[r]);
        if (!f.displayFormat.isEmpty())
            // UTC only to format the wall-clock value: a local time may fall into a DST gap.
            return lc.base.toString(QDateTime(date, time, Qt::UTC), f.displayFormat);
        const QString day = lc.base.toString(date, lc.shortDateFormat);
        if (time.msecsSinceStartOfDay() == 0)
            return day;
        return day + u' ' + lc.base.toString(time, lc.timeFormat);
    }
    }
    return {};
}

} // namespace dorava
