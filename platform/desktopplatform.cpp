#include "platform/desktopplatform.h"

#include <QApplication>
#include <QDesktopServices>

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
