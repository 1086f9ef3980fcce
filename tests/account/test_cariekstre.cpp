// The account statement, its invoice and collection windows with the card-payment receipt, and
// the online payment tab, driven through the real main window against the demo server (a child
// process with a fresh database). What the server holds is checked over a second connection.
#include "account/ayrinti_fatura.h"
#include "account/ayrinti_tahsilat.h"
#include "account/cariekstresayfasi.h"
#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/servermethods.h"
#include "session/formats.h"
#include "session/settings.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "tests/xls/freexlreader.h"
#include "ui/baglantiac.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeView>

#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

// The machine name the demo user is built with; kKullanici is passed both to the server
// preparation and to the logged-in window, so both refer to the same user.
const QString kMachine = QStringLiteral("EKSTRE-PC-1");
const DemoKullanicisi kKullanici{kMachine};
constexpr int kCari = 1; // the demo dealer's account

// Screenshots are written under ekranGoruntusuYolu's folder by name, so a later test that saves
// the same name replaces the earlier picture.
QString pngPath(const QString &name)
{
    return ekranGoruntusuYolu(name);
}

// A statement row as the server sent it.
struct Satir {
    QString turAdi;
    int idno = 0;
};

// Throws std::runtime_error instead of returning -1, so a field the server stopped sending fails
// the test loudly instead of reading column -1 of every row.
int fieldOf(const LocalDataset &ds, const char *name)
{
    const int f = ds.fieldIndex(QString::fromLatin1(name));
    if (f < 0)
        throw std::runtime_error(std::string("no field ") + name);
    return f;
}

// Presses "Excel Kaydet" in `window` and answers the save dialog with `name` in `dir`; the file
// written, read back: the header row and the number of rows below it.
struct ExcelSonucu {
    // The header texts of row 0, one per column, in column order.
    QStringList basliklar;
    // Stays -1 when the dialog was not answered or the written file cannot be opened or selected,
    // so a comparison with a real row count then fails.
    int satirlar = -1;
};
// The ModalAnswer must exist before the click, because the click opens the modal save dialog and
// only returns once it has been answered.
ExcelSonucu excelKaydet(QWidget *window, const QString &dir, const QString &name)
{
    ModalAnswer kayit([&](QWidget *d) { chooseFile(d, QDir(dir).filePath(name)); });
    QTest::mouseClick(bul<QPushButton>(window, "Button2"), Qt::LeftButton);
    ExcelSonucu sonuc;
    // The dialog is answered with `name`, but the file read back is its base name with ".xls":
    // "fatura.xlsx" gives "fatura.xls", and "tahsilat" gives "tahsilat.xls".
    FreeXlReader x(QDir(dir).filePath(QFileInfo(name).completeBaseName() + ".xls"));
    if (!kayit.wasAnswered() || !x.ok() || !x.select(0))
        return sonuc;
    const auto [rows, cols] = x.dimensions();
    for (unsigned short c = 0; c < cols; ++c)
        sonuc.basliklar << x.text(0, c);
    // The first row holds the headers: a sheet of 18 rows gives 17 data lines.
    sonuc.satirlar = int(rows) - 1;
    return sonuc;
}

} // namespace

// All slots share one logged-in main window made in initTestCase; init resets the server and the
// fake platform's records before each slot, so no test depends on another's faults, files or
// started programs.
class TestCariEkstre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void statementShowsRunningBalance();
    void statementLoadFailureKeepsTheRows();
    void invoiceWindowShowsServerTotals();
    void invoiceWithoutStockLines();
    void collectionReceiptIsSavedAndOpened();
    void paymentWithoutReceiptHasNoButton();
    void documentThatCannotBeShown_data();
    void documentThatCannotBeShown();
    void receiptThatDoesNotArrive_data();
    void receiptThatDoesNotArrive();
    void paymentPageOpensInTheBrowser();
    void paymentWithoutBrowserWarns();
    void paymentWithoutBalanceGoesBackToStock();

private:
    // Clicks the tab of `page` as a user would and lets the queued show run.
    void sekmeyeTikla(QWidget *page);
    // The row of the statement shown now whose type and document match `pick`.
    int ekstreSatiri(const std::function<bool(const QString &turAdi, int idno)> &pick);
    // A second program's connection for checking what the server holds.
    std::unique_ptr<RemoteConnection> ayri();
    void ekstreyiYukle();

    // The demo server child process; control() resets it and injects faults into named operations.
    ServerProcess m_server;
    // Owns the logged-in main window and the fake platform whose opened URLs, started programs,
    // known files and documents folder the tests read and set.
    std::unique_ptr<GirisliPencere> m_giris;
    // Borrowed from m_giris; it and the pointers below are looked up once and stay valid only
    // while m_giris lives.
    AnaPencere *m_w = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_ekstre = nullptr;
    // The statement page's dataset; rows are read from it by index in server order.
    LocalDataset *m_EKSTRE = nullptr;
    DataGrid *m_grid = nullptr;
};

