#include "feeds/balonsayilari.h"

#include "dataset/localdataset.h"

#include <QLocale>

#include <cmath>

namespace dorava {

namespace {

// A count the server wrote as text: digits with an optional sign and one decimal separator
// (either), nothing else.
std::optional<double> metindenSayi(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return std::nullopt;
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> sayiOku(const LocalDataset &sayilar, int row, int field)
{
    if (field >= sayilar.fieldCount())
        return std::nullopt;
    if (sayilar.isNull(row, field))
        return 0.0;
    const FieldType type = sayilar.field(field).type;
    std::optional<double> v;
    if (isNumericType(type) || type == FieldType::Boolean)
        v = sayilar.number(row, field);
    else if (type == FieldType::Text)
        v = metindenSayi(sayilar.text(row, field));
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

} // namespace

const std::array<QString, kBalonSayisi> &balonBasliklari()
{
    static const std::array<QString, kBalonSayisi> basliklar{
        QStringLiteral("Sepet"), QStringLiteral("Yeni Stoklar"), QStringLiteral("Kampanyalı"),
        QStringLiteral("Duyurular"), QStringLiteral("Bakiyeler")};
    return basliklar;
}

QString GenelBicim(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

BalonYazilari BalonSatiri(const LocalDataset &sayilar, int row)
{
    BalonYazilari out;
    if (row < 0 || row >= sayilar.RecordCount())
        return out;
    for (int i = 0; i < kBalonSayisi; ++i)
        if (const std::optional<double> v = sayiOku(sayilar, row, i))
            out[size_t(i)] = GenelBicim(*v) + QLatin1Char('=') + balonBasliklari()[size_t(i)];
    return out;
}

} // namespace dorava
