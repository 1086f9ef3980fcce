// The reports window of a salesperson who sees every account (the MUDUR demo user), opened from
// the real main window's menu and on its own over the main window's session, against the demo
// server. The totals on screen are checked against sums over the server's own rows, read over a
// second connection of the same user.
#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridmodel.h"
#include "remote/servermethods.h"
#include "sales/raporlar.h"
#include "sales/traporform.h"
#include "sales/tseccari.h"
#include "session/formats.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "ui/baglantiac.h"
#include "ui/callfailure.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeView>

#include <map>
#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

// Drives one logged-in main window, built once in initTestCase and shared by every test, while
// init resets the demo server before each test function and each data row so injected faults and
// changes do not carry over. Each test gets a report form from pencere, which hands it a
// connection from the main session's clone() together with the session snapshot, and then presses
// Göster through goster after filling both date edits. Expected figures come from siparisler or a
// direct RaporEnCokSatilanStoklar call on a connection from ayriBaglanti, and are summed by toplam
// and gruplar, then formatted with kMoneyFormat to match the grid's footer text.
const QString kMachine = QStringLiteral("RAPOR-PC-1");
const QString kUser = QStringLiteral("MUDUR");
const QString kPassword = QStringLiteral("1234");
const DemoKullanicisi kKullanici{kMachine, kUser, kPassword, 2};
// A salesperson name with embedded double quotes; receivedOrdersGroupedAndCollapsed requires it
// among the groups and expands its row.
const QString kTirnakli = QString::fromUtf8("HÜSEYİN \"HÜSO\" GÜNEŞ");

QString pngPath(const QString &name)
{
    return ekranGoruntusuYolu(name);
}

// Fails with std::runtime_error when the field is missing, so a renamed column stops the test
// instead of reading index -1.
int alan(const LocalDataset &ds, const char *name)
{
    const int f = ds.fieldIndex(QString::fromLatin1(name));
    if (f < 0)
        throw std::runtime_error(std::string("no field ") + name);
    return f;
}

// Adds the field over every row; an empty dataset gives 0, which the reversed date range in
// daysAreSentAsPicked compares against.
double toplam(const LocalDataset &ds, const char *name)
{
    double t = 0;
    for (int r = 0; r < ds.RecordCount(); ++r)
        t += ds.number(r, alan(ds, name));
    return t;
}

// Per salesperson: the number of orders and the sum of TUTAR.
struct Grup {
    int adet = 0;
    double tutar = 0;
};
// The map is keyed by SATICIADI, so iteration runs in ascending QString order, and the
// grouped-grid test walks the top-level rows in exactly that order. Example: rows (A, 10), (B, 7),
// (A, 5) give A = {2, 15} and B = {1, 7}.
std::map<QString, Grup> gruplar(const LocalDataset &ds)
{
    std::map<QString, Grup> g;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        Grup &x = g[ds.text(r, alan(ds, "SATICIADI"))];
        ++x.adet;
        x.tutar += ds.number(r, alan(ds, "TUTAR"));
    }
    return g;
}

} // namespace

class TestRaporlar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void menuOpensTheReportsWindow();
    void receivedOrdersGroupedAndCollapsed();
    void soldStocksOnlyWhenAskedFor();
    void daysAreSentAsPicked_data();
    void daysAreSentAsPicked();
    void failedLoadKeepsTheRows();
    void serverThatCannotBeReached();

private:
    std::unique_ptr<Traporform> pencere();
    void goster(Traporform &w, const QDate &bas, const QDate &son);
    DatasetResult siparisler(const QDate &bas, const QDate &son);

    // The demo server the whole case talks to; control() resets it or injects faults.
    ServerProcess m_server;
    // Owns the login and the main window for the whole test case.
    std::unique_ptr<GirisliPencere> m_giris;
    // Non-owning pointer into m_giris; cleared before m_giris is reset.
    AnaPencere *m_w = nullptr;
};

