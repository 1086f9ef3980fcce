// The feeds in the real main window, logged in against the demo server: what the start-up puts
// into the ticker, the banner and the tab captions, the new-items and campaign tabs, and the
// announcements tab. What the window shows is checked against the server's own answers, got on
// a connection of their own.

#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "feeds/balonsayilari.h"
#include "feeds/bannerresmi.h"
#include "feeds/duyurularsayfasi.h"
#include "feeds/ticker/smoothticker.h"
#include "feeds/yenilersayfasi.h"
#include "grid/datagrid.h"
#include "grid/gridmodel.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "ui/baglantiac.h"
#include "ui/callfailure.h"
#include "ui/errorreport.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kDemo{QStringLiteral("FEEDS-PC-3")};
const DemoKullanicisi kBayi4{QStringLiteral("FEEDS-PC-4"), QStringLiteral("BAYI4"),
                             QStringLiteral("1234"), 4};
// Logged in at a usual size; the test shows the window when it is ready to look.
const GirisAyarlari kSonraGosterilen{.boyut = QSize(1366, 768), .goster = false};

// The server's answer to one call, on a connection apart from the window's.
template <class Call> auto sunucuya(const ServerProcess &server, Call call)
{
    auto c = ayriBaglanti(server.port(), QStringLiteral("DEMO"), QStringLiteral("1234"));
    c->Open();
    TServerMethods1Client client(*c);
    return call(client);
}

void resimKaydet(QWidget &w, const QString &file)
{
    QVERIFY(w.grab().save(ekranGoruntusuYolu(file)));
}

} // namespace

class TestFeedsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startupFillsTickerBannerAndBadges();
    void newItemsAndCampaignTabs_data();
    void newItemsAndCampaignTabs();
    void failedTabLoadKeepsTheStartupCount();
    void announcementsShowTheirWholeText();
    void typeFourHasNoCampaignTab();
    void serverGoneAfterLoginShowsOneMessagePerFeed();

private:
    ServerProcess m_server;
};

void TestFeedsWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QString error;
    QVERIFY2(pencereTestiniHazirla(m_server, kDemo, &error, {}, std::chrono::milliseconds(5)),
             qPrintable(error));
}

void TestFeedsWindow::init()
{
    m_server.control(QStringLiteral("reset"), {});
    // A test may have pointed the program at a server of its own.
    sunucuyaBagla(m_server.port());
}

void TestFeedsWindow::startupFillsTickerBannerAndBadges()
{
    GirisliPencere p(kDemo, kSonraGosterilen);
    QVERIFY2(p.girdi, qPrintable(p.hata));
    QVERIFY(p.goster());
    auto *ticker = bul<TSmoothTicker>(p.w.get(), "kayanyazi");
    auto *banner = bul<BannerResmi>(p.w.get(), "RxGIFAnimator1");

    // The ticker: the server's text as one HTML item, scrolling.
    const QString text = sunucuya(m_server, [](auto &c) { return c.KayanYaziGetir(); });
    QTRY_COMPARE_WITH_TIMEOUT(ticker->Items().Count(), 1, 10000);
    QCOMPARE(ticker->Items().Items(0)->Text(), text);
    QCOMPARE(ticker->Items().Items(0)->Style(), tsHTML);
    QVERIFY(ticker->Active());
    const int offset = ticker->NewestOffset();
    QTRY_VERIFY(ticker->NewestOffset() > offset + 5);

    // The banner: the server's picture, moving.
    QTRY_VERIFY_WITH_TIMEOUT(banner->resimVar(), 10000);
    qint64 size = 0;
    const QByteArray gif = sunucuya(m_server, [&size](auto &c) {
        ByteStream s = c.BannerResimVer(size);
        return s.bytes();
    });
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    QCOMPARE(banner->gorunenKare().size(), reader.size());
    QVERIFY(banner->hareketli());
    QCOMPARE(banner->width(), 409);
    QCOMPARE(banner->height(), 73);
    QVERIFY(!banner->accessibleName().isEmpty());

    // The five counts, as the server gives them for this session.
    const DatasetResult counts = sunucuya(
        m_server, [&p](auto &c) { return c.BalonGetir(KopyaVer(p.w->oturum().sbilgi())); });
    const BalonYazilari expected = BalonSatiri(*counts, 0);
    const char *pages[] = {"ssepet", "syeniler", "skampanyali", "sTabSheetduyuru", "sTabbakiyeler"};
    for (int i = 0; i < kBalonSayisi; ++i) {
        QVERIFY(expected[size_t(i)]);
        QTRY_COMPARE(sekmeBasligi(*p, pages[i]), *expected[size_t(i)]);
    }
    // Real counts, so the badges are there to see.
    QVERIFY(!sekmeBasligi(*p, "syeniler").startsWith(QLatin1String("0=")));
    QTest::qWait(1500); // the ticker's text well in, for the picture
    resimKaydet(*p.w, QStringLiteral("feeds-mainwindow.png"));
}

