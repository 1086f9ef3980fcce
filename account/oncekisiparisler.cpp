/*
 * Builds the previous-orders list page and the path from a row to its order's detail window. The
 * constructor sets the grid columns, the fetch taken from HesapKontrolcusu, and the popup menu.
 * The menu's first action goes to SiparisiIncele; the other two become signals for the owner. A
 * double click and Enter also lead to SiparisiIncele. Every showing reloads the list and afterLoad
 * sizes the columns. SiparisGoster opens the detail window only after the order's lines and footer
 * have loaded and the order still exists, then passes any repeat-order request on through
 * tekrarSiparisIstendi.
 */
#include "account/oncekisiparisler.h"

#include "account/ayrinti_siparis.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/busyindicator.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/ayrintiacici.h"

#include <QAction>
#include <QMenu>

namespace dorava {

namespace {

// The two note columns wrap, which is what lets afterLoad give them a fixed width without cutting
// long notes off.
QList<GridColumn> oncekiKolonlari()
{
    using enum ColumnVisibility;
    auto metin = [](const char *field, const QString &caption, ColumnVisibility v = Shown) {
        return GridColumn::field(QString::fromLatin1(field), caption, 1, v);
    };
    auto sayi = [](const char *field, const QString &caption) {
        return GridColumn::number(QString::fromLatin1(field), caption, 1);
    };
    return {
        metin("CARINO", {}, NotOffered),
        metin("IDNO", QStringLiteral("Sipariş No")),
        metin("TARIH", QStringLiteral("Tarih")),
        metin("KUR", QStringLiteral("Kur"), NotOffered),
        metin("KURTL", QStringLiteral("Kur TL"), NotOffered),
        metin("VERENIDNO", {}, NotOffered),
        metin("KARGO", QStringLiteral("Kargo Türü")),
        metin("TESLIM", QStringLiteral("Teslim")),
        metin("VEREN", QStringLiteral("Veren")),
        metin("CARIKOD", QStringLiteral("Cari Kod"), Hidden),
        metin("CARIADI", QStringLiteral("Cari Adı"), Hidden),
        sayi("VERGI", QStringLiteral("Vergi Tutarı")),
        sayi("NETTUTAR", QStringLiteral("Net Tutar")),
        sayi("TUTAR", QStringLiteral("Tutar")),
        metin("DURUM", QStringLiteral("Durum")),
        metin("KARGOADI", QStringLiteral("Kargo Adı")),
        metin("VERENINNOTU", QStringLiteral("Verenin Notu")).wrapped(),
        metin("ALANNOTU", QStringLiteral("Alanın Notu")).wrapped(),
    };
}

// The order of the row is gone from the server (deleted since the list came): an empty window
// would look like an order without lines.
void SiparisBulunamadi()
{
    MesajGoster(QStringLiteral("Sipariş bulunamadı; silinmiş ya da değiştirilmiş olabilir.\r\n"
                               "Lütfen listeyi yeniden açınız."),
                mtWarning, {mbOK}, mbOK);
}

} // namespace

OncekiSiparislerSayfasi::OncekiSiparislerSayfasi(SessionContext &oturum, QWidget *parent)
    : ListPage(QStringLiteral("Önceki Siparişler"), oturum, parent)
{
    // These object names are how tests and tools find the widgets, so renaming any of them breaks
    // those lookups.
    setObjectName(QStringLiteral("sonceki"));
    dataset()->setObjectName(QStringLiteral("ONCEKILER"));
    busyIndicator()->setObjectName(QStringLiteral("gifoncekiler"));
    DataGrid &g = *grid();
    g.setObjectName(QStringLiteral("cxGrid3"));
    g.setColumns(oncekiKolonlari());
    g.setGridFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13));
    g.setHeaderHeight(40);
    g.setRowHeight(40);
    g.setIncrementalSearch(true);
    g.setFilterButtonsVisible(true);
    g.setGroupPanelVisible(false);
    g.setFooterVisible(true);
    // m_kontrol is a member built from this page's session before the constructor body runs, so
    // its fetch can be taken here.
    setFetch(m_kontrol.oncekiSiparisler());

    poponceki = new QMenu(this);
    poponceki->setObjectName(QStringLiteral("poponceki"));
    siparisiInceleEylemi = poponceki->addAction(QStringLiteral("Siparişi İncele"));
    siparisiInceleEylemi->setObjectName(QStringLiteral("S1"));
    poponceki->addSeparator();
    siparisBakiyeleriEylemi = poponceki->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    siparisBakiyeleriEylemi->setObjectName(QStringLiteral("SipariBakiyeleriniz1"));
    poponceki->addSeparator();
    tumSiparislerEylemi = poponceki->addAction(QStringLiteral("Tüm Siparişler"));
    tumSiparislerEylemi->setObjectName(QStringLiteral("T1"));
    // Enter on a row does what "Siparişi İncele" does, for the keyboard.
    siparisiInceleEylemi->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // With this context, Enter fires only while focus is inside a widget that holds the action.
    // That is why the action is also added to the grid: in the menu alone it would work only while
    // the menu is open.
    siparisiInceleEylemi->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Keeps the menu item from showing the Return key beside its text.
    siparisiInceleEylemi->setShortcutVisibleInContextMenu(false);
    g.addAction(siparisiInceleEylemi);
    g.setPopupMenu(poponceki);
    connect(siparisiInceleEylemi, &QAction::triggered, this,
            &OncekiSiparislerSayfasi::SiparisiIncele);
    connect(siparisBakiyeleriEylemi, &QAction::triggered, this,
            &OncekiSiparislerSayfasi::SiparisBakiyeleriniz);
    connect(tumSiparislerEylemi, &QAction::triggered, this,
            &OncekiSiparislerSayfasi::TumSiparisler);
    // satiraCiftTiklandi takes no arguments, so the order that opens is the grid's focused row.
    connect(&g, &DataGrid::rowDoubleClicked, this, &OncekiSiparislerSayfasi::satiraCiftTiklandi);
}