// The server and the user are prepared first, since the logged-in window needs both; the page,
// dataset and grid are then found once by object name and reused by every slot.
void TestCariEkstre::initTestCase()
{
    QString error;
    QVERIFY2(pencereTestiniHazirla(m_server, kKullanici, &error), qPrintable(error));
    m_giris =
        std::make_unique<GirisliPencere>(kKullanici, GirisAyarlari{.boyut = QSize(1280, 760)});
    // When the login did not get through, hata holds the reason and the run stops here.
    QVERIFY2(m_giris->girdi, qPrintable(m_giris->hata));
    m_w = m_giris->w.get();
    m_tabs = bul<QTabWidget>(m_w, "sPageControl1");
    m_ekstre = bul(m_w, "sccariekstre");
    m_EKSTRE = bul<LocalDataset>(m_ekstre, "EKSTRE");
    m_grid = bul<DataGrid>(m_ekstre, "cxGrid5");
}

void TestCariEkstre::cleanupTestCase()
{
    // m_w points into the window m_giris owns, so it is cleared before that window is destroyed.
    m_w = nullptr;
    m_giris.reset();
}

void TestCariEkstre::init()
{
    // A fault set without "times" by an earlier slot would otherwise keep answering here.
    m_server.control(QStringLiteral("reset"), {});
    // With existingFiles emptied, no browser is found unless a test names one;
    // paymentWithoutBrowserWarns depends on that.
    m_giris->platform.openedUrls.clear();
    m_giris->platform.startedPrograms.clear();
    m_giris->platform.existingFiles.clear();
    m_giris->platform.searchPath.clear();
    // The offscreen platform gives the activation back to no window when a dialog closes; a
    // desktop gives it to the main window, where the keyboard works.
    m_w->activateWindow();
    // Waiting until the window is really active lets keyboard input, such as the Enter in
    // collectionReceiptIsSavedAndOpened, reach the grid.
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

// Uses the demo credentials on the server's port and opens the connection before returning, so
// callers can call server methods at once.
std::unique_ptr<RemoteConnection> TestCariEkstre::ayri()
{
    auto c = ayriBaglanti(m_server.port(), QStringLiteral("DEMO"), QStringLiteral("1234"));
    c->Open();
    return c;
}

// A failed QCOMPARE here returns only from this helper, so callers that must stop check
// QTest::currentTestFailed afterwards.
void TestCariEkstre::sekmeyeTikla(QWidget *page)
{
    auto *bar = m_tabs->tabBar();
    // The tab index is looked up for `page` and the click lands in the centre of that tab's
    // rectangle on the bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(m_tabs->indexOf(page)).center());
    QCOMPARE(m_tabs->currentWidget(), page);
}

// Makes the statement page load anew and waits up to 20 s for its loaded() signal.
void TestCariEkstre::ekstreyiYukle()
{
    // Clicking the tab already shown would change nothing and start no load, so the stock list is
    // shown first.
    if (m_tabs->currentWidget() == m_ekstre)
        sekmeyeTikla(bul(m_w, "sstoklistesi"));
    // The spy is made before the click, so a loaded() emitted while the click is handled is still
    // counted.
    QSignalSpy loaded(m_ekstre, SIGNAL(loaded()));
    sekmeyeTikla(m_ekstre);
    QVERIFY(loaded.wait(20000));
}

// Scans rows in dataset order and returns the first that `pick` accepts, or -1; `pick` runs only
// until the first match, which matters when it calls the server or fills a captured value.
int TestCariEkstre::ekstreSatiri(const std::function<bool(const QString &, int)> &pick)
{
    for (int r = 0; r < m_EKSTRE->RecordCount(); ++r) {
        if (pick(m_EKSTRE->text(r, fieldOf(*m_EKSTRE, "TURADI")),
                 int(m_EKSTRE->integer(r, fieldOf(*m_EKSTRE, "IDNO")))))
            return r;
    }
    return -1;
}

// Recomputes the running balance from the server's own rows over the second connection and
// compares it row by row with the page's dataset and grid.
void TestCariEkstre::statementShowsRunningBalance()
{
    ekstreyiYukle();
    if (QTest::currentTestFailed())
        return;

    auto con = ayri();
    TServerMethods1Client client(*con);
    const DatasetResult server = client.CariEkstreVer(kCari);
    // The check needs at least five rows in the demo statement.
    QVERIFY(server->RecordCount() >= 5);

    // The server's rows in the server's order, each with the running balance and its mark.
    QCOMPARE(m_EKSTRE->RecordCount(), server->RecordCount());
    // The balance is debit minus credit summed from the first row: debits 100, then credit 150,
    // then debit 50 give 100 "B", -50 "A", then 0 " ".
    double bakiye = 0, borcToplam = 0, alacakToplam = 0;
    bool borclu = false, alacakli = false;
    for (int r = 0; r < server->RecordCount(); ++r) {
        const double borc = server->number(r, fieldOf(*server, "BORC"));
        const double alacak = server->number(r, fieldOf(*server, "ALACAK"));
        bakiye += borc - alacak;
        borcToplam += borc;
        alacakToplam += alacak;
        const QString isaret = bakiye > 0 ? "B" : bakiye < 0 ? "A" : " ";
        borclu |= isaret == "B";
        alacakli |= isaret == "A";
        for (const char *f : {"TURADI", "EVRAK", "IDNO", "BORC", "ALACAK", "ACIKLAMA"})
            QCOMPARE(m_EKSTRE->text(r, fieldOf(*m_EKSTRE, f)),
                     server->text(r, fieldOf(*server, f)));
        // Compared exactly, because the page is expected to add in the same row order as this
        // loop.
        QCOMPARE(m_EKSTRE->number(r, fieldOf(*m_EKSTRE, "BAKIYE")), bakiye);
        QCOMPARE(m_EKSTRE->text(r, fieldOf(*m_EKSTRE, "D")), isaret);
        // On screen in the same order, with the money format.
        QCOMPARE(m_grid->displayRows().value(r), r);
        QCOMPARE(m_grid->cellText(r, m_grid->columnIndex(u"BAKIYE")),
                 FormatFloat(kMoneyFormat, bakiye));
    }
    QVERIFY2(borclu && alacakli, "the demo statement shows balances of both kinds");
    // The footers must be the plain sums of the debit and credit columns over all rows, in the
    // money format.
    QCOMPARE(m_grid->footerText(u"BORC"), FormatFloat(kMoneyFormat, borcToplam));
    QCOMPARE(m_grid->footerText(u"ALACAK"), FormatFloat(kMoneyFormat, alacakToplam));

    // Every column is bound to a field the server sends.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        QVERIFY2(m_EKSTRE->fieldIndex(m_grid->column(c).fieldName) >= 0,
                 qPrintable(m_grid->column(c).fieldName));

    // A click on a header does not reorder the rows the balance runs through.
    QTest::mouseClick(
        m_grid->header()->viewport(), Qt::LeftButton, {},
        QPoint(m_grid->header()->sectionViewportPosition(m_grid->columnIndex(u"BORC")) + 10, 10));
    // After the header click the display order must still be 0, 1, ..., n-1, since a reordered
    // grid would show the running balances out of sequence.
    QList<int> sirali;
    for (int r = 0; r < server->RecordCount(); ++r)
        sirali << r;
    QCOMPARE(m_grid->displayRows(), sirali);

    // The widget named gifekstre must be hidden once the load has ended.
    QVERIFY(!bul(m_w, "gifekstre")->isVisible());
    QVERIFY(m_w->grab().save(pngPath(QStringLiteral("account_statement.png"))));
}

