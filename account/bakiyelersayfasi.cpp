#include "account/bakiyelersayfasi.h"

#include "account/bakiyesiparisler.h"
#include "ui/sekmegosterimi.h"
#include "ui/sessioncontext.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dorava {

BakiyelerSayfasi::BakiyelerSayfasi(SessionContext &oturum, QWidget *parent)
    : QWidget(parent), m_oturum(&oturum)
{
    setObjectName(QStringLiteral("sTabbakiyeler"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&oturum, &SessionContext::accountChanged, this, [this] {
        if (benimbakiyesiparisler)
            sTabbakiyelerShow();
    });
}

void BakiyelerSayfasi::sTabbakiyelerShow()
{
    sTabbakiyelerHide();
    if (!m_oturum)
        return;
    // On the main connection itself, with the session's record as it is now.
    auto *pencere = new Tbakiyesiparisler(m_oturum->bagc(), m_oturum->snapshot(), this);
    pencere->KullanimaGoreAyarla(BakiyeKullanimi::Sekme);
    pencere->sekmeyeYerlestir(this);
    layout()->addWidget(pencere);
    benimbakiyesiparisler = pencere;
    pencere->show();
    if (!pencere->BakiyeAlalim())
        sTabbakiyelerHide();
}

void BakiyelerSayfasi::sTabbakiyelerHide()
{
    if (!benimbakiyesiparisler)
        return;
    // Freed once the event that hides the tab is done with its children.
    benimbakiyesiparisler->hide();
    benimbakiyesiparisler->deleteLater();
    benimbakiyesiparisler = nullptr;
}

void BakiyelerSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sekmeGosteriminiBildir(this, event, [this] { sTabbakiyelerShow(); });
}

void BakiyelerSayfasi::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Not when the main window only went to the task bar.
    if (!event->spontaneous())
        sTabbakiyelerHide();
}

} // namespace dorava
