#pragma once
// The stock tab (sstoklistesi): the catalogue grid over the dataset `stok`, filled by a search.
// Its columns follow the main window's width: wide windows show the price columns, narrow ones
// the drawn "Fiyat Bilgisi" cell in tall rows.
//
// The search box and its two buttons are the main window's search bar (AramaCubugu); the
// window connects the two (aramaCubugunaBagla) and the page does the searching: Enter or "Ara"
// starts a search of at least 3 characters in the background, "Temizle" empties the list.
// A double-click on a row (or "Sepete Ekle" in its popup menu, or Enter) opens the item window
// for a new basket line, or for the line that already holds the item.

#include "catalogue/katalogkontrolcusu.h"
#include "ui/listpage.h"

class QAction;
class QMenu;

namespace dorava {

class AramaCubugu;
class SepetHedefi;

// Found by its objectName "sstoklistesi" (tests, tools).
class StokSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit StokSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    // The basket that row activation looks into and reloads.
    void setSepet(SepetHedefi *sepet);

    // "N=Stok Listesi" after a search; the bare title before the first one, after "Temizle"
    // and after a failed search.
    QString caption() const override;
    QMenu *popstok() const { return m_popstok; }

    // The search call as the controller makes it, for the quick order's code resolver (which
    // runs it on a connection of its own).
    static constexpr auto StokListesiGetir = &dorava::StokListesiGetir;

public slots:
    // Enter in the search box, or "Ara": searches for `metin` unless a search is running.
    void ara(const QString &metin);
    // "Temizle": empties the list, unless a search is running.
    void temizle();
    // Row activation (double-click, Enter, "Sepete Ekle").
    void satiriAc();
    void sepeteEkle();
    void siparisleriGoster();
    void siparisBakiyeleriniGoster();
    // Another dealer account was chosen: the list is emptied, the caption shows the count 0.
    void listeyiBosalt();

signals:
    // "Siparişleri Göster": the order movements of the item `stokno` (the main window connects
    // the window that shows them).
    void siparisHareketleriIstendi(int stokno);
    // "Sipariş Bakiyeleriniz".
    void siparisBakiyeleriIstendi();
    // A search started (true) or ended (false): the search box is closed meanwhile.
    void aramaSuruyor(bool suruyor);
    // The keyboard should go back to the search box.
    void aramaKutusuIstendi();
    // The page wants to be the tab in front (a search or "Temizle" from another tab).
    void sekmeIstendi();

protected:
    // The layout by the window's width; left alone while a search fills the list.
    void layoutColumns() override;
    void beforeLoad() override;
    void afterLoad(const CallOutcome &outcome) override;
    void afterDrop() override;
    void hesapDegisti() override;
    void showLoadFailure(const CallFailure &failure) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // STOK_STOKNO of the focused row; -1 when no row is focused.
    int odaktakiStokNo() const;

    KatalogKontrolcusu m_kontrol{CagriKaynagi(oturum())};
    SepetHedefi *m_sepet = nullptr;
    bool m_sayiGoster = false;

    QMenu *m_popstok = nullptr;
    QAction *sepeteEkleOgesi = nullptr;
    QAction *siparisleriGosterOgesi = nullptr;
    QAction *bakiyelerOgesi = nullptr;
};

// Connects the search bar and the stock page both ways: what the user asks of the bar reaches
// the page, and the page closes and focuses the box.
void aramaCubugunaBagla(AramaCubugu &cubuk, StokSayfasi &sayfa);

} // namespace dorava
