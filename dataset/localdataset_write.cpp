// Writing LocalDataset's cells: the typed writes that setValue, the wholesale fill and Post all
// end in, each converting the value to its field's type or refusing it.

#include "dataset/localdataset.h"
#include "dataset/localdataset_p.h"

namespace dorava {

using namespace dataset_detail;

// ---- typed writes (cell already checked) ------------------------------------------------------

void LocalDataset::Impl::putInt(int row, int field, qint64 v)
{
    Column &c = col(field);
    const FieldDef &f = fields[field];
    switch (c.storage) {
    case Storage::Int:
        if (f.type == FieldType::Integer &&
            (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
            badValue(f, QString::number(v));
        if (f.type == FieldType::Date || f.type == FieldType::Time || f.type == FieldType::DateTime)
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

void LocalDataset::Impl::putReal(int row, int field, double v)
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

void LocalDataset::Impl::putBool(int row, int field, bool v)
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

void LocalDataset::Impl::putDate(int row, int field, QDate v)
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

void LocalDataset::Impl::putTime(int row, int field, QTime v)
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

void LocalDataset::Impl::putDateTime(int row, int field, QDate date, QTime time)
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
        c.setText(size_t(row),
                  QString(date.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODateWithMs)));
        break;
    default:
        badValue(f, date.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODateWithMs));
    }
    c.nulls[size_t(row)] = false;
}

void LocalDataset::Impl::putDateTime(int row, int field, const QDateTime &v)
{
    QDate date;
    QTime time;
    if (!wallClock(v, &date, &time)) {
        putNull(row, field);
        return;
    }
    putDateTime(row, field, date, time);
}

void LocalDataset::Impl::putText(int row, int field, QStringView v)
{
    Column &c = col(field);
    if (c.storage == Storage::Text) {
        c.setText(size_t(row), v);
        c.nulls[size_t(row)] = false;
        return;
    }
    putParsedText(row, field, v.toString());
}

void LocalDataset::Impl::putParsedText(int row, int field, const QString &s)
{
    const FieldDef &f = fields[field];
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
        bool b = false;
        if (!parseBoolean(s, &b))
            badValue(f, s);
        putBool(row, field, b);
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

void LocalDataset::Impl::putNull(int row, int field)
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

void LocalDataset::Impl::putVariant(int row, int field, const QVariant &v)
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

// ---- one cell at a time ---------------------------------------------------------------------

void LocalDataset::setValue(int row, int field, const QVariant &value)
{
    d->checkCell(row, field);
    d->putVariant(row, field, value);
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit rowChanged(row);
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

} // namespace dorava
