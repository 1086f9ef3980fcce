#pragma once
// Ttumsiparisler, "Sipariş Hareketleri": every order line of the current dealer account for one
// item, or for all items (stock number 0), with ordered, delivered and remaining quantities.
// It only shows and exports. Opened by SiparisHareketleriGoster from the previous orders' "Tüm
// Siparişler" and from the stock list's "Siparişleri Göster".

#include "account/hesapkontrolcusu.h"
#include "ui/detailwindow.h"

#include <memory>

namespace dorava {

class LocalDataset;
class SessionContext;

// Found by its objectName "tumsiparisler" (tests, tools); "Kapat" by "Button1", "Excel Kaydet"
// by "Button2".
class Ttumsiparisler : public DetailWindow {
    Q_OBJECT
public:
    // Works on `bagim`, a connection of its own (a clone of the main one), opened plainly for
    // its one call, with a copy of the session record.
    Ttumsiparisler(std::unique_ptr<RemoteConnection> bagim, const TSonucBilgisi &bilgi, int stokno,
                   QWidget *owner);
    ~Ttumsiparisler() override;

    // Columns by user type.
    void KullaniciyaGoreAyarla();
    // The lines into `bakiyesepet`. False when the load failed (shown).
    bool Getir();
    // Position and size.
    void Goster();

    int stokno() const { return m_stokno; }
    const LocalDataset &satirlar() const;

    void KapatClick();
    void ExcelKaydetClick();

private:
    HesapKontrolcusu m_kontrol{CagriKaynagi(baglanti(), acilis(), bilgi())};
    int m_stokno = 0;
    ListPage *m_satirlar = nullptr;
    LocalDataset *bakiyesepet = nullptr;
};

// The order movements of item `stokno` (0: of every item) for the session's account; modal,
// gone when closed. Nothing opens when the lines could not be fetched.
void SiparisHareketleriGoster(SessionContext &oturum, int stokno, QWidget *owner);

} // namespace dorava
