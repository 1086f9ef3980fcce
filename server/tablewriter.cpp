/*
 * Builds a column-oriented JSON table: DbxTable holds its columns plus one JSON array of converted
 * values per column, filled row by row either from value lists or from a QSqlQuery whose fields
 * are matched to the columns by name. convert() turns each value into a string, number, bool,
 * formatted date or time text, or null according to the column's DbxType, and throws
 * std::invalid_argument when a value is unfit. toJson() writes a "table" array describing each
 * column, followed by one array per column name. All column arrays have the same length, because a
 * row is added to every column or to none.
 */
#include "server/tablewriter.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace dorava::server {

namespace {

int naturalSize(const DbxColumn &c)
{
    switch (c.type) {
    case DbxType::AnsiString:
    case DbxType::WideString:
        return c.size > 0 ? c.size : 50;
    case DbxType::Int16:
    case DbxType::Boolean:
        return 2;
    case DbxType::Int32:
    case DbxType::Date:
    case DbxType::Time:
    case DbxType::Single:
        return 4;
    default:
        return 8;
    }
}

// SQLite keeps dates as text ("yyyy-MM-dd HH:mm:ss"); accept that as well as real date values.
// Stored texts are wall-clock times and are read without a time zone: the local zone would cost
// a zone lookup per cell and would move a time that falls in a daylight-saving gap.
QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    const QString s = v.toString().trimmed();
    // The first ten characters must read as yyyy-MM-dd; otherwise the result is invalid and
    // convert() writes null.
    const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        return {};
    if (s.size() == 10)
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    // Handles "yyyy-MM-dd HH:mm:ss" and the T-separated form, with optional milliseconds.
    if (s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T')) {
        const QTime t = QTime::fromString(s.mid(11), Qt::ISODateWithMs);
        if (t.isValid())
            return QDateTime(d, t, Qt::UTC);
    }
    // Anything else (a zone suffix, say) through Qt's own reader; failing that, the date alone.
    const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    // Text Qt cannot read either keeps its date at midnight UTC, dropping the unreadable time.
    return dt.isValid() ? dt : QDateTime(d, QTime(0, 0), Qt::UTC);
}

QList<int> columnPositions(const QList<DbxColumn> &columns, const QSqlQuery &query)
{
    const QSqlRecord rec = query.record();
    QList<int> at;
    at.reserve(columns.size());
    for (const DbxColumn &c : columns)
        at.append(rec.indexOf(c.name));
    return at;
}

QVariantList rowAt(const QSqlQuery &query, const QList<int> &at)
{
    QVariantList row;
    row.reserve(at.size());
    for (const int i : at)
        row.append(i >= 0 ? query.value(i) : QVariant());
    return row;
}

} // namespace

DbxTable::DbxTable(QList<DbxColumn> columns)
    : m_columns(std::move(columns)), m_values(m_columns.size())
{}

QJsonValue DbxTable::convert(const DbxColumn &c, const QVariant &v) const
{
    // Null is handled before the type check, so a NULL never throws, whatever the column type.
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    bool ok = true;
    switch (c.type) {
    case DbxType::AnsiString:
    case DbxType::WideString:
        return v.toString();
    case DbxType::Int16:
    case DbxType::Int32: {
        const qlonglong n = v.toLongLong(&ok);
        // An Int16 column accepts only -32768..32767, so 40000 throws there, while an Int32 column
        // returns it as the number 40000.0.
        const qlonglong lo = c.type == DbxType::Int16 ? -32768 : std::numeric_limits<int>::min();
        const qlonglong hi = c.type == DbxType::Int16 ? 32767 : std::numeric_limits<int>::max();
        if (!ok || n < lo || n > hi)
            throw std::invalid_argument("integer column " + c.name.toStdString() +
                                        " got an unfit value");
        return double(n);
    }
    case DbxType::Int64: {
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument("integer column " + c.name.toStdString());
        return QJsonValue(n);
    }
    case DbxType::Double:
    case DbxType::Single:
    case DbxType::Currency:
    case DbxType::BCD: {
        const double d = v.toDouble(&ok);
        if (!ok)
            throw std::invalid_argument("number column " + c.name.toStdString());
        // NaN and infinity become null because JSON numbers cannot express them.
        if (!std::isfinite(d))
            return QJsonValue::Null;
        return d;
    }
    case DbxType::Boolean:
        return v.toBool();
    case DbxType::Date: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? QJsonValue(dt.date().toString(QStringLiteral("yyyy-MM-dd")))
                            : QJsonValue(QJsonValue::Null);
    }
    case DbxType::Time: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? QJsonValue(dt.time().toString(QStringLiteral("HH:mm:ss.zzz")))
                            : QJsonValue(QJsonValue::Null);
    }
    case DbxType::DateTime:
    case DbxType::TimeStamp: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? QJsonValue(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                            : QJsonValue(QJsonValue::Null);
    }
    }
    // Reached only by a type value that no case above names.
    return QJsonValue::Null;
}

void DbxTable::addRow(const QVariantList &values)
{
    if (values.size() != m_columns.size())
        throw std::invalid_argument("row width differs from the column count");
    QList<QJsonValue> converted;
    converted.reserve(values.size());
    // Every value is converted before any is appended, so a throw leaves all columns and m_rows
    // unchanged.
    for (int i = 0; i < values.size(); ++i)
        converted.append(convert(m_columns[i], values[i]));
    for (int i = 0; i < converted.size(); ++i)
        m_values[i].append(converted[i]);
    ++m_rows;
}

void DbxTable::addRowFrom(const QSqlQuery &query)
{
    // Looks up column positions on every call; addRowsFrom does this once for a whole result.
    addRow(rowAt(query, columnPositions(m_columns, query)));
}

void DbxTable::addRowsFrom(QSqlQuery &query)
{
    // Names are found once per query: QSqlRecord::indexOf compares every field's name.
    const QList<int> at = columnPositions(m_columns, query);
    // Starts from the query's current position, so rows already stepped past are not added.
    while (query.next())
        addRow(rowAt(query, at));
}

QJsonObject DbxTable::toJson() const
{
    QJsonObject out;
    QJsonArray meta;
    for (int i = 0; i < m_columns.size(); ++i) {
        const DbxColumn &c = m_columns[i];
        // Each entry holds the name, the type as an integer, the position, the scale and the
        // natural size; the other entries are constants.
        meta.append(QJsonArray{c.name, int(c.type), i, 0, c.scale, naturalSize(c), 0, 0, true,
                               false, 0, false, false});
    }
    out.insert(QStringLiteral("table"), meta);
    // Values are keyed by column name, so when two columns share a name only the later one's array
    // remains.
    for (int i = 0; i < m_columns.size(); ++i)
        out.insert(m_columns[i].name, m_values[i]);
    return out;
}

} // namespace dorava::server
