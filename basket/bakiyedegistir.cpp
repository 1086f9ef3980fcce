/*
 * A dialog for changing one product's back-order balance. Doldur writes the product and balance
 * labels from a BakiyeBilgisi, and the user types the new balance into an AdetKutusu limited to 1
 * to 1000. Both the "Değiştir" button and Enter in the box run Degistir, which accepts only when
 * the box reports a valid amount; otherwise a warning appears and the focus returns to the box.
 * adet() and setAdet() read and preset the entered value, and "Vazgeç" rejects.
 */
#include "basket/bakiyedegistir.h"

#include "ui/adetkutusu.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorava {

namespace {

QFont tahoma(int pixelSize, bool bold = false)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

// A caption and its value label in row `satir` of `izgara`.
QLabel *ciftEkle(QGridLayout *izgara, int satir, int sutun, const QString &baslik, const char *name,
                 QLabel **baslikEtiketi = nullptr)
{
    // The grid must already be set on its widget, as QGridLayout(urun) does, so that both labels
    // get that widget as their parent.
    QWidget *sahip = izgara->parentWidget();
    auto *b = new QLabel(baslik, sahip);
    b->setFont(tahoma(13, true));
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *d = new QLabel(sahip);
    d->setObjectName(QString::fromLatin1(name));
    d->setFont(tahoma(13));
    // Plain text keeps a value containing "<" or "&" from being read as markup.
    d->setTextFormat(Qt::PlainText);
    // The ignored horizontal size lets a long value be cut off instead of widening the fixed-size
    // window.
    d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    d->setAccessibleDescription(baslik);
    izgara->addWidget(b, satir, sutun);
    izgara->addWidget(d, satir, sutun + 1);
    if (baslikEtiketi)
        *baslikEtiketi = b;
    return d;
}

// The accessible name follows the text so a screen reader announces the current value.
void yaz(QLabel *etiket, const QString &metin)
{
    etiket->setText(metin);
    etiket->setAccessibleName(metin);
}

} // namespace

Tbakiyedegistir::Tbakiyedegistir(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::Tool);
    setFixedSize(545, 320);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);

    auto *urun = new QWidget(this);
    auto *urunIzgara = new QGridLayout(urun);
    urunIzgara->setContentsMargins(0, 0, 0, 0);
    urunIzgara->setVerticalSpacing(2);
    barkod = ciftEkle(urunIzgara, 0, 0, QStringLiteral("Barkod:"), "barkod");
    adi = ciftEkle(urunIzgara, 1, 0, QStringLiteral("Açıklama:"), "adi");
    finishkod = ciftEkle(urunIzgara, 2, 0, QStringLiteral("Finish Kod:"), "finishkod");
    marka = ciftEkle(urunIzgara, 3, 0, QStringLiteral("Marka:"), "marka");
    model = ciftEkle(urunIzgara, 4, 0, QStringLiteral("Model:"), "model");
    urunIzgara->setColumnStretch(1, 1);
    root->addWidget(urun);

    auto *bakiye = new QWidget(this);
    auto *bakiyeIzgara = new QGridLayout(bakiye);
    bakiyeIzgara->setContentsMargins(0, 6, 0, 6);
    alinansiparis =
        ciftEkle(bakiyeIzgara, 0, 0, QStringLiteral("Alınan sipariş:"), "alinansiparis");
    // Each row holds two pairs, in columns 0-1 and 2-3; stretching columns 1 and 3 gives the extra
    // width to the values.
    teslimedilen = ciftEkle(bakiyeIzgara, 0, 2, QStringLiteral("Teslim Edilen:"), "teslimedilen");
    elimizde =
        ciftEkle(bakiyeIzgara, 1, 0, QStringLiteral("Elimizde:"), "elimizde", &elimizdeBasligi);
    eskibakiye = ciftEkle(bakiyeIzgara, 1, 2, QStringLiteral("Eski bakiye:"), "eskibakiye");
    auto *yeniBasligi = new QLabel(QStringLiteral("Yeni bakiye:"), bakiye);
    yeniBasligi->setFont(tahoma(16, true));
    yeniBasligi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_adet = new AdetKutusu(bakiye);
    m_adet->setObjectName(QStringLiteral("adet"));
    m_adet->setAccessibleName(QStringLiteral("Yeni bakiye:"));
    // The balance starts at 1 and cannot be set outside 1 to 1000.
    m_adet->setRange(1, 1000);
    m_adet->setValue(1);
    m_adet->setFont(tahoma(20));
    m_adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    yeniBasligi->setBuddy(m_adet);
    bakiyeIzgara->addWidget(yeniBasligi, 2, 0);
    bakiyeIzgara->addWidget(m_adet, 2, 1);
    bakiyeIzgara->setColumnStretch(1, 1);
    bakiyeIzgara->setColumnStretch(3, 1);
    root->addWidget(bakiye, 1);

    auto *dugmeler = new QHBoxLayout;
    degistirDugmesi = new QPushButton(QStringLiteral("Değiştir"), this);
    degistirDugmesi->setObjectName(QStringLiteral("Button1"));
    vazgecDugmesi = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgecDugmesi->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {degistirDugmesi, vazgecDugmesi}) {
        b->setFont(tahoma(16, true));
        b->setMinimumHeight(40);
        // Without auto-default a button cannot take Enter from the box; the event filter handles
        // Enter instead.
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
    }
    root->addLayout(dugmeler);
    connect(degistirDugmesi, &QPushButton::clicked, this, &Tbakiyedegistir::Degistir);
    connect(vazgecDugmesi, &QPushButton::clicked, this, &QDialog::reject);
    m_adet->installEventFilter(this);
    m_adet->setFocus();
}

void Tbakiyedegistir::Doldur(const BakiyeBilgisi &b)
{
    yaz(barkod, b.barkod);
    yaz(adi, b.adi);
    yaz(finishkod, b.finishkod);
    yaz(marka, b.marka);
    yaz(model, b.model);
    yaz(alinansiparis, b.alinansiparis);
    yaz(teslimedilen, b.teslimedilen);
    yaz(elimizde, b.elimizde);
    yaz(eskibakiye, b.eskibakiye);
    // One flag hides or shows the "Elimizde" value and its caption together.
    elimizde->setVisible(b.elimizdeGorunur);
    elimizdeBasligi->setVisible(b.elimizdeGorunur);
}

int Tbakiyedegistir::adet() const
{
    return m_adet->value();
}

void Tbakiyedegistir::setAdet(int adet)
{
    m_adet->setValue(adet);
}

void Tbakiyedegistir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred on its owner on every show, after the base class has shown it.
    sahibininOrtasinaAl(this);
}

void Tbakiyedegistir::Degistir()
{
    // A nonzero result from the box accepts the dialog; otherwise the box's own error text is
    // shown and the user can correct the value.
    if (m_adet->adet()) {
        accept();
        return;
    }
    MesajGoster(m_adet->adetHatasi(), mtWarning, {mbOK}, mbOK);
    m_adet->setFocus();
}

bool Tbakiyedegistir::eventFilter(QObject *watched, QEvent *event)
{
    // adetKeyDown: Enter is the dialog's own; it confirms a balance above 0.
    if (watched == m_adet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter confirm.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Degistir();
            // Consuming the key keeps it from reaching the box or the dialog, so one press runs
            // Degistir exactly once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dorava
