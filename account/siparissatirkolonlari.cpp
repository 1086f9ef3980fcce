/*
 * Defines the shared column list and grid options for the three order-line grids, plus a page that
 * fits column widths. siparisSatirKolonlari follows one field order and, by grid kind, adds or
 * drops a few columns or switches them between Hidden and NotOffered. SiparisSatirSayfasi measures
 * content widths after every load and every change of column visibility and caches them in
 * m_enIyi, keyed by column index. layoutColumns then shares the grid's width out from those cached
 * widths, unless ekranaGore is set and the screen is narrow, in which case it falls back to a
 * plain best fit.
 */
#include "account/siparissatirkolonlari.h"

#include "account/genislikpayi.h"
#include "grid/datagrid.h"
#include "grid/gridhelpers.h"
#include "ui/pencere.h"

#include <QGuiApplication>
#include <QScreen>

namespace dorava {

QList<GridColumn> siparisSatirKolonlari(SiparisSatirGridi gridi)
{
    using enum ColumnVisibility;
    // Bakiye and Hareketler both count as balance grids here. For them Sipariş No is NotOffered,
    // CARINO is left out, and ILKFIYAT and the on-hand and availability columns are added. For
    // Ayrinti, Sipariş No is only Hidden, so the user can bring it back.
    const bool bakiye = gridi != SiparisSatirGridi::Ayrinti;
    const bool hareket = gridi == SiparisSatirGridi::Hareketler;
    // Short builders for text and numeric columns that are Shown unless another visibility is
    // passed.
    auto metin = [](const char *field, const QString &caption, int weight,
                    ColumnVisibility v = Shown) {
        return GridColumn::field(QString::fromLatin1(field), caption, weight, v);
    };
    auto sayi = [](const char *field, const QString &caption, int weight,
                   ColumnVisibility v = Shown) {
        return GridColumn::number(QString::fromLatin1(field), caption, weight, v);
    };

    QList<GridColumn> c{
        metin("VERILISTARIHI", QStringLiteral("Sipariş Tarihi"), 1),
        metin("SIRANO", {}, 0, NotOffered),
        metin("SIPARISNO", QStringLiteral("Sipariş No"), 0, bakiye ? NotOffered : Hidden),
    };
    if (!bakiye)
        c << metin("CARINO", {}, 0, NotOffered);
    c << metin("TARIH", QStringLiteral("Tarih"), 1, Hidden) << metin("AKTAR", {}, 0, NotOffered)
      << metin("STOKNO", {}, 0, NotOffered) << metin("BARKOD", QStringLiteral("Barkod"), 2)
      << metin("FINISHKOD", QStringLiteral("FinishKod"), 2)
      << metin("OEMNO", QStringLiteral("OEMNo"), 2)
      << metin("STOKADI", QStringLiteral("Stok Açıklama"), 3)
      << sayi("MIKTAR", QStringLiteral("Miktar"), 1)
      << sayi("BIRIMFIYAT", QStringLiteral("Birim Fiyat"), 1);
    if (bakiye)
        c << sayi("ILKFIYAT", QStringLiteral("İlk Fiyat"), 1, NotOffered);
    c << sayi("TUTAR", QStringLiteral("Tutar"), 1);
    // The movements grid has no rate-text column. It shows INDIRIMORANI1 instead and keeps the
    // other three rates out of the chooser. In the other two grids all four rates are Hidden.
    if (!hareket)
        c << metin("INDIRIMYAZI", QStringLiteral("İn.Oranı%"), 2).centred();
    c << sayi("INDIRIMORANI1", QStringLiteral("İn.Oranı%"), 1, hareket ? Shown : Hidden);
    for (const char *f : {"INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4"})
        c << sayi(f, {}, 1, hareket ? NotOffered : Hidden);
    c << sayi("INDIRIMTUTAR", QStringLiteral("İndirim Tutar"), 1, NotOffered)
      << sayi("NETBIRIMFIYAT", QStringLiteral("Net Fiyat"), 1) << sayi("KDV", {}, 1)
      << sayi("VERGITUTARI", QStringLiteral("Vergi Tutarı"), 1)
      << sayi("NETTUTAR", QStringLiteral("Net Tutar"), 1)
      << metin("KUR", QStringLiteral("Kur"), 1, Hidden);
    for (const char *f : {"KURTL", "VERENIDNO", "TESLIMID", "KARGOID", "IDNO", "VERENSIRANO"})
        c << metin(f, {}, 1, NotOffered);
    c << metin("SAAT", QStringLiteral("Saat"), 1, Hidden)
      << metin("ACIKLAMA", QStringLiteral("Açıklama"), 1, Hidden)
      << metin("VEREN", QStringLiteral("Veren"), 1)
      << metin("CARIKOD", QStringLiteral("Cari Kod"), 1, NotOffered)
      << metin("CARIADI", QStringLiteral("Cari Adı"), 1, NotOffered);
    for (const char *f : {"OEM1", "OEM2", "OEM3", "OEM4", "DIGERADI", "DPKOD", "PKOD"})
        c << metin(f, {}, 1, Hidden);
    c << metin("STOK_STOKNO", {}, 1, NotOffered) << metin("URETICIKODU", {}, 1, NotOffered)
      << metin("MARKA", QStringLiteral("Marka"), 1, Hidden)
      << metin("MODEL", QStringLiteral("Model"), 1, Hidden)
      << metin("ANAGRUP", QStringLiteral("Ana Grup"), 1, Hidden)
      << metin("OZELKOD", QStringLiteral("Özel Kod"), 1, Hidden)
      << metin("TESLIM", {}, 0, NotOffered) << metin("KARGO", {}, 0, NotOffered)
      << sayi("TESLIMEDILEN", QStringLiteral("Teslim Edilen"), 1)
      << sayi("KALAN", QStringLiteral("Kalan Bakiye"), 1);
    // The columns that only the balance grids have; DURUM is drawn as icons from durumValueList.
    if (bakiye) {
        c << metin("STOKHAR_NO", {}, 0, NotOffered)
          << sayi("ELDEKI", QStringLiteral("Eldeki"), 1, NotOffered)
          << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1,
                               durumValueList())
          << sayi("ALINANSIPARIS", {}, 1, NotOffered) << sayi("VERILENSIPARIS", {}, 1, NotOffered);
    }
    return c;
}

