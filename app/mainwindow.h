#pragma once
// TForm1: the main window's frame. Header with the user, the dealer account and the salesperson,
// the banner and the main menu; the search bar; the tab pages; the availability legend; the
// ticker strip. The tab pages' contents are built by their own parts of the program.

#include "session/sessionrecord.h"

#include <QMainWindow>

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

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The session record: the computer's identity before login, the server's record after.
    TSonucBilgisi sbilgi;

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

    // The 40-pixel strip at the bottom that holds the ticker.
    QWidget *kayanyaziPanel = nullptr;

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

    BadgeTabBar *m_tabBar = nullptr;
};

} // namespace dorava
