// The account chooser as the salesperson demo user meets it: at login, from "Başka Cari Seç" on
// the real main window, and opened on its own over the main window's session, against the demo
// server (a child process with a fresh database). What the server holds is read back over a
// second connection of the same user.
#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/servermethods.h"
#include "sales/tseccari.h"
#include "session/formats.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/sunucuveritabani.h"
#include "tests/support/testmain.h"
#include "ui/baglantiac.h"
#include "ui/busyindicator.h"
#include "ui/listpage.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

// Machine, user and password of the salesperson demo user. kKullanici bundles them for the login
// fixture, and ayri() reuses kUser and kPassword for its second connection.
const QString kMachine = QStringLiteral("SATIS-PC-1");
const QString kUser = QStringLiteral("SATICI");
const QString kPassword = QStringLiteral("1234");
const DemoKullanicisi kKullanici{kMachine, kUser, kPassword, 1};
constexpr int kIlkCari = 1;   // chosen at login: the demo dealer's account
constexpr int kBaskaCari = 9; // another account of the salesperson, with a basket
constexpr int kBosCari = 41;  // the salesperson's account without any details

// Keeps screenshot names the same in every test. The folder is whatever ekranGoruntusuYolu picks;
// the name is only the file name inside it.
QString pngPath(const QString &name)
{
    return ekranGoruntusuYolu(name);
}

// Column index of a field by name. A missing field throws instead of returning -1, so a renamed
// server column stops the test instead of reading column -1.
int alan(const LocalDataset &ds, const char *name)
{
    const int f = ds.fieldIndex(QString::fromLatin1(name));
    if (f < 0)
        throw std::runtime_error(std::string("no field ") + name);
    return f;
}

// CARINO of each record in dataset order, so two lists compare equal only with the same accounts
// in the same order. The field index is looked up again for every row.
QList<int> carinolar(const LocalDataset &ds)
{
    QList<int> list;
    for (int r = 0; r < ds.RecordCount(); ++r)
        list << int(ds.integer(r, alan(ds, "CARINO")));
    return list;
}

// Row of the first record with that CARINO, or -1 when none has it (QList::indexOf). Most callers
// check for -1; some pass the result straight to setFocusedRow.
int satiri(const LocalDataset &ds, int carino)
{
    return carinolar(ds).indexOf(carino);
}

// The first page's text of a PDF file.
QString pdfMetni(const QString &dosya)
{
    // A load error or a file with no pages gives an empty string, so the contains() checks that
    // follow fail and print the empty text instead of crashing.
    QPdfDocument doc;
    if (doc.load(dosya) != QPdfDocument::Error::None || doc.pageCount() < 1)
        return {};
    return doc.getAllText(0).text();
}

// Types `text` into `edit` key by key, Turkish letters included.
void yaz(QWidget *edit, const QString &text)
{
    // Each character is its own key click, with Qt::Key_unknown and the character as the event
    // text. The widget sees typed input, not a setText call, so the search box's upper-casing acts
    // on it.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, c, Qt::NoModifier);
}

// Object names of the seven state buttons, in the order of the state numbers 1 to 7 that
// stateButtonsListTheirAccounts_data passes to CariSepetVer. Reordering the array changes which
// state each button is tested against.
const char *const kDurumDugmeleri[] = {"sepettus",   "alinditus",         "onaylanditus",
                                       "goruldutus", "parcalihazirlandi", "hazirlanditus",
                                       "sevktus"};

// What the chooser showed when it came up at login.
struct IlkGorunum {
    // The defaults are the opposite of what the login test expects (card visible, -1 rows, not
    // focused, not chosen), so a chooser that never came up cannot pass by accident.
    bool acildi = false;
    QString baslik;
    QMap<QString, QString> sayaclar; // button -> caption
    bool kartGorunur = true;
    int satirlar = -1;
    bool aramaOdakta = false;
    bool secildi = false;
};

} // namespace

// All cases share one logged-in main window for the whole run. init() resets the server before
// each case, but the session's account stays as the previous case left it. Cases that switch
// accounts therefore take a snapshot first, or restore the account in a scope guard.
class TestCariSecimi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // QtTest runs the slots in declaration order, so this case runs first. It only inspects m_ilk,
    // which was filled while the login chooser was open in initTestCase.
    void chooserAtLoginShowsTheServersCounters();
    void searchListsTheAccountsFound();
    void stateButtonsListTheirAccounts_data();
    void stateButtonsListTheirAccounts();
    void cardFollowsTheFocusedRow();
    void rowWithoutAPositiveAccountIsNotChosen_data();
    void rowWithoutAPositiveAccountIsNotChosen();
    void otherAccountFromTheMainWindow();
    void chooserClosedWithoutChoiceKeepsTheAccount();
    void lateAnswerForTheAccountBeforeIsDropped_data();
    void lateAnswerForTheAccountBeforeIsDropped();
    void itemWindowOfTheAccountBeforeClosesOnASwitch();
    void serverTextsShowAsWritten();
    void accountSummaryIsSavedAndOpened();
    void reportThatDoesNotArrive_data();
    void reportThatDoesNotArrive();
    void reportsThatNeedNoRow();
    void backOrderBalancesAreHandedOver();
    void backOrderWindowOfTheFocusedAccount();
    void vazgecEndsTheProgram();

private:
    // Second connection of the same user, opened on the spot. It reads back what the server holds,
    // apart from the main window's own session connection.
    std::unique_ptr<RemoteConnection> ayri();
    // A chooser over the main window's session, shown (not modal), counters filled.
    std::unique_ptr<Tseccari> secici();
    // Clicks sBitBtn2, the button that lists every account.
    void tumunuListele(Tseccari &w);
    // "Başka Cari Seç" as the salesperson uses it: the chooser lists every account and the row
    // of `carino` is chosen with a double-click.
    bool baskaCariSec(int carino);

    // Demo server child process. Its port feeds ayri(), and its control() calls inject resets and
    // faults.
    ServerProcess m_server;
    // Login fixture that owns the main window and a recording platform: opened URLs, exit codes
    // and a documents folder.
    std::unique_ptr<GirisliPencere> m_giris;
    // Non-owning pointer into m_giris. It is cleared before m_giris is reset, so it does not
    // outlive the window.
    AnaPencere *m_w = nullptr;
    // Filled by the ModalAnswer callback while the login chooser is open.
    IlkGorunum m_ilk;
};

