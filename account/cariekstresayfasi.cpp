/*
 * Builds the account statement tab on ListPage. `m_ekstre.satirlar` is the fetch the page runs on
 * each reload. Before the rows are attached, beforeAttach writes the running balances and ages the
 * open debt into `m_yas`. Once the load is done, afterLoad clears the band filter, fills the
 * summary panel and reports any balance error. A band picked in the summary panel reaches
 * dilimiSuz, which filters the EVRAK column to that band's documents. HareketIncele chooses the
 * invoice or the collection window from the row's type name and opens it modally, warning instead
 * when the server no longer has the document.
 */
#include "account/cariekstresayfasi.h"

#include "account/ayrinti_fatura.h"
#include "account/ayrinti_tahsilat.h"
#include "account/ekstre.h"
#include "account/hesapozetipaneli.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/busyindicator.h"
#include "ui/errorreport.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/ayrintiacici.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QVBoxLayout>

#include <utility>

namespace dorava {

namespace {

QList<GridColumn> ekstreKolonlari()
{
    using enum ColumnVisibility;
    return {
        GridColumn::field(QStringLiteral("CARINO"), {}, 1, NotOffered),
        GridColumn::field(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 2),
        GridColumn::field(QStringLiteral("TURADI"), QStringLiteral("Tür Adı"), 2),
        GridColumn::field(QStringLiteral("EVRAK"), QStringLiteral("Evrak No"), 2),
        GridColumn::number(QStringLiteral("BORC"), QStringLiteral("Borç"), 2),
        GridColumn::number(QStringLiteral("ALACAK"), QStringLiteral("Alacak"), 2),
        GridColumn::field(QStringLiteral("KUR"), QStringLiteral("Kur"), 1),
        GridColumn::number(QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 2),
        // No caption: the header shows the field name "D".
        GridColumn::field(QStringLiteral("D"), {}, 1).centred(),
        GridColumn::field(QStringLiteral("IDNO"), {}, 1, NotOffered),
        GridColumn::field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 4),
    };
}

void EkstreGridAyarla(DataGrid &grid)
{
    grid.setObjectName(QStringLiteral("cxGrid5"));
    grid.setColumns(ekstreKolonlari());
    grid.setGridFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13));
    grid.setHeaderHeight(40);
    grid.setRowHeight(40);
    // The running balance follows the rows in the server's order; another order would make
    // the balances on screen read as nonsense.
    grid.setSortingEnabled(false);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // Only debit and credit are summed; a sum of running balances would mean nothing.
    grid.setFooterSummaries({{QStringLiteral("BORC"), SummaryKind::Sum, {}},
                             {QStringLiteral("ALACAK"), SummaryKind::Sum, {}}});
}

// The row's document is gone from the server (deleted or renumbered since the statement came):
// an empty window would look like a document without lines.
void EvrakBulunamadi()
{
    MesajGoster(QStringLiteral("Evrak bulunamadı; silinmiş ya da değiştirilmiş olabilir.\r\n"
                               "Lütfen ekstreyi yeniden açınız."),
                mtWarning, {mbOK}, mbOK);
}

} // namespace

CariEkstreSayfasi::CariEkstreSayfasi(SessionContext &oturum, QWidget *parent)
    : ListPage(QStringLiteral("Cari Ekstre"), oturum, parent)
{
    setObjectName(QStringLiteral("sccariekstre"));
    dataset()->setObjectName(QStringLiteral("EKSTRE"));
    busyIndicator()->setObjectName(QStringLiteral("gifekstre"));
    EkstreGridAyarla(*grid());
    // This fetch is what every reload runs.
    setFetch(m_ekstre.satirlar);

    m_ozet = new HesapOzetiPaneli(this);
    // The summary sits just above the grid.
    pageLayout()->insertWidget(pageLayout()->indexOf(grid()), m_ozet);
    connect(m_ozet, &HesapOzetiPaneli::filtreDegisti, this, &CariEkstreSayfasi::dilimiSuz);

    popekstre = new QMenu(this);
    popekstre->setObjectName(QStringLiteral("popekstre"));
    hareketInceleEylemi = popekstre->addAction(QStringLiteral("Hareket İncele"));
    hareketInceleEylemi->setObjectName(QStringLiteral("H1"));
    // Enter on a row does what the menu item does, for the keyboard.
    hareketInceleEylemi->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Enter is taken only while the grid or one of its children has focus, so Enter elsewhere on
    // the page keeps its own meaning.
    hareketInceleEylemi->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    hareketInceleEylemi->setShortcutVisibleInContextMenu(false);
    grid()->addAction(hareketInceleEylemi);
    grid()->setPopupMenu(popekstre);
    connect(hareketInceleEylemi, &QAction::triggered, this, &CariEkstreSayfasi::HareketIncele);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &CariEkstreSayfasi::satiraCiftTiklandi);
}

void CariEkstreSayfasi::sccariekstreShow()
{
    reload();
}

