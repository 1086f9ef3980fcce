// The basket grid: its column table, appearance, footer and the fitting on resize.

#include "basket/sepetgrid.h"
#include "basket/sepetsayfasi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "session/formats.h"
#include "tests/support/sunucusuzoturum.h"

#include <QTreeView>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

// A few basket lines with the fields the shown columns bind.
void sepetDoldur(LocalDataset &ds)
{
    const QList<FieldDef> fields = {
        {QStringLiteral("SEC"), FieldType::Integer},
        {QStringLiteral("VERILISTARIHI"), FieldType::Text, 20},
        {QStringLiteral("BARKOD"), FieldType::Text, 20},
        {QStringLiteral("STOKADI"), FieldType::Text, 60},
        {QStringLiteral("MIKTAR"), FieldType::Float},
        {QStringLiteral("NETTUTAR"), FieldType::Float},
        {QStringLiteral("DURUM"), FieldType::Integer},
    };
    // The row count given to beginFill must match the three rows filled below. Each fill call
    // names a field by its position in fields, so SEC is 0 and DURUM is 6.
    ds.beginFill(fields, 3);
    // MIKTAR sums to 2 + 1.5 + 10 = 13.5 and NETTUTAR to 100.25 + 1999.5 + 0.25 = 2100. These are
    // the two footer sums checked in gorunumVeAltBilgi.
    const double miktar[] = {2, 1.5, 10};
    const double net[] = {100.25, 1999.5, 0.25};
    for (int r = 0; r < 3; ++r) {
        // r % 2 gives the SEC values 0, 1, 0.
        ds.fillInteger(r, 0, r % 2);
        ds.fillText(r, 1, QStringLiteral("01.02.2025"));
        ds.fillText(r, 2, QStringLiteral("B%1").arg(r));
        // The description is far wider than three weight units of 45 pixels. That is what lets
        // sigdirma tell a best fit apart from the weighted split.
        ds.fillText(r, 3, QStringLiteral("Fren balatası çok uzun bir açıklama %1").arg(r));
        ds.fillNumber(r, 4, miktar[r]);
        ds.fillNumber(r, 5, net[r]);
        // DURUM takes 0, 1 and 2, which all lie within the column's six-entry value list.
        ds.fillInteger(r, 6, r);
    }
    ds.endFill();
    // Runs after endFill, on the complete three-row dataset.
    FloatAlanlariBicimle(ds);
}

} // namespace

