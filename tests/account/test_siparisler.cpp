// Previous orders with the order window, the back-order balances in the tab, in their window and
// for a salesperson's chosen account, and the order movements of items, driven through the real
// main window against the demo server (a child process with a fresh database). What the server
// holds is checked over a second connection.
#include "account/ayrinti_siparis.h"
#include "account/bakiyelersayfasi.h"
#include "account/bakiyesiparisler.h"
#include "account/oncekisiparisler.h"
#include "account/tumsiparisler.h"
#include "app/mainwindow.h"
#include "basket/bakiyedegistir.h"
#include "basket/fiyatdegistir.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/servermethods.h"
#include "session/formats.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "ui/adetkutusu.h"
#include "ui/baglantiac.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeView>

#include <cmath>
#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

const QString kMachine = QStringLiteral("SIPARIS-PC-1");
const DemoKullanicisi kKullanici{kMachine};
constexpr int kCari = 1; // the demo dealer's account
const QString kAyrac = QStringLiteral("----------------------");

QString pngPath(const QString &name)
{
    return ekranGoruntusuYolu(name);
}

// Throws std::runtime_error naming the field instead of returning -1, so a field the dataset lacks
// stops the test with a readable name rather than reading column -1.
int fieldOf(const LocalDataset &ds, const char *name)
{
    const int f = ds.fieldIndex(QString::fromLatin1(name));
    if (f < 0)
        throw std::runtime_error(std::string("no field ") + name);
    return f;
}

// Goes through fieldOf, so an unknown field throws instead of reading a wrong column.
double sayiOf(const LocalDataset &ds, int row, const char *name)
{
    return ds.number(row, fieldOf(ds, name));
}

// Narrows the dataset's integer to int, which is enough for the line, order and item numbers
// compared here.
int tamOf(const LocalDataset &ds, int row, const char *name)
{
    return int(ds.integer(row, fieldOf(ds, name)));
}

// The totals as the order windows must show them, worked out here from the server's lines:
// running sums rounded after each line, a flat 20 % tax on the rounded net.
struct Beklenen {
    // Held as already formatted strings, so each field can be compared straight with the text of
    // the matching label on screen.
    QString toplam, indirim, net, vergi, genel;
};
// Rounding the running sums after each line can give a different result than rounding the full sum
// once. The expected totals therefore walk the lines in the same way the windows are required to.
// The tax is worked out as the rounded gross less the net, not as 20 % of the net rounded on its
// own.
Beklenen toplamlar(const LocalDataset &satirlar)
{
    double toplam = 0, indirim = 0;
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        // Both running sums are rounded at every step, not only at the end.
        toplam = Yuvarla(toplam + sayiOf(satirlar, r, "TUTAR"));
        indirim = Yuvarla(indirim + sayiOf(satirlar, r, "INDIRIMTUTAR"));
    }
    // The net comes from the two already rounded sums.
    const double net = Yuvarla(toplam - indirim);
    // For example, a net of 100 gives Yuvarla(120) - 100 = 20. When 1.2 times the net has more
    // digits, the gross is rounded and the tax is whatever remains.
    const double vergi = Yuvarla(net * 1.2) - net;
    const double genel = Yuvarla(net + vergi);
    // The grand total uses kMoneyFormat2 while the other four use kMoneyFormat, matching how the
    // windows format that one label.
    return {FormatFloat(kMoneyFormat, toplam), FormatFloat(kMoneyFormat, indirim),
            FormatFloat(kMoneyFormat, net), FormatFloat(kMoneyFormat, vergi),
            FormatFloat(kMoneyFormat2, genel)};
}

// Reads the five total labels by object name, in the order of Beklenen's fields. The order window
// and the back-order window use the same label names, so both can be checked with this helper.
Beklenen ekrandakiToplamlar(QWidget *w)
{
    auto t = [w](const char *n) { return bul<QLabel>(w, n)->text(); };
    return {t("aratoplaml"), t("indiriml"), t("nettutarl"), t("vergil"), t("geneltoplaml")};
}

// A failing QCOMPARE here returns only from this helper. The caller carries on, but the test is
// still marked failed and the message names the exact total.
void toplamlariKarsilastir(const Beklenen &ekran, const Beklenen &beklenen)
{
    QCOMPARE(ekran.toplam, beklenen.toplam);
    QCOMPARE(ekran.indirim, beklenen.indirim);
    QCOMPARE(ekran.net, beklenen.net);
    QCOMPARE(ekran.vergi, beklenen.vergi);
    QCOMPARE(ekran.genel, beklenen.genel);
}

// The footer labels of `w` against the server's footer; the distributor's note as the order
// window shows it (with the seller's block) or as the back-order window does (without).
void dipKarsilastir(QWidget *w, const TSiparisDipAyrinti &dip, bool saticiNotuyla)
{
    // Each footer label must show the server's footer field exactly, with no formatting of its
    // own.
    QCOMPARE(bul<QLabel>(w, "_sipdurun")->text(), dip.Durumu);
    QCOMPARE(bul<QLabel>(w, "_teslimcinsi")->text(), dip.TeslimCinsi);
    QCOMPARE(bul<QLabel>(w, "_kargocinsi")->text(), dip.KargoCinsi);
    QCOMPARE(bul<QLabel>(w, "_kargo")->text(), dip.Kargo);
    QCOMPARE(bul<QLabel>(w, "_veren")->text(), dip.Veren);
    QCOMPARE(bul<QPlainTextEdit>(w, "_sizin")->toPlainText(), dip.SizinMesaj);
    // The read-only "bizim" box may hold the distributor's note followed by an appended seller's
    // block, so it is read once and checked against either form.
    const QString bizim = bul<QPlainTextEdit>(w, "_bizim")->toPlainText();
    // A seller's note made only of blanks counts as absent. With BizimMesaj empty and the note
    // "X", the expected text is kAyrac + "\nSatıcı Notu:\nX", with no leading newline.
    if (saticiNotuyla && !dip.SaticiNotu.trimmed().isEmpty())
        QCOMPARE(bizim, dip.BizimMesaj + (dip.BizimMesaj.isEmpty() ? "" : "\n") + kAyrac +
                            "\nSatıcı Notu:\n" + dip.SaticiNotu);
    else
        QCOMPARE(bizim, dip.BizimMesaj);
}

// The KALAN of every back-order line by its line number, as the server has it.
QMap<int, double> bakiyeler(const LocalDataset &ds)
{
    // Keyed by SIRANO, so comparing two maps ignores the row order. If a line number were
    // repeated, QMap::insert would keep the value of the later row.
    QMap<int, double> m;
    for (int r = 0; r < ds.RecordCount(); ++r)
        m.insert(tamOf(ds, r, "SIRANO"), sayiOf(ds, r, "KALAN"));
    return m;
}

} // namespace

