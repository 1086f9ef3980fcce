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
        auto *event = new QKeyEvent(k.down ? QEvent::KeyPress : QEvent::KeyRelease, k.key,
                                    k.modifiers, k.scanCode, 0, 0);
        QCoreApplication::postEvent(target, event);
    }
}

} // namespace dorava
