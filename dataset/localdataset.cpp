#include "dataset/localdataset.h"

#include "session/formats.h"

#include <QLocale>
#include <QMetaType>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace dorava {

namespace {

constexpr qint64 kMsecsPerDay = 86'400'000;
// Julian days whose midnight still fits a 64-bit millisecond count (about +-290 million years).
constexpr qint64 kMaxJulianDay = std::numeric_limits<qint64>::max() / kMsecsPerDay - 1;

// How a column keeps its cells. Dates are Julian days, times milliseconds of the day, date-times
// wall-clock milliseconds counted from Julian day 0 (no time zone: the server sends none).
enum class Storage { Int, Real, Bool, Text };

Storage storageOf(FieldType t)
{
    switch (t) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return Storage::Real;
    case FieldType::Boolean:
        return Storage::Bool;
    case FieldType::Text:
        return Storage::Text;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        break;
    }
    return Storage::Int;
}

struct TextSpan {
    quint32 offset = 0;
    quint32 length = 0;
};

// One column: a typed vector, a null bitmap, and for texts one character pool with a span per
// row. Overwritten texts leave garbage in the pool, compacted once it outweighs the live text.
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

const FieldDef &noField()
{
    static const FieldDef none;
    return none;
}

[[noreturn]] void fail(const QString &text)
{
    throw std::invalid_argument(text.toStdString());
}

QString typeName(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
        return QStringLiteral("tamsayı");
    case FieldType::LargeInt:
        return QStringLiteral("büyük tamsayı");
    case FieldType::Float:
        return QStringLiteral("ondalık sayı");
    case FieldType::Currency:
        return QStringLiteral("para");
    case FieldType::Bcd:
        return QStringLiteral("sabit ondalık");
    case FieldType::Boolean:
        return QStringLiteral("mantıksal");
    case FieldType::Text:
        return QStringLiteral("metin");
    case FieldType::Date:
        return QStringLiteral("tarih");
    case FieldType::Time:
        return QStringLiteral("saat");
    case FieldType::DateTime:
        return QStringLiteral("tarih-saat");
    }
    return {};
}

[[noreturn]] void badValue(const FieldDef &f, const QString &shown)
{
    fail(QStringLiteral("\"%1\" alanına (%2) uygun olmayan değer: %3")
             .arg(f.name, typeName(f.type), shown));
}

QString variantShown(const QVariant &v)
{
    const QString s = v.toString();
    return s.isEmpty() ? QString::fromLatin1(v.typeName() ? v.typeName() : "?") : s;
}

bool isIntegralMeta(int id)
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

bool isFloatMeta(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

// A double that is a whole number within the 64-bit range, as an integer.
bool wholeNumber(double d, qint64 *out)
{
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 ||
        d >= 9.2233720368547758e18)
        return false;
    *out = qint64(d);
    return true;
}

