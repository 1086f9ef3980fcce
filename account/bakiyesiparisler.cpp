/*
 * Builds the back-order window, loads it and acts on its lines. The constructor takes a line page
 * and uses its dataset and grid as `bakiyesepet` and cxGrid2, then adds a popup menu with three
 * actions, a legend and a footer panel. BakiyeAlalim loads the lines through `m_kontrol`,
 * recomputes the totals over every line and shows the footer of the focused line; between loads,
 * odakDegisti fetches the footer again whenever the focus moves. Each menu action first takes the
 * focused line from odaktakiSatir and asks for confirmation, then makes one server call and
 * reloads; the two change actions then check the reloaded line. The two openers set the columns
 * for their use before the first load.
 */
#include "account/bakiyesiparisler.h"

#include "account/ayrintietiketi.h"
#include "account/siparisdip.h"
#include "account/siparisdippaneli.h"
#include "account/siparissatirkolonlari.h"
#include "basket/bakiyedegistir.h"
#include "basket/fiyatdegistir.h"
#include "dataset/alanoku.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/bekle.h"
#include "ui/durumaciklamasi.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/sessioncontext.h"
#include "ui/showfailure.h"
#include "ui/ayrintiacici.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace dorava {

Tbakiyesiparisler::Tbakiyesiparisler(RemoteConnection &bagim, const TSonucBilgisi &bilgi,
                                     QWidget *owner)
    : DetailWindow(bagim, BaglantiAcilisi::Duz, bilgi, owner)
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));

    m_satirlar = new SiparisSatirSayfasi(QStringLiteral("Bakiye Siparişler"), true, this);
    m_satirlar->setObjectName(QStringLiteral("bakiyeListesi"));
    govde()->addWidget(m_satirlar, 1);
    // `bakiyesepet` is the page's own dataset, so the totals, the footer and every menu action
    // read the rows the page shows.
    bakiyesepet = m_satirlar->dataset();
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));
    DataGrid &grid = *m_satirlar->grid();
    grid.setObjectName(QStringLiteral("cxGrid2"));
    SiparisSatirGridiAyarla(grid, SiparisSatirGridi::Bakiye);
    // Focus changes drive the footer through odakDegisti, which ignores the moves a load makes.
    connect(&grid, &DataGrid::focusedRowChanged, this, &Tbakiyesiparisler::odakDegisti);

    satirMenusu = new QMenu(this);
    satirMenusu->setObjectName(QStringLiteral("PopupMenu1"));
    bakiyeyiSilEylemi = satirMenusu->addAction(QStringLiteral("Bakiyeyi Sil"));
    bakiyeyiSilEylemi->setObjectName(QStringLiteral("B1"));
    satirMenusu->addSeparator();
    bakiyeyiDegistirEylemi = satirMenusu->addAction(QStringLiteral("Bakiye Değiştir"));
    bakiyeyiDegistirEylemi->setObjectName(QStringLiteral("B2"));
    satirMenusu->addSeparator();
    fiyatiDegistirEylemi = satirMenusu->addAction(QStringLiteral("Fiyat Değiştir"));
    fiyatiDegistirEylemi->setObjectName(QStringLiteral("F1"));
    // Stays hidden until KullanimaGoreAyarla finds user type 2; FiyatiDegistir checks this
    // visibility again, so the action does nothing for other types.
    fiyatiDegistirEylemi->setVisible(false);
    grid.setPopupMenu(satirMenusu);
    connect(bakiyeyiSilEylemi, &QAction::triggered, this, &Tbakiyesiparisler::BakiyeyiSil);
    connect(bakiyeyiDegistirEylemi, &QAction::triggered, this,
            &Tbakiyesiparisler::BakiyeyiDegistir);
    connect(fiyatiDegistirEylemi, &QAction::triggered, this, &Tbakiyesiparisler::FiyatiDegistir);

    m_aciklama = new DurumAciklamasi(this);
    govde()->addWidget(m_aciklama);
    m_dip = new SiparisDipPaneli(this);
    govde()->addWidget(m_dip);
    connect(m_dip->kapatDugmesi(), &QPushButton::clicked, this, &Tbakiyesiparisler::KapatClick);
    connect(m_dip->excelDugmesi(), &QPushButton::clicked, this,
            &Tbakiyesiparisler::ExcelKaydetClick);
    // Tab goes from the grid straight to the footer panel, past the legend.
    setTabOrder(&grid, m_dip);
}

