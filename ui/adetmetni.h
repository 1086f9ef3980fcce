#pragma once
// Reading a quantity as the user typed it. A quantity box takes whatever is typed and keeps it:
// the text is read only when the user confirms, and either it is a whole number in the box's
// range, taken exactly as typed, or it is refused with a Turkish message that says why. Nothing
// typed is changed or dropped on the way ("2,5" is not 25, "-3" is not 3, "99999999" is not
// 9999).

#include <QLocale>
#include <QString>

#include <optional>

namespace dorava {

struct AdetOkumasi {
    std::optional<int> adet; // the quantity, when the text is one
    QString hata;            // otherwise why not, for the user
};

// Reads `text` as a whole number between `enAz` and `enCok`: digits, with the locale's grouping
// separator only between groups of three ("1.000"), blanks around allowed.
AdetOkumasi AdetOku(const QString &text, int enAz, int enCok, const QLocale &locale = QLocale());

} // namespace dorava
