// The login window and the main window as a screen reader and a keyboard user meet them, after a
// real login against the demo server: what every control is called, what the header, the
// legend, the busy indicators, the tabs, the stock list and the ticker read, how far the keyboard
// reaches and whether the focus can be seen.
#include "app/girisformu.h"
#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "feeds/ticker/smoothticker.h"
#include "grid/datagrid.h"
#include "grid/gridcolumn.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "session/settings.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "ui/badgetabbar.h"
#include "ui/baglantiac.h"
#include "ui/busyindicator.h"
#include "ui/listpage.h"

#include <QAccessibleInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace dorava;
using namespace dorava::test;

namespace {

// The machine name the demo user logs in from. The header test asks BuyukGetir with this same name
// to get the session record the server holds for it.
const QString kMachine = QStringLiteral("ERISIM-PC-1");
const DemoKullanicisi kKullanici{kMachine};

// Builds a failure message: the unnamed controls one per line, then a separator, then the
// accessibility tree of root so the place of each control can be found.
QString adsizMesaji(const QStringList &adsiz, QWidget *root)
{
    return adsiz.join(u'\n') + QStringLiteral("\n--- ağaç ---\n") + erisimAgaci(root);
}

// Follows the Label relation of w's accessible interface and returns the first labelling object,
// or nullptr when nothing labels w.
QObject *etiketleyen(QWidget *w)
{
    const auto relations = QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
    return relations.isEmpty() ? nullptr : relations.first().first->object();
}

// Whether `w` looks different with the keyboard focus than without it.
bool odakGorunur(QWidget *w, QWidget *elsewhere)
{
    // Grabs w once while another widget has focus and once while w has it. processEvents lets the
    // focus change repaint before each grab. TabFocusReason is used so that styles which draw the
    // frame only for keyboard focus show it. A widget that refuses focus counts as not visible,
    // and focus is handed back to elsewhere at the end.
    elsewhere->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage without = w->grab().toImage();
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (!w->hasFocus())
        return false;
    const QImage with = w->grab().toImage();
    elsewhere->setFocus(Qt::TabFocusReason);
    return with != without;
}

// Writes a screenshot of w to the path ekranGoruntusuYolu gives for file.
void kaydet(QWidget *w, const QString &file)
{
    w->grab().save(ekranGoruntusuYolu(file));
}

} // namespace

// Every main-window test shares one logged-in window, created once in initTestCase and destroyed
// in cleanupTestCase. The login-window tests build their own form on a fresh session.
class TestErisim : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // The main window, logged in as DEMO.
    void opensInTheSearchBox();
    void headerReadsTheSessionRecord();
    void legendIconsTellTheirMeaning();
    void busyIndicatorsNameTheirWork();
    void stockListReadFromTheServer();
    void tickerReadsItsText();
    void nothingShownIsUnnamedOnAnyTab();
    void keysOfTheFrame();
    void tabReachesEveryControl();
    void focusIsVisible_data();
    void focusIsVisible();

    // The login window.
    void loginWindowReadable();
    void loginButtonReadsWhatItShows();

private:
    // Dereferences the logged-in window held by m_giris. It is valid only after initTestCase
    // created it and before cleanupTestCase resets it.
    AnaPencere &w() { return **m_giris; }
    ServerProcess m_server;
    std::unique_ptr<GirisliPencere> m_giris;
    // Taken right after login, before any test moves the focus, so opensInTheSearchBox can see
    // where the window put it first.
    QWidget *m_focusAfterStart = nullptr;
};

void TestErisim::initTestCase()
{
    QString error;
    QVERIFY2(pencereTestiniHazirla(m_server, kKullanici, &error, {}, std::chrono::milliseconds(5)),
             qPrintable(error));
    m_giris =
        std::make_unique<GirisliPencere>(kKullanici, GirisAyarlari{.boyut = QSize(1280, 800)});
    // girdi is false when the login did not succeed, and hata then holds the reason.
    QVERIFY2(m_giris->girdi, qPrintable(m_giris->hata));
    m_focusAfterStart = QApplication::focusWidget();
    // The header is written by the start-up task in the background.
    QTRY_VERIFY(!bul<QLabel>(&w(), "kullanicilbl")->text().isEmpty());
}

