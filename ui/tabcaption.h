#pragma once
// Tab captions that carry a count: "3=Sepet" is shown as the title "Sepet" with a red "(3)"
// badge; "0=Sepet" and plain "Sepet" show only the title.

#include <QString>

struct TSonuc {
    QString baslik; // the title
    int sayi = 0;   // the count; 0 when the caption has none or it is not a whole number
    // What the badge shows: the count as the caption writes it when it is a number above 0,
    // whole or with decimals ("2,5" of a balance); empty when no badge is drawn.
    QString rozet;
};

// Splits a caption at its first "=": the text after it (at most 100 characters) is the title,
// the text before it the count. A count that is not a number reads as 0 and draws no badge,
// so a stray "=" in a caption never breaks the drawing of the tab row. A count with decimals
// (either separator) keeps its badge: a tab where 2,5 units wait must not look empty.
TSonuc BaslikCoz(const QString &caption);