void TestRaporlar::initTestCase()
{
    // As the program runs: Turkish numbers and dates.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString error;
    QVERIFY2(pencereTestiniHazirla(m_server, kKullanici, &error), qPrintable(error));
    // At login the first account of the list is chosen.
    ModalAnswer secim(
        [](QWidget *d) {
            // The callback sees other modal widgets too; only the account choice dialog is
            // answered, the rest are left alone.
            if (!qobject_cast<Tseccari *>(d))
                return;
            QTest::mouseClick(bul<QToolButton>(d, "sBitBtn2"), Qt::LeftButton);
            QTest::mouseClick(bul<QPushButton>(d, "Button1"), Qt::LeftButton);
        },
        30000, 2);
    // secim must already exist here, because the account dialog is raised while this constructor
    // logs in.
    m_giris =
        std::make_unique<GirisliPencere>(kKullanici, GirisAyarlari{.boyut = QSize(1280, 760)});
    QVERIFY2(m_giris->girdi, qPrintable(m_giris->hata));
    m_w = m_giris->w.get();
    // A positive CARINO shows that an account really was picked during login.
    QVERIFY(m_w->oturum().sbilgi().CARINO > 0);
}

void TestRaporlar::cleanupTestCase()
{
    m_w = nullptr;
    m_giris.reset();
}

void TestRaporlar::init()
{
    // Runs before every test function and every data row, undoing faults injected by
    // failedLoadKeepsTheRows and anything an earlier test changed.
    m_server.control(QStringLiteral("reset"), {});
}

std::unique_ptr<Traporform> TestRaporlar::pencere()
{
    // The form gets its own connection object, so failedLoadKeepsTheRows and
    // serverThatCannotBeReached can disturb it without touching the main window's; the main window
    // is its parent and the unique_ptr owns it.
    auto w = std::make_unique<Traporform>(m_w->oturum().clone(), m_w->oturum().snapshot(), m_w);
    w->show();
    return w;
}

void TestRaporlar::goster(Traporform &w, const QDate &bas, const QDate &son)
{
    // tarih1 is the start and tarih2 the end; they are passed in that order even when the end is
    // earlier, as in the "end before start" row.
    bul<QDateEdit>(&w, "tarih1")->setDate(bas);
    bul<QDateEdit>(&w, "tarih2")->setDate(son);
    // The tests read datasets and footers right after this click, so they expect the load to have
    // finished before mouseClick returns.
    QTest::mouseClick(bul<QPushButton>(&w, "Button1"), Qt::LeftButton);
}

DatasetResult TestRaporlar::siparisler(const QDate &bas, const QDate &son)
{
    // A second connection of the same user, so the expected rows do not travel through the form
    // under test.
    auto con = ayriBaglanti(m_server.port(), kUser, kPassword);
    con->Open();
    TServerMethods1Client client(*con);
    // Both dates go as day numbers from GunNumarasi, with a copy of the main session's account
    // info, the same inputs the form is expected to send.
    return client.RaporAlinanSiparisler(KopyaVer(m_w->oturum().sbilgi()), GunNumarasi(bas),
                                        GunNumarasi(son));
}

void TestRaporlar::menuOpensTheReportsWindow()
{
    auto *raporlarMenusu = bul<QAction>(m_w, "R1");
    QVERIFY(raporlarMenusu->isVisible());
    QCOMPARE(raporlarMenusu->text(), QStringLiteral("Raporlar"));
    QString baslik;
    bool buyuk = false, bos = false;
    QDate t1, t2;
    QString onde;
    int satir = -1;
    QString tutar, adet;
    const QDate bas = QDate::currentDate().addDays(-30);
    // The menu opens the form modally, so everything is inspected inside the callback while it is
    // up; trigger() returns only after the form closes.
    ModalAnswer cevap([&](QWidget *d) {
        auto *w = qobject_cast<Traporform *>(d);
        if (!w)
            return;
        baslik = w->windowTitle();
        buyuk = w->windowState().testFlag(Qt::WindowMaximized);
        t1 = bul<QDateEdit>(w, "tarih1")->date();
        t2 = bul<QDateEdit>(w, "tarih2")->date();
        // Before the first Göster neither the orders nor the stocks dataset holds any rows.
        bos = bul<LocalDataset>(w, "siparis")->RecordCount() == 0 &&
              bul<LocalDataset>(w, "stok")->RecordCount() == 0;
        auto *tabs = bul<QTabWidget>(w, "PageControl1");
        onde = tabs->tabText(tabs->currentIndex());
        // "Göster" over the last month, on the window the menu opened.
        goster(*w, bas, QDate::currentDate());
        satir = bul<LocalDataset>(w, "siparis")->RecordCount();
        auto *grid = bul<DataGrid>(w, "cxGrid1");
        tutar = grid->footerText(u"TUTAR");
        // The TARIH footer shows the row count, not a date.
        adet = grid->footerText(u"TARIH");
        // Closing ends the modal loop so trigger() can return.
        w->close();
    });
    raporlarMenusu->trigger();
    QVERIFY(cevap.wasAnswered());
    QCOMPARE(baslik, QStringLiteral("Raporlar"));
    QVERIFY(buyuk);
    // Both date edits start at today.
    QCOMPARE(t1, QDate::currentDate());
    QCOMPARE(t2, QDate::currentDate());
    QVERIFY(bos);
    QCOMPARE(onde, QStringLiteral("Alınan Siparişler"));
    const DatasetResult sunucu = siparisler(bas, QDate::currentDate());
    QVERIFY(sunucu->RecordCount() > 0);
    QCOMPARE(satir, sunucu->RecordCount());
    QCOMPARE(tutar, FormatFloat(kMoneyFormat, toplam(*sunucu, "TUTAR")));
    QCOMPARE(adet, QString::number(sunucu->RecordCount()));
}

