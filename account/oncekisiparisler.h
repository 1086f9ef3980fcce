#pragma once
// The previous-orders tab (sonceki, grid cxGrid3 over the dataset `ONCEKILER`): the orders placed
// for the current dealer account, newest first, fetched again every time the tab is shown.
// "Siparişi İncele" in the popup menu poponceki, a double click or Enter on a row opens the
// order in the detail window; "Sipariş Bakiyeleriniz" and "Tüm Siparişler" ask the main window
// for the back-order and the order-movement windows.

#include "account/hesapkontrolcusu.h"
#include "ui/listpage.h"

class QAction;
class QMenu;

namespace dorava {

// Found by its objectName "sonceki" (tests, tools); the popup menu's items by "S1",
// "SipariBakiyeleriniz1" and "T1".
class OncekiSiparislerSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit OncekiSiparislerSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    // The tab was shown: the list is fetched again (ignored while a load runs).
    void soncekiShow();

    // "Siparişi İncele" and the double click: the focused order, if a row is focused.
    void SiparisiIncele();
    void satiraCiftTiklandi();
    void SiparisBakiyeleriniz();
    void TumSiparisler();

    // The detail window of the order `idno`; modal, gone when closed.
    void SiparisGoster(int idno);

signals:
    // "Sipariş Bakiyeleriniz": the back-order balances of the account.
    void siparisBakiyeleriIstendi();
    // "Tüm Siparişler": the order movements of every item (stock number 0).
    void siparisHareketleriIstendi(int stokno);
    // "Tekrar Sipariş" of an order's detail window: its item codes and quantities.
    void tekrarSiparisIstendi(const QList<QPair<QString, double>> &satirlar);

protected:
    void gosterildi() override { soncekiShow(); }
    void afterLoad(const CallOutcome &outcome) override;

private:
    HesapKontrolcusu m_kontrol{CagriKaynagi(oturum())};
    QMenu *poponceki = nullptr;
    QAction *siparisiInceleEylemi = nullptr;
    QAction *siparisBakiyeleriEylemi = nullptr;
    QAction *tumSiparislerEylemi = nullptr;
};

} // namespace dorava
