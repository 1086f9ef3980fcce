#include "app/mainwindow.h"

#include "app/aramakutusu.h"
#include "app/badgetabbar.h"
#include "app/busyindicator.h"
#include "app/girisformu.h"
#include "auxwin/webformwindows.h"
#include "basket/sepetgrid.h"
#include "catalogue/musteritipi.h"
#include "catalogue/stokgrid.h"
#include "dataset/localdataset.h"
#include "feeds/ticker/smoothticker.h"
#include "feeds/yenilergrid.h"
#include "grid/datagrid.h"
#include "platform/platform.h"
#include "remote/async.h"
#include "session/errorreport.h"
#include "session/machineid.h"
#include "session/mesajgoster.h"
#include "session/pencere.h"
#include "session/settings.h"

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
#include <QTabWidget>
#include <QThread>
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

void name(QObject *o, const char *objectName, const QString &accessible = {})
{
    o->setObjectName(QString::fromLatin1(objectName));
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setAccessibleName(accessible.isEmpty() ? QString::fromLatin1(objectName) : accessible);
}

QFont tahoma(int pixelSize, bool bold)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), sbilgi(TSonucBilgisi::Create())
{
    kaynaklariYukle();
    name(this, "Form1", QStringLiteral("Dorava B2B Programı"));
    setWindowTitle(QStringLiteral("Dorava B2B Programı"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(basligiKur());
    layout->addWidget(aramaCubugunuKur());
    layout->addWidget(sekmeleriKur(), 1);
    layout->addWidget(durumAciklamasiniKur());
    gridleriKur();

    kayanyaziPanel = new QWidget(central);
    name(kayanyaziPanel, "kayanyaziPanel");
    kayanyaziPanel->setFixedHeight(40);
    auto *tickerLayout = new QHBoxLayout(kayanyaziPanel);
    tickerLayout->setContentsMargins(0, 0, 0, 0);
    kayanyazi = new TSmoothTicker(kayanyaziPanel);
    name(kayanyazi, "kayanyazi", QStringLiteral("Kayan yazı"));
    QFont tickerFont(QStringLiteral("Arial"));
    tickerFont.setPixelSize(24);
    kayanyazi->setFont(tickerFont);
    kayanyazi->SetSpacing(5);
    tickerLayout->addWidget(kayanyazi);
    layout->addWidget(kayanyaziPanel);
    setCentralWidget(central);
}

TForm1::~TForm1() = default;

QWidget *TForm1::basligiKur()
{
    auto *header = new QWidget(this);
    name(header, "UstPanel");
    header->setFixedHeight(73);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 2, 2, 2);

    auto *labels = new QGridLayout;
    labels->setVerticalSpacing(2);
    const QFont labelFont = tahoma(13, true);
    auto addRow = [&](int r, const QString &caption, QLabel *&value, const char *valueName) {
        auto *fixed = new QLabel(caption, header);
        fixed->setFont(labelFont);
        value = new QLabel(header);
        value->setFont(labelFont);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        name(value, valueName, caption.trimmed());
        labels->addWidget(fixed, r, 0);
        labels->addWidget(value, r, 1);
    };
    addRow(0, QStringLiteral("Kullanıcı: "), kullanicilbl, "kullanicilbl");
    addRow(1, QStringLiteral("Firma: "), cariadilbl, "cariadilbl");
    addRow(2, QStringLiteral("Temsilci: "), saticilbl, "saticilbl");
    labels->setColumnStretch(1, 1);
    row->addLayout(labels, 1);

    RxGIFAnimator1 = new QLabel(header);
    name(RxGIFAnimator1, "RxGIFAnimator1", QStringLiteral("Banner"));
    RxGIFAnimator1->setFixedSize(409, 69);
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    row->addWidget(RxGIFAnimator1);

    Genelmenu = new QMenu(this);
    name(Genelmenu, "Genelmenu");
    M1 = Genelmenu->addAction(QStringLiteral("Mail Gönder"));
    name(M1, "M1");
    Genelmenu->addSeparator();
    N4 = Genelmenu->addAction(QStringLiteral("Şifre Değiştirme İsteği"));
    name(N4, "N4");
    Genelmenu->addSeparator();
    WebSiteMenuItem = Genelmenu->addAction(programSettings().webSiteCaption());
    name(WebSiteMenuItem, "WebSiteMenuItem");
    Genelmenu->addSeparator();
    G1 = Genelmenu->addAction(QStringLiteral("Çıkış"));
    name(G1, "G1");
    Genelmenu->addSeparator();
    R1 = Genelmenu->addAction(QStringLiteral("Raporlar"));
    name(R1, "R1");
    R1->setVisible(false);
    connect(M1, &QAction::triggered, this, &TForm1::M1Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(WebSiteMenuItem, &QAction::triggered, this, &TForm1::WebSiteMenuItemClick);
    connect(G1, &QAction::triggered, this, &QWidget::close);

    Button3 = new QToolButton(header);
    name(Button3, "Button3", QStringLiteral("Menü"));
    Button3->setIcon(QIcon(QStringLiteral(":/app/icons/menu.svg")));
    Button3->setIconSize(QSize(32, 32));
    Button3->setFixedSize(64, 60);
    Button3->setMenu(Genelmenu);
    Button3->setPopupMode(QToolButton::MenuButtonPopup);
    connect(Button3, &QToolButton::clicked, Button3, &QToolButton::showMenu);
    row->addWidget(Button3);
    return header;
}

QWidget *TForm1::aramaCubugunuKur()
{
    auto *bar = new QWidget(this);
    name(bar, "AramaPanel");
    bar->setFixedHeight(35);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);

    auto *magnifier = new QLabel(bar);
    magnifier->setPixmap(QIcon(QStringLiteral(":/app/icons/ara.svg")).pixmap(24, 24));
    row->addWidget(magnifier);

    araedit = new AramaKutusu(bar);
    name(araedit, "araedit", QStringLiteral("Arama"));
    araedit->setFont(tahoma(20, true));
    araedit->setMinimumWidth(420);
    row->addWidget(araedit);

    SpeedButton2 = new QToolButton(bar);
    name(SpeedButton2, "SpeedButton2", QStringLiteral("Ara"));
    SpeedButton2->setToolTip(QStringLiteral("Ara"));
    SpeedButton2->setIcon(QIcon(QStringLiteral(":/app/icons/ara.svg")));
    SpeedButton2->setAutoRaise(true);
    row->addWidget(SpeedButton2);

    SpeedButton1 = new QToolButton(bar);
    name(SpeedButton1, "SpeedButton1", QStringLiteral("Temizle"));
    SpeedButton1->setToolTip(QStringLiteral("Temizle"));
    SpeedButton1->setIcon(QIcon(QStringLiteral(":/app/icons/temizle.svg")));
    SpeedButton1->setAutoRaise(true);
    row->addWidget(SpeedButton1);

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), bar);
    name(musteritus, "musteritus", QStringLiteral("Başka Cari Seç"));
    musteritus->setIcon(QIcon(QStringLiteral(":/app/icons/musteri.svg")));
    musteritus->setVisible(false);
    row->addWidget(musteritus);

    auto addBusy = [&](BusyIndicator *&b, const char *objectName) {
        b = new BusyIndicator(bar);
        name(b, objectName);
        b->setVisible(false);
        row->addWidget(b);
    };
    addBusy(gifstokara, "gifstokara");
    addBusy(gifyeniler, "gifyeniler");
    addBusy(gifkampanyali, "gifkampanyali");
    addBusy(gifduyuru, "gifduyuru");
    addBusy(gifoncekiler, "gifoncekiler");
    addBusy(gifekstre, "gifekstre");
    row->addStretch(1);
    return bar;
}