void TestCariSecimi::initTestCase()
{
    // As the program runs: Turkish numbers and dates.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Starts the demo server and prepares the window test for the demo user. error carries the
    // reason if that fails.
    QString error;
    QVERIFY2(pencereTestiniHazirla(m_server, kKullanici, &error), qPrintable(error));

    // The login window first, then the chooser over it.
    ModalAnswer secim(
        [this](QWidget *d) {
            // Only the chooser is answered here; any other modal dialog during login is left to
            // itself.
            auto *w = qobject_cast<Tseccari *>(d);
            if (!w)
                return;
            m_ilk.acildi = true;
            m_ilk.baslik = w->windowTitle();
            // Counters, card, rows and focus are read before any click, so they show what the
            // chooser filled on its own when it opened.
            for (const char *b : kDurumDugmeleri)
                m_ilk.sayaclar[QString::fromLatin1(b)] = bul<QToolButton>(w, b)->text();
            m_ilk.kartGorunur = bul(w, "CariBilgileri")->isVisible();
            m_ilk.satirlar = bul<DataGrid>(w, "cxGrid1")->displayRowCount();
            m_ilk.aramaOdakta = w->focusWidget() == bul(w, "NEdit1");
            // The chooser opens with no rows (satirlar is expected to be 0), so every account is
            // listed before one is picked.
            QTest::mouseClick(bul<QToolButton>(w, "sBitBtn2"), Qt::LeftButton);
            auto *cariler = bul<LocalDataset>(w, "CARILER");
            const int row = satiri(*cariler, kIlkCari);
            // If the dealer's account is not listed, secildi stays false and the login test fails
            // on it.
            if (row < 0)
                return;
            bul<DataGrid>(w, "cxGrid1")->setFocusedRow(row);
            QTest::mouseClick(bul<QPushButton>(w, "Button1"), Qt::LeftButton);
            m_ilk.secildi = true;
        },
        30000, 2);
    // The ModalAnswer above already exists when this constructor runs the login. It has to,
    // because the chooser comes up modally inside the login.
    m_giris =
        std::make_unique<GirisliPencere>(kKullanici, GirisAyarlari{.boyut = QSize(1280, 760)});
    // girdi reports whether the login got through; hata gives the fixture's reason when it did
    // not.
    QVERIFY2(m_giris->girdi, qPrintable(m_giris->hata));
    m_w = m_giris->w.get();
}

void TestCariSecimi::cleanupTestCase()
{
    // The order matters: the raw pointer is dropped before the window it points into is destroyed.
    m_w = nullptr;
    m_giris.reset();
}

void TestCariSecimi::init()
{
    // Each case starts from a server reset and an emptied recording platform, so the openedUrls
    // and exitCodes checks see only that case.
    m_server.control(QStringLiteral("reset"), {});
    m_giris->platform.openedUrls.clear();
    m_giris->platform.exitCodes.clear();
    // Unplugs any balance window a previous case installed. backOrderBalancesAreHandedOver relies
    // on this to find B1 hidden at first.
    m_w->setBakiyeGosterici({});
}

std::unique_ptr<RemoteConnection> TestCariSecimi::ayri()
{
    // Each call opens a fresh connection, owned by the returned pointer and closed with it.
    auto c = ayriBaglanti(m_server.port(), kUser, kPassword);
    c->Open();
    return c;
}

std::unique_ptr<Tseccari> TestCariSecimi::secici()
{
    // The chooser gets the session and the main window as parent, and the unique_ptr owns it. Both
    // fill calls run before show(), so the counters are set without the login path. show() does
    // not block, so the caller can drive the chooser directly.
    auto w = std::make_unique<Tseccari>(m_w->oturum(), m_w);
    w->SepetSayisiYaz();
    w->TusSonuclari();
    w->show();
    return w;
}

void TestCariSecimi::tumunuListele(Tseccari &w)
{
    QTest::mouseClick(bul<QToolButton>(&w, "sBitBtn2"), Qt::LeftButton);
}

void TestCariSecimi::chooserAtLoginShowsTheServersCounters()
{
    QVERIFY(m_ilk.acildi);
    QCOMPARE(m_ilk.baslik, QStringLiteral("Cari Seçimi"));
    QCOMPARE(m_ilk.satirlar, 0);
    QVERIFY(!m_ilk.kartGorunur);
    QVERIFY(m_ilk.aramaOdakta);

    auto con = ayri();
    TServerMethods1Client client(*con);
    // sepettus shows the basket count from SepetSayisi; the other six buttons show fields of
    // TusSonuclariVer.
    const int sepet = client.SepetSayisi(KopyaVer(m_w->oturum().sbilgi()));
    const std::optional<TTusSonuclari> t =
        client.TusSonuclariVer(std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create()));
    QVERIFY(t);
    // Requires non-zero counters, so the comparison below cannot pass on an all-zero view.
    QVERIFY2(sepet > 0 && t->Alindi > 0 && t->SevkEdildi > 0, "the demo shows every counter");
    const QMap<QString, QString> beklenen{
        {"sepettus", QString::number(sepet)},
        {"alinditus", QString::number(t->Alindi)},
        {"onaylanditus", QString::number(t->Onaylandi)},
        {"goruldutus", QString::number(t->Goruldu)},
        {"parcalihazirlandi", QString::number(t->ParcaliHazirlandi)},
        {"hazirlanditus", QString::number(t->Hazirlandi)},
        {"sevktus", QString::number(t->SevkEdildi)},
    };
    QCOMPARE(m_ilk.sayaclar, beklenen);

    // The chosen account is the session's, and the header shows it.
    QVERIFY(m_ilk.secildi);
    const TSonucBilgisi &bilgi = m_w->oturum().sbilgi();
    QCOMPARE(bilgi.CARINO, kIlkCari);
    // The session's code and name are checked against the server's own CARIKOD and CARIADI for the
    // account, not against the chooser's row.
    const DatasetResult cariler = client.CariAra(KopyaVer(bilgi), QString());
    const int row = satiri(*cariler, kIlkCari);
    QVERIFY(row >= 0);
    QCOMPARE(bilgi.carikod, cariler->text(row, alan(*cariler, "CARIKOD")));
    QCOMPARE(bilgi.CariAdi, cariler->text(row, alan(*cariler, "CARIADI")));
    QCOMPARE(bilgi.ADI, kUser);
    // QTRY polls, so the header update may arrive through the event loop.
    QTRY_COMPARE(bul<QLabel>(m_w, "cariadilbl")->text(), bilgi.CariAdi);
    // No exit code was recorded, so choosing an account at login did not end the program (compare
    // vazgecEndsTheProgram).
    QVERIFY(m_giris->platform.exitCodes.isEmpty());
}

