/*
 * The stock tab page. The constructor sets up the grid, its popup menu and an Enter filter on the
 * grid's view. ara and temizle answer the search bar, and ListPage's load cycle calls beforeLoad,
 * then afterLoad or afterDrop, around the search that ara starts with load. m_sayiGoster decides
 * whether caption shows the count (ListPage::caption) or only the title. temizle and a true
 * outcome in afterLoad clear it; listeyiBosalt and any other outcome set it. Double-click, Enter
 * and "Sepete Ekle" all go through satiriAc, which needs a focused STOK_STOKNO, a basket and no
 * running search.
 */
#include "catalogue/stoksayfasi.h"

#include "catalogue/sepeteekle.h"
#include "catalogue/stokgrid.h"
#include "catalogue/stokhesap.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/aramacubugu.h"
#include "ui/busyindicator.h"
#include "ui/mesajgoster.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace dorava {

namespace {

bool enterTusu(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Return and keypad Enter both count, but only without modifiers, so Shift+Enter and the like
    // still reach the grid's own handling.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           key->modifiers() == Qt::NoModifier;
}

} // namespace

StokSayfasi::StokSayfasi(SessionContext &oturum, QWidget *parent)
    : ListPage(QStringLiteral("Stok Listesi"), oturum, parent)
{
    setObjectName(QStringLiteral("sstoklistesi"));
    dataset()->setObjectName(QStringLiteral("stok"));
    StokGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifstokara"));
    busyIndicator()->setAccessibleName(QStringLiteral("Stok aranıyor"));

    // Parented to the page, so the menu and its actions go with it.
    m_popstok = new QMenu(this);
    m_popstok->setObjectName(QStringLiteral("popstok"));
    sepeteEkleOgesi = m_popstok->addAction(QStringLiteral("Sepete Ekle"));
    sepeteEkleOgesi->setObjectName(QStringLiteral("S2"));
    m_popstok->addSeparator()->setObjectName(QStringLiteral("N5"));
    siparisleriGosterOgesi = m_popstok->addAction(QStringLiteral("Siparişleri Göster"));
    siparisleriGosterOgesi->setObjectName(QStringLiteral("S3"));
    m_popstok->addSeparator()->setObjectName(QStringLiteral("N9"));
    bakiyelerOgesi = m_popstok->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    bakiyelerOgesi->setObjectName(QStringLiteral("B1"));
    grid()->setPopupMenu(m_popstok);
    connect(sepeteEkleOgesi, &QAction::triggered, this, &StokSayfasi::sepeteEkle);
    connect(siparisleriGosterOgesi, &QAction::triggered, this, &StokSayfasi::siparisleriGoster);
    connect(bakiyelerOgesi, &QAction::triggered, this, &StokSayfasi::siparisBakiyeleriniGoster);

    connect(grid(), &DataGrid::rowDoubleClicked, this, &StokSayfasi::satiriAc);
    // Lets eventFilter see Enter before the view does and consume it.
    grid()->view()->installEventFilter(this);
}

void aramaCubugunaBagla(AramaCubugu &cubuk, StokSayfasi &sayfa)
{
    QObject::connect(&cubuk, &AramaCubugu::aramaIstendi, &sayfa, &StokSayfasi::ara);
    QObject::connect(&cubuk, &AramaCubugu::temizlendi, &sayfa, &StokSayfasi::temizle);
    QObject::connect(&sayfa, &StokSayfasi::aramaSuruyor, &cubuk, &AramaCubugu::setAramaSuruyor);
    QObject::connect(&sayfa, &StokSayfasi::aramaKutusuIstendi, &cubuk, &AramaCubugu::odakla);
}

void StokSayfasi::setSepet(SepetHedefi *sepet)
{
    m_sepet = sepet;
}

QString StokSayfasi::caption() const
{
    return m_sayiGoster ? ListPage::caption() : title();
}