void OncekiSiparislerSayfasi::soncekiShow()
{
    reload();
}

void OncekiSiparislerSayfasi::afterLoad(const CallOutcome &outcome)
{
    // The columns are fitted again after every load, whatever its outcome.
    Q_UNUSED(outcome);
    // The notes can be long: they get a fixed width and wrap, the rest fits its content.
    grid()->bestFit();
    // bestFit runs first and the fixed 200 comes after it; in the other order bestFit would widen
    // the notes again.
    for (const char *f : {"VERENINNOTU", "ALANNOTU"})
        grid()->setColumnWidth(grid()->columnIndex(QString::fromLatin1(f)), 200);
}

void OncekiSiparislerSayfasi::SiparisiIncele()
{
    // With no focused row, for example on an empty list, nothing happens.
    const int row = grid()->focusedRow();
    if (row < 0)
        return;
    const LocalDataset &liste = *dataset();
    const int f = liste.fieldIndex(u"IDNO");
    // A list without an IDNO field, or a row whose IDNO is null, opens nothing.
    if (f < 0 || liste.isNull(row, f))
        return;
    SiparisGoster(int(liste.integer(row, f)));
}

void OncekiSiparislerSayfasi::satiraCiftTiklandi()
{
    SiparisiIncele();
}

void OncekiSiparislerSayfasi::SiparisBakiyeleriniz()
{
    emit siparisBakiyeleriIstendi();
}

void OncekiSiparislerSayfasi::TumSiparisler()
{
    emit siparisHareketleriIstendi(0);
}

void OncekiSiparislerSayfasi::SiparisGoster(int idno)
{
    // The first callback fills the window and answers false when there is nothing to show: a
    // failed fetch or an order that no longer exists. The second callback reads what the user
    // chose in the window.
    ayrintiPenceresiAcKapaninca<Tayrinti_siparis>(
        window(),
        [&](Tayrinti_siparis &pencere) {
            // When the lines could not be fetched there is nothing to show, and asking again
            // for the footer would only repeat the message.
            if (!pencere.SiparisAyrintiAl(idno) || !pencere.SiparisDipAl(idno))
                return false;
            // Both fetches worked but no order came back, so it was deleted after the list was
            // loaded.
            if (pencere.siparisYok()) {
                SiparisBulunamadi();
                return false;
            }
            // Totals are computed only once both the lines and the footer have loaded.
            pencere.SepetHesapla();
            return true;
        },
        [this](Tayrinti_siparis &pencere) {
            // Only a repeat-order request is passed on, carrying the order's item codes and
            // quantities.
            if (pencere.tekrarSiparisIstendi())
                emit tekrarSiparisIstendi(pencere.kodlarVeMiktarlar());
        },
        oturum().bagc(), oturum().snapshot());
}

} // namespace dorava