// All slots share one logged-in main window, built in initTestCase and kept to the end. init
// resets the server's data and moves to the stock list before every test.
class TestSiparisler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void placedOrderIsListed();
    void orderWindowShowsLinesTotalsAndFooter_data();
    void orderWindowShowsLinesTotalsAndFooter();
    void orderThatIsGoneOrHalfThere_data();
    void orderThatIsGoneOrHalfThere();
    void backOrderTabListsTheOpenLines();
    void backOrderWindowFromTheMenus_data();
    void backOrderWindowFromTheMenus();
    void balanceChangeReachesTheServer();
    void decliningChangesNothing_data();
    void decliningChangesNothing();
    void failedChangeKeepsTheList();
    void footerFollowsTheLineAfterAReload();
    void columnsByUserTypeAndOpener_data();
    void columnsByUserTypeAndOpener();
    void salespersonChangesPriceForChosenAccount();
    void refusedPriceChangeIsNotReportedAsDone();
    void priceTheServerRoundsIsReportedAsDone();
    void movementsOfAllItemsAndOfOne_data();
    void movementsOfAllItemsAndOfOne();

private:
    // Clicks the tab bar at the tab's centre rather than setting the current widget, so the change
    // goes through the same path as a user's click.
    void sekmeyeTikla(QWidget *page);
    // Shows the previous-orders tab and waits for its load signal.
    void oncekileriYukle();
    // The embedded back-order window of a freshly shown "Bakiyeler" tab.
    Tbakiyesiparisler *bakiyeSekmesiniAc();
    // The default user is the dealer. The password is fixed, and the connection is already open
    // when it is returned.
    std::unique_ptr<RemoteConnection> ayri(const QString &user = QStringLiteral("DEMO"));
    // Asks the server for the record of a machine over the given connection.
    TSonucBilgisi kayit(RemoteConnection &con, const QString &machine);
    // A line of `ds` whose order's footer the server has, and whose neighbour below belongs to
    // an order with another footer; -1 when there is none.
    int ayriDipliKomsu(const LocalDataset &ds, TServerMethods1Client &client);

    // A child process serving the demo database. Its control channel is used for resets and
    // injected faults.
    ServerProcess m_server;
    // Owns the logged-in main window. The raw pointers below point into it and stay valid only
    // while it lives.
    std::unique_ptr<GirisliPencere> m_giris;
    AnaPencere *m_w = nullptr;
    // This field and the three below are found once by object name, so every test relies on the
    // window never being rebuilt.
    QTabWidget *m_tabs = nullptr;
    OncekiSiparislerSayfasi *m_onceki = nullptr;
    LocalDataset *m_ONCEKILER = nullptr;
    DataGrid *m_grid = nullptr;
};

// If the login fails here, QtTest skips every test function. They all depend on the one window
// built at this point.
void TestSiparisler::initTestCase()
{
    QString error;
    // Prepares the server and the window test for the dealer's machine before any window is built.
    QVERIFY2(pencereTestiniHazirla(m_server, kKullanici, &error), qPrintable(error));
    m_giris =
        std::make_unique<GirisliPencere>(kKullanici, GirisAyarlari{.boyut = QSize(1280, 760)});
    QVERIFY2(m_giris->girdi, qPrintable(m_giris->hata));
    m_w = m_giris->w.get();
    // The main tab widget that sekmeyeTikla clicks through.
    m_tabs = bul<QTabWidget>(m_w, "sPageControl1");
    m_onceki = bul<OncekiSiparislerSayfasi>(m_w, "sonceki");
    m_ONCEKILER = bul<LocalDataset>(m_onceki, "ONCEKILER");
    m_grid = bul<DataGrid>(m_onceki, "cxGrid3");
}

// The raw pointer is cleared before the window it points into is destroyed.
void TestSiparisler::cleanupTestCase()
{
    m_w = nullptr;
    m_giris.reset();
}

// Each test starts on fresh demo data with the stock list in front. Clicking another tab later is
// then a real change, which some pages need before they load.
void TestSiparisler::init()
{
    m_server.control(QStringLiteral("reset"), {});
    sekmeyeTikla(bul(m_w, "sstoklistesi"));
    // Key clicks such as Enter and Esc only reach widgets of the active window, so the test waits
    // until the window is active.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
}

std::unique_ptr<RemoteConnection> TestSiparisler::ayri(const QString &user)
{
    // A separate connection to the same server, so what the window shows can be checked against
    // what the server holds.
    auto c = ayriBaglanti(m_server.port(), user, QStringLiteral("1234"));
    c->Open();
    return c;
}

TSonucBilgisi TestSiparisler::kayit(RemoteConnection &con, const QString &machine)
{
    // If the server has no record for the machine, a default TSonucBilgisi is returned. Callers
    // then fail on its fields rather than crash.
    TServerMethods1Client client(con);
    const std::optional<TSonucBilgisi> b = client.BuyukGetir(machine);
    return b.value_or(TSonucBilgisi());
}

void TestSiparisler::sekmeyeTikla(QWidget *page)
{
    auto *bar = m_tabs->tabBar();
    // The click point is the centre of the page's tab rectangle. The QCOMPARE after it confirms
    // the click actually switched tabs.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(m_tabs->indexOf(page)).center());
    QCOMPARE(m_tabs->currentWidget(), page);
}

void TestSiparisler::oncekileriYukle()
{
    // The spy is made before the click, so a load that finishes during the click is still counted.
    QSignalSpy loaded(m_onceki, SIGNAL(loaded()));
    sekmeyeTikla(m_onceki);
    // A QVERIFY failure here returns only from this helper. Callers check
    // QTest::currentTestFailed() afterwards to stop.
    QVERIFY(loaded.wait(20000));
}

Tbakiyesiparisler *TestSiparisler::bakiyeSekmesiniAc()
{
    // The embedded back-order window is created only after the tab is shown, so it cannot be found
    // before the click.
    auto *sekme = bul<BakiyelerSayfasi>(m_w, "sTabbakiyeler");
    sekmeyeTikla(sekme);
    Tbakiyesiparisler *w = nullptr;
    // Polls until the window exists and its grid is no longer busy, which means the first load has
    // finished.
    const bool geldi = QTest::qWaitFor(
        [&] {
            w = sekme->pencere();
            return w && !w->findChild<DataGrid *>(QStringLiteral("cxGrid2"))->isBusy();
        },
        20000);
    // Null when the window or its load did not arrive within 20 seconds.
    return geldi ? w : nullptr;
}

int TestSiparisler::ayriDipliKomsu(const LocalDataset &ds, TServerMethods1Client &client)
{
    // The bound r + 1 < RecordCount means an empty or one-row list returns -1. Neighbours from the
    // same order are skipped, since they share a footer.
    for (int r = 0; r + 1 < ds.RecordCount(); ++r) {
        const int a = tamOf(ds, r, "IDNO"), b = tamOf(ds, r + 1, "IDNO");
        if (a == b)
            continue;
        // Rows whose order has no footer on the server are passed over.
        const auto da = client.SiparisAytintisiDip(0, a);
        const auto db = client.SiparisAytintisiDip(0, b);
        // Only the status and the customer's message are compared. A difference in either one is
        // enough to tell the two footers apart on screen.
        if (da && db && (da->Durumu != db->Durumu || da->SizinMesaj != db->SizinMesaj))
            return r;
    }
    return -1;
}