void TestErisim::cleanupTestCase()
{
    m_giris.reset();
}

void TestErisim::opensInTheSearchBox()
{
    QCOMPARE(m_focusAfterStart, bul(&w(), "araedit"));
    QCOMPARE(okunanAd(bul(&w(), "araedit")), QStringLiteral("Arama"));
}

void TestErisim::headerReadsTheSessionRecord()
{
    // What the server holds for this computer, asked over a connection of its own.
    std::unique_ptr<RemoteConnection> c =
        ayriBaglanti(m_server.port(), QStringLiteral("DEMO"), QStringLiteral("1234"));
    c->Open();
    TServerMethods1Client client(*c);
    const std::optional<TSonucBilgisi> kayit = client.BuyukGetir(kMachine);
    QVERIFY(kayit);
    QVERIFY(!kayit->CariAdi.isEmpty());

    struct Satir {
        const char *label;
        QString value;
        QString caption;
    };
    // Each row names a header label, the value it must read as its name, and the caption it must
    // read as its description. The representative line joins the name, phone and email in the
    // exact form the label is expected to show.
    const QList<Satir> satirlar{
        {"kullanicilbl", QStringLiteral("DEMO"), QStringLiteral("Kullanıcı")},
        {"cariadilbl", kayit->CariAdi, QStringLiteral("Firma")},
        {"saticilbl",
         kayit->SaticiAdi + QStringLiteral(" Telefonu: ") + kayit->SaticiTelefon +
             QStringLiteral(" email: ") + kayit->SaticiMail,
         QStringLiteral("Temsilci")},
    };
    for (const Satir &s : satirlar) {
        auto *label = bul<QLabel>(&w(), s.label);
        QCOMPARE(okunanAd(label), s.value);
        QCOMPARE(okunanAciklama(label), s.caption);
        // The caption in front of it is what labels it.
        auto *caption = qobject_cast<QLabel *>(etiketleyen(label));
        QVERIFY2(caption, s.label);
        // The caption is drawn with a trailing colon, so it is compared trimmed against the
        // caption plus ':'.
        QCOMPARE(caption->text().trimmed(), s.caption + QLatin1Char(':'));
    }
}

void TestErisim::legendIconsTellTheirMeaning()
{
    QStringList meanings;
    // Only the labels carrying a pixmap are legend icons, and the text labels beside them are
    // skipped. The meanings are compared in the order findChildren returns the icons.
    for (QLabel *label : bul(&w(), "DurumAciklamasi")->findChildren<QLabel *>()) {
        if (label->pixmap().isNull())
            continue;
        QCOMPARE(okunanRol(label), QAccessible::Graphic);
        meanings << okunanAd(label);
    }
    QCOMPARE(meanings, (QStringList{"Stok mevcut", "Telefon Açınız", "Yolda", "Tedarik Sürecinde",
                                    "Özel Sipariş", "Yok"}));
}

void TestErisim::busyIndicatorsNameTheirWork()
{
    // Each pair holds an indicator's object name and the name it must read. Here every indicator
    // must also report the Animation role and not be busy.
    const QList<QPair<const char *, QString>> expected{
        {"gifstokara", QStringLiteral("Stok aranıyor")},
        {"gifyeniler", QStringLiteral("Yeni Stoklar yükleniyor")},
        {"gifkampanyali", QStringLiteral("Kampanyalı Stoklar yükleniyor")},
        {"gifduyuru", QStringLiteral("Duyurular yükleniyor")},
        {"gifoncekiler", QStringLiteral("Önceki Siparişler yükleniyor")},
        {"gifekstre", QStringLiteral("Cari Ekstre yükleniyor")},
    };
    for (const auto &[object, name] : expected) {
        auto *indicator = bul<BusyIndicator>(&w(), object);
        QCOMPARE(okunanAd(indicator), name);
        QCOMPARE(okunanRol(indicator), QAccessible::Animation);
        QVERIFY2(!QAccessible::queryAccessibleInterface(indicator)->state().busy, object);
    }
}