void SiparisSatirGridiAyarla(DataGrid &grid, SiparisSatirGridi gridi)
{
    grid.setColumns(siparisSatirKolonlari(gridi));
    grid.setGridFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13));
    grid.setHeaderHeight(40);
    grid.setRowHeight(40);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // The footer summarises VERILISTARIHI, MIKTAR and KALAN. Every variant of the column list
    // contains these three, so the footer fits all three grid kinds.
    grid.setFooterSummaries({{QStringLiteral("VERILISTARIHI"), SummaryKind::Count, {}},
                             {QStringLiteral("MIKTAR"), SummaryKind::Sum, {}},
                             {QStringLiteral("KALAN"), SummaryKind::Sum, {}}});
}

SiparisSatirSayfasi::SiparisSatirSayfasi(const QString &title, bool ekranaGore, QWidget *parent)
    : ListPage(title, parent), m_ekranaGore(ekranaGore)
{
    // Re-measuring on every visibility change gives a newly shown column its own content width.
    // Otherwise layoutColumns would fall back to that column's current width.
    connect(grid(), &DataGrid::columnVisibilityChanged, this, [this] { enIyiGenislikler(); });
}

void SiparisSatirSayfasi::enIyiGenislikler()
{
    // bestFit sets each column to its content width. Those widths are recorded before
    // layoutColumns overwrites them with shared ones.
    grid()->bestFit();
    // Cleared first, so widths of columns that are now hidden do not linger.
    m_enIyi.clear();
    for (int c : grid()->visibleColumns())
        m_enIyi.insert(c, grid()->columnWidth(c));
    layoutColumns();
}

void SiparisSatirSayfasi::afterLoad(const CallOutcome &outcome)
{
    Q_UNUSED(outcome);
    // Runs whatever the outcome, since content widths depend on the rows just loaded.
    enIyiGenislikler();
}

void SiparisSatirSayfasi::layoutColumns()
{
    // With ekranaGore on a screen no wider than kGenisEkranSiniri, columns keep their content
    // widths and the grid scrolls sideways instead of squeezing them.
    if (m_ekranaGore) {
        // screen() can be null before the widget is placed, so the primary screen is used instead.
        // With no screen at all, the widths are shared out as usual.
        const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
        if (ekran && ekran->geometry().width() <= kGenisEkranSiniri) {
            grid()->bestFit();
            return;
        }
    }
    const QList<int> kolonlar = grid()->visibleColumns();
    QList<int> enIyi;
    // A column measured at the last fit uses its cached width; one never measured uses its current
    // width.
    for (int c : kolonlar)
        enIyi << m_enIyi.value(c, grid()->columnWidth(c));
    // Room for the scroll bar and the row marks, as the grid's own fitting leaves.
    const QList<int> genislikler = GenislikleriPaylastir(enIyi, grid()->width() - 30);
    for (qsizetype i = 0; i < kolonlar.size(); ++i)
        grid()->setColumnWidth(kolonlar[i], genislikler[i]);
}

void kolonuAc(DataGrid &grid, QStringView column)
{
    grid.setColumnVisibility(column, ColumnVisibility::Shown);
}

void kolonuKapat(DataGrid &grid, QStringView column)
{
    grid.setColumnVisibility(column, ColumnVisibility::NotOffered);
}

} // namespace dorava
