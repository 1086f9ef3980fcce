#pragma once
// "The tab was shown": a page's showing as a tab, not the window coming back from the task bar,
// reported after the tab switch is done (queued), and only when the page is still the one
// shown by then. Pages reload their list on it; a page that asks the server in the foreground
// and may show a message must not do so inside the tab bar's own mouse handling.
//
//     void showEvent(QShowEvent *e) override
//     {
//         QWidget::showEvent(e);
//         sekmeGosteriminiBildir(this, e, [this] { sanalposShow(); });
//     }

#include <functional>

class QShowEvent;
class QWidget;

namespace dorava {

void sekmeGosteriminiBildir(QWidget *page, QShowEvent *event, std::function<void()> gosterildi);

} // namespace dorava
