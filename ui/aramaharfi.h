#pragma once
// The letters of the search box: Turkish letters are typed as their plain Latin letters, as the
// catalogue keeps its codes and names (QtCore only, so the mapping is tested without a display).

#include <QChar>

namespace dorava {

// The letter that a typed character becomes before upper-casing: ğ->g, ü->u, ş->s, ö->o, ç->c
// (and their capitals), İ and ı -> I. Other characters stay.
QChar aramaHarfi(QChar typed);

} // namespace dorava
