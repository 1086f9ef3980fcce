/*
 * Turns a pasted list, a file, lines handed in, or scanner input into lines held in m_kalemler,
 * which satiriYaz mirrors row for row into the preview dataset. A lookup round first reads the
 * basket through m_kontrol.sepet, then gives the waiting codes to a KodCozucu that a 40 ms timer
 * polls; the answers set each line's status, candidates and note. Pasted lists use m_cozucu and
 * scans use m_okumaCozucu, and neither starts while the other is active. m_nesil makes basket
 * answers from a superseded round be ignored. Ticked lines go to the basket through sepeteGonder,
 * and scans that arrive during the sending are queued until it ends.
 */
#include "quickorder/hizlisiparis.h"

#include "catalogue/stokhesap.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridcolumn.h"
#include "platform/platform.h"
#include "quickorder/kodcozucu.h"
#include "quickorder/kodeslestir.h"
#include "quickorder/listedosyasi.h"
#include "quickorder/listeyekaydet.h"
#include "session/formats.h"
#include "ui/erisilebilirlik.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/showfailure.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <utility>

namespace dorava {

namespace {

// Answer timeout in milliseconds. It is atomic so it can be set from any thread, and it is read
// each time a call starts, so a change affects only the calls started after it.
std::atomic<int> g_zamanAsimi{20000};

// These values index the dataset's fields in satiriYaz, so their order must match the order of the
// list in alanlar(); fNET is the NETFIYAT field.
enum Alan {
    fSATIR,
    fEKLE,
    fKOD,
    fMIKTAR,
    fSONUC,
    fDURUM,
    fBARKOD,
    fADI,
    fMARKA,
    fNET,
    fTUTAR,
    fNOT
};

QList<FieldDef> alanlar()
{
    return {
        {QStringLiteral("SATIR"), FieldType::Integer},
        {QStringLiteral("EKLE"), FieldType::Integer},
        {QStringLiteral("KOD"), FieldType::Text, 120},
        {QStringLiteral("MIKTAR"), FieldType::Float},
        {QStringLiteral("SONUC"), FieldType::Text, 40},
        {QStringLiteral("DURUM"), FieldType::Integer},
        {QStringLiteral("BARKOD"), FieldType::Text, 100},
        {QStringLiteral("ADI"), FieldType::Text, 250},
        {QStringLiteral("MARKA"), FieldType::Text, 100},
        {QStringLiteral("NETFIYAT"), FieldType::Float, 0, 0, kMoneyFormat},
        {QStringLiteral("TUTAR"), FieldType::Float, 0, 0, kMoneyFormat},
        {QStringLiteral("NOT"), FieldType::Text, 400},
    };
}

// The third argument is a column's weight, which fitProportional uses to share out the grid's
// width. BARKOD is hidden but satiriYaz still fills it, so it is available, for example, when
// exporting.
QList<GridColumn> sutunlar()
{
    GridColumn ekle = GridColumn::field(QStringLiteral("EKLE"), QStringLiteral("Ekle"), 2);
    ekle.presentation = ColumnPresentation::CheckBox;
    ekle.alignment = Qt::AlignCenter;
    return {
        GridColumn::number(QStringLiteral("SATIR"), QStringLiteral("Satır"), 2),
        ekle,
        GridColumn::field(QStringLiteral("KOD"), QStringLiteral("Kod"), 3).wrapped(),
        GridColumn::number(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 2),
        GridColumn::field(QStringLiteral("SONUC"), QStringLiteral("Sonuç"), 3).wrapped(),
        GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Stok"), 2, durumValueList())
            .centred(),
        GridColumn::field(QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 3,
                          ColumnVisibility::Hidden),
        GridColumn::field(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 4).wrapped(),
        GridColumn::field(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2).wrapped(),
        GridColumn::number(QStringLiteral("NETFIYAT"), QStringLiteral("Net Fiyat"), 2),
        GridColumn::number(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 2),
        GridColumn::field(QStringLiteral("NOT"), QStringLiteral("Not"), 5).wrapped(),
    };
}

QString sayiMetni(double n)
{
    return FormatFloat(QStringLiteral("#,##0"), n);
}

// Builds the question from the two counts and adds the part about changed basket lines only when
// there are any. It returns true only for Yes, which is also the default button.
bool eklemeOnaylandi(int eklenecek, int degisecek)
{
    QString soru = QStringLiteral("%1 satır sepete eklenecek").arg(eklenecek);
    if (degisecek > 0)
        soru += QStringLiteral(", sepetteki %1 satırın miktarı değişecek").arg(degisecek);
    soru += QStringLiteral(". Onaylıyor musunuz?");
    return MesajGoster(soru, mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes;
}

} // namespace

// Every Durum has its text here; the empty return after the switch is reached only by a value
// outside the enum.
QString Thizlisiparis::durumMetni(Durum d)
{
    switch (d) {
    case Durum::Hatali:
        return QStringLiteral("Hatalı satır");
    case Durum::Bekliyor:
        return QStringLiteral("Aranıyor");
    case Durum::Bulundu:
        return QStringLiteral("Bulundu");
    case Durum::BirdenFazla:
        return QStringLiteral("Birden fazla eşleşme");
    case Durum::Bulunamadi:
        return QStringLiteral("Bulunamadı");
    case Durum::SepetteVar:
        return QStringLiteral("Sepette var");
    case Durum::Sorgulanamadi:
        return QStringLiteral("Sorgulanamadı");
    case Durum::Iptal:
        return QStringLiteral("İptal edildi");
    case Durum::Eklendi:
        return QStringLiteral("Sepete eklendi");
    case Durum::Degistirildi:
        return QStringLiteral("Sepette değiştirildi");
    case Durum::Eklenemedi:
        return QStringLiteral("Eklenemedi");
    case Durum::Belirsiz:
        return QStringLiteral("Belirsiz");
    }
    return {};
}

int Thizlisiparis::cevapZamanAsimi()
{
    return g_zamanAsimi.load();
}

void Thizlisiparis::setCevapZamanAsimi(int ms)
{
    g_zamanAsimi.store(ms);
}

// The connection has been moved into the base class by the time m_kontrol is built, so m_kontrol
// must read it back through DetailWindow::baglanti(); the base is initialised before the members,
// which makes that read valid.
Thizlisiparis::Thizlisiparis(std::unique_ptr<RemoteConnection> baglanti, const TSonucBilgisi &bilgi,
                             QWidget *owner)
    : DetailWindow(std::move(baglanti), BaglantiAcilisi::Tekrarli, bilgi, owner),
      m_kontrol(CagriKaynagi(DetailWindow::baglanti(), acilis(), DetailWindow::bilgi()))
{
    setObjectName(QStringLiteral("hizlisiparis"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    resize(1100, 720);

    // Each builder appends to govde(), so this order is the top-to-bottom order of the window.
    // dugmeleriBagla needs m_onizleme and the buttons. sekmeSirasiniKur needs every widget.
    // dugmeleriAyarla fills eslesmecombo, so it must run after eslesmeSatiriniKur.
    listeAlaniniKur();
    islemSatiriniKur();
    okuyucuSatiriniKur();
    onizlemeyiKur();
    eslesmeSatiriniKur();
    exceltus = addButton(QStringLiteral("Excel Kaydet"), "exceltus");
    listeyekaydettus = addButton(QStringLiteral("Listeye Kaydet"), "listeyekaydettus");
    sepeteekletus = addButton(QStringLiteral("Sepete Ekle"), "sepeteekletus");
    kapattus = addButton(QStringLiteral("Kapat"), "kapattus");
    dugmeleriBagla();

    // One polling timer for each resolver: m_zamanlayici serves a pasted list's lookup and
    // m_okumaZamanlayici serves scanned codes. Each is started only after its resolver has been
    // created and is stopped when that resolver is gone.
    m_zamanlayici = new QTimer(this);
    m_zamanlayici->setInterval(40);
    connect(m_zamanlayici, &QTimer::timeout, this, &Thizlisiparis::sonuclariAl);
    m_okumaZamanlayici = new QTimer(this);
    m_okumaZamanlayici->setInterval(40);
    connect(m_okumaZamanlayici, &QTimer::timeout, this, &Thizlisiparis::okumaSonuclariniAl);

    sekmeSirasiniKur();
    ozetlbl->setText(QStringLiteral("Listeyi yapıştırıp \"Listeyi Oku\"ya basın ya da bir dosya "
                                    "açın."));
    dugmeleriAyarla();
    listeedit->setFocus();
}

void Thizlisiparis::listeAlaniniKur()
{
    auto *baslik = new QLabel(
        QStringLiteral("&Parça listesi (her satırda kod ve miktar; sekme, noktalı virgül, virgül "
                       "ya da boşlukla ayrılmış):"),
        this);
    govde()->addWidget(baslik);
    listeedit = new QPlainTextEdit(this);
    listeedit->setObjectName(QStringLiteral("listeedit"));
    listeedit->setPlaceholderText(QStringLiteral("Kod;Adet\n04152-YZZA1;2\n90915 YZZE1 4"));
    // Tab moves the focus instead of typing a tab character; pasted text still keeps its tabs as
    // separators.
    listeedit->setTabChangesFocus(true);
    listeedit->setMaximumHeight(140);
    listeedit->setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 14, false));
    girdiyiAdlandir(listeedit, baslik);
    govde()->addWidget(listeedit);
}

// "Listeyi Oku", "Dosya Aç...", the progress of the lookups and "İptal"; the summary under them.
void Thizlisiparis::islemSatiriniKur()
{
    auto *islemSatiri = new QHBoxLayout;
    okutus = new QPushButton(QStringLiteral("Listeyi Oku"), this);
    okutus->setObjectName(QStringLiteral("okutus"));
    dosyatus = new QPushButton(QStringLiteral("Dosya Aç..."), this);
    dosyatus->setObjectName(QStringLiteral("dosyatus"));
    iptaltus = new QPushButton(QStringLiteral("İptal"), this);
    iptaltus->setObjectName(QStringLiteral("iptaltus"));
    ilerleme = new QProgressBar(this);
    ilerleme->setObjectName(QStringLiteral("ilerleme"));
    ilerleme->setFormat(QStringLiteral("%v / %m"));
    girdiyiAdlandir(ilerleme, QStringLiteral("Kodlar aranıyor"));
    // These buttons never become the dialog's default, so Enter in the reader field or the list
    // does not press one of them.
    for (QPushButton *b : {okutus, dosyatus, iptaltus})
        b->setAutoDefault(false);
    islemSatiri->addWidget(okutus);
    islemSatiri->addWidget(dosyatus);
    islemSatiri->addWidget(ilerleme, 1);
    islemSatiri->addWidget(iptaltus);
    govde()->addLayout(islemSatiri);

    ozetlbl = new QLabel(this);
    ozetlbl->setObjectName(QStringLiteral("ozetlbl"));
    ozetlbl->setWordWrap(true);
    degerEtiketiYap(ozetlbl, QStringLiteral("Özet"));
    govde()->addWidget(ozetlbl);
}

// "Okuyucu ile Ekle" and, beside it, what the last scan did.
void Thizlisiparis::okuyucuSatiriniKur()
{
    auto *satir = new QHBoxLayout;
    auto *baslik = new QLabel(QStringLiteral("&Okuyucu ile Ekle:"), this);
    okuyucuedit = new QLineEdit(this);
    okuyucuedit->setObjectName(QStringLiteral("okuyucuedit"));
    okuyucuedit->setPlaceholderText(QStringLiteral("Kodu okutun; son satırın miktarı için *12"));
    // This caps only what the field accepts; kodOkut still rejects anything longer than
    // kEnFazlaKodUzunlugu.
    okuyucuedit->setMaxLength(1000);
    okuyucuedit->setMinimumWidth(260);
    girdiyiAdlandir(okuyucuedit, baslik);
    okuyucudurum = new QLabel(this);
    okuyucudurum->setObjectName(QStringLiteral("okuyucudurum"));
    degerEtiketiYap(okuyucudurum, QStringLiteral("Son okutulan"));
    satir->addWidget(baslik);
    satir->addWidget(okuyucuedit);
    satir->addWidget(okuyucudurum, 1);
    govde()->addLayout(satir);
}

void Thizlisiparis::onizlemeyiKur()
{
    m_onizleme = addListPage(QStringLiteral("Hızlı Sipariş"));
    m_onizleme->setObjectName(QStringLiteral("onizleme"));
    m_onizleme->dataset()->setObjectName(QStringLiteral("HIZLI"));
    m_onizleme->busyIndicator()->hide();
    DataGrid *grid = m_onizleme->grid();
    grid->setObjectName(QStringLiteral("cxGridHizli"));
    grid->setColumns(sutunlar());
    grid->setDataset(m_onizleme->dataset());
    grid->setRowSelect(true);
    grid->setHeaderHeight(40);
    grid->setAutoRowHeight(true);
    grid->setFilterButtonsVisible(true);
    // The dataset gets its fields with zero rows, so the grid has its columns before any list is
    // read.
    m_onizleme->dataset()->beginFill(alanlar(), 0);
    m_onizleme->dataset()->endFill();
    // The filter catches Space in the grid view, which eventFilter uses to toggle a line's tick.
    grid->view()->installEventFilter(this);
    connect(grid, &DataGrid::focusedRowChanged, this, &Thizlisiparis::odakDegisti);
    connect(grid, &DataGrid::rowDoubleClicked, this, &Thizlisiparis::satirCiftTiklandi);
    // The columns share the width by their weights: the notes get room, the line number little.
    connect(grid, &DataGrid::resized, grid, [grid] { grid->fitProportional(grid->width()); });
}

void Thizlisiparis::eslesmeSatiriniKur()
{
    auto *eslesmeSatiri = new QHBoxLayout;
    auto *eslesmeBaslik = new QLabel(QStringLiteral("&Eşleşen ürün:"), this);
    eslesmecombo = new QComboBox(this);
    eslesmecombo->setObjectName(QStringLiteral("eslesmecombo"));
    eslesmecombo->setMinimumContentsLength(50);
    girdiyiAdlandir(eslesmecombo, eslesmeBaslik);
    connect(eslesmecombo, &QComboBox::activated, this, &Thizlisiparis::eslesmeSecildi);
    eslesmeSatiri->addWidget(eslesmeBaslik);
    eslesmeSatiri->addWidget(eslesmecombo, 1);
    govde()->addLayout(eslesmeSatiri);
}

void Thizlisiparis::dugmeleriBagla()
{
    connect(okutus, &QPushButton::clicked, this, &Thizlisiparis::ListeyiOku);
    connect(dosyatus, &QPushButton::clicked, this, &Thizlisiparis::DosyaAc);
    connect(iptaltus, &QPushButton::clicked, this, &Thizlisiparis::Iptal);
    connect(exceltus, &QPushButton::clicked, m_onizleme, &ListPage::excelKaydet);
    connect(listeyekaydettus, &QPushButton::clicked, this, &Thizlisiparis::ListeyeKaydet);
    connect(okuyucuedit, &QLineEdit::returnPressed, this, &Thizlisiparis::okuyucuGirdisi);
    connect(sepeteekletus, &QPushButton::clicked, this, &Thizlisiparis::SepeteEkle);
    connect(kapattus, &QPushButton::clicked, this, &Thizlisiparis::reject);
}

void Thizlisiparis::sekmeSirasiniKur()
{
    QWidget *liste = m_onizleme->grid()->view();
    setTabOrder(listeedit, okutus);
    setTabOrder(okutus, dosyatus);
    setTabOrder(dosyatus, iptaltus);
    setTabOrder(iptaltus, okuyucuedit);
    setTabOrder(okuyucuedit, liste);
    setTabOrder(liste, eslesmecombo);
    setTabOrder(eslesmecombo, exceltus);
    setTabOrder(exceltus, listeyekaydettus);
    setTabOrder(listeyekaydettus, sepeteekletus);
    setTabOrder(sepeteekletus, kapattus);
}

Thizlisiparis::~Thizlisiparis() = default;

// Busy while a list or scan lookup runs, while either basket read is pending, while lines are
// being sent, or while scans wait for their round. Pending scans count as busy even before any
// call for them has started.
bool Thizlisiparis::mesgul() const
{
    return m_cozucu != nullptr || m_sepetOkunuyor || m_ekleniyor || m_okumaCozucu != nullptr ||
           m_okumaSepetOkunuyor || !m_okumaBekleyen.isEmpty();
}

// QList::value returns a default Kalem for an index out of range, so such a row reports that
// default's status instead of failing.
Thizlisiparis::Durum Thizlisiparis::satirDurumu(int i) const
{
    return m_kalemler.value(i).durum;
}

// Called after every change of state. It also rebuilds the match combo, whose enabled state
// depends on mesgul.
void Thizlisiparis::dugmeleriAyarla()
{
    const bool bos = !mesgul();
    okutus->setEnabled(bos);
    dosyatus->setEnabled(bos);
    listeedit->setReadOnly(!bos);
    exceltus->setEnabled(bos && !m_kalemler.isEmpty());
    listeyekaydettus->setEnabled(bos && !m_kalemler.isEmpty());
    sepeteekletus->setEnabled(bos && !m_kalemler.isEmpty());
    iptaltus->setEnabled(!bos);
    ilerleme->setVisible(!bos);
    odakDegisti(m_onizleme->grid()->focusedRow());
}

void Thizlisiparis::ListeyiOku()
{
    if (mesgul())
        return;
    const QString metin = listeedit->toPlainText();
    if (metin.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Önce parça listesini yapıştırın."), mtWarning, {mbOK}, mbOK);
        listeedit->setFocus();
        return;
    }
    // A parse error stops here, before listeyiKur, so the lines already shown are kept.
    const ListeSonucu liste = MetniCoz(metin);
    if (!liste.hata.isEmpty()) {
        MesajGoster(liste.hata, mtError, {mbOK}, mbOK);
        return;
    }
    listeyiKur(liste);
}

void Thizlisiparis::DosyaAc()
{
    if (mesgul())
        return;
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Parça listesi (*.csv *.txt *.xls *.xlsx)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("Liste Aç"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    DosyaOku(dialog.selectedFiles().constFirst());
}

// Returns true only when the file's lines have replaced the current list. A read error, a parse
// error or a file with no lines shows a message and leaves everything unchanged.
bool Thizlisiparis::DosyaOku(const QString &dosya)
{
    if (mesgul())
        return false;
    const ListeDosyasi d = ListeDosyasiOku(dosya);
    if (!d.hata.isEmpty()) {
        MesajGoster(d.hata, mtError, {mbOK}, mbOK);
        return false;
    }
    const ListeSonucu liste = HucreleriCoz(d.satirlar);
    if (!liste.hata.isEmpty()) {
        MesajGoster(liste.hata, mtError, {mbOK}, mbOK);
        return false;
    }
    if (liste.satirlar.isEmpty()) {
        MesajGoster(QStringLiteral("Dosyada okunacak satır yok."), mtWarning, {mbOK}, mbOK);
        return false;
    }
    listeyiKur(liste);
    return true;
}

void Thizlisiparis::SiparisSatirlariniYukle(const QList<HizliSiparisSatiri> &satirlar)
{
    if (mesgul())
        return;
    // Each line becomes a two-cell row of code and quantity, so it goes through the same
    // HucreleriCoz checks as the rows of a file.
    QList<QVariantList> hucreler;
    hucreler.reserve(satirlar.size());
    for (const HizliSiparisSatiri &s : satirlar)
        hucreler << QVariantList{s.kod, s.miktar};
    const ListeSonucu liste = HucreleriCoz(hucreler);
    if (!liste.hata.isEmpty()) {
        MesajGoster(liste.hata, mtError, {mbOK}, mbOK);
        return;
    }
    listeyiKur(liste);
}

void Thizlisiparis::listeyiKur(const ListeSonucu &liste)
{
    // Incrementing m_nesil makes a basket read still pending from an earlier round drop its
    // answer. m_sonKimlik is not reset, so identifiers stay unique across lists, and a scan
    // waiting by identifier never matches a line of a new list.
    ++m_nesil;
    m_kalemler.clear();
    m_kalemler.reserve(liste.satirlar.size());
    m_sonOkunan = 0;
    m_sonSatirNo = 0;
    for (const ListeSatiri &s : liste.satirlar) {
        Kalem k;
        k.satir = s;
        k.normal = KodNormallestir(s.kod);
        k.kimlik = ++m_sonKimlik;
        m_sonSatirNo = std::max(m_sonSatirNo, s.satirNo);
        // Lines the parser rejected become Hatali and are never looked up. cozumuBaslat collects
        // only the lines still in Bekliyor.
        if (!s.hata.isEmpty()) {
            k.durum = Durum::Hatali;
            k.mesaj = s.hata;
        } else {
            k.mesaj = s.not_;
        }
        m_kalemler << k;
    }
    LocalDataset *ds = m_onizleme->dataset();
    // Rows as tall as their notes while the list is short; a long list keeps one height, which
    // costs nothing to lay out.
    m_onizleme->grid()->setAutoRowHeight(m_kalemler.size() <= 500);
    m_onizleme->grid()->setRowHeight(40);
    // Controls are disabled for the bulk write. The fill creates one empty row per line, and
    // satiriYaz then writes the row with the same index.
    ds->DisableControls();
    ds->beginFill(alanlar(), int(m_kalemler.size()));
    ds->endFill();
    for (int i = 0; i < m_kalemler.size(); ++i)
        satiriYaz(i);
    ds->EnableControls();
    // Focusing the first row makes the match combo show that line.
    if (!m_kalemler.isEmpty())
        m_onizleme->grid()->setFocusedRow(0);
    cozumuBaslat();
}

void Thizlisiparis::cozumuBaslat()
{
    // m_arananlar maps the resolver's positions to line indices: code n given to KodCozucu is line
    // m_arananlar[n], and each answer's sira indexes back through it.
    m_arananlar.clear();
    for (int i = 0; i < m_kalemler.size(); ++i) {
        if (m_kalemler[i].durum == Durum::Bekliyor)
            m_arananlar << i;
    }
    m_cozulen = 0;
    // With nothing to look up, the summary and buttons are updated and no basket read is made.
    if (m_arananlar.isEmpty()) {
        ozetiYaz();
        dugmeleriAyarla();
        return;
    }
    ilerleme->setRange(0, int(m_arananlar.size()));
    ilerleme->setValue(0);
    // The basket first (one call): a code whose item is in it changes that line.
    m_sepetOkunuyor = true;
    dugmeleriAyarla();
    ozetlbl->setText(QStringLiteral("Sepet okunuyor..."));
    // The round's generation is captured so that the handler can tell whether a cancel or a new
    // list has replaced this round.
    const int nesil = m_nesil;
    auto *izleyici = new QFutureWatcher<Sonuc<DatasetResult>>(this);
    connect(izleyici, &QFutureWatcherBase::finished, this, [this, izleyici, nesil] {
        izleyici->deleteLater();
        Sonuc<DatasetResult> sepet = izleyici->future().takeResult();
        // A stale answer is dropped without touching the flags, which Iptal or the newer round
        // already own.
        if (m_nesil != nesil)
            return;
        m_sepetOkunuyor = false;
        // If the basket cannot be read, no line is looked up: each waiting line is marked
        // Sorgulanamadi with the reason. Any scans queued in the meantime get their round before
        // the failure is shown.
        if (const CallFailure *hata = hataMi(sepet)) {
            for (int i : m_arananlar) {
                m_kalemler[i].durum = Durum::Sorgulanamadi;
                m_kalemler[i].mesaj = QStringLiteral("Sepet okunamadı: ") + hata->text;
                satiriYaz(i);
            }
            m_arananlar.clear();
            ozetiYaz();
            dugmeleriAyarla();
            okumaAramasiniBaslat();
            showFailure(*hata);
            return;
        }
        // This basket snapshot is what secimiUygula searches by STOKNO for every answer of the
        // round.
        m_sepet = std::move(std::get<DatasetResult>(sepet));
        QStringList kodlar;
        for (int i : m_arananlar)
            kodlar << m_kalemler[i].satir.kod;
        m_cozucu = std::make_unique<KodCozucu>(baglanti(), bilgi(), kodlar, cevapZamanAsimi());
        m_cozucu->baslat();
        m_zamanlayici->start();
        ozetlbl->setText(QStringLiteral("Kodlar aranıyor..."));
        dugmeleriAyarla();
    });
    izleyici->setFuture(m_kontrol.sepet(cevapZamanAsimi()));
}

void Thizlisiparis::sonuclariAl()
{
    if (!m_cozucu) {
        m_zamanlayici->stop();
        return;
    }
    const QList<KodSonucu> sonuclar = m_cozucu->al();
    for (const KodSonucu &s : sonuclar)
        sonucuUygula(s);
    ilerleme->setValue(m_cozulen);
    // m_cozulen counts only answers applied to waiting lines, so the round ends when the resolver
    // reports done or when every line has been answered.
    if (m_cozucu->bitti() || m_cozulen >= m_arananlar.size())
        cozumBitti();
}

void Thizlisiparis::sonucuUygula(const KodSonucu &s)
{
    // An answer whose position is outside this round's list is ignored.
    if (s.sira < 0 || s.sira >= m_arananlar.size())
        return;
    const int i = m_arananlar.at(s.sira);
    if (m_kalemler[i].durum != Durum::Bekliyor)
        return; // cancelled meanwhile
    ++m_cozulen;
    kodSonucunuYaz(i, s);
}

// Checks are made in this order: cancelled, failed, no candidate, one candidate, several
// candidates. The count of scans that waited is taken and zeroed. On a failure, any number of
// waiting scans gives a single error sound; on "not found", each waiting scan gives its own
// warning, so three scans give three warnings.
void Thizlisiparis::kodSonucunuYaz(int i, const KodSonucu &s)
{
    Kalem &k = m_kalemler[i];
    k.adaylar = s.adaylar;
    // Every scan that waited on this answer hears how it ended, not only the first.
    const int okuma = std::exchange(k.bekleyenOkuma, 0);
    if (s.iptal) {
        k.durum = Durum::Iptal;
        k.mesaj = QStringLiteral("Aranmadı");
    } else if (s.hata) {
        k.durum = Durum::Sorgulanamadi;
        k.mesaj = s.hata->text;
        if (okuma > 0)
            platform().playSound(SystemSound::Error);
    } else if (s.adaylar.isEmpty()) {
        k.durum = Durum::Bulunamadi;
        for (int n = 0; n < okuma; ++n)
            platform().playSound(SystemSound::Warning);
    } else if (s.adaylar.size() == 1) {
        // A single candidate is taken as chosen; secimiUygula writes the row itself, so this
        // branch returns before satiriYaz.
        secimiUygula(i, 0);
        return;
    } else {
        // With several candidates, no candidate is chosen and the line stays unticked until one is
        // picked in the combo.
        k.durum = Durum::BirdenFazla;
        k.secilen = -1;
        k.ekle = false;
        k.mesaj = QStringLiteral("%1 ürünün kodu bu: \"Eşleşen ürün\"den birini seçin")
                      .arg(s.adaylar.size());
    }
    satiriYaz(i);
}

// Stores the chosen candidate, checks whether its item is already in the basket snapshot, and
// rebuilds the line's status and note. If aday() gives no candidate for the stored index, it
// returns without rewriting the row.
void Thizlisiparis::secimiUygula(int i, int aday)
{
    Kalem &k = m_kalemler[i];
    k.secilen = aday;
    const Aday *a = k.aday();
    if (!a)
        return;
    const bool secildi = k.adaylar.size() > 1;
    k.sepette = false;
    LocalDataset *sepet = m_sepet.get();
    // When the item is in the basket, the line records the basket row, the basket's own values and
    // its quantity. gonderilecekleriTopla later uses these to change that row instead of adding a
    // new one.
    if (sepet && sepet->Locate(u"STOKNO", a->gonderilecek.stokno)) {
        const int r = sepet->RecNo();
        k.sepette = true;
        k.sepetSatiri = SepetSatiriAl(*sepet, r);
        k.sepetKalemi = SepetSatiriKalemi(*sepet, bilgi().MusteriTipi);
        const int f = sepet->fieldIndex(u"MIKTAR");
        // If the snapshot has no MIKTAR field, the basket quantity is taken as 0.
        k.sepetMiktari = f >= 0 ? sepet->number(r, f) : 0;
    }
    k.durum = k.sepette ? Durum::SepetteVar : Durum::Bulundu;
    // The line is ticked again on every call; miktarDegisti restores an untick the dealer made.
    k.ekle = true;
    QStringList notlar;
    if (!k.satir.not_.isEmpty())
        notlar << k.satir.not_;
    if (secildi)
        notlar << QStringLiteral("%1 eşleşmeden seçildi").arg(k.adaylar.size());
    if (!k.digerKodlar.isEmpty())
        notlar << QStringLiteral("Aynı ürün şu kodlarla da okutuldu: %1")
                      .arg(k.digerKodlar.join(QStringLiteral(", ")));
    if (k.sepette)
        notlar << QStringLiteral("Sepette %1 adet var; %2 adet olacak")
                      .arg(sayiMetni(k.sepetMiktari), sayiMetni(k.satir.miktar));
    k.mesaj = notlar.join(QStringLiteral("; "));
    satiriYaz(i);
}

void Thizlisiparis::cozumBitti()
{
    m_zamanlayici->stop();
    // Answers that arrived after the last poll are drained before the resolver is dropped, so none
    // is lost.
    for (const KodSonucu &s : m_cozucu->al())
        sonucuUygula(s);
    m_cozucu.reset();
    // The same item under two codes (its OEM number and its barcode, say) goes as one line.
    QHash<int, int> ilk;
    for (int i = 0; i < m_kalemler.size(); ++i) {
        Kalem &k = m_kalemler[i];
        const Aday *a = k.aday();
        if (!a || !k.ekle)
            continue;
        const auto it = ilk.constFind(a->gonderilecek.stokno);
        if (it == ilk.cend()) {
            ilk.insert(a->gonderilecek.stokno, i);
            continue;
        }
        Kalem &hedef = m_kalemler[*it];
        hedef.satir.miktar += k.satir.miktar;
        hedef.mesaj =
            (hedef.mesaj.isEmpty() ? QString() : hedef.mesaj + QStringLiteral("; ")) +
            QStringLiteral("%1. satırdaki aynı ürünün miktarı eklendi").arg(k.satir.satirNo);
        k.ekle = false;
        k.birlesti = true;
        k.mesaj =
            QStringLiteral("Aynı ürün %1. satırda: miktarı oraya eklendi").arg(hedef.satir.satirNo);
        // If the combined quantity is over the limit, the kept line becomes Hatali and unticked,
        // while its parse error stays empty. miktarDegisti recognises exactly this case and can
        // make it an item line again.
        if (hedef.satir.miktar > kEnFazlaMiktar) {
            hedef.ekle = false;
            hedef.durum = Durum::Hatali;
            hedef.mesaj = QStringLiteral("Miktarlar birleşince %1 oluyor, en çok %2 olabilir")
                              .arg(hedef.satir.miktar)
                              .arg(kEnFazlaMiktar);
        }
        satiriYaz(*it);
        satiriYaz(i);
    }
    m_arananlar.clear();
    ozetiYaz();
    dugmeleriAyarla();
    // Scans that came in while the list was looked up go now.
    okumaAramasiniBaslat();
}

void Thizlisiparis::Iptal()
{
    // During a sending, Iptal only raises the shared stop flag and updates the summary. The rest
    // is done by the sending's finished handler once the answer for the line in flight arrives.
    if (m_ekleniyor) {
        if (m_eklemeIptal)
            m_eklemeIptal->store(true);
        ozetlbl->setText(
            QStringLiteral("Ekleme durduruluyor: gönderilen satırın cevabı bekleniyor..."));
        return;
    }
    if (!mesgul())
        return;
    if (m_cozucu) {
        // The resolver is stopped before draining, so answers already received are applied and
        // nothing new is added to them.
        m_cozucu->iptal();
        // Answers already here are kept; the lines still waiting are not looked up.
        for (const KodSonucu &s : m_cozucu->al())
            sonucuUygula(s);
        m_cozucu.reset();
    }
    if (m_okumaCozucu) {
        m_okumaCozucu->iptal();
        for (const KodSonucu &s : m_okumaCozucu->al())
            okumaSonucunuUygula(s);
        m_okumaCozucu.reset();
    }
    // Basket reads are not stopped, but this new generation makes their answers be ignored when
    // they arrive.
    ++m_nesil;
    m_sepetOkunuyor = false;
    m_okumaSepetOkunuyor = false;
    m_zamanlayici->stop();
    m_okumaZamanlayici->stop();
    m_arananlar.clear();
    m_okumaArananlar.clear();
    m_okumaBekleyen.clear();
    // Whatever still waits for a lookup (a pasted line or a scan) is not looked up.
    for (int i = 0; i < m_kalemler.size(); ++i) {
        Kalem &k = m_kalemler[i];
        if (k.durum == Durum::Bekliyor) {
            k.durum = Durum::Iptal;
            k.bekleyenOkuma = 0;
            k.mesaj = QStringLiteral("Aranmadı");
            satiriYaz(i);
        }
    }
    ozetiYaz();
    dugmeleriAyarla();
}

// Dataset row i always stands for m_kalemler[i]; every insert and removal is made to both. An
// index beyond the dataset's rows is ignored.
void Thizlisiparis::satiriYaz(int i)
{
    LocalDataset *ds = m_onizleme->dataset();
    if (i < 0 || i >= ds->RecordCount())
        return;
    const Kalem &k = m_kalemler.at(i);
    const Aday *a = k.aday();
    ds->setValue(i, fSATIR, k.satir.satirNo);
    // The tick shows only on lines not yet sent, even while ekle is still set.
    ds->setValue(i, fEKLE, k.ekle && !k.gonderildi ? 1 : 0);
    ds->setValue(i, fKOD, k.satir.kod);
    // A quantity that could not be read shows as nothing; "Not" says why.
    ds->setValue(i, fMIKTAR, k.satir.miktar > 0 ? QVariant(k.satir.miktar) : QVariant());
    ds->setValue(i, fSONUC, durumMetni(k.durum));
    ds->setValue(i, fNOT, k.mesaj);
    if (a) {
        // The total is worked out from the candidate's unit price, discount and VAT rate, with the
        // quantity converted to int.
        const StokTutarlari t = StokTutarlariniHesapla(a->kalem.birimfiyat, int(k.satir.miktar),
                                                       a->kalem.indirim, a->kalem.kdvoran);
        ds->setValue(i, fDURUM, a->durum);
        ds->setValue(i, fBARKOD, a->gonderilecek.barkod);
        ds->setValue(i, fADI, a->gonderilecek.stokadi);
        ds->setValue(i, fMARKA, a->marka);
        ds->setValue(i, fNET, a->netfiyat);
        ds->setValue(i, fTUTAR, t.net);
    } else {
        // Without a candidate, the item columns are emptied so that a line which lost its
        // candidate shows no stale values.
        for (int f : {fDURUM, fBARKOD, fADI, fMARKA, fNET, fTUTAR})
            ds->setValue(i, f, QVariant());
    }
}

void Thizlisiparis::ozetiYaz()
{
    // QMap keeps the counts in ascending status value, so the parts of the summary always appear
    // in the enum's order. Only ticked lines that are sendable count toward the number to add.
    QMap<int, int> sayac;
    for (const Kalem &k : m_kalemler)
        sayac[int(k.durum)]++;
    QStringList parcalar;
    for (auto it = sayac.cbegin(); it != sayac.cend(); ++it)
        parcalar << QStringLiteral("%1 %2").arg(it.value()).arg(durumMetni(Durum(it.key())));
    int eklenecek = 0;
    for (const Kalem &k : m_kalemler)
        eklenecek += k.ekle && k.gonderilebilir() ? 1 : 0;
    ozetlbl->setText(QStringLiteral("%1 satır: %2. Sepete eklenecek: %3 satır.")
                         .arg(m_kalemler.size())
                         .arg(parcalar.join(QStringLiteral(", ")))
                         .arg(eklenecek));
}

// Rebuilds the combo for the focused line. With several candidates a placeholder comes first, and
// the current entry is secilen + 1, so secilen -1 shows the placeholder. A line with one candidate
// shows it, but the combo stays disabled.
void Thizlisiparis::odakDegisti(int row)
{
    eslesmecombo->clear();
    const bool secilebilir = !mesgul() && row >= 0 && row < m_kalemler.size() &&
                             m_kalemler[row].adaylar.size() > 1 && !m_kalemler[row].gonderildi;
    if (row >= 0 && row < m_kalemler.size()) {
        const Kalem &k = m_kalemler[row];
        if (k.adaylar.size() > 1)
            eslesmecombo->addItem(QStringLiteral("Seçiniz (%1 eşleşme)").arg(k.adaylar.size()));
        for (const Aday &a : k.adaylar)
            eslesmecombo->addItem(QStringLiteral("%1 - %2 - %3 - %4")
                                      .arg(a.gonderilecek.barkod, a.gonderilecek.stokadi, a.marka,
                                           FormatFloat(kMoneyFormat, a.netfiyat)));
        if (k.adaylar.size() > 1)
            eslesmecombo->setCurrentIndex(k.secilen + 1);
    }
    eslesmecombo->setEnabled(secilebilir);
}

void Thizlisiparis::eslesmeSecildi(int index)
{
    const int row = m_onizleme->grid()->focusedRow();
    // The conditions are checked again because the combo can be activated from the keyboard after
    // the state has changed.
    if (mesgul() || row < 0 || row >= m_kalemler.size() || m_kalemler[row].adaylar.size() < 2 ||
        m_kalemler[row].gonderildi)
        return;
    Kalem &k = m_kalemler[row];
    // Entry 0 is the placeholder, so choosing it returns the line to BirdenFazla without a choice;
    // entry n selects candidate n - 1.
    if (index <= 0) {
        k.secilen = -1;
        k.ekle = false;
        k.durum = Durum::BirdenFazla;
        k.mesaj = QStringLiteral("%1 ürünün kodu bu: \"Eşleşen ürün\"den birini seçin")
                      .arg(k.adaylar.size());
        satiriYaz(row);
    } else {
        secimiUygula(row, index - 1);
    }
    ozetiYaz();
}

void Thizlisiparis::ekleDegistir(int i)
{
    if (mesgul() || i < 0 || i >= m_kalemler.size())
        return;
    Kalem &k = m_kalemler[i];
    // Only lines that gonderilebilir accepts can be ticked or unticked.
    if (!k.gonderilebilir())
        return;
    k.ekle = !k.ekle;
    satiriYaz(i);
    ozetiYaz();
}

void Thizlisiparis::satirCiftTiklandi(int row)
{
    if (row < 0 || row >= m_kalemler.size())
        return;
    DataGrid *grid = m_onizleme->grid();
    // A double-click on the EKLE column toggles the tick; anywhere else on a line with several
    // candidates it opens the combo's list.
    if (grid->focusedColumn() == grid->columnIndex(u"EKLE")) {
        ekleDegistir(row);
        return;
    }
    if (m_kalemler[row].adaylar.size() > 1 && eslesmecombo->isEnabled()) {
        eslesmecombo->setFocus();
        eslesmecombo->showPopup();
    }
}

bool Thizlisiparis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_onizleme->grid()->view() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A plain Space in the grid toggles the focused line's tick; other keys and modifiers go
        // on to the base class.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            ekleDegistir(m_onizleme->grid()->focusedRow());
            return true;
        }
    }
    return DetailWindow::eventFilter(watched, event);
}

