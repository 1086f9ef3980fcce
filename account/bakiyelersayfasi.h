#pragma once
// The tab "Bakiyeler" (sTabbakiyeler): the back-order window embedded in the tab, built and
// loaded afresh each time the tab is shown and freed when it is hidden, so the tab never shows
// an old list. A new dealer account chosen while the tab is shown builds it anew too.

#include <QPointer>
#include <QWidget>

namespace dorava {

class SessionContext;
class Tbakiyesiparisler;

class BakiyelerSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit BakiyelerSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    // The tab was shown: a new window for the session's account, loaded; left empty when the
    // load failed (the failure has been shown).
    void sTabbakiyelerShow();
    // The tab was hidden: the window is freed.
    void sTabbakiyelerHide();

    // The embedded window while the tab is shown.
    Tbakiyesiparisler *pencere() const { return benimbakiyesiparisler; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<SessionContext> m_oturum;
    QPointer<Tbakiyesiparisler> benimbakiyesiparisler;
};

} // namespace dorava
