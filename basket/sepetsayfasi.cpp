/*
 * The basket page builds its grid menu, a button bar and a bottom panel (delivery and cargo-type
 * radio groups, the cargo company combo with its warning, the note with totals, and the send
 * buttons). All server work goes through SepetKontrolcusu, and the page waits on each future with
 * bekle. After each change, SepetHesapla recomputes the totals of the ticked lines. When a failed
 * call may still have reached the server, the basket is read again rather than trusted. Three
 * flags are shared: m_acik, set by the first successful load, gates deleting all and sending;
 * m_gonderiliyor turns away a second send while one is running; m_sessizYukle mutes load failures
 * during the reload after an unanswered order. The cargo choice has an order: TeslimKargoDoldur
 * fills both groups, a cargo-type click fetches companies into m_kargo, and the combo's entries
 * follow m_kargo's rows behind one blank entry.
 */
#include "basket/sepetsayfasi.h"

#include "account/hesapkontrolcusu.h"
#include "account/hesapozetidisa.h"
#include "basket/onaysip.h"
#include "basket/radyogrubu.h"
#include "basket/sepetgrid.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "quickorder/listeyekaydet.h"
#include "session/formats.h"
#include "ui/bekle.h"
#include "ui/busyindicator.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/showfailure.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

#include <QSet>

namespace dorava {

namespace {

const QString kSiparisHatasi = QStringLiteral("Sipariş Göndermede Hata");
// Shown when an order's answer did not come back, instead of a plain failure.
const QString kSiparisBelirsiz =
    QStringLiteral("Sunucudan yanıt alınamadı; siparişiniz kaydedilmiş olabilir.\r\n"
                   "Lütfen tekrar göndermeden önce Önceki Siparişler'de kontrol ediniz.");

// Sizes are in pixels, passed on to pikselYaziTipi.
QFont tahoma(int pixelSize, bool bold = false)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

// Fills a radio group from a two-column server list: the text of the second column shown, the
// integer of the first kept as the entry's identifier.
void listeyiDoldur(RadyoGrubu *grup, const LocalDataset &liste)
{
    grup->temizle();
    // A list with fewer than two columns leaves the group empty.
    if (liste.fieldCount() < 2)
        return;
    // A row (3, "Ekspres") becomes the entry "Ekspres" with identifier 3.
    for (int r = 0; r < liste.RecordCount(); ++r)
        grup->ekle(liste.displayText(r, 1), int(liste.integer(r, 0)));
}

QSet<qint64> siraNolari(const LocalDataset &ds)
{
    QSet<qint64> out;
    // Without a SIRANO column the set stays empty. The set is used to compare the basket before
    // and after a delete.
    const int f = ds.fieldIndex(u"SIRANO");
    for (int r = 0; f >= 0 && r < ds.RecordCount(); ++r)
        out.insert(ds.integer(r, f));
    return out;
}

bool tus(const QEvent *event, int key)
{
    // Only presses with no modifier match, so Shift+Delete and similar keys pass on to the grid.
    return event->type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent *>(event)->key() == key &&
           static_cast<const QKeyEvent *>(event)->modifiers() == Qt::NoModifier;
}

} // namespace

SepetSayfasi::SepetSayfasi(SessionContext &oturum, QWidget *parent)
    : ListPage(QStringLiteral("Sepet"), oturum, parent), m_kontrol(CagriKaynagi(oturum))
{
    setObjectName(QStringLiteral("ssepet"));
    dataset()->setObjectName(QStringLiteral("sepet"));
    // The grid is set up by SepetGridAyarla before the filter and menu are attached.
    SepetGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifsepet"));
    m_kargo = new LocalDataset(this);
    m_kargo->setObjectName(QStringLiteral("kargo"));

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    degistirEylemi = m_popup->addAction(QStringLiteral("Satır Değiştir"));
    degistirEylemi->setObjectName(QStringLiteral("Deitir1"));
    silEylemi = m_popup->addAction(QStringLiteral("Satır Sil"));
    silEylemi->setObjectName(QStringLiteral("SatrSil1"));
    hepsiniSilEylemi = m_popup->addAction(QStringLiteral("Hepsini Sil"));
    hepsiniSilEylemi->setObjectName(QStringLiteral("HepsiniSil1"));
    grid()->setPopupMenu(m_popup);
    connect(degistirEylemi, &QAction::triggered, this, &SepetSayfasi::satiriDegistir);
    connect(silEylemi, &QAction::triggered, this, &SepetSayfasi::satiriSil);
    connect(hepsiniSilEylemi, &QAction::triggered, this, &SepetSayfasi::sepetiSil);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &SepetSayfasi::satiraCiftTiklandi);
    // Lets eventFilter turn Return, Enter, Space and Delete on the grid view into this page's
    // actions.
    grid()->view()->installEventFilter(this);