void TestSiparisler::placedOrderIsListed()
{
    // An order placed by the dealer from another program.
    auto con = ayri();
    // This order goes through the second connection, using the record of the window's own machine.
    TServerMethods1Client client(*con);
    const TSonucBilgisi b = kayit(*con, kMachine);
    // Adds one line to the dealer's basket. A result of 1 is what this test requires before it
    // places the order.
    QCOMPARE(client.SepetEkle2(KopyaVer(b), kCari, 7, {}, {}, 3, 20, 0, 0, 0, 0, 0, 0, 0), 1);
    // The first cargo row's SIRANO is what the order is saved with.
    const DatasetResult kargolar = client.KargolarVer(1);
    QVERIFY(kargolar->RecordCount() > 0);
    // Placing the order empties nothing the window holds. The window's list is loaded only
    // afterwards, so it has to include this order.
    QVERIFY(client.SiparisKaydet(KopyaVer(b), kCari, 1, 1, QStringLiteral("Deneme siparişi"), 0,
                                 tamOf(*kargolar, 0, "SIRANO")));

    oncekileriYukle();
    // The helper's failure does not stop this function by itself, so it is checked here.
    if (QTest::currentTestFailed())
        return;
    const DatasetResult server = client.OncekiSiparisler(kCari);
    // The demo data must give the dealer at least six orders once this one is added.
    QVERIFY(server->RecordCount() >= 6);
    // The window's dataset must match the server's answer row for row, with the same count and
    // order.
    QCOMPARE(m_ONCEKILER->RecordCount(), server->RecordCount());
    for (int r = 0; r < server->RecordCount(); ++r)
        for (const char *f : {"IDNO", "TARIH", "KARGO", "TESLIM", "VEREN", "VERGI", "NETTUTAR",
                              "TUTAR", "DURUM", "KARGOADI", "VERENINNOTU", "ALANNOTU"})
            QCOMPARE(m_ONCEKILER->text(r, fieldOf(*m_ONCEKILER, f)),
                     server->text(r, fieldOf(*server, f)));
    // The new order comes first, newest first, as placed.
    QCOMPARE(m_ONCEKILER->text(0, fieldOf(*m_ONCEKILER, "VERENINNOTU")),
             QStringLiteral("Deneme siparişi"));
    QCOMPARE(m_ONCEKILER->text(0, fieldOf(*m_ONCEKILER, "DURUM")), QStringLiteral("Alındı"));
    // Every dataset row must also be a visible grid row, with no filter or grouping hiding any.
    QCOMPARE(m_grid->displayRowCount(), server->RecordCount());
    // The grid formats money with kMoneyFormat, so its cell text must equal the server's number in
    // that format.
    QCOMPARE(m_grid->cellText(0, m_grid->columnIndex(u"TUTAR")),
             FormatFloat(kMoneyFormat, sayiOf(*server, 0, "TUTAR")));
    // The notes have their fixed width; the list is usable.
    QCOMPARE(m_grid->columnWidth(m_grid->columnIndex(u"VERENINNOTU")), 200);
    QCOMPARE(m_grid->columnWidth(m_grid->columnIndex(u"ALANNOTU")), 200);
    QVERIFY(m_grid->isEnabled());
    // The widget named gifoncekiler must be hidden once the load is done.
    QVERIFY(!bul(m_w, "gifoncekiler")->isVisible());
    QVERIFY(m_w->grab().save(pngPath(QStringLiteral("orders_list.png"))));
}

void TestSiparisler::orderWindowShowsLinesTotalsAndFooter_data()
{
    // Picks which of the seeded orders is opened, by its seller's note.
    QTest::addColumn<QString>("saticiNotu");
    QTest::addColumn<bool>("klavyeyle"); // Enter on the row instead of a double click
    // The seed gives the demo dealer one order with a seller's note and one with blanks only.
    QTest::newRow("seller's note") << "note" << false;
    QTest::newRow("seller's note of blanks, by Enter") << "blanks" << true;
}

void TestSiparisler::orderWindowShowsLinesTotalsAndFooter()
{
    QFETCH(QString, saticiNotu);
    QFETCH(bool, klavyeyle);
    oncekileriYukle();
    if (QTest::currentTestFailed())
        return;
    auto con = ayri();
    TServerMethods1Client client(*con);
    int row = -1;
    TSiparisDipAyrinti dip;
    // The loop stops at the first order that fits the data row.
    for (int r = 0; r < m_ONCEKILER->RecordCount() && row < 0; ++r) {
        const auto d = client.SiparisAytintisiDip(0, tamOf(*m_ONCEKILER, r, "IDNO"));
        // The "note" row needs a seller's note with text. The "blanks" row needs a non-empty note
        // made only of blanks, which checks that such a note gets no seller's block.
        const bool istenen = saticiNotu == "note" ? d && !d->SaticiNotu.trimmed().isEmpty()
                                                  : d && !d->SaticiNotu.isEmpty() &&
                                                        d->SaticiNotu.trimmed().isEmpty();
        if (istenen) {
            row = r;
            dip = *d;
        }
    }
    QVERIFY2(row >= 0, "the demo data has such an order");
    const int idno = tamOf(*m_ONCEKILER, row, "IDNO");
    // The order's lines are fetched here so the expected totals and footer sums can be worked out.
    const DatasetResult satirlar = client.SiparisAyrintisi2(kCari, idno);
    QVERIFY(satirlar->RecordCount() > 0);
    const Beklenen beklenen = toplamlar(*satirlar);

    QString caption;
    int gridSatiri = -1;
    Beklenen ekran;
    QString sayac, miktarToplami, kalanToplami;
    QStringList adsiz;
    bool dipUyuyor = false;
    double okunanSatirlar = -1;
    // Runs while the modal window is open. Every reading is copied into a local because the window
    // is closed by its button before control returns here. Dialogs of other types are ignored.
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Tayrinti_siparis *>(d);
        if (!w)
            return;
        caption = w->windowTitle();
        auto *grid = bul<DataGrid>(w, "cxGrid2");
        gridSatiri = grid->displayRowCount();
        ekran = ekrandakiToplamlar(w);
        sayac = grid->footerText(u"VERILISTARIHI");
        miktarToplami = grid->footerText(u"MIKTAR");
        kalanToplami = grid->footerText(u"KALAN");
        // A mismatch inside dipKarsilastir returns only from that helper, so dipUyuyor records
        // whether the test had failed by this point.
        dipKarsilastir(w, dip, true);
        dipUyuyor = !QTest::currentTestFailed();
        okunanSatirlar = w->satirlar().RecordCount();
        adsiz = adsizKontroller(w);
        // The picture as the window comes on a 1366 x 768 screen (the offscreen one is smaller).
        w->resize(1366 - 100, 768 - 150);
        QCoreApplication::processEvents();
        if (saticiNotu == "note")
            QVERIFY(w->grab().save(pngPath(QStringLiteral("orders_detail.png"))));
        QTest::mouseClick(bul<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // The window opens for the focused row, so the row is focused before either the Enter key or
    // the double click.
    m_grid->setFocusedRow(row);
    QTreeView *view = m_grid->view();
    if (klavyeyle) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    } else {
        // The double click lands on the centre of the current index's rectangle, which is the row
        // just focused.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->currentIndex()).center());
    }
    QVERIFY(answer.wasAnswered());
    QVERIFY(dipUyuyor);

    QCOMPARE(caption, QStringLiteral("Sipariş Ayrıntısı"));
    QCOMPARE(gridSatiri, satirlar->RecordCount());
    QCOMPARE(okunanSatirlar, satirlar->RecordCount());
    toplamlariKarsilastir(ekran, beklenen);
    double miktar = 0, kalan = 0;
    for (int r = 0; r < satirlar->RecordCount(); ++r) {
        miktar += sayiOf(*satirlar, r, "MIKTAR");
        kalan += sayiOf(*satirlar, r, "KALAN");
    }
    // The footer of the VERILISTARIHI column counts the lines instead of summing them.
    QCOMPARE(sayac, QString::number(satirlar->RecordCount()));
    // These sums are not rounded line by line, unlike the totals labels. They are only formatted
    // with kMoneyFormat.
    QCOMPARE(miktarToplami, FormatFloat(kMoneyFormat, miktar));
    QCOMPARE(kalanToplami, FormatFloat(kMoneyFormat, kalan));
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join('\n')));
}

