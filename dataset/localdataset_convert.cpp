// LocalDataset's value conversions: numbers, booleans, dates and times read from text, the wall
// clock of a date-time, and the Turkish texts that refuse a value a field cannot hold.

#include "dataset/localdataset_p.h"

#include <QLocale>

namespace dorava::dataset_detail {

namespace {

// The Turkish name of a field type, used in the text of badValue.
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

} // namespace

[[noreturn]] void fail(const QString &text)
{
    // The message goes into std::invalid_argument as UTF-8, through toStdString.
    throw std::invalid_argument(text.toStdString());
}

[[noreturn]] void badValue(const FieldDef &f, const QString &shown)
{
    fail(QStringLiteral("\"%1\" alanına (%2) uygun olmayan değer: %3")
             .arg(f.name, typeName(f.type), shown));
}

QString variantShown(const QVariant &v)
{
    const QString s = v.toString();
    // When a value has no text form, its type name is shown instead, or "?" when it has none.
    return s.isEmpty() ? QString::fromLatin1(v.typeName() ? v.typeName() : "?") : s;
}

bool parseNumber(const QString &s, double *out)
{
    bool ok = false;
    const QString t = s.trimmed();
    // The C locale is tried first, then the default locale. "1500.5" passes the first parse; under
    // a Turkish default locale, "1.500,5" passes only the second.
    double d = t.toDouble(&ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    // On failure, *out keeps its old value.
    if (ok)
        *out = d;
    return ok;
}

bool parseBoolean(const QString &s, bool *out)
{
    // Only true/false/1/0 are accepted, in any case; "yes" fails.
    const QString t = s.trimmed().toLower();
    if (t == u"true" || t == u"1")
        *out = true;
    else if (t == u"false" || t == u"0")
        *out = false;
    else
        return false;
    return true;
}

QDate parseDate(const QString &s)
{
    QDate d = QDate::fromString(s.trimmed(), Qt::ISODate);
    // ISO text is tried first, then the default locale's short date format.
    if (!d.isValid())
        d = QLocale().toDate(s.trimmed(), QLocale::ShortFormat);
    return d;
}

QTime parseTime(const QString &s)
{
    const QString t = s.trimmed();
    // Times with milliseconds are tried first, then the plain ISO form.
    QTime v = QTime::fromString(t, Qt::ISODateWithMs);
    if (!v.isValid())
        v = QTime::fromString(t, Qt::ISODate);
    return v;
}

bool parseDateTime(const QString &s, QDate *date, QTime *time)
{
    QString t = s.trimmed();
    // Accepts both the ISO separator "T" and a space between date and time. Text without a
    // separator is read as a date at midnight.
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

bool wallClock(const QDateTime &v, QDate *date, QTime *time)
{
    // Local and UTC values are read as they are, with no conversion, so a time inside a
    // daylight-saving gap survives. Offset and time-zone values are first checked for validity,
    // then converted to local time.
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

} // namespace dorava::dataset_detail
