/*
 * Maps one character by its code unit: each Turkish letter listed becomes its plain Latin letter,
 * case kept, and any other character is returned unchanged.
 */
#include "ui/aramaharfi.h"

namespace dorava {

QChar aramaHarfi(QChar typed)
{
    switch (typed.unicode()) {
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    // Both the dotted capital and the dotless small letter become capital I.
    case u'İ':
    case u'ı':
        return u'I';
    default:
        return typed;
    }
}

} // namespace dorava