// A reload that fails once must show one message and leave the earlier rows, balances and grid as
// they were.
void TestCariEkstre::statementLoadFailureKeepsTheRows()
{
    ekstreyiYukle();
    if (QTest::currentTestFailed())
        return;
    // Row count and last balance are taken before the fault so the state after the failed reload
    // can be compared with them.
    const int rows = m_EKSTRE->RecordCount();
    const double sonBakiye = m_EKSTRE->number(rows - 1, fieldOf(*m_EKSTRE, "BAKIYE"));

    // With "times" 1 only the next CariEkstreVer call fails.
    m_server.control(QStringLiteral("fault"), {{"operation", "CariEkstreVer"},
                                               {"mode", "error"},
                                               {"message", "Ekstre şu an hazırlanamıyor"},
                                               {"times", 1}});
    // The recorder is made before the tab switch, so the message shown during the reload is
    // recorded.
    MesajKaydi mesajlar;
    // Leaving and coming back starts the reload that meets the fault.
    sekmeyeTikla(bul(m_w, "sstoklistesi"));
    sekmeyeTikla(m_ekstre);
    // The failure is shown once the load has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!mesajlar.mesajlar().isEmpty(), 20000);
    // Exactly one message, so the failure is not reported twice.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("Ekstre şu an hazırlanamıyor")),
             qPrintable(mesajlar.sonMesaj().metin));

    // The previous statement is back, usable, with its balances.
    QCOMPARE(m_EKSTRE->RecordCount(), rows);
    QCOMPARE(m_EKSTRE->number(rows - 1, fieldOf(*m_EKSTRE, "BAKIYE")), sonBakiye);
    QVERIFY(m_grid->isEnabled());
    QCOMPARE(m_grid->displayRowCount(), rows);
    QVERIFY(!bul(m_w, "gifekstre")->isVisible());
}

