#pragma once
// Money and number formats, the one formatting module every window uses.
//
// Patterns follow the classic FormatFloat notation: up to three sections "positive;negative;
// zero"; '0' is a digit that is always shown, '#' a digit shown only when significant, '.' the
// decimal point, ',' anywhere before the point turns on thousands grouping; other characters
// (and text in quotes) are copied. The point and the grouping separator are those of the
// locale given (the default QLocale unless said otherwise). Rounding is half away from zero on
// the value written with 15 significant digits, the way the screen shows it.

#include <QLocale>
#include <QString>

namespace dorava {

// "#,###,##0.00": grouped thousands, at least one integer digit, two decimals.
inline const QString kMoneyFormat = QStringLiteral("#,###,##0.00");
// "#,###,##00.00": as above with at least two integer digits (two dialogs and two totals).
inline const QString kMoneyFormat2 = QStringLiteral("#,###,##00.00");
// ",0.00 TL;-,0.00 TL": a balance in Turkish lira.
inline const QString kLiraFormat = QStringLiteral(",0.00 TL;-,0.00 TL");

QString FormatFloat(const QString &pattern, double value, const QLocale &locale = QLocale());

// Two-decimal rounding as the screen shows it: halves go away from zero on the decimal digits
// of the value written with 15 significant digits, not on its binary value (so 1.005 -> 1.01).
double Yuvarla(double x);

// Reads a number typed by the user under `locale` (grouping separators allowed); false in *ok
// when the text is not a number.
double ParseNumber(const QString &text, bool *ok = nullptr, const QLocale &locale = QLocale());

} // namespace dorava