void Thizlisiparis::reject()
{
    // During a sending the window stays open and only the stop is requested.
    if (m_ekleniyor) {
        // What is on its way is seen through; the window closes when the dealer asks again.
        Iptal();
        return;
    }
    // Lookups and pending scans are cancelled before the window closes, so no answer reaches a
    // closed window's lines.
    if (mesgul())
        Iptal();
    DetailWindow::reject();
}

void Thizlisiparis::SepeteEkle()
{
    if (mesgul())
        return;
    Gonderilecekler g = gonderilecekleriTopla();
    if (g.gonderimler.isEmpty()) {
        MesajGoster(QStringLiteral("Sepete eklenecek satır yok. \"Bulundu\" ya da \"Sepette var\" "
                                   "olan satırları işaretleyin; birden fazla eşleşmesi olanlarda "
                                   "önce ürünü seçin."),
                    mtWarning, {mbOK}, mbOK);
        return;
    }
    if (!eklemeOnaylandi(g.eklenecek, g.degisecek))
        return;
    // kalemler holds indices into m_kalemler that must stay valid until the answer comes. While
    // m_ekleniyor is set, scans are queued and the other entry points stop at mesgul, so no line
    // is added or removed.
    gonderimiBaslat(std::move(g.gonderimler), g.kalemler);
}

