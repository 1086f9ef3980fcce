#include "ui/tabcaption.h"

TSonuc BaslikCoz(const QString &caption)
{
    TSonuc out;
    const qsizetype eq = caption.indexOf(QLatin1Char('='));
    if (eq < 0) {
        out.baslik = caption;
        return out;
    }
    out.baslik = caption.mid(eq + 1, 100);
    bool ok = false;
    const int n = caption.left(eq).trimmed().toInt(&ok);
    out.sayi = ok ? n : 0;
    return out;
}