void TestRaporlar::receivedOrdersGroupedAndCollapsed()
{
    const QDate bas = QDate::currentDate().addDays(-60), son = QDate::currentDate();
    const DatasetResult sunucu = siparisler(bas, son);
    const std::map<QString, Grup> beklenen = gruplar(*sunucu);
    // Needs at least three salespersons in the 60-day window, one of them kTirnakli, otherwise the
    // grouping checks prove little.
    QVERIFY2(beklenen.size() >= 3 && beklenen.count(kTirnakli), "several salespersons in the demo");

    auto w = pencere();
    goster(*w, bas, son);
    auto *grid = bul<DataGrid>(w.get(), "cxGrid1");
    auto *siparis = bul<LocalDataset>(w.get(), "siparis");
    QCOMPARE(siparis->RecordCount(), sunucu->RecordCount());
    // The dataset keeps 17 fields, though only 11 are shown and SATICIADI serves as the group
    // column.
    QCOMPARE(siparis->fieldCount(), 17);

    // The columns on screen, in their order; the salesperson heads the groups instead.
    QStringList gorunen;
    for (int c : grid->visibleColumns())
        gorunen << grid->column(c).name;
    QCOMPARE(gorunen, (QStringList{"TARIH", "VERGI", "NETTUTAR", "TUTAR", "KARGO", "TESLIM",
                                   "VEREN", "CARIKOD", "CARIADI", "DURUM", "KARGOADI"}));
    QCOMPARE(grid->groupColumns(), QStringList{QStringLiteral("SATICIADI")});

    // The totals under the grid.
    QCOMPARE(grid->footerText(u"TUTAR"), FormatFloat(kMoneyFormat, toplam(*sunucu, "TUTAR")));
    QCOMPARE(grid->footerText(u"TARIH"), QString::number(sunucu->RecordCount()));

    // One collapsed row per salesperson, in order, each with its own totals.
    GridModel *model = grid->model();
    QTreeView *view = grid->view();
    // Top level holds one group row per salesperson and nothing else.
    QCOMPARE(model->rowCount(), int(beklenen.size()));
    int r = 0;
    QModelIndex tirnakli;
    for (const auto &[satici, g] : beklenen) {
        const QModelIndex grup = model->index(r++, 0);
        QCOMPARE(model->rowKind(grup), GridModel::RowKind::Group);
        QVERIFY2(grup.data().toString().contains(satici), qPrintable(grup.data().toString()));
        QVERIFY(!view->isExpanded(grup));
        const int n = model->rowCount(grup);
        // Each group holds its orders plus one footer row, placed last. Example: 4 orders give 5
        // children, with the footer at index 4.
        QCOMPARE(n, g.adet + 1);
        const QModelIndex dip = model->index(n - 1, 0, grup);
        QCOMPARE(model->rowKind(dip), GridModel::RowKind::GroupFooter);
        QCOMPARE(model->index(n - 1, grid->columnIndex(u"TUTAR"), grup).data().toString(),
                 FormatFloat(kMoneyFormat, g.tutar));
        QCOMPARE(model->index(n - 1, grid->columnIndex(u"TARIH"), grup).data().toString(),
                 QString::number(g.adet));
        if (satici == kTirnakli)
            tirnakli = grup;
    }

    // Opened, the salesperson with quotes in the name shows the orders of the account.
    view->expand(tirnakli);
    QVERIFY(view->isExpanded(tirnakli));
    // Row 0 under the expanded group is its first order; its account name has quotes as well.
    QCOMPARE(model->index(0, grid->columnIndex(u"CARIADI"), tirnakli).data().toString(),
             QString::fromUtf8("ÖZGÜNEŞ \"ÇİFTÇİ\" OTO YEDEK PARÇA"));
    // The date of an order stands whole beside the group's indent.
    const QModelIndex tarih = model->index(0, grid->columnIndex(u"TARIH"), tirnakli);
    // The text's pixel width in the view's font must fit inside the cell, or the indent of the
    // group would cut the date.
    const int tarihGenisligi =
        QFontMetrics(view->font()).horizontalAdvance(tarih.data().toString());
    QVERIFY2(
        view->visualRect(tarih).width() > tarihGenisligi,
        qPrintable(
            QStringLiteral("%1 <= %2").arg(view->visualRect(tarih).width()).arg(tarihGenisligi)));
    // The picture at a laptop's size rather than the test screen's.
    w->setWindowState(Qt::WindowNoState);
    // Leaves the maximized state first, since resize has no visible effect on a maximized window.
    w->resize(1366, 768 - 60);
    // Lets the resize and layout take effect before the controls are checked and the window is
    // grabbed.
    QCoreApplication::processEvents();
    const QStringList adsiz = adsizKontroller(w.get());
    // On failure the message lists the unnamed controls and the whole accessibility tree.
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join('\n') + '\n' + erisimAgaci(w.get())));
    QVERIFY(w->grab().save(pngPath(QStringLiteral("sales_reports.png"))));

    // Another "Göster" collapses every group again.
    QTest::mouseClick(bul<QPushButton>(w.get(), "Button1"), Qt::LeftButton);
    // The second click reloads the same range; afterwards no top-level row may be expanded,
    // including the one opened above.
    for (int i = 0; i < model->rowCount(); ++i)
        QVERIFY(!view->isExpanded(model->index(i, 0)));
    // The other tab was not loaded.
    QCOMPARE(bul<LocalDataset>(w.get(), "stok")->RecordCount(), 0);
}

