/*
 * Calculations over plain numbers and one dataset row, with no widget state. Discounts are applied
 * one after another, the item window's amounts are derived from the result, and the stock grid's
 * price text is built from four price fields.
 */
#include "catalogue/stokhesap.h"

#include "dataset/alanoku.h"
#include "dataset/localdataset.h"
#include "session/formats.h"

namespace dorava {

double IndirimHesapla(double brut, double ind1, double ind2, double ind3, double ind4)
{
    double g = brut;
    for (const double oran : {ind1, ind2, ind3, ind4}) {
        if (oran > 0)
            g = g - g * oran / 100;
    }
    return g;
}

int HesapAdedi(const QString &adetMetni)
{
    bool ok = false;
    const int adet = adetMetni.trimmed().toInt(&ok);
    // toInt accepts a sign and the text is trimmed, so " 12 " gives 12 and "-2" gives -2, while ""
    // or "abc" gives 1.
    return ok ? adet : 1;
}

StokTutarlari StokTutarlariniHesapla(double birimFiyat, int adet, const double (&ind)[4],
                                     double kdvOran)
{
    StokTutarlari t;
    t.brut = birimFiyat * adet;
    const double g = IndirimHesapla(t.brut, ind[0], ind[1], ind[2], ind[3]);
    t.indirim = t.brut - g;
    t.net = Yuvarla(g);
    // A quantity of 0 would divide by zero, so it gives 0 here.
    t.birimNet = adet != 0 ? Yuvarla(t.net / adet) : 0.0;
    t.kdvDahil = Yuvarla(t.birimNet * (1 + kdvOran / 100));
    t.genelTutar = Yuvarla(t.kdvDahil * adet);
    return t;
}

bool IndirimSatiriGorunur(const double (&ind)[4])
{
    // The rule uses the sum, not any single rate. For example, 0.5 and 0.5 add up to exactly 1, so
    // the row stays hidden.
    return ind[0] + ind[1] + ind[2] + ind[3] > 1;
}

bool AramaMetniYeterli(const QString &metin)
{
    return metin.trimmed().size() >= kEnAzAramaHarfi;
}

QString FiyatBilgisiMetni(const LocalDataset &dataset, int row)
{
    const QChar satir = QLatin1Char('\n');
    QString text = QStringLiteral("Liste Fiyatı: ") +
                   FormatFloat(kMoneyFormat, sayi(dataset, row, u"LISTEFIYAT1")) + satir;
    const double kampanya = sayi(dataset, row, u"KAMPFIYAT");
    // A campaign price of 0 or less leaves out the whole line.
    if (kampanya > 0)
        text += QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat(kMoneyFormat, kampanya) + satir;
    text += QStringLiteral("NetFiyat: ") +
            FormatFloat(kMoneyFormat, sayi(dataset, row, u"NETFIYAT")) + satir;
    text += QStringLiteral("KDV li Fiyat: ") +
            FormatFloat(kMoneyFormat, sayi(dataset, row, u"KDVDAHIL")) + satir;
    return text;
}

} // namespace dorava
