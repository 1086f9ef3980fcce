/*
 * Compares part-list codes with the code fields of stock rows. `KodNormallestir` drops blanks,
 * dots and dash characters and upper-cases each remaining character after `aramaHarfi`.
 * `AramaMetni` sends that same form to the server. `KodEslesenSatirlar` normalises each of the
 * seven code fields of every row, keeps a row when any field equals the normalised code, and keeps
 * only the first row of each stock number.
 */
#include "quickorder/kodeslestir.h"

#include "dataset/localdataset.h"
#include "ui/aramaharfi.h"

#include <QSet>

namespace dorava {

QString KodNormallestir(const QString &kod)
{
    QString out;
    out.reserve(kod.size());
    for (QChar c : kod) {
        // For example, "04152-yzza 1" becomes "04152YZZA1".
        if (c.isSpace() || c == u'.' || c == u'-' || c == QChar(0x2013) || c == QChar(0x2212))
            continue;
        const QChar harf = aramaHarfi(c);
        // The dotless i upper-cases to I through aramaHarfi; everything else the usual way.
        out += harf.toUpper();
    }
    return out;
}

QString AramaMetni(const QString &kod)
{
    return KodNormallestir(kod);
}

QList<int> KodEslesenSatirlar(const QString &kod, const LocalDataset &stok)
{
    QList<int> out;
    const QString aranan = KodNormallestir(kod);
    // A code made only of separators matches nothing; otherwise it would equal every empty code
    // field.
    if (aranan.isEmpty())
        return out;
    static const QStringView alanlar[] = {u"BARKOD", u"OEM1",  u"OEM2",       u"OEM3",
                                          u"OEM4",   u"OEMNO", u"URETICIKODU"};
    QList<int> indeksler;
    for (QStringView a : alanlar) {
        const int f = stok.fieldIndex(a);
        // Fields missing from the answer are skipped, so an answer with fewer columns still
        // matches on the ones it has.
        if (f >= 0)
            indeksler << f;
    }
    const int stoknoAlani = stok.fieldIndex(u"STOK_STOKNO");
    QSet<qint64> gorulen;
    for (int r = 0; r < stok.RecordCount(); ++r) {
        bool esit = false;
        for (int f : indeksler) {
            if (!stok.isNull(r, f) && KodNormallestir(stok.text(r, f)) == aranan) {
                esit = true;
                break;
            }
        }
        if (!esit)
            continue;
        // The same item twice in one answer is still one item.
        const qint64 stokno = stoknoAlani >= 0 ? stok.integer(r, stoknoAlani) : -1 - r;
        if (gorulen.contains(stokno))
            continue;
        gorulen.insert(stokno);
        out << r;
    }
    return out;
}

} // namespace dorava
