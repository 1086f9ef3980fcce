#pragma once
// Small things every window does the same way.

#include <QFont>
#include <QString>

class QLineEdit;
class QWidget;

namespace dorava {

// A font by pixel size ("Tahoma", 13 px, bold), as the windows' designs and the grids' columns
// give their fonts.
QFont pikselYaziTipi(const QString &family, int pixelSize, bool bold = false);

// Places `window` in the middle of the screen's free area.
void ekranOrtasinaAl(QWidget *window);

// Centres `window` on the window of its parent, the one that opened it (on the screen when it
// has none, or that one is not shown). Detail windows and small dialogs call it when shown.
void sahibininOrtasinaAl(QWidget *window);

// Keeps the text of `edit` in capitals: typed and pasted text alike, the cursor staying where it
// was. Plain upper case ("i" becomes "I"), as the server spells names and codes.
void buyukHarfliYap(QLineEdit *edit);

} // namespace dorava
