#include "app/mainwindow.h"

#include "account/bakiyelersayfasi.h"
#include "account/bakiyesiparisler.h"
#include "account/cariekstresayfasi.h"
#include "account/oncekisiparisler.h"
#include "account/sanalpossayfasi.h"
#include "account/tumsiparisler.h"
#include "app/girisformu.h"
#include "auxwin/webformwindows.h"
#include "basket/sepetsayfasi.h"
#include "catalogue/musteritipi.h"
#include "catalogue/sepeteekle.h"
#include "catalogue/stoksayfasi.h"
#include "dataset/localdataset.h"
#include "feeds/bannerresmi.h"
#include "feeds/baslangicbeslemeleri.h"
#include "feeds/duyurularsayfasi.h"
#include "feeds/ticker/smoothticker.h"
#include "feeds/yenilersayfasi.h"
#include "platform/platform.h"
#include "quickorder/hizlisiparis.h"
#include "quickorder/siparislisteleri.h"
#include "sales/traporform.h"
#include "sales/tseccari.h"
#include "session/settings.h"
#include "ui/aramacubugu.h"
#include "ui/aramakutusu.h"
#include "ui/async.h"
#include "ui/badgetabbar.h"
#include "ui/busyindicator.h"
#include "ui/durumaciklamasi.h"
#include "ui/erisilebilirlik.h"
#include "ui/errorreport.h"
#include "ui/listpage.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/showfailure.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Resources of static libraries are registered by hand.
static void kaynaklariYukle()
{
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(grid);
}