void CariEkstreSayfasi::beforeAttach(const CallOutcome &outcome)
{
    Q_UNUSED(outcome);
    // After a failed load the previous statement comes back; its balances are recomputed too,
    // which changes nothing.
    m_bakiyeHatasi = EkstreHazirla(*dataset());
    // A negative due-day count is aged as 0 days; e.g. -1 ages with 0, and afterLoad then passes
    // false as the third argument of goster.
    m_yas = yaslandir(*dataset(), QDate::currentDate(),
                      qMax(0, *m_ekstre.vadeGun));
}

void CariEkstreSayfasi::afterLoad(const CallOutcome &outcome)
{
    Q_UNUSED(outcome);
    // New rows: the band filter of the rows before goes with them.
    grid()->setColumnFilter(u"EVRAK", {});
    m_ozet->goster(m_yas, oturum().sbilgi().CariAdi, *m_ekstre.vadeGun >= 0);
    // Shown once the grid is back, with the rows as they came.
    if (!m_bakiyeHatasi.isEmpty())
        ReportError(std::exchange(m_bakiyeHatasi, QString()));
}

void CariEkstreSayfasi::layoutColumns()
{
    // The columns share the grid's full width again on every layout.
    grid()->fitProportional(grid()->width());
}

void CariEkstreSayfasi::hesapDegisti()
{
    // The base class runs first; then the previous account's band filter, ageing and summary are
    // dropped so none of them show against the new account.
    ListPage::hesapDegisti();
    grid()->setColumnFilter(u"EVRAK", {});
    m_yas = Yaslandirma{};
    m_ozet->temizle();
}

void CariEkstreSayfasi::dilimiSuz(std::optional<YasDilimi> dilim)
{
    QStringList evraklar;
    if (dilim) {
        const int alan = dataset()->fieldIndex(u"EVRAK");
        QSet<QString> gorulen;
        for (const AcikBelge &b : m_yas.dilimdekiler(*dilim)) {
            // Open documents whose row is missing from the current dataset are skipped; a missing
            // EVRAK field skips all of them.
            if (alan < 0 || b.hareket.satir < 0 || b.hareket.satir >= dataset()->RecordCount())
                continue;
            // The grid filters by what its cells show.
            const QString evrak = dataset()->displayText(b.hareket.satir, alan);
            // A document with several open rows enters the filter once, in the order first seen.
            if (!gorulen.contains(evrak)) {
                gorulen.insert(evrak);
                evraklar.append(evrak);
            }
        }
    }
    // With no band chosen the list is empty, which clears the filter, as afterLoad does.
    grid()->setColumnFilter(u"EVRAK", evraklar);
}

void CariEkstreSayfasi::HareketIncele()
{
    const int row = grid()->focusedRow();
    if (row < 0)
        return;
    const LocalDataset &ekstre = *dataset();
    const QString turAdi = ekstre.text(row, ekstre.fieldIndex(u"TURADI"));
    const int idno = int(ekstre.integer(row, ekstre.fieldIndex(u"IDNO")));
    // After trimming, "Tediye" or "Tahsilat" opens the collection window, any type name containing
    // "Fatura" opens the invoice window, and any other row does nothing.
    switch (EvrakTuruBul(turAdi)) {
    case kEvrakFatura: {
        auto hucre = [&](QStringView alan) {
            const int f = ekstre.fieldIndex(alan);
            // A missing field gives an empty part in the header.
            return f < 0 ? QString() : ekstre.displayText(row, f);
        };
        FaturaGoster(idno, {hucre(u"TARIH"), turAdi.trimmed(), hucre(u"EVRAK")});
        break;
    }
    case kEvrakTahsilat:
        TahsilatGoster(idno);
        break;
    default:
        break;
    }
}

void CariEkstreSayfasi::satiraCiftTiklandi()
{
    HareketIncele();
}

void CariEkstreSayfasi::FaturaGoster(int idno, const EvrakBasligi &baslik)
{
    ayrintiPenceresiAc<Tayrinti_fatura>(
        window(),
        [&](Tayrinti_fatura &pencere) {
            pencere.setEvrakBasligi(baslik);
            // A failure has been shown; there is nothing to show in the window.
            if (!pencere.FaturaAl(idno) || !pencere.FaturaAltAl(idno))
                return false;
            // A document that no longer exists gets a warning instead of an empty window.
            if (pencere.evrakYok()) {
                EvrakBulunamadi();
                return false;
            }
            pencere.EnIyile();
            return true;
        },
        oturum().bagc(), oturum().snapshot());
}

void CariEkstreSayfasi::TahsilatGoster(int idno)
{
    ayrintiPenceresiAc<Tayrinti_tahsilat>(
        window(),
        [&](Tayrinti_tahsilat &pencere) {
            if (!pencere.TahsilatAl(idno))
                return false;
            if (pencere.evrakYok()) {
                EvrakBulunamadi();
                return false;
            }
            pencere.EnIyile();
            return true;
        },
        oturum().bagc(), oturum().snapshot());
}

} // namespace dorava
