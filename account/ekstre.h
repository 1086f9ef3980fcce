#pragma once
// The account statement's own arithmetic and rules, without widgets: the running balance with
// its debit/credit mark, and which document window a statement row opens.

#include <QString>

namespace dorava {

class LocalDataset;

// The mark of a running balance: "B" (the dealer owes), "A" (the dealer is owed) or " ". Any
// balance that is not exactly zero gets its mark, even one that shows as 0,00.
QString BakiyeIsareti(double bakiye);

// Writes the running balance into BAKIYE and its mark into D of every row of `ekstre`, in the
// rows' own order (the server's): balance += BORC - ALACAK, without rounding. An empty BORC or
// ALACAK counts as 0. Nothing is sent anywhere; only this local copy changes. The cursor ends on
// the first row, and views hear of it once (one reset), not once per row.
//
// A statement without rows passes through untouched, whatever its fields (it may never have been
// loaded). Rows without numeric BORC, ALACAK and BAKIYE or without a text D are refused: nothing
// is written and the Turkish reason is returned. A BAKIYE of whole numbers is made a
// floating-point field first. Empty when done.
QString EkstreBakiyeHesapla(LocalDataset &ekstre);

// What the statement page does to fresh statement rows before they are shown: the running
// balance, then the money format on every floating-point field. Returns the balance pass's
// refusal (the formats are applied even then).
QString EkstreHazirla(LocalDataset &ekstre);

// Which window a statement row of this type opens.
enum EvrakTuru {
    kEvrakYok = 0,      // neither: the row opens nothing
    kEvrakTahsilat = 1, // a collection or a payment: the collection window
    kEvrakFatura = 2,   // an invoice of any kind: the invoice window
};

// "Tahsilat" and "Tediye" are collections; any other type that contains "Fatura" ("Satış
// Faturası", "İade Faturası") is an invoice; everything else is neither. Letter case counts, as
// the server spells its types; blanks around the name do not (fixed-width columns pad them).
int EvrakTuruBul(const QString &turAdi);

} // namespace dorava
