/*
 * Formats two texts for an order's footer: the message with the seller's note added, and a number
 * without grouping.
 */
#include "account/siparisdip.h"

#include <QLocale>

namespace dorava {

QString BizimMesajMetni(const TSiparisDipAyrinti &dip)
{
    QString metin = dip.BizimMesaj;
    if (dip.SaticiNotu.trimmed().isEmpty())
        return metin;
    // A newline is added only when missing, so the separator starts its own line. An empty message
    // gets no blank line before it.
    if (!metin.isEmpty() && !metin.endsWith(QLatin1Char('\n')))
        metin += QLatin1Char('\n');
    metin += QStringLiteral("----------------------\nSatıcı Notu:\n");
    metin += dip.SaticiNotu;
    return metin;
}

QString SayiMetni(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 15 significant digits in 'g' form keep a double's value without trailing zeros, so 1234.5
    // prints with no thousands separator.
    return locale.toString(value, 'g', 15);
}

} // namespace dorava