void TestCariSecimi::searchListsTheAccountsFound()
{
    auto w = secici();
    auto *aramaKutusu = bul<QLineEdit>(w.get(), "NEdit1");
    auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
    auto *grid = bul<DataGrid>(w.get(), "cxGrid1");
    auto con = ayri();
    TServerMethods1Client client(*con);
    const TSonucBilgisi bilgi = m_w->oturum().snapshot();

    // The second account of the salesperson, searched by its name's first word typed in small
    // letters: the box writes capitals, the server folds the Turkish letters.
    const DatasetResult hepsi = client.CariAra(KopyaVer(bilgi), QString());
    // Account 5 is the searched account. Its name's first word is lower-cased with the Turkish
    // locale, so a word KIRMIZI is typed as kırmızı and must read KIRMIZI again in the box.
    const int ikinci = satiri(*hepsi, 5);
    QVERIFY(ikinci >= 0);
    const QString kelime =
        hepsi->text(ikinci, alan(*hepsi, "CARIADI")).section(QLatin1Char(' '), 0, 0);
    const QString yazilan = QLocale(QLocale::Turkish).toLower(kelime);
    aramaKutusu->setFocus();
    yaz(aramaKutusu, yazilan);
    QCOMPARE(aramaKutusu->text(), yazilan.toUpper());
    // Return runs the search. The expected result is the server's CariAra for the box's text,
    // fetched separately, so the test holds whatever the demo names are.
    QTest::keyClick(aramaKutusu, Qt::Key_Return);
    const DatasetResult bulunan = client.CariAra(KopyaVer(bilgi), aramaKutusu->text());
    QVERIFY(carinolar(*bulunan).contains(5));
    // Fewer records than the full list shows that a filter was applied, not that every account was
    // listed.
    QVERIFY(bulunan->RecordCount() < hepsi->RecordCount());
    QCOMPARE(carinolar(*cariler), carinolar(*bulunan));
    // Focus goes to the first row found, and the card shows that record's name.
    QCOMPARE(grid->focusedRow(), 0);
    QCOMPARE(bul<QLabel>(w.get(), "cariadi")->text(), bulunan->text(0, alan(*bulunan, "CARIADI")));
    QVERIFY(w->isVisible());
    // Back in the search box with the text selected, ready for the next search.
    QCOMPARE(w->focusWidget(), aramaKutusu);
    QCOMPARE(aramaKutusu->selectedText(), aramaKutusu->text());
    // The CARIKOD column footer holds the record count.
    QCOMPARE(grid->footerText(u"CARIKOD"), QString::number(bulunan->RecordCount()));

    // Nothing found: an empty list and no card.
    aramaKutusu->setText(QStringLiteral("BÖYLEBİRCARİYOK"));
    // Key_Enter starts a search just as Key_Return did above.
    QTest::keyClick(aramaKutusu, Qt::Key_Enter);
    QCOMPARE(cariler->RecordCount(), 0);
    QVERIFY(!bul(w.get(), "CariBilgileri")->isVisible());

    // All accounts: the button empties the box first.
    tumunuListele(*w);
    QCOMPARE(aramaKutusu->text(), QString());
    // Listing all accounts matches the server's CariAra with an empty search text, the
    // empty-details account included.
    QCOMPARE(carinolar(*cariler), carinolar(*hepsi));
    QVERIFY(carinolar(*cariler).contains(kBosCari));
    // Money with the money format.
    QCOMPARE(grid->cellText(0, grid->columnIndex(u"TLBAKIYE")),
             FormatFloat(kMoneyFormat, hepsi->number(0, alan(*hepsi, "TLBAKIYE"))));
}

void TestCariSecimi::stateButtonsListTheirAccounts_data()
{
    // Each row is named after its button, and durum counts 1, 2, … in the array's order.
    QTest::addColumn<QString>("dugme");
    QTest::addColumn<int>("durum");
    int n = 1;
    for (const char *b : kDurumDugmeleri)
        QTest::newRow(b) << QString::fromLatin1(b) << n++;
}

void TestCariSecimi::stateButtonsListTheirAccounts()
{
    QFETCH(QString, dugme);
    QFETCH(int, durum);
    auto w = secici();
    auto con = ayri();
    TServerMethods1Client client(*con);
    // The expected accounts for the state come from the server, not from the chooser.
    const DatasetResult beklenen = client.CariSepetVer(KopyaVer(m_w->oturum().sbilgi()), durum);
    QVERIFY2(beklenen->RecordCount() > 0, "the demo has accounts in every state");

    // findChild is used so that a missing button shows up as the QVERIFY below, reported under the
    // row's name.
    auto *button = w->findChild<QToolButton *>(dugme);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
    QCOMPARE(carinolar(*cariler), carinolar(*beklenen));
    // Unlike at open and after an empty search, a state list with records shows the card.
    QVERIFY(bul(w.get(), "CariBilgileri")->isVisible());
    QCOMPARE(bul<DataGrid>(w.get(), "cxGrid1")->footerText(u"CARIKOD"),
             QString::number(beklenen->RecordCount()));
    // The buttons say what they list, to a screen reader too.
    QVERIFY(!button->toolTip().isEmpty());
    // The accessible name starts with the whitespace-simplified tooltip, so a tooltip that spans
    // lines still matches.
    QVERIFY(button->accessibleName().startsWith(button->toolTip().simplified()));
}

void TestCariSecimi::cardFollowsTheFocusedRow()
{
    auto w = secici();
    tumunuListele(*w);
    auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
    auto *grid = bul<DataGrid>(w.get(), "cxGrid1");
    auto label = [&](const char *name) { return bul<QLabel>(w.get(), name)->text(); };

    // From the keyboard: one row down.
    grid->view()->setFocus();
    // One row down from the first. The focused row is compared with displayRows().value(1), the
    // second displayed row, so the check holds even if display order differs from dataset order.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    const int row = grid->focusedRow();
    QCOMPARE(row, grid->displayRows().value(1));
    auto hucre = [&](const char *f) { return cariler->text(row, alan(*cariler, f)); };
    QCOMPARE(label("carikod"), hucre("CARIKOD"));
    QCOMPARE(label("cariadi"), hucre("CARIADI"));
    QCOMPARE(label("yetkili"), hucre("YETKILI"));
    // Composite labels join two fields with '/'. With both fields empty the label is just '/', as
    // checked for the empty account below.
    QCOMPARE(label("ilce"), hucre("ILCE") + "/" + hucre("IL"));
    QCOMPARE(label("vergi"), hucre("VERGIDAIRESI") + "/" + hucre("VERGINO"));
    QCOMPARE(label("telefon1"), hucre("TEL1"));
    QCOMPARE(label("email"), hucre("EMAIL"));
    QCOMPARE(label("vade"), hucre("VADE"));
    // The balance reads as the money-formatted TLBAKIYE, a space, then DURUM.
    QCOMPARE(label("bakiye"),
             FormatFloat(kMoneyFormat, cariler->number(row, alan(*cariler, "TLBAKIYE"))) + " " +
                 hucre("DURUM"));
    // A value label names itself by its value and its caption.
    QCOMPARE(bul<QLabel>(w.get(), "cariadi")->accessibleName(), hucre("CARIADI"));
    QCOMPARE(bul<QLabel>(w.get(), "cariadi")->accessibleDescription(), QStringLiteral("Cari Adı:"));

    // The account opened without details: every card cell empty.
    const int bos = satiri(*cariler, kBosCari);
    QVERIFY(bos >= 0);
    grid->setFocusedRow(bos);
    QCOMPARE(label("cariadi"), cariler->text(bos, alan(*cariler, "CARIADI")));
    // The balance label is among the empties, so an account without details shows no formatted
    // amount in it.
    for (const char *l :
         {"yetkili", "ozelkod", "adres1", "telefon1", "gsm", "email", "vade", "bakiye"})
        QVERIFY2(label(l).isEmpty(), l);
    QCOMPARE(label("ilce"), QStringLiteral("/"));

    // The picture: the account of the demo dealer with its counters and card.
    grid->setFocusedRow(satiri(*cariler, kIlkCari));
    // The window is 100 px smaller than a 1366×768 screen in each direction, for the screenshot.
    w->resize(1366 - 100, 768 - 100);
    // Lets the resize and relayout happen before the accessibility walk and the grab.
    QCoreApplication::processEvents();
    // Everything shown, the card and the counters included, can be read by a screen reader.
    const QStringList adsiz = adsizKontroller(w.get());
    // On failure the message lists the unnamed controls, then the whole accessibility tree.
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join('\n') + '\n' + erisimAgaci(w.get())));
    QVERIFY(w->grab().save(pngPath(QStringLiteral("sales_chooser.png"))));
}