Tbakiyesiparisler::~Tbakiyesiparisler()
{
    // The grid outlives this part of the window: as its dataset goes it moves its focus, which
    // must not reach the footer of a window half gone.
    disconnect(m_satirlar->grid(), nullptr, this, nullptr);
}

void Tbakiyesiparisler::CariBakiyeleriniGoster(RemoteConnection &bagim, const TSonucBilgisi &bilgi,
                                               int carino, QWidget *owner)
{
    // The caller's record is left as it is; only the copy carries the chosen account, e.g. a
    // chooser record with the session's CARINO is sent on with `carino` instead.
    TSonucBilgisi kopya = bilgi;
    kopya.CARINO = carino;
    ayrintiPenceresiAc<Tbakiyesiparisler>(
        owner,
        [](Tbakiyesiparisler &pencere) {
            // Columns are set before the load, so the first fill already shows them; the lambda
            // returns false when the load fails, and the window is then not maximised.
            pencere.KullanimaGoreAyarla(BakiyeKullanimi::CariSecimi);
            if (!pencere.BakiyeAlalim())
                return false;
            pencere.setWindowState(pencere.windowState() | Qt::WindowMaximized);
            return true;
        },
        bagim, kopya);
}

// Worked cases: type 1 in the tab gets ELDEKI, ALINANSIPARIS and VERILENSIPARIS; type 1 from the
// previous orders gets only ELDEKI; type 0 from the chooser gets all three; type 2 also gets
// ILKFIYAT and "Fiyat Değiştir"; type 3 loses DURUM. Apart from DURUM, columns are only opened, so
// a second call adds and never removes.
void Tbakiyesiparisler::KullanimaGoreAyarla(BakiyeKullanimi kullanim)
{
    DataGrid &grid = *m_satirlar->grid();
    const int tip = bilgi().MusteriTipi;
    const bool satici = tip == 1 || tip == 2;
    if (tip == 2) {
        kolonuAc(grid, u"ILKFIYAT");
        fiyatiDegistirEylemi->setVisible(true);
    }
    if (satici || kullanim == BakiyeKullanimi::CariSecimi)
        kolonuAc(grid, u"ELDEKI");
    if ((satici && kullanim == BakiyeKullanimi::Sekme) || kullanim == BakiyeKullanimi::CariSecimi) {
        kolonuAc(grid, u"ALINANSIPARIS");
        kolonuAc(grid, u"VERILENSIPARIS");
    }
    if (tip == 3)
        kolonuKapat(grid, u"DURUM");
}

void Tbakiyesiparisler::sekmeyeYerlestir(QWidget *tab)
{
    // As a plain child widget it is no longer a window, so reject() stops handling Esc from here
    // on.
    setParent(tab, Qt::Widget);
    // No longer a window with a title bar: the title would not be read without a name.
    setAccessibleName(windowTitle());
    // The tab frees the window when it is hidden, so a "Kapat" button has no role here.
    m_dip->kapatDugmesi()->hide();
    // The main window shows the same legend right under the tab.
    m_aciklama->hide();
}

bool Tbakiyesiparisler::BakiyeAlalim()
{
    // On failure neither the totals nor the footer are recomputed.
    if (!sayfayiDoldur(m_satirlar, m_kontrol.bakiyeler()))
        return false;
    ToplamHesapla();
    // The grid may have put its focus back on a row whose line is another one now: the footer
    // follows the line focused after the load, whatever the grid reported meanwhile.
    odaktakiDip();
    return true;
}

void Tbakiyesiparisler::ToplamHesapla()
{
    // The totals cover every line, whatever the selection.
    m_toplam = SepetHesapla(*bakiyesepet, SatirSecimi::TumSatirlar);
    m_dip->ToplamGoster(m_toplam);
    DipGoster();
}