void TestCariEkstre::invoiceWindowShowsServerTotals()
{
    ekstreyiYukle();
    if (QTest::currentTestFailed())
        return;
    // The first sales invoice row of the statement; its IDNO is the document the window must show.
    const int row = ekstreSatiri([](const QString &t, int) { return t == "Satış Faturası"; });
    QVERIFY(row >= 0);
    const int idno = int(m_EKSTRE->integer(row, fieldOf(*m_EKSTRE, "IDNO")));

    auto con = ayri();
    TServerMethods1Client client(*con);
    // Lines and totals come from the second connection and are what the window's labels and grid
    // are checked against.
    const DatasetResult satirlar = client.FaturaGetir(kCari, idno);
    const DatasetResult toplamlar = client.FaturaAltGetir(idno);
    QVERIFY(satirlar->RecordCount() > 0);
    QCOMPARE(toplamlar->RecordCount(), 1);
    // Formats one totals field as money, the same way the window's labels show it.
    auto toplam = [&](const char *f) {
        return FormatFloat(kMoneyFormat, toplamlar->number(0, fieldOf(*toplamlar, f)));
    };
    // The header labels are compared with the last line's document number, seller and due days.
    const int son = satirlar->RecordCount() - 1;

    QMap<QString, QString> goruldu;
    int gridSatiri = -1;
    QStringList secilebilir;
    bool unbound = false;
    QTemporaryDir xlsDir;
    ExcelSonucu excel;
    // The callback runs while the modal window is open, so everything is copied into locals before
    // Kapat closes it; a dialog of another type is left untouched.
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Tayrinti_fatura *>(d);
        if (!w)
            return;
        goruldu["caption"] = w->windowTitle();
        for (const char *n : {"_tarih", "_evrakcinsi", "_saticiadi", "_evrakno", "_vadegun",
                              "aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
            goruldu[n] = bul<QLabel>(w, n)->text();
        auto *grid = bul<DataGrid>(w, "cxGrid2");
        auto *fatura = bul<LocalDataset>(w, "fatura");
        gridSatiri = grid->displayRowCount();
        goruldu["footer count"] = grid->footerText(u"OEMNO");
        goruldu["footer sum"] = grid->footerText(u"STOKHAR_MIKTAR");
        // A single column bound to a name the dataset lacks sets unbound for good.
        for (int c = 0; c < grid->columnCount(); ++c)
            unbound |= fatura->fieldIndex(grid->column(c).fieldName) < 0;
        // The chooser menu is owned here; its action texts are the columns the user may add.
        std::unique_ptr<QMenu> chooser(grid->createColumnChooserMenu());
        for (QAction *a : chooser->actions())
            secilebilir << a->text();
        // The picture as the window comes on a 1366 x 768 screen (the offscreen one is smaller).
        w->resize(1366 - 80, 768 - 150);
        // Lets the resize be laid out before the grab.
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(pngPath(QStringLiteral("account_invoice.png"))));
        // Saves from inside the window while it is still open; the result is checked after it
        // closes.
        excel = excelKaydet(w, xlsDir.path(), QStringLiteral("fatura.xlsx"));
        pressButton(d, QStringLiteral("Kapat"));
    });
    // The double-click aims at the view's current index, so the focused row must be set first.
    m_grid->setFocusedRow(row);
    QTreeView *view = m_grid->view();
    const QRect rect = view->visualRect(view->currentIndex());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // No answer means the double-click opened no window.
    QVERIFY(answer.wasAnswered());

    QCOMPARE(goruldu["caption"], QStringLiteral("Evrak Ayrıntısı"));
    QCOMPARE(gridSatiri, satirlar->RecordCount());
    QCOMPARE(goruldu["aratoplaml"], toplam("TOPLAM"));
    QCOMPARE(goruldu["indiriml"], toplam("TOPLAMINDIRIM"));
    QCOMPARE(goruldu["nettutarl"], toplam("MATRAH"));
    QCOMPARE(goruldu["vergil"], toplam("KDVTUTAR"));
    QCOMPARE(goruldu["geneltoplaml"], toplam("KDVDAHIL"));
    QCOMPARE(goruldu["_evrakno"], satirlar->text(son, fieldOf(*satirlar, "EVRAKNO")));
    QCOMPARE(goruldu["_evrakcinsi"], QStringLiteral("Satış Faturası"));
    QCOMPARE(goruldu["_saticiadi"], satirlar->text(son, fieldOf(*satirlar, "SATICIADI")));
    QCOMPARE(goruldu["_vadegun"], satirlar->text(son, fieldOf(*satirlar, "STOKHAR_VADE")));
    QVERIFY(!goruldu["_tarih"].isEmpty());
    // The count footer is the number of lines.
    QCOMPARE(goruldu["footer count"], QString::number(satirlar->RecordCount()));
    double miktar = 0;
    for (int r = 0; r < satirlar->RecordCount(); ++r)
        miktar += satirlar->number(r, fieldOf(*satirlar, "STOKHAR_MIKTAR"));
    // The quantity footer uses the money format, so a sum of 12 is compared as
    // FormatFloat(kMoneyFormat, 12).
    QCOMPARE(goruldu["footer sum"], FormatFloat(kMoneyFormat, miktar));
    // Every column is bound to a field the server sends; the chooser offers the hidden ones the
    // user may show and none of those that are never offered.
    QVERIFY(!unbound);
    // "Excel Kaydet": the shown columns and every line, under the ".xls" name.
    QCOMPARE(excel.satirlar, satirlar->RecordCount());
    QCOMPARE(excel.basliklar.value(0), QStringLiteral("Oem No"));
    // The sheet has as many headers as the grid shows columns: 17.
    QCOMPARE(excel.basliklar.size(), 17);
    for (const char *offered : {"Özel Kod", "İrsaliye No", "Vade(Gün)", "Sipariş EvrakNo"})
        QVERIFY2(secilebilir.contains(QString::fromUtf8(offered)), offered);
    for (const char *never : {"%İnd3", "Döviz Tutar", "KurTL", "Satıcısı", "IDNO"})
        QVERIFY2(!secilebilir.contains(QString::fromUtf8(never)), never);
}