namespace dorava {

namespace {

// QTabWidget keeps its tab bar setter protected.
class SekmeSayfalari : public QTabWidget {
public:
    explicit SekmeSayfalari(BadgeTabBar *bar, QWidget *parent) : QTabWidget(parent)
    {
        setTabBar(bar);
    }
};

// The design's object name; `accessible` is what a screen reader says for the control where its
// text does not say it already (object names never reach assistive technology).
void name(QObject *o, const char *objectName, const QString &accessible = {})
{
    o->setObjectName(QString::fromLatin1(objectName));
    if (auto *w = qobject_cast<QWidget *>(o); w && !accessible.isEmpty())
        w->setAccessibleName(accessible);
}

QFont tahoma(int pixelSize, bool bold)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

} // namespace

AnaPencere::AnaPencere(QWidget *parent) : QMainWindow(parent), m_oturum(programSettings())
{
    kaynaklariYukle();
    name(this, "Form1", QStringLiteral("Dorava B2B Programı"));
    setWindowTitle(QStringLiteral("Dorava B2B Programı"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(basligiKur());
    QWidget *aramaCubugu = aramaCubugunuKur();
    layout->addWidget(aramaCubugu);
    layout->addWidget(sekmeleriKur(), 1);
    layout->addWidget(durumAciklamasiniKur());
    layout->addWidget(kayanYaziSeridiniKur());
    setCentralWidget(central);

    // The list tabs show their busy indicators in the search bar, in this order.
    auto *row = static_cast<QHBoxLayout *>(aramaCubugu->layout());
    for (ListPage *page :
         {static_cast<ListPage *>(sstoklistesi), static_cast<ListPage *>(syeniler),
          static_cast<ListPage *>(skampanyali), static_cast<ListPage *>(sTabSheetduyuru),
          static_cast<ListPage *>(sonceki), static_cast<ListPage *>(sccariekstre)})
        row->addWidget(page->takeBusyIndicator());
    row->addStretch(1);

    aramaCubugunaBagla(*m_aramaCubugu, *sstoklistesi);
    connect(sstoklistesi, &StokSayfasi::sekmeIstendi, this,
            [this] { m_sekmeler->setCurrentWidget(sstoklistesi); });
    sstoklistesi->setSepet(ssepet);
    connect(ssepet, &SepetSayfasi::aramaKutusuIstendi, m_aramaCubugu, &AramaCubugu::odakla);

    // Salespersons choose the dealer account at login and may change it later.
    m_bakiyeGosterici = bakiyePenceresi();
    m_ilkCariSecimi = [this](QWidget *owner, SessionContext &oturum) {
        return Tseccari::SecimYap(owner, oturum, m_bakiyeGosterici);
    };
    connect(musteritus, &QPushButton::clicked, this, &AnaPencere::CariSecimiAc);
    connect(RaporlarMenuItem, &QAction::triggered, this, &AnaPencere::RaporlariAc);
}

AnaPencere::~AnaPencere()
{
    // The pages work with the session context to their end: they go before it does.
    delete takeCentralWidget();
}

QWidget *AnaPencere::basligiKur()
{
    auto *header = new QWidget(this);
    name(header, "UstPanel");
    header->setFixedHeight(73);
    auto *row = new QHBoxLayout(header);
    // The banner takes the header's whole height; the labels keep a margin of their own.
    row->setContentsMargins(8, 0, 2, 0);

    auto *labels = new QGridLayout;
    labels->setContentsMargins(0, 2, 0, 2);
    labels->setVerticalSpacing(2);
    const QFont labelFont = tahoma(13, true);
    auto addRow = [&](int r, const QString &caption, QLabel *&value, const char *valueName) {
        auto *fixed = new QLabel(caption, header);
        fixed->setFont(labelFont);
        value = new QLabel(header);
        value->setFont(labelFont);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // What the server writes here must not widen the window: the header is filled in the
        // background after the window is shown, and a window whose minimum width grows then is
        // resized to it, which takes it out of its maximised state. A long text is cut instead.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name(value, valueName);
        degerEtiketiYap(value, caption, fixed);
        labels->addWidget(fixed, r, 0);
        labels->addWidget(value, r, 1);
    };
    addRow(0, QStringLiteral("Kullanıcı: "), kullanicilbl, "kullanicilbl");
    addRow(1, QStringLiteral("Firma: "), cariadilbl, "cariadilbl");
    addRow(2, QStringLiteral("Temsilci: "), saticilbl, "saticilbl");
    labels->setColumnStretch(1, 1);
    row->addLayout(labels, 1);

    bannerResmi = new BannerResmi(header);
    row->addWidget(bannerResmi);

    Genelmenu = new QMenu(this);
    name(Genelmenu, "Genelmenu", QStringLiteral("Menü"));
    HizliSiparisMenuItem = Genelmenu->addAction(QStringLiteral("Hızlı Sipariş"));
    name(HizliSiparisMenuItem, "HizliSiparisMenuItem");
    connect(HizliSiparisMenuItem, &QAction::triggered, this, &AnaPencere::HizliSiparisClick);
    SiparisListeleriMenuItem = Genelmenu->addAction(QStringLiteral("Sipariş Listeleri"));
    name(SiparisListeleriMenuItem, "SiparisListeleriMenuItem");
    connect(SiparisListeleriMenuItem, &QAction::triggered, this, &AnaPencere::SiparisListeleriAc);
    Genelmenu->addSeparator();
    MailGonderMenuItem = Genelmenu->addAction(QStringLiteral("Mail Gönder"));
    name(MailGonderMenuItem, "M1");
    Genelmenu->addSeparator();
    SifreDegistirmeMenuItem = Genelmenu->addAction(QStringLiteral("Şifre Değiştirme İsteği"));
    name(SifreDegistirmeMenuItem, "N4");
    Genelmenu->addSeparator();
    WebSiteMenuItem = Genelmenu->addAction(programSettings().webSiteCaption());
    name(WebSiteMenuItem, "WebSiteMenuItem");
    Genelmenu->addSeparator();
    CikisMenuItem = Genelmenu->addAction(QStringLiteral("Çıkış"));
    name(CikisMenuItem, "G1");
    Genelmenu->addSeparator();
    RaporlarMenuItem = Genelmenu->addAction(QStringLiteral("Raporlar"));
    name(RaporlarMenuItem, "R1");
    RaporlarMenuItem->setVisible(false);
    connect(MailGonderMenuItem, &QAction::triggered, this, &AnaPencere::MailGonderimiAc);
    connect(SifreDegistirmeMenuItem, &QAction::triggered, this, &AnaPencere::SifreDegistirmeIstegiAc);
    connect(WebSiteMenuItem, &QAction::triggered, this, &AnaPencere::WebSiteMenuItemClick);
    connect(CikisMenuItem, &QAction::triggered, this, &QWidget::close);

    menuDugmesi = new QToolButton(header);
    name(menuDugmesi, "Button3", QStringLiteral("Menü"));
    menuDugmesi->setIcon(QIcon(QStringLiteral(":/app/icons/menu.svg")));
    menuDugmesi->setIconSize(QSize(32, 32));
    menuDugmesi->setFixedSize(64, 60);
    menuDugmesi->setMenu(Genelmenu);
    menuDugmesi->setPopupMode(QToolButton::MenuButtonPopup);
    connect(menuDugmesi, &QToolButton::clicked, menuDugmesi, &QToolButton::showMenu);
    kisayolAta(menuDugmesi, QKeySequence(Qt::Key_F10));
    row->addWidget(menuDugmesi);
    return header;
}

QWidget *AnaPencere::aramaCubugunuKur()
{
    auto *bar = new QWidget(this);
    name(bar, "AramaPanel");
    bar->setFixedHeight(35);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);

    auto *magnifier = new QLabel(bar);
    magnifier->setPixmap(QIcon(QStringLiteral(":/app/icons/ara.svg")).pixmap(24, 24));
    simgeyiAdlandir(magnifier, QStringLiteral("Arama"));
    row->addWidget(magnifier);

    m_aramaCubugu = new AramaCubugu(bar);
    // Ctrl+F brings the keyboard back to the search box from anywhere in the window.
    auto *aramaKisayolu = new QShortcut(QKeySequence::Find, this);
    connect(aramaKisayolu, &QShortcut::activated, this, &AnaPencere::aramaKutusunaDon);
    m_aramaCubugu->kutu()->setFont(tahoma(20, true));
    m_aramaCubugu->kutu()->setMinimumWidth(420);
    m_aramaCubugu->araDugmesi()->setIcon(QIcon(QStringLiteral(":/app/icons/ara.svg")));
    m_aramaCubugu->temizleDugmesi()->setIcon(QIcon(QStringLiteral(":/app/icons/temizle.svg")));
    row->addWidget(m_aramaCubugu);

    hizlisiparistus = new QPushButton(QStringLiteral("Hızlı Sipariş"), bar);
    name(hizlisiparistus, "hizlisiparistus");
    hizlisiparistus->setToolTip(
        QStringLiteral("Bir parça listesini (kod ve miktar) yapıştırın ya da dosyadan açın"));
    connect(hizlisiparistus, &QPushButton::clicked, this, &AnaPencere::HizliSiparisClick);
    row->addWidget(hizlisiparistus);

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), bar);
    name(musteritus, "musteritus");
    musteritus->setIcon(QIcon(QStringLiteral(":/app/icons/musteri.svg")));
    musteritus->setVisible(false);
    row->addWidget(musteritus);
    // The tabs' busy indicators follow (see the constructor).
    return bar;
}

