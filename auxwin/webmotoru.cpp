/*
 * Prepares the process environment for the embedded browser before the application object exists.
 */
#include "auxwin/webmotoru.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace dorava {

void webMotorunuHazirla()
{
#ifdef Q_OS_UNIX
    // A value the user already put in the environment is kept unchanged.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace dorava