QWidget *TForm1::addPage(const char *objectName, const QString &caption, const QString &icon)
{
    auto *page = new QWidget(sPageControl1);
    name(page, objectName, caption);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    sPageControl1->addTab(page, QIcon(QStringLiteral(":/app/icons/%1.svg").arg(icon)), caption);
    return page;
}

QWidget *TForm1::sekmeleriKur()
{
    m_tabBar = new BadgeTabBar(this);
    name(m_tabBar, "sPageControl1TabBar");
    m_tabBar->setFixedTabSize(QSize(120, 45));
    m_tabBar->setIconSize(QSize(24, 24));
    sPageControl1 = new SekmeSayfalari(m_tabBar, this);
    name(sPageControl1, "sPageControl1");
    sstoklistesi = addPage("sstoklistesi", QStringLiteral("Stok Listesi"), QStringLiteral("stok"));
    ssepet = addPage("ssepet", QStringLiteral("Sepet"), QStringLiteral("sepet"));
    sonceki = addPage("sonceki", QStringLiteral("Önceki Siparişler"), QStringLiteral("onceki"));
    sccariekstre = addPage("sccariekstre", QStringLiteral("Cari Ekstre"), QStringLiteral("ekstre"));
    syeniler = addPage("syeniler", QStringLiteral("Yeni Stoklar"), QStringLiteral("yeni"));
    skampanyali =
        addPage("skampanyali", QStringLiteral("Kampanyalı Stoklar"), QStringLiteral("kampanya"));
    sTabSheetduyuru =
        addPage("sTabSheetduyuru", QStringLiteral("Duyurular"), QStringLiteral("duyuru"));
    sTabbakiyeler = addPage("sTabbakiyeler", QStringLiteral("Bakiyeler"), QStringLiteral("bakiye"));
    sanalpos = addPage("sanalpos", QStringLiteral("sanalpos"), QStringLiteral("sanalpos"));
    sPageControl1->setCurrentIndex(0);
    return sPageControl1;
}