QList<ListeKalemi> Thizlisiparis::listeKalemleri() const
{
    QList<ListeKalemi> out;
    for (const Kalem &k : m_kalemler) {
        // Lines that are wrong, merged into another, or unparsed are left out. A line made Hatali
        // by a merged quantity that was too large is left out as well.
        if (k.durum == Durum::Hatali || k.birlesti || !k.satir.hata.isEmpty())
            continue;
        out << ListeKalemi{k.satir.kod, k.satir.miktar, QString()};
    }
    return out;
}

void Thizlisiparis::ListeyeKaydet()
{
    if (mesgul())
        return;
    listeyeKaydet(this, bilgi().ADI, listeKalemleri());
}

void Thizlisiparis::okuyucuGirdisi()
{
    const QString metin = okuyucuedit->text();
    // Emptied before anything else, so the scanner's next code starts in an empty field.
    okuyucuedit->clear();
    Okut(metin);
}

void Thizlisiparis::Okut(const QString &metin)
{
    const QString okunan = metin.trimmed();
    if (okunan.isEmpty())
        return;
    if (m_ekleniyor) {
        // A line being sent must not change under it: the scan counts once the sending is over.
        m_okumaKuyrugu << okunan;
        okuyucudurum->setText(
            QStringLiteral("%1: sepete ekleme bitince işlenecek").arg(okunan.left(40)));
        return;
    }
    // A leading '*' sets the quantity of the last scanned line; anything else is a code.
    if (okunan.startsWith(u'*'))
        sonOkunanMiktari(okunan.mid(1));
    else
        kodOkut(okunan);
}

