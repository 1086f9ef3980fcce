#pragma once
// Reading one field of one row by the field's name, safely: a field the list does not have, a
// row outside the table and a null cell read as 0, false or an empty text, so that code taking a
// server's list apart never checks for them itself. The name is matched as fieldIndex matches
// it (case-insensitively) and may be given either way: "SIRANO" or u"SIRANO".

#include "dataset/localdataset.h"

#include <QAnyStringView>
#include <QString>

namespace dorava {

// A numeric or boolean field as a number; any other field reads 0.
double sayi(const LocalDataset &ds, int row, QAnyStringView field);

// A numeric field as LocalDataset::integer reads it (decimals cut off), narrowed to int.
int tamsayi(const LocalDataset &ds, int row, QAnyStringView field);

// A numeric field rounded to the nearest whole number and kept within the int range; a value
// that is no finite number reads 0.
int yuvarlakTamsayi(const LocalDataset &ds, int row, QAnyStringView field);

// The cell as the grid shows it (displayText): numbers and dates in the user's notation.
QString metin(const LocalDataset &ds, int row, QAnyStringView field);

// The cell's invariant text (LocalDataset::text), as the server sent it: for sending back.
QString ham(const LocalDataset &ds, int row, QAnyStringView field);

// A numeric field written by `sayiYazisi` (a window's own notation of numbers); any other field
// as its invariant text.
QString metinVeyaSayi(const LocalDataset &ds, int row, QAnyStringView field,
                      QString (*sayiYazisi)(double));

// Whether the list has the field and the cell holds a value.
bool dolu(const LocalDataset &ds, int row, QAnyStringView field);

// Whether the list has the field, the field is numeric and the cell holds a value.
bool sayiVar(const LocalDataset &ds, int row, QAnyStringView field);

} // namespace dorava