void TestCariSecimi::rowWithoutAPositiveAccountIsNotChosen_data()
{
    // Three ways a row can lack a positive account: zero, a negative number, and a null QVariant
    // written into CARINO.
    QTest::addColumn<QVariant>("carino");
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("negative") << QVariant(-3);
    QTest::newRow("empty") << QVariant();
}

void TestCariSecimi::rowWithoutAPositiveAccountIsNotChosen()
{
    QFETCH(QVariant, carino);
    const TSonucBilgisi once = m_w->oturum().snapshot();
    QSignalSpy degisti(&m_w->oturum(), &SessionContext::recordChanged);
    auto w = secici();
    tumunuListele(*w);
    auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
    auto *grid = bul<DataGrid>(w.get(), "cxGrid1");
    const int row = satiri(*cariler, 5);
    QVERIFY(row >= 0);
    // Only the chooser's local dataset is changed; the server keeps account 5 as it was.
    cariler->setValue(row, alan(*cariler, "CARINO"), carino);
    grid->setFocusedRow(row);

    // All three ways of choosing are tried in turn: the Button1 click, a double-click on the
    // focused cell, and Return in the grid. None may close the chooser or touch the session.
    QTest::mouseClick(bul<QPushButton>(w.get(), "Button1"), Qt::LeftButton);
    const QRect rect = grid->view()->visualRect(grid->view()->currentIndex());
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::keyClick(grid->view(), Qt::Key_Return);

    QVERIFY(w->isVisible());
    QCOMPARE(w->result(), 0);
    QCOMPARE(m_w->oturum().sbilgi(), once);
    // recordChanged, not only accountChanged, must stay silent, so not even part of the record was
    // written.
    QCOMPARE(degisti.count(), 0);
}

void TestCariSecimi::otherAccountFromTheMainWindow()
{
    // Something in the stock list, and another tab in front.
    auto *stok = bul<ListPage>(m_w, "sstoklistesi");
    QSignalSpy yuklendi(stok, &ListPage::loaded);
    QVERIFY(stok->load([](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return c.StokAraGetir(QStringLiteral("FILTRE"), KopyaVer(k));
    }));
    QVERIFY(yuklendi.wait(20000));
    QVERIFY(stok->dataset()->RecordCount() > 0);
    auto *tabs = bul<QTabWidget>(m_w, "sPageControl1");
    tabs->setCurrentWidget(bul(m_w, "ssepet"));
    // Tab 0's caption starts with the record count and '='.
    QVERIFY(tabs->tabText(0).startsWith(QString::number(stok->dataset()->RecordCount()) + "="));

    // onceki is the account before the switch. Its basket is compared below with the new account's
    // basket.
    const int onceki = m_w->oturum().sbilgi().CARINO;
    QSignalSpy degisti(&m_w->oturum(), &SessionContext::accountChanged);
    QString secilenAdi, secilenKod;
    ModalAnswer secim(
        [&](QWidget *d) {
            auto *w = qobject_cast<Tseccari *>(d);
            if (!w)
                return;
            tumunuListele(*w);
            auto *cariler = bul<LocalDataset>(w, "CARILER");
            const int row = satiri(*cariler, kBaskaCari);
            if (row < 0)
                return;
            secilenAdi = cariler->text(row, alan(*cariler, "CARIADI"));
            secilenKod = cariler->text(row, alan(*cariler, "CARIKOD"));
            // A double-click on the row chooses it.
            auto *grid = bul<DataGrid>(w, "cxGrid1");
            grid->setFocusedRow(row);
            const QRect rect = grid->view()->visualRect(grid->view()->currentIndex());
            QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, rect.center());
        },
        20000);
    // musteritus is the main window's Başka Cari Seç button. The checks below run after the
    // callback has chosen and the chooser has closed.
    QTest::mouseClick(bul<QPushButton>(m_w, "musteritus"), Qt::LeftButton);
    QVERIFY(secim.wasAnswered());

    const TSonucBilgisi &bilgi = m_w->oturum().sbilgi();
    QVERIFY(onceki != kBaskaCari);
    QCOMPARE(bilgi.CARINO, kBaskaCari);
    QCOMPARE(bilgi.CariAdi, secilenAdi);
    QCOMPARE(bilgi.carikod, secilenKod);
    // Exactly one accountChanged for one switch.
    QCOMPARE(degisti.count(), 1);
    // The header, the emptied stock list in front without a count, the search box ready.
    QCOMPARE(bul<QLabel>(m_w, "cariadilbl")->text(), secilenAdi);
    QCOMPARE(bul<QLabel>(m_w, "kullanicilbl")->text(), kUser);
    // The stock list comes to the front even though the basket tab was current, it is emptied, and
    // tab 0 reads 0=Stok Listesi.
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(stok));
    QCOMPARE(stok->dataset()->RecordCount(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("0=Stok Listesi"));
    auto *araedit = bul<QLineEdit>(m_w, "araedit");
    QCOMPARE(m_w->focusWidget(), araedit);
    // The calls that follow carry the new account: its basket is the server's basket of it.
    auto con = ayri();
    TServerMethods1Client client(*con);
    const DatasetResult sepet = client.SepetVer2(bilgi.CARINO);
    QVERIFY2(sepet->RecordCount() > 0, "the chosen account has a basket in the demo");
    // The basket tab shows that account's lines, not those of the account before.
    auto stoknolar = [](const LocalDataset &ds) {
        QList<qint64> list;
        for (int r = 0; r < ds.RecordCount(); ++r)
            list << ds.integer(r, alan(ds, "STOKNO"));
        std::sort(list.begin(), list.end());
        return list;
    };
    const DatasetResult eskiSepet = client.SepetVer2(onceki);
    // Guard: the two demo baskets must differ, or the next check could pass with the old basket
    // still shown.
    QVERIFY2(stoknolar(*eskiSepet) != stoknolar(*sepet), "the two baskets differ in the demo");
    auto *sepetSayfasi = bul<ListPage>(m_w, "ssepet");
    QCOMPARE(stoknolar(*sepetSayfasi->dataset()), stoknolar(*sepet));
    // The basket tab's caption is the new basket's line count followed by =Sepet.
    QCOMPARE(tabs->tabText(tabs->indexOf(sepetSayfasi)),
             QString::number(sepet->RecordCount()) + QStringLiteral("=Sepet"));
}