void Thizlisiparis::kodOkut(const QString &kod)
{
    const QString normal = KodNormallestir(kod);
    // The raw length is checked against the maximum, but the normalised length is checked against
    // the minimum.
    if (kod.size() > kEnFazlaKodUzunlugu) {
        okumaUyarisi(QStringLiteral("%1…: Kod çok uzun (%2 karakter, en çok %3)")
                         .arg(kod.left(40))
                         .arg(kod.size())
                         .arg(kEnFazlaKodUzunlugu));
        return;
    }
    if (normal.size() < kEnAzKodUzunlugu) {
        okumaUyarisi(
            QStringLiteral("%1: Kod çok kısa (en az %2 karakter)").arg(kod).arg(kEnAzKodUzunlugu));
        return;
    }
    // A code already in the list adds 1 to its line instead of creating a new one.
    const int hedef = okumaHedefi(normal);
    if (hedef >= 0) {
        Kalem &k = m_kalemler[hedef];
        if (k.satir.miktar + 1 > kEnFazlaMiktar) {
            okumaUyarisi(QStringLiteral("%1: en çok %2 adet olabilir")
                             .arg(k.satir.kod, sayiMetni(kEnFazlaMiktar)));
            return;
        }
        k.satir.miktar += 1;
        m_sonOkunan = k.kimlik;
        // A line still waiting counts the extra scan, so kodSonucunuYaz plays a sound for each
        // scan. A line already not found warns at once.
        if (k.durum == Durum::Bekliyor)
            ++k.bekleyenOkuma;
        else if (k.durum == Durum::Bulunamadi)
            platform().playSound(SystemSound::Warning);
        miktarDegisti(hedef);
        okumaDurumunuYaz(hedef);
        // While busy, the summary is left to the round that is running, which writes it when it
        // ends.
        if (!mesgul())
            ozetiYaz();
        return;
    }
    Kalem k;
    // A new scan is numbered after the highest line number seen so far.
    k.satir.satirNo = ++m_sonSatirNo;
    k.satir.kod = kod;
    k.satir.miktar = 1;
    k.normal = normal;
    k.kimlik = ++m_sonKimlik;
    k.bekleyenOkuma = 1;
    m_kalemler << k;
    const int i = int(m_kalemler.size()) - 1;
    // The dataset row is added first, because satiriYaz ignores rows beyond the dataset's count.
    m_onizleme->dataset()->appendRow();
    satiriYaz(i);
    m_onizleme->grid()->setFocusedRow(i);
    m_sonOkunan = k.kimlik;
    // Waiting scans are held by identifier, not by index, because merging deletes lines and shifts
    // the indices after them.
    m_okumaBekleyen << k.kimlik;
    okumaDurumunuYaz(i);
    okumaAramasiniBaslat();
    dugmeleriAyarla();
}

