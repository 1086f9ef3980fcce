#pragma once
// TForm1: the main window's frame. Header with the user, the dealer account and the salesperson,
// the banner and the main menu; the search bar; the tab pages; the availability legend; the
// ticker strip. The tab pages' contents are built by their own parts of the program.

#include "remote/connection.h"
#include "session/sessionrecord.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class QTabWidget;

namespace dorava {

class AramaKutusu;
class BusyIndicator;
class BadgeTabBar;
class TSmoothTicker;
class Tgirisform;
class DataGrid;
class LocalDataset;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The session record: the computer's identity before login, the server's record after.
    TSonucBilgisi sbilgi;
    // The main connection; every call uses it or a clone of it.
    RemoteConnection bagc;

    // Opens the main connection once, as the window is created (no retries). False, after the
    // application's error report has shown why, when the server cannot be reached.
    bool AnaBaglantiyiAc();
    // The window's start-up: message font, captions, the computer's identity, the connection's
    // settings, the login, the customer-type set-up and the start-up background task. False
    // when the login did not end with OK (the process has been told to end).
    bool FormCreate();
    // Shows the login window; false when it did not end with OK.
    bool GirisGoster();

    // The account choice of salespersons at login, plugged in by its own module; until then
    // the login takes the choice as confirmed.
    std::function<bool(Tgirisform &)> ilkCariSecimi;

    // Main menu.
    void M1Click();
    void N4Click();
    void WebSiteMenuItemClick();

    // Header.
    QLabel *kullanicilbl = nullptr;
    QLabel *cariadilbl = nullptr;
    QLabel *saticilbl = nullptr;
    QLabel *RxGIFAnimator1 = nullptr; // the banner, 409 pixels wide
    QToolButton *Button3 = nullptr;
    QMenu *Genelmenu = nullptr;
    QAction *M1 = nullptr;
    QAction *N4 = nullptr;
    QAction *WebSiteMenuItem = nullptr;
    QAction *G1 = nullptr;
    QAction *R1 = nullptr;

    // Search bar.
    AramaKutusu *araedit = nullptr;
    QToolButton *SpeedButton2 = nullptr; // "Ara"
    QToolButton *SpeedButton1 = nullptr; // "Temizle"
    QPushButton *musteritus = nullptr;   // "Başka Cari Seç"
    BusyIndicator *gifstokara = nullptr;
    BusyIndicator *gifyeniler = nullptr;
    BusyIndicator *gifkampanyali = nullptr;
    BusyIndicator *gifduyuru = nullptr;
    BusyIndicator *gifoncekiler = nullptr;
    BusyIndicator *gifekstre = nullptr;

    // Tab pages.
    QTabWidget *sPageControl1 = nullptr;
    QWidget *sstoklistesi = nullptr;
    QWidget *ssepet = nullptr;
    QWidget *sonceki = nullptr;
    QWidget *sccariekstre = nullptr;
    QWidget *syeniler = nullptr;
    QWidget *skampanyali = nullptr;
    QWidget *sTabSheetduyuru = nullptr;
    QWidget *sTabbakiyeler = nullptr;
    QWidget *sanalpos = nullptr;

    // The grids of the catalogue tabs and their datasets (filled by their own loaders).
    DataGrid *cxGrid1DBTableView1 = nullptr; // stock
    DataGrid *cxGrid2 = nullptr;             // basket
    DataGrid *cxGrid6 = nullptr;             // new items
    DataGrid *cxkampanyali = nullptr;        // campaign items
    LocalDataset *stok = nullptr;
    LocalDataset *sepet = nullptr;
    LocalDataset *YENILER = nullptr;
    LocalDataset *kampstok = nullptr;

    // The 40-pixel strip at the bottom and the ticker in it.
    QWidget *kayanyaziPanel = nullptr;
    TSmoothTicker *kayanyazi = nullptr;

    // Takes a tab page out of the tab row (the campaign tab for customer type 4).
    void removeTab(QWidget *page);

    // The caption of a tab page (count "=" title, or a plain title).
    void setTabCaption(QWidget *page, const QString &caption);
    QString tabCaption(QWidget *page) const;

    // Writes the three header labels from `sbilgi`; from any thread, on the user-interface
    // thread, waiting until it is done.
    void AnaBilgiAl();

    // The close question; true when the program ends.
    bool FormCloseQuery();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *basligiKur();
    QWidget *aramaCubugunuKur();
    QWidget *sekmeleriKur();
    QWidget *durumAciklamasiniKur();
    QWidget *addPage(const char *name, const QString &caption, const QString &icon);
    void aramaKutusunaDon();
    void gridleriKur();
    void baslangicGoreviniBaslat();

    BadgeTabBar *m_tabBar = nullptr;
};

} // namespace dorava
