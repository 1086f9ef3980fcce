/*
 * Defers a tab page's non-spontaneous show to the event loop's next turn.
 */
#include "ui/sekmegosterimi.h"

#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

namespace dorava {

void sekmeGosteriminiBildir(QWidget *page, QShowEvent *event, std::function<void()> gosterildi)
{
    if (event->spontaneous())
        return;
    QTimer::singleShot(0, page, [page = QPointer<QWidget>(page), gosterildi = std::move(gosterildi)] {
        // The page may have been deleted or hidden by then; in that case nothing is reported.
        if (page && page->isVisible())
            gosterildi();
    });
}

} // namespace dorava