void TestErisim::stockListReadFromTheServer()
{
    // The window's current session record is copied with KopyaVer for both the direct call and the
    // page's loader, so both run the same "FILTRE" search with the same record.
    const TSonucBilgisi kayit = w().oturum().snapshot();
    std::unique_ptr<RemoteConnection> c =
        ayriBaglanti(m_server.port(), QStringLiteral("DEMO"), QStringLiteral("1234"));
    c->Open();
    DatasetResult beklenen =
        TServerMethods1Client(*c).StokAraGetir(QStringLiteral("FILTRE"), KopyaVer(kayit));
    const int n = beklenen->RecordCount();
    QVERIFY(n > 1);

    auto *page = bul<ListPage>(&w(), "sstoklistesi");
    // load returns true when the search starts. Busy is checked at once, before the event loop can
    // finish the search, and then the test waits up to 20 s for it to clear.
    QVERIFY(page->load([](TServerMethods1Client &client, const TSonucBilgisi &copy) {
        return client.StokAraGetir(QStringLiteral("FILTRE"), KopyaVer(copy));
    }));
    // While the search runs its indicator says so.
    auto *gif = bul<BusyIndicator>(&w(), "gifstokara");
    QVERIFY(QAccessible::queryAccessibleInterface(gif)->state().busy);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 20000);
    QVERIFY(!QAccessible::queryAccessibleInterface(gif)->state().busy);

    DataGrid *grid = page->grid();
    QCOMPARE(okunanAd(grid->view()), QStringLiteral("Stok Listesi"));
    QCOMPARE(okunanAd(grid->footerWidget()), QStringLiteral("%1 satır").arg(n));
    // The tab reads as it is drawn: the title and its count.
    auto *tabs = bul<QTabWidget>(&w(), "sPageControl1");
    // The tab bar's accessible children are indexed like the tabs, so the page's index picks its
    // tab.
    QAccessibleInterface *tab =
        QAccessible::queryAccessibleInterface(tabs->tabBar())->child(tabs->indexOf(page));
    QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Stok Listesi (%1)").arg(n));

    // The availability icon of the first row is read by its description.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid->view());
    // The grid's column index and the dataset's field index are looked up separately because they
    // need not match. Accessible cell (0, durum) is the first displayed row, which is read from
    // the dataset through displayRows().first(). The description comes from the durumValueList
    // entry whose value equals the row's code as an integer.
    const int durum = grid->columnIndex(u"DURUM");
    const int row = grid->displayRows().first();
    const QVariant code = grid->dataset()->value(row, grid->dataset()->fieldIndex(u"DURUM"));
    QString description;
    for (const ValueListItem &item : durumValueList())
        if (item.value.toInt() == code.toInt())
            description = item.description;
    QVERIFY(!description.isEmpty());
    QCOMPARE(table->tableInterface()->cellAt(0, durum)->text(QAccessible::Name), description);
}

void TestErisim::tickerReadsItsText()
{
    auto *ticker = bul<TSmoothTicker>(&w(), "kayanyazi");
    // The recorder collects accessibility events from the moment it is created, so it must exist
    // before the ticker is changed.
    ErisimOlaylari olaylar;
    // As the start-up task puts the server's text there.
    ticker->SetActive(false);
    ticker->Items().Clear();
    ticker->Items().Add()->SetText(
        QStringLiteral("<FONT COLOR=red><B>Kampanya:</B></FONT> Fren balatalarında %15 indirim"));
    ticker->Items()[0]->SetStyle(tsHTML);
    ticker->SetActive(true);
    QTRY_COMPARE(olaylar.sayi(ticker, QAccessible::NameChanged), 1);
    QCOMPARE(okunanAd(ticker), QStringLiteral("Kampanya: Fren balatalarında %15 indirim"));
    QCOMPARE(okunanAciklama(ticker), QStringLiteral("Kayan yazı"));
}

void TestErisim::nothingShownIsUnnamedOnAnyTab()
{
    // Each tab is made current in turn so the controls on it are checked while shown. The starting
    // tab is restored afterwards so later tests see the same page.
    auto *tabs = bul<QTabWidget>(&w(), "sPageControl1");
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const QStringList adsiz = adsizKontroller(&w());
        QVERIFY2(adsiz.isEmpty(), qPrintable(tabs->tabText(i) + u'\n' + adsizMesaji(adsiz, &w())));
    }
    tabs->setCurrentIndex(current);
}

