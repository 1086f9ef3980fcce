#pragma once
// Tayrinti_fatura, "Evrak Ayrıntısı": the lines of one invoice (dataset `fatura`, grid cxGrid2)
// with its header ("Evrak Bilgileri") and its totals (dataset `alt`), all as the server sent
// them: the window computes no amount. Made for one invoice by the statement page, filled
// before it is shown, modal.

#include "account/hesapkontrolcusu.h"
#include "grid/gridcolumn.h"
#include "ui/detailwindow.h"

class QLabel;
class QPushButton;

namespace dorava {

class LocalDataset;

// The invoice grid's columns: the shown ones in their order, then those the column chooser
// offers, then those it never offers.
QList<GridColumn> faturaKolonlari();

// Found by its objectName "ayrinti_fatura" (tests, tools); "Excel Kaydet" by "Button2".
class Tayrinti_fatura : public DetailWindow {
    Q_OBJECT
public:
    // Works on the main connection `bagc` (opened with retries for each fetch) with a copy of
    // the session record.
    Tayrinti_fatura(RemoteConnection &bagc, const TSonucBilgisi &bilgi, QWidget *owner);
    ~Tayrinti_fatura() override;

    // The invoice's lines into `fatura` and its totals into `alt`. False when the call failed
    // (the failure has been shown).
    bool FaturaAl(int idno);
    bool FaturaAltAl(int idno);
    // The server sent neither a line nor a totals row: it no longer knows the invoice. An
    // invoice with totals but no stock lines (a service or expense invoice) is one to show.
    bool evrakYok() const;
    // The header of an invoice without lines, from its statement row.
    void setEvrakBasligi(const EvrakBasligi &baslik) { m_baslik = baslik; }

    // Number formats, best fit, the header and total labels, the window's size.
    void EnIyile();

    void KapatClick();
    void ExcelKaydetClick();

private:
    void etiketleriDoldur();

    class Satirlar;
    HesapKontrolcusu m_kontrol{CagriKaynagi(baglanti(), acilis(), bilgi())};
    Satirlar *m_satirlar = nullptr;
    EvrakBasligi m_baslik;
    LocalDataset *fatura = nullptr;
    LocalDataset *alt = nullptr;

    QLabel *_tarih = nullptr;
    QLabel *_evrakcinsi = nullptr;
    QLabel *_saticiadi = nullptr;
    QLabel *_evrakno = nullptr;
    QLabel *_vadegun = nullptr;
    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;
    QPushButton *Kapat = nullptr;
    QPushButton *excelDugmesi = nullptr;
};

} // namespace dorava
