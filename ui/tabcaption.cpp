/*
 * Splits a tab caption at its first "=" into a title and a count, producing a badge only for
 * counts above zero.
 */
#include "ui/tabcaption.h"

#include <QLocale>

#include <cmath>

TSonuc BaslikCoz(const QString &caption)
{
    TSonuc out;
    const qsizetype eq = caption.indexOf(QLatin1Char('='));
    if (eq < 0) {
        out.baslik = caption;
        return out;
    }
    // Example: "3=Sepet" gives title "Sepet", count 3 and badge "3".
    out.baslik = caption.mid(eq + 1, 100);
    const QString count = caption.left(eq).trimmed();
    bool ok = false;
    const int n = count.toInt(&ok);
    if (ok) {
        out.sayi = n;
        if (n > 0)
            out.rozet = QString::number(n);
        return out;
    }
    // Digits with one decimal separator, as the user's locale writes a fraction.
    for (QChar c : count)
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return out;
    // "2,5" becomes "2.5" for the C locale, while the badge keeps the caption's own text.
    QString c = count;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = QLocale::c().toDouble(c, &ok);
    if (ok && std::isfinite(v) && v > 0)
        out.rozet = count;
    return out;
}