void TestErisim::init()
{
    // A dialog or menu of the test before may have left another window active (the headless
    // platform does not hand the activation back when a menu closes).
    if (m_giris && QApplication::activeWindow() != &w()) {
        w().activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w());
    }
}

void TestErisim::keysOfTheFrame()
{
    auto *araedit = bul<QLineEdit>(&w(), "araedit");
    auto *tabs = bul<QTabWidget>(&w(), "sPageControl1");
    QWidget *grid = bul<ListPage>(&w(), "sstoklistesi")->grid()->view();
    // The text gives Ctrl+F something to select. It is cleared at the end so later tests start
    // with an empty search box.
    araedit->setText(QStringLiteral("FILTRE"));

    // Ctrl+F: back to the search box from anywhere, its text selected for the next search.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), araedit);
    QCOMPARE(araedit->selectedText(), QStringLiteral("FILTRE"));

    // F10 drops down the main menu; Esc closes it. The menu runs a loop of its own, so it is
    // looked at from a timer.
    auto *menu = bul<QMenu>(&w(), "Genelmenu");
    QCOMPARE(bul<QToolButton>(&w(), "Button3")->toolTip(), QStringLiteral("Menü (F10)"));
    QString shownMenu;
    // Because the menu blocks in its own loop, a 20 ms timer watches for it to appear. It then
    // stops itself, records the menu's accessible name and sends Escape, and both outcomes are
    // awaited with QTRY.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (!menu->isVisible())
            return;
        poll.stop();
        shownMenu = okunanAd(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start(20);
    QTest::keyClick(araedit, Qt::Key_F10);
    QTRY_COMPARE(shownMenu, QStringLiteral("Menü"));
    QTRY_VERIFY(!menu->isVisible());

    // Ctrl+Tab goes through the tabs.
    tabs->setCurrentIndex(0);
    grid->setFocus();
    // Ctrl+Tab from inside the grid moves from tab 0 to 1, and Ctrl+Shift with Backtab, the key Qt
    // delivers for Shift+Tab, moves back.
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    araedit->clear();
}

void TestErisim::tabReachesEveryControl()
{
    auto *araedit = bul<QLineEdit>(&w(), "araedit");
    araedit->setFocus(Qt::TabFocusReason);
    QSet<QString> reached;
    // Tab is pressed at most 40 times, stopping when the focus returns to the search box. A null
    // focus widget fails at once and lists what had been reached. The final check proves the cycle
    // closed within those 40 presses.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *f = QApplication::focusWidget();
        QVERIFY2(f, qPrintable(QStringLiteral("the focus got lost after %1")
                                   .arg(QStringList(reached.values()).join(u", "))));
        if (f == araedit)
            break;
        reached << f->objectName();
    }
    for (const char *name : {"SpeedButton2", "SpeedButton1", "sPageControl1TabBar", "gridView",
                             "kayanyazi", "Button3"})
        QVERIFY2(reached.contains(QString::fromLatin1(name)),
                 qPrintable(QStringList(reached.values()).join(u", ")));
    QCOMPARE(QApplication::focusWidget(), araedit); // and round again
}