void TForm1::gridleriKur()
{
    auto place = [this](QWidget *page, DataGrid *&grid, LocalDataset *&data, const char *dataName,
                        void (*configure)(DataGrid &)) {
        data = new LocalDataset(this);
        data->setObjectName(QString::fromLatin1(dataName));
        grid = new DataGrid(page);
        configure(*grid);
        grid->setDataset(data);
        page->layout()->addWidget(grid);
    };
    place(sstoklistesi, cxGrid1DBTableView1, stok, "stok", &StokGridAyarla);
    place(ssepet, cxGrid2, sepet, "sepet", &SepetGridAyarla);
    place(syeniler, cxGrid6, YENILER, "YENILER", &YenilerGridAyarla);
    place(skampanyali, cxkampanyali, kampstok, "kampstok", &KampanyaliGridAyarla);
    // The stock columns follow the window's width, but not while a search fills the list.
    cxGrid1ResizeBagla(*cxGrid1DBTableView1, [this] { return araedit->isEnabled(); });
}

QWidget *TForm1::durumAciklamasiniKur()
{
    auto *bar = new QWidget(this);
    name(bar, "DurumAciklamasi", QStringLiteral("Durum Açıklaması"));
    bar->setFixedHeight(27);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    "), bar));
    // In the legend's order; the numbers are the availability codes whose icons they explain.
    const QList<QPair<int, QString>> entries{
        {1, QStringLiteral("Stok mevcut")},  {2, QStringLiteral("Telefon Açınız")},
        {3, QStringLiteral("Yolda")},        {5, QStringLiteral("Tedarik Sürecinde")},
        {4, QStringLiteral("Özel Sipariş")}, {0, QStringLiteral("Yok")},
    };
    for (const auto &[code, text] : entries) {
        auto *icon = new QLabel(bar);
        icon->setPixmap(QIcon(QStringLiteral(":/grid/icons/durum%1.svg").arg(code)).pixmap(20, 20));
        row->addWidget(icon);
        auto *label = new QLabel(text, bar);
        row->addWidget(label);
        row->addSpacing(12);
    }
    row->addStretch(1);
    return bar;
}