class TestSepetGrid : public QObject {
    Q_OBJECT
private slots:
    // The Turkish locale makes the footers use a dot for thousands and a comma for decimals, as in
    // "2.100,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void kolonlar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("offered");
        // Shown columns, in order; their index in the grid is their row here.
        const struct {
            const char *name;
            const char *caption;
            int weight;
        } shown[] = {
            {"SEC", "Seç", 1},
            {"VERILISTARIHI", "Sipariş Tarihi", 1},
            {"BARKOD", "Barkod", 2},
            {"FINISHKOD", "FinishKod", 2},
            {"OEMNO", "OEMNo", 2},
            {"STOKADI", "Stok Açıklama", 3},
            {"MIKTAR", "Miktar", 1},
            {"BIRIMFIYAT", "Birim Fiyat", 1},
            {"TUTAR", "Tutar", 1},
            {"INDIRIMYAZI", "İndirim Oran", 2},
            {"NETBIRIMFIYAT", "Net Fiyat", 1},
            {"KDV", "", 1},
            {"VERGITUTARI", "Vergi Tutarı", 1},
            {"NETTUTAR", "Net Tutar", 1},
            {"VEREN", "Veren", 1},
            {"DURUM", "Durum", 1},
        };
        // Every shown column is expected to be visible, and every one except SEC is expected to be
        // offered.
        for (const auto &c : shown)
            QTest::newRow(c.name) << QString::fromLatin1(c.name) << QString::fromUtf8(c.caption)
                                  << c.weight << true << (QByteArray(c.name) != "SEC");
        // Hidden columns (weight not checked: -1).
        const struct {
            const char *name;
            const char *caption;
            bool offered;
        } hidden[] = {
            {"SIPARISNO", "Sipariş No", true},
            {"TARIH", "Tarih", true},
            {"KUR", "Kur", true},
            {"SAAT", "Saat", true},
            {"ACIKLAMA", "Açıklama", true},
            {"OEM1", "", true},
            {"OEM4", "", true},
            {"DIGERADI", "", true},
            {"DPKOD", "", true},
            {"MARKA", "Marka", true},
            {"MODEL", "Model", true},
            {"ANAGRUP", "Ana Grup", true},
            {"OZELKOD", "Özel Kod", true},
            {"PKOD", "", true},
            {"INDIRIMORANI4", "", true},
            {"SIRANO", "", false},
            {"CARINO", "", false},
            {"AKTAR", "", false},
            {"STOKNO", "", false},
            {"INDIRIMORANI1", "İndirim Oranı %", false},
            {"INDIRIMORANI3", "", false},
            {"INDIRIMTUTAR", "İndirim Tutar", false},
            {"KURTL", "", false},
            {"VERENSIRANO", "", false},
            {"CARIKOD", "Cari Kod", false},
            {"CARIADI", "Cari Adı", false},
            {"STOK_STOKNO", "", false},
            {"URETICIKODU", "", false},
            {"KALAN", "Kalan", false},
        };
        // Hidden columns still exist in the grid. Their weight is -1, so kolonlar skips that
        // comparison.
        for (const auto &c : hidden)
            QTest::newRow(c.name) << QString::fromLatin1(c.name) << QString::fromUtf8(c.caption)
                                  << -1 << false << c.offered;
    }

    void kolonlar()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, weight);
        QFETCH(bool, visible);
        QFETCH(bool, offered);
        DataGrid grid;
        SepetGridAyarla(grid);
        // A negative index means the name is not in the grid, which fails the row before any
        // column field is read.
        const int index = grid.columnIndex(name);
        QVERIFY(index >= 0);
        const GridColumn &c = grid.column(index);
        QCOMPARE(c.name, name);
        QCOMPARE(c.caption, caption);
        QCOMPARE(grid.isColumnVisible(index), visible);
        QCOMPARE(c.offered(), offered);
        // Only the rows for shown columns carry a real weight.
        if (weight >= 0)
            QCOMPARE(c.weight, weight);
    }

    // The shown columns come first and in the table's order.
    void sira()
    {
        DataGrid grid;
        SepetGridAyarla(grid);
        QStringList names;
        // visibleColumns yields grid indices. They are mapped to names here so the order can be
        // compared as one list.
        for (int c : grid.visibleColumns())
            names << grid.column(c).name;
        QCOMPARE(names,
                 QStringList({"SEC", "VERILISTARIHI", "BARKOD", "FINISHKOD", "OEMNO", "STOKADI",
                              "MIKTAR", "BIRIMFIYAT", "TUTAR", "INDIRIMYAZI", "NETBIRIMFIYAT",
                              "KDV", "VERGITUTARI", "NETTUTAR", "VEREN", "DURUM"}));
    }

    void gorunumVeAltBilgi()
    {
        DataGrid grid;
        SepetGridAyarla(grid);
        QCOMPARE(grid.objectName(), QStringLiteral("cxGrid2"));
        QCOMPARE(grid.view()->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(grid.view()->font().pixelSize(), 13);
        // Header and rows are both expected at 40 pixels.
        QCOMPARE(grid.headerHeight(), 40);
        QCOMPARE(grid.rowHeight(), 40);
        QCOMPARE(grid.column(grid.columnIndex(u"SEC")).presentation, ColumnPresentation::CheckBox);
        QCOMPARE(grid.column(grid.columnIndex(u"DURUM")).presentation,
                 ColumnPresentation::ValueList);
        QCOMPARE(grid.column(grid.columnIndex(u"DURUM")).valueList.size(), 6);
        QCOMPARE(grid.column(grid.columnIndex(u"INDIRIMYAZI")).alignment, Qt::AlignCenter);

        LocalDataset ds;
        sepetDoldur(ds);
        // The footer values depend on the dataset, so they are checked only after it is attached.
        grid.setDataset(&ds);
        // The VERILISTARIHI footer is the row count, 3, not a sum.
        QCOMPARE(grid.footerText(u"VERILISTARIHI"), QStringLiteral("3"));
        // 13.5 in the Turkish locale with two decimals.
        QCOMPARE(grid.footerText(u"MIKTAR"), QStringLiteral("13,50"));
        QCOMPARE(grid.footerText(u"NETTUTAR"), QStringLiteral("2.100,00"));
        // BARKOD has no footer, so its text is an empty string.
        QCOMPARE(grid.footerText(u"BARKOD"), QString());
    }

    // Wide screens share the grid's width by the weights: 22 visible weights, a grid 1030 wide
    // gives (1030 - 30) / 22 = 45 per weight. Narrow screens fit the contents instead.
    void sigdirma()
    {
        LocalDataset ds;
        sepetDoldur(ds);
        DataGrid grid;
        SepetGridAyarla(grid);
        grid.setDataset(&ds);
        // The weighted widths come from the grid's own width, 1030, not from the screen width
        // passed to the fitting call.
        grid.resize(1030, 400);
        const int stokadi = grid.columnIndex(u"STOKADI");
        const int sec = grid.columnIndex(u"SEC");

        // A screen width of 1153 counts as wide. Each weight unit gets 45, so SEC (weight 1) is 45
        // and STOKADI (weight 3) is 3 × 45 = 135.
        sepetSutunlariniYerlestir(grid, 1153);
        QCOMPARE(grid.columnWidth(sec), 45);
        QCOMPARE(grid.columnWidth(stokadi), 135);

        // One pixel narrower switches the fitting to the contents.
        sepetSutunlariniYerlestir(grid, 1152); // best fit: the long description gets more than 3 units
        QVERIFY(grid.columnWidth(stokadi) > 150);

        // A grid disabled for a load is left alone.
        sepetSutunlariniYerlestir(grid, 1920);
        // The 1920 call above set STOKADI back to 135 at width 1030. While the grid is disabled,
        // the refit after shrinking to 530 must keep that width.
        grid.setEnabled(false);
        grid.resize(530, 400);
        sepetSutunlariniYerlestir(grid, 1920);
        QCOMPARE(grid.columnWidth(stokadi), 135);
        grid.setEnabled(true);
        // Once enabled, the 530-wide grid gives (530 - 30) / 22 = 22 per weight, so STOKADI gets 3
        // × 22 = 66.
        sepetSutunlariniYerlestir(grid, 1920); // 500 / 22 = 22
        QCOMPARE(grid.columnWidth(stokadi), 66);
    }

    // The basket page refits its grid by itself when it is resized.
    void yenidenBoyutlandirma()
    {
        SunucusuzOturum sunucusuz;
        SepetSayfasi page(sunucusuz.oturum);
        DataGrid &grid = *page.grid();
        page.resize(1030, 400);
        page.show();
        // Waiting for exposure gives the page its real geometry before the resizes below.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The offscreen screen is narrow, so the resize runs a best fit: every column at least
        // as wide as its header text, which the design widths are not.
        const int vergi = grid.columnIndex(u"VERGITUTARI");
        // A width of 5 is narrower than any header text, so only a refit can pass the check below.
        grid.setColumnWidth(vergi, 5);
        page.resize(700, 400);
        // QTRY_VERIFY polls because the refit follows the page's resize handling rather than the
        // resize call itself.
        QTRY_VERIFY(grid.columnWidth(vergi) >=
                    grid.fontMetrics().horizontalAdvance(QStringLiteral("Vergi Tutarı")));
    }
};

// QTEST_MAIN creates a full application object, which the widgets built in this test need.
QTEST_MAIN(TestSepetGrid)
#include "test_sepetgrid.moc"
