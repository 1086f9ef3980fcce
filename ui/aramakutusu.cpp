#include "ui/aramakutusu.h"

#include "session/pencere.h"

#include <QKeyEvent>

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
    case u'İ':
    case u'ı':
        return u'I';
    default:
        return typed;
    }
}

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
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(mapped),
                               event->isAutoRepeat(), ushort(event->count()));
            QLineEdit::keyPressEvent(&replaced);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace dorava
