/*
 * Builds and lays out the stock grid. stokKolonlari gives the column list in display order, and
 * StokGridAyarla installs it together with the fonts, heights, search, filter buttons and a count
 * footer. StokKolonlariAyarla then switches between the wide and narrow layouts as the window's
 * width crosses kGenisEkranSiniri. In the wide layout the four price columns carry the prices. In
 * the narrow layout those columns are hidden, and the unbound "Fiyat Bilgisi" column shows the
 * prices stacked in taller rows; fiyatBilgisiHucresiniCiz paints that column from
 * FiyatBilgisiMetni. StokGridAyarla has to run first, because StokKolonlariAyarla looks the price
 * columns up by name and skips any it cannot find.
 */
#include "catalogue/stokgrid.h"

#include "catalogue/stokhesap.h"
#include "dataset/localdataset.h"
#include "grid/gridhelpers.h"
#include "ui/pencere.h"

#include <QPainter>

namespace dorava {

namespace {

// The four price columns the wide layout shows and the narrow one replaces by "Fiyat Bilgisi".
const QStringList &fiyatKolonlari()
{
    // A function-local static, built on the first call and kept for the life of the program, so
    // the returned reference never dangles. The order does not matter, since the layout loop
    // handles each name on its own.
    static const QStringList names = {QStringLiteral("KDVDAHIL"), QStringLiteral("NETFIYAT"),
                                      QStringLiteral("KAMPFIYAT"), QStringLiteral("LISTEFIYAT1")};
    return names;
}

} // namespace

QList<GridColumn> stokKolonlari()
{
    using enum ColumnVisibility;
    // A default-constructed QString, used as the caption of columns that carry none of their own,
    // mostly the NotOffered ones.
    const QString yok;
    QList<GridColumn> c;
    // Text columns wrap, for the tall rows of the narrow layout.
    c << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1, durumValueList());
    c << GridColumn::field(QStringLiteral("OEM1"), QStringLiteral("Oem1"), 2).wrapped();
    c << GridColumn::field(QStringLiteral("OEM2"), QStringLiteral("Oem2"), 2).wrapped();
    c << GridColumn::field(QStringLiteral("OEM3"), QStringLiteral("Oem3"), 2).wrapped();
    c << GridColumn::field(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 3).wrapped();
    c << GridColumn::field(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 2, Hidden).wrapped();
    c << GridColumn::field(QStringLiteral("OEM4"), QStringLiteral("Oem4"), 2, Hidden).wrapped();
    // The page's odaktakiStokNo reads this field of the focused row to open the item window, yet
    // the user is never offered the column.
    c << GridColumn::number(QStringLiteral("STOK_STOKNO"), yok, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("FINISHKOD"), QStringLiteral("Finish Kod"), 2).wrapped();
    c << GridColumn::field(QStringLiteral("URETICIKODU"), QStringLiteral("Üretici Kod"), 2, Hidden)
             .wrapped();
    c << GridColumn::icons(QStringLiteral("RESIM"), QStringLiteral("Resim"), 1, resimValueList(),
                           Hidden);
    c << GridColumn::field(QStringLiteral("BARKOD_BARKODNO"), yok, 1, NotOffered).wrapped();
    c << GridColumn::field(QStringLiteral("DIGERADI"), QStringLiteral("Diğer Adı"), 3, Hidden)
             .wrapped();
    c << GridColumn::field(QStringLiteral("DPKOD"), yok, 2, NotOffered).wrapped();
    c << GridColumn::field(QStringLiteral("OEMNO"), QStringLiteral("Oem No"), 2, Hidden).wrapped();
    c << GridColumn::field(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 1, Hidden).wrapped();
    c << GridColumn::field(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2).wrapped();
    c << GridColumn::field(QStringLiteral("MODEL"), QStringLiteral("Model"), 2).wrapped();
    c << GridColumn::field(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), 2, Hidden)
             .wrapped();
    c << GridColumn::field(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), 2, Hidden)
             .wrapped();
    // The quantities are for salespersons only; the customer-type set-up shows and offers them.
    c << GridColumn::number(QStringLiteral("KALAN"), yok, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("PKOD"), yok, 1, NotOffered).wrapped();
    c << GridColumn::number(QStringLiteral("KDV"), yok, 1, Hidden);
    c << GridColumn::number(QStringLiteral("ALINANSIPARIS"), yok, 1, NotOffered);
    c << GridColumn::number(QStringLiteral("VERILENSIPARIS"), yok, 1, NotOffered);
    c << GridColumn::number(QStringLiteral("LISTEFIYAT1"), QStringLiteral("Liste Fiyatı"), 2);
    c << GridColumn::number(QStringLiteral("KAMPFIYAT"), QStringLiteral("Kampanyalı Fiyat"), 2);
    // Shares its caption with LISTEFIYAT1 but is not in fiyatKolonlari, so the layout switch never
    // changes its visibility.
    c << GridColumn::number(QStringLiteral("FIYAT"), QStringLiteral("Liste Fiyatı"), 2, Hidden);
    c << GridColumn::icons(QStringLiteral("Y"), QStringLiteral("Yeni"), 1, evetHayirValueList());
    c << GridColumn::icons(QStringLiteral("K"), QStringLiteral("Kampanyalı"), 1,
                           evetHayirValueList());
    c << GridColumn::field(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), 2)
             .wrapped()
             .centred();
    // NETFIYAT gets a font of its own (Tahoma, 15, third argument true) instead of the grid's
    // Arial 13 set in StokGridAyarla.
    GridColumn net =
        GridColumn::number(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), 2);
    net.font = pikselYaziTipi(QStringLiteral("Tahoma"), 15, true);
    c << net;
    c << GridColumn::number(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), 3);
    // An unbound column has no dataset field behind it. The painter draws it, and the lambda gives
    // the same trimmed text as its value, so the value matches what is drawn.
    GridColumn bilgi =
        GridColumn::unbound(kFiyatBilgisiKolonu.toString(), QStringLiteral("Fiyat Bilgisi"), 2,
                            fiyatBilgisiHucresiniCiz, [](const LocalDataset &ds, int row) {
                                return FiyatBilgisiMetni(ds, row).trimmed();
                            });
    bilgi.visibility = Hidden; // the wide layout is the starting one
    c << bilgi.wrapped();
    return c;
}

void StokGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grid.setColumns(stokKolonlari());
    grid.setGridFont(pikselYaziTipi(QStringLiteral("Arial"), 13));
    grid.setHeaderHeight(40);
    // Starts at the wide row height, matching the starting visibility in stokKolonlari: price
    // columns shown, "Fiyat Bilgisi" hidden.
    grid.setRowHeight(kStokGenisSatirYuksekligi);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // The footer counts the rows under OEM1.
    grid.setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}}});
}

void StokKolonlariAyarla(DataGrid &grid, int windowWidth)
{
    // The comparison is strict, so a window exactly kGenisEkranSiniri wide gets the narrow layout.
    const bool genis = windowWidth > kGenisEkranSiniri;
    // Every change up to endUpdate is batched, so the grid re-lays itself out once; each
    // beginUpdate needs its endUpdate.
    grid.beginUpdate();
    for (const QString &name : fiyatKolonlari()) {
        const int c = grid.columnIndex(name);
        if (c < 0)
            continue;
        // In the narrow layout all four columns are hidden whatever their state. In the wide
        // layout a column no longer offered in the chooser stays hidden.
        grid.setColumnVisible(c, genis && grid.column(c).offered());
    }
    grid.setColumnVisible(kFiyatBilgisiKolonu, !genis);
    grid.setRowHeight(genis ? kStokGenisSatirYuksekligi : kStokDarSatirYuksekligi);

    // Shares the grid's own width, not windowWidth, among the columns as they are now visible, so
    // it has to follow the visibility changes above.
    grid.fitProportional(grid.width());

    // The narrow layout overrides the proportional share afterwards. OEM1-OEM3 are fixed at 80 and
    // the info column at 150, while the other columns keep their shares, so the total may differ
    // from the grid's width.
    if (!genis) {
        for (const QString &name :
             {QStringLiteral("OEM1"), QStringLiteral("OEM2"), QStringLiteral("OEM3")}) {
            const int c = grid.columnIndex(name);
            if (c >= 0)
                grid.setColumnWidth(c, 80);
        }
        const int bilgi = grid.columnIndex(kFiyatBilgisiKolonu);
        if (bilgi >= 0)
            grid.setColumnWidth(bilgi, 150);
        grid.setRowHeight(kStokDarSatirYuksekligi);
    }
    grid.endUpdate();
}

void fiyatBilgisiHucresiniCiz(QPainter &painter, const GridDrawCell &cell)
{
    // A cell without a style draws with a default-constructed GridStyle.
    const GridStyle style = cell.style ? *cell.style : GridStyle();
    // save/restore keeps the font and pen set here from carrying over to the next cell drawn with
    // the same painter.
    painter.save();
    // The background is filled even for a row outside the dataset, so such a cell is still
    // cleared.
    painter.fillRect(cell.rect, cell.background());
    // sourceRow is a dataset row, checked against RecordCount before FiyatBilgisiMetni reads it.
    if (cell.dataset && cell.sourceRow >= 0 && cell.sourceRow < cell.dataset->RecordCount()) {
        painter.setFont(cell.font);
        painter.setPen(cell.selected ? style.selectionText : style.text);
        painter.drawText(cell.rect.adjusted(10, 0, -10, 0),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                         // Without the last line break, which would be drawn as an empty
                         // line under the block and push it off the middle.
                         FiyatBilgisiMetni(*cell.dataset, cell.sourceRow).trimmed());
    }
    painter.restore();
}

} // namespace dorava
