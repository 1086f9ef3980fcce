// The main window's frame: its controls, the header, the close question and the search box.
#include "app/mainwindow.h"
#include "app/uygulama.h"
#include "auxwin/webformwindows.h"
#include "session/formats.h"
#include "session/settings.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"
#include "ui/aramakutusu.h"
#include "ui/style.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtConcurrent>

using namespace dorava;
using namespace dorava::test;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namedControls();
    void header_data();
    void header();
    void headerFromWorkerThread();
    void closeQuestion_data();
    void closeQuestion();
    void menuReturnsToSearchBox_data();
    void menuReturnsToSearchBox();
    void searchBoxMapsTurkishLetters_data();
    void searchBoxMapsTurkishLetters();
    void screenshot();
    void programSpeaksTurkish();
};

// The application style is applied once, before any test.
void TestMainWindow::initTestCase()
{
    UygulamaStiliniUygula(*qApp);
}

void TestMainWindow::namedControls()
{
    AnaPencere w;
    // Every listed control must exist. Each, except the tab widget, needs an accessible name or an
    // accessible description.
    for (const char *n :
         {"kullanicilbl",  "cariadilbl",    "saticilbl",       "RxGIFAnimator1", "Button3",
          "araedit",       "SpeedButton2",  "SpeedButton1",    "musteritus",     "gifstokara",
          "gifyeniler",    "gifkampanyali", "gifduyuru",       "gifoncekiler",   "gifekstre",
          "sPageControl1", "sstoklistesi",  "ssepet",          "sonceki",        "sccariekstre",
          "syeniler",      "skampanyali",   "sTabSheetduyuru", "sTabbakiyeler",  "sanalpos"}) {
        auto *child = w.findChild<QWidget *>(QString::fromLatin1(n));
        QVERIFY2(child, n);
        // Named for a screen reader (a value label not yet filled by its caption); the tab
        // widget is only the frame of its tabs, which carry the names.
        if (qstrcmp(n, "sPageControl1") != 0)
            QVERIFY2(!okunanAd(child).isEmpty() || !okunanAciklama(child).isEmpty(), n);
    }
    auto *tabs = bul<QTabWidget>(&w, "sPageControl1");
    // There are nine tabs, and the stock list is the current tab on start.
    QCOMPARE(tabs->count(), 9);
    QCOMPARE(tabs->currentWidget(), bul(&w, "sstoklistesi"));
    QCOMPARE(tabs->tabText(tabs->indexOf(bul(&w, "sonceki"))), QStringLiteral("Önceki Siparişler"));
    // Before any login, both the salesperson controls and the R1 action are hidden.
    QVERIFY(!bul(&w, "musteritus")->isVisibleTo(&w));
    QVERIFY(!bul<QAction>(&w, "R1")->isVisible());
    // The tabs' busy indicators sit in the search bar, hidden until their tab loads.
    for (const char *n :
         {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru", "gifoncekiler", "gifekstre"}) {
        QWidget *busy = bul(&w, n);
        // Each busy indicator is a direct child of AramaPanel.
        QCOMPARE(busy->parentWidget(), bul(&w, "AramaPanel"));
        QVERIFY2(!busy->isVisibleTo(&w), n);
    }
}

// saticilbl is expected to read name, then " Telefonu: " and the phone, then " email: " and the
// mail. With all three empty, only the labels and their spaces remain: " Telefonu:  email: ".
void TestMainWindow::header_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all parts")
        << "Mehmet Yılmaz"
        << "0532 111 22 33"
        << "mehmet@dorava.com.tr"
        << "Mehmet Yılmaz Telefonu: 0532 111 22 33 email: mehmet@dorava.com.tr";
    QTest::newRow("empty parts keep their labels") << ""
                                                   << ""
                                                   << ""
                                                   << " Telefonu:  email: ";
}