void TestSiparisler::orderThatIsGoneOrHalfThere_data()
{
    // Each row makes the footer or the whole order unavailable in a different way.
    QTest::addColumn<QString>("durum");
    QTest::newRow("order deleted since the list came") << "gone";
    QTest::newRow("footer answered as null") << "null footer";
    QTest::newRow("server unreachable") << "unreachable";
}

void TestSiparisler::orderThatIsGoneOrHalfThere()
{
    QFETCH(QString, durum);
    oncekileriYukle();
    if (QTest::currentTestFailed())
        return;
    // The first listed order is the real one used by the last two rows.
    int idno = tamOf(*m_ONCEKILER, 0, "IDNO");
    if (durum == "gone")
        idno = 987654; // no such order
    else if (durum == "null footer")
        m_server.control(QStringLiteral("fault"),
                         {{"operation", "SiparisAytintisiDip"}, {"mode", "null"}, {"times", 1}});
    // A reference into the session's live connection settings. Changing the port here changes
    // where the window connects next.
    ConnectionSettings &ayar = m_w->oturum().bagc().Params;
    const int port = ayar.Port;
    // Listening on an ephemeral local port and then closing it gives a port number with nothing
    // behind it.
    QTcpServer kapali;
    if (durum == "unreachable") {
        QVERIFY(kapali.listen(QHostAddress::LocalHost));
        ayar.Port = kapali.serverPort();
        kapali.close(); // nobody listens there now
    }
    QStringList etiketler;
    // Every message and every window is counted: one message, or the window.
    MesajKaydi mesajlar;
    ModalAnswer pencere(
        [&](QWidget *d) {
            auto *w = qobject_cast<Tayrinti_siparis *>(d);
            if (!w)
                return;
            for (const char *n : {"_sipdurun", "_veren", "_kargo"})
                etiketler << bul<QLabel>(w, n)->text();
            etiketler << bul<QPlainTextEdit>(w, "_bizim")->toPlainText();
            QTest::mouseClick(bul<QPushButton>(w, "Button1"), Qt::LeftButton);
        },
        10000, 2);
    // Called directly instead of through the grid, so an order number that is not in the list can
    // be asked for.
    m_onceki->SiparisGoster(idno);
    // The original port is restored straight after the call, so later tests connect normally.
    ayar.Port = port;
    if (durum == "gone") {
        // A warning instead of an empty window that looks like an order without lines.
        QCOMPARE(pencere.answeredCount(), 0);
        QCOMPARE(mesajlar.mesajlar().size(), 1);
        QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Uyarı"));
        QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("Sipariş bulunamadı")),
                 qPrintable(mesajlar.sonMesaj().metin));
    } else if (durum == "unreachable") {
        // Said once; the footer is not asked for in vain after the lines could not come.
        QCOMPARE(pencere.answeredCount(), 0);
        QCOMPARE(mesajlar.mesajlar().size(), 1);
        QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Hata"));
        QVERIFY2(mesajlar.sonMesaj().metin.startsWith(kBaglantiKurulamiyor),
                 qPrintable(mesajlar.sonMesaj().metin));
    } else {
        // The lines are there; the footer the server did not give stays empty.
        QVERIFY2(mesajlar.mesajlar().isEmpty(), qPrintable(mesajlar.sonMesaj().metin));
        QCOMPARE(pencere.answeredCount(), 1);
        QCOMPARE(pencere.caption(), QStringLiteral("Sipariş Ayrıntısı"));
        // The three labels and the note box are all empty, because no footer came.
        QCOMPARE(etiketler, QStringList({"", "", "", ""}));
    }
}

void TestSiparisler::backOrderTabListsTheOpenLines()
{
    // A null result means the tab's window or its first load never arrived.
    Tbakiyesiparisler *w = bakiyeSekmesiniAc();
    QVERIFY(w);
    auto con = ayri();
    TServerMethods1Client client(*con);
    const DatasetResult server = client.BakiyelerVer2(kCari);
    // The demo dealer must have at least five back-order lines.
    QVERIFY2(server->RecordCount() >= 5, "the demo dealer has back-orders");
    const LocalDataset &ds = *bul<LocalDataset>(w, "bakiyesepet");
    // The tab's dataset must match the server's lines in count and row order.
    QCOMPARE(ds.RecordCount(), server->RecordCount());
    bool kismi = false;
    for (int r = 0; r < server->RecordCount(); ++r) {
        for (const char *f : {"SIRANO", "STOKHAR_NO", "IDNO", "MIKTAR", "TESLIMEDILEN", "KALAN"})
            QCOMPARE(ds.text(r, fieldOf(ds, f)), server->text(r, fieldOf(*server, f)));
        // At least one line must be partly delivered, so the TESLIMEDILEN column is checked with a
        // non-zero value.
        kismi |= sayiOf(*server, r, "TESLIMEDILEN") > 0;
    }
    QVERIFY2(kismi, "the demo dealer has partly delivered lines");
    // The totals are worked out from the server's lines, not from what the window holds.
    toplamlariKarsilastir(ekrandakiToplamlar(w), toplamlar(*server));

    // Embedded: no frame of its own, no "Kapat"; a dealer gets no price change and no
    // availability column.
    QVERIFY(!w->isWindow());
    // Button1 is hidden in the tab while Button2 stays. The same window opened on its own shows
    // Button1.
    QVERIFY(!bul<QPushButton>(w, "Button1")->isVisible());
    QVERIFY(bul<QPushButton>(w, "Button2")->isVisible());
    QVERIFY(!bul<QAction>(w, "F1")->isVisible());
    auto *grid = bul<DataGrid>(w, "cxGrid2");
    QVERIFY(!grid->isColumnVisible(grid->columnIndex(u"DURUM")));
    // Not offered means the dealer cannot bring the column back through the grid's column choice.
    QVERIFY(!grid->column(grid->columnIndex(u"DURUM")).offered());
    QVERIFY(bul(m_w, "DurumAciklamasi")->isVisible());
    // Esc in the tab leaves the list where it is.
    QTest::keyClick(bul<DataGrid>(w, "cxGrid2")->view(), Qt::Key_Escape);
    QVERIFY(w->isVisible());

    // The footer follows the focused line.
    const int r = ayriDipliKomsu(ds, client);
    QVERIFY(r >= 0);
    // The focus moves down and then back up, so the footer has to change in both directions.
    for (int satir : {r + 1, r}) {
        grid->setFocusedRow(satir);
        dipKarsilastir(w, *client.SiparisAytintisiDip(0, tamOf(ds, satir, "IDNO")), false);
    }
    const QStringList adsiz = adsizKontroller(w);
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join('\n')));
    // Pending repaints are processed before the grab, so the picture shows the last focused
    // footer.
    QCoreApplication::processEvents();
    QVERIFY(m_w->grab().save(pngPath(QStringLiteral("orders_backorders_tab.png"))));

    // Hidden, the tab frees its window; shown again, it builds a new one.
    QPointer<Tbakiyesiparisler> eski = w;
    sekmeyeTikla(m_onceki);
    QTRY_VERIFY(eski.isNull());
}

