// The new-items and campaign grids: column tables, appearance and the fitting on resize.

#include "dataset/localdataset.h"
#include "feeds/yenilergrid.h"
#include "feeds/yenilersayfasi.h"
#include "grid/datagrid.h"
#include "tests/support/sunucusuzoturum.h"

#include <QTreeView>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

enum Durum { G, H, N }; // shown; hidden but offered; hidden and not offered
// Presentation: plain text, centred text, or the value list by its meaning.
enum Sunum { Metin, Ortali, Durumlar, Resim, EvetHayir, SadeceEvet };

// Each Satir is one expected column: its field name, its caption (empty where the column is not
// offered), its weight in the width share, its visibility state and its presentation. Its place in
// the list is the column index the grid must give it.
struct Satir {
    const char *name;
    const char *caption;
    int weight;
    Durum durum;
    Sunum sunum;
};

// The columns both grids share before the price part; `resim` inserts the picture flag.
QList<Satir> ortak(bool resim)
{
    // These are the columns both grids share, in grid order.
    QList<Satir> rows = {
        {"OEM1", "Oem1", 2, G, Metin},
        {"OEM2", "Oem2", 2, G, Metin},
        {"OEM3", "Oem3", 2, G, Metin},
        {"ADI", "Açıklama", 3, G, Metin},
        {"BARKOD", "Barkod", 2, H, Metin},
        {"OEM4", "Oem4", 2, H, Metin},
        {"STOK_STOKNO", "", 1, N, Metin},
        {"FINISHKOD", "Finish Kod", 2, G, Metin},
        {"URETICIKODU", "Üretici Kod", 2, H, Metin},
        {"BARKOD_BARKODNO", "", 1, N, Metin},
        {"DIGERADI", "Diğer Adı", 3, H, Metin},
        {"DPKOD", "", 2, N, Metin},
        {"OEMNO", "Oem No", 2, H, Metin},
        {"BIRIM", "Birim", 1, G, Metin},
        {"MARKA", "Marka", 2, G, Metin},
        {"MODEL", "Model", 2, G, Metin},
        {"ANAGRUP", "Ana Grup", 2, H, Metin},
        {"OZELKOD", "Özel Kod", 2, H, Metin},
        {"KALAN", "", 1, N, Metin},
        {"PKOD", "", 1, N, Metin},
        {"KDV", "", 1, H, Metin},
        {"ALINANSIPARIS", "", 1, N, Metin},
        {"VERILENSIPARIS", "", 1, N, Metin},
    };
    // RESIM goes in at index 7, before FINISHKOD, which shifts every later column of the campaign
    // grid by one.
    if (resim)
        rows.insert(7, {"RESIM", "Resim", 1, G, Resim});
    return rows;
}

// Builds one data row per column, carrying the column's position. A last "(end)" row with an empty
// name and index equal to the count lets kontrol check that the grid has no extra columns.
void tablo(const QList<Satir> &rows)
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("durum");
    QTest::addColumn<int>("sunum");
    int index = 0;
    for (const Satir &r : rows)
        QTest::newRow(r.name) << index++ << QString::fromLatin1(r.name)
                              << QString::fromUtf8(r.caption) << r.weight << int(r.durum)
                              << int(r.sunum);
    QTest::newRow("(end)") << index << QString() << QString() << 0 << 0 << 0;
}

// Classifies a column from its settings, and the order of the checks matters. A column without a
// value list is told by horizontal centring. A six-item list is Durumlar even if its first item
// reads "Var". A first item "Var" marks the picture flag. An item of value 0 without an icon means
// only yes is drawn; otherwise both yes and no are drawn.
Sunum sunum(const GridColumn &c)
{
    if (c.presentation != ColumnPresentation::ValueList)
        return c.alignment & Qt::AlignHCenter ? Ortali : Metin;
    if (c.valueList.size() == 6)
        return Durumlar;
    if (c.valueList.constFirst().description == QLatin1String("Var"))
        return Resim;
    for (const ValueListItem &item : c.valueList)
        if (item.value.toInt() == 0 && item.icon.isEmpty())
            return SadeceEvet;
    return EvetHayir;
}

