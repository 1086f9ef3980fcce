#include "feeds/yenilergrid.h"

#include "grid/gridhelpers.h"

namespace dorava {

namespace {

enum class Durum { Gosterilen, Gizli, Sunulmaz };

GridColumn kolon(const QString &field, const QString &caption, int weight, Durum durum)
{
    return GridColumn::field(field, caption, weight, durum == Durum::Gosterilen,
                             durum != Durum::Sunulmaz);
}

GridColumn sayi(const QString &field, const QString &caption, int weight, Durum durum)
{
    return GridColumn::number(field, caption, weight, durum == Durum::Gosterilen,
                              durum != Durum::Sunulmaz);
}

GridColumn ortali(const QString &field, const QString &caption, int weight, Durum durum)
{
    GridColumn c = kolon(field, caption, weight, durum);
    c.alignment = Qt::AlignCenter;
    return c;
}

// The columns both grids share, up to the price part. `resim`: the campaign grid has the
// picture flag after the stock number.
QList<GridColumn> ortakKolonlar(bool resim)
{
    const auto G = Durum::Gosterilen;
    const auto H = Durum::Gizli;
    const auto N = Durum::Sunulmaz;
    QList<GridColumn> c;
    c << kolon(QStringLiteral("OEM1"), QStringLiteral("Oem1"), 2, G);
    c << kolon(QStringLiteral("OEM2"), QStringLiteral("Oem2"), 2, G);
    c << kolon(QStringLiteral("OEM3"), QStringLiteral("Oem3"), 2, G);
    c << kolon(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 3, G);
    c << kolon(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 2, H);
    c << kolon(QStringLiteral("OEM4"), QStringLiteral("Oem4"), 2, H);
    c << sayi(QStringLiteral("STOK_STOKNO"), {}, 1, N);
    if (resim)
        c << GridColumn::icons(QStringLiteral("RESIM"), QStringLiteral("Resim"), 1,
                               resimValueList());
    c << kolon(QStringLiteral("FINISHKOD"), QStringLiteral("Finish Kod"), 2, G);
    c << kolon(QStringLiteral("URETICIKODU"), QStringLiteral("Üretici Kod"), 2, H);
    c << kolon(QStringLiteral("BARKOD_BARKODNO"), {}, 1, N);
    c << kolon(QStringLiteral("DIGERADI"), QStringLiteral("Diğer Adı"), 3, H);
    c << kolon(QStringLiteral("DPKOD"), {}, 2, N);
    c << kolon(QStringLiteral("OEMNO"), QStringLiteral("Oem No"), 2, H);
    c << kolon(QStringLiteral("BIRIM"), QStringLiteral("Birim"), 1, G);
    c << kolon(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2, G);
    c << kolon(QStringLiteral("MODEL"), QStringLiteral("Model"), 2, G);
    c << kolon(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), 2, H);
    c << kolon(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), 2, H);
    // Quantities for salespersons; the customer-type set-up shows and offers them.
    c << sayi(QStringLiteral("KALAN"), {}, 1, N);
    c << kolon(QStringLiteral("PKOD"), {}, 1, N);
    c << sayi(QStringLiteral("KDV"), {}, 1, H);
    c << sayi(QStringLiteral("ALINANSIPARIS"), {}, 1, N);
    c << sayi(QStringLiteral("VERILENSIPARIS"), {}, 1, N);
    return c;
}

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
    grid.setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}}});
}

} // namespace

QList<GridColumn> yenilerKolonlari()
{
    const auto G = Durum::Gosterilen;
    const auto H = Durum::Gizli;
    const auto N = Durum::Sunulmaz;
    QList<GridColumn> c = ortakKolonlar(false);
    c << sayi(QStringLiteral("FIYAT"), QStringLiteral("Liste Fiyatı2"), 2, H);
    // No picture for an ordinary item: only campaign items stand out.
    c << GridColumn::icons(QStringLiteral("K"), QStringLiteral("Kampanyalı"), 1,
                           evetHayirValueList(false));
    c << sayi(QStringLiteral("LISTEFIYAT1"), QStringLiteral("Liste Fiyatı"), 2, G);
    c << sayi(QStringLiteral("KAMPFIYAT"), QStringLiteral("Kampanyalı Fiyatı"), 2, G);
    c << ortali(QStringLiteral("INDIRIMYAZI"), QStringLiteral("Indirim Oran"), 2, G);
    c << sayi(QStringLiteral("INDIRIM"), QStringLiteral("İndirim Oran"), 1, N);
    c << sayi(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), 2, G);
    c << sayi(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), 2, G);
    return c;
}

QList<GridColumn> kampanyaliKolonlari()
{
    const auto G = Durum::Gosterilen;
    const auto N = Durum::Sunulmaz;
    QList<GridColumn> c = ortakKolonlar(true);
    c << sayi(QStringLiteral("ESKIFIYAT"), QStringLiteral("Liste Fiyatı"), 2, G);
    c << sayi(QStringLiteral("FIYAT"), QStringLiteral("Kampanyalı Fiyatı"), 2, G);
    c << GridColumn::icons(QStringLiteral("Y"), QStringLiteral("Yeni"), 1, evetHayirValueList());
    c << GridColumn::icons(QStringLiteral("K"), QStringLiteral("Kampanyalı"), 1,
                           evetHayirValueList());
    c << sayi(QStringLiteral("INDIRIM"), QStringLiteral("İndirim Oran"), 1, N);
    c << ortali(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), 2, G);
    c << sayi(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyatı"), 2, G);
    c << sayi(QStringLiteral("KDVDAHIL"), QStringLiteral("KDV Dahil Fiyat"), 2, G);
    c << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1, durumValueList());
    // Campaign rows are tall: every text cell wraps and sits in the middle.
    for (GridColumn &col : c) {
        if (col.presentation == ColumnPresentation::Text) {
            col.wordWrap = true;
            col.alignment = (col.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        }
    }
    return c;
}

void YenilerGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxGrid6"));
    grid.setColumns(yenilerKolonlari());
    ortakAyarlar(grid, pikselFont(QStringLiteral("Tahoma"), 13));
}

void KampanyaliGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxkampanyali"));
    grid.setColumns(kampanyaliKolonlari());
    ortakAyarlar(grid, pikselFont(QStringLiteral("Arial"), 11));
}

void cxGrid6Resize(DataGrid &grid, int screenWidth)
{
    KolonlariSigdir(grid, grid.width(), true, screenWidth);
}

void cxkampanyaliResize(DataGrid &grid, int screenWidth)
{
    if (!grid.isEnabled())
        return;
    KolonlariSigdir(grid, grid.width(), true, screenWidth);
}

} // namespace dorava