void TestSiparisler::backOrderWindowFromTheMenus_data()
{
    // The object name of the page and of the action that opens the window from it.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("action");
    QTest::newRow("\"Sipariş Bakiyeleriniz\" of the previous orders") << "sonceki"
                                                                      << "SipariBakiyeleriniz1";
    QTest::newRow("\"Sipariş Bakiyeleriniz\" of the stock list") << "sstoklistesi"
                                                                 << "B1";
}

void TestSiparisler::backOrderWindowFromTheMenus()
{
    QFETCH(QString, page);
    QFETCH(QString, action);
    auto con = ayri();
    TServerMethods1Client client(*con);
    // The expected lines are fetched before the window opens, so the row count and totals have
    // something to match.
    const DatasetResult server = client.BakiyelerVer2(kCari);
    QString caption;
    int satir = -1;
    bool kapat = false, fiyat = true;
    Beklenen ekran;
    // Esc closes the window when it is opened on its own, unlike the embedded tab, where Esc
    // leaves it in place.
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Tbakiyesiparisler *>(d);
        if (!w)
            return;
        caption = w->windowTitle();
        satir = bul<DataGrid>(w, "cxGrid2")->displayRowCount();
        kapat = bul<QPushButton>(w, "Button1")->isVisible();
        fiyat = bul<QAction>(w, "F1")->isVisible();
        ekran = ekrandakiToplamlar(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // Both the page and its action are looked up by the names in the data row.
    QWidget *sayfa = bul(m_w, page.toLatin1().constData());
    sayfa->findChild<QAction *>(action)->trigger();
    QVERIFY(answer.wasAnswered());
    QCOMPARE(caption, QStringLiteral("Bakiye Siparişler"));
    QCOMPARE(satir, server->RecordCount());
    // On its own the window shows its close button, but still no price change for the dealer.
    QVERIFY(kapat);
    QVERIFY(!fiyat);
    toplamlariKarsilastir(ekran, toplamlar(*server));
}

void TestSiparisler::balanceChangeReachesTheServer()
{
    Tbakiyesiparisler *w = bakiyeSekmesiniAc();
    QVERIFY(w);
    const LocalDataset &ds = *bul<LocalDataset>(w, "bakiyesepet");
    auto *grid = bul<DataGrid>(w, "cxGrid2");
    // A line with something delivered already, so the dialog shows all three quantities.
    int row = -1;
    // Picks the first line with a delivered quantity.
    for (int r = 0; r < ds.RecordCount() && row < 0; ++r)
        if (sayiOf(ds, r, "TESLIMEDILEN") > 0)
            row = r;
    QVERIFY(row >= 0);
    const int sirano = tamOf(ds, row, "SIRANO");
    const double eski = sayiOf(ds, row, "KALAN");
    // The new balance is the old one truncated to a whole number plus two. For example, a KALAN of
    // 3 becomes 5.
    const int yeni = int(eski) + 2;
    grid->setFocusedRow(row);

    QStringList dialogdaGorulen;
    MesajKaydi mesajlar;
    // The first message shown, the question before the dialog, is answered Yes.
    mesajlar.siradakiYanit(mrYes);
    ModalAnswer pencere(
        [&](QWidget *d) {
            auto *b = qobject_cast<Tbakiyedegistir *>(d);
            if (!b)
                return;
            for (const char *n : {"alinansiparis", "teslimedilen", "eskibakiye", "barkod"})
                dialogdaGorulen << bul<QLabel>(b, n)->text();
            // The new quantity is set on the dialog's quantity box before pressing "Değiştir".
            bul<AdetKutusu>(b, "adet")->setValue(yeni);
            pressButton(d, QStringLiteral("Değiştir"));
        },
        10000);
    bul<QAction>(w, "B2")->trigger();
    // The question, the dialog, the confirmation.
    QVERIFY(pencere.wasAnswered());
    // Two messages: the question and the confirmation. The change dialog itself is answered by
    // ModalAnswer and is not among them.
    QCOMPARE(mesajlar.mesajlar().size(), 2);
    QCOMPARE(mesajlar.mesajlar().value(0).metin,
             QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"));
    QCOMPARE(mesajlar.mesajlar().value(1).baslik, QStringLiteral("Bilgi"));
    QCOMPARE(mesajlar.mesajlar().value(1).metin, QStringLiteral("Bakiye Değiştirildi !"));
    auto con = ayri();
    TServerMethods1Client client(*con);
    const DatasetResult server = client.BakiyelerVer2(kCari);
    // The server holds the new balance for that line number.
    QCOMPARE(bakiyeler(*server).value(sirano), double(yeni));
    // The window shows the reloaded list and its totals.
    QCOMPARE(bakiyeler(ds), bakiyeler(*server));
    toplamlariKarsilastir(ekrandakiToplamlar(w), toplamlar(*server));
    // The dialog's old-balance label shows KALAN as QString::number prints it. For example, 3
    // prints as "3".
    QCOMPARE(dialogdaGorulen.value(2), QString::number(eski));
    // Row is reused after the reload, so the barcode check relies on the reload keeping the line
    // order.
    QCOMPARE(dialogdaGorulen.value(3), server->text(row, fieldOf(*server, "BARKOD")));
}

void TestSiparisler::decliningChangesNothing_data()
{
    // The object name of the action triggered, and the button pressed on the change dialog.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::newRow("delete, question declined") << "B1"
                                               << "Hayır";
    QTest::newRow("change, question declined") << "B2"
                                               << "Hayır";
    QTest::newRow("change, dialog cancelled") << "B2"
                                              << "Vazgeç";
}

void TestSiparisler::decliningChangesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    Tbakiyesiparisler *w = bakiyeSekmesiniAc();
    QVERIFY(w);
    auto con = ayri();
    TServerMethods1Client client(*con);
    // The balances before the attempt, taken over the second connection.
    const QMap<int, double> once = bakiyeler(*client.BakiyelerVer2(kCari));
    // Any change call would fail loudly, and be seen as one more dialog.
    for (const char *op : {"BakiyeDuzenle", "BakiyeDegistir"})
        m_server.control(QStringLiteral("fault"),
                         {{"operation", op}, {"mode", "error"}, {"message", "çağrılmamalıydı"}});
    // The actions work on the focused line, so one is focused first.
    bul<DataGrid>(w, "cxGrid2")->setFocusedRow(0);
    const bool vazgec = answer == "Vazgeç";
    MesajKaydi mesajlar;
    // "Vazgeç" is the change dialog's: the question before it is answered "Evet".
    mesajlar.siradakiYanit(vazgec ? mrYes : mrNo);
    // Presses the data row's button on any window that comes. For the "Hayır" rows, no window is
    // expected.
    ModalAnswer pencere([&](QWidget *d) { pressButton(d, answer); }, 1500, 2);
    bul<QAction>(w, action.toLatin1().constData())->trigger();
    // Only the question: a change call would have shown its failure.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(pencere.answeredCount(), vazgec ? 1 : 0);
    // The delete question offers "Hayır" first, the change question "Evet".
    QCOMPARE(mesajlar.mesajlar().value(0).varsayilan, int(action == "B1" ? mbNo : mbYes));
    // Clears the injected faults before the balances are read back for the comparison.
    m_server.control(QStringLiteral("reset"), {});
    QCOMPARE(bakiyeler(*client.BakiyelerVer2(kCari)), once);
}

void TestSiparisler::failedChangeKeepsTheList()
{
    Tbakiyesiparisler *w = bakiyeSekmesiniAc();
    QVERIFY(w);
    const LocalDataset &ds = *bul<LocalDataset>(w, "bakiyesepet");
    // The list and the grand total before the failing change, to compare with afterwards.
    const QMap<int, double> once = bakiyeler(ds);
    const QString genel = bul<QLabel>(w, "geneltoplaml")->text();
    // Only one call of the change operation fails, with this message, which must then reach the
    // user.
    m_server.control(QStringLiteral("fault"), {{"operation", "BakiyeDegistir"},
                                               {"mode", "error"},
                                               {"message", "Bakiye şu an kilitli"},
                                               {"times", 1}});
    // The spy is attached before the trigger, so any reload of the list would be counted.
    QSignalSpy yuklendi(bul(w, "bakiyeListesi"), SIGNAL(loaded()));
    bul<DataGrid>(w, "cxGrid2")->setFocusedRow(0);
    MesajKaydi mesajlar;
    mesajlar.siradakiYanit(mrYes);
    ModalAnswer pencere(
        [&](QWidget *d) {
            // Only the change dialog is answered here. The question and the failure go through
            // MesajKaydi.
            if (qobject_cast<Tbakiyedegistir *>(d))
                pressButton(d, QStringLiteral("Değiştir"));
        },
        3000, 2);
    bul<QAction>(w, "B2")->trigger();
    // The question, the dialog and the failure; no success message.
    QCOMPARE(pencere.answeredCount(), 1);
    QStringList metinler;
    for (const GosterilenMesaj &m : mesajlar.mesajlar())
        metinler << m.metin;
    // Two messages: the question answered Yes, and the failure carrying the server's text.
    QCOMPARE(metinler.size(), 2);
    QVERIFY2(metinler.value(1).contains(QStringLiteral("Bakiye şu an kilitli")),
             qPrintable(metinler.join(" | ")));
    QVERIFY(!metinler.contains(QStringLiteral("Bakiye Değiştirildi !")));
    // No reload: the list and its totals as they were.
    QCOMPARE(yuklendi.count(), 0);
    QCOMPARE(bakiyeler(ds), once);
    QCOMPARE(bul<QLabel>(w, "geneltoplaml")->text(), genel);
}

void TestSiparisler::footerFollowsTheLineAfterAReload()
{
    // A null result means the tab's window never arrived.
    Tbakiyesiparisler *w = bakiyeSekmesiniAc();
    QVERIFY(w);
    const LocalDataset &ds = *bul<LocalDataset>(w, "bakiyesepet");
    auto con = ayri();
    TServerMethods1Client client(*con);
    // A line of an order whose footer differs from the first line's: once its balance is
    // deleted, the reload puts the focus on a line of another order, and the footer must be
    // that order's, not the one of the line that went.
    const auto ilk = client.SiparisAytintisiDip(0, tamOf(ds, 0, "IDNO"));
    QVERIFY(ilk);
    int row = -1;
    std::optional<TSiparisDipAyrinti> silinen;
    // The search runs from the bottom and never picks row 0, whose footer is the one it compares
    // against.
    for (int r = ds.RecordCount() - 1; r > 0 && row < 0; --r) {
        silinen = client.SiparisAytintisiDip(0, tamOf(ds, r, "IDNO"));
        if (silinen && (silinen->Durumu != ilk->Durumu || silinen->SizinMesaj != ilk->SizinMesaj))
            row = r;
    }
    QVERIFY(row > 0);
    const int sirano = tamOf(ds, row, "SIRANO");
    auto *grid = bul<DataGrid>(w, "cxGrid2");
    grid->setFocusedRow(row);
    // Before deleting, the footer has to show the chosen line's order.
    dipKarsilastir(w, *silinen, false);
    MesajKaydi mesajlar;
    // The delete question is answered Yes.
    mesajlar.siradakiYanit(mrYes);
    bul<QAction>(w, "B1")->trigger();
    // Deleting shows only the question, with no success message afterwards.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().metin,
             QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"));

    // The line is gone on the server and from the list.
    QVERIFY(!bakiyeler(*client.BakiyelerVer2(kCari)).contains(sirano));
    QVERIFY(!bakiyeler(ds).contains(sirano));
    // After the reload, some line must have the focus, and its footer is the one checked.
    const int simdi = grid->focusedRow();
    QVERIFY(simdi >= 0);
    const auto odakta = client.SiparisAytintisiDip(0, tamOf(ds, simdi, "IDNO"));
    QVERIFY(odakta);
    QVERIFY(odakta->Durumu != silinen->Durumu || odakta->SizinMesaj != silinen->SizinMesaj);
    dipKarsilastir(w, *odakta, false);
    // The totals are also refreshed to the server's list without the deleted line.
    toplamlariKarsilastir(ekrandakiToplamlar(w), toplamlar(*client.BakiyelerVer2(kCari)));
}

void TestSiparisler::columnsByUserTypeAndOpener_data()
{
    // The user type set on the record. The row names give 1 for a salesperson, 2 for a manager, 3
    // for a dealer and 4 for a dealer without campaigns.
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("kullanim");
    QTest::addColumn<bool>("ilkFiyat");
    QTest::addColumn<bool>("eldeki");
    QTest::addColumn<bool>("siparisler");
    QTest::addColumn<bool>("durum");
    // The enum values are passed as int so they fit a QTest data column.
    const int sekme = int(BakiyeKullanimi::Sekme);
    const int pencere = int(BakiyeKullanimi::Pencere);
    const int cari = int(BakiyeKullanimi::CariSecimi);
    QTest::newRow("manager, tab") << 2 << sekme << true << true << true << true;
    QTest::newRow("manager, window") << 2 << pencere << true << true << false << true;
    QTest::newRow("manager, account chooser") << 2 << cari << true << true << true << true;
    QTest::newRow("salesperson, tab") << 1 << sekme << false << true << true << true;
    QTest::newRow("salesperson, window") << 1 << pencere << false << true << false << true;
    QTest::newRow("dealer, tab") << 3 << sekme << false << false << false << false;
    QTest::newRow("dealer, window") << 3 << pencere << false << false << false << false;
    QTest::newRow("dealer without campaigns, window")
        << 4 << pencere << false << false << false << true;
}

void TestSiparisler::columnsByUserTypeAndOpener()
{
    QFETCH(int, tip);
    QFETCH(int, kullanim);
    QFETCH(bool, ilkFiyat);
    QFETCH(bool, eldeki);
    QFETCH(bool, siparisler);
    QFETCH(bool, durum);
    // A copy of the logged-in record with only the user type changed, so every other field is the
    // dealer's.
    TSonucBilgisi b = m_w->oturum().snapshot();
    b.MusteriTipi = tip;
    // Built on the stack, parented to the main window, and destroyed when the test returns.
    Tbakiyesiparisler w(m_w->oturum().bagc(), b, m_w);
    // Only the column set-up for the opener is checked, so nothing is loaded.
    w.KullanimaGoreAyarla(BakiyeKullanimi(kullanim));
    auto *grid = bul<DataGrid>(&w, "cxGrid2");
    auto gorunur = [grid](const char *c) {
        return grid->isColumnVisible(grid->columnIndex(QString::fromLatin1(c)));
    };
    QCOMPARE(gorunur("ILKFIYAT"), ilkFiyat);
    QCOMPARE(bul<QAction>(&w, "F1")->isVisible(), ilkFiyat);
    QCOMPARE(gorunur("ELDEKI"), eldeki);
    QCOMPARE(gorunur("ALINANSIPARIS"), siparisler);
    QCOMPARE(gorunur("VERILENSIPARIS"), siparisler);
    QCOMPARE(gorunur("DURUM"), durum);
    // What is shown the user may hide and show again; the dealer cannot bring "Durum" back.
    QCOMPARE(grid->column(grid->columnIndex(u"DURUM")).offered(), durum);
    // A column that is shown must also be offered, so the user can hide it and bring it back.
    if (eldeki)
        QVERIFY(grid->column(grid->columnIndex(u"ELDEKI")).offered());
}

void TestSiparisler::salespersonChangesPriceForChosenAccount()
{
    // The account chooser's way in: its own connection, its record, the chosen account.
    auto con = ayri(QStringLiteral("MUDUR"));
    const TSonucBilgisi mudur = kayit(*con, QStringLiteral("MUDUR-PC-0001"));
    // The data row of columnsByUserTypeAndOpener treats type 2 as the manager.
    QCOMPARE(mudur.MusteriTipi, 2);
    int sirano = -1;
    double fiyat = 0;
    bool buyuk = false, fiyatDugmesi = false, eldeki = false, fiyatPenceresi = false;
    MesajKaydi mesajlar;
    // The outer callback answers the back-order window. The price dialog opens modally from inside
    // it and has its own ModalAnswer.
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Tbakiyesiparisler *>(d);
        if (!w)
            return;
        buyuk = w->isMaximized();
        fiyatDugmesi = bul<QAction>(w, "F1")->isVisible();
        auto *grid = bul<DataGrid>(w, "cxGrid2");
        eldeki = grid->isColumnVisible(grid->columnIndex(u"ELDEKI"));
        const LocalDataset &ds = w->bakiyeler();
        grid->setFocusedRow(0);
        sirano = tamOf(ds, 0, "SIRANO");
        // Ten percent up, rounded to two decimals. For example, 12.34 × 1.1 = 13.574, which
        // becomes 1357 hundredths, or 13.57.
        fiyat = std::round(sayiOf(ds, 0, "BIRIMFIYAT") * 1.1 * 100) / 100;
        ModalAnswer icerde(
            [&](QWidget *d2) {
                if (auto *f = qobject_cast<Tfiyatdegistir *>(d2)) {
                    f->setFiyat(fiyat);
                    // The discount rate is later compared with the line's INDIRIMORANI1.
                    f->setIskonto(12.5);
                    pressButton(d2, QStringLiteral("Değiştir"));
                }
            },
            10000);
        bul<QAction>(w, "F1")->trigger();
        fiyatPenceresi = icerde.wasAnswered();
        QVERIFY(w->grab().save(pngPath(QStringLiteral("orders_backorders_window.png"))));
        QTest::mouseClick(bul<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // Opens the window with the chooser's connection, the manager's record and the dealer's
    // account. It returns only after the window is closed.
    Tbakiyesiparisler::CariBakiyeleriniGoster(*con, mudur, kCari, m_w);
    QVERIFY(answer.wasAnswered());
    QVERIFY(buyuk);
    QVERIFY(fiyatDugmesi);
    QVERIFY(eldeki);
    QVERIFY(fiyatPenceresi);
    // The one message is the confirmation of the price change.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().metin, QStringLiteral("Fiyat Değiştirildi !"));
    // The window opened and closed the chooser's connection around each of its calls.
    con->Open();
    TServerMethods1Client client(*con);
    const DatasetResult server = client.BakiyelerVer2(kCari);
    int row = -1;
    for (int r = 0; r < server->RecordCount(); ++r)
        if (tamOf(*server, r, "SIRANO") == sirano)
            row = r;
    QVERIFY(row >= 0);
    // An exact comparison works because the price sent already had two decimals.
    QCOMPARE(sayiOf(*server, row, "BIRIMFIYAT"), fiyat);
    QCOMPARE(sayiOf(*server, row, "INDIRIMORANI1"), 12.5);
}

void TestSiparisler::refusedPriceChangeIsNotReportedAsDone()
{
    // A record that claims a manager's type, on a dealer's login: the server answers the price
    // change without making it.
    TSonucBilgisi b = m_w->oturum().snapshot();
    // A manager's type on the dealer's login, so the price action is offered while the server
    // refuses the change.
    b.MusteriTipi = 2;
    Tbakiyesiparisler w(m_w->oturum().bagc(), b, m_w);
    w.KullanimaGoreAyarla(BakiyeKullanimi::Pencere);
    // Loads the lines itself, since this window is not opened through the tab.
    QVERIFY(w.BakiyeAlalim());
    const LocalDataset &ds = w.bakiyeler();
    bul<DataGrid>(&w, "cxGrid2")->setFocusedRow(0);
    const int sirano = tamOf(ds, 0, "SIRANO");
    // The price before the attempt, which must still be on the server afterwards.
    const double fiyat = sayiOf(ds, 0, "BIRIMFIYAT");
    MesajKaydi mesajlar;
    ModalAnswer pencere(
        [&](QWidget *d) {
            if (auto *f = qobject_cast<Tfiyatdegistir *>(d)) {
                // A price 100 higher is sent, so a change that was made would show.
                f->setFiyat(fiyat + 100);
                pressButton(d, QStringLiteral("Değiştir"));
            }
        },
        10000);
    bul<QAction>(&w, "F1")->trigger();
    QVERIFY(pencere.wasAnswered());
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Uyarı"));
    QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("Fiyat değiştirilemedi")),
             qPrintable(mesajlar.sonMesaj().metin));
    auto con = ayri();
    TServerMethods1Client client(*con);
    const DatasetResult server = client.BakiyelerVer2(kCari);
    // The server's line still has the old price.
    for (int r = 0; r < server->RecordCount(); ++r)
        if (tamOf(*server, r, "SIRANO") == sirano)
            QCOMPARE(sayiOf(*server, r, "BIRIMFIYAT"), fiyat);
}