// A service invoice has totals but no stock lines: it opens with the statement's date, type and
// number in its header, the server's totals and an empty line grid, not as "Evrak bulunamadı".
void TestCariEkstre::invoiceWithoutStockLines()
{
    ekstreyiYukle();
    if (QTest::currentTestFailed())
        return;
    const int row = ekstreSatiri([](const QString &t, int) { return t == "Hizmet Faturası"; });
    QVERIFY2(row >= 0, "the demo dealer has a service invoice");
    const int idno = int(m_EKSTRE->integer(row, fieldOf(*m_EKSTRE, "IDNO")));
    auto con = ayri();
    TServerMethods1Client client(*con);
    // The server has no lines for this document but one totals row, which is what the window must
    // still open with.
    QCOMPARE(client.FaturaGetir(kCari, idno)->RecordCount(), 0);
    const DatasetResult toplamlar = client.FaturaAltGetir(idno);
    QCOMPARE(toplamlar->RecordCount(), 1);

    QMap<QString, QString> goruldu;
    int satirlar = -1;
    // Made before the action, so an "Evrak bulunamadı" warning would be recorded and fail the next
    // check.
    MesajKaydi mesajlar;
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Tayrinti_fatura *>(d);
        if (!w)
            return;
        for (const char *n : {"_tarih", "_evrakcinsi", "_evrakno", "aratoplaml", "geneltoplaml"})
            goruldu[n] = bul<QLabel>(w, n)->text();
        satirlar = bul<DataGrid>(w, "cxGrid2")->displayRowCount();
        pressButton(d, QStringLiteral("Kapat"));
    });
    m_grid->setFocusedRow(row);
    // H1 is the statement's popup action that opens the focused row's document.
    bul<QAction>(m_ekstre, "H1")->trigger();
    QVERIFY2(mesajlar.mesajlar().isEmpty(), qPrintable(mesajlar.sonMesaj().metin));
    QVERIFY(answer.wasAnswered());
    QCOMPARE(answer.caption(), QStringLiteral("Evrak Ayrıntısı"));
    QCOMPARE(satirlar, 0);
    QCOMPARE(goruldu["_evrakcinsi"], QStringLiteral("Hizmet Faturası"));
    // Document number and date come from the statement row as displayed, since there is no line to
    // take them from.
    QCOMPARE(goruldu["_evrakno"], m_EKSTRE->displayText(row, fieldOf(*m_EKSTRE, "EVRAK")));
    QCOMPARE(goruldu["_tarih"], m_EKSTRE->displayText(row, fieldOf(*m_EKSTRE, "TARIH")));
    QCOMPARE(goruldu["aratoplaml"],
             FormatFloat(kMoneyFormat, toplamlar->number(0, fieldOf(*toplamlar, "TOPLAM"))));
    QCOMPARE(goruldu["geneltoplaml"],
             FormatFloat(kMoneyFormat, toplamlar->number(0, fieldOf(*toplamlar, "KDVDAHIL"))));
}

void TestCariEkstre::collectionReceiptIsSavedAndOpened()
{
    ekstreyiYukle();
    if (QTest::currentTestFailed())
        return;
    auto con = ayri();
    TServerMethods1Client client(*con);
    int sirano = 0;
    // Calls SanalposSiranoVer for each Tahsilat row until one has a receipt number above zero;
    // sirano keeps that row's number after the scan.
    const int row = ekstreSatiri([&](const QString &t, int idno) {
        if (t != "Tahsilat")
            return false;
        sirano = client.SanalposSiranoVer(idno);
        return sirano > 0;
    });
    QVERIFY(row >= 0);
    const int idno = int(m_EKSTRE->integer(row, fieldOf(*m_EKSTRE, "IDNO")));
    // Filled through the second argument with the length the server announces for the receipt.
    qint64 boy = 0;
    // The receipt is rendered anew for every call (with its own time stamp): its length is what
    // the server announces.
    client.SAnalPosPdfVer(sirano, boy);
    QVERIFY(boy > 1000);
    // The window's grid must show as many rows as the server's Tahsilat answer has.
    const int tahsilatSatiri = client.Tahsilat(idno)->RecordCount();

    // The file name carries the receipt number: number 7 gives "sanalposodeme7.pdf" in the
    // platform's documents folder.
    const QString dosya = QDir(m_giris->platform.documents)
                              .filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
    // A file left from an earlier run would let the content checks pass without a new download.
    QFile::remove(dosya);
    bool dugmeGorunur = false;
    int satir = -1;
    QString caption;
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Tayrinti_tahsilat *>(d);
        if (!w)
            return;
        caption = w->windowTitle();
        satir = bul<DataGrid>(w, "cxGrid2")->displayRowCount();
        auto *belgeyaz = bul<QPushButton>(w, "belgeyaz");
        dugmeGorunur = belgeyaz->isVisible();
        QVERIFY(w->grab().save(pngPath(QStringLiteral("account_collection.png"))));
        // The receipt is requested while the window is open; saving and opening finish before
        // Kapat is pressed.
        QTest::mouseClick(belgeyaz, Qt::LeftButton);
        pressButton(d, QStringLiteral("Kapat"));
    });
    // From the keyboard: Enter on the focused row.
    m_grid->setFocusedRow(row);
    // The key goes to the focused widget, so the view gets the focus first.
    m_grid->view()->setFocus();
    QTest::keyClick(m_grid->view(), Qt::Key_Return);
    QVERIFY(answer.wasAnswered());

    QCOMPARE(caption, QStringLiteral("Evrak Ayrıntı"));
    QCOMPARE(satir, tahsilatSatiri);
    QVERIFY(dugmeGorunur);
    // A real PDF of the announced length, handed to the desktop to open.
    QFile f(dosya);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(dosya));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    QCOMPARE(qint64(pdf.size()), boy);
    // Exactly one URL opened, and it is the saved file.
    QCOMPARE(m_giris->platform.openedUrls, QList<QUrl>{QUrl::fromLocalFile(dosya)});
    // Nothing else was left in the documents folder by the download.
    QCOMPARE(QDir(m_giris->platform.documents).entryList(QDir::Files),
             QStringList{QFileInfo(dosya).fileName()});

    // Its first page, as a picture to look at.
    QPdfDocument doc;
    QCOMPARE(doc.load(dosya), QPdfDocument::Error::None);
    QVERIFY(doc.pageCount() >= 1);
    const QSizeF points = doc.pagePointSize(0);
    // Rendered at 1.5 times its size in points, so a 600 x 800 point page gives a 900 x 1200
    // picture.
    const QImage page = doc.render(0, (points * 1.5).toSize());
    QVERIFY(!page.isNull());
    QVERIFY(page.save(pngPath(QStringLiteral("account_receipt.png"))));
}

