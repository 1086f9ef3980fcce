#include "basket/sepetgrid.h"

#include "grid/gridhelpers.h"

namespace dorava {

namespace {

GridColumn gizli(const QString &field, const QString &caption = {}, bool offered = true)
{
    return GridColumn::field(field, caption, 1, false, offered);
}

} // namespace

QList<GridColumn> sepetKolonlari()
{
    QList<GridColumn> c;
    GridColumn sec =
        GridColumn::field(QStringLiteral("SEC"), QStringLiteral("Seç"), 1, true, false);
    sec.presentation = ColumnPresentation::CheckBox;
    sec.alignment = Qt::AlignCenter;
    c << sec;
    c << GridColumn::field(QStringLiteral("VERILISTARIHI"), QStringLiteral("Sipariş Tarihi"), 1);
    c << GridColumn::field(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 2);
    c << GridColumn::field(QStringLiteral("FINISHKOD"), QStringLiteral("FinishKod"), 2);
    c << GridColumn::field(QStringLiteral("OEMNO"), QStringLiteral("OEMNo"), 2);
    c << GridColumn::field(QStringLiteral("STOKADI"), QStringLiteral("Stok Açıklama"), 3);
    c << GridColumn::number(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 1);
    c << GridColumn::number(QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyat"), 1);
    c << GridColumn::number(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 1);
    GridColumn indirim =
        GridColumn::field(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), 2);
    indirim.alignment = Qt::AlignCenter;
    c << indirim;
    c << GridColumn::number(QStringLiteral("NETBIRIMFIYAT"), QStringLiteral("Net Fiyat"), 1);
    c << GridColumn::number(QStringLiteral("KDV"), QString(), 1);
    c << GridColumn::number(QStringLiteral("VERGITUTARI"), QStringLiteral("Vergi Tutarı"), 1);
    c << GridColumn::number(QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), 1);
    c << GridColumn::field(QStringLiteral("VEREN"), QStringLiteral("Veren"), 1);
    c << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1, durumValueList());

    // Hidden, the user may show them.
    c << gizli(QStringLiteral("SIPARISNO"), QStringLiteral("Sipariş No"));
    c << gizli(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
    c << gizli(QStringLiteral("KUR"), QStringLiteral("Kur"));
    c << gizli(QStringLiteral("SAAT"), QStringLiteral("Saat"));
    c << gizli(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    for (const char *oem : {"OEM1", "OEM2", "OEM3", "OEM4", "DIGERADI", "DPKOD"})
        c << gizli(QString::fromLatin1(oem));
    c << gizli(QStringLiteral("MARKA"), QStringLiteral("Marka"));
    c << gizli(QStringLiteral("MODEL"), QStringLiteral("Model"));
    c << gizli(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"));
    c << gizli(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"));
    c << gizli(QStringLiteral("PKOD"));
    c << gizli(QStringLiteral("INDIRIMORANI4"));

    // Hidden and not offered.
    const bool sunulmaz = false;
    for (const char *field : {"SIRANO", "CARINO", "AKTAR", "STOKNO"})
        c << gizli(QString::fromLatin1(field), {}, sunulmaz);
    c << gizli(QStringLiteral("INDIRIMORANI1"), QStringLiteral("İndirim Oranı %"), sunulmaz);
    c << gizli(QStringLiteral("INDIRIMORANI2"), {}, sunulmaz);
    c << gizli(QStringLiteral("INDIRIMORANI3"), {}, sunulmaz);
    c << gizli(QStringLiteral("INDIRIMTUTAR"), QStringLiteral("İndirim Tutar"), sunulmaz);
    for (const char *field : {"KURTL", "VERENIDNO", "TESLIMID", "KARGOID", "IDNO", "VERENSIRANO"})
        c << gizli(QString::fromLatin1(field), {}, sunulmaz);
    c << gizli(QStringLiteral("CARIKOD"), QStringLiteral("Cari Kod"), sunulmaz);
    c << gizli(QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), sunulmaz);
    c << gizli(QStringLiteral("STOK_STOKNO"), {}, sunulmaz);
    c << gizli(QStringLiteral("URETICIKODU"), {}, sunulmaz);
    // For salespersons only; the customer-type set-up shows and offers it.
    c << GridColumn::number(QStringLiteral("KALAN"), QStringLiteral("Kalan"), 1, false, sunulmaz);
    return c;
}

void SepetGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxGrid2"));
    grid.setColumns(sepetKolonlari());
    grid.setGridFont(pikselFont(QStringLiteral("Tahoma"), 13));
    grid.setHeaderHeight(40);
    grid.setRowHeight(40);
    grid.setShowFocusRect(false);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    grid.setFooterSummaries({{QStringLiteral("VERILISTARIHI"), SummaryKind::Count, {}},
                             {QStringLiteral("MIKTAR"), SummaryKind::Sum, {}},
                             {QStringLiteral("NETTUTAR"), SummaryKind::Sum, {}}});
}

void cxGrid2Resize(DataGrid &grid, int screenWidth)
{
    if (!grid.isEnabled())
        return;
    KolonlariSigdir(grid, grid.width(), true, screenWidth);
}

} // namespace dorava
