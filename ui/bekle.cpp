#include "ui/bekle.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>

namespace dorava {

namespace {

int g_derinlik = 0;

// Drops the user's input and close requests while a wait runs. Installed on the application,
// so it sees every event before any window does.
class GirdiEngeli : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

bool bekleniyor()
{
    return g_derinlik > 0;
}

void gorunurBekle(QFutureWatcherBase &watcher)
{
    if (watcher.isFinished())
        return;
    QEventLoop loop;
    bool bitti = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, [&] {
        bitti = true;
        loop.quit();
    });
    GirdiEngeli engel;
    const bool gorsel = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    QCoreApplication::instance()->installEventFilter(&engel);
    if (gorsel)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ++g_derinlik;
    // The watcher reports a future that finished before this point with a queued event, which
    // only the loop below delivers; the flag covers a report that came in a wait nested in it.
    if (!bitti && !watcher.isFinished())
        loop.exec();
    --g_derinlik;
    if (gorsel)
        QApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(&engel);
}

} // namespace dorava
