#pragma once
// Tseccari, "Cari Seçimi": where a salesperson finds the dealer account to act for and makes it
// the session's account. Besides the search it lists accounts by the state of their orders
// (eight buttons with counters), shows a card of the focused account, fetches three PDF reports
// and hands the focused account's back-order balances to the window that shows them.
//
// The window works on the main connection and the live record of the session it is given: each
// call opens the main connection once (no retries) and closes it again; choosing an account
// writes it into the live record (SessionContext::setRecord, which tells the rest of the program
// that the account changed).

#include "grid/gridcolumn.h"
#include "sales/satiskontrolcusu.h"
#include "ui/detailwindow.h"

#include <QDate>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace dorava {

class LocalDataset;
class SessionContext;

// Shows the back-order balances of an account, modally over `owner`: `baglanti` is the
// chooser's connection (the main one), `kopya` a copy of the session record carrying the
// account, `musteriTipi` the user's type (which columns and actions the window offers).
using BakiyeGosterici = std::function<void(QWidget *owner, RemoteConnection &baglanti,
                                           const TSonucBilgisi &kopya, int musteriTipi)>;

// The account grid's columns: the shown ones, then those the column chooser offers.
QList<GridColumn> cariKolonlari();

// Found by its objectName "seccari" (tests, tools).
class Tseccari : public DetailWindow {
    Q_OBJECT
public:
    Tseccari(SessionContext &oturum, QWidget *owner);
    ~Tseccari() override;

    // Opens the chooser over `owner`: counters first, then modal. True when an account was
    // chosen (the session's record carries it then). A counter that cannot be fetched is shown
    // and leaves its button blank; the window opens all the same, as the search still works.
    static bool SecimYap(QWidget *owner, SessionContext &oturum, BakiyeGosterici bakiye = {});

    // "Bakiyelerini Göster" is offered only while a window for the balances is plugged in.
    void setBakiyeGosterici(BakiyeGosterici bakiye);

    // The counters on the buttons; false when the call failed (the failure has been shown).
    bool SepetSayisiYaz();
    bool TusSonuclari();

    // Fills the list: by the text of the search box, or by an order state (1 basket, 2 received,
    // 3 approved, 4 seen, 5 partly prepared, 6 prepared, 7 shipped).
    void CarileriAra();
    void CariSepetListele(int n);
    // Makes the focused account the session's one and closes with OK; a row without a positive
    // account number changes nothing.
    void CariSec();
    // Fetches the report as a PDF into the documents folder and opens it. Only a report that
    // arrived whole is saved and opened; otherwise the user is told and an earlier file of the
    // same name stays untouched and unopened.
    void RaporAl(const RaporIstegi &istek);

    // The popup menu's items.
    void cariOzetiAl();
    void bakiyeleriGoster();
    void alisSatisTablosuAl();
    void topluAlacakVadeleriAl();
    // "Vazgeç": ends the program.
    void vazgec();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *ustPaneliKur();
    QWidget *kartiKur();
    QWidget *altPaneliKur();
    void menuyuKur();
    QToolButton *durumDugmesi(const char *name, const QString &icon, const QString &hint);
    void sayacYaz(QToolButton *button, const QString &sayi);
    void listele(const ListPage::Fetch &fetch);
    void odakSatiriDegisti(int row);
    void aramaKutusunaDon();
    // The focused row's account number (0 when none or not positive) and salesperson.
    int odaktakiCariNo() const;
    // A date (or two) for a report; false when the user cancelled.
    bool tarihSor(bool ikiTarih, QDate &ilkTarih, QDate &ikinciTarih);

    SessionContext &m_oturum;
    // On the window's connection (the main one, opened once) with the window's record.
    SatisKontrolcusu m_kontrol;
    BakiyeGosterici m_bakiyeGosterici;

    QToolButton *tumuDugmesi = nullptr;
    QToolButton *sepettus = nullptr;
    QToolButton *alinditus = nullptr;
    QToolButton *onaylanditus = nullptr;
    QToolButton *goruldutus = nullptr;
    QToolButton *parcalihazirlandi = nullptr;
    QToolButton *hazirlanditus = nullptr;
    QToolButton *sevktus = nullptr;
    QLineEdit *aramaKutusu = nullptr;

    ListPage *m_liste = nullptr;
    LocalDataset *CARILER = nullptr;
    QSplitter *bolucu = nullptr;
    QGroupBox *CariBilgileri = nullptr;

    QMenu *satirMenusu = nullptr;
    QAction *cariOzetiOgesi = nullptr;
    QAction *bakiyelerOgesi = nullptr;
    QAction *alisSatisTablosuOgesi = nullptr;
    QAction *topluAlacakVadeleriOgesi = nullptr;

    QPushButton *secDugmesi = nullptr;    // "Seç"
    QPushButton *vazgecDugmesi = nullptr; // "Vazgeç"
};

} // namespace dorava