void TestFeedsWindow::newItemsAndCampaignTabs_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("grid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("campaign");
    QTest::newRow("new items") << QByteArray("syeniler") << QByteArray("cxGrid6") << "Yeni Stoklar"
                               << false;
    QTest::newRow("campaign") << QByteArray("skampanyali") << QByteArray("cxkampanyali")
                              << "Kampanyalı" << true;
}

void TestFeedsWindow::newItemsAndCampaignTabs()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, grid);
    QFETCH(QString, title);
    QFETCH(bool, campaign);
    GirisliPencere p(kDemo, kSonraGosterilen);
    QVERIFY2(p.girdi, qPrintable(p.hata));
    QVERIFY(p.goster());
    const DatasetResult rows = sunucuya(m_server, [&](auto &c) {
        const TSonucBilgisi &r = p.w->oturum().sbilgi();
        return campaign ? c.KampanyaliVer2(r.CARINO, r.MusteriTipi) : c.YenilerVer2(r.CARINO);
    });
    QVERIFY(rows->RecordCount() > 0);

    auto *sayfa = bul<TanitimSayfasi>(p.w.get(), page.constData());
    auto *g = bul<DataGrid>(p.w.get(), grid.constData());
    QSignalSpy loaded(sayfa, &ListPage::loaded);
    sekmeyeGec(*p, page.constData());
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
    QCOMPARE(g->dataset()->RecordCount(), rows->RecordCount());
    QCOMPARE(sekmeBasligi(*p, page.constData()),
             QString::number(rows->RecordCount()) + QLatin1Char('=') + title);
    // The server's rows, in its order, money in the money format.
    const int adi = g->dataset()->fieldIndex(u"ADI");
    for (int r = 0; r < rows->RecordCount(); ++r)
        QCOMPARE(g->dataset()->text(r, adi), rows->text(r, rows->fieldIndex(u"ADI")));
    const int net = g->dataset()->fieldIndex(u"NETFIYAT");
    QCOMPARE(g->dataset()->field(net).displayFormat, QStringLiteral("#,###,##0.00"));
    QVERIFY(g->isEnabled());
    QVERIFY(!bul(p.w.get(), campaign ? "gifkampanyali" : "gifyeniler")->isVisible());
    resimKaydet(*p.w, QStringLiteral("feeds-%1.png").arg(QString::fromLatin1(page)));

    // Every showing loads again.
    sekmeyeGec(*p, "sstoklistesi");
    sekmeyeGec(*p, page.constData());
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);

    // A double-click or Enter on a row tells which item the user chose; the item window it
    // opens is left with "Vazgeç".
    QSignalSpy chosen(sayfa, &TanitimSayfasi::satirSecildi);
    const auto vazgec = [](QWidget *d) {
        if (d->inherits("dorava::Tstokayarinti"))
            pressButton(d, QStringLiteral("Vazgeç"));
    };
    QTreeView *view = g->view();
    const QRect second = view->visualRect(g->model()->indexOfSourceRow(1, 0));
    {
        ModalAnswer pencere(vazgec);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(pencere.wasAnswered());
    }
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    g->setFocusedRow(0);
    view->setFocus();
    {
        ModalAnswer pencere(vazgec);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(pencere.wasAnswered());
    }
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 0);
}

