/*
 * Computes the money fields of a basket or order line and the discount label the grids show.
 * IndirimHesapla() applies the discount rates in turn, lineAmounts() builds every stored field
 * from the rounded ones before it, and indirimYazi() formats the rates.
 */
#include "server/money.h"

#include "session/formats.h"

#include <QString>
#include <QStringList>

namespace dorava::server {

double IndirimHesapla(double brut, double ind1, double ind2, double ind3, double ind4)
{
    double g = brut;
    // Discounts compound rather than add: 100 with 10 and 10 gives 90 and then 81, not 80.
    for (double rate : {ind1, ind2, ind3, ind4}) {
        if (rate > 0)
            g = g - g * rate / 100;
    }
    return g;
}

LineAmounts lineAmounts(double miktar, double fiyat, const double (&ind)[4], double kdv)
{
    LineAmounts a;
    const double brut = fiyat * miktar;
    const double g = IndirimHesapla(brut, ind[0], ind[1], ind[2], ind[3]);
    a.tutar = Yuvarla(brut);
    a.netTutar = Yuvarla(g);
    a.indirimTutar = Yuvarla(a.tutar - a.netTutar);
    // A zero quantity gives a net unit price of 0 instead of dividing by zero.
    a.netBirimFiyat = miktar != 0 ? Yuvarla(a.netTutar / miktar) : 0;
    a.kdvDahilBirim = Yuvarla(a.netBirimFiyat * (1 + kdv / 100));
    // The total with VAT comes from the rounded unit price times the quantity. For quantity 3,
    // price 10, no discount and VAT 18, the unit price with VAT is 11.8, the total 35.4 and the
    // VAT 5.4.
    a.genelTutar = Yuvarla(a.kdvDahilBirim * miktar);
    a.vergiTutari = Yuvarla(a.genelTutar - a.netTutar);
    return a;
}

QString indirimYazi(const double (&ind)[4])
{
    QStringList parts;
    for (double r : ind) {
        if (r > 0)
            parts << QString::number(r, 'g', 6);
    }
    return parts.isEmpty() ? QStringLiteral("Net") : parts.join(QLatin1Char('+'));
}

} // namespace dorava::server
