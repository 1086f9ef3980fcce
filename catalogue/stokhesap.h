#pragma once
// The arithmetic and texts of the catalogue, without widgets: the item window's amounts
// (IndirimHesapla, the steps of Hesapla), the price information text of the stock grid and the
// rule for a search text.

#include <QString>

namespace dorava {

class LocalDataset;

// The four successive discounts: g = brut, then for each rate above 0, g = g - g x rate / 100.
// Rates of 0 or less leave g unchanged.
double IndirimHesapla(double brut, double ind1, double ind2, double ind3, double ind4);

// The quantity the item window computes with: the whole number in the quantity box's text, or
// its minimum 1 when the text is not a whole number (an emptied box). 0 stays 0.
int HesapAdedi(const QString &adetMetni);

// What the item window shows for a quantity, unit price, four rates and VAT rate (percent).
struct StokTutarlari {
    double brut = 0;       // unit price x quantity
    double indirim = 0;    // brut - discounted amount, not rounded (`indtutar`)
    double net = 0;        // the discounted amount, rounded
    double birimNet = 0;   // net / quantity, rounded; 0 for a quantity of 0
    double kdvDahil = 0;   // the VAT-inclusive net unit price, rounded (`kdvdahiltutar`)
    double genelTutar = 0; // kdvDahil x quantity, rounded (`geneltutar`)
};

// Hesapla's steps, each rounded with Yuvarla where the window rounds.
StokTutarlari StokTutarlariniHesapla(double birimFiyat, int adet, const double (&ind)[4],
                                     double kdvOran);

// The discount row of the item window is shown only when the four rates add up to more than 1.
bool IndirimSatiriGorunur(const double (&ind)[4]);

// A search starts only with at least 3 characters besides the blanks around them.
inline constexpr int kEnAzAramaHarfi = 3;
bool AramaMetniYeterli(const QString &metin);

// The text of the stock grid's price information cell of `row`: one line each, ended by a line
// break, for "Liste Fiyatı: ", "Kampanyalı Fiyat: " (only when KAMPFIYAT > 0), "NetFiyat: " and
// "KDV li Fiyat: ", the numbers in the money format. Missing fields and nulls read as 0.
QString FiyatBilgisiMetni(const LocalDataset &dataset, int row);

} // namespace dorava
