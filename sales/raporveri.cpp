/*
 * Builds the report window's tables from a server answer by matching each declared field by name
 * in the server's table and converting its cells to the declared type. metin, ondalik and tamsayi
 * make the field definitions. sayiOku and tarihOku read one cell, and when it does not fit they
 * call uymuyor, which throws the error that reaches the caller of TanimliTabloyaAktar.
 */
#include "sales/raporveri.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace dorava {

namespace {

FieldDef metin(const char *ad, int boy)
{
    return FieldDef(QString::fromLatin1(ad), FieldType::Text, boy);
}
FieldDef ondalik(const char *ad)
{
    return FieldDef(QString::fromLatin1(ad), FieldType::Float);
}
FieldDef tamsayi(const char *ad)
{
    return FieldDef(QString::fromLatin1(ad), FieldType::Integer);
}

[[noreturn]] void uymuyor(const FieldDef &alan, int row)
{
    // row is zero-based, so the first row is reported as "1. satırın".
    throw std::runtime_error(QStringLiteral("Rapor sunucudan beklenmeyen biçimde geldi: "
                                            "%1. satırın %2 alanı okunamadı.")
                                 .arg(row + 1)
                                 .arg(alan.name)
                                 .toStdString());
}

// A number from a numeric or boolean cell, or from a text that reads as one (both decimal
// points are accepted, the server's tables are not bound to a locale).
double sayiOku(const LocalDataset &kaynak, int row, int f, const FieldDef &alan)
{
    const FieldType tur = kaynak.field(f).type;
    // Boolean cells are read as numbers through number().
    if (isNumericType(tur) || tur == FieldType::Boolean)
        return kaynak.number(row, f);
    if (tur == FieldType::Text) {
        bool ok = false;
        // Commas become points, so "12,5" and "12.5" both give 12.5; blank text is not a number
        // and throws.
        const double v =
            kaynak.text(row, f).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && std::isfinite(v))
            return v;
    }
    uymuyor(alan, row);
}

QDate tarihOku(const LocalDataset &kaynak, int row, int f, const FieldDef &alan)
{
    const QVariant v = kaynak.value(row, f);
    switch (kaynak.field(f).type) {
    case FieldType::Date:
        return v.toDate();
    case FieldType::DateTime:
        return v.toDateTime().date();
    case FieldType::Text: {
        const QString t = v.toString().trimmed();
        for (const QString &bicim : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
            // Only the first ten characters are parsed, so a time after the date is ignored; the
            // ISO form is tried before the dotted one.
            const QDate d = QDate::fromString(t.left(10), bicim);
            if (d.isValid())
                return d;
        }
        break;
    }
    default:
        break;
    }
    uymuyor(alan, row);
}

} // namespace

QList<FieldDef> siparisAlanlari()
{
    return {metin("SATICIADI", 50), ondalik("IDNO"),
            tamsayi("CARINO"),      FieldDef(QStringLiteral("TARIH"), FieldType::Date),
            metin("KUR", 5),        ondalik("KURTL"),
            tamsayi("VERENIDNO"),   metin("KARGO", 50),
            metin("TESLIM", 50),    metin("VEREN", 50),
            metin("CARIKOD", 25),   metin("CARIADI", 100),
            metin("DURUM", 100),    metin("KARGOADI", 50),
            ondalik("VERGI"),       ondalik("NETTUTAR"),
            ondalik("TUTAR")};
}

QList<FieldDef> stokAlanlari()
{
    return {metin("BARKOD", 50), metin("KOD", 50),    metin("ADI", 100),  metin("DEPARTMAN", 50),
            ondalik("MIKTAR"),   ondalik("NETTUTAR"), ondalik("TLVERGI"), ondalik("TUTAR")};
}

std::unique_ptr<LocalDataset> TanimliTabloyaAktar(const QList<FieldDef> &alanlar,
                                                  const LocalDataset &kaynak)
{
    auto tablo = std::make_unique<LocalDataset>();
    const int satirlar = kaynak.RecordCount();
    // The table is sized for all source rows first, then filled column by column.
    tablo->beginFill(alanlar, satirlar);
    for (int a = 0; a < alanlar.size(); ++a) {
        const FieldDef &alan = alanlar.at(a);
        // A declared field missing from the answer gives f < 0, and its whole column is filled
        // with nulls.
        const int f = kaynak.fieldIndex(alan.name);
        for (int r = 0; r < satirlar; ++r) {
            if (f < 0 || kaynak.isNull(r, f)) {
                tablo->fillNull(r, a);
                continue;
            }
            switch (alan.type) {
            case FieldType::Text:
                // The user reads these cells: a number or a date the server sent here shows as
                // the server's own field would, in the user's locale.
                tablo->fillText(r, a, kaynak.displayText(r, f));
                break;
            case FieldType::Integer: {
                const double v = sayiOku(kaynak, r, f, alan);
                // The value must be whole and fit an int: 7.0 stores 7, while 7.5 or 3000000000
                // throws.
                if (v != std::trunc(v) || v < -2147483648.0 || v > 2147483647.0)
                    uymuyor(alan, r);
                tablo->fillInteger(r, a, qint64(v));
                break;
            }
            case FieldType::Date:
                tablo->fillDate(r, a, tarihOku(kaynak, r, f, alan));
                break;
            // Float fields land here and keep the number unchanged.
            default:
                tablo->fillNumber(r, a, sayiOku(kaynak, r, f, alan));
                break;
            }
        }
    }
    tablo->endFill();
    // The formatting runs on the finished table, after endFill.
    FloatAlanlariBicimle(*tablo);
    return tablo;
}

} // namespace dorava