    pageLayout()->addWidget(dugmeCubugunuKur());
    // A window narrower than the bottom panel scrolls it rather than growing wider itself.
    auto *altKaydirma = new QScrollArea(this);
    altKaydirma->setObjectName(QStringLiteral("AltPanelKaydirma"));
    altKaydirma->setFrameShape(QFrame::NoFrame);
    altKaydirma->setWidgetResizable(true);
    altKaydirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's minimum height is 150, so a fixed 180 fits it. With the vertical bar off, only
    // horizontal scrolling remains.
    altKaydirma->setFixedHeight(180);
    altKaydirma->setWidget(altPaneliKur());
    pageLayout()->addWidget(altKaydirma);
    // Gives the total labels their text before any load has run.
    SepetHesapla();
}

QWidget *SepetSayfasi::dugmeCubugunuKur()
{
    auto *cubuk = new QWidget(this);
    cubuk->setObjectName(QStringLiteral("Panel3"));
    auto *satir = new QHBoxLayout(cubuk);
    satir->setContentsMargins(0, 0, 0, 0);
    hepsiniSecDugmesi = new QPushButton(QStringLiteral("Hepsini Seç"), cubuk);
    hepsiniSecDugmesi->setObjectName(QStringLiteral("Button4"));
    secimleriKaldirDugmesi = new QPushButton(QStringLiteral("Seçimleri Kaldır"), cubuk);
    secimleriKaldirDugmesi->setObjectName(QStringLiteral("Button5"));
    for (QPushButton *b : {hepsiniSecDugmesi, secimleriKaldirDugmesi}) {
        b->setFont(tahoma(13, true));
        b->setMinimumHeight(30);
        satir->addWidget(b);
    }
    satir->addStretch(1);
    connect(hepsiniSecDugmesi, &QPushButton::clicked, this, &SepetSayfasi::hepsiniSec);
    connect(secimleriKaldirDugmesi, &QPushButton::clicked, this, &SepetSayfasi::secimleriKaldir);
    return cubuk;
}

QWidget *SepetSayfasi::altPaneliKur()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setMinimumHeight(150);
    auto *satir = new QHBoxLayout(panel);
    satir->setContentsMargins(0, 0, 0, 0);

    teslimbox = new RadyoGrubu(QStringLiteral("Teslim Durumu"), panel);
    teslimbox->setObjectName(QStringLiteral("teslimbox"));
    boxkargo = new RadyoGrubu(QStringLiteral("Kargo Türleri"), panel);
    boxkargo->setObjectName(QStringLiteral("boxkargo"));
    for (RadyoGrubu *g : {teslimbox, boxkargo}) {
        g->setFont(tahoma(13));
        g->setMinimumWidth(160);
        g->setMaximumWidth(220);
        satir->addWidget(g);
    }
    // Only cargo-type clicks fetch companies. The delivery group has no handler.
    connect(boxkargo, &RadyoGrubu::tiklandi, this, &SepetSayfasi::boxkargoClick);

    satir->addWidget(kargoGrubunuKur(panel));
    satir->addWidget(mesajGrubunuKur(panel), 1);
    satir->addLayout(gonderDugmeleriniKur(panel));
    return panel;
}

