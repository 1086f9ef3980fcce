#pragma once
// Tab captions that carry a count: "3=Sepet" is shown as the title "Sepet" with a red "(3)"
// badge; "0=Sepet" and plain "Sepet" show only the title.

#include <QString>

struct TSonuc {
    QString baslik; // the title
    int sayi = 0;   // the count; 0 when the caption has none
};

// Splits a caption at its first "=": the text after it (at most 100 characters) is the title,
// the text before it the count. A count that is not a whole number reads as 0, so a stray "="
// in a caption never breaks the drawing of the tab row.
TSonuc BaslikCoz(const QString &caption);
