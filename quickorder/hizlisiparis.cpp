#include "quickorder/hizlisiparis.h"

#include "catalogue/stokhesap.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridcolumn.h"
#include "quickorder/kodcozucu.h"
#include "quickorder/listedosyasi.h"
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
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <atomic>

namespace dorava {

namespace {

std::atomic<int> g_zamanAsimi{20000};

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

bool eklemeOnaylandi(int eklenecek, int degisecek)
{
    QString soru = QStringLiteral("%1 satır sepete eklenecek").arg(eklenecek);
    if (degisecek > 0)
        soru += QStringLiteral(", sepetteki %1 satırın miktarı değişecek").arg(degisecek);
    soru += QStringLiteral(". Onaylıyor musunuz?");
    return MesajGoster(soru, mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes;
}

} // namespace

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

Thizlisiparis::Thizlisiparis(std::unique_ptr<RemoteConnection> baglanti, const TSonucBilgisi &bilgi,
                             QWidget *owner)
    : DetailWindow(std::move(baglanti), BaglantiAcilisi::Tekrarli, bilgi, owner),
      m_kontrol(CagriKaynagi(DetailWindow::baglanti(), acilis(), DetailWindow::bilgi()))
{
    setObjectName(QStringLiteral("hizlisiparis"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    resize(1100, 720);

    listeAlaniniKur();
    islemSatiriniKur();
    onizlemeyiKur();
    eslesmeSatiriniKur();
    exceltus = addButton(QStringLiteral("Excel Kaydet"), "exceltus");
    sepeteekletus = addButton(QStringLiteral("Sepete Ekle"), "sepeteekletus");
    kapattus = addButton(QStringLiteral("Kapat"), "kapattus");
    dugmeleriBagla();

    m_zamanlayici = new QTimer(this);
    m_zamanlayici->setInterval(40);
    connect(m_zamanlayici, &QTimer::timeout, this, &Thizlisiparis::sonuclariAl);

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
    m_onizleme->dataset()->beginFill(alanlar(), 0);
    m_onizleme->dataset()->endFill();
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
    connect(sepeteekletus, &QPushButton::clicked, this, &Thizlisiparis::SepeteEkle);
    connect(kapattus, &QPushButton::clicked, this, &Thizlisiparis::reject);
}

void Thizlisiparis::sekmeSirasiniKur()
{
    QWidget *liste = m_onizleme->grid()->view();
    setTabOrder(listeedit, okutus);
    setTabOrder(okutus, dosyatus);
    setTabOrder(dosyatus, iptaltus);
    setTabOrder(iptaltus, liste);
    setTabOrder(liste, eslesmecombo);
    setTabOrder(eslesmecombo, exceltus);
    setTabOrder(exceltus, sepeteekletus);
    setTabOrder(sepeteekletus, kapattus);
}

Thizlisiparis::~Thizlisiparis() = default;

bool Thizlisiparis::mesgul() const
{
    return m_cozucu != nullptr || m_sepetOkunuyor || m_ekleniyor;
}

Thizlisiparis::Durum Thizlisiparis::satirDurumu(int i) const
{
    return m_kalemler.value(i).durum;
}

void Thizlisiparis::dugmeleriAyarla()
{
    const bool bos = !mesgul();
    okutus->setEnabled(bos);
    dosyatus->setEnabled(bos);
    listeedit->setReadOnly(!bos);
    exceltus->setEnabled(bos && !m_kalemler.isEmpty());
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
    ++m_nesil;
    m_kalemler.clear();
    m_kalemler.reserve(liste.satirlar.size());
    for (const ListeSatiri &s : liste.satirlar) {
        Kalem k;
        k.satir = s;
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
    ds->DisableControls();
    ds->beginFill(alanlar(), int(m_kalemler.size()));
    ds->endFill();
    for (int i = 0; i < m_kalemler.size(); ++i)
        satiriYaz(i);
    ds->EnableControls();
    if (!m_kalemler.isEmpty())
        m_onizleme->grid()->setFocusedRow(0);
    cozumuBaslat();
}

void Thizlisiparis::cozumuBaslat()
{
    m_arananlar.clear();
    for (int i = 0; i < m_kalemler.size(); ++i) {
        if (m_kalemler[i].durum == Durum::Bekliyor)
            m_arananlar << i;
    }
    m_cozulen = 0;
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
    const int nesil = m_nesil;
    auto *izleyici = new QFutureWatcher<Sonuc<DatasetResult>>(this);
    connect(izleyici, &QFutureWatcherBase::finished, this, [this, izleyici, nesil] {
        izleyici->deleteLater();
        Sonuc<DatasetResult> sepet = izleyici->future().takeResult();
        if (m_nesil != nesil)
            return;
        m_sepetOkunuyor = false;
        if (const CallFailure *hata = hataMi(sepet)) {
            for (int i : m_arananlar) {
                m_kalemler[i].durum = Durum::Sorgulanamadi;
                m_kalemler[i].mesaj = QStringLiteral("Sepet okunamadı: ") + hata->text;
                satiriYaz(i);
            }
            m_arananlar.clear();
            ozetiYaz();
            dugmeleriAyarla();
            showFailure(*hata);
            return;
        }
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
    if (m_cozucu->bitti() || m_cozulen >= m_arananlar.size())
        cozumBitti();
}

void Thizlisiparis::sonucuUygula(const KodSonucu &s)
{
    if (s.sira < 0 || s.sira >= m_arananlar.size())
        return;
    const int i = m_arananlar.at(s.sira);
    Kalem &k = m_kalemler[i];
    if (k.durum != Durum::Bekliyor)
        return; // cancelled meanwhile
    ++m_cozulen;
    k.adaylar = s.adaylar;
    if (s.iptal) {
        k.durum = Durum::Iptal;
        k.mesaj = QStringLiteral("Aranmadı");
    } else if (s.hata) {
        k.durum = Durum::Sorgulanamadi;
        k.mesaj = s.hata->text;
    } else if (s.adaylar.isEmpty()) {
        k.durum = Durum::Bulunamadi;
    } else if (s.adaylar.size() == 1) {
        secimiUygula(i, 0);
        return;
    } else {
        k.durum = Durum::BirdenFazla;
        k.secilen = -1;
        k.ekle = false;
        k.mesaj = QStringLiteral("%1 ürünün kodu bu: \"Eşleşen ürün\"den birini seçin")
                      .arg(s.adaylar.size());
    }
    satiriYaz(i);
}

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
    if (sepet && sepet->Locate(u"STOKNO", a->gonderilecek.stokno)) {
        const int r = sepet->RecNo();
        k.sepette = true;
        k.sepetSatiri = SepetSatiriAl(*sepet, r);
        k.sepetKalemi = SepetSatiriKalemi(*sepet, bilgi().MusteriTipi);
        const int f = sepet->fieldIndex(u"MIKTAR");
        k.sepetMiktari = f >= 0 ? sepet->number(r, f) : 0;
    }
    k.durum = k.sepette ? Durum::SepetteVar : Durum::Bulundu;
    k.ekle = true;
    QStringList notlar;
    if (!k.satir.not_.isEmpty())
        notlar << k.satir.not_;
    if (secildi)
        notlar << QStringLiteral("%1 eşleşmeden seçildi").arg(k.adaylar.size());
    if (k.sepette)
        notlar << QStringLiteral("Sepette %1 adet var; %2 adet olacak")
                      .arg(sayiMetni(k.sepetMiktari), sayiMetni(k.satir.miktar));
    k.mesaj = notlar.join(QStringLiteral("; "));
    satiriYaz(i);
}

void Thizlisiparis::cozumBitti()
{
    m_zamanlayici->stop();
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
        k.mesaj =
            QStringLiteral("Aynı ürün %1. satırda: miktarı oraya eklendi").arg(hedef.satir.satirNo);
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
    ozetiYaz();
    dugmeleriAyarla();
}

void Thizlisiparis::Iptal()
{
    if (m_ekleniyor) {
        if (m_eklemeIptal)
            m_eklemeIptal->store(true);
        ozetlbl->setText(
            QStringLiteral("Ekleme durduruluyor: gönderilen satırın cevabı bekleniyor..."));
        return;
    }
    if (!m_cozucu && !m_sepetOkunuyor)
        return;
    if (m_cozucu) {
        m_cozucu->iptal();
        // Answers already here are kept; the lines still waiting are not looked up.
        for (const KodSonucu &s : m_cozucu->al())
            sonucuUygula(s);
        m_cozucu.reset();
    }
    ++m_nesil;
    m_sepetOkunuyor = false;
    m_zamanlayici->stop();
    for (int i : m_arananlar) {
        Kalem &k = m_kalemler[i];
        if (k.durum == Durum::Bekliyor) {
            k.durum = Durum::Iptal;
            k.mesaj = QStringLiteral("Aranmadı");
            satiriYaz(i);
        }
    }
    ozetiYaz();
    dugmeleriAyarla();
}

void Thizlisiparis::satiriYaz(int i)
{
    LocalDataset *ds = m_onizleme->dataset();
    if (i < 0 || i >= ds->RecordCount())
        return;
    const Kalem &k = m_kalemler.at(i);
    const Aday *a = k.aday();
    ds->setValue(i, fSATIR, k.satir.satirNo);
    ds->setValue(i, fEKLE, k.ekle && !k.gonderildi ? 1 : 0);
    ds->setValue(i, fKOD, k.satir.kod);
    // A quantity that could not be read shows as nothing; "Not" says why.
    ds->setValue(i, fMIKTAR, k.satir.miktar > 0 ? QVariant(k.satir.miktar) : QVariant());
    ds->setValue(i, fSONUC, durumMetni(k.durum));
    ds->setValue(i, fNOT, k.mesaj);
    if (a) {
        const StokTutarlari t = StokTutarlariniHesapla(a->kalem.birimfiyat, int(k.satir.miktar),
                                                       a->kalem.indirim, a->kalem.kdvoran);
        ds->setValue(i, fDURUM, a->durum);
        ds->setValue(i, fBARKOD, a->gonderilecek.barkod);
        ds->setValue(i, fADI, a->gonderilecek.stokadi);
        ds->setValue(i, fMARKA, a->marka);
        ds->setValue(i, fNET, a->netfiyat);
        ds->setValue(i, fTUTAR, t.net);
    } else {
        for (int f : {fDURUM, fBARKOD, fADI, fMARKA, fNET, fTUTAR})
            ds->setValue(i, f, QVariant());
    }
}

void Thizlisiparis::ozetiYaz()
{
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
    if (mesgul() || row < 0 || row >= m_kalemler.size() || m_kalemler[row].adaylar.size() < 2 ||
        m_kalemler[row].gonderildi)
        return;
    Kalem &k = m_kalemler[row];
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
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            ekleDegistir(m_onizleme->grid()->focusedRow());
            return true;
        }
    }
    return DetailWindow::eventFilter(watched, event);
}

void Thizlisiparis::reject()
{
    if (m_ekleniyor) {
        // What is on its way is seen through; the window closes when the dealer asks again.
        Iptal();
        return;
    }
    if (m_cozucu || m_sepetOkunuyor)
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
    gonderimiBaslat(std::move(g.gonderimler), g.kalemler);
}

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
    m_eklemeIptal = std::make_shared<std::atomic<bool>>(false);
    ilerleme->setRange(0, int(gonderimler.size()));
    ilerleme->setValue(0);
    ozetlbl->setText(QStringLiteral("Sepete ekleniyor..."));
    dugmeleriAyarla();
    auto *izleyici = new QFutureWatcher<QList<GonderimSonucu>>(this);
    connect(izleyici, &QFutureWatcherBase::progressValueChanged, ilerleme, &QProgressBar::setValue);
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
    ozetlbl->setText(ozetlbl->text() + QStringLiteral(" Bu gönderimde %1 satır işlendi, %2 "
                                                      "satır işlenemedi.")
                                           .arg(tamam)
                                           .arg(olmadi));
    dugmeleriAyarla();
    if (degisti)
        emit sepetDegisti();
}

void Thizlisiparis::kalemSonucunuYaz(Kalem &k, const GonderimSonucu &g,
                                     const SepetGonderimi &gonderim)
{
    using enum GonderimSonucu::Durum;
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
        k.durum = Durum::Eklenemedi;
        k.mesaj =
            g.hata ? g.hata->text : QStringLiteral("Sunucu satırı kabul etmedi; tekrar deneyin");
    }
}

} // namespace dorava
