#pragma once
// Tayrinti_tahsilat, "Evrak Ayrıntı": the rows of one collection or payment (dataset `TAH`, grid
// cxGrid2). When the collection was an online card payment, "PDF Al" (belgeyaz) fetches its
// receipt, saves it in the user's documents folder as "sanalposodemeN.pdf" and opens it with
// the desktop's PDF viewer. Made for one document by the statement page, filled before it is
// shown, modal.

#include "account/hesapkontrolcusu.h"
#include "grid/gridcolumn.h"
#include "ui/detailwindow.h"

class QPushButton;

namespace dorava {

class LocalDataset;

// The collection grid's columns. They carry no captions: the headers show the field names.
QList<GridColumn> tahsilatKolonlari();

// Found by its objectName "ayrinti_tahsilat" (tests, tools); "Excel Kaydet" by "Button2".
class Tayrinti_tahsilat : public DetailWindow {
    Q_OBJECT
public:
    // Works on the main connection `bagc` (`con`): the fetch opens it with retries, the
    // receipt with one plain open.
    Tayrinti_tahsilat(RemoteConnection &bagc, const TSonucBilgisi &bilgi, QWidget *owner);
    ~Tayrinti_tahsilat() override;

    // The collection's rows into `TAH` and its receipt number (0: none); "PDF Al" shows when
    // there is a receipt. False when the call failed (the failure has been shown).
    bool TahsilatAl(int idno);
    // The server sent no row: it no longer knows the document.
    bool evrakYok() const;
    int sirano() const { return m_sirano; }

    // Number formats and column widths.
    void EnIyile();

    // "PDF Al": fetches the receipt again, replaces the file only when it arrived whole, and
    // opens it. A failure is shown and the file of an earlier click stays as it was.
    void belgeyazClick();
    void KapatClick();
    void ExcelKaydetClick();

private:
    HesapKontrolcusu m_kontrol{CagriKaynagi(baglanti(), acilis(), bilgi())};
    ListPage *m_satirlar = nullptr;
    LocalDataset *TAH = nullptr;
    int m_sirano = 0;
    QPushButton *belgeyaz = nullptr;
    QPushButton *Kapat = nullptr;
    QPushButton *excelDugmesi = nullptr;
};

} // namespace dorava
