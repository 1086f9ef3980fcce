#include "session/sessionrecord.h"

// The defaults live in the member initialisers, so a value-initialised record is the new one.
// Copying is member-wise: QString copies are independent values (implicitly shared, detached on
// write), so a copy never changes with its source.

TSonucBilgisi TSonucBilgisi::Create()
{
    return TSonucBilgisi();
}

void TSonucBilgisi::Kopyala(const TSonucBilgisi &source)
{
    *this = source;
}

TSiparisDipAyrinti TSiparisDipAyrinti::Create()
{
    return TSiparisDipAyrinti();
}

void TSiparisDipAyrinti::Kopyala(const TSiparisDipAyrinti &source)
{
    *this = source;
}

TTusSonuclari TTusSonuclari::Create()
{
    return TTusSonuclari();
}

void TTusSonuclari::Kopyala(const TTusSonuclari &source)
{
    *this = source;
}
