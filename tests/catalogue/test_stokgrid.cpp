// The stock grid: its column table, the wide and narrow layouts and the price information cell.

#include "catalogue/stokgrid.h"
#include "catalogue/stoksayfasi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "session/settings.h"
#include "tests/catalogue/stokfixture.h"
#include "tests/remote/stubserver.h"
#include "ui/sessioncontext.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTreeView>
#include <QtTest>

#include <atomic>

using namespace dorava;

namespace {

// Categories a column is sorted into by how it presents its values, so the expected table below
// can state each column's kind in one word.
enum Sunum { Metin, Durum, Resim, EvetHayir, Cizim };

// Classifies a grid column: an unbound column is drawn (Cizim); any column that is not a value
// list is plain text (Metin); a value list of six entries is the status column (Durum); any other
// value list is the picture column if its first entry's description reads "Var", else a yes/no
// column. The checks run in this order, so an unbound column counts as drawn whatever its
// presentation.
Sunum sunum(const GridColumn &c)
{
    if (c.isUnbound())
        return Cizim;
    if (c.presentation != ColumnPresentation::ValueList)
        return Metin;
    if (c.valueList.size() == 6)
        return Durum;
    // Relies on the list having at least one entry; constFirst on an empty list is undefined.
    return c.valueList.constFirst().description == QLatin1String("Var") ? Resim : EvetHayir;
}

// Bounding box of the pixels in `rect` that differ from `background`.
QRect murekkep(const QImage &img, const QRect &rect, QColor background)
{
    // A default QRect is null, and uniting it with the first 1x1 pixel rectangle yields that
    // pixel, so the box grows from nothing; if every pixel matches the background the result stays
    // empty, which the callers test with isEmpty.
    QRect box;
    // Both bounds are inclusive because QRect::bottom and right name the last row and column, not
    // one past them; every pixel is read through pixelColor, so the scan costs width times height
    // calls.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (img.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestStokGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // One row per column, in the order StokGridAyarla is expected to create them; a row's index is
    // its position in the table, so inserting or moving a column means moving its row here too.
    void kolonlar_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("offered");
        // The presentation kind travels as an int, so the data column needs no metatype registered
        // for the local enum.
        QTest::addColumn<int>("presentation");
        const struct {
            const char *name;
            const char *caption;
            int weight;
            bool visible;
            bool offered;
            Sunum sunum;
        } rows[] = {
            {"DURUM", "Durum", 1, true, true, Durum},
            {"OEM1", "Oem1", 2, true, true, Metin},
            {"OEM2", "Oem2", 2, true, true, Metin},
            {"OEM3", "Oem3", 2, true, true, Metin},
            {"ADI", "Açıklama", 3, true, true, Metin},
            {"BARKOD", "Barkod", 2, false, true, Metin},
            {"OEM4", "Oem4", 2, false, true, Metin},
            {"STOK_STOKNO", "", 1, false, false, Metin},
            {"FINISHKOD", "Finish Kod", 2, true, true, Metin},
            {"URETICIKODU", "Üretici Kod", 2, false, true, Metin},
            {"RESIM", "Resim", 1, false, true, Resim},
            {"BARKOD_BARKODNO", "", 1, false, false, Metin},
            {"DIGERADI", "Diğer Adı", 3, false, true, Metin},
            {"DPKOD", "", 2, false, false, Metin},
            {"OEMNO", "Oem No", 2, false, true, Metin},
            {"BIRIM", "Birim", 1, false, true, Metin},
            {"MARKA", "Marka", 2, true, true, Metin},
            {"MODEL", "Model", 2, true, true, Metin},
            {"ANAGRUP", "Ana Grup", 2, false, true, Metin},
            {"OZELKOD", "Özel Kod", 2, false, true, Metin},
            {"KALAN", "", 1, false, false, Metin},
            {"PKOD", "", 1, false, false, Metin},
            {"KDV", "", 1, false, true, Metin},
            {"ALINANSIPARIS", "", 1, false, false, Metin},
            {"VERILENSIPARIS", "", 1, false, false, Metin},
            {"LISTEFIYAT1", "Liste Fiyatı", 2, true, true, Metin},
            {"KAMPFIYAT", "Kampanyalı Fiyat", 2, true, true, Metin},
            {"FIYAT", "Liste Fiyatı", 2, false, true, Metin},
            {"Y", "Yeni", 1, true, true, EvetHayir},
            {"K", "Kampanyalı", 1, true, true, EvetHayir},
            {"INDIRIMYAZI", "İndirim Oran", 2, true, true, Metin},
            {"NETFIYAT", "Net Fiyatı", 2, true, true, Metin},
            {"KDVDAHIL", "KDV Dahil Fiyat", 3, true, true, Metin},
            {"cxGrid1DBTableView1FiyatBilgisi", "Fiyat Bilgisi", 2, false, true, Cizim},
        };
        // Counts rows as they are added; after the loop it equals the number of columns, 34, which
        // the closing row uses as the expected column count.
        int index = 0;
        for (const auto &r : rows)
            QTest::newRow(r.name) << index++ << QString::fromLatin1(r.name)
                                  << QString::fromUtf8(r.caption) << r.weight << r.visible
                                  << r.offered << int(r.sunum);
        // No column beyond the table.
        QTest::newRow("(end)") << index << QString() << QString() << 0 << false << false << 0;
    }

