/*
 * Describes the basket grid in data. The column list is built in three runs: the shown columns in
 * display order, then the hidden columns the chooser offers, then the hidden ones it does not
 * offer. Every column carries a field name, a caption and a weight of 1 to 3 for fitting.
 * SepetGridAyarla applies that list together with fonts, heights, search, filters and footer
 * summaries to a DataGrid that already exists, and binds no data to it. The page calls
 * sepetSutunlariniYerlestir on resize; it hands the grid's current width to KolonlariSigdir, and
 * only while the grid is enabled.
 */
#include "basket/sepetgrid.h"

#include "grid/gridhelpers.h"
#include "ui/pencere.h"

namespace dorava {

QList<GridColumn> sepetKolonlari()
{
    using enum ColumnVisibility;
    QList<GridColumn> c;
    // The selection ticks: shown, and the user cannot hide them.
    GridColumn sec =
        GridColumn::field(QStringLiteral("SEC"), QStringLiteral("Seç"), 1, AlwaysShown).centred();
    sec.presentation = ColumnPresentation::CheckBox;
    c << sec;
    c << GridColumn::field(QStringLiteral("VERILISTARIHI"), QStringLiteral("Sipariş Tarihi"), 1);
    c << GridColumn::field(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 2);
    c << GridColumn::field(QStringLiteral("FINISHKOD"), QStringLiteral("FinishKod"), 2);
    c << GridColumn::field(QStringLiteral("OEMNO"), QStringLiteral("OEMNo"), 2);
    c << GridColumn::field(QStringLiteral("STOKADI"), QStringLiteral("Stok Açıklama"), 3);
    // The third argument is the weight used to fit the columns: STOKADI has 3, the code columns
    // have 2, and most others have 1.
    c << GridColumn::number(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 1);
    c << GridColumn::number(QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyat"), 1);
    c << GridColumn::number(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 1);
    c << GridColumn::field(QStringLiteral("INDIRIMYAZI"), QStringLiteral("İndirim Oran"), 2)
             .centred();
    c << GridColumn::number(QStringLiteral("NETBIRIMFIYAT"), QStringLiteral("Net Fiyat"), 1);
    // The KDV column has an empty caption.
    c << GridColumn::number(QStringLiteral("KDV"), QString(), 1);
    c << GridColumn::number(QStringLiteral("VERGITUTARI"), QStringLiteral("Vergi Tutarı"), 1);
    c << GridColumn::number(QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), 1);
    c << GridColumn::field(QStringLiteral("VEREN"), QStringLiteral("Veren"), 1);
    // The status field is drawn as icons, chosen through durumValueList.
    c << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1, durumValueList());

    // Hidden, the user may show them.
    c << GridColumn::field(QStringLiteral("SIPARISNO"), QStringLiteral("Sipariş No"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("KUR"), QStringLiteral("Kur"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("SAAT"), QStringLiteral("Saat"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 1, Hidden);
    for (const char *oem : {"OEM1", "OEM2", "OEM3", "OEM4", "DIGERADI", "DPKOD"})
        c << GridColumn::field(QString::fromLatin1(oem), {}, 1, Hidden);
    c << GridColumn::field(QStringLiteral("MARKA"), QStringLiteral("Marka"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("MODEL"), QStringLiteral("Model"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("ANAGRUP"), QStringLiteral("Ana Grup"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), 1, Hidden);
    c << GridColumn::field(QStringLiteral("PKOD"), {}, 1, Hidden);
    c << GridColumn::field(QStringLiteral("INDIRIMORANI4"), {}, 1, Hidden);

    // Hidden and not offered.
    for (const char *field : {"SIRANO", "CARINO", "AKTAR", "STOKNO"})
        c << GridColumn::field(QString::fromLatin1(field), {}, 1, NotOffered);
    // INDIRIMORANI1 has a caption, but it is still not offered in the column chooser.
    c << GridColumn::field(QStringLiteral("INDIRIMORANI1"), QStringLiteral("İndirim Oranı %"), 1,
                           NotOffered);
    c << GridColumn::field(QStringLiteral("INDIRIMORANI2"), {}, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("INDIRIMORANI3"), {}, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("INDIRIMTUTAR"), QStringLiteral("İndirim Tutar"), 1,
                           NotOffered);
    for (const char *field : {"KURTL", "VERENIDNO", "TESLIMID", "KARGOID", "IDNO", "VERENSIRANO"})
        c << GridColumn::field(QString::fromLatin1(field), {}, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("CARIKOD"), QStringLiteral("Cari Kod"), 1, NotOffered);
    c << GridColumn::field(QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 1, NotOffered);
    c << GridColumn::field(QStringLiteral("STOK_STOKNO"), {}, 1, NotOffered);
    c << GridColumn::field(QStringLiteral("URETICIKODU"), {}, 1, NotOffered);
    // For salespersons only; the customer-type set-up shows and offers it.
    c << GridColumn::number(QStringLiteral("KALAN"), QStringLiteral("Kalan"), 1, NotOffered);
    return c;
}

void SepetGridAyarla(DataGrid &grid)
{
    // The grid is found under the name "cxGrid2".
    grid.setObjectName(QStringLiteral("cxGrid2"));
    grid.setColumns(sepetKolonlari());
    grid.setGridFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13));
    grid.setHeaderHeight(40);
    grid.setRowHeight(40);
    grid.setShowFocusRect(false);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // The footer counts lines under "Sipariş Tarihi" and sums "Miktar" and "Net Tutar"; the third
    // member of each entry is left empty.
    grid.setFooterSummaries({{QStringLiteral("VERILISTARIHI"), SummaryKind::Count, {}},
                             {QStringLiteral("MIKTAR"), SummaryKind::Sum, {}},
                             {QStringLiteral("NETTUTAR"), SummaryKind::Sum, {}}});
}

void sepetSutunlariniYerlestir(DataGrid &grid, int screenWidth)
{
    if (!grid.isEnabled())
        return;
    // The width fitted is whatever the grid has at the moment of the call, so the fitting follows
    // each resize.
    KolonlariSigdir(grid, grid.width(), true, screenWidth);
}

} // namespace dorava
