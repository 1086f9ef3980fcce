/*
 * Builds the price-change dialog: two money boxes for the unit price and the discount rate, two
 * labels for the net and VAT-inclusive price, and the "Değiştir" and "Vazgeç" buttons. Each edit
 * or key release in either box runs NetHesapla, which passes both box values to the free
 * dorava::NetHesapla and writes the results with kMoneyFormat2. setFiyat and setIskonto only fill
 * the boxes, so the labels stay empty until NetHesapla runs, whether the opener calls it or the
 * user types. Enter in the boxes is swallowed and neither button is auto-default, so the dialog
 * closes only through "Değiştir" (after both checks pass) or "Vazgeç"/Esc.
 */
#include "basket/fiyatdegistir.h"

#include "basket/sepethesap.h"
#include "session/formats.h"
#include "ui/mesajgoster.h"
#include "ui/parakutusu.h"
#include "ui/pencere.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorava {

namespace {

QFont kalin20()
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), 20, true);
}

// A right-aligned caption in the shared font, owned by `sahip` so it is deleted with the dialog.
QLabel *baslik(const QString &metin, QWidget *sahip)
{
    auto *b = new QLabel(metin, sahip);
    b->setFont(kalin20());
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::Tool);
    resize(432, 246);
    setSizeGripEnabled(true);

    auto *root = new QVBoxLayout(this);
    auto *izgara = new QGridLayout;
    izgara->setVerticalSpacing(6);

    _fiyat = new ParaKutusu(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _iskonto = new ParaKutusu(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    for (ParaKutusu *kutu : {_fiyat, _iskonto}) {
        kutu->setDisplayFormat(kLiraFormat);
        kutu->setFont(kalin20());
        // Routes the box's key events through eventFilter, which recalculates on key release and
        // swallows Enter.
        kutu->installEventFilter(this);
        // Pasting with the mouse releases no key; the prices follow every edit.
        connect(kutu, &QLineEdit::textEdited, this, &Tfiyatdegistir::NetHesapla);
    }
    LBLNET = new QLabel(this);
    LBLNET->setObjectName(QStringLiteral("LBLNET"));
    LABELKDV = new QLabel(this);
    LABELKDV->setObjectName(QStringLiteral("LABELKDV"));
    for (QLabel *l : {LBLNET, LABELKDV}) {
        l->setFont(kalin20());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The descriptions tie each bare figure to its caption for screen readers, since the caption
    // labels beside them are not kept as members.
    LBLNET->setAccessibleDescription(QStringLiteral("Net Fiyat:"));
    LABELKDV->setAccessibleDescription(QStringLiteral("KDV Dahil Fiyat:"));

    QLabel *fiyatBasligi = baslik(QStringLiteral("Fiyat:"), this);
    fiyatBasligi->setBuddy(_fiyat);
    QLabel *iskontoBasligi = baslik(QStringLiteral("İndirim Oranı %:"), this);
    iskontoBasligi->setBuddy(_iskonto);
    // Each box's accessible name is its caption text, so a screen reader announces "Fiyat:" or
    // "İndirim Oranı %:".
    _fiyat->setAccessibleName(fiyatBasligi->text());
    _iskonto->setAccessibleName(iskontoBasligi->text());
    izgara->addWidget(fiyatBasligi, 0, 0);
    izgara->addWidget(_fiyat, 0, 1);
    izgara->addWidget(iskontoBasligi, 1, 0);
    izgara->addWidget(_iskonto, 1, 1);
    izgara->addWidget(baslik(QStringLiteral("Net Fiyat:"), this), 2, 0);
    izgara->addWidget(LBLNET, 2, 1);
    izgara->addWidget(baslik(QStringLiteral("KDV Dahil Fiyat:"), this), 3, 0);
    izgara->addWidget(LABELKDV, 3, 1);
    // Only the value column takes extra width, so the boxes and figures widen when the resizable
    // dialog grows, while the captions keep their size.
    izgara->setColumnStretch(1, 1);
    root->addLayout(izgara, 1);

    auto *dugmeler = new QHBoxLayout;
    degistirDugmesi = new QPushButton(QStringLiteral("Değiştir"), this);
    degistirDugmesi->setObjectName(QStringLiteral("Button1"));
    vazgecDugmesi = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgecDugmesi->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {degistirDugmesi, vazgecDugmesi}) {
        b->setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 16, true));
        b->setMinimumHeight(36);
        // Enter in the boxes must not press a button.
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
    }
    root->addLayout(dugmeler);
    // "Değiştir" goes through the checks in Degistir; "Vazgeç" rejects at once, without checking.
    connect(degistirDugmesi, &QPushButton::clicked, this, &Tfiyatdegistir::Degistir);
    connect(vazgecDugmesi, &QPushButton::clicked, this, &QDialog::reject);
    // The price box takes the first keystrokes when the dialog opens.
    _fiyat->setFocus();
}

void Tfiyatdegistir::setFiyat(double fiyat)
{
    _fiyat->setValue(fiyat);
}

void Tfiyatdegistir::setIskonto(double iskonto)
{
    _iskonto->setValue(iskonto);
}

double Tfiyatdegistir::fiyat() const
{
    return _fiyat->value();
}

double Tfiyatdegistir::iskonto() const
{
    return _iskonto->value();
}

void Tfiyatdegistir::NetHesapla()
{
    // Example: price 100 and rate 10 give a net of 90 and a VAT-inclusive price of 108, shown as
    // texts in kMoneyFormat2.
    const NetFiyat n = dorava::NetHesapla(_fiyat->value(), _iskonto->value());
    LBLNET->setText(FormatFloat(kMoneyFormat2, n.net));
    LABELKDV->setText(FormatFloat(kMoneyFormat2, n.kdvDahil));
    // The accessible names follow the shown figures so that a screen reader reads the current
    // prices.
    LBLNET->setAccessibleName(LBLNET->text());
    LABELKDV->setAccessibleName(LABELKDV->text());
}

void Tfiyatdegistir::Degistir()
{
    // An unparsable or negative price is refused, and focus goes back to the price box with the
    // typed text left in it.
    if (!_fiyat->isValid() || _fiyat->value() < 0) {
        MesajGoster(QStringLiteral("Lütfen geçerli bir fiyat giriniz !"), mtWarning, {mbOK}, mbOK);
        _fiyat->setFocus();
        return;
    }
    // The rate must lie between 0 and 100, both ends included; a rate of 100 is accepted and gives
    // a net price of 0.
    if (!_iskonto->isValid() || _iskonto->value() < 0 || _iskonto->value() > 100) {
        MesajGoster(QStringLiteral("İndirim oranı 0 ile 100 arasında olmalıdır !"), mtWarning,
                    {mbOK}, mbOK);
        _iskonto->setFocus();
        return;
    }
    // Reached only when both values pass, so after OK the opener's fiyat() and iskonto() read
    // checked values.
    accept();
}

void Tfiyatdegistir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base showEvent, on every show, so the dialog is placed again each time it
    // opens.
    sahibininOrtasinaAl(this);
}

bool Tfiyatdegistir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _fiyat || watched == _iskonto) {
        // Runs on every key release in either box, including arrow and other navigation keys, in
        // addition to the textEdited connection.
        if (event->type() == QEvent::KeyRelease)
            NetHesapla(); // _fiyatKeyUp, _iskontoKeyUp
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both the main Return key and the keypad Enter are consumed here: returning true
            // stops them before the box or the dialog sees them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true; // Enter does not close the dialog
        }
    }
    // Any other event, and every event of another object, takes the normal path.
    return QDialog::eventFilter(watched, event);
}

} // namespace dorava