// The cargo company and the company's warning.
QWidget *SepetSayfasi::kargoGrubunuKur(QWidget *panel)
{
    auto *kargoGrubu = new QGroupBox(QStringLiteral("Kargo"), panel);
    kargoGrubu->setObjectName(QStringLiteral("GroupBox1"));
    kargoGrubu->setFont(tahoma(13));
    kargoGrubu->setMinimumWidth(220);
    kargoGrubu->setMaximumWidth(280);
    auto *kargoDuzen = new QVBoxLayout(kargoGrubu);
    kargocombo = new QComboBox(kargoGrubu);
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setAccessibleName(QStringLiteral("Kargo"));
    // The blank first entry stands for "no company". kargocomboChange and gonder subtract one from
    // the combo index to reach m_kargo's row.
    kargocombo->addItem(QStringLiteral(" "));
    kargoDuzen->addWidget(kargocombo);
    uyarikargo = new QLabel(kargoGrubu);
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setAccessibleDescription(QStringLiteral("Kargo uyarısı"));
    // The company's warning is the server's text: shown as it is, never as markup, wrapped,
    // and scrolled when it is long.
    uyarikargo->setTextFormat(Qt::PlainText);
    uyarikargo->setWordWrap(true);
    uyarikargo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    uyarikargo->setStyleSheet(QStringLiteral("color: #a01010;"));
    auto *uyariAlani = new QScrollArea(kargoGrubu);
    uyariAlani->setWidget(uyarikargo);
    uyariAlani->setWidgetResizable(true);
    uyariAlani->setFrameShape(QFrame::NoFrame);
    kargoDuzen->addWidget(uyariAlani, 1);
    connect(kargocombo, &QComboBox::currentIndexChanged, this, &SepetSayfasi::kargocomboChange);
    return kargoGrubu;
}

// The note to the order, and beside it the totals of the ticked lines.
QWidget *SepetSayfasi::mesajGrubunuKur(QWidget *panel)
{
    auto *mesajGrubu = new QGroupBox(QStringLiteral("Mesaj"), panel);
    mesajGrubu->setObjectName(QStringLiteral("GroupBox2"));
    mesajGrubu->setFont(tahoma(13));
    auto *mesajDuzen = new QHBoxLayout(mesajGrubu);
    aciklamagir = new QPlainTextEdit(mesajGrubu);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    aciklamagir->setAccessibleName(QStringLiteral("Mesaj"));
    // Tab moves the focus on instead of typing a tab into the note.
    aciklamagir->setTabChangesFocus(true);
    aciklamagir->setMinimumWidth(100);
    mesajDuzen->addWidget(aciklamagir, 1);
    mesajDuzen->addLayout(toplamlariKur(mesajGrubu));
    return mesajGrubu;
}

QLayout *SepetSayfasi::toplamlariKur(QWidget *grup)
{
    auto *toplamlar = new QGridLayout;
    toplamlar->setVerticalSpacing(2);
    // Each call puts a right-aligned caption in column 0 and a value label in column 1 of row r,
    // and stores the value label in the member passed by reference. A bold row gets size 15
    // instead of 13.
    const auto toplamSatiri = [&](int r, const QString &baslik, QLabel *&deger, const char *name,
                                  bool kalin) {
        auto *b = new QLabel(baslik, grup);
        b->setFont(tahoma(13, kalin));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deger = new QLabel(grup);
        deger->setObjectName(QString::fromLatin1(name));
        deger->setFont(tahoma(kalin ? 15 : 13, kalin));
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deger->setMinimumWidth(100);
        deger->setAccessibleDescription(baslik);
        toplamlar->addWidget(b, r, 0);
        toplamlar->addWidget(deger, r, 1);
    };
    // SepetHesapla fills these five labels, in this order, from SepetToplamMetinleri.
    toplamSatiri(0, QStringLiteral("Toplam:"), aratoplaml, "aratoplaml", false);
    toplamSatiri(1, QStringLiteral("İndirim Toplam:"), indiriml, "indiriml", false);
    toplamSatiri(2, QStringLiteral("Ara Toplam:"), nettutarl, "nettutarl", false);
    toplamSatiri(3, QStringLiteral("Vergi:"), vergil, "vergil", false);
    toplamSatiri(4, QStringLiteral("Genel Toplam:"), geneltoplaml, "geneltoplaml", true);
    return toplamlar;
}