void AnaPencere::sayfaEkle(QWidget *page, const QString &caption, const QString &icon)
{
    page->setAccessibleName(caption);
    m_sekmeler->addTab(page, QIcon(QStringLiteral(":/app/icons/%1.svg").arg(icon)), caption);
}

QWidget *AnaPencere::sekmeleriKur()
{
    m_tabBar = new BadgeTabBar(this);
    name(m_tabBar, "sPageControl1TabBar");
    m_tabBar->setFixedTabSize(QSize(120, 45));
    m_tabBar->setIconSize(QSize(24, 24));
    m_sekmeler = new SekmeSayfalari(m_tabBar, this);
    name(m_sekmeler, "sPageControl1");

    sstoklistesi = new StokSayfasi(m_oturum, m_sekmeler);
    ssepet = new SepetSayfasi(m_oturum, m_sekmeler);
    sonceki = new OncekiSiparislerSayfasi(m_oturum, m_sekmeler);
    sccariekstre = new CariEkstreSayfasi(m_oturum, m_sekmeler);
    syeniler = new YenilerSayfasi(m_oturum, m_sekmeler);
    skampanyali = new KampanyaliSayfasi(m_oturum, m_sekmeler);
    sTabSheetduyuru = new DuyurularSayfasi(m_oturum, m_sekmeler);
    sTabbakiyeler = new BakiyelerSayfasi(m_oturum, m_sekmeler);
    sanalpos = new SanalposSayfasi(m_oturum, m_sekmeler);

    sayfaEkle(sstoklistesi, QStringLiteral("Stok Listesi"), QStringLiteral("stok"));
    sayfaEkle(ssepet, QStringLiteral("Sepet"), QStringLiteral("sepet"));
    sayfaEkle(sonceki, QStringLiteral("Önceki Siparişler"), QStringLiteral("onceki"));
    sayfaEkle(sccariekstre, QStringLiteral("Cari Ekstre"), QStringLiteral("ekstre"));
    sayfaEkle(syeniler, QStringLiteral("Yeni Stoklar"), QStringLiteral("yeni"));
    sayfaEkle(skampanyali, QStringLiteral("Kampanyalı Stoklar"), QStringLiteral("kampanya"));
    sayfaEkle(sTabSheetduyuru, QStringLiteral("Duyurular"), QStringLiteral("duyuru"));
    sayfaEkle(sTabbakiyeler, QStringLiteral("Bakiyeler"), QStringLiteral("bakiye"));
    sayfaEkle(sanalpos, QStringLiteral("sanalpos"), QStringLiteral("sanalpos"));
    m_sekmeler->setCurrentIndex(0);

    // The back-order and order-movement windows, asked for by the previous orders and the
    // stock list.
    auto bakiyeler = [this] { BakiyeSiparisleriGoster(m_oturum, this); };
    auto hareketler = [this](int stokno) { SiparisHareketleriGoster(m_oturum, stokno, this); };
    connect(sonceki, &OncekiSiparislerSayfasi::siparisBakiyeleriIstendi, this, bakiyeler);
    connect(sonceki, &OncekiSiparislerSayfasi::siparisHareketleriIstendi, this, hareketler);
    connect(sonceki, &OncekiSiparislerSayfasi::tekrarSiparisIstendi, this, &AnaPencere::HizliSiparisAc);
    connect(sstoklistesi, &StokSayfasi::siparisBakiyeleriIstendi, this, bakiyeler);
    connect(sstoklistesi, &StokSayfasi::siparisHareketleriIstendi, this, hareketler);
    connect(ssepet, &SepetSayfasi::oncekiSiparislerIstendi, this,
            [this] { m_sekmeler->setCurrentWidget(sonceki); });
    connect(sanalpos, &SanalposSayfasi::stokListesineDon, this,
            [this] { m_sekmeler->setCurrentWidget(sstoklistesi); });
    // A double-click on a new or a campaign item puts it into the basket, or opens its line.
    for (const auto &[sayfa, tur] :
         {std::pair<TanitimSayfasi *, SepetKaynagi>{syeniler, SepetKaynagi::Yeniler},
          {skampanyali, SepetKaynagi::Kampanya}})
        connect(sayfa, &TanitimSayfasi::satirSecildi, this, [this, sayfa, tur](int row) {
            SatirdanSepeteEkle({m_oturum, *ssepet, this}, *sayfa->dataset(), tur, row);
        });
    for (ListPage *page : {static_cast<ListPage *>(sstoklistesi), static_cast<ListPage *>(ssepet)})
        sayiyiBasligaBagla(page);
    // The promoted items' tabs show their count after a good load only: a failed one keeps
    // the caption (the start-up count, say).
    for (ListPage *page : {static_cast<ListPage *>(syeniler), static_cast<ListPage *>(skampanyali)})
        connect(page, &ListPage::loaded, this,
                [this, page] { setTabCaption(page, page->caption()); });
    return m_sekmeler;
}

