/*
 * Account chooser dialog: state buttons with counters and a search box on top, the account list
 * and a card for the focused account in a splitter, "Seç" and "Vazgeç" at the bottom, and a
 * right-click menu of reports. SecimYap builds it on the session's main connection and a snapshot
 * of its record, writes the basket count and state counters, runs it, and returns whether an
 * account was chosen. Searching and the state buttons all go through listele, which fills the
 * list, focuses its first row and refreshes the card through odakSatiriDegisti. Choosing writes
 * the record from secilenKayit into the SessionContext before accepting. The report items ask for
 * dates with Ttarihsec and save the report through RaporAl.
 */
#include "sales/tseccari.h"

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "platform/platform.h"
#include "sales/carikarti.h"
#include "sales/ttarihsec.h"
#include "ui/bekle.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/sessioncontext.h"
#include "ui/showfailure.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Resources of static libraries are registered by hand.
static void satisKaynaklariniYukle()
{
    // Qt's Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stands outside
    // dorava. The constructor calls it before any ":/sales/icons" path is loaded.
    Q_INIT_RESOURCE(sales);
}

namespace dorava {

namespace {

// Text colour of the card's captions and values.
const QColor kKartRengi(67, 76, 88);

QFont tahoma(int pixelSize, bool bold = false)
{
    return pikselYaziTipi(QStringLiteral("Tahoma"), pixelSize, bold);
}

// A tooltip's line breaks as the user reads them; the accessible name on one line.
QString tekSatir(const QString &hint)
{
    // simplified turns the newline and the spaces around it into one space. For example, "Sipariş
    // sepetinde \nstok olan carileri listeler." becomes "Sipariş sepetinde stok olan carileri
    // listeler."
    return hint.simplified();
}

} // namespace

QList<GridColumn> cariKolonlari()
{
    using enum ColumnVisibility;
    auto metin = [](const char *alan, ColumnVisibility v = Shown) {
        return GridColumn::field(QString::fromLatin1(alan), {}, 1, v);
    };
    auto sayi = [](const char *alan, ColumnVisibility v = Shown) {
        return GridColumn::number(QString::fromLatin1(alan), {}, 1, v);
    };
    // Eleven shown columns, with the 26 fields of the loop below added after them as hidden
    // columns.
    QList<GridColumn> kolonlar{
        metin("CARIKOD"),
        metin("CARIADI"),
        metin("SATICISI"),
        sayi("TLBAKIYE"),
        metin("DURUM"),
        sayi("SEPET"),
        sayi("ALINDI"),
        sayi("ONAYLANDI"),
        sayi("GORULDU"),
        sayi("HAZIRLANDI"),
        sayi("PARCALIHAZIRLANDI"),
    };
    for (const char *alan : {"CARINO",        "OZELKOD",      "KOD1",    "KOD2",
                             "KOD3",          "KOD4",         "KOD5",    "TEL1",
                             "TEL2",          "ILCE",         "IL",      "GSM",
                             "YETKILI",       "INDIRIM",      "VADE",    "VADEKONTROLGUN",
                             "VADEKONTROLAY", "VERGIDAIRESI", "VERGINO", "ADRES1",
                             "ADRES2",        "ANAGRUP",      "ALTGRUP", "FAX1",
                             "FAX2",          "EMAIL"})
        kolonlar << metin(alan, Hidden);
    return kolonlar;
}

// The dialog uses the session's main connection, opened once without retries, and a snapshot of
// its record. m_oturum is kept by reference, so the SessionContext must outlive the dialog, as it
// does in SecimYap where the dialog lives on the stack.
Tseccari::Tseccari(SessionContext &oturum, QWidget *owner)
    : DetailWindow(oturum.bagc(), BaglantiAcilisi::Duz, oturum.snapshot(), owner), m_oturum(oturum),
      m_kontrol(CagriKaynagi(baglanti(), acilis(), bilgi()))
{
    satisKaynaklariniYukle();
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    // The designed size; showing the window fits it to the screen.
    resize(1350, 775);

    govde()->addWidget(ustPaneliKur());

    bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->setObjectName(QStringLiteral("Splitter1"));
    bolucu->setChildrenCollapsible(false);
    m_liste = new ListPage(QStringLiteral("Cari Seçimi"), bolucu);
    m_liste->setObjectName(QStringLiteral("cariler"));
    // CARILER is the list page's own dataset. The card, the choice, the menu checks and the
    // reports all read their rows from it by grid row number.
    CARILER = m_liste->dataset();
    CARILER->setObjectName(QStringLiteral("CARILER"));
    m_liste->busyIndicator()->setAccessibleName(QStringLiteral("Cariler aranıyor"));
    DataGrid &grid = *m_liste->grid();
    grid.setObjectName(QStringLiteral("cxGrid1"));
    grid.setColumns(cariKolonlari());
    grid.setGridStyle(GridStyle::vs2010());
    grid.setGridFont(tahoma(15));
    grid.setRowHeight(26);
    grid.setIncrementalSearch(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // The footer shows how many accounts the list holds, by counting CARIKOD.
    grid.setFooterSummaries({{QStringLiteral("CARIKOD"), SummaryKind::Count, {}}});
    bolucu->addWidget(m_liste);
    bolucu->addWidget(kartiKur());
    bolucu->setStretchFactor(0, 1);
    bolucu->setStretchFactor(1, 0);
    govde()->addWidget(bolucu, 1);
    govde()->addWidget(altPaneliKur());
    menuyuKur();

    connect(&grid, &DataGrid::focusedRowChanged, this, &Tseccari::odakSatiriDegisti);
    // The signal's arguments are dropped. CariSec always works from the grid's focused row.
    connect(&grid, &DataGrid::rowDoubleClicked, this, [this] { CariSec(); });
    // Enter on a row chooses it, as a double-click does.
    auto *secim = new QAction(this);
    secim->setObjectName(QStringLiteral("SatirSec"));
    secim->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The shortcut fires only while the focus is inside the grid, so Enter in the search box is
    // left to eventFilter, which searches instead.
    secim->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid.addAction(secim);
    connect(secim, &QAction::triggered, this, &Tseccari::CariSec);

    setTabOrder(aramaKutusu, &grid);
    setTabOrder(&grid, secDugmesi);
    setTabOrder(secDugmesi, vazgecDugmesi);
}

Tseccari::~Tseccari()
{
    // The grid reports its focus once more while the children go; the card is gone by then.
    disconnect(m_liste->grid(), nullptr, this, nullptr);
}

QToolButton *Tseccari::durumDugmesi(const char *name, const QString &icon, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(155, 60);
    // The icon name becomes a resource path, so "sepet" loads ":/sales/icons/sepet.svg".
    b->setIcon(QIcon(QStringLiteral(":/sales/icons/%1.svg").arg(icon)));
    b->setIconSize(QSize(40, 40));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFont(tahoma(27, true));
    b->setStyleSheet(QStringLiteral("QToolButton { color: rgb(220, 0, 0); }"));
    b->setToolTip(hint);
    b->setAccessibleName(tekSatir(hint));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

void Tseccari::sayacYaz(QToolButton *button, const QString &sayi)
{
    button->setText(sayi);
    const QString hint = tekSatir(button->toolTip());
    // An empty count leaves only the hint. A count of 12 gives, for example, "Görülen Siparişler:
    // 12", so screen readers hear the counter as well.
    button->setAccessibleName(sayi.isEmpty() ? hint : hint + QStringLiteral(": ") + sayi);
}

QWidget *Tseccari::ustPaneliKur()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("UstPanel"));
    auto *dikey = new QVBoxLayout(panel);
    dikey->setContentsMargins(2, 2, 2, 2);
    dikey->setSpacing(6);

    auto *satir = new QHBoxLayout;
    satir->setSpacing(6);
    tumuDugmesi =
        durumDugmesi("sBitBtn2", QStringLiteral("tumu"), QStringLiteral("Tüm Carileri Listeler"));
    sepettus = durumDugmesi("sepettus", QStringLiteral("sepet"),
                            QStringLiteral("Sipariş sepetinde \nstok olan carileri listeler."));
    alinditus = durumDugmesi("alinditus", QStringLiteral("alindi"),
                             QStringLiteral("Yeni Alınan \nSiparişleri Listeler"));
    onaylanditus = durumDugmesi("onaylanditus", QStringLiteral("onaylandi"),
                                QStringLiteral("Onaylanan Siparişler"));
    goruldutus =
        durumDugmesi("goruldutus", QStringLiteral("goruldu"), QStringLiteral("Görülen Siparişler"));
    parcalihazirlandi = durumDugmesi("parcalihazirlandi", QStringLiteral("parcali"),
                                     QStringLiteral("Eksik Hazırlanan siparişler"));
    hazirlanditus = durumDugmesi("hazirlanditus", QStringLiteral("hazirlandi"),
                                 QStringLiteral("Hazırlanan Siparişler"));
    sevktus =
        durumDugmesi("sevktus", QStringLiteral("sevk"), QStringLiteral("Sevk Edilen Siparişler"));
    for (QToolButton *b : {tumuDugmesi, sepettus, alinditus, onaylanditus, goruldutus,
                           parcalihazirlandi, hazirlanditus, sevktus})
        satir->addWidget(b);
    satir->addStretch(1);
    dikey->addLayout(satir);

    // The box is cleared first, so the search goes out with empty text. The focus then returns to
    // the box with its text selected.
    connect(tumuDugmesi, &QToolButton::clicked, this, [this] {
        aramaKutusu->clear();
        CarileriAra();
        aramaKutusunaDon();
    });
    // The basket button lists state 1 and, like "Tümü", hands the focus back to the search box.
    // The state buttons below do not.
    connect(sepettus, &QToolButton::clicked, this, [this] {
        CariSepetListele(1);
        aramaKutusunaDon();
    });
    // Each button's state number as SatisKontrolcusu counts them: 2 received, 3 approved, 4 seen,
    // 5 partly prepared, 6 prepared, 7 shipped.
    const QList<QPair<QToolButton *, int>> durumlar{{alinditus, 2},     {onaylanditus, 3},
                                                    {goruldutus, 4},    {parcalihazirlandi, 5},
                                                    {hazirlanditus, 6}, {sevktus, 7}};
    // n is captured by value, so each lambda keeps its own state number after the loop ends.
    for (const auto &[dugme, n] : durumlar)
        connect(dugme, &QToolButton::clicked, this, [this, n = n] { CariSepetListele(n); });

    aramaKutusu = new QLineEdit(panel);
    aramaKutusu->setObjectName(QStringLiteral("NEdit1"));
    aramaKutusu->setAccessibleName(QStringLiteral("Cari Ara"));
    aramaKutusu->setPlaceholderText(QStringLiteral("Cari adı, kodu, ili ya da yetkilisi"));
    aramaKutusu->setFixedWidth(620);
    aramaKutusu->setFont(tahoma(20));
    aramaKutusu->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: rgb(246, 249, 251); }"));
    buyukHarfliYap(aramaKutusu);
    // The filter lets Enter in the box start a search. It is handled in eventFilter.
    aramaKutusu->installEventFilter(this);
    auto *arama = new QHBoxLayout;
    arama->addWidget(aramaKutusu);
    arama->addStretch(1);
    dikey->addLayout(arama);
    return panel;
}