// "Gönder", "Excel Kaydet" and "Listeye Kaydet".
QLayout *SepetSayfasi::gonderDugmeleriniKur(QWidget *panel)
{
    auto *dugmeler = new QVBoxLayout;
    gonderDugmesi = new QPushButton(QStringLiteral("Gönder"), panel);
    gonderDugmesi->setObjectName(QStringLiteral("Button1"));
    excelDugmesi = new QPushButton(QStringLiteral("Excel Kaydet"), panel);
    excelDugmesi->setObjectName(QStringLiteral("Button2"));
    listeyeKaydetDugmesi = new QPushButton(QStringLiteral("Listeye Kaydet"), panel);
    listeyeKaydetDugmesi->setObjectName(QStringLiteral("listeyekaydettus"));
    listeyeKaydetDugmesi->setToolTip(
        QStringLiteral("Seçili satırları sipariş listelerinizden birine kaydet"));
    for (QPushButton *b : {gonderDugmesi, excelDugmesi, listeyeKaydetDugmesi}) {
        b->setFont(tahoma(15, true));
        b->setFixedWidth(140);
        // The buttons keep a fixed width and share the panel's height.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        dugmeler->addWidget(b);
    }
    connect(gonderDugmesi, &QPushButton::clicked, this, &SepetSayfasi::gonder);
    connect(excelDugmesi, &QPushButton::clicked, this, &SepetSayfasi::excelKaydetTiklandi);
    connect(listeyeKaydetDugmesi, &QPushButton::clicked, this, &SepetSayfasi::listeyeKaydet);
    return dugmeler;
}

bool SepetSayfasi::SepetYukle()
{
    // geldi is true only when the loader actually replaced the rows.
    const bool geldi = loadNow(oturum().bagc(), BaglantiAcilisi::Tekrarli, oturum().snapshot(),
                               m_kontrol.sepet());
    // Only ever set here, so m_acik stays true after a later failed load.
    if (geldi)
        m_acik = true;
    // Runs even after a failed load, on whatever rows the dataset still holds.
    SepetHesapla();
    return geldi;
}

void SepetSayfasi::ssepetShow()
{
    // A hidden page loads nothing.
    if (!isVisible())
        return;
    SepetYukle();
    TeslimKargoDoldur();
}

void SepetSayfasi::gosterildi()
{
    ssepetShow();
}

void SepetSayfasi::SepetHesapla()
{
    // Only rows ticked in SEC count towards the totals.
    m_toplam = dorava::SepetHesapla(*dataset(), SatirSecimi::SeciliSatirlar);
    const SepetToplamMetni m = SepetToplamMetinleri(m_toplam, kMoneyFormat);
    const QList<QPair<QLabel *, QString>> etiketler = {{aratoplaml, m.toplam},
                                                       {indiriml, m.indirim},
                                                       {nettutarl, m.net},
                                                       {vergil, m.vergi},
                                                       {geneltoplaml, m.genel}};
    for (const auto &[etiket, metin] : etiketler) {
        etiket->setText(metin);
        etiket->setAccessibleName(metin);
    }
}

int SepetSayfasi::odaktakiSirano() const
{
    // Returns -1 when no row is focused or the row has no SIRANO value.
    if (grid()->focusedRow() < 0)
        return -1;
    const QVariant v = grid()->focusedValue(u"SIRANO");
    return v.isValid() ? v.toInt() : -1;
}

bool SepetSayfasi::seciliSatirVar() const
{
    const int f = dataset()->fieldIndex(u"SEC");
    for (int r = 0; f >= 0 && r < dataset()->RecordCount(); ++r) {
        // Only the value 1 counts as ticked.
        if (dataset()->integer(r, f) == 1)
            return true;
    }
    return false;
}

void SepetSayfasi::satiriDegistir()
{
    const int row = grid()->focusedRow();
    const int sirano = odaktakiSirano();
    // Nothing happens while a load is running or without a focused line.
    if (row < 0 || sirano < 0 || isLoading())
        return;
    // Makes the focused line the dataset's current record before either path below runs.
    dataset()->Locate(u"SIRANO", sirano);
    // In the SEC column the action toggles the mark instead of opening the item window.
    if (grid()->focusedColumn() == grid()->columnIndex(u"SEC")) {
        secimiDegistir(row);
        return;
    }
    SepetIslemBaglami baglam{oturum(), *this, window()};
    SepetSatirDuzenle(baglam, sirano);
}

void SepetSayfasi::satiraCiftTiklandi()
{
    satiriDegistir();
}

CallOutcome SepetSayfasi::SecimKaydet(int sirano, int secim)
{
    const CallOutcome outcome = bekle(m_kontrol.secimKaydet(sirano, secim));
    // A set outcome is a failure. It is shown here, so callers must not show it again.
    if (outcome)
        showFailure(*outcome);
    return outcome;
}