void AnaPencere::sayiyiBasligaBagla(ListPage *page)
{
    connect(page, &ListPage::countChanged, this,
            [this, page] { setTabCaption(page, page->caption()); });
}

QWidget *AnaPencere::durumAciklamasiniKur()
{
    return new DurumAciklamasi(this);
}

QWidget *AnaPencere::kayanYaziSeridiniKur()
{
    auto *strip = new QWidget(this);
    name(strip, "kayanyaziPanel");
    strip->setFixedHeight(40);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    kayanyazi = new TSmoothTicker(strip);
    name(kayanyazi, "kayanyazi", QStringLiteral("Kayan yazı"));
    QFont tickerFont(QStringLiteral("Arial"));
    tickerFont.setPixelSize(24);
    kayanyazi->setFont(tickerFont);
    kayanyazi->SetSpacing(5);
    row->addWidget(kayanyazi);
    return strip;
}

void AnaPencere::setTabCaption(QWidget *page, const QString &caption)
{
    const int index = m_sekmeler->indexOf(page);
    if (index >= 0)
        m_sekmeler->setTabText(index, caption);
}

void AnaPencere::removeTab(QWidget *page)
{
    const int index = m_sekmeler->indexOf(page);
    if (index >= 0)
        m_sekmeler->removeTab(index);
}