void TestCariEkstre::paymentWithoutReceiptHasNoButton()
{
    ekstreyiYukle();
    if (QTest::currentTestFailed())
        return;
    auto con = ayri();
    TServerMethods1Client client(*con);
    const int row = ekstreSatiri([&](const QString &t, int idno) {
        // A payment or collection without a card receipt: its receipt number is zero or below.
        return (t == "Tediye" || t == "Tahsilat") && client.SanalposSiranoVer(idno) <= 0;
    });
    QVERIFY(row >= 0);

    bool acildi = false, dugmeGorunur = true;
    QTemporaryDir xlsDir;
    ExcelSonucu excel;
    // Kapat is pressed for any dialog, so an unexpected one closes; acildi is set only for the
    // collection window.
    ModalAnswer answer([&](QWidget *d) {
        if (auto *w = qobject_cast<Tayrinti_tahsilat *>(d)) {
            acildi = true;
            dugmeGorunur = bul<QPushButton>(w, "belgeyaz")->isVisible();
            // Saved as "tahsilat.xls", since excelKaydet reads back the base name with that
            // extension.
            excel = excelKaydet(w, xlsDir.path(), QStringLiteral("tahsilat"));
        }
        pressButton(d, QStringLiteral("Kapat"));
    });
    // From the popup menu's "Hareket İncele".
    m_grid->setFocusedRow(row);
    auto *hareketIncele = bul<QAction>(m_ekstre, "H1");
    QCOMPARE(hareketIncele->text(), QStringLiteral("Hareket İncele"));
    hareketIncele->trigger();
    QVERIFY(answer.wasAnswered());
    QVERIFY(acildi);
    QVERIFY(!dugmeGorunur);
    // The grid's headers are the field names.
    QCOMPARE(excel.basliklar, (QStringList{"Tarih", "Türü", "Cins", "Vade", "Tutar", "Açıklama"}));
    // One data line below the header row.
    QCOMPARE(excel.satirlar, 1);

    // The opening balance row opens nothing.
    const int devir = ekstreSatiri([](const QString &t, int) { return t == "Devir"; });
    QVERIFY(devir >= 0);
    MesajKaydi mesajlar;
    ModalAnswer none([](QWidget *d) { pressButton(d, QStringLiteral("Kapat")); }, 1500);
    m_grid->setFocusedRow(devir);
    hareketIncele->trigger();
    QVERIFY(!none.wasAnswered());
    QVERIFY2(mesajlar.mesajlar().isEmpty(), qPrintable(mesajlar.sonMesaj().metin));
}

void TestCariEkstre::documentThatCannotBeShown_data()
{
    QTest::addColumn<bool>("fatura");
    QTest::addColumn<bool>("sunucuYok");
    QTest::addColumn<QString>("bozulan"); // an operation the server answers with an error
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    const QString yok = QStringLiteral("Evrak bulunamadı");
    const QString hata = QStringLiteral("Belge servisi bakımda");
    // fatura picks the invoice or collection path, sunucuYok points the connection at a closed
    // port, and bozulan names the operation faulted with the expected message as its text.
    QTest::newRow("invoice the server no longer knows") << true << false << ""
                                                        << "Uyarı" << yok;
    QTest::newRow("collection the server no longer knows") << false << false << ""
                                                           << "Uyarı" << yok;
    QTest::newRow("invoice, server unreachable") << true << true << ""
                                                 << "Hata" << kBaglantiKurulamiyor;
    QTest::newRow("collection, server unreachable") << false << true << ""
                                                    << "Hata" << kBaglantiKurulamiyor;
    QTest::newRow("invoice lines, server error") << true << false << "FaturaGetir"
                                                 << "Hata" << hata;
    QTest::newRow("invoice totals, server error") << true << false << "FaturaAltGetir"
                                                  << "Hata" << hata;
    QTest::newRow("collection rows, server error") << false << false << "Tahsilat"
                                                   << "Hata" << hata;
    QTest::newRow("collection receipt number, server error")
        << false << false << "SanalposSiranoVer"
        << "Hata" << hata;
}