void SepetSayfasi::secimiDegistir(int row)
{
    LocalDataset &ds = *dataset();
    const int sec = ds.fieldIndex(u"SEC");
    const int sira = ds.fieldIndex(u"SIRANO");
    if (sec < 0 || sira < 0 || row < 0 || row >= ds.RecordCount())
        return;
    const int sirano = int(ds.integer(row, sira));
    // Kept as a QVariant so that a restore puts back exactly the previous value, even an empty
    // one.
    const QVariant eski = ds.value(row, sec);
    // 1 becomes 0; any other value, including empty, becomes 1.
    const int yeni = ds.integer(row, sec) == 1 ? 0 : 1;
    // The screen changes before the call, so the tick shows at once. It is taken back if the call
    // surely failed.
    ds.setValue(row, sec, yeni);
    if (const CallOutcome outcome = SecimKaydet(sirano, yeni)) {
        // The server may or may not hold the new mark: ask it. Otherwise it surely holds the
        // old one, and so does the screen again.
        if (outcome->yapilmisOlabilir()) {
            SepetYukle();
            return;
        }
        // The line is found again by SIRANO and restored at the current record.
        if (ds.Locate(u"SIRANO", sirano))
            ds.setValue(ds.RecNo(), sec, eski);
    }
    // The totals follow whichever mark ended up on the line.
    SepetHesapla();
}

void SepetSayfasi::hepsiniIsaretle(int secim)
{
    LocalDataset &ds = *dataset();
    const int sec = ds.fieldIndex(u"SEC");
    const int sira = ds.fieldIndex(u"SIRANO");
    // With a missing field, an empty basket or a running load, nothing is sent. The totals are
    // still recomputed and the signal still goes out.
    if (sec >= 0 && sira >= 0 && ds.RecordCount() > 0 && !isLoading()) {
        QList<int> siranolar;
        // The numbers are collected in row order, so kaydedilen counts dataset rows from row 0.
        for (int r = 0; r < ds.RecordCount(); ++r)
            siranolar.append(int(ds.integer(r, sira)));
        const IsaretlemeSonucu sonuc = bekle(m_kontrol.hepsiniIsaretle(siranolar, secim));
        // The lines before the failed one are stored, those after it untouched; the failed
        // one keeps its mark on the screen as on the server.
        ds.DisableControls();
        // The loop is also bounded by RecordCount, in case the dataset has changed in the
        // meantime.
        for (int r = 0; r < sonuc.kaydedilen && r < ds.RecordCount(); ++r)
            ds.setValue(r, sec, secim);
        ds.EnableControls();
        if (sonuc.hata) {
            showFailure(*sonuc.hata);
            // If the failed line's call may have gone through, its real mark is read back from the
            // server.
            if (sonuc.hata->yapilmisOlabilir())
                SepetYukle();
        }
    }
    SepetHesapla();
    // Emitted in every case, even when nothing was sent.
    emit aramaKutusuIstendi();
}

void SepetSayfasi::hepsiniSec()
{
    hepsiniIsaretle(1);
}

void SepetSayfasi::secimleriKaldir()
{
    hepsiniIsaretle(0);
}

void SepetSayfasi::satiriSil()
{
    const int row = grid()->focusedRow();
    const int sirano = odaktakiSirano();
    if (row < 0 || sirano < 0 || isLoading())
        return;
    LocalDataset &ds = *dataset();
    ds.Locate(u"SIRANO", sirano);
    const int barkod = ds.fieldIndex(u"BARKOD");
    const int stokadi = ds.fieldIndex(u"STOKADI");
    // The description is "BARKOD-STOKADI", for example "123-Filtre". A missing column leaves its
    // side empty, but the dash stays.
    const QString aciklama = (barkod >= 0 ? ds.displayText(row, barkod) : QString()) +
                             QLatin1Char('-') +
                             (stokadi >= 0 ? ds.displayText(row, stokadi) : QString());
    // No is the default button, so only an explicit Yes deletes.
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtConfirmation, {mbYes, mbNo},
                    mbNo) != mrYes)
        return;
    const CallOutcome outcome = bekle(m_kontrol.satirSil(sirano, aciklama));
    if (outcome)
        showFailure(*outcome);
    // After a certain failure nothing more is done. After success, or a failure that may have
    // reached the server, the reloaded basket decides the message.
    if (outcome && !outcome->yapilmisOlabilir())
        return;
    // A failed reload gives no deleted or not-deleted message; the loader reports its own failure.
    if (!SepetYukle())
        return;
    // Deleted is what the server no longer holds.
    if (siraNolari(ds).contains(sirano))
        MesajGoster(QStringLiteral("Satır silinemedi !"), mtWarning, {mbOK}, mbOK);
    else
        MesajGoster(QStringLiteral("Satır silindi !"), mtInformation, {mbOK}, mbOK);
}

