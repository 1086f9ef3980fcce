#pragma once
// The line arithmetic of a basket or order line, the same as the client's item window: the four
// discounts apply one after the other, and every stored amount is rounded to two decimals the
// way the screen rounds, so the totals the dealer saw are the totals the server keeps.

#include <QString>

namespace dorava::server {

struct LineAmounts {
    double tutar = 0;         // gross amount, price x quantity
    double indirimTutar = 0;  // discount amount of the line (tutar - netTutar)
    double netTutar = 0;      // amount after the discounts, before VAT
    double netBirimFiyat = 0; // net unit price
    double kdvDahilBirim = 0; // net unit price with VAT
    double genelTutar = 0;    // line total with VAT
    double vergiTutari = 0;   // VAT of the line
};

// brut reduced by each rate above 0 in turn; rates of 0 or less change nothing.
double IndirimHesapla(double brut, double ind1, double ind2, double ind3, double ind4);

LineAmounts lineAmounts(double miktar, double fiyat, const double (&ind)[4], double kdv);

// "25+10+5": the rates above 0 as the grids show them; "Net" when there are none.
QString indirimYazi(const double (&ind)[4]);

} // namespace dorava::server
