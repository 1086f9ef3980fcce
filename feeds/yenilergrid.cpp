/*
 * Builds the column lists and the shared look of the new-items grid and the campaign grid. Both
 * lists start from ortakKolonlar, which lays down the code, description and quantity columns in a
 * fixed order, and each list then adds its own price and flag columns. YenilerGridAyarla and
 * KampanyaliGridAyarla hand their list to setColumns and then apply ortakAyarlar with a different
 * font. The two fitting functions pass the grid's current width to KolonlariSigdir; the campaign
 * one does nothing while its grid is disabled.
 */
#include "feeds/yenilergrid.h"

#include "grid/gridhelpers.h"
#include "ui/pencere.h"

namespace dorava {

namespace {

// The columns both grids share, up to the price part. `resim`: the campaign grid has the
// picture flag after the stock number.
QList<GridColumn> ortakKolonlar(bool resim)
{
    using enum ColumnVisibility;
    // The order of appending is the grid's column order: setColumns gives section i its first
    // width from element i's weight, so inserting a column moves every later index.
    QList<GridColumn> c;
    c << GridColumn::field(QStringLiteral("OEM1"), QStringLiteral("Oem1"), 2);
    c << GridColumn::field(QStringLiteral("OEM2"), QStringLiteral("Oem2"), 2);
    c << GridColumn::field(QStringLiteral("OEM3"), QStringLiteral("Oem3"), 2);
    c << GridColumn::field(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 3);
    c << GridColumn::field(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 2, Hidden);
    c << GridColumn::field(QStringLiteral("OEM4"), QStringLiteral("Oem4"), 2, Hidden);
    // NotOffered columns start hidden and stay out of the header's column chooser, since
    // createColumnChooserMenu skips any column that is not offered.
    c << GridColumn::number(QStringLiteral("STOK_STOKNO"), {}, 1, NotOffered);
    if (resim)
        c << GridColumn::icons(QStringLiteral("RESIM"), QStringLiteral("Resim"), 1,
                               resimValueList());
    c << GridColumn::field(QStringLiteral("FINISHKOD"), QStringLiteral("Finish Kod"), 2);
    c << GridColumn::field(QStringLiteral("URETICIKODU"), QStringLiteral("Üretici Kod"), 2, Hidden);
    c << GridColumn::field(QStringLiteral("BARKOD_BARKODNO"), {}, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("DIGERADI"), QStringLiteral("Diğer Adı"), 3, Hidden);
    c << GridColumn::field(QStringLiteral("DPKOD"), {}, 2, NotOffered);
    c << GridColumn::field(QStringLiteral("OEMNO"), QStringLiteral("Oem No"), 2, Hidden);
    c << GridColumn::field(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 1);
    c << GridColumn::field(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2);
    c << GridColumn::field(QStringLiteral("MODEL"), QStringLiteral("Model"), 2);
    c << GridColumn::field(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), 2, Hidden);
    c << GridColumn::field(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), 2, Hidden);
    // Quantities for salespersons; the customer-type set-up shows and offers them.
    c << GridColumn::number(QStringLiteral("KALAN"), {}, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("PKOD"), {}, 1, NotOffered);
    c << GridColumn::number(QStringLiteral("KDV"), {}, 1, Hidden);
    c << GridColumn::number(QStringLiteral("ALINANSIPARIS"), {}, 1, NotOffered);
    c << GridColumn::number(QStringLiteral("VERILENSIPARIS"), {}, 1, NotOffered);
    return c;
}

// Settings both grids share; only the font differs between them, and it is passed in.
void ortakAyarlar(DataGrid &grid, const QFont &font)
{
    grid.setGridFont(font);
    grid.setGridStyle(GridStyle::vs2010());
    grid.setHeaderHeight(40);
    grid.setRowHeight(40);
    grid.setRowSelect(true);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // The footer has a single summary, a Count placed under the OEM1 column, so the row count
    // appears beneath "Oem1".
    grid.setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}}});
}

} // namespace