void TestMainWindow::header()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, mail);
    QFETCH(QString, expected);
    AnaPencere w;
    // The record is copied, edited and stored back with setRecord. AnaBilgiAl then fills the three
    // labels from it.
    TSonucBilgisi r = w.oturum().snapshot();
    r.ADI = QStringLiteral("DEMO");
    r.CariAdi = QStringLiteral("ÖZTÜRK OTO YEDEK PARÇA");
    r.SaticiAdi = name;
    r.SaticiTelefon = phone;
    r.SaticiMail = mail;
    w.oturum().setRecord(r);
    w.AnaBilgiAl();
    QCOMPARE(bul<QLabel>(&w, "kullanicilbl")->text(), QStringLiteral("DEMO"));
    QCOMPARE(bul<QLabel>(&w, "cariadilbl")->text(), QStringLiteral("ÖZTÜRK OTO YEDEK PARÇA"));
    QCOMPARE(bul<QLabel>(&w, "saticilbl")->text(), expected);
}

void TestMainWindow::headerFromWorkerThread()
{
    AnaPencere w;
    TSonucBilgisi r = w.oturum().snapshot();
    r.ADI = QStringLiteral("SATICI");
    w.oturum().setRecord(r);
    // AnaBilgiAl runs on a QtConcurrent pool thread. QTRY_VERIFY processes events while it waits,
    // so anything the call hands to the GUI thread can run before the label is read.
    QFuture<void> f = QtConcurrent::run([&w] { w.AnaBilgiAl(); });
    QTRY_VERIFY(f.isFinished());
    QCOMPARE(bul<QLabel>(&w, "kullanicilbl")->text(), QStringLiteral("SATICI"));
}

void TestMainWindow::closeQuestion_data()
{
    QTest::addColumn<int>("answer"); // the modal result of the button pressed
    QTest::addColumn<bool>("ends");
    QTest::newRow("yes") << int(mrYes) << true;
    QTest::newRow("no") << int(mrNo) << false;
}

void TestMainWindow::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, ends);
    RecordingPlatform platform;
    AnaPencere w;
    w.show();
    MesajKaydi mesajlar;
    // The answer for the next message is set before close() is called, so the close question gets
    // it.
    mesajlar.siradakiYanit(answer);
    w.close();
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    const GosterilenMesaj soru = mesajlar.sonMesaj();
    QCOMPARE(soru.baslik, QStringLiteral("Soru"));
    QCOMPARE(soru.metin, QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"));
    // The question offers Yes and No, with Yes as the default.
    QCOMPARE(soru.dugmeler, (QList<MesajDugmesi>{mbYes, mbNo}));
    QCOMPARE(soru.varsayilan, int(mbYes));
    // "Yes" records exit code 0 and hides the window. "No" records nothing and leaves the window
    // visible.
    QCOMPARE(platform.exitCodes, ends ? QList<int>{0} : QList<int>{});
    QCOMPARE(w.isVisible(), !ends);
}

void TestMainWindow::menuReturnsToSearchBox_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window"); // caption of the web window it opens; empty: none
    QTest::addColumn<QString>("address");
    // M1 and N4 build their address from webRoot, a page name, CARINO 77, ADI with its space
    // encoded as %20, and BILGISAYARID. WebSiteMenuItem hands webRoot alone to the platform's URL
    // opener.
    QTest::newRow("mail") << "M1"
                          << "Mail Gönder"
                          << "http://127.0.0.1:9/normalmailgonder.aspx?carino=77&kullanici="
                             "AYSE%20KAYA&id=ID-9";
    QTest::newRow("password") << "N4"
                              << "Şifre Değiştirme"
                              << "http://127.0.0.1:9/formmailgonder.aspx?carino=77&kullanici="
                                 "AYSE%20KAYA&id=ID-9";
    QTest::newRow("web site") << "WebSiteMenuItem"
                              << ""
                              << "http://127.0.0.1:9/";
}