void StokSayfasi::temizle()
{
    // A running search is neither interrupted nor has its list emptied.
    if (isLoading())
        return;
    // Only a dataset that has fields is emptied and reports the count 0. The tab request and the
    // filter reset happen either way.
    if (dataset()->fieldCount() > 0) {
        dataset()->Empty();
        m_sayiGoster = false;
        emit countChanged(0);
    }
    emit sekmeIstendi();
    grid()->clearFilter();
}

void StokSayfasi::ara(const QString &metin)
{
    if (isLoading())
        return;
    // Emitted before the length check, so even a too-short search brings this tab to the front.
    emit sekmeIstendi();
    if (!AramaMetniYeterli(metin)) {
        MesajGoster(QStringLiteral("Lütfen en az 3 harf giriniz !"), mtWarning, {mbOK}, mbOK);
        return;
    }
    // Cleared before loading, so an old filter cannot hide the new results.
    grid()->clearFilter();
    load(m_kontrol.stokListesi(metin));
}

void StokSayfasi::beforeLoad()
{
    emit aramaSuruyor(true);
}

void StokSayfasi::afterLoad(const CallOutcome &outcome)
{
    // When the outcome converts to true, the list is emptied and the caption drops the count;
    // otherwise the count is shown.
    if (outcome) {
        dataset()->Empty();
        m_sayiGoster = false;
    } else {
        m_sayiGoster = true;
    }
    emit aramaSuruyor(false);
    // After every finished search the keyboard goes back to the search box.
    emit aramaKutusuIstendi();
}

void StokSayfasi::afterDrop()
{
    // The answer was for the account before; the list stays as the account change left it.
    emit aramaSuruyor(false);
    emit aramaKutusuIstendi();
}

void StokSayfasi::hesapDegisti()
{
    // An already empty list is left alone, so no count signal is emitted for it.
    if (dataset()->RecordCount() > 0)
        listeyiBosalt();
}

void StokSayfasi::showLoadFailure(const CallFailure &failure)
{
    // A server that answered says what went wrong in its own words; anything else (no
    // connection, a broken or unreadable answer) leaves the dealer only to try again.
    if (failure.kind == FailureKind::Server && !failure.text.trimmed().isEmpty()) {
        MesajGoster(failure.text, mtError, {mbOK}, mbOK);
        return;
    }
    MesajGoster(kBaglantiKurulamiyor, mtError, {mbOK}, mbOK);
}

void StokSayfasi::listeyiBosalt()
{
    dataset()->Empty();
    m_sayiGoster = true;
    emit countChanged(0);
}

void StokSayfasi::layoutColumns()
{
    // Goes by the top-level window's width, not the page's own.
    if (!isLoading())
        StokKolonlariAyarla(*grid(), window()->width());
}

bool StokSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid()->view() && enterTusu(event)) {
        satiriAc();
        return true;
    }
    return ListPage::eventFilter(watched, event);
}

int StokSayfasi::odaktakiStokNo() const
{
    if (grid()->focusedRow() < 0)
        return -1;
    const QVariant v = grid()->focusedValue(u"STOK_STOKNO");
    // An invalid value, like a missing focus, gives -1, which the callers treat as "no item".
    return v.isValid() ? v.toInt() : -1;
}

void StokSayfasi::satiriAc()
{
    const int stokno = odaktakiStokNo();
    // Each of the three conditions alone is enough to do nothing.
    if (stokno < 0 || !m_sepet || isLoading())
        return;
    // A fresh context is built for every activation from the session, the basket and the page's
    // window.
    SepetIslemBaglami baglam{oturum(), *m_sepet, window()};
    SepeteEkleVeyaDegistir(baglam, *dataset(), SepetKaynagi::Stok, stokno);
}

void StokSayfasi::sepeteEkle()
{
    satiriAc();
}

void StokSayfasi::siparisleriGoster()
{
    const int stokno = odaktakiStokNo();
    // With no focused item no signal is sent.
    if (stokno >= 0)
        emit siparisHareketleriIstendi(stokno);
}

void StokSayfasi::siparisBakiyeleriniGoster()
{
    emit siparisBakiyeleriIstendi();
}

} // namespace dorava