void TestRaporlar::soldStocksOnlyWhenAskedFor()
{
    const QDate bas = QDate::currentDate().addDays(-45), son = QDate::currentDate();
    auto w = pencere();
    goster(*w, bas, son);
    auto *siparis = bul<LocalDataset>(w.get(), "siparis");
    auto *stok = bul<LocalDataset>(w.get(), "stok");
    const int siparisSatiri = siparis->RecordCount();
    QVERIFY(siparisSatiri > 0);

    // Showing the tab loads nothing.
    auto *tabs = bul<QTabWidget>(w.get(), "PageControl1");
    // Switching to the stock tab alone must not start a stock load.
    tabs->setCurrentWidget(bul(w.get(), "tabstok"));
    QCoreApplication::processEvents();
    QCOMPARE(stok->RecordCount(), 0);

    auto con = ayriBaglanti(m_server.port(), kUser, kPassword);
    con->Open();
    TServerMethods1Client client(*con);
    const DatasetResult sunucu = client.RaporEnCokSatilanStoklar(
        KopyaVer(m_w->oturum().sbilgi()), GunNumarasi(bas), GunNumarasi(son));
    QVERIFY(sunucu->RecordCount() > 0);

    // With the stock tab current, Göster loads the stocks; the orders dataset must keep its rows.
    goster(*w, bas, son);
    auto *grid = bul<DataGrid>(w.get(), "cxGrid2");
    QCOMPARE(stok->RecordCount(), sunucu->RecordCount());
    for (int r = 0; r < sunucu->RecordCount(); ++r)
        QCOMPARE(stok->text(r, alan(*stok, "BARKOD")), sunucu->text(r, alan(*sunucu, "BARKOD")));
    for (const char *f : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        QCOMPARE(grid->footerText(QString::fromLatin1(f)),
                 FormatFloat(kMoneyFormat, toplam(*sunucu, f)));
    // After the load, focus sits on the first row, and this grid has no grouping.
    QCOMPARE(grid->focusedRow(), 0);
    QVERIFY(grid->groupColumns().isEmpty());
    // The received orders kept what they showed.
    QCOMPARE(siparis->RecordCount(), siparisSatiri);
}

void TestRaporlar::daysAreSentAsPicked_data()
{
    // Both values count days back from today; "end before start" gives a start of today and an end
    // 30 days earlier.
    QTest::addColumn<int>("bas"); // days before today
    QTest::addColumn<int>("son");
    QTest::newRow("one day") << 1 << 1;
    QTest::newRow("end before start") << 0 << 30;
}

void TestRaporlar::daysAreSentAsPicked()
{
    QFETCH(int, bas);
    QFETCH(int, son);
    const QDate d1 = QDate::currentDate().addDays(-bas), d2 = QDate::currentDate().addDays(-son);
    const DatasetResult sunucu = siparisler(d1, d2);
    auto w = pencere();
    goster(*w, d1, d2);
    auto *siparis = bul<LocalDataset>(w.get(), "siparis");
    auto *grid = bul<DataGrid>(w.get(), "cxGrid1");
    QCOMPARE(siparis->RecordCount(), sunucu->RecordCount());
    for (int r = 0; r < siparis->RecordCount(); ++r)
        QCOMPARE(siparis->value(r, alan(*siparis, "TARIH")).toDate(), d1);
    QCOMPARE(grid->footerText(u"TUTAR"), FormatFloat(kMoneyFormat, toplam(*sunucu, "TUTAR")));
    QCOMPARE(grid->footerText(u"TARIH"), QString::number(sunucu->RecordCount()));
    // Only the reversed range reaches this branch.
    if (d2 < d1) {
        // Not put in order: the server finds nothing, and the grid shows zero totals.
        QCOMPARE(siparis->RecordCount(), 0);
        QCOMPARE(grid->footerText(u"TUTAR"), FormatFloat(kMoneyFormat, 0));
    }
}

void TestRaporlar::failedLoadKeepsTheRows()
{
    auto w = pencere();
    goster(*w, QDate::currentDate().addDays(-30), QDate::currentDate());
    auto *siparis = bul<LocalDataset>(w.get(), "siparis");
    const int satir = siparis->RecordCount();
    QVERIFY(satir > 0);

    // The fault affects a single RaporAlinanSiparisler call, so only the next load fails.
    m_server.control(QStringLiteral("fault"), {{"operation", "RaporAlinanSiparisler"},
                                               {"mode", "error"},
                                               {"message", "Rapor şu an hazırlanamıyor"},
                                               {"times", 1}});
    // Records only messages shown from here on, so the earlier successful load adds none.
    MesajKaydi mesajlar;
    goster(*w, QDate::currentDate().addDays(-2), QDate::currentDate());
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("Rapor şu an hazırlanamıyor")),
             qPrintable(mesajlar.sonMesaj().metin));
    // The failed load leaves the rows of the previous one in place and the grid still usable.
    QCOMPARE(siparis->RecordCount(), satir);
    QVERIFY(bul<DataGrid>(w.get(), "cxGrid1")->isEnabled());
}

void TestRaporlar::serverThatCannotBeReached()
{
    // Listening picks a free local port; the probe closes at the end of the block, so nothing
    // listens on it afterwards.
    quint16 kapali = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        kapali = probe.serverPort();
    }
    std::unique_ptr<RemoteConnection> baglanti = m_w->oturum().clone();
    // Only the port differs from the main session's connection.
    baglanti->Params.Port = kapali;
    Traporform w(std::move(baglanti), m_w->oturum().snapshot(), m_w);
    w.show();
    MesajKaydi mesajlar;
    QTest::mouseClick(bul<QPushButton>(&w, "Button1"), Qt::LeftButton);
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    // The connection failure yields exactly one message, kBaglantiKurulamiyor, and the orders
    // dataset stays empty.
    QCOMPARE(mesajlar.sonMesaj().metin, kBaglantiKurulamiyor);
    QCOMPARE(bul<LocalDataset>(&w, "siparis")->RecordCount(), 0);
}

DORAVA_TEST_MAIN(TestRaporlar)
#include "test_raporlar.moc"