// Returns true only if the chooser was answered and the session ended on carino. If carino is not
// listed, the callback returns without choosing and the result is false. The account-restoring
// scope guards use it as well.
bool TestCariSecimi::baskaCariSec(int carino)
{
    ModalAnswer secim(
        [&](QWidget *d) {
            auto *w = qobject_cast<Tseccari *>(d);
            if (!w)
                return;
            tumunuListele(*w);
            const int row = satiri(*bul<LocalDataset>(w, "CARILER"), carino);
            if (row < 0)
                return;
            auto *grid = bul<DataGrid>(w, "cxGrid1");
            grid->setFocusedRow(row);
            const QRect rect = grid->view()->visualRect(grid->view()->currentIndex());
            QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, rect.center());
        },
        20000);
    QTest::mouseClick(bul<QPushButton>(m_w, "musteritus"), Qt::LeftButton);
    return secim.wasAnswered() && m_w->oturum().sbilgi().CARINO == carino;
}

// A list asked for under one account whose answer arrives after the salesperson chose another:
// the answer is dropped (its prices and rates are the other account's), the indicator stops,
// no message, and the page shows nothing of it. The stock tab keeps the count of the new
// account, 0.
void TestCariSecimi::lateAnswerForTheAccountBeforeIsDropped_data()
{
    // Each row names a list page and the server operation that fills it, so the delay fault hits
    // exactly that page's request.
    QTest::addColumn<QString>("sayfaAdi");
    QTest::addColumn<QString>("islem");
    QTest::newRow("stock search") << "sstoklistesi"
                                  << "StokAraGetir";
    QTest::newRow("new items") << "syeniler"
                               << "YenilerVer2";
    QTest::newRow("campaign items") << "skampanyali"
                                    << "KampanyaliVer2";
}

void TestCariSecimi::lateAnswerForTheAccountBeforeIsDropped()
{
    QFETCH(QString, sayfaAdi);
    QFETCH(QString, islem);
    // bul takes the object name as char*, hence the Latin-1 conversion.
    auto *sayfa = bul<ListPage>(m_w, sayfaAdi.toLatin1().constData());
    auto *tabs = bul<QTabWidget>(m_w, "sPageControl1");
    auto *araedit = bul<QLineEdit>(m_w, "araedit");
    const int baslangic = m_w->oturum().sbilgi().CARINO;
    // diger always differs from baslangic: account 9 switches to 1, and any other account switches
    // to 9.
    const int diger = baslangic == kBaskaCari ? kIlkCari : kBaskaCari;
    // The tests after this one find the account as it was.
    const auto geri = qScopeGuard([&] {
        if (m_w->oturum().sbilgi().CARINO != baslangic)
            baskaCariSec(baslangic);
    });
    // Only the next call to that operation is delayed, by 4000 ms. The request started below is
    // still in flight while the account is switched, and the reload at the end runs without delay.
    m_server.control(QStringLiteral("fault"),
                     {{"operation", islem}, {"mode", "delay"}, {"delayMs", 4000}, {"times", 1}});
    tabs->setCurrentWidget(sayfa);
    // Only the stock page needs a typed search to start loading. The other pages start loading
    // when their tab becomes current, as the QTRY below waits for.
    if (sayfa->objectName() == QLatin1String("sstoklistesi")) {
        araedit->setFocus();
        araedit->selectAll();
        yaz(araedit, QStringLiteral("FILTRE"));
        QTest::keyClick(araedit, Qt::Key_Return);
    }
    QTRY_VERIFY(sayfa->isLoading());

    // The switch goes through the real chooser while the delayed answer is pending.
    QVERIFY(baskaCariSec(diger));
    QVERIFY2(sayfa->isLoading(), "the answer is still on its way as the account changes");
    // The recorder starts after the switch, so only messages from the late answer's arrival count.
    MesajKaydi mesajlar;
    // Allows up to 10000 ms for the delayed answer to arrive and be handled.
    QTRY_VERIFY_WITH_TIMEOUT(!sayfa->isLoading(), 10000);
    // Whatever the end of the load still has queued runs before the check.
    QTest::qWait(300);
    QVERIFY2(mesajlar.mesajlar().isEmpty(), qPrintable(mesajlar.sonMesaj().metin));
    QCOMPARE(sayfa->dataset()->RecordCount(), 0);
    QVERIFY(!sayfa->busyIndicator()->isVisible());
    QVERIFY(sayfa->grid()->isEnabled());
    QCOMPARE(tabs->tabText(0), QStringLiteral("0=Stok Listesi"));
    QVERIFY(araedit->isEnabled());

    // The list of the account chosen now comes when asked for.
    if (sayfa->objectName() != QLatin1String("sstoklistesi")) {
        QSignalSpy yuklendi(sayfa, &ListPage::loaded);
        tabs->setCurrentWidget(sayfa);
        QVERIFY(yuklendi.wait(20000));
        QVERIFY(sayfa->dataset()->RecordCount() > 0);
    }
}

// An item window open for one account closes when the account changes, and nothing of it is
// sent: its prices and rates belong to the account before.
void TestCariSecimi::itemWindowOfTheAccountBeforeClosesOnASwitch()
{
    auto *stok = bul<ListPage>(m_w, "sstoklistesi");
    bul<QTabWidget>(m_w, "sPageControl1")->setCurrentWidget(stok);
    QSignalSpy yuklendi(stok, &ListPage::loaded);
    QVERIFY(stok->load([](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return c.StokAraGetir(QStringLiteral("FILTRE"), KopyaVer(k));
    }));
    QVERIFY(yuklendi.wait(20000));
    QVERIFY(stok->dataset()->RecordCount() > 0);
    const TSonucBilgisi once = m_w->oturum().snapshot();
    const int diger = once.CARINO == kBaskaCari ? kIlkCari : kBaskaCari;
    auto con = ayri();
    TServerMethods1Client client(*con);
    // Basket sizes of both accounts before the test, read over the second connection, to prove
    // afterwards that nothing was added to either.
    const int sepetOnce = client.SepetVer2(once.CARINO)->RecordCount();
    const int digerSepetOnce = client.SepetVer2(diger)->RecordCount();

    bool kapandi = false;
    MesajKaydi mesajlar;
    ModalAnswer pencere(
        [&](QWidget *d) {
            // Only the item window stokayarinti is answered here. While it is open, the session
            // record is replaced with one naming the other account, and whether the window is
            // already hidden is recorded.
            if (d->objectName() != QLatin1String("stokayarinti"))
                return;
            // Another account is chosen while the window is open.
            TSonucBilgisi r = m_w->oturum().snapshot();
            // A copy of the session record with only CARINO changed.
            r.CARINO = diger;
            m_w->oturum().setRecord(r);
            kapandi = !d->isVisible();
        },
        10000);
    auto *grid = stok->grid();
    grid->setFocusedRow(0);
    const QRect rect = grid->view()->visualRect(grid->view()->currentIndex());
    // A double-click on the first stock row opens the item window.
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(pencere.wasAnswered());
    // The original record goes back right after the window is handled, so later cases find the
    // account as before.
    m_w->oturum().setRecord(once);
    QVERIFY(kapandi);
    // Exactly one message, titled Uyarı, whose text starts with Cari değiştirildi.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Uyarı"));
    QVERIFY2(mesajlar.sonMesaj().metin.startsWith(QStringLiteral("Cari değiştirildi")),
             qPrintable(mesajlar.sonMesaj().metin));
    QCOMPARE(client.SepetVer2(once.CARINO)->RecordCount(), sepetOnce);
    QCOMPARE(client.SepetVer2(diger)->RecordCount(), digerSepetOnce);
}