void TestCariEkstre::documentThatCannotBeShown()
{
    QFETCH(bool, fatura);
    QFETCH(bool, sunucuYok);
    QFETCH(QString, bozulan);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    // No "times" is given, so the fault holds until init resets the server for the next row.
    if (!bozulan.isEmpty())
        m_server.control(QStringLiteral("fault"),
                         {{"operation", bozulan}, {"mode", "error"}, {"message", message}});
    auto *page = qobject_cast<CariEkstreSayfasi *>(m_ekstre);
    QVERIFY(page);
    // A reference to the live connection settings, so the port change below affects the window's
    // next calls.
    ConnectionSettings &ayar = m_w->oturum().bagc().Params;
    // Kept to be put back after the call, before any check can return early and leave the window
    // on a dead port.
    const int port = ayar.Port;
    if (sunucuYok) {
        QTcpServer kapali;
        QVERIFY(kapali.listen(QHostAddress::LocalHost));
        ayar.Port = kapali.serverPort(); // freed when this block ends: nobody listens there
    }
    // One message and no window: a window would be answered and counted.
    MesajKaydi mesajlar;
    // Kapat is pressed on any window that appears, and answeredCount must stay 0.
    ModalAnswer pencere([](QWidget *d) { pressButton(d, QStringLiteral("Kapat")); }, 10000, 2);
    // When the fault or the closed port is meant to cause the failure, a different id is used than
    // in the rows where the document itself is missing.
    const bool bilinen = sunucuYok || !bozulan.isEmpty();
    if (fatura)
        page->FaturaGoster(bilinen ? 100002 : 987654);
    else
        page->TahsilatGoster(bilinen ? 500001 : 987654);
    // Put back before the checks: a failing QCOMPARE returns at once and would leave later slots
    // talking to a closed port.
    ayar.Port = port;
    QCOMPARE(pencere.answeredCount(), 0);
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().baslik, caption);
    // Only the start is compared, since the shown text may carry more after the message.
    QVERIFY2(mesajlar.sonMesaj().metin.startsWith(message), qPrintable(mesajlar.sonMesaj().metin));
}

void TestCariEkstre::receiptThatDoesNotArrive_data()
{
    QTest::addColumn<QString>("mode"); // the server's fault; "folder": an unwritable folder
    QTest::addColumn<QString>("message");
    QTest::newRow("announced length off") << "length"
                                          << "Dekont sunucudan eksik geldi";
    QTest::newRow("no receipt in the answer") << "null"
                                              << "yanıtı okunamadı";
    QTest::newRow("server error") << "error"
                                  << "Dekont üretilemedi";
    QTest::newRow("documents folder unusable") << "folder"
                                               << "kaydedilemedi";
}

// Builds the collection window alone on a separate connection, breaks the receipt download in the
// row's way, and checks that an earlier saved receipt and the folder stay as they were.
void TestCariEkstre::receiptThatDoesNotArrive()
{
    QFETCH(QString, mode);
    QFETCH(QString, message);
    // The collection window on its own, on the demo dealer's first card payment.
    auto bagc = ayriBaglanti(m_server.port(), QStringLiteral("DEMO"), QStringLiteral("1234"));
    TSonucBilgisi bilgi;
    bilgi.CARINO = kCari;
    Tayrinti_tahsilat w(*bagc, bilgi, nullptr);
    // Loads the window's rows for this id; the receipt button depends on the receipt number found
    // here.
    QVERIFY(w.TahsilatAl(500001));
    QVERIFY(w.sirano() > 0);
    w.EnIyile();
    w.show();
    auto *belgeyaz = bul<QPushButton>(&w, "belgeyaz");
    QVERIFY(belgeyaz->isVisible());

    // The receipt of an earlier click, which must survive a failed one.
    const QString dosya = QDir(m_giris->platform.documents)
                              .filePath(QStringLiteral("sanalposodeme%1.pdf").arg(w.sirano()));
    // Written and closed in its own block, so the file is complete before the click.
    const QByteArray eski("%PDF-1.4 earlier receipt");
    {
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(eski);
    }
    const QString documents = m_giris->platform.documents;
    QTemporaryDir other;
    // A regular file named "Belgeler" becomes the documents path, so nothing can be written
    // beneath it.
    if (mode == "folder") {
        const QString file = other.filePath(QStringLiteral("Belgeler"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        m_giris->platform.documents = file;
    } else {
        // For the other rows the mode is passed to the server's fault unchanged.
        m_server.control(
            QStringLiteral("fault"),
            {{"operation", "SAnalPosPdfVer"}, {"mode", mode}, {"message", "Dekont üretilemedi"}});
    }

    MesajKaydi mesajlar;
    QTest::mouseClick(belgeyaz, Qt::LeftButton);
    // Put back right after the click, so the checks and later slots see the real folder.
    m_giris->platform.documents = documents;
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY2(mesajlar.sonMesaj().metin.contains(message), qPrintable(mesajlar.sonMesaj().metin));
    // A failed download opens nothing.
    QVERIFY(m_giris->platform.openedUrls.isEmpty());
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), eski);
    // Hidden files count too, so no partial or temporary file may be left beside the old receipt.
    QCOMPARE(QDir(documents).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(dosya).fileName()});
    // Removed so collectionReceiptIsSavedAndOpened later finds only its own file in the folder.
    f.remove();
}