void TestFeedsWindow::failedTabLoadKeepsTheStartupCount()
{
    MesajKaydi errors;
    GirisliPencere p(kDemo, kSonraGosterilen);
    QVERIFY2(p.girdi, qPrintable(p.hata));
    QVERIFY(p.goster());
    QTRY_VERIFY_WITH_TIMEOUT(sekmeBasligi(*p, "syeniler").contains(QLatin1Char('=')), 10000);
    const QString startup = sekmeBasligi(*p, "syeniler");
    m_server.control(QStringLiteral("fault"),
                     {{QStringLiteral("operation"), QStringLiteral("YenilerVer2")},
                      {QStringLiteral("mode"), QStringLiteral("error")},
                      {QStringLiteral("message"), QStringLiteral("Liste hazırlanamadı")},
                      {QStringLiteral("times"), 1}});
    auto *sayfa = bul<YenilerSayfasi>(p.w.get(), "syeniler");
    QSignalSpy failed(sayfa, &ListPage::loadFailed);
    sekmeyeGec(*p, "syeniler");
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QCOMPARE(errors.hataRaporlari().size(), 1);
    QVERIFY(errors.hataRaporlari().at(0).contains(QStringLiteral("Liste hazırlanamadı")));
    QCOMPARE(sekmeBasligi(*p, "syeniler"), startup);
}

void TestFeedsWindow::announcementsShowTheirWholeText()
{
    GirisliPencere p(kDemo, kSonraGosterilen);
    QVERIFY2(p.girdi, qPrintable(p.hata));
    QVERIFY(p.goster());
    const DatasetResult rows = sunucuya(m_server, [](auto &c) { return c.DuyuruVer(); });
    QVERIFY(rows->RecordCount() > 1);
    auto *sayfa = bul<DuyurularSayfasi>(p.w.get(), "sTabSheetduyuru");
    auto *g = bul<DataGrid>(p.w.get(), "cxGridduyuru");
    QCOMPARE(g->accessibleName(), QStringLiteral("Duyurular"));
    QTRY_VERIFY_WITH_TIMEOUT(sekmeBasligi(*p, "sTabSheetduyuru").contains(QLatin1Char('=')), 10000);
    const QString caption = sekmeBasligi(*p, "sTabSheetduyuru");
    QSignalSpy loaded(sayfa, &ListPage::loaded);
    sekmeyeGec(*p, "sTabSheetduyuru");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
    QCOMPARE(g->dataset()->RecordCount(), rows->RecordCount());
    QCOMPARE(sekmeBasligi(*p, "sTabSheetduyuru"), caption); // the list leaves the caption alone
    QCOMPARE(g->visibleColumns().size(), 1);
    QCOMPARE(g->column(g->visibleColumns().at(0)).headerText(), QStringLiteral("Duyurular"));

    // Each row is at least as tall as its whole text laid out at the column's width.
    QTreeView *view = g->view();
    const int field = rows->fieldIndex(u"DUYURU");
    int pictureRow = -1;
    for (int r = 0; r < rows->RecordCount(); ++r) {
        const QString html = rows->text(r, field);
        if (html.contains(QLatin1String("<img")))
            pictureRow = r;
        QTextDocument doc;
        doc.setDefaultFont(g->font());
        doc.setHtml(QString(html).remove(QRegularExpression(QStringLiteral("<img[^>]*>"))));
        doc.setTextWidth(g->columnWidth(g->visibleColumns().at(0)) - 8);
        const int height = view->visualRect(g->model()->indexOfSourceRow(r, 0)).height();
        QVERIFY2(
            height >= int(doc.size().height()) - 4,
            qPrintable(QStringLiteral("%1: %2 < %3").arg(r).arg(height).arg(doc.size().height())));
    }
    // The picture an announcement embeds comes from the web site, and its row makes room.
    QVERIFY(pictureRow >= 0);
    QVERIFY(!sayfa->resimler().value(QStringLiteral("resimgoster.ashx?id=3")).isNull());
    QVERIFY(view->visualRect(g->model()->indexOfSourceRow(pictureRow, 0)).height() >= 120);

    // A chosen row stays marked when the focus goes elsewhere.
    g->setFocusedRow(1);
    view->setFocus();
    bul<QLineEdit>(p.w.get(), "araedit")->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(g->focusedRow(), 1);
    QVERIFY(view->selectionModel()->isRowSelected(view->currentIndex().row(),
                                                  view->currentIndex().parent()));
    resimKaydet(*p.w, QStringLiteral("feeds-duyurular.png"));
}

