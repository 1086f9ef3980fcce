#pragma once
// What the order windows write under their lines, without widgets: the distributor's note with
// the salesperson's note below it, and quantities written as plain numbers.

#include "session/sessionrecord.h"

#include <QString>

namespace dorava {

// The distributor's note (BizimMesaj) as the order detail shows it: when the salesperson left a
// note (anything but white space), a separator line, the heading "Satıcı Notu:" and the note as
// it was written follow on lines of their own.
QString BizimMesajMetni(const TSiparisDipAyrinti &dip);

// A quantity as plain text: as many decimals as it has, none for a whole number ("12", "2,5"),
// in the locale's decimal separator.
QString SayiMetni(double value);

} // namespace dorava