void TestErisim::focusIsVisible_data()
{
    QTest::addColumn<QString>("control");
    for (const char *name :
         {"araedit", "SpeedButton2", "SpeedButton1", "Button3", "sPageControl1TabBar", "kayanyazi"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // The stock grid's view is found through the stock list page and not by object name, which is
    // why focusIsVisible special-cases this row.
    QTest::newRow("stock grid") << QStringLiteral("gridView");
}

void TestErisim::focusIsVisible()
{
    QFETCH(QString, control);
    QWidget *target = control == u"gridView" ? bul<ListPage>(&w(), "sstoklistesi")->grid()->view()
                                             : bul(&w(), control.toLatin1().constData());
    // The control taking focus in between is the search box, or SpeedButton1 when the search box
    // itself is tested.
    QWidget *elsewhere = control == u"araedit" ? bul(&w(), "SpeedButton1") : bul(&w(), "araedit");
    QVERIFY(odakGorunur(target, elsewhere));
    // Only the ticker row also saves a screenshot of the whole window, taken while the ticker has
    // focus.
    if (control == u"kayanyazi") {
        target->setFocus(Qt::TabFocusReason);
        kaydet(&w(), QStringLiteral("erisim-anapencere.png"));
        elsewhere->setFocus();
    }
}

void TestErisim::loginWindowReadable()
{
    // The login form gets its own session built from programSettings, apart from the logged-in
    // window's session.
    SessionContext oturum(programSettings());
    Tgirisform giris(oturum);
    giris.show();
    QVERIFY(QTest::qWaitForWindowActive(&giris));
    const QStringList adsiz = adsizKontroller(&giris);
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsizMesaji(adsiz, &giris)));

    auto *adi = bul<QLineEdit>(&giris, "adi");
    auto *sifre = bul<QLineEdit>(&giris, "sifre");
    QCOMPARE(okunanAd(adi), QStringLiteral("Kullanıcı Adı"));
    QCOMPARE(okunanAd(sifre), QStringLiteral("Şifre"));
    QVERIFY(QAccessible::queryAccessibleInterface(sifre)->state().passwordEdit);
    QCOMPARE(qobject_cast<QLabel *>(etiketleyen(adi))->text(), QStringLiteral(" Kullanıcı Adı:"));
    QCOMPARE(okunanAd(bul(&giris, "benihatirla")), QStringLiteral("Beni hatırla"));
    QCOMPARE(okunanAd(bul(&giris, "Button2")), QStringLiteral("Vazgeç"));
    QCOMPARE(okunanAd(bul(&giris, "RxGIFAnimator1")), QStringLiteral("Bağlanıyor"));

    // The keyboard: first in the name, then round in the program's tab order.
    QCOMPARE(QApplication::focusWidget(), adi);
    QStringList order;
    QWidget *f = adi;
    // Five Tab presses from the name field must visit the four other controls and wrap back to the
    // name field.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(f, Qt::Key_Tab);
        f = QApplication::focusWidget();
        order << f->objectName();
    }
    QCOMPARE(order, (QStringList{"sifre", "Button1", "Button2", "benihatirla", "adi"}));
    for (const char *name : {"adi", "sifre", "Button1", "Button2", "benihatirla"}) {
        // Each control is compared against the name field, except the name field itself, which is
        // compared against the password field.
        QWidget *other = bul(&giris, qstrcmp(name, "adi") == 0 ? "sifre" : "adi");
        QVERIFY2(odakGorunur(bul(&giris, name), other), name);
    }
    bul(&giris, "Button1")->setFocus(Qt::TabFocusReason);
    kaydet(&giris, QStringLiteral("erisim-giris.png"));
}

void TestErisim::loginButtonReadsWhatItShows()
{
    SessionContext oturum(programSettings());
    Tgirisform giris(oturum);
    giris.show();
    QVERIFY(QTest::qWaitForWindowActive(&giris));
    auto *button = bul<QPushButton>(&giris, "Button1");
    bul<QLineEdit>(&giris, "adi")->setText(QStringLiteral("DEMO"));
    bul<QLineEdit>(&giris, "sifre")->setText(QStringLiteral("YANLIS"));

    QStringList adsizUyari;
    // The callback runs on the modal warning: it collects any unnamed controls and then presses
    // "Tamam". It is set up before the click, within a 20 s limit.
    ModalAnswer answer(
        [&](QWidget *d) {
            adsizUyari = adsizKontroller(d);
            pressButton(d, QStringLiteral("Tamam"));
        },
        20000);
    QTest::mouseClick(button, Qt::LeftButton);
    // Right after the click the button reads its connecting text. Once the wrong password is
    // refused and the warning is answered, it reads "Giriş!" again.
    QCOMPARE(okunanAd(button), QStringLiteral("Bağlanıyor..."));
    QTRY_VERIFY_WITH_TIMEOUT(answer.wasAnswered(), 20000);
    QCOMPARE(answer.text(),
             QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"));
    QVERIFY2(adsizUyari.isEmpty(), qPrintable(adsizUyari.join(u'\n')));
    QCOMPARE(okunanAd(button), QStringLiteral("Giriş!"));
}

DORAVA_TEST_MAIN(TestErisim)
#include "test_erisim.moc"
