#pragma once
// AnaPencere: the main window. It hosts the tab pages and wires them to each other and to the
// session; what a page shows and does is the page's own class (catalogue/, basket/, feeds/, ...).
// The window's own part is its frame: the header with the user, the dealer account and the
// salesperson, the banner and the main menu; the search bar; the tab row; the availability
// legend; the ticker strip; the start-up and the close question.
//
// The session (main connection and live record) belongs to the window's SessionContext; pages
// and windows get copies and clones from it.
//
// Found by its objectName "Form1" (tests, tools). Tests reach the controls with findChild by
// their object names, which are the names the program's design gives them; the comments at the
// members name them where the member's own name differs.

#include "sales/tseccari.h"
#include "ui/sessioncontext.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace dorava {

class AramaCubugu;
class BadgeTabBar;
class BakiyelerSayfasi;
class BannerResmi;
class CariEkstreSayfasi;
class DuyurularSayfasi;
class KampanyaliSayfasi;
class ListPage;
class OncekiSiparislerSayfasi;
class SanalposSayfasi;
class SepetSayfasi;
class StokSayfasi;
class TSmoothTicker;
class Tgirisform;
class YenilerSayfasi;

class AnaPencere : public QMainWindow {
    Q_OBJECT
public:
    explicit AnaPencere(QWidget *parent = nullptr);
    ~AnaPencere() override;

    // The session: main connection `bagc` and live record `sbilgi`.
    SessionContext &oturum() { return m_oturum; }

    // Opens the main connection once, as the window is created (no retries). False, after the
    // application's error report has shown why, when the server cannot be reached.
    bool AnaBaglantiyiAc();
    // The window's start-up: message font, captions, the computer's identity, the login, the
    // customer-type set-up and the start-up background task. False when the login did not end
    // with OK (the process has been told to end).
    bool FormCreate();
    // Shows the login window; false when it did not end with OK.
    bool GirisGoster();
    // The account choice of salespersons at login; the account chooser unless replaced.
    void setIlkCariSecimi(std::function<bool(QWidget *, SessionContext &)> secim);
    // The window that shows an account's back-order balances from the account chooser
    // ("Bakiyelerini Göster"); while none is set the chooser does not offer it.
    void setBakiyeGosterici(BakiyeGosterici gosterici);
    // What the chooser's "Bakiyelerini Göster" opens unless told otherwise: the back-order
    // window of the account, modal and maximised.
    static BakiyeGosterici bakiyePenceresi();

    // Writes the three header labels from the live record; from any thread, on the
    // user-interface thread, waiting until it is done.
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
    QWidget *kayanYaziSeridiniKur();
    void sayfaEkle(QWidget *page, const QString &caption, const QString &icon);
    // A list page's count goes into its tab's caption ("N=Title") after every load.
    void sayiyiBasligaBagla(ListPage *page);
    void setTabCaption(QWidget *page, const QString &caption);
    void removeTab(QWidget *page);
    void aramaKutusunaDon();
    void gorunmeyeHazirlan();
    void baslangicGoreviniBaslat();

    void HizliSiparisClick();
    // "Sipariş Listeleri": the user's saved order lists.
    void SiparisListeleriAc();
    // The quick order window, its list filled with `satirlar` (code, quantity) when given.
    void HizliSiparisAc(const QList<QPair<QString, double>> &satirlar);
    // "Mail Gönder" and "Şifre Değiştirme İsteği": the site's web forms.
    void MailGonderimiAc();
    void SifreDegistirmeIstegiAc();
    void WebSiteMenuItemClick();
    // "Raporlar": the reports window on a connection of its own.
    void RaporlariAc();
    // "Başka Cari Seç": the account chooser, then the header, the emptied stock list and the
    // search box follow the (possibly new) account.
    void CariSecimiAc();

    SessionContext m_oturum;
    std::function<bool(QWidget *, SessionContext &)> m_ilkCariSecimi;
    BakiyeGosterici m_bakiyeGosterici;

    // Header.
    QLabel *kullanicilbl = nullptr;
    QLabel *cariadilbl = nullptr;
    QLabel *saticilbl = nullptr;
    BannerResmi *bannerResmi = nullptr; // "RxGIFAnimator1", 409 x 73
    QToolButton *menuDugmesi = nullptr; // "Button3", opens Genelmenu
    QMenu *Genelmenu = nullptr;
    QAction *HizliSiparisMenuItem = nullptr;
    QAction *SiparisListeleriMenuItem = nullptr;
    QAction *MailGonderMenuItem = nullptr;      // "M1"
    QAction *SifreDegistirmeMenuItem = nullptr; // "N4"
    QAction *WebSiteMenuItem = nullptr;
    QAction *CikisMenuItem = nullptr;    // "G1"
    QAction *RaporlarMenuItem = nullptr; // "R1", salespersons only

    // Search bar.
    AramaCubugu *m_aramaCubugu = nullptr;   // "araedit", "Ara", "Temizle"
    QPushButton *hizlisiparistus = nullptr; // "Hızlı Sipariş"
    QPushButton *musteritus = nullptr;      // "Başka Cari Seç"

    // Tab pages.
    QTabWidget *m_sekmeler = nullptr; // "sPageControl1"
    BadgeTabBar *m_tabBar = nullptr;
    StokSayfasi *sstoklistesi = nullptr;
    SepetSayfasi *ssepet = nullptr;
    OncekiSiparislerSayfasi *sonceki = nullptr;
    CariEkstreSayfasi *sccariekstre = nullptr;
    YenilerSayfasi *syeniler = nullptr;
    KampanyaliSayfasi *skampanyali = nullptr;
    DuyurularSayfasi *sTabSheetduyuru = nullptr;
    BakiyelerSayfasi *sTabbakiyeler = nullptr;
    SanalposSayfasi *sanalpos = nullptr;

    // The ticker in the 40-pixel strip at the bottom.
    TSmoothTicker *kayanyazi = nullptr;
};

} // namespace dorava