// A salesperson types a price and a rate with more decimals than the server keeps; the server
// stores them to the cent. The reloaded line shows what was asked for at the window's
// precision: a change made, not a failure.
void TestSiparisler::priceTheServerRoundsIsReportedAsDone()
{
    auto con = ayri(QStringLiteral("MUDUR"));
    TSonucBilgisi mudur = kayit(*con, QStringLiteral("MUDUR-PC-0001"));
    // The record is pointed at the dealer's account, so the window loads that account's lines.
    mudur.CARINO = kCari;
    Tbakiyesiparisler w(*con, mudur, m_w);
    w.KullanimaGoreAyarla(BakiyeKullanimi::CariSecimi);
    QVERIFY(w.BakiyeAlalim());
    bul<DataGrid>(&w, "cxGrid2")->setFocusedRow(0);
    const int sirano = tamOf(w.bakiyeler(), 0, "SIRANO");
    // A whole number plus 0.125, so the price has exactly three decimals. For example, 50 × 1.1 =
    // 55 gives 55.125.
    const double fiyat = std::round(sayiOf(w.bakiyeler(), 0, "BIRIMFIYAT") * 1.1) + 0.125;
    const QString fiyatMetni = QLocale().toString(fiyat, 'f', 3); // "123,125": three decimals
    MesajKaydi mesajlar;
    ModalAnswer pencere(
        [&](QWidget *d) {
            if (!qobject_cast<Tfiyatdegistir *>(d))
                return;
            // Typed as keystrokes into the line edits, so their own parsing of comma decimals
            // applies, as it would for a user.
            for (const auto &[kutu, metin] : {std::pair{"_fiyat", fiyatMetni},
                                              std::pair{"_iskonto", QStringLiteral("7,125")}}) {
                auto *e = bul<QLineEdit>(d, kutu);
                e->setFocus();
                // The existing text is selected so the typed value replaces it.
                e->selectAll();
                QTest::keyClicks(e, metin);
            }
            pressButton(d, QStringLiteral("Değiştir"));
        },
        10000);
    bul<QAction>(&w, "F1")->trigger();
    QVERIFY(pencere.wasAnswered());
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().metin, QStringLiteral("Fiyat Değiştirildi !"));
    con->Open();
    TServerMethods1Client client(*con);
    const DatasetResult server = client.BakiyelerVer2(kCari);
    int row = -1;
    for (int r = 0; r < server->RecordCount(); ++r)
        if (tamOf(*server, r, "SIRANO") == sirano)
            row = r;
    QVERIFY(row >= 0);
    // Stored to the cent, not as typed: the server did round.
    QVERIFY(std::fabs(sayiOf(*server, row, "BIRIMFIYAT") - fiyat) <= 0.0051);
    QVERIFY(sayiOf(*server, row, "BIRIMFIYAT") != fiyat);
    QVERIFY(std::fabs(sayiOf(*server, row, "INDIRIMORANI1") - 7.125) <= 0.0051);
}