void kontrol(DataGrid &grid)
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, weight);
    QFETCH(int, durum);
    QFETCH(int, sunum);
    // This is the "(end)" row: only the column count is checked.
    if (name.isEmpty()) {
        QCOMPARE(grid.columnCount(), index);
        return;
    }
    QCOMPARE(grid.columnIndex(name), index);
    const GridColumn &c = grid.column(index);
    QCOMPARE(c.caption, caption);
    QCOMPARE(c.weight, weight);
    // G means visible. Both G and H must be offered(); only N must not be.
    QCOMPARE(grid.isColumnVisible(index), durum == G);
    QCOMPARE(c.offered(), durum != N);
    // The leading :: reaches the free function, which the fetched local sunum would otherwise
    // hide.
    QCOMPARE(int(::sunum(c)), sunum);
}

// Long descriptions, so that a best fit differs from the weighted share.
void doldur(LocalDataset &ds)
{
    // Two rows of OEM1 and a long ADI text, so that fitting to contents makes ADI clearly wider
    // than its weighted share.
    ds.beginFill({{QStringLiteral("OEM1"), FieldType::Text, 20},
                  {QStringLiteral("ADI"), FieldType::Text, 80}},
                 2);
    for (int r = 0; r < 2; ++r) {
        ds.fillText(r, 0, QStringLiteral("OE%1").arg(r));
        ds.fillText(r, 1, QStringLiteral("Şanzıman dişlisi, ön aks, sağ taraf, uzun açıklama"));
    }
    ds.endFill();
}

} // namespace

class TestYenilerGrid : public QObject {
    Q_OBJECT
private slots:
    void yenilerKolonlari_data()
    {
        QList<Satir> rows = ortak(false);
        // This is the price part of the new-items grid, appended after the shared columns.
        rows += QList<Satir>{
            {"FIYAT", "Liste Fiyatı2", 2, H, Metin},
            {"K", "Kampanyalı", 1, G, SadeceEvet},
            {"LISTEFIYAT1", "Liste Fiyatı", 2, G, Metin},
            {"KAMPFIYAT", "Kampanyalı Fiyatı", 2, G, Metin},
            {"INDIRIMYAZI", "Indirim Oran", 2, G, Ortali},
            {"INDIRIM", "İndirim Oran", 1, N, Metin},
            {"NETFIYAT", "Net Fiyatı", 2, G, Metin},
            {"KDVDAHIL", "KDV Dahil Fiyat", 2, G, Metin},
        };
        tablo(rows);
    }
    void yenilerKolonlari()
    {
        DataGrid grid;
        YenilerGridAyarla(grid);
        kontrol(grid);
    }

    void kampanyaliKolonlari_data()
    {
        QList<Satir> rows = ortak(true);
        // This is the campaign grid's price part, appended after the shared columns and the RESIM
        // column.
        rows += QList<Satir>{
            {"ESKIFIYAT", "Liste Fiyatı", 2, G, Metin},
            {"FIYAT", "Kampanyalı Fiyatı", 2, G, Metin},
            {"Y", "Yeni", 1, G, EvetHayir},
            {"K", "Kampanyalı", 1, G, EvetHayir},
            {"INDIRIM", "İndirim Oran", 1, N, Metin},
            {"INDIRIMYAZI", "İndirim Oran", 2, G, Ortali},
            {"NETFIYAT", "Net Fiyatı", 2, G, Metin},
            {"KDVDAHIL", "KDV Dahil Fiyat", 2, G, Metin},
            {"DURUM", "Durum", 1, G, Durumlar},
        };
        tablo(rows);
    }
    void kampanyaliKolonlari()
    {
        DataGrid grid;
        KampanyaliGridAyarla(grid);
        kontrol(grid);
    }

