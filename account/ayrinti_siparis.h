#pragma once
// Tayrinti_siparis, "Sipariş Ayrıntısı": the lines of one order (dataset `sepet`, grid cxGrid2)
// with the totals the client computes from them, and the order's footer (`asagi`: status,
// delivery, cargo, who placed it, the dealer's message and the distributor's note with the
// salesperson's note). Made for one order by the previous-orders tab, filled before it is
// shown, modal; it can export its grid.

#include "account/hesapkontrolcusu.h"
#include "basket/sepethesap.h"
#include "ui/detailwindow.h"

namespace dorava {

class LocalDataset;
class SiparisDipPaneli;
class SiparisSatirSayfasi;

// Found by its objectName "ayrinti_siparis" (tests, tools); "Kapat" and "Excel Kaydet" by
// "Button1" and "Button2" (SiparisDipPaneli).
class Tayrinti_siparis : public DetailWindow {
    Q_OBJECT
public:
    // Works on the main connection `bagc` (opened with retries for each fetch) with a copy of
    // the session record, whose CARINO names the account.
    Tayrinti_siparis(RemoteConnection &bagc, const TSonucBilgisi &bilgi, QWidget *owner);
    ~Tayrinti_siparis() override;

    // The order's lines into `sepet`, with the money format. False when the call failed (the
    // failure has been shown).
    bool SiparisAyrintiAl(int idno);
    // The order's footer into `asagi`; a server that no longer knows the order leaves it
    // empty. False when the call failed (shown).
    bool SiparisDipAl(int idno);
    // Neither lines nor footer: the order is gone from the server.
    bool siparisYok() const;

    // The totals of all lines, then DipGoster.
    void SepetHesapla();
    // The footer labels and notes, and the window's size.
    void DipGoster();

    // The order's lines as the server sent them (for ordering them again, say).
    const LocalDataset &satirlar() const;
    const SepetToplami &toplam() const { return m_toplam; }

    // The order's item codes (BARKOD) and quantities, in the order's order, lines without a
    // code left out.
    QList<QPair<QString, double>> kodlarVeMiktarlar() const;
    // "Tekrar Sipariş" closed the window: the user wants these lines ordered again.
    bool tekrarSiparisIstendi() const { return m_tekrar; }

    void KapatClick();
    void ExcelKaydetClick();
    void TekrarSiparisClick();
    // "Listeye Kaydet": the order's codes and quantities into one of the user's order lists.
    void ListeyeKaydetClick();

private:
    HesapKontrolcusu m_kontrol{CagriKaynagi(baglanti(), acilis(), bilgi())};
    SiparisSatirSayfasi *m_satirlar = nullptr;
    LocalDataset *sepet = nullptr;
    SiparisDipBilgisi asagi;
    bool m_tekrar = false;
    SepetToplami m_toplam;
    SiparisDipPaneli *m_dip = nullptr;
};

} // namespace dorava
