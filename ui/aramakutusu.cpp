/*
 * A line edit that sends each single typed letter through aramaHarfi before the standard key
 * handling, so the mapped letter is what gets inserted. Keys with no text or longer text pass
 * through unchanged.
 */
#include "ui/aramakutusu.h"

#include "ui/pencere.h"

#include <QKeyEvent>

namespace dorava {

AramaKutusu::AramaKutusu(QWidget *parent) : QLineEdit(parent)
{
    // Pasted text is upper-cased as well (the box shows only capitals).
    buyukHarfliYap(this);
}

void AramaKutusu::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() == 1 && text[0].isLetter()) {
        const QChar mapped = aramaHarfi(text[0]);
        if (mapped != text[0]) {
            // The copy keeps key code, modifiers, auto-repeat and count, changing only the text.
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(mapped),
                               event->isAutoRepeat(), ushort(event->count()));
            QLineEdit::keyPressEvent(&replaced);
            // Returning here keeps the original letter from being inserted as well.
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace dorava