void TestMainWindow::menuReturnsToSearchBox()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, address);
    RecordingPlatform platform;
    programSettings().webRoot = QStringLiteral("http://127.0.0.1:9/");
    AnaPencere w;
    TSonucBilgisi r = w.oturum().snapshot();
    r.CARINO = 77;
    r.ADI = QStringLiteral("AYSE KAYA");
    r.BILGISAYARID = QStringLiteral("ID-9");
    w.oturum().setRecord(r);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *araedit = bul<QLineEdit>(&w, "araedit");
    // The search box gets text, and focus is moved to another control. The check at the end then
    // shows the menu item brought focus back and selected the whole text.
    araedit->setText(QStringLiteral("FILTRE"));
    bul(&w, "SpeedButton1")->setFocus();

    QString shownAddress;
    // Any modal window is closed with its "Kapat" button. For a web window, its address is
    // recorded first.
    ModalAnswer answer([&](QWidget *d) {
        if (auto *web = qobject_cast<TWebFormPenceresi *>(d))
            shownAddress = web->adres();
        pressButton(d, QStringLiteral("Kapat"));
    });
    w.findChild<QAction *>(item)->trigger();
    if (window.isEmpty()) {
        QCOMPARE(platform.openedUrls, QList<QUrl>{QUrl(address)});
    } else {
        QVERIFY(answer.wasAnswered());
        QCOMPARE(answer.caption(), window);
        QCOMPARE(shownAddress, address);
    }
    QCOMPARE(araedit->selectedText(), QStringLiteral("FILTRE"));
    QCOMPARE(w.focusWidget(), araedit);
}

void TestMainWindow::searchBoxMapsTurkishLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Turkish letters of either case become plain ASCII capitals, while digits and spaces are
    // kept: "ışık" becomes "ISIK".
    QTest::newRow("lower Turkish") << "yağ filtresi"
                                   << "YAG FILTRESI";
    QTest::newRow("capitals") << "ÇİŞÖÜĞ"
                              << "CISOUG";
    QTest::newRow("dotless i") << "ışık"
                               << "ISIK";
    QTest::newRow("digits kept") << "bosch 0451"
                                 << "BOSCH 0451";
}

void TestMainWindow::searchBoxMapsTurkishLetters()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    AramaKutusu box;
    box.show();
    for (QChar c : typed)
        QTest::sendKeyEvent(QTest::KeyAction::Click, &box, Qt::Key_unknown, c, Qt::NoModifier);
    QCOMPARE(box.text(), shown);
    // aramaHarfi leaves 'x' in lower case. So the box's text turns upper case through something
    // beyond this mapping.
    QCOMPARE(aramaHarfi(u'x'), QChar(u'x'));
}

void TestMainWindow::screenshot()
{
    AnaPencere w;
    TSonucBilgisi r = w.oturum().snapshot();
    r.ADI = QStringLiteral("DEMO");
    r.CariAdi = QStringLiteral("ÖZTÜRK OTO YEDEK PARÇA LTD. ŞTİ.");
    w.oturum().setRecord(r);
    w.AnaBilgiAl();
    auto *tabs = bul<QTabWidget>(&w, "sPageControl1");
    // The basket tab's text is set by hand, so the screenshot shows a tab label with a count.
    tabs->setTabText(tabs->indexOf(bul(&w, "ssepet")), QStringLiteral("3=Sepet"));
    w.resize(1280, 800);
    w.show();
    const QString path = ekranGoruntusuYolu(QStringLiteral("mainwindow-frame.png"));
    QVERIFY(w.grab().save(path));
}

void TestMainWindow::programSpeaksTurkish()
{
    // Whatever the computer is set to, money and dates read as a Turkish dealer expects.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    UygulamayiHazirla(*qApp);
    // 18582.48 is formatted with a dot between thousands and a comma before the decimals:
    // "18.582,48".
    QCOMPARE(FormatFloat(kMoneyFormat, 18582.48), QStringLiteral("18.582,48"));
    QCOMPARE(QLocale().toString(QDate(2026, 8, 14), QLocale::ShortFormat),
             QStringLiteral("14.08.2026"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Dorava B2B"));
}

DORAVA_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