void Thizlisiparis::sonOkunanMiktari(const QString &metin)
{
    // The last scanned line is found by identifier. The entered amount replaces its quantity
    // instead of adding to it, after MiktarOku has checked it.
    const int i = kalemIndeksi(m_sonOkunan);
    if (i < 0) {
        okumaUyarisi(QStringLiteral("Miktar değiştirilmedi: önce bir kod okutun"));
        return;
    }
    Kalem &k = m_kalemler[i];
    if (k.gonderildi) {
        okumaUyarisi(QStringLiteral("%1: sepete eklendi, miktarı değiştirilemez").arg(k.satir.kod));
        return;
    }
    double miktar = 0;
    QString hata;
    if (!MiktarOku(metin, &miktar, &hata)) {
        okumaUyarisi(QStringLiteral("Miktar değiştirilmedi (%1)").arg(hata));
        return;
    }
    k.satir.miktar = miktar;
    miktarDegisti(i);
    okumaDurumunuYaz(i);
    if (!mesgul())
        ozetiYaz();
}

// A line is live when it is unsent, not merged and has a chosen candidate, and its status is
// Bulundu, SepetteVar or Eklenemedi; only such lines can take scans or merge.
bool Thizlisiparis::canli(const Kalem &k)
{
    return !k.gonderildi && !k.birlesti && k.aday() &&
           (k.durum == Durum::Bulundu || k.durum == Durum::SepetteVar ||
            k.durum == Durum::Eklenemedi);
}

