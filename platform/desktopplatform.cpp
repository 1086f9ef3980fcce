#include "platform/desktopplatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QWidget>

namespace dorava {

bool DesktopPlatform::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void DesktopPlatform::playSound(SystemSound)
{
    QApplication::beep();
}

} // namespace dorava

namespace dorava {

void DesktopPlatform::sendKeys(const QList<SyntheticKey> &keys)
{
    // Posted in order to the widget that has the focus now, as the input system would.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    for (const SyntheticKey &k : keys) {
        int key = k.key;
        Qt::KeyboardModifiers modifiers = k.modifiers;
        // The keyboard turns a stroke that types a carriage return (Control+M) into that
        // character, which widgets and web pages know as the Return key; delivered as Control
        // and M, a page would take it for a shortcut and type nothing.
        if (k.text == QLatin1String("\r")) {
            key = Qt::Key_Return;
            modifiers = Qt::NoModifier;
        }
        auto *event = new QKeyEvent(k.down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers,
                                    k.scanCode, 0, 0, k.text);
        QCoreApplication::postEvent(target, event);
    }
}

} // namespace dorava