void SepetSayfasi::sepetiSil()
{
    // Needs a basket loaded at least once, at least one line, and no load running.
    if (!m_acik || dataset()->RecordCount() == 0 || isLoading())
        return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtConfirmation,
                    {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Taken before the call. Lines that appear in the basket afterwards do not count against the
    // delete.
    const QSet<qint64> silinecek = siraNolari(*dataset());
    const CallOutcome outcome = bekle(m_kontrol.hepsiniSil());
    if (outcome)
        showFailure(*outcome);
    if (outcome && !outcome->yapilmisOlabilir())
        return;
    if (!SepetYukle())
        return;
    // Even one remaining line from the old basket makes the delete count as failed.
    if (siraNolari(*dataset()).intersects(silinecek))
        MesajGoster(QStringLiteral("Sepet silinemedi !"), mtWarning, {mbOK}, mbOK);
    else
        MesajGoster(QStringLiteral("Sepet Silindi !"), mtInformation, {mbOK}, mbOK);
}

void SepetSayfasi::TeslimKargoDoldur()
{
    const Sonuc<TeslimVeKargo> sonuc = bekle(m_kontrol.teslimVeKargo());
    // On failure both groups keep their previous entries.
    if (const CallFailure *hata = hataMi(sonuc)) {
        showFailure(*hata);
        return;
    }
    const TeslimVeKargo &listeler = std::get<TeslimVeKargo>(sonuc);
    listeyiDoldur(teslimbox, *listeler.teslimler);
    const int n = teslimbox->sayi();
    // With three entries the second (index 1) is preselected, with one entry index 0, and with
    // none -1, so nothing is selected.
    teslimbox->setItemIndex(n >= 2 ? 1 : n - 1);
    listeyiDoldur(boxkargo, *listeler.kargolar);
    // No cargo type is preselected; the user's click is what fetches the companies.
    boxkargo->setItemIndex(-1);
}

void SepetSayfasi::boxkargoClick()
{
    // The old type's warning goes at once, even before the fetch.
    uyarikargo->clear();
    if (boxkargo->ItemIndex() >= 0)
        KargoFirmalariGetir(boxkargo->secilenKimlik());
}

void SepetSayfasi::KargoFirmalariGetir(int gn)
{
    const Sonuc<std::shared_ptr<LocalDataset>> firmalar = bekle(m_kontrol.kargoFirmalari(gn));
    // Without the new type's companies, none of another type's may stay on offer.
    if (const CallFailure *hata = hataMi(firmalar)) {
        showFailure(*hata);
        // On failure m_kargo is emptied, so the combo offers only the blank entry.
        m_kargo->Empty();
    } else {
        m_kargo->assignFrom(*std::get<std::shared_ptr<LocalDataset>>(firmalar));
    }
    // Keeps clear and addItem from firing kargocomboChange midway; it is called once by hand at
    // the end.
    const QSignalBlocker sessiz(kargocombo);
    kargocombo->clear();
    kargocombo->addItem(QStringLiteral(" "));
    const int adi = m_kargo->fieldIndex(u"ADI");
    for (int r = 0; r < m_kargo->RecordCount(); ++r)
        kargocombo->addItem(adi >= 0 ? m_kargo->displayText(r, adi) : QString());
    kargocombo->setCurrentIndex(0);
    kargocomboChange();
}

void SepetSayfasi::kargocomboChange()
{
    // The company of the chosen entry (the entries follow the rows of `kargo`).
    const int r = kargocombo->currentIndex() - 1;
    // Combo index 2 gives row 1's UYARI. The blank entry gives r = -1 and an empty warning.
    const int uyari = m_kargo->fieldIndex(u"UYARI");
    uyarikargo->setText(r >= 0 && r < m_kargo->RecordCount() && uyari >= 0
                            ? m_kargo->displayText(r, uyari)
                            : QString());
    uyarikargo->setAccessibleName(uyarikargo->text());
}

void SepetSayfasi::gonder()
{
    // The modal confirmation runs its own event loop, so gonder can be reached again meanwhile;
    // this flag turns such calls away.
    if (m_gonderiliyor)
        return;
    const auto uyar = [](const QString &mesaj) { MesajGoster(mesaj, mtWarning, {mbOK}, mbOK); };
    // The checks run in order: loaded basket with a ticked line, then delivery, then cargo type,
    // then company. The first failing check warns and stops.
    if (!m_acik || !seciliSatirVar()) {
        uyar(QStringLiteral("Gönderilecek Parça Yok "));
        return;
    }
    if (teslimbox->ItemIndex() < 0) {
        uyar(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        return;
    }
    if (boxkargo->ItemIndex() < 0) {
        uyar(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        return;
    }
    const int firma = kargocombo->currentIndex() - 1;
    const int firmaSirano = m_kargo->fieldIndex(u"SIRANO");
    // The blank entry (firma -1), or an m_kargo without SIRANO, stops the send here.
    if (firma < 0 || firma >= m_kargo->RecordCount() || firmaSirano < 0) {
        uyar(QStringLiteral("Lütfen Kargo  Seçiniz !"));
        kargocombo->setFocus();
        return;
    }
    // The company's SIRANO is read from the m_kargo row that matches the combo entry.
    const int kargoyeni = int(m_kargo->integer(firma, firmaSirano));
    const int teslim = teslimbox->secilenKimlik();
    const int kargo = boxkargo->secilenKimlik();

    const TSonucBilgisi &bilgi = oturum().sbilgi();
    // The summary is text only. The amount is the grand total of the ticked lines, formatted as
    // the labels show it.
    SiparisOzeti ozet;
    ozet.kullanici = bilgi.ADI;
    ozet.cari = bilgi.CariAdi;
    ozet.teslim = teslimbox->secilenMetin();
    ozet.kargoTuru = boxkargo->secilenMetin();
    ozet.tutar = SepetToplamMetinleri(m_toplam, kMoneyFormat).genel;
    ozet.kargoFirmasi = kargocombo->currentText();
    ozet.aciklama = aciklamagir->toPlainText();

    // One order per confirmation: nothing more is sent until this one has been answered.
    m_gonderiliyor = true;
    gonderDugmesi->setEnabled(false);
    {
        TONAYSIP onay(window());
        onay.setOzet(SiparisOzetiMetni(ozet));
        // gecikmisBorcUyarisi waits on a server call before the dialog opens.
        onay.setUyari(gecikmisBorcUyarisi());
        // Only an accepted dialog sends. Cancelling leaves the basket, choices and note as they
        // are.
        if (onay.exec() == QDialog::Accepted)
            SiparisGonder({teslim, kargo, kargoyeni, aciklamagir->toPlainText()});
    }
    // The button and flag come back after the dialog has closed, whatever the outcome was.
    gonderDugmesi->setEnabled(true);
    m_gonderiliyor = false;
}

QString SepetSayfasi::gecikmisBorcUyarisi()
{
    // Only informs: an account whose statement cannot be read now is asked nothing more, and the
    // order goes on as it would have.
    const HesapKontrolcusu hesap{CagriKaynagi(oturum())};
    // The statement is read as of today.
    const Sonuc<Yaslandirma> yas = bekle(hesap.yaslandirma(QDate::currentDate()));
    if (const Yaslandirma *y = std::get_if<Yaslandirma>(&yas))
        return dorava::gecikmisBorcUyarisi(*y);
    // Any failure gives an empty warning, and the order goes ahead.
    return {};
}

bool SepetSayfasi::SiparisGonder(const SiparisSecimi &secim)
{
    // Whatever happens, the user hears of it once: the failure is told here, with the order's
    // own words, not also by the call.
    const SiparisSonucu sonuc = bekle(m_kontrol.siparisGonder(secim));
    if (const CallFailure *hata = std::get_if<CallFailure>(&sonuc)) {
        SiparisGonderilemedi(*hata);
        return false;
    }
    // The server's refusal gets only the fixed heading. The basket and the choices stay as they
    // were.
    if (std::holds_alternative<SiparisReddedildi>(sonuc)) {
        MesajGoster(kSiparisHatasi, mtError, {mbOK}, mbOK);
        return false;
    }
    MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtInformation, {mbOK}, mbOK);
    // The basket is reloaded and the note cleared. The delivery and cargo choices stay.
    SepetYukle();
    aciklamagir->clear();
    return true;
}

void SepetSayfasi::SiparisGonderilemedi(const CallFailure &failure)
{
    if (failure.yapilmisOlabilir()) {
        // The request went out and no answer came back: the server may well have placed the
        // order. "Not sent" could make the user send the same lines again; the basket is read
        // again as the server holds it (an order placed took its lines), and the previous
        // orders are put in front for the user to see.
        MesajGoster(kSiparisBelirsiz, mtWarning, {mbOK}, mbOK);
        // True only around this reload, so showLoadFailure adds no second message.
        m_sessizYukle = true;
        SepetYukle();
        m_sessizYukle = false;
        // Emitted after the reload, so the basket is already current when the previous orders come
        // up.
        emit oncekiSiparislerIstendi();
        return;
    }
    // Surely not placed: the basket, the choices and the note stay as they are to try again.
    QString mesaj = kSiparisHatasi;
    // The failure's text is added after a blank line, and only when it is not blank.
    if (!failure.text.trimmed().isEmpty())
        mesaj += QStringLiteral("\r\n\r\n") + failure.text;
    MesajGoster(mesaj, mtError, {mbOK}, mbOK);
}

void SepetSayfasi::showLoadFailure(const CallFailure &failure)
{
    // After an order whose answer did not come, one message has been shown already.
    if (!m_sessizYukle)
        ListPage::showLoadFailure(failure);
}

QList<ListeKalemi> SepetSayfasi::seciliKalemler() const
{
    QList<ListeKalemi> out;
    const LocalDataset &sepet = *dataset();
    const int sec = sepet.fieldIndex(u"SEC"), barkod = sepet.fieldIndex(u"BARKOD"),
              miktar = sepet.fieldIndex(u"MIKTAR"), aciklama = sepet.fieldIndex(u"ACIKLAMA");
    // SEC, BARKOD and MIKTAR are required; ACIKLAMA is optional.
    if (sec < 0 || barkod < 0 || miktar < 0)
        return out;
    for (int r = 0; r < sepet.RecordCount(); ++r) {
        if (sepet.integer(r, sec) != 1)
            continue;
        ListeKalemi k;
        k.kod = sepet.text(r, barkod).trimmed();
        // Rounded to the nearest integer: 2.4 gives 2, and 0.4 gives 0, which the check below
        // drops.
        k.miktar = std::round(sepet.number(r, miktar));
        if (aciklama >= 0)
            k.not_ = sepet.text(r, aciklama).trimmed();
        // Lines without a code or with a quantity below 1 are skipped without a message.
        if (!k.kod.isEmpty() && k.miktar >= 1)
            out.append(k);
    }
    return out;
}

void SepetSayfasi::listeyeKaydet()
{
    // The lists are those of the session user, named by ADI.
    dorava::listeyeKaydet(window(), oturum().sbilgi().ADI, seciliKalemler());
}

void SepetSayfasi::excelKaydetTiklandi()
{
    excelKaydet();
}

void SepetSayfasi::layoutColumns()
{
    sepetSutunlariniYerlestir(*grid());
}

bool SepetSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid()->view()) {
        // Return and Enter do the same as "Satır Değiştir".
        if (tus(event, Qt::Key_Return) || tus(event, Qt::Key_Enter)) {
            satiriDegistir();
            return true;
        }
        // Space acts only in the SEC column. Elsewhere it passes on to the grid.
        if (tus(event, Qt::Key_Space) && grid()->focusedColumn() == grid()->columnIndex(u"SEC")) {
            satiriDegistir();
            return true;
        }
        if (tus(event, Qt::Key_Delete)) {
            satiriSil();
            return true;
        }
    }
    // Other keys, and events of any other watched object, go to ListPage.
    return ListPage::eventFilter(watched, event);
}

} // namespace dorava