QWidget *Tseccari::kartiKur()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SagPanel"));
    panel->setFixedWidth(380);
    auto *dikey = new QVBoxLayout(panel);
    dikey->setContentsMargins(4, 0, 0, 0);

    CariBilgileri = new QGroupBox(QStringLiteral("Cari Bilgileri"), panel);
    CariBilgileri->setObjectName(QStringLiteral("CariBilgileri"));
    // The card stays hidden until odakSatiriDegisti has a valid focused row to fill it from.
    CariBilgileri->setVisible(false);
    auto *izgara = new QGridLayout(CariBilgileri);
    izgara->setHorizontalSpacing(8);
    izgara->setVerticalSpacing(4);
    izgara->setColumnStretch(1, 1);

    QPalette renk = palette();
    renk.setColor(QPalette::WindowText, kKartRengi);
    int satir = 0;
    // A separator that spans both columns and takes its own grid row.
    auto cizgi = [&] {
        auto *line = new QFrame(CariBilgileri);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        izgara->addWidget(line, satir++, 0, 1, 2);
    };
    // The caption sits in column 0 on the first value's row, and each value takes its own row in
    // column 1. "Adres:", for example, spans adres1, adres2 and ilce. The object names must match
    // the etiket names that odakSatiriDegisti looks up with findChild.
    auto alan = [&](const QString &baslik, std::initializer_list<const char *> etiketler,
                    bool sagaYasli = false) {
        auto *b = new QLabel(baslik, CariBilgileri);
        b->setFont(tahoma(13, true));
        b->setPalette(renk);
        b->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        izgara->addWidget(b, satir, 0);
        for (const char *ad : etiketler) {
            auto *l = new QLabel(CariBilgileri);
            l->setObjectName(QString::fromLatin1(ad));
            // The card shows what the server holds for the account, as written.
            l->setTextFormat(Qt::PlainText);
            l->setFont(tahoma(13));
            l->setPalette(renk);
            l->setWordWrap(true);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            l->setAccessibleDescription(baslik);
            // The balance is right-aligned inside a label at least 100 px wide, and the label
            // itself is placed at the left of column 1.
            if (sagaYasli) {
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                l->setMinimumWidth(100);
                izgara->addWidget(l, satir++, 1, Qt::AlignLeft);
            } else {
                izgara->addWidget(l, satir++, 1);
            }
        }
    };
    alan(QStringLiteral("CariKod:"), {"carikod"});
    alan(QStringLiteral("Cari Adı:"), {"cariadi"});
    cizgi();
    alan(QStringLiteral("Yetkili:"), {"yetkili"});
    alan(QStringLiteral("Özel Kod:"), {"ozelkod"});
    alan(QStringLiteral("Ana Grup:"), {"anagrup"});
    alan(QStringLiteral("Alt Grup:"), {"altgrup"});
    cizgi();
    alan(QStringLiteral("Adres:"), {"adres1", "adres2", "ilce"});
    alan(QStringLiteral("Vergi D.:"), {"vergi"});
    alan(QStringLiteral("Telefon:"), {"telefon1", "telefon2"});
    alan(QStringLiteral("Fax:"), {"fax1", "fax2"});
    alan(QStringLiteral("Gsm:"), {"gsm"});
    alan(QStringLiteral("E-mail:"), {"email"});
    cizgi();
    alan(QStringLiteral("İndirim %:"), {"indirim"});
    alan(QStringLiteral("Vade (Gün):"), {"vade"});
    cizgi();
    alan(QStringLiteral("Bakiye:"), {"bakiye"}, true);

    dikey->addWidget(CariBilgileri);
    dikey->addStretch(1);
    return panel;
}

