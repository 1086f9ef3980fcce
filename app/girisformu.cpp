/*
 * Builds the login dialog and runs the login. The saved name and password are filled in at
 * creation, and Enter moves from the name to the password, then logs in. girisYap fetches the
 * external address in the background, then the login controller fetches the account record for
 * this computer's id. devametSonu decides on the result: a failed connection or wrong credentials
 * re-enable the form, a false Varmi opens the request form and ends the program, and a matching
 * active user saves the settings and accepts the dialog; types 1 and 2 do so only once the first
 * account selection succeeds.
 */
#include "app/girisformu.h"

#include "app/ayardosyasi.h"
#include "app/giriskontrolcusu.h"
#include "auxwin/dosyaindir.h"
#include "auxwin/webformwindows.h"
#include "platform/platform.h"
#include "session/machineid.h"
#include "session/settings.h"
#include "ui/async.h"
#include "ui/baglantiac.h"
#include "ui/busyindicator.h"
#include "ui/erisilebilirlik.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/sessioncontext.h"

#include <QApplication>
#include <QCheckBox>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dorava {

namespace {

const QString kSection = QStringLiteral("kullanici");

QFont tahomaBold(int pixelSize)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, true);
}

QLabel *orangeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background: #f08a24; color: white; padding: 3px;"));
    label->setFont(tahomaBold(13));
    return label;
}

} // namespace

Tgirisform::Tgirisform(SessionContext &oturum_, QWidget *owner) : QDialog(owner), oturum(oturum_)
{
    // A window of its own (with its own taskbar entry), not a child of the still hidden main
    // window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("girisform"));
    setWindowTitle(QStringLiteral("Giriş"));
    setFixedSize(368, 550);
    setFont(tahomaBold(12));

    auto *layout = new QVBoxLayout(this);
    // The 120 pixel top margin keeps the widgets below the text paintEvent draws, which ends at y
    // 96.
    layout->setContentsMargins(24, 120, 24, 16);
    layout->setSpacing(8);
    layout->addLayout(mesgulSatiriniKur());
    layout->addSpacing(66);

    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    benihatirla->setObjectName(QStringLiteral("benihatirla"));
    benihatirla->setChecked(true);
    benihatirla->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(benihatirla);
    layout->addLayout(girisAlanlariniKur());
    layout->addLayout(dugmeleriKur());
    layout->addStretch(1);
    layout->addWidget(adresiKur());

    // These four calls set the order Tab follows from the buttons round to the checkbox and the
    // fields.
    setTabOrder(girisDugmesi, vazgecDugmesi);
    setTabOrder(vazgecDugmesi, benihatirla);
    setTabOrder(benihatirla, adi);
    setTabOrder(adi, sifre);

    ekranOrtasinaAl(this);

    // By default the first account selection always succeeds; setIlkCariSecimi replaces it.
    IlkCariSecimi = [](QWidget *, SessionContext &) { return true; };
    // Must run after the fields exist, because AyarOku fills them.
    FormCreate();
    adi->setFocus();
}

// The busy indicator, centred over the fields; hidden until the server is asked.
QLayout *Tgirisform::mesgulSatiriniKur()
{
    mesgulGostergesi = new BusyIndicator(this);
    mesgulGostergesi->setObjectName(QStringLiteral("RxGIFAnimator1"));
    mesgulGostergesiniAdlandir(mesgulGostergesi, QStringLiteral("Bağlanıyor"));
    mesgulGostergesi->setFixedSize(66, 66);
    mesgulGostergesi->setVisible(false);
    auto *busyRow = new QHBoxLayout;
    busyRow->addStretch(1);
    busyRow->addWidget(mesgulGostergesi);
    busyRow->addStretch(1);
    return busyRow;
}

// The user name and the password, each behind its caption.
QLayout *Tgirisform::girisAlanlariniKur()
{
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(0);
    adi = new QLineEdit(this);
    adi->setObjectName(QStringLiteral("adi"));
    sifre = new QLineEdit(this);
    sifre->setObjectName(QStringLiteral("sifre"));
    sifre->setEchoMode(QLineEdit::Password);
    for (QLineEdit *e : {adi, sifre}) {
        e->setFont(tahomaBold(15));
        e->setMinimumHeight(28);
        buyukHarfliYap(e);
        e->installEventFilter(this);
    }
    QLabel *adiEtiketi = orangeLabel(QStringLiteral(" Kullanıcı Adı:"), this);
    QLabel *sifreEtiketi = orangeLabel(QStringLiteral(" Şifre:"), this);
    girdiyiAdlandir(adi, adiEtiketi);
    girdiyiAdlandir(sifre, sifreEtiketi);
    fields->addWidget(adiEtiketi, 0, 0);
    fields->addWidget(adi, 0, 1);
    fields->addWidget(sifreEtiketi, 1, 0);
    fields->addWidget(sifre, 1, 1);
    return fields;
}