// What the server holds for an account is shown as written: a text that looks like markup is
// not rendered (no picture loaded from a local file, no link), on the account card and in the
// main window's header alike.
void TestCariSecimi::serverTextsShowAsWritten()
{
    // Account name and contact written as markup: bold tags and a local-file image in the name, a
    // link in the contact.
    const QString ad = QStringLiteral("<b>Kalın</b> <img src=\"file:///etc/hostname\"> Ltd");
    const QString yetkili = QStringLiteral("<a href=\"http://example.com\">Ali</a>");
    // The old values are read before the update so the scope guard can write them back.
    QString eskiAd, eskiYetkili;
    {
        auto con = ayri();
        TServerMethods1Client client(*con);
        TSonucBilgisi k = m_w->oturum().snapshot();
        const DatasetResult rows = client.CariAra(KopyaVer(k), QString());
        const int row = satiri(*rows, kBaskaCari);
        QVERIFY(row >= 0);
        eskiAd = rows->text(row, alan(*rows, "CARIADI"));
        eskiYetkili = rows->text(row, alan(*rows, "YETKILI"));
    }
    // An empty error string means the UPDATE ran on the server's database.
    QCOMPARE(sunucuVeritabanindaCalistir(m_server,
                                         QStringLiteral("UPDATE cari SET cariadi=?, yetkili=? "
                                                        "WHERE carino=?"),
                                         {ad, yetkili, kBaskaCari}),
             QString());
    // Restores the old name and contact however the test ends, since later cases compare against
    // the demo data.
    const auto geri = qScopeGuard([&] {
        sunucuVeritabanindaCalistir(m_server,
                                    QStringLiteral("UPDATE cari SET cariadi=?, yetkili=? "
                                                   "WHERE carino=?"),
                                    {eskiAd, eskiYetkili, kBaskaCari});
    });

    {
        auto w = secici();
        tumunuListele(*w);
        auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
        bul<DataGrid>(w.get(), "cxGrid1")->setFocusedRow(satiri(*cariler, kBaskaCari));
        for (const auto &[etiket, metin] :
             {std::pair{"cariadi", ad}, std::pair{"yetkili", yetkili}}) {
            auto *l = bul<QLabel>(w.get(), etiket);
            QCOMPARE(l->text(), metin);
            // Plain text format is what keeps the tags from being rendered; the text itself comes
            // through unchanged.
            QCOMPARE(l->textFormat(), Qt::PlainText);
        }
    }
    const int once = m_w->oturum().sbilgi().CARINO;
    QVERIFY(baskaCariSec(kBaskaCari));
    auto *baslik = bul<QLabel>(m_w, "cariadilbl");
    QCOMPARE(baslik->text(), ad);
    QCOMPARE(baslik->textFormat(), Qt::PlainText);
    // Switches back, so later cases keep the account they had before.
    if (once != kBaskaCari)
        QVERIFY(baskaCariSec(once));
}

void TestCariSecimi::chooserClosedWithoutChoiceKeepsTheAccount()
{
    const TSonucBilgisi once = m_w->oturum().snapshot();
    QSignalSpy degisti(&m_w->oturum(), &SessionContext::accountChanged);
    ModalAnswer kapat(
        [&](QWidget *d) {
            auto *w = qobject_cast<Tseccari *>(d);
            if (!w)
                return;
            tumunuListele(*w);
            // Account 5 is focused before Escape, so a chooser that took the focused row on close
            // would change the account.
            bul<DataGrid>(w, "cxGrid1")->setFocusedRow(satiri(*bul<LocalDataset>(w, "CARILER"), 5));
            // Esc closes it as the window's close box does: no choice.
            QTest::keyClick(bul<DataGrid>(w, "cxGrid1")->view(), Qt::Key_Escape);
        },
        20000);
    // The basket tab is made current first, so the refresh afterwards shows up as a move to the
    // stock list.
    bul<QTabWidget>(m_w, "sPageControl1")->setCurrentWidget(bul(m_w, "ssepet"));
    QTest::mouseClick(bul<QPushButton>(m_w, "musteritus"), Qt::LeftButton);
    QVERIFY(kapat.wasAnswered());
    QCOMPARE(m_w->oturum().sbilgi(), once);
    QCOMPARE(degisti.count(), 0);
    // Closing without a choice does not end the program.
    QVERIFY(m_giris->platform.exitCodes.isEmpty());
    // The main window's refresh runs all the same.
    QCOMPARE(bul<QTabWidget>(m_w, "sPageControl1")->currentWidget(), bul(m_w, "sstoklistesi"));
}