// Numbers typed or sent as text: the C locale first ("1500.5"), then the user's ("1.500,5").
bool parseNumber(const QString &s, double *out)
{
    bool ok = false;
    const QString t = s.trimmed();
    double d = t.toDouble(&ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    if (ok)
        *out = d;
    return ok;
}

QDate parseDate(const QString &s)
{
    QDate d = QDate::fromString(s.trimmed(), Qt::ISODate);
    if (!d.isValid())
        d = QLocale().toDate(s.trimmed(), QLocale::ShortFormat);
    return d;
}

QTime parseTime(const QString &s)
{
    const QString t = s.trimmed();
    QTime v = QTime::fromString(t, Qt::ISODateWithMs);
    if (!v.isValid())
        v = QTime::fromString(t, Qt::ISODate);
    return v;
}

bool parseDateTime(const QString &s, QDate *date, QTime *time)
{
    QString t = s.trimmed();
    t.replace(u'T', u' ');
    const qsizetype space = t.indexOf(u' ');
    if (space < 0) {
        *date = parseDate(t);
        *time = QTime(0, 0);
    } else {
        *date = parseDate(t.left(space));
        *time = parseTime(t.mid(space + 1));
    }
    return date->isValid() && time->isValid();
}

// The wall-clock date and time a QDateTime stands for. A local value gives its own date and
// time even where they fall into a daylight-saving gap (Qt calls such a value invalid, yet it
// keeps them), and so does a UTC value: that is the form value() hands out, so a cell copied
// from one dataset into another keeps its wall clock. A value with an offset or a named zone
// is an instant and becomes the local wall clock at that instant. False when there is none.
bool wallClock(const QDateTime &v, QDate *date, QTime *time)
{
    switch (v.timeSpec()) {
    case Qt::LocalTime:
    case Qt::UTC:
        *date = v.date();
        *time = v.time();
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone: {
        if (!v.isValid())
            return false;
        const QDateTime local = v.toLocalTime();
        *date = local.date();
        *time = local.time();
        break;
    }
    }
    return date->isValid() && time->isValid();
}

qint64 dateTimeKey(QDate date, QTime time)
{
    const qint64 jd = date.toJulianDay();
    if (jd > kMaxJulianDay || jd < -kMaxJulianDay)
        throw std::out_of_range("Tarih desteklenen aralığın dışında.");
    return jd * kMsecsPerDay + time.msecsSinceStartOfDay();
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QDate keyDate(qint64 key)
{
    return QDate::fromJulianDay(floorDiv(key, kMsecsPerDay));
}

QTime keyTime(qint64 key)
{
    return QTime::fromMSecsSinceStartOfDay(int(key - floorDiv(key, kMsecsPerDay) * kMsecsPerDay));
}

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

bool isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

struct LocalDataset::Impl {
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

    void build(const QList<FieldDef> &defs, int rowCount)
    {
        if (rowCount < 0)
            throw std::out_of_range("Satır sayısı negatif olamaz.");
        fields = defs;
        columns.clear();
        columns.resize(size_t(defs.size()));
        for (qsizetype i = 0; i < defs.size(); ++i) {
            columns[size_t(i)].storage = storageOf(defs[i].type);
            columns[size_t(i)].resize(size_t(rowCount));
        }
        rows = rowCount;
        editRow = -1;
        buffer.clear();
        toFirst();
    }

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

    // ---- typed writes (cell already checked) ----------------------------------------------
    void putInt(int row, int field, qint64 v)
    {
        Column &c = col(field);
        const FieldDef &f = fields[field];
        switch (c.storage) {
        case Storage::Int:
            if (f.type == FieldType::Integer &&
                (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
                badValue(f, QString::number(v));
            if (f.type == FieldType::Date || f.type == FieldType::Time ||
                f.type == FieldType::DateTime)
                badValue(f, QString::number(v));
            c.ints[size_t(row)] = v;
            break;
        case Storage::Real:
            c.reals[size_t(row)] = double(v);
            break;
        case Storage::Bool:
            c.bools[size_t(row)] = v != 0;
            break;
        case Storage::Text:
            c.setText(size_t(row), QString::number(v));
            break;
        }
        c.nulls[size_t(row)] = false;
    }

    void putReal(int row, int field, double v)
    {
        Column &c = col(field);
        const FieldDef &f = fields[field];
        switch (c.storage) {
        case Storage::Int: {
            qint64 whole = 0;
            if (f.type == FieldType::Date || f.type == FieldType::Time ||
                f.type == FieldType::DateTime || !wholeNumber(v, &whole))
                badValue(f, QString::number(v, 'g', 17));
            putInt(row, field, whole);
            return;
        }
        case Storage::Real:
            c.reals[size_t(row)] = v;
            break;
        case Storage::Bool:
            c.bools[size_t(row)] = v != 0;
            break;
        case Storage::Text:
            c.setText(size_t(row), QString::number(v, 'g', 15));
            break;
        }
        c.nulls[size_t(row)] = false;
    }

    void putBool(int row, int field, bool v)
    {
        Column &c = col(field);
        const FieldDef &f = fields[field];
        switch (c.storage) {
        case Storage::Int:
            if (f.type != FieldType::Integer && f.type != FieldType::LargeInt)
                badValue(f, v ? QStringLiteral("true") : QStringLiteral("false"));
            c.ints[size_t(row)] = v ? 1 : 0;
            break;
        case Storage::Real:
            c.reals[size_t(row)] = v ? 1.0 : 0.0;
            break;
        case Storage::Bool:
            c.bools[size_t(row)] = v;
            break;
        case Storage::Text:
            c.setText(size_t(row), v ? u"True" : u"False");
            break;
        }
        c.nulls[size_t(row)] = false;
    }

    void putDate(int row, int field, QDate v)
    {
        if (!v.isValid()) {
            putNull(row, field);
            return;
        }
        Column &c = col(field);
        const FieldDef &f = fields[field];
        switch (f.type) {
        case FieldType::Date:
            if (v.toJulianDay() > kMaxJulianDay || v.toJulianDay() < -kMaxJulianDay)
                throw std::out_of_range("Tarih desteklenen aralığın dışında.");
            c.ints[size_t(row)] = v.toJulianDay();
            break;
        case FieldType::DateTime:
            c.ints[size_t(row)] = dateTimeKey(v, QTime(0, 0));
            break;
        case FieldType::Text:
            c.setText(size_t(row), v.toString(Qt::ISODate));
            break;
        default:
            badValue(f, v.toString(Qt::ISODate));
        }
        c.nulls[size_t(row)] = false;
    }

    void putTime(int row, int field, QTime v)
    {
        if (!v.isValid()) {
            putNull(row, field);
            return;
        }
        Column &c = col(field);
        const FieldDef &f = fields[field];
        switch (f.type) {
        case FieldType::Time:
            c.ints[size_t(row)] = v.msecsSinceStartOfDay();
            break;
        case FieldType::Text:
            c.setText(size_t(row), v.toString(Qt::ISODateWithMs));
            break;
        default:
            badValue(f, v.toString(Qt::ISODateWithMs));
        }
        c.nulls[size_t(row)] = false;
    }

    void putDateTime(int row, int field, QDate date, QTime time)
    {
        if (!date.isValid() || !time.isValid()) {
            putNull(row, field);
            return;
        }
        Column &c = col(field);
        const FieldDef &f = fields[field];
        switch (f.type) {
        case FieldType::DateTime:
            c.ints[size_t(row)] = dateTimeKey(date, time);
            break;
        case FieldType::Date:
            putDate(row, field, date);
            return;
        case FieldType::Time:
            putTime(row, field, time);
            return;
        case FieldType::Text:
            c.setText(size_t(row), QString(date.toString(Qt::ISODate) + u' ' +
                                           time.toString(Qt::ISODateWithMs)));
            break;
        default:
            badValue(f, date.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODateWithMs));
        }
        c.nulls[size_t(row)] = false;
    }

    void putDateTime(int row, int field, const QDateTime &v)
    {
        QDate date;
        QTime time;
        if (!wallClock(v, &date, &time)) {
            putNull(row, field);
            return;
        }
        putDateTime(row, field, date, time);
    }

    void putText(int row, int field, QStringView v)
    {
        Column &c = col(field);
        const FieldDef &f = fields[field];
        if (c.storage == Storage::Text) {
            c.setText(size_t(row), v);
            c.nulls[size_t(row)] = false;
            return;
        }
        const QString s = v.toString();
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::LargeInt: {
            bool ok = false;
            const qint64 n = s.trimmed().toLongLong(&ok);
            if (ok) {
                putInt(row, field, n);
                return;
            }
            double d = 0;
            qint64 whole = 0;
            if (!parseNumber(s, &d) || !wholeNumber(d, &whole))
                badValue(f, s);
            putInt(row, field, whole);
            return;
        }
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd: {
            double d = 0;
            if (!parseNumber(s, &d))
                badValue(f, s);
            putReal(row, field, d);
            return;
        }
        case FieldType::Boolean: {
            const QString t = s.trimmed().toLower();
            if (t == u"true" || t == u"1")
                putBool(row, field, true);
            else if (t == u"false" || t == u"0")
                putBool(row, field, false);
            else
                badValue(f, s);
            return;
        }
        case FieldType::Date: {
            const QDate d = parseDate(s);
            if (!d.isValid())
                badValue(f, s);
            putDate(row, field, d);
            return;
        }
        case FieldType::Time: {
            const QTime t = parseTime(s);
            if (!t.isValid())
                badValue(f, s);
            putTime(row, field, t);
            return;
        }
        case FieldType::DateTime: {
            QDate d;
            QTime t;
            if (!parseDateTime(s, &d, &t))
                badValue(f, s);
            putDateTime(row, field, d, t);
            return;
        }
        case FieldType::Text:
            break;
        }
    }

    void putNull(int row, int field)
    {
        Column &c = col(field);
        switch (c.storage) {
        case Storage::Int:
            c.ints[size_t(row)] = 0;
            break;
        case Storage::Real:
            c.reals[size_t(row)] = 0;
            break;
        case Storage::Bool:
            c.bools[size_t(row)] = 0;
            break;
        case Storage::Text:
            c.setText(size_t(row), {});
            break;
        }
        c.nulls[size_t(row)] = true;
    }

    void putVariant(int row, int field, const QVariant &v)
    {
        if (!v.isValid() || v.isNull()) {
            putNull(row, field);
            return;
        }
        const int id = v.metaType().id();
        if (id == QMetaType::Bool)
            putBool(row, field, v.toBool());
        else if (isIntegralMeta(id))
            putInt(row, field, v.toLongLong());
        else if (isFloatMeta(id))
            putReal(row, field, v.toDouble());
        else if (id == QMetaType::QDate)
            putDate(row, field, v.toDate());
        else if (id == QMetaType::QTime)
            putTime(row, field, v.toTime());
        else if (id == QMetaType::QDateTime)
            putDateTime(row, field, v.toDateTime());
        else if (v.canConvert<QString>())
            putText(row, field, v.toString());
        else
            badValue(fields[field], variantShown(v));
    }

    QVariant cell(int row, int field) const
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

    // Whether the cell holds `wanted` (already a valid, non-null value).
    bool cellEquals(int row, int field, const QVariant &wanted) const
    {
        const Column &c = col(field);
        if (c.nulls[size_t(row)])
            return false;
        const FieldDef &f = fields[field];
        const int id = wanted.metaType().id();
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::LargeInt: {
            qint64 n = 0;
            if (isIntegralMeta(id) || id == QMetaType::Bool) {
                n = wanted.toLongLong();
            } else {
                double d = 0;
                if (isFloatMeta(id))
                    d = wanted.toDouble();
                else if (!parseNumber(wanted.toString(), &d))
                    return false;
                if (!wholeNumber(d, &n))
                    return false;
            }
            return c.ints[size_t(row)] == n;
        }
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd: {
            double d = 0;
            if (isIntegralMeta(id) || isFloatMeta(id) || id == QMetaType::Bool)
                d = wanted.toDouble();
            else if (!parseNumber(wanted.toString(), &d))
                return false;
            return c.reals[size_t(row)] == d;
        }
        case FieldType::Boolean: {
            bool b = false;
            if (id == QMetaType::Bool || isIntegralMeta(id) || isFloatMeta(id)) {
                b = wanted.toBool();
            } else {
                const QString t = wanted.toString().trimmed().toLower();
                if (t == u"true" || t == u"1")
                    b = true;
                else if (t != u"false" && t != u"0")
                    return false;
            }
            return (c.bools[size_t(row)] != 0) == b;
        }
        case FieldType::Text:
            return c.textAt(size_t(row)) == wanted.toString();
        case FieldType::Date: {
            const QDate d = id == QMetaType::QDate ? wanted.toDate() : parseDate(wanted.toString());
            return d.isValid() && c.ints[size_t(row)] == d.toJulianDay();
        }
        case FieldType::Time: {
            const QTime t = id == QMetaType::QTime ? wanted.toTime() : parseTime(wanted.toString());
            return t.isValid() && c.ints[size_t(row)] == t.msecsSinceStartOfDay();
        }
        case FieldType::DateTime: {
            QDate d;
            QTime t;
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
            if (jd > kMaxJulianDay || jd < -kMaxJulianDay)
                return false;
            return c.ints[size_t(row)] == dateTimeKey(d, t);
        }
        }
        return false;
    }
};

LocalDataset::LocalDataset(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {}

LocalDataset::~LocalDataset() = default;

// ---- signals, deferred while controls are disabled ----------------------------------------

void LocalDataset::notifyReset()
{
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit dataReset();
}

void LocalDataset::notifyCurrentMoved(int before)
{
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

// ---- structure --------------------------------------------------------------------------------

void LocalDataset::setFields(const QList<FieldDef> &fields)
{
    d->build(fields, 0);
    notifyReset();
}

int LocalDataset::fieldCount() const
{
    return int(d->fields.size());
}

const FieldDef &LocalDataset::field(int index) const
{
    if (index < 0 || index >= d->fields.size())
        return noField();
    return d->fields[index];
}

int LocalDataset::fieldIndex(QStringView name) const
{
    for (qsizetype i = 0; i < d->fields.size(); ++i) {
        if (QStringView(d->fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void LocalDataset::setDisplayFormat(int field, const QString &format)
{
    if (field < 0 || field >= d->fields.size())
        throw std::out_of_range(
            QStringLiteral("Geçersiz alan numarası: %1").arg(field).toStdString());
    if (d->fields[field].displayFormat == format)
        return;
    d->fields[field].displayFormat = format;
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit displayFormatChanged(field);
}

// ---- values -------------------------------------------------------------------------------------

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

void LocalDataset::setValue(int row, int field, const QVariant &value)
{
    d->checkCell(row, field);
    d->putVariant(row, field, value);
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit rowChanged(row);
}

int LocalDataset::appendRow()
{
    if (d->rows == std::numeric_limits<int>::max())
        throw std::length_error("Tabloya daha fazla satır eklenemez.");
    for (Column &c : d->columns)
        c.appendNull();
    const int row = d->rows++;
    if (d->cursor < 0) {
        d->cursor = 0;
        d->bof = true;
        d->eof = false;
    }
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit rowsInserted(row, row);
    return row;
}

void LocalDataset::removeRow(int row)
{
    if (row < 0 || row >= d->rows)
        throw std::out_of_range(
            QStringLiteral("Geçersiz satır numarası: %1").arg(row).toStdString());
    if (d->disableCount == 0)
        emit rowsAboutToBeRemoved(row, row);
    if (d->editRow == row) {
        d->editRow = -1;
        d->buffer.clear();
    } else if (d->editRow > row) {
        --d->editRow;
    }
    for (Column &c : d->columns)
        c.erase(size_t(row));
    --d->rows;
    const int before = d->cursor;
    if (d->rows == 0)
        d->toFirst();
    else if (d->cursor > row || d->cursor >= d->rows)
        --d->cursor;
    if (d->disableCount > 0) {
        d->pendingReset = true;
    } else {
        emit rowsRemoved(row, row);
        if (before != d->cursor || before == row)
            emit currentChanged(d->cursor);
    }
}

void LocalDataset::Empty()
{
    d->build(d->fields, 0);
    notifyReset();
}

// ---- wholesale fill -----------------------------------------------------------------------------

void LocalDataset::beginFill(const QList<FieldDef> &fields, int rowCount)
{
    d->build(fields, rowCount);
}

void LocalDataset::fillInteger(int row, int field, qint64 v)
{
    d->checkCell(row, field);
    d->putInt(row, field, v);
}

void LocalDataset::fillNumber(int row, int field, double v)
{
    d->checkCell(row, field);
    d->putReal(row, field, v);
}

void LocalDataset::fillBoolean(int row, int field, bool v)
{
    d->checkCell(row, field);
    d->putBool(row, field, v);
}

void LocalDataset::fillText(int row, int field, QStringView v)
{
    d->checkCell(row, field);
    d->putText(row, field, v);
}

void LocalDataset::fillDate(int row, int field, QDate v)
{
    d->checkCell(row, field);
    d->putDate(row, field, v);
}

void LocalDataset::fillTime(int row, int field, QTime v)
{
    d->checkCell(row, field);
    d->putTime(row, field, v);
}

void LocalDataset::fillDateTime(int row, int field, const QDateTime &v)
{
    d->checkCell(row, field);
    d->putDateTime(row, field, v);
}

void LocalDataset::fillDateTime(int row, int field, QDate date, QTime time)
{
    d->checkCell(row, field);
    d->putDateTime(row, field, date, time);
}

void LocalDataset::fillNull(int row, int field)
{
    d->checkCell(row, field);
    d->putNull(row, field);
}

void LocalDataset::endFill()
{
    d->editRow = -1;
    d->buffer.clear();
    d->toFirst();
    notifyReset();
}

void LocalDataset::assignFrom(LocalDataset &other)
{
    if (&other == this)
        return;
    d->fields = std::move(other.d->fields);
    d->columns = std::move(other.d->columns);
    d->rows = other.d->rows;
    d->editRow = -1;
    d->buffer.clear();
    d->toFirst();
    other.d->build({}, 0);
    notifyReset();
    if (other.d->disableCount > 0)
        other.d->pendingReset = true;
    else
        emit other.dataReset();
}

// ---- cursor -------------------------------------------------------------------------------------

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
    if (d->rows == 0)
        return;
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
    return d->rows == 0 ? -1 : d->cursor;
}

void LocalDataset::setRecNo(int row)
{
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
    if (f < 0)
        return false;
    postPendingEdit();
    const bool wantNull = !value.isValid() || value.isNull();
    int found = -1;
    if (wantNull) {
        const std::vector<bool> &nulls = d->col(f).nulls;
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
    d->bof = false;
    d->eof = false;
    notifyCurrentMoved(before);
    return true;
}

QVariant LocalDataset::FieldByName(QStringView name) const
{
    const int f = fieldIndex(name);
    if (f < 0 || d->rows == 0)
        return {};
    if (d->editRow >= 0)
        return d->buffer.value(f);
    return d->cell(d->cursor, f);
}

void LocalDataset::Edit()
{
    if (d->editRow >= 0 || d->rows == 0)
        return;
    d->editRow = d->cursor;
    d->buffer.clear();
    d->buffer.reserve(d->fields.size());
    d->written.assign(size_t(d->fields.size()), false);
    for (int f = 0; f < d->fields.size(); ++f)
        d->buffer.append(d->cell(d->cursor, f));
}

void LocalDataset::SetFieldValue(QStringView name, const QVariant &value)
{
    const int f = fieldIndex(name);
    if (f < 0)
        fail(QStringLiteral("\"%1\" adında bir alan yok.").arg(name));
    if (d->rows == 0)
        fail(QStringLiteral("Boş tabloda \"%1\" alanına değer yazılamaz.").arg(name));
    // Check the value against the field now, so a bad value is reported where it was written
    // and Post never fails half-way. A scratch one-row column does the conversion.
    Impl scratch;
    scratch.build({d->fields[f]}, 1);
    scratch.putVariant(0, 0, value);
    if (d->editRow < 0)
        Edit();
    d->buffer[f] = scratch.cell(0, 0);
    d->written[size_t(f)] = true;
}

void LocalDataset::Post()
{
    if (d->editRow < 0)
        return;
    const int row = d->editRow;
    const QList<QVariant> buffer = std::move(d->buffer);
    const std::vector<bool> written = std::move(d->written);
    d->editRow = -1;
    d->buffer.clear();
    d->written.clear();
    // Only the written fields: rewriting the others would only churn the text pools.
    for (int f = 0; f < buffer.size() && f < d->fields.size(); ++f) {
        if (written[size_t(f)])
            d->putVariant(row, f, buffer[f]);
    }
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit rowChanged(row);
}

void LocalDataset::Cancel()
{
    d->editRow = -1;
    d->buffer.clear();
}

bool LocalDataset::isEditing() const
{
    return d->editRow >= 0;
}

// ---- controls ---------------------------------------------------------------------------------

void LocalDataset::DisableControls()
{
    ++d->disableCount;
}

void LocalDataset::EnableControls()
{
    if (d->disableCount == 0)
        return;
    if (--d->disableCount > 0)
        return;
    const bool reset = d->pendingReset;
    const bool current = d->pendingCurrent;
    d->pendingReset = false;
    d->pendingCurrent = false;
    if (reset)
        emit dataReset();
    if (current)
        emit currentChanged(RecNo());
}

bool LocalDataset::ControlsDisabled() const
{
    return d->disableCount > 0;
}

qint64 LocalDataset::memoryUsage() const
{
    qint64 total = 0;
    for (const Column &c : d->columns)
        total += c.bytes();
    return total;
}

void FloatAlanlariBicimle(LocalDataset &dataset)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        if (dataset.field(i).type == FieldType::Float)
            dataset.setDisplayFormat(i, kMoneyFormat);
    }
}

} // namespace dorava