    void gorunum_data()
    {
        QTest::addColumn<bool>("kampanyali");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::newRow("new items") << false << "cxGrid6"
                                   << "Tahoma" << 13;
        QTest::newRow("campaign") << true << "cxkampanyali"
                                  << "Arial" << 11;
    }
    void gorunum()
    {
        QFETCH(bool, kampanyali);
        QFETCH(QString, objectName);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        DataGrid grid;
        kampanyali ? KampanyaliGridAyarla(grid) : YenilerGridAyarla(grid);
        QCOMPARE(grid.objectName(), objectName);
        QCOMPARE(grid.view()->font().family(), family);
        QCOMPARE(grid.view()->font().pixelSize(), pixels);
        // Header and rows are both 40 high in either grid.
        QCOMPARE(grid.headerHeight(), 40);
        QCOMPARE(grid.rowHeight(), 40);
        QCOMPARE(grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
        // Only the even-row and selection colours are compared with the vs2010 style.
        QCOMPARE(grid.gridStyle().contentEven, GridStyle::vs2010().contentEven);
        QCOMPARE(grid.gridStyle().selection, GridStyle::vs2010().selection);

        // Every text cell of the campaign grid wraps in the middle of the row.
        for (int i = 0; i < grid.columnCount(); ++i) {
            const GridColumn &c = grid.column(i);
            // Columns shown as value lists are skipped: word wrap and vertical centring are
            // checked on text columns only.
            if (c.presentation != ColumnPresentation::Text)
                continue;
            // Text wraps only in the campaign grid; new-items text columns must have wordWrap off.
            QCOMPARE(c.wordWrap, kampanyali);
            QVERIFY(c.alignment & Qt::AlignVCenter);
        }

        LocalDataset ds;
        doldur(ds);
        grid.setDataset(&ds);
        // The OEM1 footer shows the row count: doldur filled 2 rows.
        QCOMPARE(grid.footerText(u"OEM1"), QStringLiteral("2"));
    }

    // Wide screens share the width by the weights (new items: 27 shown weights, campaign: 30;
    // a grid 1030 wide gives 37 and 33 per weight); narrow screens fit the contents. The
    // campaign grid leaves its columns alone while disabled for a load, the new-items grid
    // refits anyway.
    void sigdirma_data()
    {
        QTest::addColumn<bool>("kampanyali");
        QTest::addColumn<int>("unit");
        QTest::newRow("new items") << false << 37;
        QTest::newRow("campaign") << true << 33;
    }
    void sigdirma()
    {
        QFETCH(bool, kampanyali);
        QFETCH(int, unit);
        LocalDataset ds;
        doldur(ds);
        DataGrid grid;
        kampanyali ? KampanyaliGridAyarla(grid) : YenilerGridAyarla(grid);
        grid.setDataset(&ds);
        auto sigdir = [&](int screen) {
            kampanyali ? kampanyaliKolonlariniSigdir(grid, screen)
                       : yenilerKolonlariniSigdir(grid, screen);
        };
        const int adi = grid.columnIndex(u"ADI");
        const int oem1 = grid.columnIndex(u"OEM1");
        // The 1030 width is the basis of the per-weight units 37 and 33 given in the data.
        grid.resize(1030, 400);

        // A screen of 1153 is already wide: OEM1 (weight 2) becomes 74 and ADI (weight 3) becomes
        // 111 in the new-items grid.
        sigdir(1153);
        QCOMPARE(grid.columnWidth(oem1), 2 * unit);
        QCOMPARE(grid.columnWidth(adi), 3 * unit);

        sigdir(1152);
        // One pixel narrower, the grid fits its contents, and the long ADI text makes that column
        // more than 50 wider than its weighted share.
        QVERIFY(grid.columnWidth(adi) > 3 * unit + 50);

        // While disabled, the campaign grid keeps ADI at the width fitted at 1152. The new-items
        // grid refits to the weights, giving ADI 3 * 37.
        grid.setEnabled(false);
        sigdir(1920);
        QCOMPARE(grid.columnWidth(adi) == 3 * unit, !kampanyali);
    }

    // The pages refit their grids by themselves when resized.
    void kendiliginden()
    {
        SunucusuzOturum sunucusuz;
        SessionContext &oturum = sunucusuz.oturum;
        // The same check runs on both page kinds, each held as a ListPage.
        for (bool kampanyali : {false, true}) {
            std::unique_ptr<ListPage> page;
            if (kampanyali)
                page = std::make_unique<KampanyaliSayfasi>(oturum);
            else
                page = std::make_unique<YenilerSayfasi>(oturum);
            DataGrid &grid = *page->grid();
            page->resize(1030, 400);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            const int marka = grid.columnIndex(u"MARKA");
            // MARKA is shrunk to 3 so a refit can be seen. No fitting function is called after
            // this: resizing the page alone must bring the column back past 20.
            grid.setColumnWidth(marka, 3);
            page->resize(900, 400);
            // QTRY waits, since the refit may come only after the resize event is handled.
            QTRY_VERIFY(grid.columnWidth(marka) > 20);
        }
    }
};

QTEST_MAIN(TestYenilerGrid)
#include "test_yenilergrid.moc"