void TestCariEkstre::paymentPageOpensInTheBrowser()
{
    // Starting from the stock list makes the click on the payment tab a real switch.
    sekmeyeTikla(bul(m_w, "sstoklistesi"));
    const QString chrome = QStringLiteral("/usr/bin/google-chrome");
    // Naming the browser's path as an existing file lets the page find a browser.
    m_giris->platform.existingFiles = {chrome};
    // A name with the characters that break addresses (as a salesperson's account could be).
    const QString ad = QStringLiteral("Kaya & Oğulları #1 %50 \"Oto\" 'Yedek' Şti.");
    // The record with the changed name is set only for this check; asil is the record to put back.
    TSonucBilgisi r = m_w->oturum().snapshot();
    const TSonucBilgisi asil = r;
    r.CariAdi = ad;
    m_w->oturum().setRecord(r);

    auto con = ayri();
    // The balance string the server gives is what the page must append to the address.
    const QString bakiye = TServerMethods1Client(*con).CariDurumVer(kCari);
    QVERIFY(!bakiye.isEmpty());

    QWidget *sanalpos = bul(m_w, "sanalpos");
    sekmeyeTikla(sanalpos);
    // The page starts the browser after the tab switch, so the check waits for it.
    QTRY_COMPARE(m_giris->platform.startedPrograms.size(), 1);
    // Put back before the comparisons, so a failure does not leave the altered name for later
    // slots.
    m_w->oturum().setRecord(asil);

    // The name is percent-encoded in the query: "&" becomes %26, "%" becomes %25, "#" becomes %23,
    // spaces %20, and the apostrophes stay as they are.
    const QString sorgu =
        QStringLiteral("/vezneform.html?carino=1&sube=MERKEZ&firmasi=Kaya%20%26%20"
                       "O%C4%9Fullar%C4%B1%20%231%20%2550%20%22Oto%22%20'Yedek'"
                       "%20%C5%9Eti.&bakiye=") +
        bakiye;
    const QString adres = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()) + sorgu;
    QCOMPARE(m_giris->platform.startedPrograms.first().first, chrome);
    QCOMPARE(m_giris->platform.startedPrograms.first().second,
             (QStringList{QStringLiteral("--start-maximized"), adres}));
    // The payment tab stays shown after the browser is started.
    QCOMPARE(m_tabs->currentWidget(), sanalpos);

    // The page the browser gets shows the account as it is.
    const auto page = m_server.get(sorgu);
    QCOMPARE(page.status, 200);
    const QString html = QString::fromUtf8(page.body);
    // The name appears HTML-escaped, so "&" shows as "&amp;".
    QVERIFY2(html.contains(ad.toHtmlEscaped()), qPrintable(html));
    QVERIFY(html.contains(bakiye));
}

// init left existingFiles empty, so no browser is found and only a warning may follow.
void TestCariEkstre::paymentWithoutBrowserWarns()
{
    sekmeyeTikla(bul(m_w, "sstoklistesi"));
    MesajKaydi mesajlar;
    // The window as the warning comes over it.
    bool resim = false;
    // Called when the message is shown, so the grab captures the window with the warning over it.
    mesajlar.gosterilince = [&](const GosterilenMesaj &) {
        resim = m_w->grab().save(pngPath(QStringLiteral("account_payment_warning.png")));
    };
    QWidget *sanalpos = bul(m_w, "sanalpos");
    sekmeyeTikla(sanalpos);
    // The page reacts once the tab switch is done.
    QTRY_VERIFY(!mesajlar.mesajlar().isEmpty());
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY(resim);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Uyarı"));
    QCOMPARE(mesajlar.sonMesaj().metin,
             QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\n"
                            "Lütfen Windows'u güncelleyiniz"));
    // No program was started.
    QVERIFY(m_giris->platform.startedPrograms.isEmpty());
    QCOMPARE(m_tabs->currentWidget(), sanalpos);
}

// With the balance call failing, the page shows one error and goes back to the stock list without
// starting the browser.
void TestCariEkstre::paymentWithoutBalanceGoesBackToStock()
{
    sekmeyeTikla(bul(m_w, "sstoklistesi"));
    // The browser is present, so the failure can only come from the faulted CariDurumVer.
    m_giris->platform.existingFiles = {QStringLiteral("/usr/bin/google-chrome")};
    m_server.control(
        QStringLiteral("fault"),
        {{"operation", "CariDurumVer"}, {"mode", "error"}, {"message", "Cari kilitli"}});
    MesajKaydi mesajlar;
    sekmeyeTikla(bul(m_w, "sanalpos"));
    QTRY_VERIFY(!mesajlar.mesajlar().isEmpty());
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Hata"));
    QCOMPARE(mesajlar.sonMesaj().metin,
             QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"));
    // The return to the stock list happens after the message, so the check waits for it.
    QTRY_COMPARE(m_tabs->currentWidget(), bul(m_w, "sstoklistesi"));
    QVERIFY(m_giris->platform.startedPrograms.isEmpty());
}

DORAVA_TEST_MAIN(TestCariEkstre)
#include "test_cariekstre.moc"
