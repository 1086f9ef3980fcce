/*
 * Runs the modal item window in which a quantity, and for salespersons a price and four discount
 * rates, are chosen. The constructor stacks three bands (item captions, the two pictures, the
 * entry band), then connects signals, sets the tab order and focuses the quantity. The opener
 * calls Doldur and shows the window. On the first show FormShow decides whether the discount row
 * is visible, computes the amounts and starts the web picture. The amounts are recomputed through
 * Hesapla on every quantity change, on every edit of the price or a rate, and on every key release
 * in the watched boxes. Enter in the quantity and the order button both validate before accepting.
 */
#include "catalogue/stokayarinti.h"

#include "catalogue/asyncresim.h"
#include "catalogue/resimkutusu.h"
#include "catalogue/stokhesap.h"
#include "session/formats.h"
#include "session/settings.h"
#include "ui/adetkutusu.h"
#include "ui/mesajgoster.h"
#include "ui/parakutusu.h"
#include "ui/pencere.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>

// Resources of static libraries are registered by hand.
static void katalogKaynaklari()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this global helper
    // rather than inside dorava.
    Q_INIT_RESOURCE(catalogue);
}

namespace dorava {

namespace {

// The quantity box's range: from 1 to 10000 pieces.
constexpr int kEnAzAdet = 1;
constexpr int kEnCokAdet = 10000;

QFont tahoma(int pixelSize, bool bold = false)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

// The placeholder the server picture shows until the server's arrives: drawn once from its design.
QImage yerTutucuResim()
{
    // The renderer reads the compiled-in resource, so katalogKaynaklari must already have run; the
    // constructor calls it before building the picture area.
    QSvgRenderer cizici(QStringLiteral(":/catalogue/icons/resimyok.svg"));
    QImage resim(cizici.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared first; this keeps the parts the
    // design leaves unpainted transparent.
    resim.fill(Qt::transparent);
    QPainter p(&resim);
    cizici.render(&p);
    return resim;
}

// Every money box starts read-only. Doldur makes only the price and the four rates writable, so
// indtutar, kdvdahiltutar and geneltutar stay read-only and show only computed values.
ParaKutusu *paraKutusu(QWidget *parent, const char *name, const QString &caption)
{
    auto *kutu = new ParaKutusu(parent);
    kutu->setObjectName(QString::fromLatin1(name));
    kutu->setAccessibleName(caption);
    kutu->setFont(tahoma(20));
    kutu->setDisplayFormat(kMoneyFormat);
    kutu->setReadOnly(true);
    return kutu;
}

bool enterTusu(const QEvent *event)
{
    // Only the press counts as Enter. The release still reaches eventFilter's KeyRelease branch
    // and triggers a recompute.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // Key_Return is the main keyboard's key and Key_Enter the keypad's; both confirm.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

Tstokayarinti::Tstokayarinti(QWidget *owner, int _stokno) : QDialog(owner), m_stokno(_stokno)
{
    // Must come before resimAlaniniKur, whose placeholder reads a ":/catalogue/" resource.
    katalogKaynaklari();
    setObjectName(QStringLiteral("stokayarinti"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));
    setAccessibleName(windowTitle());
    setFixedSize(662, 631);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(bilgiBandiniKur());
    // Stretch 1 gives the pictures whatever height the two fixed bands leave: 631 − 97 − 207 = 327
    // pixels, less any spacing.
    root->addWidget(resimAlaniniKur(), 1);
    root->addWidget(girisBandiniKur());

    // Comes after the bands are built, because it connects and filters widgets that they create.
    sinyalleriBagla();
    sekmeSirasiniKur();
    // showEvent sets the focus again after centring, since the layout may move it before the
    // window appears.
    adet->setFocus();
}

// The item band: caption and value pairs.
QWidget *Tstokayarinti::bilgiBandiniKur()
{
    auto *bilgiBandi = new QWidget(this);
    bilgiBandi->setObjectName(QStringLiteral("Panel1"));
    bilgiBandi->setFixedHeight(97);
    auto *bilgiler = new QGridLayout(bilgiBandi);
    bilgiler->setContentsMargins(10, 4, 10, 4);
    bilgiler->setVerticalSpacing(1);
    bilgiler->setHorizontalSpacing(8);
    // deger is a reference to the member pointer, so each call stores the new value label in
    // barkod, adi and so on for Doldur to fill.
    const auto bilgiSatiri = [&](int satir, const QString &baslik, QLabel *&deger,
                                 const char *name) {
        auto *b = new QLabel(baslik, bilgiBandi);
        b->setFont(tahoma(13, true));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deger = new QLabel(bilgiBandi);
        deger->setObjectName(QString::fromLatin1(name));
        deger->setFont(tahoma(13));
        deger->setTextFormat(Qt::PlainText);
        deger->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long name is cut rather than widening the window.
        deger->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        deger->setAccessibleDescription(baslik);
        bilgiler->addWidget(b, satir, 0);
        bilgiler->addWidget(deger, satir, 1);
    };
    bilgiSatiri(0, QStringLiteral("Barkod:"), barkod, "barkod");
    bilgiSatiri(1, QStringLiteral("Açıklama:"), adi, "adi");
    bilgiSatiri(2, QStringLiteral("Finish Kod:"), finishkod, "finishkod");
    bilgiSatiri(3, QStringLiteral("Marka:"), marka, "marka");
    bilgiSatiri(4, QStringLiteral("Model:"), model, "model");
    bilgiler->setColumnStretch(1, 1);
    return bilgiBandi;
}

// The pictures: the server's, and the web site's over it.
QWidget *Tstokayarinti::resimAlaniniKur()
{
    auto *resimAlani = new QWidget(this);
    resimAlani->setObjectName(QStringLiteral("ResimAlani"));
    auto *katmanlar = new QStackedLayout(resimAlani);
    // StackAll keeps both layers visible at the same size instead of showing one page; raise()
    // puts the web picture on top.
    katmanlar->setStackingMode(QStackedLayout::StackAll);
    m_sunucuResmi = new ResimKutusu(resimAlani);
    m_sunucuResmi->setObjectName(QStringLiteral("Image1"));
    m_sunucuResmi->setAccessibleName(QStringLiteral("Ürün resmi"));
    m_sunucuResmi->setResim(yerTutucuResim());
    m_asyncResim = new TAsyncResim(resimAlani);
    m_asyncResim->setObjectName(QStringLiteral("AsyncResim1"));
    m_asyncResim->setAccessibleName(QStringLiteral("Ürünün web resmi"));
    katmanlar->addWidget(m_sunucuResmi);
    katmanlar->addWidget(m_asyncResim);
    m_asyncResim->raise();
    return resimAlani;
}

// The entry band: rates, values, buttons.
QWidget *Tstokayarinti::girisBandiniKur()
{
    auto *girisBandi = new QWidget(this);
    girisBandi->setObjectName(QStringLiteral("Panel2"));
    girisBandi->setFixedHeight(207);
    auto *giris = new QHBoxLayout(girisBandi);
    giris->setContentsMargins(6, 4, 6, 6);
    giris->setSpacing(8);
    giris->addWidget(oranPaneliniKur(girisBandi));
    giris->addWidget(degerPaneliniKur(girisBandi), 1);
    giris->addLayout(dugmeleriKur(girisBandi));
    return girisBandi;
}

// The four discount rates, hidden until the opener asks for them.
QWidget *Tstokayarinti::oranPaneliniKur(QWidget *bant)
{
    oranPaneli = new QWidget(bant);
    oranPaneli->setObjectName(QStringLiteral("GridPanel2"));
    auto *oranlar = new QGridLayout(oranPaneli);
    oranlar->setContentsMargins(0, 0, 0, 0);
    oranlar->setVerticalSpacing(4);
    const char *const oranAdlari[4] = {"edindirim1", "edindirim2", "edindirim3", "edindirim4"};
    for (int i = 0; i < 4; ++i) {
        // Gives captions "İsk" for i = 0, then "İsk2", "İsk3" and "İsk4" for i = 1 to 3.
        const QString baslik = i == 0 ? QStringLiteral("İsk") : QStringLiteral("İsk%1").arg(i + 1);
        auto *b = new QLabel(baslik, oranPaneli);
        b->setFont(tahoma(16, true));
        edindirim[i] = paraKutusu(oranPaneli, oranAdlari[i], baslik);
        edindirim[i]->setFixedWidth(100);
        b->setBuddy(edindirim[i]);
        oranlar->addWidget(b, i, 0);
        oranlar->addWidget(edindirim[i], i, 1);
    }
    // Doldur shows the panel only when the opener's indirimPaneli is set. While hidden,
    // girdilerGecerli skips the rates.
    oranPaneli->setVisible(false);
    return oranPaneli;
}

// The quantity, the unit price and the amounts computed from them.
QWidget *Tstokayarinti::degerPaneliniKur(QWidget *bant)
{
    degerPaneli = new QWidget(bant);
    degerPaneli->setObjectName(QStringLiteral("GridPanel1"));
    auto *degerler = new QGridLayout(degerPaneli);
    degerler->setContentsMargins(0, 0, 0, 0);
    degerler->setVerticalSpacing(3);
    const auto baslikEtiketi = [&](const QString &text, const char *name = nullptr) {
        auto *b = new QLabel(text, degerPaneli);
        if (name)
            b->setObjectName(QString::fromLatin1(name));
        b->setFont(tahoma(16, true));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    adet = new AdetKutusu(degerPaneli);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setAccessibleName(QStringLiteral("Adet:"));
    // Setting the range before the value keeps the initial 1 inside the bounds.
    adet->setRange(kEnAzAdet, kEnCokAdet);
    adet->setValue(1);
    adet->setFont(tahoma(20));
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel *adetBasligi = baslikEtiketi(QStringLiteral("Adet:"));
    adetBasligi->setBuddy(adet);
    degerler->addWidget(adetBasligi, 0, 0);
    degerler->addWidget(adet, 0, 1);

    // Kept as a member because Doldur replaces its text with the opener's fiyatBasligi.
    fiyatEtiketi = baslikEtiketi(QStringLiteral("Fiyat:"), "Label2");
    birimfiyat = paraKutusu(degerPaneli, "birimfiyat", QStringLiteral("Fiyat:"));
    fiyatEtiketi->setBuddy(birimfiyat);
    degerler->addWidget(fiyatEtiketi, 1, 0);
    degerler->addWidget(birimfiyat, 1, 1);

    // indirimoran is both the caption Doldur renames and the row FormShow hides when no discount
    // applies.
    indirimoran = baslikEtiketi(QStringLiteral("İndirim:"), "indirimoran");
    indtutar = paraKutusu(degerPaneli, "indtutar", QStringLiteral("İndirim:"));
    indirimoran->setBuddy(indtutar);
    degerler->addWidget(indirimoran, 2, 0);
    degerler->addWidget(indtutar, 2, 1);

    kdvdahiltutar = paraKutusu(degerPaneli, "kdvdahiltutar", QStringLiteral("KDV Dahil:"));
    QLabel *kdvBasligi = baslikEtiketi(QStringLiteral("KDV Dahil:"));
    kdvBasligi->setBuddy(kdvdahiltutar);
    degerler->addWidget(kdvBasligi, 3, 0);
    degerler->addWidget(kdvdahiltutar, 3, 1);

    geneltutar = paraKutusu(degerPaneli, "geneltutar", QStringLiteral("Tutar:"));
    QLabel *tutarBasligi = baslikEtiketi(QStringLiteral("Tutar:"));
    tutarBasligi->setBuddy(geneltutar);
    degerler->addWidget(tutarBasligi, 4, 0);
    degerler->addWidget(geneltutar, 4, 1);
    degerler->setColumnStretch(1, 1);
    return degerPaneli;
}

QLayout *Tstokayarinti::dugmeleriKur(QWidget *bant)
{
    // Created without a parent; addLayout in girisBandiniKur attaches it to the entry band.
    auto *dugmeler = new QVBoxLayout;
    dugmeler->setSpacing(8);
    ekleDugmesi = new QPushButton(QStringLiteral("Sipariş ekle"), bant);
    ekleDugmesi->setObjectName(QStringLiteral("ParcaliTus1"));
    vazgecDugmesi = new QPushButton(QStringLiteral("Vazgeç"), bant);
    vazgecDugmesi->setObjectName(QStringLiteral("ParcaliTus2"));
    for (QPushButton *b : {ekleDugmesi, vazgecDugmesi}) {
        b->setFont(tahoma(18, true));
        b->setFixedWidth(160);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Enter belongs to the quantity box, not to a default button.
        b->setAutoDefault(false);
        b->setDefault(false);
        dugmeler->addWidget(b);
    }
    return dugmeler;
}

void Tstokayarinti::sinyalleriBagla()
{
    connect(ekleDugmesi, &QPushButton::clicked, this, &Tstokayarinti::siparisEkle);
    connect(vazgecDugmesi, &QPushButton::clicked, this, &Tstokayarinti::vazgec);
    // adetChange
    connect(adet, &AdetKutusu::textChanged, this, [this] { Hesapla(); });
    // One filter on nine boxes serves two purposes: Enter handling for the quantity and the price,
    // and a recompute after any key release in any of them.
    for (QWidget *w : {static_cast<QWidget *>(adet), static_cast<QWidget *>(birimfiyat),
                       static_cast<QWidget *>(indtutar), static_cast<QWidget *>(kdvdahiltutar),
                       static_cast<QWidget *>(geneltutar), static_cast<QWidget *>(edindirim[0]),
                       static_cast<QWidget *>(edindirim[1]), static_cast<QWidget *>(edindirim[2]),
                       static_cast<QWidget *>(edindirim[3])})
        w->installEventFilter(this);
    // Pasting with the mouse releases no key; the amounts follow every edit.
    for (ParaKutusu *kutu : {birimfiyat, edindirim[0], edindirim[1], edindirim[2], edindirim[3]})
        connect(kutu, &QLineEdit::textEdited, this, [this] { Hesapla(); });
}

void Tstokayarinti::sekmeSirasiniKur()
{
    // Hidden widgets take no focus, so with the rate panel hidden, Tab goes from the price to the
    // order button.
    setTabOrder(adet, birimfiyat);
    setTabOrder(birimfiyat, edindirim[0]);
    setTabOrder(edindirim[0], edindirim[1]);
    setTabOrder(edindirim[1], edindirim[2]);
    setTabOrder(edindirim[2], edindirim[3]);
    setTabOrder(edindirim[3], ekleDugmesi);
    setTabOrder(ekleDugmesi, vazgecDugmesi);
}

Tstokayarinti::~Tstokayarinti() = default;

// kdvoran is set before the price, rates and quantity, so any recompute those setters trigger
// already uses the item's VAT rate. One flag makes the price and all four rates writable or
// read-only together.
void Tstokayarinti::Doldur(const StokKalemi &kalem)
{
    barkod->setText(kalem.barkod);
    adi->setText(kalem.adi);
    finishkod->setText(kalem.finishkod);
    marka->setText(kalem.marka);
    model->setText(kalem.model);
    for (QLabel *l : {barkod, adi, finishkod, marka, model})
        l->setAccessibleName(l->text());
    kdvoran = kalem.kdvoran;
    birimfiyat->setValue(kalem.birimfiyat);
    for (int i = 0; i < 4; ++i)
        edindirim[i]->setValue(kalem.indirim[i]);
    adet->setMiktar(kalem.adet);
    fiyatEtiketi->setText(kalem.fiyatBasligi);
    indirimoran->setText(kalem.indirimBasligi);
    birimfiyat->setReadOnly(!kalem.duzenlenebilir);
    for (ParaKutusu *kutu : edindirim)
        kutu->setReadOnly(!kalem.duzenlenebilir);
    oranPaneli->setVisible(kalem.indirimPaneli);
}

QString Tstokayarinti::adetMetni() const
{
    return adet->text();
}

int Tstokayarinti::adetDegeri() const
{
    return adet->value();
}

double Tstokayarinti::birimFiyat() const
{
    return birimfiyat->value();
}

double Tstokayarinti::indirimOrani(int i) const
{
    // An index outside 0..3 yields 0 instead of reading past edindirim.
    return i >= 0 && i < 4 ? edindirim[i]->value() : 0.0;
}

QString Tstokayarinti::resimAdresi(const QString &webRoot, int stokno)
{
    const QUrl kok(webRoot);
    if (kok.host().isEmpty())
        return {};
    QUrl adres;
    adres.setScheme(QStringLiteral("http"));
    adres.setHost(kok.host());
    adres.setPort(kok.port());
    QString yol = kok.path();
    // Without this, the path "/app" would become "/appresimgoster.ashx"; an empty path becomes
    // "/".
    if (!yol.endsWith(QLatin1Char('/')))
        yol += QLatin1Char('/');
    adres.setPath(yol + QStringLiteral("resimgoster.ashx"));
    adres.setQuery(QStringLiteral("id=") + QString::number(stokno));
    return adres.toString();
}

void Tstokayarinti::Hesapla()
{
    const double oranlar[4] = {edindirim[0]->value(), edindirim[1]->value(), edindirim[2]->value(),
                               edindirim[3]->value()};
    const StokTutarlari t =
        StokTutarlariniHesapla(birimfiyat->value(), HesapAdedi(adet->text()), oranlar, kdvoran);
    indtutar->setValue(t.indirim);
    kdvdahiltutar->setValue(t.kdvDahil);
    geneltutar->setValue(t.genelTutar);
}

void Tstokayarinti::FormShow()
{
    const double oranlar[4] = {edindirim[0]->value(), edindirim[1]->value(), edindirim[2]->value(),
                               edindirim[3]->value()};
    // Decided once, from the rates Doldur wrote. FormShow runs only on the first show, so editing
    // the rates later does not bring the discount row back or hide it.
    const bool indirimVar = IndirimSatiriGorunur(oranlar);
    indirimoran->setVisible(indirimVar);
    indtutar->setVisible(indirimVar);
    Hesapla();
    // The web picture is requested only now, when the window is shown, not while the opener fills
    // it.
    m_asyncResim->setUrl(resimAdresi(programSettings().webRoot, m_stokno));
}

void Tstokayarinti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The guard makes centring, FormShow and the first focus happen once; a later re-show keeps
    // its position and its discount-row decision.
    if (!m_gosterildi) {
        m_gosterildi = true;
        ekranOrtasinaAl(this);
        FormShow();
        adet->setFocus();
    }
}

void Tstokayarinti::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // FormActivate: the quantity is ready to be typed over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        adet->selectAll();
}

bool Tstokayarinti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == adet && enterTusu(event)) {
        // Enter in the quantity is the same as the order button. Returning true keeps the key from
        // reaching the box.
        siparisEkle(); // adetKeyDown
        return true;
    }
    if (watched == birimfiyat && enterTusu(event))
        return true; // birimfiyatKeyDown: consumed, nothing else
    // Reached by a key release in any watched box. This includes the release of Enter, since only
    // the press was consumed above.
    if (event->type() == QEvent::KeyRelease)
        Hesapla(); // birimfiyatKeyUp
    return QDialog::eventFilter(watched, event);
}

// Checks the quantity, then the price, then the rates; the first failure shows a warning, focuses
// that box and stops.
bool Tstokayarinti::girdilerGecerli()
{
    // The quantity is taken as typed or refused; the window stays open with the text as it is.
    if (!adet->adet()) {
        // The message text comes from the quantity box itself, so it names what is wrong with the
        // typed text.
        MesajGoster(adet->adetHatasi(), mtWarning, {mbOK}, mbOK);
        adet->setFocus();
        return false;
    }
    // A price or a rate is checked only where the user changed it: what the server stored and
    // the user left alone goes back as it came, so a line whose stored rate lies outside the
    // range can still have its quantity changed (or the rate corrected).
    if (!birimfiyat->isReadOnly() && birimfiyat->duzenlendi() &&
        (!birimfiyat->isValid() || birimfiyat->value() < 0)) {
        MesajGoster(QStringLiteral("Lütfen geçerli bir fiyat giriniz !"), mtWarning, {mbOK}, mbOK);
        birimfiyat->setFocus();
        return false;
    }
    for (ParaKutusu *kutu : edindirim) {
        // A rate that is read-only, hidden with its panel, or untouched goes back unchecked.
        if (kutu->isReadOnly() || !kutu->isVisibleTo(this) || !kutu->duzenlendi())
            continue;
        // Both 0 and 100 are accepted; 100.01 or −1 is refused.
        if (!kutu->isValid() || kutu->value() < 0 || kutu->value() > 100) {
            MesajGoster(QStringLiteral("İndirim oranı 0 ile 100 arasında olmalıdır !"), mtWarning,
                        {mbOK}, mbOK);
            kutu->setFocus();
            return false;
        }
    }
    return true;
}

void Tstokayarinti::siparisEkle()
{
    // A refused entry leaves the window open with the offending box focused, so the opener sees
    // neither accept nor reject.
    if (girdilerGecerli())
        accept();
}

void Tstokayarinti::vazgec()
{
    // The opener sees a rejected dialog and sends nothing.
    reject();
}

} // namespace dorava