void TestFeedsWindow::typeFourHasNoCampaignTab()
{
    ServerProcess server;
    QString error;
    QVERIFY2(server.start(kayitArgumanlari(kBayi4), &error), qPrintable(error));
    sunucuyaBagla(server.port());
    GirisliPencere p(kBayi4, kSonraGosterilen);
    QVERIFY2(p.girdi, qPrintable(p.hata));
    QVERIFY(p.goster());
    auto *tabs = bul<QTabWidget>(p.w.get(), "sPageControl1");
    QCOMPARE(tabs->indexOf(bul(p.w.get(), "skampanyali")), -1);
    // The start-up counts reach the other tabs, and bring the campaign tab nowhere.
    QTRY_VERIFY_WITH_TIMEOUT(
        sekmeBasligi(*p, "sTabbakiyeler").endsWith(QLatin1String("=Bakiyeler")), 10000);
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY(!tabs->tabText(i).contains(QLatin1String("Kampanyalı")));
    // The new-items tab works, without the campaign columns.
    QSignalSpy loaded(bul<YenilerSayfasi>(p.w.get(), "syeniler"), &ListPage::loaded);
    sekmeyeGec(*p, "syeniler");
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
    auto *g = bul<DataGrid>(p.w.get(), "cxGrid6");
    QVERIFY(g->dataset()->RecordCount() > 0);
    QVERIFY(!g->isColumnVisible(g->columnIndex(u"K")));
    QVERIFY(!g->isColumnVisible(g->columnIndex(u"KAMPFIYAT")));
}

void TestFeedsWindow::serverGoneAfterLoginShowsOneMessagePerFeed()
{
    // The server goes away as the login is accepted, before the feeds ask it anything.
    GirisAyarlari ayarlar = kSonraGosterilen;
    ayarlar.kabulde = [this] {
        m_server.control(QStringLiteral("handshake"), {{QStringLiteral("refuse"), true}});
    };
    GirisliPencere p(kDemo, ayarlar);
    QVERIFY2(p.girdi, qPrintable(p.hata));
    // One message per feed, one after the other: never two on the screen at once. A message
    // stays open a while, its event loop running as a dialog's would: a second one shown
    // meanwhile would come in while the first is still open.
    MesajKaydi messages;
    int open = 0;
    int mostAtOnce = 0;
    messages.gosterilince = [&](const GosterilenMesaj &) {
        mostAtOnce = std::max(mostAtOnce, ++open);
        QTest::qWait(100);
        --open;
    };
    QVERIFY(p.goster());
    QTRY_COMPARE_WITH_TIMEOUT(messages.mesajlar().size(), 3, 15000);
    QCOMPARE(mostAtOnce, 1);
    for (const GosterilenMesaj &m : messages.mesajlar())
        QCOMPARE(m.metin, kBaglantiKurulamiyor);
    QCOMPARE(bul<QLabel>(p.w.get(), "kullanicilbl")->text(), QStringLiteral("DEMO"));
    QCOMPARE(bul<TSmoothTicker>(p.w.get(), "kayanyazi")->Items().Count(), 0);
    QVERIFY(!bul<BannerResmi>(p.w.get(), "RxGIFAnimator1")->resimVar());
    QCOMPARE(sekmeBasligi(*p, "ssepet"), QStringLiteral("Sepet"));
    QCOMPARE(sekmeBasligi(*p, "sTabbakiyeler"), QStringLiteral("Bakiyeler"));
}

DORAVA_TEST_MAIN(TestFeedsWindow)
#include "test_feedswindow.moc"