void Tbakiyesiparisler::DipGoster()
{
    m_dip->DipGoster(asagi, false);
}

bool Tbakiyesiparisler::DipAl(int idno)
{
    // bekle waits for the call. On failure `asagi` keeps the previous footer, and the caller then
    // skips DipGoster.
    const Sonuc<SiparisDipBilgisi> dip = bekle(m_kontrol.siparisDip(idno));
    if (const CallFailure *hata = hataMi(dip)) {
        showFailure(*hata);
        return false;
    }
    // This line is reached only when the result holds a footer, so std::get finds one.
    asagi.Kopyala(std::get<SiparisDipBilgisi>(dip).dip);
    return true;
}

void Tbakiyesiparisler::odakDegisti(int row)
{
    Q_UNUSED(row);
    // A load moves the focus while the rows are replaced; the load fetches the footer itself
    // once the new rows are in.
    if (m_satirlar->isLoading())
        return;
    odaktakiDip();
}

void Tbakiyesiparisler::odaktakiDip()
{
    const int row = m_satirlar->grid()->focusedRow();
    // No line, or a line that names no order: there is no footer to show.
    if (row < 0 || !dolu(*bakiyesepet, row, "IDNO")) {
        // An empty footer replaces the old one, so a line without an order never shows the
        // previous order's footer.
        asagi.Kopyala(TSiparisDipAyrinti::Create());
        DipGoster();
        return;
    }
    // If the fetch fails, the failure has been shown and the panel keeps what it showed before.
    if (DipAl(tamsayi(*bakiyesepet, row, "IDNO")))
        DipGoster();
}

int Tbakiyesiparisler::odaktakiSatir() const
{
    const int row = m_satirlar->grid()->focusedRow();
    // With no focused line there is no message; the action simply does nothing.
    if (row < 0)
        return -1;
    // The server knows a line by its line and movement numbers only.
    if (!HesapKontrolcusu::bakiyeSatiri(*bakiyesepet, row)) {
        MesajGoster(QStringLiteral("Bu satırın sipariş bilgisi eksik; bakiyesi değiştirilemez."),
                    mtWarning, {mbOK}, mbOK);
        return -1;
    }
    return row;
}

void Tbakiyesiparisler::BakiyeyiSil()
{
    const int row = odaktakiSatir();
    if (row < 0)
        return;
    // odaktakiSatir has already checked bakiyeSatiri for this row, so the optional holds a value.
    const BakiyeSatiri satir = *HesapKontrolcusu::bakiyeSatiri(*bakiyesepet, row);
    // The default answer is No, so Enter alone does not delete.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtConfirmation,
                    {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // An outcome that is set is a failure; it is shown, and the list is not reloaded.
    if (const CallOutcome hata = bekle(m_kontrol.bakiyeyiSil(satir))) {
        showFailure(*hata);
        return;
    }
    // Any failure of the reload has already been shown by the load itself.
    BakiyeAlalim();
}

void Tbakiyesiparisler::BakiyeyiDegistir()
{
    const int row = odaktakiSatir();
    if (row < 0)
        return;
    const LocalDataset &ds = *bakiyesepet;
    const BakiyeSatiri satir = *HesapKontrolcusu::bakiyeSatiri(ds, row);
    BakiyeBilgisi b;
    b.barkod = satir.barkod;
    b.adi = metinVeyaSayi(ds, row, "ACIKLAMA", SayiMetni);
    b.finishkod = metinVeyaSayi(ds, row, "FINISHKOD", SayiMetni);
    b.marka = metinVeyaSayi(ds, row, "MARKA", SayiMetni);
    b.model = metinVeyaSayi(ds, row, "MODEL", SayiMetni);
    b.alinansiparis = SayiMetni(sayi(ds, row, "MIKTAR"));
    b.teslimedilen = SayiMetni(sayi(ds, row, "TESLIMEDILEN"));
    b.eskibakiye = SayiMetni(sayi(ds, row, "KALAN"));
    b.elimizde = metinVeyaSayi(ds, row, "ELDEKI", SayiMetni);
    // The dialog shows the on-hand quantity to every user type except 0.
    b.elimizdeGorunur = bilgi().MusteriTipi != 0;
    // Unlike deletion, the default answer here is Yes.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                    mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
        return;

    Tbakiyedegistir dialog(this);
    dialog.Doldur(b);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new balance goes as a whole number in both quantities.
    const int yeni = dialog.adet();
    if (const CallOutcome hata = bekle(m_kontrol.bakiyeyiDegistir(satir, yeni))) {
        showFailure(*hata);
        return;
    }
    if (!BakiyeAlalim())
        return;
    // The server's answer number says nothing reliable; the reloaded line tells whether the
    // balance is the one asked for.
    if (!HesapKontrolcusu::bakiyeDegistiMi(*bakiyesepet, satir, yeni)) {
        MesajGoster(QStringLiteral("Bakiye değiştirilemedi; sunucu değişikliği kabul etmedi."),
                    mtWarning, {mbOK}, mbOK);
        return;
    }
    MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtInformation, {mbOK}, mbOK);
}