void AnaPencere::AnaBilgiAl()
{
    auto write = [this] {
        const TSonucBilgisi &sbilgi = m_oturum.sbilgi();
        kullanicilbl->setText(sbilgi.ADI);
        cariadilbl->setText(sbilgi.CariAdi);
        saticilbl->setText(sbilgi.SaticiAdi + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon +
                           QStringLiteral(" email: ") + sbilgi.SaticiMail);
    };
    if (QThread::currentThread() == thread())
        write();
    else
        QMetaObject::invokeMethod(this, write, Qt::BlockingQueuedConnection);
}

bool AnaPencere::AnaBaglantiyiAc()
{
    try {
        m_oturum.bagc().Open();
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool AnaPencere::FormCreate()
{
    setMesajFontuBoyutu(15);
    QApplication::setApplicationName(kProgramAdi);
    setWindowTitle(QStringLiteral("Dorava B2B Programı"));

    m_oturum.fillMachineIdentity();
    // The connection's server settings were made once with the session; the menu names the
    // distributor's web site.
    WebSiteMenuItem->setText(programSettings().webSiteCaption());

    if (!GirisGoster())
        return false;
    // The window opens ready for the first search, also for a keyboard user.
    m_aramaCubugu->kutu()->setFocus();
    baslangicGoreviniBaslat();
    return true;
}

void AnaPencere::setIlkCariSecimi(std::function<bool(QWidget *, SessionContext &)> secim)
{
    m_ilkCariSecimi = std::move(secim);
}

void AnaPencere::setBakiyeGosterici(BakiyeGosterici gosterici)
{
    m_bakiyeGosterici = std::move(gosterici);
}

BakiyeGosterici AnaPencere::bakiyePenceresi()
{
    return [](QWidget *owner, RemoteConnection &baglanti, const TSonucBilgisi &kopya, int) {
        Tbakiyesiparisler::CariBakiyeleriniGoster(baglanti, kopya, kopya.CARINO, owner);
    };
}

bool AnaPencere::GirisGoster()
{
    {
        Tgirisform giris(m_oturum);
        giris.setIlkCariSecimi(m_ilkCariSecimi);
        QTimer::singleShot(0, this, &AnaPencere::gorunmeyeHazirlan);
        if (giris.exec() != QDialog::Accepted) {
            platform().exitProcess(0);
            return false;
        }
    }
    MusteriTipiHedefleri hedefler;
    hedefler.stokGrid = sstoklistesi->grid();
    hedefler.sepetGrid = ssepet->grid();
    hedefler.yenilerGrid = syeniler->grid();
    hedefler.kampanyaliGrid = skampanyali->grid();
    hedefler.musteritus = musteritus;
    hedefler.raporlarOgesi = RaporlarMenuItem;
    hedefler.kampanyaliSekmesiniKaldir = [this] { removeTab(skampanyali); };
    MusteriTipiAyarla(m_oturum.sbilgi().MusteriTipi, hedefler);
    return true;
}

void AnaPencere::gorunmeyeHazirlan()
{
    if (isVisible())
        return;
    // While the login waits for the user, the window gets ready to appear: its widgets
    // polished, laid out at the size it will show in, its native window made and everything on
    // it drawn once off screen (fonts, icons and the style's pictures cached). After "Giriş" it
    // then only has to show itself.
    const QSize boyut = size();
    const bool boyutVerildi = testAttribute(Qt::WA_Resized);
    if (const QScreen *ekran = screen())
        resize(ekran->availableGeometry().size());
    ensurePolished();
    if (layout())
        layout()->activate();
    create();
    (void)grab();
    // Its size when not maximised stays what it would have been.
    resize(boyut);
    setAttribute(Qt::WA_Resized, boyutVerildi);
}

void AnaPencere::baslangicGoreviniBaslat()
{
    // The header is the login's record, asked of nobody: it is written before the window shows.
    AnaBilgiAl();
    QPointer<AnaPencere> self(this);
    auto beslemeler = std::make_shared<BaslangicBeslemeleri>(
        m_oturum, kayanyazi, bannerResmi, [self](const BalonYazilari &basliklar) {
            if (!self)
                return;
            const std::array<QWidget *, kBalonSayisi> sekmeler{
                self->ssepet, self->syeniler, self->skampanyali, self->sTabSheetduyuru,
                self->sTabbakiyeler};
            for (size_t i = 0; i < sekmeler.size(); ++i)
                if (basliklar[i])
                    self->setTabCaption(sekmeler[i], *basliklar[i]);
        });
    // The ticker text, the banner and the tab counts side by side: each waits for its own answer
    // only, and one that fails leaves the others to arrive.
    for (void (BaslangicBeslemeleri::*yukleyici)() :
         {&BaslangicBeslemeleri::KayanYaziAl, &BaslangicBeslemeleri::BannerREsimAl,
          &BaslangicBeslemeleri::BalonYaz}) {
        Async([beslemeler, yukleyici] {
            ((*beslemeler).*yukleyici)();
        })->Await([self](const CallOutcome &outcome) {
            // A window closed meanwhile has nobody left to tell.
            if (self && outcome)
                showFailure(*outcome);
        });
    }
}

void AnaPencere::aramaKutusunaDon()
{
    m_aramaCubugu->odakla();
}

void AnaPencere::HizliSiparisClick()
{
    HizliSiparisAc({});
}

void AnaPencere::HizliSiparisAc(const QList<QPair<QString, double>> &satirlar)
{
    // A window of its own connection and a copy of the record; the basket tab reloads once
    // after it added lines.
    Thizlisiparis pencere(m_oturum.clone(), m_oturum.snapshot(), this);
    connect(&pencere, &Thizlisiparis::sepetDegisti, ssepet, &SepetSayfasi::SepetYukle);
    if (!satirlar.isEmpty()) {
        QList<HizliSiparisSatiri> liste;
        for (const auto &[kod, miktar] : satirlar)
            liste.append({kod, miktar});
        pencere.SiparisSatirlariniYukle(liste);
    }
    pencere.exec();
    aramaKutusunaDon();
}

void AnaPencere::SiparisListeleriAc()
{
    Tsiparislisteleri pencere(m_oturum.sbilgi().ADI, this);
    // The lines go through the quick order, which checks each against the catalogue and the
    // basket for the account chosen now, on top of the lists.
    connect(&pencere, &Tsiparislisteleri::sepeteYukle, this,
            [this](const QList<ListeKalemi> &kalemler) {
                QList<QPair<QString, double>> satirlar;
                for (const ListeKalemi &k : kalemler)
                    satirlar.append({k.kod, k.miktar});
                HizliSiparisAc(satirlar);
            });
    pencere.exec();
    aramaKutusunaDon();
}

void AnaPencere::MailGonderimiAc()
{
    MailGonderAc(this, m_oturum.sbilgi());
    aramaKutusunaDon();
}

void AnaPencere::SifreDegistirmeIstegiAc()
{
    SifreDegistirmeAc(this, m_oturum.sbilgi());
    aramaKutusunaDon();
}

void AnaPencere::WebSiteMenuItemClick()
{
    platform().openUrl(QUrl(programSettings().webRoot));
    aramaKutusunaDon();
}

void AnaPencere::RaporlariAc()
{
    Traporform raporlar(m_oturum.clone(), m_oturum.snapshot(), this);
    raporlar.exec();
}

void AnaPencere::CariSecimiAc()
{
    // Whatever the chooser ended with, the window shows the session's account as it is now.
    Tseccari::SecimYap(this, m_oturum, m_bakiyeGosterici);
    AnaBilgiAl();
    ssepet->SepetYukle();
    sstoklistesi->listeyiBosalt();
    m_sekmeler->setCurrentWidget(sstoklistesi);
    aramaKutusunaDon();
}

bool AnaPencere::FormCloseQuery()
{
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation,
                    {mbYes, mbNo}, mbYes) != mrYes)
        return false;
    platform().exitProcess(0);
    return true;
}

void AnaPencere::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace dorava
