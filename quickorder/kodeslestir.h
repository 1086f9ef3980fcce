#pragma once
// Matching a code from a part list against the rows StokAraGetir found for it. A code names an
// item when it equals the item's BARKOD, one of OEM1 to OEM4, OEMNO or URETICIKODU once both are
// written the same way: Turkish letters as the search box types them (ğ->G, ı/İ->I, ...), upper
// case, and without blanks, dots and dashes ("04152-YZZA1", "04152 yzza1" and "04152.YZZA1" are
// one code). The search itself finds more (names, brands, parts of codes); only these equal
// codes count as a match.

#include <QList>
#include <QString>

namespace dorava {

class LocalDataset;

// The code written the one way codes are compared.
QString KodNormallestir(const QString &kod);

// The text sent to StokAraGetir for a code: the normalised code, which the server finds in codes
// written with or without separators.
QString AramaMetni(const QString &kod);

// The rows of `stok` (a StokAraGetir answer) whose codes equal `kod`, each item once, in the
// order of the answer.
QList<int> KodEslesenSatirlar(const QString &kod, const LocalDataset &stok);

} // namespace dorava