QList<GridColumn> yenilerKolonlari()
{
    using enum ColumnVisibility;
    QList<GridColumn> c = ortakKolonlar(false);
    // FIYAT is a hidden second list price here, but in kampanyaliKolonlari the same field is the
    // shown campaign price; this grid's visible list price comes from LISTEFIYAT1.
    c << GridColumn::number(QStringLiteral("FIYAT"), QStringLiteral("Liste Fiyatı2"), 2, Hidden);
    // No picture for an ordinary item: only campaign items stand out.
    c << GridColumn::icons(QStringLiteral("K"), QStringLiteral("Kampanyalı"), 1,
                           evetHayirValueList(false));
    c << GridColumn::number(QStringLiteral("LISTEFIYAT1"), QStringLiteral("Liste Fiyatı"), 2);
    c << GridColumn::number(QStringLiteral("KAMPFIYAT"), QStringLiteral("Kampanyalı Fiyatı"), 2);
    // The discount is shown as the centred text of INDIRIMYAZI, while the numeric INDIRIM beside
    // it starts hidden and cannot be chosen.
    c << GridColumn::field(QStringLiteral("INDIRIMYAZI"), QStringLiteral("Indirim Oran"), 2)
             .centred();
    c << GridColumn::number(QStringLiteral("INDIRIM"), QStringLiteral("İndirim Oran"), 1,
                            NotOffered);
    c << GridColumn::number(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), 2);
    c << GridColumn::number(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), 2);
    return c;
}

QList<GridColumn> kampanyaliKolonlari()
{
    using enum ColumnVisibility;
    // The picture flag goes in after STOK_STOKNO, so every column after it has an index one higher
    // than in the new-items list.
    QList<GridColumn> c = ortakKolonlar(true);
    c << GridColumn::number(QStringLiteral("ESKIFIYAT"), QStringLiteral("Liste Fiyatı"), 2);
    c << GridColumn::number(QStringLiteral("FIYAT"), QStringLiteral("Kampanyalı Fiyatı"), 2);
    c << GridColumn::icons(QStringLiteral("Y"), QStringLiteral("Yeni"), 1, evetHayirValueList());
    c << GridColumn::icons(QStringLiteral("K"), QStringLiteral("Kampanyalı"), 1,
                           evetHayirValueList());
    c << GridColumn::number(QStringLiteral("INDIRIM"), QStringLiteral("İndirim Oran"), 1,
                            NotOffered);
    c << GridColumn::field(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), 2)
             .centred();
    c << GridColumn::number(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), 2);
    c << GridColumn::number(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), 2);
    c << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1, durumValueList());
    // Campaign rows are tall: every text cell wraps and sits in the middle.
    for (GridColumn &col : c) {
        // Only columns with Text presentation change; the others keep their alignment.
        if (col.presentation == ColumnPresentation::Text) {
            col.wordWrap = true;
            // Keeps the horizontal bits and replaces the vertical ones: AlignRight|AlignTop
            // becomes AlignRight|AlignVCenter.
            col.alignment = (col.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        }
    }
    return c;
}

void YenilerGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxGrid6"));
    grid.setColumns(yenilerKolonlari());
    ortakAyarlar(grid, pikselYaziTipi(QStringLiteral("Tahoma"), 13));
}

void KampanyaliGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxkampanyali"));
    grid.setColumns(kampanyaliKolonlari());
    ortakAyarlar(grid, pikselYaziTipi(QStringLiteral("Arial"), 11));
}

void yenilerKolonlariniSigdir(DataGrid &grid, int screenWidth)
{
    // The grid's own current width is what gets fitted; screenWidth passes through unchanged.
    KolonlariSigdir(grid, grid.width(), true, screenWidth);
}

void kampanyaliKolonlariniSigdir(DataGrid &grid, int screenWidth)
{
    // DataGrid::beginBusy disables the grid until endBusy, so a resize that arrives during a load
    // leaves the widths as they are.
    if (!grid.isEnabled())
        return;
    KolonlariSigdir(grid, grid.width(), true, screenWidth);
}

} // namespace dorava