void TestCariSecimi::accountSummaryIsSavedAndOpened()
{
    auto w = secici();
    tumunuListele(*w);
    auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
    const int row = satiri(*cariler, 5);
    QVERIFY(row >= 0);
    bul<DataGrid>(w.get(), "cxGrid1")->setFocusedRow(row);
    const QString kod = cariler->text(row, alan(*cariler, "CARIKOD"));
    const QString satici = cariler->text(row, alan(*cariler, "SATICISI"));
    // Three days back, so the chosen day can be told apart from the dialog's default of today.
    const QDate gun = QDate::currentDate().addDays(-3);

    bool ikinciGizli = false;
    QDate varsayilan;
    QString baslik;
    QStringList adsizTarih;
    // The date dialog records its title, whether the second picker and its label are hidden, any
    // unnamed controls and its default date, then sets the day and presses Button1.
    ModalAnswer tarih([&](QWidget *d) {
        baslik = d->windowTitle();
        ikinciGizli = !bul(d, "DateTimePicker2")->isVisible() && !bul(d, "Label2")->isVisible();
        adsizTarih = adsizKontroller(d);
        auto *picker = bul<QDateEdit>(d, "DateTimePicker1");
        varsayilan = picker->date();
        picker->setDate(gun);
        QTest::mouseClick(bul<QPushButton>(d, "Button1"), Qt::LeftButton);
    });
    // C1 is the summary menu action, shown as Cari Özeti Göster.
    bul<QAction>(w.get(), "C1")->trigger();
    QVERIFY(tarih.wasAnswered());
    QCOMPARE(baslik, QStringLiteral("Tarih Seç"));
    QVERIFY(ikinciGizli);
    QVERIFY2(adsizTarih.isEmpty(), qPrintable(adsizTarih.join('\n')));
    QCOMPARE(varsayilan, QDate::currentDate());

    // "rapor" + (6 + 5) + ".pdf": a real PDF of that account, that day and salesperson, handed
    // to the desktop to open.
    const QString dosya = QDir(m_giris->platform.documents).filePath(QStringLiteral("rapor11.pdf"));
    // The file must exist and start with the PDF signature; content alone is not trusted to the
    // file name.
    QFile f(dosya);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(dosya));
    QVERIFY(f.readAll().startsWith("%PDF"));
    // Exactly one URL was handed to the desktop, and it is this file.
    QCOMPARE(m_giris->platform.openedUrls, QList<QUrl>{QUrl::fromLocalFile(dosya)});
    const QString metin = pdfMetni(dosya);
    QVERIFY2(metin.contains(kod), qPrintable(metin));
    QVERIFY2(metin.contains(gun.toString(QStringLiteral("dd.MM.yyyy"))), qPrintable(metin));
    QVERIFY2(metin.contains(satici), qPrintable(metin));

    QPdfDocument doc;
    QCOMPARE(doc.load(dosya), QPdfDocument::Error::None);
    // The first page is rendered at 1.3 times its point size for the screenshot.
    const QImage page = doc.render(0, (doc.pagePointSize(0) * 1.3).toSize());
    QVERIFY(page.save(pngPath(QStringLiteral("sales_report6.png"))));

    // Cancelling the date asks for nothing.
    m_giris->platform.openedUrls.clear();
    // Escape cancels the date dialog, and no report is asked for or opened.
    ModalAnswer vazgec([](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
    bul<QAction>(w.get(), "C1")->trigger();
    QVERIFY(vazgec.wasAnswered());
    QVERIFY(m_giris->platform.openedUrls.isEmpty());
}

void TestCariSecimi::reportThatDoesNotArrive_data()
{
    // mode is the fault mode given to the server; message is the text the single error message
    // must contain.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("message");
    QTest::newRow("shorter than announced") << "length"
                                            << "eksik geldi";
    QTest::newRow("no stream at all") << "null"
                                      << "okunamadı";
    QTest::newRow("server error") << "error"
                                  << "Rapor motoru meşgul";
}

void TestCariSecimi::reportThatDoesNotArrive()
{
    QFETCH(QString, mode);
    QFETCH(QString, message);
    // The summary of account 1 is "rapor7.pdf", the name of an earlier table of no account.
    const QString dosya = QDir(m_giris->platform.documents).filePath(QStringLiteral("rapor7.pdf"));
    {
        QFile eski(dosya);
        QVERIFY(eski.open(QIODevice::WriteOnly));
        // Stands in as an existing report, so the test can tell whether a failed download
        // overwrote it.
        eski.write("%PDF eski rapor");
    }
    auto w = secici();
    tumunuListele(*w);
    bul<DataGrid>(w.get(), "cxGrid1")
        ->setFocusedRow(satiri(*bul<LocalDataset>(w.get(), "CARILER"), 1));

    // Only the next RaporGetir call fails. The message field is what the error mode reports,
    // matched in the last data row.
    m_server.control(QStringLiteral("fault"), {{"operation", "RaporGetir"},
                                               {"mode", mode},
                                               {"message", "Rapor motoru meşgul"},
                                               {"times", 1}});
    MesajKaydi mesajlar;
    // Pressing Seç accepts the date dialog with its default day.
    ModalAnswer tarih([](QWidget *d) { pressButton(d, QStringLiteral("Seç")); }, 20000);
    bul<QAction>(w.get(), "C1")->trigger();
    QVERIFY(tarih.wasAnswered());
    // Exactly one message for a failed report, containing the row's expected text.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY2(mesajlar.sonMesaj().metin.contains(message), qPrintable(mesajlar.sonMesaj().metin));

    // The earlier report stays as it was and nothing is opened.
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("%PDF eski rapor"));
    QVERIFY(m_giris->platform.openedUrls.isEmpty());
    // No partial or hidden file named like rapor7 is left beside it; only the original remains.
    QCOMPARE(
        QDir(m_giris->platform.documents).entryList(QDir::Files | QDir::Hidden).filter("rapor7"),
        QStringList{QStringLiteral("rapor7.pdf")});
}

void TestCariSecimi::reportsThatNeedNoRow()
{
    auto w = secici();
    // Opened without listing anything, so no row is focused for what follows.
    QCOMPARE(bul<LocalDataset>(w.get(), "CARILER")->RecordCount(), 0);
    auto *menu = bul<QMenu>(w.get(), "PopupMenu1");
    QStringList items;
    // Separators read as '-', so the check covers both the item order and the grouping.
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items,
             (QStringList{"Cari Özeti Göster", "-", "Bakiyelerini Göster", "-",
                          "Cari Alış Satış Tablosu (Satıcılı)", "Cari Toplu Alacak Vadeleri"}));

    // Without a focused account the account reports ask nothing and say nothing.
    {
        MesajKaydi mesajlar;
        // A dialog that came up would be answered by Escape during the 900 ms wait, and hic would
        // report it.
        ModalAnswer hic([](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); }, 800);
        bul<QAction>(w.get(), "C1")->trigger();
        bul<QAction>(w.get(), "CariAlSatTablosuSatcl1")->trigger();
        QTest::qWait(900);
        QVERIFY(!hic.wasAnswered());
        QVERIFY2(mesajlar.mesajlar().isEmpty(), qPrintable(mesajlar.sonMesaj().metin));
    }

    // The dues of all the salesperson's accounts work with an empty list.
    const QDate gun = QDate::currentDate();
    ModalAnswer tarih([&](QWidget *d) { pressButton(d, QStringLiteral("Seç")); });
    bul<QAction>(w.get(), "CariTopluAlacakVadeleri1")->trigger();
    QVERIFY(tarih.wasAnswered());
    // Even with an empty list the dues report is produced and handed to the desktop.
    const QString vadeler =
        QDir(m_giris->platform.documents).filePath(QStringLiteral("rapor6.pdf"));
    QCOMPARE(m_giris->platform.openedUrls, QList<QUrl>{QUrl::fromLocalFile(vadeler)});
    const QString metin = pdfMetni(vadeler);
    QVERIFY2(metin.contains(QStringLiteral("CARİ TOPLU ALACAK VADELERİ")), qPrintable(metin));
    QVERIFY2(metin.contains(gun.toString(QStringLiteral("dd.MM.yyyy"))), qPrintable(metin));

    // The purchase and sales table is asked for the session's account, with the focused row's
    // salesperson, and its days as picked: an end before the start is sent as it is.
    m_giris->platform.openedUrls.clear();
    tumunuListele(*w);
    auto *cariler = bul<LocalDataset>(w.get(), "CARILER");
    const int row = satiri(*cariler, 5);
    bul<DataGrid>(w.get(), "cxGrid1")->setFocusedRow(row);
    // The end date is 40 days back and the start only 10, so the end comes before the start.
    const QDate bas = gun.addDays(-10), son = gun.addDays(-40);
    bool ikisiGorunur = false;
    ModalAnswer iki([&](QWidget *d) {
        ikisiGorunur = bul(d, "DateTimePicker2")->isVisible();
        bul<QDateEdit>(d, "DateTimePicker1")->setDate(bas);
        bul<QDateEdit>(d, "DateTimePicker2")->setDate(son);
        // Return in the second picker accepts the dialog.
        QTest::keyClick(bul(d, "DateTimePicker2"), Qt::Key_Return);
    });
    bul<QAction>(w.get(), "CariAlSatTablosuSatcl1")->trigger();
    QVERIFY(iki.wasAnswered());
    QVERIFY(ikisiGorunur);
    const int oturumCari = m_w->oturum().sbilgi().CARINO;
    // The session's account differs from the focused row's 5, so the file name and carikod prove
    // the session's account was used. For example, session account 1 gives rapor8.pdf.
    QVERIFY(oturumCari != 5);
    const QString tablo = QDir(m_giris->platform.documents)
                              .filePath(QStringLiteral("rapor%1.pdf").arg(7 + oturumCari));
    QCOMPARE(m_giris->platform.openedUrls, QList<QUrl>{QUrl::fromLocalFile(tablo)});
    const QString tabloMetni = pdfMetni(tablo);
    QVERIFY2(tabloMetni.contains(m_w->oturum().sbilgi().carikod), qPrintable(tabloMetni));
    QVERIFY2(tabloMetni.contains(cariler->text(row, alan(*cariler, "SATICISI"))),
             qPrintable(tabloMetni));
    // The range is printed in the order picked, start then end, with no swap.
    QVERIFY2(tabloMetni.contains(bas.toString("dd.MM.yyyy") + " - " + son.toString("dd.MM.yyyy")),
             qPrintable(tabloMetni));
}