int Thizlisiparis::canliSatir(int stokno) const
{
    for (int i = 0; i < m_kalemler.size(); ++i) {
        const Kalem &k = m_kalemler[i];
        if (canli(k) && k.aday()->gonderilecek.stokno == stokno)
            return i;
    }
    return -1;
}

// Finds the first line with the same normalised code. A merged or sent line sends the scan on to
// the open line of its item, if there is one. Lines that are Hatali, Iptal, Sorgulanamadi or
// Belirsiz are not targets, so such a scan starts a new line.
int Thizlisiparis::okumaHedefi(const QString &normal) const
{
    for (int i = 0; i < m_kalemler.size(); ++i) {
        const Kalem &k = m_kalemler[i];
        if (k.normal != normal)
            continue;
        if (k.birlesti || k.gonderildi) {
            // Its item is known: the scan goes to the line of that item still open, if any.
            if (const Aday *a = k.aday()) {
                const int j = canliSatir(a->gonderilecek.stokno);
                if (j >= 0)
                    return j;
            }
            continue;
        }
        if (canli(k) || k.durum == Durum::Bekliyor || k.durum == Durum::Bulunamadi ||
            k.durum == Durum::BirdenFazla)
            return i;
    }
    return -1;
}

int Thizlisiparis::kalemIndeksi(int kimlik) const
{
    // Identifiers start at 1, so 0 or below means no line.
    if (kimlik <= 0)
        return -1;
    // Scanned lines are at the end.
    for (int i = int(m_kalemler.size()) - 1; i >= 0; --i) {
        if (m_kalemler[i].kimlik == kimlik)
            return i;
    }
    return -1;
}

