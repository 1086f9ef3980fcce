/*
 * Splits a tab caption "N=Title" into count and title (BaslikCoz) and joins them back (BaslikYap).
 */
#include "app/tabcaption.h"

TBaslik BaslikCoz(const QString &caption)
{
    TBaslik out;
    const qsizetype eq = caption.indexOf(QLatin1Char('='));
    if (eq < 0) {
        out.baslik = caption;
        return out;
    }
    out.baslik = caption.mid(eq + 1, 100);
    bool ok = false;
    const int n = caption.left(eq).trimmed().toInt(&ok);
    // A non-numeric prefix, as in "ab=Stok", gives count 0.
    out.sayi = ok ? n : 0;
    return out;
}

QString BaslikYap(int sayi, const QString &baslik)
{
    return QString::number(sayi) + QLatin1Char('=') + baslik;
}
