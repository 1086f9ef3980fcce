/*
 * Builds the reports window: a row of two date boxes with "Göster" above two tabs, each a list
 * page whose dataset fields, grid columns and totals are set up here. goster picks the fetch for
 * the tab in front from the two dates and passes it to yukle. yukle fills the page through
 * sayfayiDoldur and, only when rows arrived, widens the columns to fit their totals and group
 * indent and collapses the groups. m_kontrol is built from the connection, opening mode and record
 * that the DetailWindow base already holds, so it depends on the base being constructed first.
 */
#include "sales/traporform.h"

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "sales/raporveri.h"
#include "ui/pencere.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

namespace dorava {

namespace {

QFont tahoma(int pixelSize, bool bold = false)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

// Shared setup for both tabs' grids. Grouping and totals are set by the caller afterwards, because
// the two tabs differ there.
void gridAyarla(DataGrid &grid, const char *name, const QList<GridColumn> &kolonlar)
{
    grid.setObjectName(QString::fromLatin1(name));
    grid.setColumns(kolonlar);
    grid.setGridStyle(GridStyle::vs2010());
    grid.setGridFont(tahoma(13));
    grid.setGroupPanelVisible(true);
    grid.setFooterVisible(true);
    grid.setRowIndicatorVisible(true);
}

// Each column as wide as its content and header, and its totals: a sum is often longer than
// any of the amounts it adds up.
void kolonlariSigdir(DataGrid &grid)
{
    // bestFit runs first, so the loop below can only widen a column, never narrow it.
    grid.bestFit();
    const QFontMetrics fm(grid.view()->font());
    const QList<int> kolonlar = grid.visibleColumns();
    for (int c : kolonlar) {
        const QString toplam = grid.footerText(grid.column(c).name);
        // Only columns that show a footer text are widened: to the wider of their fitted width and
        // the text's advance plus 24 pixels. For example, a 90 px column whose total measures 100
        // px becomes 124 px.
        if (!toplam.isEmpty())
            grid.setColumnWidth(c, qMax(grid.columnWidth(c), fm.horizontalAdvance(toplam) + 24));
    }
    // The rows of a group stand indented in the first column: one step for every grouping
    // level, and one more for the open/close mark of the outermost group.
    if (!kolonlar.isEmpty() && !grid.groupColumns().isEmpty()) {
        // With the one grouping column set in the constructor and a decorated root, adim is 1 + 1
        // = 2, so the first visible column gains twice the view's indentation.
        const int adim = int(grid.groupColumns().size()) + (grid.view()->rootIsDecorated() ? 1 : 0);
        grid.setColumnWidth(kolonlar.first(),
                            grid.columnWidth(kolonlar.first()) + grid.view()->indentation() * adim);
    }
}

// The totals of the received orders, under the grid and under every salesperson's group: the
// amount and the number of orders.
QList<GridSummary> siparisToplamlari()
{
    // The constructor uses the same list for the grid footer and for every salesperson group. The
    // Count on TARIH gives the number of order rows.
    return {{QStringLiteral("TUTAR"), SummaryKind::Sum, {}},
            {QStringLiteral("TARIH"), SummaryKind::Count, {}}};
}

} // namespace

QList<GridColumn> alinanSiparisKolonlari()
{
    using enum ColumnVisibility;
    // metin builds text columns and sayi builds number columns. Both have an empty caption and are
    // shown unless told otherwise.
    auto metin = [](const char *alan, ColumnVisibility v = Shown) {
        return GridColumn::field(QString::fromLatin1(alan), {}, 1, v);
    };
    auto sayi = [](const char *alan, ColumnVisibility v = Shown) {
        return GridColumn::number(QString::fromLatin1(alan), {}, 1, v);
    };
    // The salesperson heads the groups; it stands last, as a group row is drawn from the first
    // column on and would vanish with a first column taken out for grouping.
    return {metin("TARIH"),         sayi("VERGI"),
            sayi("NETTUTAR"),       sayi("TUTAR"),
            metin("KARGO"),         metin("TESLIM"),
            metin("VEREN"),         metin("CARIKOD"),
            metin("CARIADI"),       metin("DURUM"),
            metin("KARGOADI"),      sayi("IDNO", Hidden),
            sayi("CARINO", Hidden), metin("KUR", Hidden),
            sayi("KURTL", Hidden),  sayi("VERENIDNO", Hidden),
            metin("SATICIADI")};
}

QList<GridColumn> satilanStokKolonlari()
{
    auto metin = [](const char *alan) {
        return GridColumn::field(QString::fromLatin1(alan), {}, 1);
    };
    auto sayi = [](const char *alan) {
        return GridColumn::number(QString::fromLatin1(alan), {}, 1);
    };
    // All eight stock columns are shown and none is grouped, so this tab's totals appear only in
    // the footer.
    return {metin("BARKOD"), metin("KOD"),     metin("ADI"),    metin("DEPARTMAN"),
            sayi("MIKTAR"),  sayi("NETTUTAR"), sayi("TLVERGI"), sayi("TUTAR")};
}

Traporform::Traporform(std::unique_ptr<RemoteConnection> baglanti, const TSonucBilgisi &bilgi,
                       QWidget *owner)
    : DetailWindow(std::move(baglanti), BaglantiAcilisi::Tekrarli, bilgi, owner),
      m_kontrol(CagriKaynagi(this->baglanti(), acilis(), this->bilgi()))
{
    setObjectName(QStringLiteral("raporform"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setFont(tahoma(13, true));
    resize(1200, 700);
    // The window opens maximized, and 1200x700 is the size it falls back to when it is restored.
    setWindowState(Qt::WindowMaximized);

    auto *ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    auto *satir = new QHBoxLayout(ust);
    satir->setContentsMargins(4, 4, 4, 4);
    auto *tarihler = new QLabel(QStringLiteral("Tarihler"), ust);
    satir->addWidget(tarihler);
    // Both boxes start at today's date, so a first "Göster" covers the current day only.
    auto tarihKutusu = [&](const char *ad, const QString &erisim) {
        auto *t = new QDateEdit(QDate::currentDate(), ust);
        t->setObjectName(QString::fromLatin1(ad));
        t->setCalendarPopup(true);
        t->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        t->setMinimumWidth(140);
        t->setAccessibleName(erisim);
        satir->addWidget(t);
        return t;
    };
    baslangicTarihi = tarihKutusu("tarih1", QStringLiteral("Başlangıç tarihi"));
    bitisTarihi = tarihKutusu("tarih2", QStringLiteral("Bitiş tarihi"));
    tarihler->setBuddy(baslangicTarihi);
    gosterDugmesi = new QPushButton(QStringLiteral("Göster"), ust);
    gosterDugmesi->setObjectName(QStringLiteral("Button1"));
    gosterDugmesi->setMinimumSize(110, 32);
    // Enter in a date box shows the report.
    gosterDugmesi->setDefault(true);
    satir->addWidget(gosterDugmesi);
    satir->addStretch(1);
    govde()->addWidget(ust);

    sekmeler = new QTabWidget(this);
    sekmeler->setObjectName(QStringLiteral("PageControl1"));
    tabsiparis = new ListPage(QStringLiteral("Alınan Siparişler"), sekmeler);
    tabsiparis->setObjectName(QStringLiteral("tabsiparis"));
    tabsiparis->dataset()->setObjectName(QStringLiteral("siparis"));
    tabsiparis->dataset()->setFields(siparisAlanlari());
    DataGrid &siparisGrid = *tabsiparis->grid();
    gridAyarla(siparisGrid, "cxGrid1", alinanSiparisKolonlari());
    siparisGrid.setGroupColumns({QStringLiteral("SATICIADI")});
    // The group summaries together with visible group footers repeat the amount and order count
    // under each salesperson.
    siparisGrid.setFooterSummaries(siparisToplamlari());
    siparisGrid.setGroupSummaries(siparisToplamlari());
    siparisGrid.setGroupFootersVisible(true);

    tabstok = new ListPage(QStringLiteral("Satılan Stoklar"), sekmeler);
    tabstok->setObjectName(QStringLiteral("tabstok"));
    tabstok->dataset()->setObjectName(QStringLiteral("stok"));
    tabstok->dataset()->setFields(stokAlanlari());
    DataGrid &stokGrid = *tabstok->grid();
    gridAyarla(stokGrid, "cxGrid2", satilanStokKolonlari());
    QList<GridSummary> stokToplamlari;
    // Sums of the four numeric stock columns: quantity, net amount, tax and amount.
    for (const char *alan : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        stokToplamlari.append({QString::fromLatin1(alan), SummaryKind::Sum, {}});
    stokGrid.setFooterSummaries(stokToplamlari);

    // The orders tab is added first, so it is in front when the window opens and is what a first
    // "Göster" loads.
    sekmeler->addTab(tabsiparis, QStringLiteral("Alınan Siparişler"));
    sekmeler->addTab(tabstok, QStringLiteral("Satılan Stoklar"));
    govde()->addWidget(sekmeler, 1);

    connect(gosterDugmesi, &QPushButton::clicked, this, &Traporform::goster);
}

Traporform::~Traporform() = default;

bool Traporform::yukle(ListPage *page, const ListPage::Fetch &rapor)
{
    // sayfayiDoldur reports whether rows arrived. The column fitting and collapsing below run only
    // then, so a failed load leaves the grid as it was.
    const bool alindi = sayfayiDoldur(page, rapor);
    if (alindi) {
        kolonlariSigdir(*page->grid());
        // On the orders tab this leaves one row per salesperson, showing the group totals until
        // the user expands it.
        page->grid()->collapseAll();
    }
    return alindi;
}

void Traporform::goster()
{
    // Only the tab in front is reloaded. The other tab keeps rows that may belong to earlier
    // dates.
    if (sekmeler->currentWidget() == tabsiparis) {
        yukle(tabsiparis, m_kontrol.alinanSiparisler(baslangicTarihi->date(), bitisTarihi->date()));
    } else {
        if (yukle(tabstok,
                  m_kontrol.satilanStoklar(baslangicTarihi->date(), bitisTarihi->date()))) {
            // The first row in the grid's display order, after any sorting, gets the focus. A load
            // with no rows leaves the focus where it was.
            const QList<int> satirlar = tabstok->grid()->displayRows();
            if (!satirlar.isEmpty())
                tabstok->grid()->setFocusedRow(satirlar.first());
        }
    }
}

} // namespace dorava