// One lookup at a time: the basket, then every scanned code waiting, several at once. Scans that
// come in meanwhile wait for the next round; a pasted list's lookup or a sending goes first.
void Thizlisiparis::okumaAramasiniBaslat()
{
    // Starts only when scans are waiting and nothing else runs. A pasted list's lookup or a
    // sending calls this again when it finishes.
    if (m_okumaBekleyen.isEmpty() || m_cozucu || m_sepetOkunuyor || m_ekleniyor || m_okumaCozucu ||
        m_okumaSepetOkunuyor)
        return;
    // All waiting identifiers are taken for this round; scans arriving later collect in
    // m_okumaBekleyen for the next round.
    m_okumaArananlar = std::exchange(m_okumaBekleyen, {});
    m_okumaCozulen = 0;
    m_okumaSepetOkunuyor = true;
    ilerleme->setRange(0, int(m_okumaArananlar.size()));
    ilerleme->setValue(0);
    const int nesil = m_nesil;
    auto *izleyici = new QFutureWatcher<Sonuc<DatasetResult>>(this);
    connect(izleyici, &QFutureWatcherBase::finished, this, [this, izleyici, nesil] {
        izleyici->deleteLater();
        Sonuc<DatasetResult> sepet = izleyici->future().takeResult();
        if (m_nesil != nesil)
            return;
        m_okumaSepetOkunuyor = false;
        if (const CallFailure *hata = hataMi(sepet)) {
            // Said on the lines and with a sound: a message box would stop the next scan.
            for (int kimlik : std::exchange(m_okumaArananlar, {})) {
                const int i = kalemIndeksi(kimlik);
                if (i < 0 || m_kalemler[i].durum != Durum::Bekliyor)
                    continue;
                KodSonucu s;
                s.hata = *hata;
                s.hata->text = QStringLiteral("Sepet okunamadı: ") + hata->text;
                kodSonucunuYaz(i, s);
                okumaDurumunuYaz(i);
            }
            okumaBitti();
            return;
        }
        m_sepet = std::move(std::get<DatasetResult>(sepet));
        QStringList kodlar;
        for (int kimlik : m_okumaArananlar) {
            const int i = kalemIndeksi(kimlik);
            // A line that no longer exists still takes its place as an empty code, so each
            // answer's sira keeps matching m_okumaArananlar.
            kodlar << (i >= 0 ? m_kalemler[i].satir.kod : QString());
        }
        m_okumaCozucu = std::make_unique<KodCozucu>(baglanti(), bilgi(), kodlar, cevapZamanAsimi());
        m_okumaCozucu->baslat();
        m_okumaZamanlayici->start();
    });
    izleyici->setFuture(m_kontrol.sepet(cevapZamanAsimi()));
}

void Thizlisiparis::okumaSonuclariniAl()
{
    if (!m_okumaCozucu) {
        m_okumaZamanlayici->stop();
        return;
    }
    for (const KodSonucu &s : m_okumaCozucu->al())
        okumaSonucunuUygula(s);
    ilerleme->setValue(m_okumaCozulen);
    // Once the resolver is done, it is drained again so that an answer arriving after this poll's
    // read is not lost.
    if (m_okumaCozucu->bitti()) {
        for (const KodSonucu &s : m_okumaCozucu->al())
            okumaSonucunuUygula(s);
        okumaBitti();
    }
}

void Thizlisiparis::okumaSonucunuUygula(const KodSonucu &s)
{
    if (s.sira < 0 || s.sira >= m_okumaArananlar.size())
        return;
    int i = kalemIndeksi(m_okumaArananlar.at(s.sira));
    if (i < 0 || m_kalemler[i].durum != Durum::Bekliyor)
        return;
    ++m_okumaCozulen;
    kodSonucunuYaz(i, s);
    // Once a line is live, it merges with another live line of the same item. The index is updated
    // because the merge may delete this line.
    if (canli(m_kalemler[i]))
        i = ayniUrunuBirlestir(i);
    const Durum d = m_kalemler[i].durum;
    // The label follows the last scan; a code that needs the dealer's eye is said whenever.
    if (m_kalemler[i].kimlik == m_sonOkunan || d == Durum::Bulunamadi || d == Durum::BirdenFazla ||
        d == Durum::Sorgulanamadi)
        okumaDurumunuYaz(i);
}

void Thizlisiparis::okumaBitti()
{
    m_okumaZamanlayici->stop();
    m_okumaCozucu.reset();
    m_okumaArananlar.clear();
    // Scans that came in during this round start the next round; the summary waits until no scan
    // is left.
    if (!m_okumaBekleyen.isEmpty()) {
        okumaAramasiniBaslat();
        return;
    }
    ozetiYaz();
    dugmeleriAyarla();
}

int Thizlisiparis::ayniUrunuBirlestir(int i)
{
    const int stokno = m_kalemler[i].aday()->gonderilecek.stokno;
    int j = -1;
    // Looks for another live line of the same item; j stays -1 if there is none, and the line is
    // returned unchanged.
    for (int n = 0; n < m_kalemler.size() && j < 0; ++n) {
        if (n != i && canli(m_kalemler[n]) && m_kalemler[n].aday()->gonderilecek.stokno == stokno)
            j = n;
    }
    if (j < 0)
        return i;
    // The line stays where the item was scanned (or listed) first.
    const int kalan = std::min(i, j);
    const int giden = std::max(i, j);
    Kalem &hedef = m_kalemler[kalan];
    const Kalem &eski = m_kalemler[giden];
    hedef.satir.miktar += eski.satir.miktar;
    // Codes that normalise differently from the kept line's code are listed once each in its note.
    for (const QString &kod : QStringList{eski.satir.kod} + eski.digerKodlar) {
        if (KodNormallestir(kod) != hedef.normal && !hedef.digerKodlar.contains(kod))
            hedef.digerKodlar << kod;
    }
    // If the deleted line was the last one scanned, "*n" now goes to the kept line.
    if (m_sonOkunan == eski.kimlik)
        m_sonOkunan = hedef.kimlik;
    satiriSil(giden);
    if (hedef.satir.miktar > kEnFazlaMiktar) {
        hedef.ekle = false;
        hedef.durum = Durum::Hatali;
        hedef.mesaj = QStringLiteral("Miktarlar birleşince %1 oluyor, en çok %2 olabilir")
                          .arg(hedef.satir.miktar)
                          .arg(kEnFazlaMiktar);
        satiriYaz(kalan);
    } else {
        miktarDegisti(kalan);
    }
    return kalan;
}