QWidget *Tseccari::altPaneliKur()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("AltPanel"));
    auto *satir = new QHBoxLayout(panel);
    satir->setContentsMargins(2, 4, 2, 2);
    secDugmesi = new QPushButton(QStringLiteral("Seç"), panel);
    secDugmesi->setObjectName(QStringLiteral("Button1"));
    vazgecDugmesi = new QPushButton(QStringLiteral("Vazgeç"), panel);
    vazgecDugmesi->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {secDugmesi, vazgecDugmesi}) {
        b->setMinimumSize(140, 40);
        b->setFont(tahoma(15, true));
        // Enter belongs to the search box and the list, never to a button of the dialog.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    satir->addWidget(secDugmesi);
    satir->addStretch(1);
    satir->addWidget(vazgecDugmesi);
    connect(secDugmesi, &QPushButton::clicked, this, &Tseccari::CariSec);
    connect(vazgecDugmesi, &QPushButton::clicked, this, &Tseccari::vazgec);
    return panel;
}

void Tseccari::menuyuKur()
{
    satirMenusu = new QMenu(this);
    satirMenusu->setObjectName(QStringLiteral("PopupMenu1"));
    cariOzetiOgesi = satirMenusu->addAction(QStringLiteral("Cari Özeti Göster"));
    cariOzetiOgesi->setObjectName(QStringLiteral("C1"));
    satirMenusu->addSeparator();
    bakiyelerOgesi = satirMenusu->addAction(QStringLiteral("Bakiyelerini Göster"));
    bakiyelerOgesi->setObjectName(QStringLiteral("B1"));
    // The item stays hidden until setBakiyeGosterici is given a function.
    bakiyelerOgesi->setVisible(false);
    satirMenusu->addSeparator();
    alisSatisTablosuOgesi =
        satirMenusu->addAction(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    alisSatisTablosuOgesi->setObjectName(QStringLiteral("CariAlSatTablosuSatcl1"));
    topluAlacakVadeleriOgesi = satirMenusu->addAction(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    topluAlacakVadeleriOgesi->setObjectName(QStringLiteral("CariTopluAlacakVadeleri1"));
    m_liste->grid()->setPopupMenu(satirMenusu);

    // What needs an account shows as unavailable while none is focused.
    connect(satirMenusu, &QMenu::aboutToShow, this, [this] {
        // The summary and the purchase/sales table need a positive account number. Bakiyeler needs
        // only a focused row. Toplu alacak vadeleri needs no account and is never disabled.
        const bool cari = odaktakiCariNo() > 0;
        cariOzetiOgesi->setEnabled(cari);
        alisSatisTablosuOgesi->setEnabled(cari);
        bakiyelerOgesi->setEnabled(m_liste->grid()->focusedRow() >= 0);
    });
    connect(cariOzetiOgesi, &QAction::triggered, this, &Tseccari::cariOzetiAl);
    connect(bakiyelerOgesi, &QAction::triggered, this, &Tseccari::bakiyeleriGoster);
    connect(alisSatisTablosuOgesi, &QAction::triggered, this, &Tseccari::alisSatisTablosuAl);
    connect(topluAlacakVadeleriOgesi, &QAction::triggered, this, &Tseccari::topluAlacakVadeleriAl);
}

bool Tseccari::SecimYap(QWidget *owner, SessionContext &oturum, BakiyeGosterici bakiye)
{
    // The counters are written before exec so they show when the dialog opens. A failed counter
    // call is shown to the user but does not stop the dialog.
    Tseccari pencere(oturum, owner);
    pencere.setBakiyeGosterici(std::move(bakiye));
    pencere.SepetSayisiYaz();
    pencere.TusSonuclari();
    return pencere.exec() == QDialog::Accepted;
}

void Tseccari::setBakiyeGosterici(BakiyeGosterici bakiye)
{
    m_bakiyeGosterici = std::move(bakiye);
    // An empty std::function hides the menu item. Any function shows it.
    bakiyelerOgesi->setVisible(bool(m_bakiyeGosterici));
}

bool Tseccari::SepetSayisiYaz()
{
    const Sonuc<int> sonuc = bekle(m_kontrol.sepetSayisi());
    // hataMi yields the call's failure, or null when the call succeeded. On failure the button
    // keeps whatever text it had, which at first is none.
    if (const CallFailure *h = hataMi(sonuc)) {
        showFailure(*h);
        return false;
    }
    sayacYaz(sepettus, SepetSayisiYazisi(std::get<int>(sonuc)));
    return true;
}

bool Tseccari::TusSonuclari()
{
    const Sonuc<TTusSonuclari> sonuc = bekle(m_kontrol.tusSonuclari());
    if (const CallFailure *h = hataMi(sonuc)) {
        showFailure(*h);
        return false;
    }
    const TTusSonuclari &sayac = std::get<TTusSonuclari>(sonuc);
    // Each counter is written as a plain decimal, so an empty state shows "0".
    sayacYaz(alinditus, QString::number(sayac.Alindi));
    sayacYaz(onaylanditus, QString::number(sayac.Onaylandi));
    sayacYaz(goruldutus, QString::number(sayac.Goruldu));
    sayacYaz(parcalihazirlandi, QString::number(sayac.ParcaliHazirlandi));
    sayacYaz(hazirlanditus, QString::number(sayac.Hazirlandi));
    sayacYaz(sevktus, QString::number(sayac.SevkEdildi));
    return true;
}

void Tseccari::listele(const ListPage::Fetch &fetch)
{
    const bool alindi = sayfayiDoldur(m_liste, fetch);
    DataGrid &grid = *m_liste->grid();
    if (alindi) {
        // Fitting and the first-row focus happen only after a successful load. A failed load keeps
        // the old rows and the focus.
        grid.bestFit();
        const QList<int> satirlar = grid.displayRows();
        if (!satirlar.isEmpty())
            grid.setFocusedRow(satirlar.first());
    }
    // The card follows the list as it is now, also when the focused row number stayed the same.
    odakSatiriDegisti(grid.focusedRow());
}

void Tseccari::CarileriAra()
{
    listele(m_kontrol.cariAra(aramaKutusu->text()));
}

void Tseccari::CariSepetListele(int n)
{
    listele(m_kontrol.cariSepetListesi(n));
}

void Tseccari::odakSatiriDegisti(int row)
{
    // Focus changes during a load are ignored. listele calls this again once the load is over, so
    // the card still catches up.
    if (m_liste->isLoading())
        return;
    // An empty list, or no focused row, hides the card instead of showing stale values.
    if (row < 0 || row >= CARILER->RecordCount()) {
        CariBilgileri->setVisible(false);
        return;
    }
    // CariKarti yields each card label's name and the text it gets for this row. The accessible
    // name mirrors the text for screen readers.
    for (const KartDegeri &d : CariKarti(*CARILER, row)) {
        auto *label = CariBilgileri->findChild<QLabel *>(QString::fromLatin1(d.etiket));
        label->setText(d.deger);
        label->setAccessibleName(d.deger);
    }
    // A second line of the address, phone or fax takes room only when the account has one.
    for (const char *ikinci : {"adres2", "telefon2", "fax2"}) {
        auto *label = CariBilgileri->findChild<QLabel *>(QString::fromLatin1(ikinci));
        // Only these three second lines can collapse. For example, an account with one phone shows
        // telefon1 only, while other empty labels such as ilce keep their row.
        label->setVisible(!label->text().isEmpty());
    }
    CariBilgileri->setVisible(true);
}

int Tseccari::odaktakiCariNo() const
{
    const int row = m_liste->grid()->focusedRow();
    // Returns 0 when no row is focused. Callers treat any value of 0 or less as "no account".
    return row < 0 ? 0 : SatirCariNo(*CARILER, row);
}

void Tseccari::CariSec()
{
    // The snapshot is taken as it is now, so the record that secilenKayit builds keeps the
    // session's other fields unchanged.
    const std::optional<TSonucBilgisi> secilen = SatisKontrolcusu::secilenKayit(
        m_oturum.snapshot(), *CARILER, m_liste->grid()->focusedRow());
    // An unusable row leaves the dialog open and the session untouched.
    if (!secilen)
        return;
    // The record is written before accept, so when SecimYap returns true the session already holds
    // the chosen account.
    m_oturum.setRecord(*secilen);
    accept();
}

void Tseccari::vazgec()
{
    // "Vazgeç" ends the whole process with exit code 0, not only this dialog.
    platform().exitProcess(0);
    // Where the platform only records the exit (tests), the window still has to go.
    reject();
}

bool Tseccari::tarihSor(bool ikiTarih, QDate &ilkTarih, QDate &ikinciTarih)
{
    // In one-date mode the first date is copied into the second, so callers always get both dates
    // set.
    Ttarihsec tarihsec(this);
    if (!ikiTarih)
        tarihsec.ikinciTarihiGizle();
    if (tarihsec.exec() != QDialog::Accepted)
        return false;
    ilkTarih = tarihsec.ilkTarih();
    ikinciTarih = ikiTarih ? tarihsec.ikinciTarih() : ilkTarih;
    return true;
}

void Tseccari::cariOzetiAl()
{
    // The salesperson comes from the focused row's SATICISI. The rest of the request comes from
    // the session record at the moment of asking.
    const int carino = odaktakiCariNo();
    if (carino <= 0)
        return;
    const QString satici =
        CARILER->text(m_liste->grid()->focusedRow(), CARILER->fieldIndex(u"SATICISI"));
    QDate ilkTarih, ikinciTarih;
    if (tarihSor(false, ilkTarih, ikinciTarih))
        RaporAl(SatisKontrolcusu::cariOzeti(m_oturum.sbilgi(), carino, ilkTarih, satici));
}

void Tseccari::alisSatisTablosuAl()
{
    // The focused account is only checked here. The table is built for the session's account with
    // this row's salesperson.
    if (odaktakiCariNo() <= 0)
        return;
    const QString satici =
        CARILER->text(m_liste->grid()->focusedRow(), CARILER->fieldIndex(u"SATICISI"));
    QDate ilkTarih, ikinciTarih;
    if (tarihSor(true, ilkTarih, ikinciTarih))
        RaporAl(
            SatisKontrolcusu::alisSatisTablosu(m_oturum.sbilgi(), ilkTarih, ikinciTarih, satici));
}

void Tseccari::topluAlacakVadeleriAl()
{
    // No focused row is needed, and only the first date goes into the request.
    QDate ilkTarih, ikinciTarih;
    if (tarihSor(false, ilkTarih, ikinciTarih))
        RaporAl(SatisKontrolcusu::topluAlacakVadeleri(m_oturum.sbilgi(), ilkTarih));
}

void Tseccari::bakiyeleriGoster()
{
    const int row = m_liste->grid()->focusedRow();
    if (row < 0 || !m_bakiyeGosterici)
        return;
    // The balances get a copy of the snapshot with CARINO taken from the focused row. The session
    // record itself is never changed, and the call runs on the dialog's connection.
    TSonucBilgisi kopya = m_oturum.snapshot();
    kopya.CARINO = int(CARILER->integer(row, CARILER->fieldIndex(u"CARINO")));
    m_bakiyeGosterici(this, baglanti(), kopya, kopya.MusteriTipi);
}

void Tseccari::RaporAl(const RaporIstegi &istek)
{
    const QString klasor = platform().documentsFolder();
    // mkpath creates any missing folder levels. An empty path or a failed creation shows the path
    // with native separators, and no server call is made.
    if (klasor.isEmpty() || !QDir().mkpath(klasor)) {
        MesajGoster(QStringLiteral("Belgelerim klasörü bulunamadı; rapor kaydedilemedi.\r\n") +
                        QDir::toNativeSeparators(klasor),
                    mtError, {mbOK}, mbOK);
        return;
    }
    // A failed call is shown as a failure. A report that arrived but was not saved gets the
    // server's text as a warning.
    const Sonuc<AlinanRapor> sonuc = bekle(m_kontrol.raporAl(istek, klasor));
    if (const CallFailure *h = hataMi(sonuc)) {
        showFailure(*h);
        return;
    }
    const AlinanRapor &rapor = std::get<AlinanRapor>(sonuc);
    if (!rapor.kaydedildi) {
        MesajGoster(rapor.hata, mtWarning, {mbOK}, mbOK);
        return;
    }
    // Only a saved file is opened, through the platform's handler for local files.
    platform().openUrl(QUrl::fromLocalFile(rapor.dosya));
}

void Tseccari::aramaKutusunaDon()
{
    // Selecting the text makes the next typing replace the previous search.
    aramaKutusu->selectAll();
    aramaKutusu->setFocus();
}

void Tseccari::showEvent(QShowEvent *event)
{
    DetailWindow::showEvent(event);
    // The screen's free area less 100 pixels each way, 50 pixels in from its corner.
    if (const QScreen *ekran = screen()) {
        const QRect alan = ekran->availableGeometry();
        // For example, an available area of 1920x1040 at (0,0) gives a 1820x940 window at (50,50).
        resize(alan.width() - 100, alan.height() - 100);
        move(alan.left() + 50, alan.top() + 50);
    }
    aramaKutusu->setFocus();
}

bool Tseccari::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Return in the search box starts a search. Returning true keeps the key from the
    // dialog's own Enter handling. Every other key goes on to the base filter.
    if (watched == aramaKutusu && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CarileriAra();
            aramaKutusunaDon();
            return true;
        }
    }
    return DetailWindow::eventFilter(watched, event);
}

} // namespace dorava