// "Giriş" and "Vazgeç".
QLayout *Tgirisform::dugmeleriKur()
{
    auto *buttons = new QHBoxLayout;
    girisDugmesi = new QPushButton(QStringLiteral("Giriş"), this);
    girisDugmesi->setObjectName(QStringLiteral("Button1"));
    vazgecDugmesi = new QPushButton(QStringLiteral("Vazgeç"), this);
    vazgecDugmesi->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {girisDugmesi, vazgecDugmesi}) {
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(girisDugmesi, &QPushButton::clicked, this, &Tgirisform::girisYap);
    connect(vazgecDugmesi, &QPushButton::clicked, this, &Tgirisform::vazgec);
    return buttons;
}

// The distributor's address at the foot of the window.
QWidget *Tgirisform::adresiKur()
{
    auto *address = new QLabel(QStringLiteral("Dorava Otomotiv Yedek Parça San. ve Tic. A.Ş.\n"
                                              "Organize Sanayi Bölgesi 4. Cadde No: 12\n"
                                              "Nilüfer / BURSA\n"
                                              "Tel: 0224 555 01 01  •  b2b@dorava.com.tr"),
                               this);
    address->setObjectName(QStringLiteral("adres"));
    address->setAlignment(Qt::AlignCenter);
    address->setFont(tahomaBold(11));
    address->setStyleSheet(QStringLiteral("color: white;"));
    return address;
}

Tgirisform::~Tgirisform() = default;

void Tgirisform::setIlkCariSecimi(CariSecimi secim)
{
    // An empty function is ignored, so IlkCariSecimi always stays callable.
    if (secim)
        IlkCariSecimi = std::move(secim);
}