void TForm1::setTabCaption(QWidget *page, const QString &caption)
{
    const int index = sPageControl1->indexOf(page);
    if (index >= 0)
        sPageControl1->setTabText(index, caption);
}

QString TForm1::tabCaption(QWidget *page) const
{
    const int index = sPageControl1->indexOf(page);
    return index >= 0 ? sPageControl1->tabText(index) : QString();
}

void TForm1::AnaBilgiAl()
{
    auto write = [this] {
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

void TForm1::removeTab(QWidget *page)
{
    const int index = sPageControl1->indexOf(page);
    if (index >= 0)
        sPageControl1->removeTab(index);
}

bool TForm1::AnaBaglantiyiAc()
{
    bagc.Params.HostName = programSettings().serverHost;
    bagc.Params.Port = programSettings().serverPort;
    bagc.Params.DSContext = programSettings().dsContext;
    try {
        bagc.Open();
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool TForm1::FormCreate()
{
    setMesajFontuBoyutu(15);
    QApplication::setApplicationDisplayName(QStringLiteral("Dorava B2B"));
    setWindowTitle(QStringLiteral("Dorava B2B Programı"));

    sbilgi = TSonucBilgisi::Create();
    sbilgi.BilgiSayarAdi = BilgisayarAdiAl();
    sbilgi.BilgisayarKullanici = WindowsKullanicisiAl();
    sbilgi.Icip = IcIpAl();
    sbilgi.BILGISAYARID = BilgisayarIdAl();

    bagc.Params.HostName = programSettings().serverHost;
    bagc.Params.Port = programSettings().serverPort;
    WebSiteMenuItem->setText(programSettings().webSiteCaption());

    if (!GirisGoster())
        return false;
    baslangicGoreviniBaslat();
    return true;
}

bool TForm1::GirisGoster()
{
    {
        Tgirisform giris(bagc, sbilgi);
        if (ilkCariSecimi)
            giris.IlkCariSecimi = ilkCariSecimi;
        if (giris.exec() != QDialog::Accepted) {
            platform().exitProcess(0);
            return false;
        }
    }
    MusteriTipiHedefleri hedefler;
    hedefler.stokGrid = cxGrid1DBTableView1;
    hedefler.sepetGrid = cxGrid2;
    hedefler.yenilerGrid = cxGrid6;
    hedefler.kampanyaliGrid = cxkampanyali;
    hedefler.musteritus = musteritus;
    hedefler.R1 = R1;
    hedefler.kampanyaliSekmesiniKaldir = [this] { removeTab(skampanyali); };
    MusteriTipiAyarla(sbilgi.MusteriTipi, hedefler);
    return true;
}

void TForm1::baslangicGoreviniBaslat()
{
    // One task, its steps one after the other; the header first. The feeds' loaders (ticker
    // text, banner, badges) join this sequence.
    QPointer<TForm1> self(this);
    Async([self] {
        // The window is looked at on its own thread only.
        Synchronize([self] {
            if (self)
                self->AnaBilgiAl();
        });
    })->Await([] {});
}

void TForm1::aramaKutusunaDon()
{
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::M1Click()
{
    MailGonderAc(this, sbilgi);
    aramaKutusunaDon();
}

void TForm1::N4Click()
{
    SifreDegistirmeAc(this, sbilgi);
    aramaKutusunaDon();
}

void TForm1::WebSiteMenuItemClick()
{
    platform().openUrl(QUrl(programSettings().webRoot));
    aramaKutusunaDon();
}

bool TForm1::FormCloseQuery()
{
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation,
                    {mbYes, mbNo}, mbYes) != mrYes)
        return false;
    platform().exitProcess(0);
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace dorava