    void kolonlar()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, weight);
        QFETCH(bool, visible);
        QFETCH(bool, offered);
        QFETCH(int, presentation);
        DataGrid grid;
        StokGridAyarla(grid);
        // An empty name marks the closing row, which checks only that the grid holds no column
        // past the table.
        if (name.isEmpty()) {
            QCOMPARE(grid.columnCount(), index);
            return;
        }
        QCOMPARE(grid.columnIndex(name), index);
        const GridColumn &c = grid.column(index);
        QCOMPARE(c.name, name);
        QCOMPARE(c.caption, caption);
        QCOMPARE(c.weight, weight);
        QCOMPARE(grid.isColumnVisible(index), visible);
        QCOMPARE(c.offered(), offered);
        QCOMPARE(int(sunum(c)), presentation);
        // Any bound, left-aligned text column must wrap its words; centred or right-aligned text
        // columns and drawn columns are not held to this.
        if (c.presentation == ColumnPresentation::Text && !c.isUnbound() &&
            c.alignment & Qt::AlignLeft)
            QVERIFY2(c.wordWrap, "text columns wrap");
    }

    void gorunum()
    {
        DataGrid grid;
        StokGridAyarla(grid);
        QCOMPARE(grid.objectName(), QStringLiteral("cxGrid1DBTableView1"));
        QCOMPARE(grid.view()->font().family(), QStringLiteral("Arial"));
        QCOMPARE(grid.view()->font().pixelSize(), 13);
        QCOMPARE(grid.headerHeight(), 40);
        QCOMPARE(grid.rowHeight(), 40);
        // Only the net price column carries its own font; grid.column returns a column whose font
        // is optional, so has_value is checked before the font is read.
        const GridColumn &net = grid.column(grid.columnIndex(u"NETFIYAT"));
        QVERIFY(net.font.has_value());
        QCOMPARE(net.font->family(), QStringLiteral("Tahoma"));
        QCOMPARE(net.font->pixelSize(), 15);
        QVERIFY(net.font->bold());
        QCOMPARE(grid.column(grid.columnIndex(u"INDIRIMYAZI")).alignment, Qt::AlignCenter);
        QCOMPARE(grid.column(grid.columnIndex(u"DURUM")).valueList.size(), 6);
        QVERIFY(grid.column(grid.columnIndex(u"DURUM")).alignment & Qt::AlignHCenter);

        // The footer counts the rows under "Oem1", and follows the filter.
        LocalDataset ds;
        // Three fixture rows, each giving list price, campaign price, net price and price with
        // VAT.
        test::stokDoldur(ds, {{10, 0, 9, 10.8}, {20, 15, 14, 16.8}, {30, 0, 25, 30}});
        grid.setDataset(&ds);
        QCOMPARE(grid.footerText(u"OEM1"), QStringLiteral("3"));
        // Filtering the brand column down to one value leaves one of the three rows, and the
        // footer under Oem1 must count only that row.
        grid.setColumnFilter(u"MARKA", {QStringLiteral("MARKA-1")});
        QCOMPARE(grid.footerText(u"OEM1"), QStringLiteral("1"));
    }

    // Grid 1030 pixels wide: (1030 - 30) / 29 visible weights = 34 in the wide layout; the
    // narrow one swaps 9 weights of price columns for the 2 of "Fiyat Bilgisi": 1000 / 22 = 45.
    void yerlesim_data()
    {
        // The window width drives the switch: 1152 and below gives the narrow layout, 1153 and
        // above the wide one.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("unit");
        QTest::newRow("1152 is narrow") << 1152 << false << 45;
        QTest::newRow("1153 is wide") << 1153 << true << 34;
        QTest::newRow("small window") << 800 << false << 45;
        QTest::newRow("large window") << 1920 << true << 34;
    }

    void yerlesim()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);
        QFETCH(int, unit);
        DataGrid grid;
        StokGridAyarla(grid);
        // The grid is sized to 1030, so 1000 pixels are shared out after the 30 held back; every
        // unit below is 1000 divided by the visible weights, rounded down.
        grid.resize(1030, 500);
        // Start from the opposite layout so that every switch is seen.
        StokKolonlariAyarla(grid, wide ? 800 : 1920);
        StokKolonlariAyarla(grid, windowWidth);

        // The four price columns are shown only in the wide layout; the narrow one hides them and
        // shows the single price information column instead.
        for (const char *price : {"KDVDAHIL", "NETFIYAT", "KAMPFIYAT", "LISTEFIYAT1"})
            QCOMPARE(grid.isColumnVisible(grid.columnIndex(QString::fromLatin1(price))), wide);
        const int bilgi = grid.columnIndex(kFiyatBilgisiKolonu);
        QCOMPARE(grid.isColumnVisible(bilgi), !wide);
        // Narrow rows are 100 pixels high so the four lines of price information fit in one cell.
        QCOMPARE(grid.rowHeight(), wide ? 40 : 100);

        // Each weighted column is its weight times the unit: at 1920 the wide unit is 34, so
        // Açıklama, of weight 3, is 102 pixels.
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"DURUM")), unit);
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"ADI")), 3 * unit);
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"MARKA")), 2 * unit);
        // In the narrow layout the first and third Oem columns take a fixed 80 pixels instead of
        // their weighted share.
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"OEM1")), wide ? 2 * unit : 80);
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"OEM3")), wide ? 2 * unit : 80);
        if (wide)
            QCOMPARE(grid.columnWidth(grid.columnIndex(u"KDVDAHIL")), 3 * unit);
        else
            QCOMPARE(grid.columnWidth(bilgi), 150);
    }

    // A column the user shows through the chooser takes its share in the next layout.
    void yerlesimKullaniciKolonu()
    {
        DataGrid grid;
        StokGridAyarla(grid);
        grid.resize(1030, 500);
        // With Barkod shown, 29 visible weights become 31; 1000 / 31 is 32.26, kept as 32, so
        // Barkod, of weight 2, gets 64.
        grid.setColumnVisible(u"BARKOD", true); // 29 + 2 = 31 weights: 1000 / 31 = 32
        StokKolonlariAyarla(grid, 1300);
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"BARKOD")), 64);
        QCOMPARE(grid.columnWidth(grid.columnIndex(u"DURUM")), 32);
    }

    // Resizing lays the stock page's columns out by the window's width, but not while a search
    // fills the list.
    void boyutlandirma()
    {
        test::StubServer stub;
        std::atomic<bool> release = false;
        // Requests to the admin path answer at once; every other request blocks until release is
        // set, which keeps the page in its loading state for as long as the test needs.
        stub.setHandler([&](const test::StubRequest &r) {
            if (r.path.contains("DSAdmin"))
                return test::StubReply{200, R"({"result":["x"]})"};
            // The handler polls an atomic flag, so it sees the value the test thread stores
            // without a data race.
            while (!release)
                QThread::msleep(5);
            return test::StubReply{200, R"({"result":[{"table":[]}]})"};
        });
        // Settings left at their defaults; the stub server supplies the connection settings for
        // the load below.
        SessionContext oturum{ProgramSettings{}};
        QWidget window;
        auto *page = new StokSayfasi(oturum, &window);
        DataGrid *grid = page->grid();
        window.resize(1300, 600);
        page->setGeometry(0, 0, 1030, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(grid->rowHeight(), 40);
        // At a window width of 1300 the wide layout applies and the status column gets one unit of
        // 34.
        QCOMPARE(grid->columnWidth(grid->columnIndex(u"DURUM")), 34);

        window.resize(1000, 600);
        page->resize(1000, 500);
        // QTRY_COMPARE processes events while it waits, so a layout done in response to the resize
        // has time to arrive.
        QTRY_COMPARE(grid->rowHeight(), 100);
        QVERIFY(grid->isColumnVisible(grid->columnIndex(kFiyatBilgisiKolonu)));

        RemoteConnection bagc(stub.settings());
        // Starts a stock search answered by the blocking handler, so the page is still loading
        // during the resize that follows.
        QVERIFY(page->load(bagc, TSonucBilgisi::Create(),
                           [](TServerMethods1Client &c, const TSonucBilgisi &) {
                               return c.StokAraGetir(QStringLiteral("FIL"), nullptr);
                           }));
        window.resize(1300, 600);
        page->resize(1030, 500);
        // Gives the resize time to be handled; the layout must still be the narrow one, since no
        // switch happens while the list is filled.
        QTest::qWait(50);
        QCOMPARE(grid->rowHeight(), 100);
        QVERIFY(!grid->isColumnVisible(grid->columnIndex(u"NETFIYAT")));
        // Unblocks the pending request and waits for the load to end, so the stub and page are not
        // torn down with a request still in flight.
        release = true;
        QTRY_VERIFY(!page->isLoading());
    }

    void fiyatBilgisiMetni_data()
    {
        QTest::addColumn<double>("kampanya");
        QTest::addColumn<QString>("expected");
        // Each line ends with a newline, the last one included; the list, net and VAT-inclusive
        // prices are always present.
        QTest::newRow("no campaign price")
            << 0.0
            << QStringLiteral("Liste Fiyatı: 1.234,50\nNetFiyat: 987,65\nKDV li Fiyat: 1.185,18\n");
        // A positive campaign price adds its own line after the list price.
        QTest::newRow("campaign price")
            << 1100.0
            << QStringLiteral("Liste Fiyatı: 1.234,50\nKampanyalı Fiyat: 1.100,00\n"
                              "NetFiyat: 987,65\nKDV li Fiyat: 1.185,18\n");
        // A negative campaign price is treated as no campaign: the line is left out exactly as for
        // zero.
        QTest::newRow("negative campaign price is none")
            << -5.0
            << QStringLiteral("Liste Fiyatı: 1.234,50\nNetFiyat: 987,65\nKDV li Fiyat: 1.185,18\n");
    }

    void fiyatBilgisiMetni()
    {
        QFETCH(double, kampanya);
        QFETCH(QString, expected);
        LocalDataset ds;
        test::stokDoldur(ds, {{1234.5, kampanya, 987.65, 1185.18}});
        QCOMPARE(FiyatBilgisiMetni(ds, 0), expected);

        // Search, filter and export see the same lines.
        DataGrid grid;
        StokGridAyarla(grid);
        grid.setDataset(&ds);
        // The grid's cell text is the same text without the trailing newline, which is what
        // search, filtering and export read.
        QCOMPARE(grid.cellText(0, grid.columnIndex(kFiyatBilgisiKolonu)), expected.trimmed());
    }

    // A packet without the price fields, or with nulls, gives zeros rather than a crash.
    void fiyatBilgisiEksikAlanlar()
    {
        LocalDataset ds;
        // The packet lacks the VAT-inclusive price field entirely and has a null net price.
        ds.beginFill({FieldDef(QStringLiteral("LISTEFIYAT1"), FieldType::Float),
                      FieldDef(QStringLiteral("NETFIYAT"), FieldType::Float)},
                     1);
        ds.fillNumber(0, 0, 5);
        ds.fillNull(0, 1);
        ds.endFill();
        // Both the missing field and the null value print as 0,00, while the list price of 5 still
        // prints with two decimals.
        QCOMPARE(FiyatBilgisiMetni(ds, 0),
                 QStringLiteral("Liste Fiyatı: 5,00\nNetFiyat: 0,00\nKDV li Fiyat: 0,00\n"));
    }

    void fiyatBilgisiCizimi_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("visualIndex");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("ink");
        // Visual index 0 takes the odd colour and index 1 the even colour; a selected cell takes
        // the selection colours whatever its index.
        QTest::newRow("odd") << false << 0 << QColor(250, 240, 200) << QColor(0, 0, 0);
        QTest::newRow("even") << false << 1 << QColor(200, 240, 250) << QColor(0, 0, 0);
        QTest::newRow("selected") << true << 1 << QColor(20, 60, 160) << QColor(255, 255, 255);
    }

    void fiyatBilgisiCizimi()
    {
        QFETCH(bool, selected);
        QFETCH(int, visualIndex);
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        GridStyle style;
        style.contentOdd = QColor(250, 240, 200);
        style.contentEven = QColor(200, 240, 250);
        style.selection = QColor(20, 60, 160);
        style.selectionText = QColor(255, 255, 255);
        style.text = QColor(0, 0, 0);

        LocalDataset ds;
        test::stokDoldur(ds, {{1234.5, 1100, 987.65, 1185.18}});
        // The outside colour matches none of the state colours, so any paint that spills past the
        // cell rectangle would show.
        const QColor outside(1, 2, 3);
        QImage img(400, 200, QImage::Format_ARGB32);
        img.fill(outside);
        GridDrawCell cell;
        cell.rect = QRect(20, 20, 360, 140);
        cell.dataset = &ds;
        cell.sourceRow = 0;
        cell.visualIndex = visualIndex;
        cell.selected = selected;
        cell.style = &style;
        cell.font = QFont(QStringLiteral("DejaVu Sans"));
        cell.font.setPixelSize(13);
        {
            QPainter p(&img);
            fiyatBilgisiHucresiniCiz(p, cell);
        }
        // The whole cell is filled, nothing outside it.
        QCOMPARE(img.pixelColor(cell.rect.topLeft()), background);
        // rect.bottomRight is the last pixel inside the cell, so it must be filled; the next pixel
        // past it must keep the outside colour.
        QCOMPARE(img.pixelColor(cell.rect.bottomRight()), background);
        QCOMPARE(img.pixelColor(cell.rect.left() - 1, cell.rect.top()), outside);
        QCOMPARE(img.pixelColor(cell.rect.right() + 1, cell.rect.bottom()), outside);
        QCOMPARE(img.pixelColor(cell.rect.left(), cell.rect.top() - 1), outside);

        // The text: inside the 10-pixel margins, flush right, in the middle vertically.
        const QRect ink_ = murekkep(img, cell.rect, background);
        QVERIFY(!ink_.isEmpty());
        QVERIFY2(ink_.left() >= cell.rect.left() + 10, "left margin");
        QVERIFY2(ink_.right() <= cell.rect.right() - 10, "right margin");
        // Right alignment is allowed up to 4 pixels of slack inside the 10-pixel margin, for the
        // side bearing of the last glyph.
        QVERIFY2(ink_.right() >= cell.rect.right() - 14, "right-aligned");
        // The lines are shorter than the cell, so flush-right text should leave more than 60
        // pixels empty on the left.
        QVERIFY2(ink_.left() > cell.rect.left() + 60, "short lines stay on the right");
        QVERIFY2(qAbs(ink_.center().y() - cell.rect.center().y()) <= 4, "vertically centred");
        // Four lines of about 15 pixels.
        QVERIFY(ink_.height() > 45 && ink_.height() < 75);
        // In the text colour of the state.
        bool hasInk = false;
        // Stops at the first pixel in exactly the expected text colour; anti-aliased pixels in
        // between do not count.
        for (int y = ink_.top(); y <= ink_.bottom() && !hasInk; ++y)
            for (int x = ink_.left(); x <= ink_.right() && !hasInk; ++x)
                hasInk = img.pixelColor(x, y) == ink;
        QVERIFY(hasInk);
    }

    // A narrow cell wraps the long lines instead of cutting them at the left edge.
    void fiyatBilgisiKaydirma()
    {
        LocalDataset ds;
        test::stokDoldur(ds, {{1234.5, 0, 987.65, 1185.18}});
        GridStyle style;
        QImage wide(400, 300, QImage::Format_ARGB32), narrow(400, 300, QImage::Format_ARGB32);
        GridDrawCell cell;
        cell.dataset = &ds;
        cell.sourceRow = 0;
        cell.style = &style;
        cell.font = QFont(QStringLiteral("DejaVu Sans"));
        cell.font.setPixelSize(13);
        // Draws the same record into a cell of the given width and returns the ink box measured
        // against the background the cell itself reports for its state, here the default style.
        auto draw = [&](QImage &img, int width) {
            img.fill(Qt::gray);
            cell.rect = QRect(0, 0, width, 300);
            QPainter p(&img);
            fiyatBilgisiHucresiniCiz(p, cell);
            p.end();
            return murekkep(img, cell.rect, cell.background());
        };
        const QRect a = draw(wide, 380);
        const QRect b = draw(narrow, 110);
        // At 110 pixels the long lines no longer fit and must wrap, so the text is more than 20
        // pixels taller than at 380.
        QVERIFY2(b.height() > a.height() + 20, "more lines when narrow");
        // The left margin still holds when narrow: wrapped lines start no further left than 10
        // pixels.
        QVERIFY(b.left() >= 10);
    }

    // Drawn by the grid itself in the narrow layout.
    void fiyatBilgisiGridde()
    {
        LocalDataset ds;
        test::stokDoldur(ds, {{10, 0, 9, 10.8}, {20, 15, 14, 16.8}, {30, 0, 25, 30}});
        DataGrid grid;
        StokGridAyarla(grid);
        GridStyle style;
        style.contentOdd = QColor(250, 240, 200);
        style.contentEven = QColor(200, 240, 250);
        style.selection = QColor(20, 60, 160);
        grid.setGridStyle(style);
        grid.setDataset(&ds);
        grid.resize(1030, 600);
        // A window width of 1000 selects the narrow layout, so the price information column is
        // shown and rows are 100 pixels tall.
        StokKolonlariAyarla(grid, 1000);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Focusing row 0 paints it in the selection colour, so its colour differs from the rows
        // after it.
        grid.setFocusedRow(0);
        const QImage shot = grid.view()->viewport()->grab().toImage();
        const int bilgi = grid.columnIndex(kFiyatBilgisiKolonu);
        const int x = grid.header()->sectionViewportPosition(bilgi);
        QCOMPARE(grid.columnWidth(bilgi), 150);
        // The focused first row in the selection colour, then even and odd rows, each with text.
        const QColor colours[] = {style.selection, style.contentEven, style.contentOdd};
        for (int row = 0; row < 3; ++row) {
            // Each sample is inset 2 pixels inside the 150-by-100 cell, away from grid lines and
            // borders; rows 1 and 2 take the even and odd colours, as visual indices 1 and 2 do in
            // the drawing test above.
            const QRect cell(x + 2, row * 100 + 2, 146, 96);
            QCOMPARE(shot.pixelColor(cell.topLeft()).rgb(), colours[row].rgb());
            QVERIFY(!murekkep(shot, cell, colours[row]).isEmpty());
        }
    }
};

// QTEST_MAIN creates the application object the widget tests need and runs each private slot in
// declaration order, the data slots feeding their tests.
QTEST_MAIN(TestStokGrid)
#include "test_stokgrid.moc"
