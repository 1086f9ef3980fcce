#pragma once
// What the account chooser shows of an account beside the list: the card "Cari Bilgileri" of
// the focused row, the account number a choice acts on, and the counters on its buttons.

#include <QList>
#include <QString>

namespace dorava {

class LocalDataset;

// One value label of the card: its object name and the text it shows.
struct KartDegeri {
    const char *etiket;
    QString deger;
};

// The card's value labels for `row` of the account list, in the card's order: the row's cells
// as the list's grid shows them ("12,50" under Turkish for a money-formatted INDIRIM; a null
// cell, or a column the server did not send, gives an empty text); the district
// and the city as "ILCE/IL", the tax office and number as "VERGIDAIRESI/VERGINO"; the balance in
// the money format, one blank and its DURUM (only DURUM when the balance is null).
QList<KartDegeri> CariKarti(const LocalDataset &cariler, int row);

// CARINO of `row` when it is a positive whole number, otherwise 0 (a null or missing cell, a
// text that is no number, a fraction, zero or a negative number): the chooser acts only on a
// positive account number.
int SatirCariNo(const LocalDataset &cariler, int row);

// The basket button's caption: the number of accounts with a basket, or nothing when there is
// none.
QString SepetSayisiYazisi(int sayi);

} // namespace dorava
