#pragma once
// A workshop's part list as the dealer pastes it or opens it from a file: one line per part, the
// code and the quantity. Lines come as text (pasted, .csv, .txt) or as cells (.xls, .xlsx); both
// end up as rows of cells and are read the same way.
//
// Text: the separator is a tab, a semicolon, a comma or blanks, decided once for the whole text
// (a comma that only sits inside a number after a blank, "ABC 2,5", is a decimal comma, not a
// separator). Double quotes around a field are taken off ("" inside is one quote).
// Rows: a first row that names its columns ("Parça No;Adet", "Kod Miktar", ...) is a header: it
// is skipped and says which column holds the code and which the quantity. Without a header the
// code is the first cell and the quantity the second (blank-separated: the last token, when it
// is a number; the tokens before it are the code). A line with a code only asks for 1.
// Quantities are whole numbers from 1 to kEnFazlaMiktar, with a Turkish decimal comma or a point
// ("3,0" is 3; "2,5" is refused as fractional; "1.000" is a thousand). The same code twice
// (compared without blanks, dots and dashes) becomes one line with the quantities added, and the
// line says so. Nothing is dropped silently: every line that is not taken says why.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dorava {

inline constexpr int kEnFazlaListeSatiri = 10000;
inline constexpr int kEnFazlaMiktar = 10000;
inline constexpr int kEnFazlaKodUzunlugu = 100;
inline constexpr int kEnAzKodUzunlugu = 3;

struct ListeSatiri {
    int satirNo = 0;     // the line (or sheet row) it came from, from 1
    QString kod;         // the code as given, trimmed
    double miktar = 0;   // a whole number from 1 to kEnFazlaMiktar when `hata` is empty
    QString hata;        // why the line cannot be ordered; empty when it can
    QString not_;        // what happened to it (merged lines); for the user
    QList<int> birlesen; // the later lines merged into this one
};

struct ListeSonucu {
    QList<ListeSatiri> satirlar;
    QString hata;               // the whole list is refused (too long); `satirlar` is then empty
    bool baslikAtlandi = false; // the first row was a header
};

// Reads a pasted text or the contents of a .csv / .txt file.
ListeSonucu MetniCoz(const QString &metin);
// Reads rows of cells (QString, or a number as double) as a sheet gives them.
ListeSonucu HucreleriCoz(const QList<QVariantList> &satirlar);

// The lines of a text that are not blank, counted without splitting it: a text far above the
// limit is refused before it takes memory.
int DoluSatirSayisi(QStringView metin);

// A cell as text: a number cell that holds a whole number (a barcode kept as a number) as its
// digits, any other cell trimmed.
QString HucreMetni(const QVariant &hucre);
// A count as the messages write it, thousands grouped with a dot: "10.000".
QString SayiMetni(qint64 n);

// Splits a text into rows of cells by the rule above (exposed for tests).
QList<QVariantList> MetniBol(const QString &metin);

// One quantity cell: a whole number from 1 to kEnFazlaMiktar; otherwise false with the reason in
// *hata (Turkish). An empty cell is not a quantity.
bool MiktarOku(const QVariant &hucre, double *miktar, QString *hata);

} // namespace dorava
