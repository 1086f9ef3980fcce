#pragma once
// Tbakiyesiparisler, "Bakiye Siparişler": the open balances of an account's orders (lines not yet
// fully delivered; dataset `bakiyesepet`, grid cxGrid2), the totals over all of them, and the
// footer of the order the focused line belongs to (`asagi`). From the popup menu PopupMenu1 the
// user deletes a line's remaining balance ("Bakiyeyi Sil"), changes it ("Bakiye Değiştir") or,
// where the opener allows it, changes its price and first discount ("Fiyat Değiştir"). Every
// change is followed by a fresh load.
//
// Three uses:
// - embedded in the main window's tab "Bakiyeler" (BakiyelerSayfasi), built when the tab is
//   shown and freed when it is hidden;
// - modal from the previous orders' "Sipariş Bakiyeleriniz" (BakiyeSiparisleriGoster);
// - modal and maximised for an account a salesperson picked in the account chooser:
//
//       Tbakiyesiparisler::CariBakiyeleriniGoster(bag, bilgim, carino, this);
//
//   with the chooser's own connection (which it keeps), its copy of the session record and the
//   chosen account's number. The window makes its own copy of the record with that CARINO.
//
// Every call opens the window's connection plainly (no retries), makes the one call and closes
// it; a failure is shown once and stops the action: no reload, no success message.

#include "account/hesapkontrolcusu.h"
#include "basket/sepethesap.h"
#include "ui/detailwindow.h"

#include <memory>

class QAction;
class QMenu;

namespace dorava {

class DurumAciklamasi;
class LocalDataset;
class SiparisDipPaneli;
class SiparisSatirSayfasi;

// Which opener: the columns a user type gets differ between them.
enum class BakiyeKullanimi {
    Sekme,      // the tab: salespersons also see the on-hand and the two order quantities
    Pencere,    // from the previous orders: salespersons also see the on-hand quantity
    CariSecimi, // from the account chooser: the on-hand and the two order quantities for all
};

// Found by its objectName "bakiyesiparisler" (tests, tools); the popup menu's items by "B1",
// "B2" and "F1", the footer's buttons by "Button1" and "Button2" (SiparisDipPaneli).
class Tbakiyesiparisler : public DetailWindow {
    Q_OBJECT
public:
    // Works on `bagim`, which the opener keeps (the main connection, or the chooser's).
    Tbakiyesiparisler(RemoteConnection &bagim, const TSonucBilgisi &bilgi, QWidget *owner);
    ~Tbakiyesiparisler() override;

    // The account chooser's opener: the back-orders of account `carino`, on the chooser's
    // connection `bagim` (kept by the chooser) with a copy of `bilgi` whose CARINO is `carino`.
    // Modal and maximised; returns when the window was closed, or at once when the list could
    // not be loaded (the failure has been shown).
    static void CariBakiyeleriniGoster(RemoteConnection &bagim, const TSonucBilgisi &bilgi,
                                       int carino, QWidget *owner);

    // Columns by user type and opener; "Fiyat Değiştir" for user type 2.
    void KullanimaGoreAyarla(BakiyeKullanimi kullanim);
    // For the tab: no frame and no "Kapat"; the window fills `tab`.
    void sekmeyeYerlestir(QWidget *tab);

    // The lines, the totals and the footer of the focused line. False when the load failed
    // (shown); the list then stays as it was.
    bool BakiyeAlalim();
    void ToplamHesapla();
    void DipGoster();
    // The footer of order `idno` into `asagi` (empty when the server does not know the order).
    bool DipAl(int idno);
    // The modal window's size and place.
    void Goster();

    // The popup menu's actions, on the focused line.
    void BakiyeyiSil();
    void BakiyeyiDegistir();
    void FiyatiDegistir();

    void KapatClick();
    void ExcelKaydetClick();

    const LocalDataset &bakiyeler() const;
    const SepetToplami &toplam() const { return m_toplam; }

    // Esc closes the modal window; in the tab it must not hide the list.
    void reject() override;

private:
    void odakDegisti(int row);
    // The footer of the line focused now (emptied when there is none).
    void odaktakiDip();
    // The focused line, with a message when it lacks what names it on the server; -1 when
    // there is none.
    int odaktakiSatir() const;

    HesapKontrolcusu m_kontrol{CagriKaynagi(baglanti(), acilis(), bilgi())};
    SiparisSatirSayfasi *m_satirlar = nullptr;
    DurumAciklamasi *m_aciklama = nullptr;
    LocalDataset *bakiyesepet = nullptr;
    TSiparisDipAyrinti asagi = TSiparisDipAyrinti::Create();
    SepetToplami m_toplam;
    SiparisDipPaneli *m_dip = nullptr;
    QMenu *satirMenusu = nullptr;
    QAction *bakiyeyiSilEylemi = nullptr;
    QAction *bakiyeyiDegistirEylemi = nullptr;
    QAction *fiyatiDegistirEylemi = nullptr;
};

// The modal window of the main window's user: the back-orders of the account the session is
// on, on the main connection with a copy of the live record.
class SessionContext;
void BakiyeSiparisleriGoster(SessionContext &oturum, QWidget *owner);

} // namespace dorava
