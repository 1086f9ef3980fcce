#pragma once
// Traporform, "Raporlar": two tabular reports of a salesperson over a range of days, the orders
// received ("Alınan Siparişler", grouped by salesperson with group and grid totals) and the
// stock items sold ("Satılan Stoklar"). "Göster" loads the report of the tab in front only.
//
// The window works on a connection of its own (a clone of the main one) and a copy of the
// session record; every load opens the connection with retries and closes it again.

#include "grid/gridcolumn.h"
#include "sales/satiskontrolcusu.h"
#include "ui/detailwindow.h"

class QDateEdit;
class QPushButton;
class QTabWidget;

namespace dorava {

// The grids' columns, in their order.
QList<GridColumn> alinanSiparisKolonlari();
QList<GridColumn> satilanStokKolonlari();

// Found by its objectName "raporform" (tests, tools).
class Traporform : public DetailWindow {
    Q_OBJECT
public:
    Traporform(std::unique_ptr<RemoteConnection> baglanti, const TSonucBilgisi &bilgi,
               QWidget *owner);
    ~Traporform() override;

    // "Göster": loads the report of the tab in front between the two days as picked (they are
    // sent as they are, also when the end lies before the start). A failed load is shown and
    // the tab keeps the rows it had.
    void goster();

private:
    bool yukle(ListPage *page, const ListPage::Fetch &rapor);

    // On the window's own connection (opened with retries) with the window's record.
    SatisKontrolcusu m_kontrol;

    QDateEdit *baslangicTarihi = nullptr;
    QDateEdit *bitisTarihi = nullptr;
    QPushButton *gosterDugmesi = nullptr;
    QTabWidget *sekmeler = nullptr;
    ListPage *tabsiparis = nullptr;
    ListPage *tabstok = nullptr;
};

} // namespace dorava