void TestCariSecimi::backOrderBalancesAreHandedOver()
{
    // Not offered while no window for the balances is plugged in.
    {
        auto w = secici();
        // init() unplugged the balance window, so B1 is hidden.
        QVERIFY(!bul<QAction>(w.get(), "B1")->isVisible());
    }

    // Records the arguments of the last hand-over and how often it happened.
    struct Devir {
        QWidget *owner = nullptr;
        RemoteConnection *baglanti = nullptr;
        TSonucBilgisi kopya;
        int tip = 0;
        int kez = 0;
    } devir;
    m_w->setBakiyeGosterici(
        [&](QWidget *owner, RemoteConnection &baglanti, const TSonucBilgisi &kopya, int tip) {
            devir.owner = owner;
            devir.baglanti = &baglanti;
            devir.kopya = kopya;
            devir.tip = tip;
            ++devir.kez;
        });
    const TSonucBilgisi once = m_w->oturum().snapshot();
    bool gorunur = false;
    QWidget *secici = nullptr;
    ModalAnswer cevap(
        [&](QWidget *d) {
            auto *w = qobject_cast<Tseccari *>(d);
            if (!w)
                return;
            secici = w;
            auto *B1 = bul<QAction>(w, "B1");
            gorunur = B1->isVisible();
            // Without a focused row it hands nothing over.
            B1->trigger();
            tumunuListele(*w);
            bul<DataGrid>(w, "cxGrid1")
                ->setFocusedRow(satiri(*bul<LocalDataset>(w, "CARILER"), kBosCari));
            B1->trigger();
            // reject() closes the chooser without choosing, so the session account stays.
            w->reject();
        },
        20000);
    QTest::mouseClick(bul<QPushButton>(m_w, "musteritus"), Qt::LeftButton);
    QVERIFY(cevap.wasAnswered());
    QVERIFY(gorunur);
    // One hand-over only: the trigger without a focused row passed nothing.
    QCOMPARE(devir.kez, 1);
    QCOMPARE(devir.owner, secici);
    // The hand-over uses the session's own connection, not a new one.
    QCOMPARE(devir.baglanti, &m_w->oturum().bagc());
    QCOMPARE(devir.tip, 1);
    // A copy of the session record with the focused row's account; the session keeps its own.
    TSonucBilgisi beklenen = once;
    beklenen.CARINO = kBosCari;
    // The copy differs from the session record only in CARINO.
    QCOMPARE(devir.kopya, beklenen);
    QCOMPARE(m_w->oturum().sbilgi(), once);
}

// The real back-order window behind "Bakiyelerini Göster": maximised over the chooser, with the
// back-order lines of the focused account as the server has them, the session's account kept.
void TestCariSecimi::backOrderWindowOfTheFocusedAccount()
{
    // The real back-order window replaces the recording callback used in the previous case.
    m_w->setBakiyeGosterici(AnaPencere::bakiyePenceresi());
    const TSonucBilgisi once = m_w->oturum().snapshot();
    const int carino = kIlkCari;
    int satirSayisi = -1;
    bool buyuk = false;
    bool acildi = false;
    ModalAnswer cevap(
        [&](QWidget *d) {
            auto *w = qobject_cast<Tseccari *>(d);
            if (!w)
                return;
            tumunuListele(*w);
            bul<DataGrid>(w, "cxGrid1")
                ->setFocusedRow(satiri(*bul<LocalDataset>(w, "CARILER"), carino));
            // A dialog over a dialog: its own answer, as the first one waits inside this one.
            ModalAnswer pencere(
                [&](QWidget *b) {
                    // Only the back-order window is answered, checked by class name.
                    if (!b->inherits("dorava::Tbakiyesiparisler"))
                        return;
                    buyuk = b->isMaximized();
                    // Row count of the window's first DataGrid, compared below with the server's
                    // lines for the account.
                    satirSayisi = b->findChild<DataGrid *>()->dataset()->RecordCount();
                    QTest::keyClick(b, Qt::Key_Escape);
                },
                20000);
            bul<QAction>(w, "B1")->trigger();
            acildi = pencere.wasAnswered();
            w->reject();
        },
        20000);
    QTest::mouseClick(bul<QPushButton>(m_w, "musteritus"), Qt::LeftButton);
    QVERIFY(cevap.wasAnswered());
    QVERIFY(acildi);
    QVERIFY(buyuk);
    auto c = ayri();
    // The server's back-order lines for the account, read over a second connection.
    const DatasetResult bakiyeler = TServerMethods1Client(*c).BakiyelerVer2(carino);
    QVERIFY(bakiyeler->RecordCount() > 0);
    QCOMPARE(satirSayisi, bakiyeler->RecordCount());
    // Opening balances from the chooser left the session record unchanged.
    QCOMPARE(m_w->oturum().sbilgi(), once);
}

void TestCariSecimi::vazgecEndsTheProgram()
{
    const TSonucBilgisi once = m_w->oturum().snapshot();
    // Only the chooser gets the Vazgeç press.
    ModalAnswer vazgec([](QWidget *d) {
        if (qobject_cast<Tseccari *>(d))
            pressButton(d, QStringLiteral("Vazgeç"));
    });
    QTest::mouseClick(bul<QPushButton>(m_w, "musteritus"), Qt::LeftButton);
    QVERIFY(vazgec.wasAnswered());
    // The platform records the exit instead of ending the process: exactly one request, with code
    // 0.
    QCOMPARE(m_giris->platform.exitCodes, QList<int>{0});
    // The session record is untouched before the exit.
    QCOMPARE(m_w->oturum().sbilgi(), once);
}

// Entry point that runs this test class.
DORAVA_TEST_MAIN(TestCariSecimi)
#include "test_carisecimi.moc"