// A line's quantity changed: a found item's note ("... adet olacak") and total follow it, and a
// line wrong only for a merged quantity that was too large is an item line again.
void Thizlisiparis::miktarDegisti(int i)
{
    Kalem &k = m_kalemler[i];
    // A Hatali line with no parse error can only come from a merged quantity that was too large.
    // Running secimiUygula again gives it back its item status and its tick.
    const bool birlesikFazlaydi = k.durum == Durum::Hatali && k.satir.hata.isEmpty();
    if (!k.gonderildi && k.aday() &&
        (k.durum == Durum::Bulundu || k.durum == Durum::SepetteVar || birlesikFazlaydi)) {
        const bool ekle = k.ekle;
        // Running the choice again rebuilds the note and the total for the new quantity.
        secimiUygula(i, k.secilen);
        if (!birlesikFazlaydi)
            k.ekle = ekle; // the dealer's untick stays
        return;
    }
    satiriYaz(i);
}

void Thizlisiparis::satiriSil(int i)
{
    // The line and its dataset row are removed together, so the indices stay aligned.
    m_kalemler.removeAt(i);
    m_onizleme->dataset()->removeRow(i);
}

void Thizlisiparis::okumaDurumunuYaz(int i)
{
    const Kalem &k = m_kalemler[i];
    QString metin;
    switch (k.durum) {
    case Durum::Bekliyor:
        metin = k.satir.miktar > 1 ? QStringLiteral("%1: %2 adet, aranıyor")
                                         .arg(k.satir.kod, sayiMetni(k.satir.miktar))
                                   : QStringLiteral("%1: aranıyor").arg(k.satir.kod);
        break;
    case Durum::Bulundu:
    case Durum::SepetteVar:
    case Durum::Eklenemedi:
        metin = QStringLiteral("%1: %2 adet").arg(k.satir.kod, sayiMetni(k.satir.miktar));
        break;
    case Durum::Bulunamadi:
        metin = QStringLiteral("%1: Bulunamadı").arg(k.satir.kod);
        break;
    default:
        metin = QStringLiteral("%1: %2 adet, %3")
                    .arg(k.satir.kod, sayiMetni(k.satir.miktar), durumMetni(k.durum));
        break;
    }
    okuyucudurum->setText(metin);
}

void Thizlisiparis::okumaUyarisi(const QString &metin)
{
    platform().playSound(SystemSound::Warning);
    okuyucudurum->setText(metin);
}

// A line already in the basket changes that row, using the basket's own price and discounts. Any
// other line is added with its candidate's price and discounts. kalemler[n] is the line for
// gonderimler[n].
Thizlisiparis::Gonderilecekler Thizlisiparis::gonderilecekleriTopla() const
{
    Gonderilecekler out;
    for (int i = 0; i < m_kalemler.size(); ++i) {
        const Kalem &k = m_kalemler[i];
        if (!k.ekle || !k.gonderilebilir())
            continue;
        const Aday *a = k.aday();
        SepetGonderimi g;
        g.degerler.miktar = k.satir.miktar;
        if (k.sepette) {
            g.degistir = true;
            g.sepetSatiri = k.sepetSatiri;
            g.degerler.fiyat = k.sepetKalemi.birimfiyat;
            std::copy(std::begin(k.sepetKalemi.indirim), std::end(k.sepetKalemi.indirim),
                      g.degerler.ind);
            ++out.degisecek;
        } else {
            g.kaynak = a->gonderilecek;
            g.degerler.fiyat = a->kalem.birimfiyat;
            std::copy(std::begin(a->kalem.indirim), std::end(a->kalem.indirim), g.degerler.ind);
            ++out.eklenecek;
        }
        out.gonderimler << g;
        out.kalemler << i;
    }
    return out;
}

void Thizlisiparis::gonderimiBaslat(QList<SepetGonderimi> gonderimler, const QList<int> &kalemler)
{
    m_ekleniyor = true;
    // The shared flag goes to the sending, and Iptal sets it to stop the sending after the line in
    // flight.
    m_eklemeIptal = std::make_shared<std::atomic<bool>>(false);
    ilerleme->setRange(0, int(gonderimler.size()));
    ilerleme->setValue(0);
    ozetlbl->setText(QStringLiteral("Sepete ekleniyor..."));
    dugmeleriAyarla();
    auto *izleyici = new QFutureWatcher<QList<GonderimSonucu>>(this);
    connect(izleyici, &QFutureWatcherBase::progressValueChanged, ilerleme, &QProgressBar::setValue);
    // The line indices and a copy of the sendings are captured, so the answers can be paired by
    // position.
    connect(izleyici, &QFutureWatcherBase::finished, this, [this, izleyici, kalemler, gonderimler] {
        izleyici->deleteLater();
        const QList<GonderimSonucu> sonuclar = izleyici->future().result();
        m_ekleniyor = false;
        m_eklemeIptal.reset();
        gonderimSonuclariniYaz(sonuclar, kalemler, gonderimler);
    });
    izleyici->setFuture(
        m_kontrol.sepeteGonder(std::move(gonderimler), cevapZamanAsimi(), m_eklemeIptal));
}

void Thizlisiparis::gonderimSonuclariniYaz(const QList<GonderimSonucu> &sonuclar,
                                           const QList<int> &kalemler,
                                           const QList<SepetGonderimi> &gonderimler)
{
    bool degisti = false;
    int tamam = 0, olmadi = 0;
    for (int j = 0; j < sonuclar.size() && j < kalemler.size(); ++j) {
        const GonderimSonucu &g = sonuclar[j];
        using enum GonderimSonucu::Durum;
        // A line left unsent keeps its state and counts as neither done nor failed.
        if (g.durum == Gonderilmedi)
            continue;
        kalemSonucunuYaz(m_kalemler[kalemler[j]], g, gonderimler[j]);
        if (g.durum == Kaydedildi)
            ++tamam;
        else
            ++olmadi;
        // An unanswered line may still be stored: the basket is read again for it too.
        degisti = degisti || g.durum == Kaydedildi || g.durum == Belirsiz;
        satiriYaz(kalemler[j]);
    }
    ozetiYaz();
    // The counts of this sending are appended to the new summary.
    ozetlbl->setText(ozetlbl->text() + QStringLiteral(" Bu gönderimde %1 satır işlendi, %2 "
                                                      "satır işlenemedi.")
                                           .arg(tamam)
                                           .arg(olmadi));
    dugmeleriAyarla();
    if (degisti)
        emit sepetDegisti();
    // What was scanned meanwhile, in its order.
    for (const QString &okunan : std::exchange(m_okumaKuyrugu, {}))
        Okut(okunan);
    okumaAramasiniBaslat();
}

void Thizlisiparis::kalemSonucunuYaz(Kalem &k, const GonderimSonucu &g,
                                     const SepetGonderimi &gonderim)
{
    using enum GonderimSonucu::Durum;
    // A stored line becomes sent and unticked; a changed basket row notes its new quantity.
    if (g.durum == Kaydedildi) {
        k.gonderildi = true;
        k.ekle = false;
        k.durum = gonderim.degistir ? Durum::Degistirildi : Durum::Eklendi;
        k.mesaj = gonderim.degistir
                      ? QStringLiteral("Miktar %1 oldu").arg(sayiMetni(gonderim.degerler.miktar))
                      : QString();
    } else if (g.durum == Belirsiz) {
        // Neither stored nor refused for sure: not sent again unless ticked anew.
        k.durum = Durum::Belirsiz;
        k.ekle = false;
        k.mesaj = (g.sepetOkunamadi ? QStringLiteral("Cevap gelmedi, sepet de okunamadı")
                                    : QStringLiteral("Cevap gelmedi ve satır sepette henüz yok; "
                                                     "sunucu yine de ekleyebilir")) +
                  QStringLiteral(". Sepeti kontrol edin; gerekirse satırı yeniden "
                                 "işaretleyin (%1)")
                      .arg(g.hata ? g.hata->text : QString());
    } else {
        // A refused line becomes Eklenemedi, which still counts as live, so it can be ticked and
        // sent again.
        k.durum = Durum::Eklenemedi;
        k.mesaj =
            g.hata ? g.hata->text : QStringLiteral("Sunucu satırı kabul etmedi; tekrar deneyin");
    }
}

} // namespace dorava