void Tbakiyesiparisler::FiyatiDegistir()
{
    // This keeps a trigger that does not come from the visible menu from changing prices for users
    // not allowed to.
    if (!fiyatiDegistirEylemi->isVisible())
        return;
    const int row = odaktakiSatir();
    if (row < 0)
        return;
    const LocalDataset &ds = *bakiyesepet;
    const BakiyeSatiri satir = *HesapKontrolcusu::bakiyeSatiri(ds, row);

    Tfiyatdegistir dialog(this);
    // The dialog opens with the line's current unit price and first discount.
    dialog.setFiyat(sayi(ds, row, "BIRIMFIYAT"));
    dialog.setIskonto(sayi(ds, row, "INDIRIMORANI1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double iskonto = dialog.iskonto();
    const double fiyat = dialog.fiyat();
    if (const CallOutcome hata = bekle(m_kontrol.fiyatiDegistir(satir, fiyat, iskonto))) {
        showFailure(*hata);
        return;
    }
    if (!BakiyeAlalim())
        return;
    // As with the balance, the reloaded line decides whether the price and discount asked for were
    // taken.
    if (!HesapKontrolcusu::fiyatDegistiMi(*bakiyesepet, satir, fiyat, iskonto)) {
        MesajGoster(QStringLiteral("Fiyat değiştirilemedi; sunucu değişikliği kabul etmedi."),
                    mtWarning, {mbOK}, mbOK);
        return;
    }
    MesajGoster(QStringLiteral("Fiyat Değiştirildi !"), mtInformation, {mbOK}, mbOK);
}

void Tbakiyesiparisler::Goster()
{
    if (QScreen *ekran = screen()) {
        const QSize boyut = ekran->geometry().size();
        // The window is the screen less 100 by 150 pixels, never under 480 by 360; e.g. 1920x1080
        // gives 1820x930, and 500x400 gives 480x360.
        resize(qMax(480, boyut.width() - 100), qMax(360, boyut.height() - 150));
    }
}

void Tbakiyesiparisler::reject()
{
    // Embedded in the tab, Esc is ignored so the list stays.
    if (isWindow())
        DetailWindow::reject();
}

void Tbakiyesiparisler::KapatClick()
{
    close();
}

void Tbakiyesiparisler::ExcelKaydetClick()
{
    m_satirlar->excelKaydet();
}

const LocalDataset &Tbakiyesiparisler::bakiyeler() const
{
    return *bakiyesepet;
}

void BakiyeSiparisleriGoster(SessionContext &oturum, QWidget *owner)
{
    ayrintiPenceresiAc<Tbakiyesiparisler>(
        owner,
        [](Tbakiyesiparisler &pencere) {
            // The previous-orders opener: main connection, a snapshot of the session record, and
            // the normal window size from Goster.
            pencere.KullanimaGoreAyarla(BakiyeKullanimi::Pencere);
            if (!pencere.BakiyeAlalim())
                return false;
            pencere.Goster();
            return true;
        },
        oturum.bagc(), oturum.snapshot());
}

} // namespace dorava
