#include "ui/pencere.h"

#include "ui/ayrintiacici.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>

namespace dorava {

QFont pikselYaziTipi(const QString &family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void ekranOrtasinaAl(QWidget *window)
{
    const QScreen *screen = QApplication::primaryScreen();
    if (!screen)
        return;
    QRect r = window->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    window->move(r.topLeft());
}

void sahibininOrtasinaAl(QWidget *window)
{
    // The owner's window, not the owner itself: a dialog opened by a button or a page would
    // otherwise be placed by the button's coordinates inside its window.
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) {
        ekranOrtasinaAl(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    window->move(frame.topLeft());
}

void acilirkenOrtala(QDialog &pencere)
{
    if (pencere.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // Not shown yet: a window no one has sized takes the size its layout asks for first, so it
    // is centred at the size it will show with.
    if (!pencere.testAttribute(Qt::WA_Resized))
        pencere.adjustSize();
    sahibininOrtasinaAl(&pencere);
}

void buyukHarfliYap(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace dorava