void Tgirisform::paintEvent(QPaintEvent *)
{
    // The background: the distributor's blue with its name at the top.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0b, 0x25, 0x48));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 24, width(), 48), Qt::AlignCenter, QStringLiteral("DORAVA B2B"));
    QFont sub(QStringLiteral("Tahoma"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.drawText(QRect(0, 72, width(), 24), Qt::AlignCenter, QStringLiteral("Bayi Sipariş Sistemi"));
}

QString Tgirisform::ayarDosyasiYolu()
{
    return AyarKlasoru() + QStringLiteral("/ayar.ini");
}

void Tgirisform::FormCreate()
{
    idsi = BilgisayarIdAl();
    AyarOku();
}

void Tgirisform::AyarOku()
{
    const AyarDosyasi ini(ayarDosyasiYolu());
    // Without a file, the checkbox stays checked and the fields stay empty.
    if (!ini.exists())
        return;
    // A missing or non-numeric "hatırla" counts as checked; the name and password are filled in
    // only when it is checked.
    benihatirla->setChecked(ini.readBool(kSection, QStringLiteral("hatırla"), true));
    if (benihatirla->isChecked()) {
        adi->setText(ini.readString(kSection, QStringLiteral("isim")));
        sifre->setText(ini.readString(kSection, QStringLiteral("sifre")));
    }
}

void Tgirisform::AyarKaydet()
{
    // The file is read again before writing, so lines other than these three keys survive, and
    // save leaves an unchanged file as it is.
    AyarDosyasi ini(ayarDosyasiYolu());
    ini.writeString(kSection, QStringLiteral("isim"), adi->text());
    ini.writeString(kSection, QStringLiteral("sifre"), sifre->text());
    ini.writeBool(kSection, QStringLiteral("hatırla"), benihatirla->isChecked());
    const QString hata = ini.save();
    // A settings folder that cannot be written must not lock the user out: the login goes on,
    // only the name and password are not remembered.
    if (!hata.isEmpty())
        MesajGoster(hata + QStringLiteral("\nGiriş bilgileriniz hatırlanmayacak."), mtWarning,
                    {mbOK}, mbOK);
}

bool Tgirisform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == adi) {
                // Spaces do not count, so a name of only spaces gets the warning.
                if (adi->text().remove(QLatin1Char(' ')).isEmpty()) {
                    bosAlanUyarisi(adi, QStringLiteral("Lütfen kullanıcı adını giriniz !"));
                } else {
                    sifre->selectAll();
                    sifre->setFocus();
                }
                // Enter is consumed in both fields, so it never reaches the dialog or its buttons.
                return true;
            }
            if (watched == sifre) {
                if (sifre->text().remove(QLatin1Char(' ')).isEmpty())
                    bosAlanUyarisi(sifre, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
                else
                    girisYap();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::bosAlanUyarisi(QLineEdit *field, const QString &text)
{
    platform().playSound(SystemSound::Error);
    StandartMesaj(this, text, true);
    field->selectAll();
    field->setFocus();
}

void Tgirisform::keyPressEvent(QKeyEvent *event)
{
    // Esc would reject the dialog and so end the program; only "Vazgeç" and the close box may.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tgirisform::girisYap()
{
    // A login already running (Enter pressed twice, say) is not started again.
    if (!girisDugmesi->isEnabled())
        return;
    girisDugmesi->setText(QStringLiteral("Bağlanıyor..."));
    girisDugmesi->setEnabled(false);
    mesgulGostergesi->setVisible(true);

    // The address is shared by both lambdas: the background step writes it and the GUI step reads
    // it after Await.
    auto i = std::make_shared<QString>();
    // The dialog may be gone when the background step ends; the QPointer then turns the
    // continuation into a no-op.
    QPointer<Tgirisform> self(this);
    Async([i] { *i = DisIpAl(); })->Await([self, i] {
        if (!self)
            return;
        self->girisDugmesi->setText(QStringLiteral("Giriş!"));
        self->mesgulGostergesi->setVisible(false);
        self->Devamet(*i);
    });
}

void Tgirisform::Devamet(const QString &address)
{
    Q_UNUSED(address); // the record carries the external address from the background step
    QPointer<Tgirisform> self(this);
    // The watcher is parented to the dialog and deleted after its finished signal. The session
    // gets the record before devametSonu reads oturum.sbilgi().
    auto *izleyici = new QFutureWatcher<GirisBilgisi>(this);
    connect(izleyici, &QFutureWatcher<GirisBilgisi>::finished, this, [self, izleyici] {
        izleyici->deleteLater();
        if (!self)
            return;
        const GirisBilgisi sonuc = izleyici->result();
        if (sonuc.kayit)
            self->oturum.setRecord(*sonuc.kayit);
        self->devametSonu(sonuc);
    });
    izleyici->setFuture(GirisKontrolcusu(oturum).bilgiGetir(idsi));
}

void Tgirisform::devametSonu(const GirisBilgisi &sonuc)
{
    mesgulGostergesi->setVisible(false);
    // A message from the result is shown even when the login goes on.
    if (!sonuc.hata.isEmpty())
        StandartMesaj(this, sonuc.hata, false);
    // A failed attempt re-enables the form for another try.
    if (!sonuc.dogrusonuc) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamadı !"), mtError, {mbOK}, mbOK);
        basarisizBitis();
        return;
    }
    const TSonucBilgisi &Bilgim = oturum.sbilgi();
    // A version other than the client's opens the download window, and the login carries on after
    // it closes.
    if (Bilgim.Version != kProgramVersion)
        GuncellemeIndir();
    // When Varmi is false, the program ends after the request form, whatever the form returns.
    if (!Bilgim.Varmi) {
        IstekFormuAc();
        programiBitir();
        return;
    }
    // Name and password must equal the record's exactly. The settings are saved once they do, even
    // for a user whose AKTIF is not 1.
    if (Bilgim.ADI == adi->text() && Bilgim.SIFRE == sifre->text()) {
        oturum.setCredentials(Bilgim.ADI, sifre->text());
        AyarKaydet();
        if (Bilgim.AKTIF == 1) {
            // Types 1 and 2 (the salesperson types, as the demo server enrols them) must pick a
            // first account. When the selection is refused, IlkCariSec has already ended the
            // program, so nothing more is done here.
            if ((Bilgim.MusteriTipi == 1 || Bilgim.MusteriTipi == 2) && !IlkCariSec())
                return;
            accept();
            return;
        }
    }
    // An inactive user gets the same wrong-credentials message as a mismatch.
    MesajGoster(QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"),
                mtWarning, {mbOK}, mbOK);
    basarisizBitis();
}

void Tgirisform::basarisizBitis()
{
    girisDugmesi->setEnabled(true);
    adi->selectAll();
    adi->setFocus();
}

bool Tgirisform::IlkCariSec()
{
    if (IlkCariSecimi(this, oturum))
        return true;
    programiBitir();
    return false;
}

void Tgirisform::GuncellemeIndir()
{
    std::unique_ptr<Tdosyaindir> w = Tdosyaindir::Yeni(this, oturum.sbilgi().Version);
    // exec is modal, so the login waits until the download window closes.
    w->exec();
}

void Tgirisform::IstekFormuAc()
{
    // The computer id is read again here rather than taken from idsi.
    dorava::IstekFormuAc(this, BilgisayarIdAl());
}

void Tgirisform::vazgec()
{
    programiBitir();
}

void Tgirisform::programiBitir()
{
    platform().exitProcess(0);
    // Where the platform only records the exit (tests), the window still has to go.
    reject();
}

} // namespace dorava
