#pragma once
// The two tables of the reports window. Their fields are declared here, not taken from the
// answer: a load keeps these fields and takes from the server's table the values of the fields
// of the same name.

#include "dataset/localdataset.h"

#include <QList>

#include <memory>

namespace dorava {

// The received orders ("siparis"): SATICIADI, IDNO, CARINO, TARIH, KUR, KURTL, VERENIDNO,
// KARGO, TESLIM, VEREN, CARIKOD, CARIADI, DURUM, KARGOADI, VERGI, NETTUTAR, TUTAR.
QList<FieldDef> siparisAlanlari();
// The sold stock items ("stok"): BARKOD, KOD, ADI, DEPARTMAN, MIKTAR, NETTUTAR, TLVERGI, TUTAR.
QList<FieldDef> stokAlanlari();

// A new table with `alanlar` and the rows of `kaynak`: each field takes the value of the
// server's field of the same name (case-insensitively), converted to the declared type; a field
// the server did not send stays null, fields it sent beyond these are left out. A text field
// takes the display text of the server's cell (a number or a date as the user's locale shows
// it). Every floating-point field gets the money format.
//
// Throws std::runtime_error with a Turkish text naming the field and the row when a value does
// not fit its field (a text where a number or a date belongs), so a wrong answer is reported
// rather than shown as empty cells.
std::unique_ptr<LocalDataset> TanimliTabloyaAktar(const QList<FieldDef> &alanlar,
                                                  const LocalDataset &kaynak);

} // namespace dorava