void TestSiparisler::movementsOfAllItemsAndOfOne_data()
{
    QTest::addColumn<bool>("tumu");
    QTest::newRow("\"Tüm Siparişler\" of the previous orders") << true;
    QTest::newRow("\"Siparişleri Göster\" of the stock list") << false;
}

void TestSiparisler::movementsOfAllItemsAndOfOne()
{
    QFETCH(bool, tumu);
    auto con = ayri();
    TServerMethods1Client client(*con);
    // Stays 0 in the all-items row, which is what TumSiparislerVer is then asked with.
    int stokno = 0;
    if (!tumu) {
        // An item the dealer ordered, found in the stock list by its finish code.
        const DatasetResult bakiye = client.BakiyelerVer2(kCari);
        QVERIFY(bakiye->RecordCount() > 0);
        stokno = tamOf(*bakiye, 0, "STOK_STOKNO");
        const QString kod = bakiye->text(0, fieldOf(*bakiye, "FINISHKOD"));
        // The spy is made before typing, so the search's load is not missed.
        auto *stok = bul<ListPage>(m_w, "sstoklistesi");
        QSignalSpy loaded(stok, SIGNAL(loaded()));
        auto *araedit = bul<QWidget>(m_w, "araedit");
        araedit->setFocus();
        // The finish code is typed into the search box, and Enter starts the search.
        QTest::keyClicks(araedit, kod);
        QTest::keyClick(araedit, Qt::Key_Return);
        QVERIFY(loaded.wait(20000));
        const LocalDataset &liste = *stok->dataset();
        int row = -1;
        for (int r = 0; r < liste.RecordCount(); ++r)
            if (tamOf(liste, r, "STOK_STOKNO") == stokno)
                row = r;
        QVERIFY2(row >= 0, qPrintable(kod));
        // S3 acts on the stock list's focused item, so that item's row is focused first.
        stok->grid()->setFocusedRow(row);
    } else {
        oncekileriYukle();
        if (QTest::currentTestFailed())
            return;
    }
    // The expected movement lines come from the server, for every item or for this one.
    const DatasetResult server = client.TumSiparislerVer(kCari, stokno);
    QVERIFY(server->RecordCount() > 0);

    QString caption;
    int satir = -1;
    QSet<int> stoklar;
    bool durumGorunur = true;
    QStringList adsiz;
    ModalAnswer answer([&](QWidget *d) {
        auto *w = qobject_cast<Ttumsiparisler *>(d);
        if (!w)
            return;
        caption = w->windowTitle();
        auto *grid = bul<DataGrid>(w, "cxGrid1");
        satir = grid->displayRowCount();
        // The item numbers come from the window's own dataset, not from the grid.
        for (int r = 0; r < w->satirlar().RecordCount(); ++r)
            stoklar << tamOf(w->satirlar(), r, "STOK_STOKNO");
        durumGorunur = grid->isColumnVisible(grid->columnIndex(u"DURUM"));
        adsiz = adsizKontroller(w);
        if (tumu) {
            w->resize(1366 - 100, 768 - 150);
            QCoreApplication::processEvents();
            QVERIFY(w->grab().save(pngPath(QStringLiteral("orders_movements.png"))));
        }
        QTest::mouseClick(bul<QPushButton>(w, "Button1"), Qt::LeftButton);
    });
    // The all-items view comes from T1 on the previous-orders page, and the one-item view from S3
    // on the main window.
    if (tumu)
        bul<QAction>(m_onceki, "T1")->trigger();
    else
        bul<QAction>(m_w, "S3")->trigger();
    QVERIFY(answer.wasAnswered());
    QCOMPARE(caption, QStringLiteral("Sipariş Hareketleri"));
    QCOMPARE(satir, server->RecordCount());
    // The all-items view must hold more than one item. The one-item view must hold only the chosen
    // one.
    if (tumu)
        QVERIFY2(stoklar.size() > 1, "the lines of every item");
    else
        QCOMPARE(stoklar, QSet<int>{stokno});
    QVERIFY(!durumGorunur); // a dealer
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join('\n')));
}

DORAVA_TEST_MAIN(TestSiparisler)
#include "test_siparisler.moc"
