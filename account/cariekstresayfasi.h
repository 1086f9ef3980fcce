#pragma once
// The account statement tab (sccariekstre, grid cxGrid5 over the dataset `EKSTRE`): one row per
// booked document of the current dealer account, in the server's order, with the running
// balance and its debit/credit mark written in by the client after every load. "Hareket
// İncele" (popup menu popekstre), a double click or Enter on a row opens the document behind
// it: an invoice in the invoice window, a collection or payment in the collection window.
// Above the grid, "Hesap Özeti" ages the account's open debt from the same rows; a band picked
// there filters the statement to that band's documents.

#include "account/ayrinti_fatura.h"
#include "account/hesapkontrolcusu.h"
#include "account/yaslandirma.h"
#include "ui/listpage.h"

class QAction;
class QMenu;

namespace dorava {

class HesapOzetiPaneli;

// Found by its objectName "sccariekstre" (tests, tools); "Hareket İncele" by "H1".
class CariEkstreSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit CariEkstreSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    // The tab was shown: the statement is fetched again (ignored while a load runs).
    void sccariekstreShow();

    // "Hareket İncele" and the double click: the document of the focused row, if it has one.
    void HareketIncele();
    void satiraCiftTiklandi();

    // The invoice and the collection windows for a document id; modal, gone when closed. The
    // statement row's date, type and number head an invoice that has no stock lines.
    void FaturaGoster(int idno, const EvrakBasligi &baslik = {});
    void TahsilatGoster(int idno);

    HesapOzetiPaneli *hesapOzeti() const { return m_ozet; }

protected:
    void gosterildi() override { sccariekstreShow(); }
    void beforeAttach(const CallOutcome &outcome) override;
    void afterLoad(const CallOutcome &outcome) override;
    void layoutColumns() override;
    void hesapDegisti() override;

private:
    void dilimiSuz(std::optional<YasDilimi> dilim);

    HesapKontrolcusu m_kontrol{CagriKaynagi(oturum())};
    EkstreCagrisi m_ekstre = m_kontrol.ekstreVeVade();
    HesapOzetiPaneli *m_ozet = nullptr;
    // The ageing of the rows in the grid, made with them before they are shown.
    Yaslandirma m_yas;
    QString m_bakiyeHatasi; // why the balances could not be computed, shown after the load
    QMenu *popekstre = nullptr;
    QAction *hareketInceleEylemi = nullptr;
};

} // namespace dorava
