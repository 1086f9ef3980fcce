/*
 * Shows one invoice: a grid page of its lines, a second dataset `alt` for what a separate call
 * returns, a group of header labels, a group of five total labels and two buttons. The constructor
 * only lays these out. FaturaAl fills the grid's dataset and FaturaAltAl fills `alt`, each through
 * `m_kontrol`, and evrakYok judges the two together. EnIyile reads what those fetches left, so it
 * belongs after them: it formats numbers, measures column widths, writes every label and sizes the
 * window to its screen. The nested Satirlar page keeps the measured widths and shares the grid's
 * width out from them on each layout.
 */
#include "account/ayrinti_fatura.h"

#include "account/ayrintietiketi.h"
#include "account/genislikpayi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/bekle.h"
#include "ui/pencere.h"
#include "ui/showfailure.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dorava {

// Builds the list in three runs: shown columns in display order, then 14 hidden at start, then 32
// NotOffered. Text fields go through `metin` and numeric ones through `sayi` or
// GridColumn::number, so a new field must use the helper that matches its kind.
QList<GridColumn> faturaKolonlari()
{
    using enum ColumnVisibility;
    // Field names are plain literals read as Latin-1; visibility defaults to Shown.
    auto metin = [](const char *field, const QString &caption, ColumnVisibility v = Shown) {
        return GridColumn::field(QString::fromLatin1(field), caption, 1, v);
    };
    auto sayi = [](const char *field, const QString &caption, ColumnVisibility v = Shown) {
        return GridColumn::number(QString::fromLatin1(field), caption, 1, v);
    };
    QList<GridColumn> c{
        metin("OEMNO", QStringLiteral("Oem No")),
        metin("STOKADI", QStringLiteral("Açıklama")),
        metin("FINISHKOD", QStringLiteral("Finish Kod")),
        metin("MARKA", QStringLiteral("Marka")),
        metin("MODEL", QStringLiteral("Model")),
        metin("ANAGRUP", QStringLiteral("Ana Grup")),
        metin("BIRIM", QStringLiteral("Birim")),
        sayi("STOKHAR_MIKTAR", QStringLiteral("Miktar")),
        sayi("STOKHAR_TLBIRIMFIYATI", QStringLiteral("Birim Fiyat")),
        sayi("STOKHAR_TLTUTAR", QStringLiteral("Tutar")),
        sayi("STOKHAR_INDIRIM1", QStringLiteral("%İnd1 ")),
        sayi("STOKHAR_INDIRIM2", QStringLiteral("%İnd2")),
        sayi("KDV", QStringLiteral("Kdv")),
        sayi("STOKHAR_TOPLAMINDIRIM", QStringLiteral("İndirim Tutarı")),
        sayi("STOKHAR_TOPLAMMASRAF", QStringLiteral("Masraf Toplamı")),
        sayi("STOKHAR_NETTLBIRIMFIYATI", QStringLiteral("Net Birim Fiyat")),
        sayi("STOKHAR_NETTLTUTAR", QStringLiteral("Net Tutar")),

        // Hidden; the user may show them.
        metin("OZELKOD", QStringLiteral("Özel Kod"), Hidden),
        metin("BARKOD", QStringLiteral("Barkod"), Hidden),
        metin("STOKHAR_HAREKETTARIHI", QStringLiteral("Tarih"), Hidden),
        metin("STOKHAR_HAREKETTIPI2", QStringLiteral("Türü"), Hidden),
        metin("EVRAKNO", QStringLiteral("Evrak No"), Hidden),
        sayi("STOKHAR_TLVERGI", QStringLiteral("Vergi"), Hidden),
        metin("IRSALIYEEVRAKNO", QStringLiteral("İrsaliye No"), Hidden),
        metin("STOKHAR_IRSTARIHI", QStringLiteral("İrsaliye Tarihi"), Hidden),
        metin("SATIRACIKLMASI", QStringLiteral("Açıklama"), Hidden),
        metin("STOKHAR_SAAT", QStringLiteral("Saat"), Hidden),
        sayi("STOKHAR_VADE", QStringLiteral("Vade(Gün)"), Hidden),
        metin("SIPARISEVRAKNO", QStringLiteral("Sipariş EvrakNo"), Hidden),
        metin("SIPARISTARIHI", QStringLiteral("Sipariş Tarihi"), Hidden),
        metin("IRSALIYETIP2", QStringLiteral("İrsaliye Tipi"), Hidden),
    };

    // Never offered.
    for (int i = 3; i <= 8; ++i)
        c << GridColumn::number(QStringLiteral("STOKHAR_INDIRIM%1").arg(i),
                                QStringLiteral("%İnd%1").arg(i), 1, NotOffered);
    // The loop just above adds six columns, STOKHAR_INDIRIM3 to STOKHAR_INDIRIM8, captioned %İnd3
    // to %İnd8. These fourteen NotOffered columns still carry captions.
    c << sayi("STOKHAR_DOVIZBIRIMFIYATI", QStringLiteral("Döviz Birim Fiyat"), NotOffered)
      << sayi("STOKHAR_DOVIZVERGI", QStringLiteral("Döviz Vergi"), NotOffered)
      << sayi("STOKHAR_DOVIZTUTAR", QStringLiteral("Döviz Tutar"), NotOffered)
      << metin("STOKHAR_PARTI", QStringLiteral("Parti"), NotOffered)
      << metin("STOKHAR_BEDEN", QStringLiteral("Beden"), NotOffered)
      << metin("STOKHAR_RENK", QStringLiteral("Renk"), NotOffered)
      << sayi("STOKHAR_MASRAF1", QStringLiteral("%Masraf1"), NotOffered)
      << sayi("STOKHAR_MASRAF2", QStringLiteral("%Masraf2"), NotOffered)
      << sayi("STOKHAR_DOVIZTOPLAMINDIRIM", QStringLiteral("Döviz İndirim Tutar"), NotOffered)
      << sayi("STOKHAR_DOVIZTOPLAMMASRAF", QStringLiteral("Döviz Masraf Tutarı"), NotOffered)
      << sayi("STOKHAR_NETDOVIZBIRIMFIYATI", QStringLiteral("Net Döviz Birim Fiyat"), NotOffered)
      << sayi("STOKHAR_NETDOVIZTUTAR", QStringLiteral("Net Döviz Tutar"), NotOffered)
      << sayi("STOKHAR_KURTL", QStringLiteral("KurTL"), NotOffered)
      << metin("SATICIADI", QStringLiteral("Satıcısı"), NotOffered);
    // Twelve more NotOffered text columns with an empty caption.
    for (const char *field :
         {"SIPARISTIPI", "IRSALIYETIPINO", "STOKCARIKOD", "SUBE_NO", "STOKHAR_CARINO",
          "KUR_KURSIMGE", "URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"})
        c << metin(field, {}, NotOffered);
    return c;
}

// The invoice lines: their columns share out the grid's width from their best fit, so that the
// amounts stay readable and the long descriptions give way when the window is narrow.
class Tayrinti_fatura::Satirlar : public ListPage {
public:
    // Re-measures whenever the user shows or hides a column, so a newly shown column enters the
    // share with its own best width.
    explicit Satirlar(QWidget *parent) : ListPage(QStringLiteral("Evrak Ayrıntısı"), parent)
    {
        connect(grid(), &DataGrid::columnVisibilityChanged, this, [this] { enIyiGenislikler(); });
    }

    // Measures every shown column's best width, then shares the width out.
    void enIyiGenislikler()
    {
        // The widths read back below are taken as the best fits, so bestFit has to run before
        // them.
        grid()->bestFit();
        // Cleared first so that a column hidden since the last measure leaves no stale entry.
        m_enIyi.clear();
        for (int c : grid()->visibleColumns())
            m_enIyi.insert(c, grid()->columnWidth(c));
        paylastir();
    }

protected:
    // Each layout pass reshares from the stored measures without measuring again, so every share
    // starts from the best fits rather than from the widths a previous share left.
    void layoutColumns() override { paylastir(); }

private:
    void paylastir()
    {
        const QList<int> kolonlar = grid()->visibleColumns();
        // A shown column with no stored measure (before the first enIyiGenislikler, for one)
        // starts from its current width. A grid 1000 px wide shares 970 px among the shown
        // columns.
        QList<int> enIyi;
        for (int c : kolonlar)
            enIyi << m_enIyi.value(c, grid()->columnWidth(c));
        // As the proportional fitting does: the grid's width less room for the scroll bar and
        // the row marks (the view's own size may not have followed yet when this runs).
        const QList<int> genislikler = GenislikleriPaylastir(enIyi, grid()->width() - 30);
        // The result is indexed like `kolonlar`, one width per shown column, so both lists must
        // have the same length.
        for (qsizetype i = 0; i < kolonlar.size(); ++i)
            grid()->setColumnWidth(kolonlar[i], genislikler[i]);
    }

    // Best width per grid column index; only enIyiGenislikler sets it.
    QHash<int, int> m_enIyi;
};

// `m_kontrol` is initialised from baglanti(), acilis() and bilgi() once this base is built, so
// every fetch uses the Tekrarli opening given here.
Tayrinti_fatura::Tayrinti_fatura(RemoteConnection &bagc, const TSonucBilgisi &bilgi, QWidget *owner)
    : DetailWindow(bagc, BaglantiAcilisi::Tekrarli, bilgi, owner)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));

    m_satirlar = new Satirlar(this);
    govde()->addWidget(m_satirlar, 1);
    // The page owns the lines dataset and `fatura` only points at it; `alt` is a separate
    // LocalDataset parented to the window.
    fatura = m_satirlar->dataset();
    fatura->setObjectName(QStringLiteral("fatura"));
    alt = new LocalDataset(this);
    alt->setObjectName(QStringLiteral("alt"));

    DataGrid &grid = *m_satirlar->grid();
    grid.setObjectName(QStringLiteral("cxGrid2"));
    grid.setColumns(faturaKolonlari());
    grid.setGridFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13));
    grid.setHeaderHeight(40);
    grid.setRowHeight(30);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(true);
    // A Count summary on OEMNO and a Sum on STOKHAR_MIKTAR; both are shown columns.
    grid.setFooterSummaries({{QStringLiteral("OEMNO"), SummaryKind::Count, {}},
                             {QStringLiteral("STOKHAR_MIKTAR"), SummaryKind::Sum, {}}});

    auto *altPanel = new QHBoxLayout;
    govde()->addLayout(altPanel);

    auto *bilgiler = new QGroupBox(QStringLiteral("Evrak Bilgileri"), this);
    auto *bilgiSatirlari = new QFormLayout(bilgiler);
    // Each call creates the value label, stores it through `label` into the matching member, and
    // adds a row whose caption is that label's buddy.
    auto bilgiSatiri = [&](const QString &caption, QLabel *&label, const char *name) {
        label = degerEtiketi(bilgiler, name, caption);
        auto *baslik = new QLabel(caption, bilgiler);
        baslik->setBuddy(label);
        bilgiSatirlari->addRow(baslik, label);
    };
    bilgiSatiri(QStringLiteral("Tarih:"), _tarih, "_tarih");
    bilgiSatiri(QStringLiteral("Evrak Cinsi:"), _evrakcinsi, "_evrakcinsi");
    bilgiSatiri(QStringLiteral("Temsilci:"), _saticiadi, "_saticiadi");
    bilgiSatiri(QStringLiteral("Evrak No:"), _evrakno, "_evrakno");
    bilgiSatiri(QStringLiteral("Vade (Gün):"), _vadegun, "_vadegun");
    altPanel->addWidget(bilgiler);
    altPanel->addStretch(1);

    // TutarEtiketleri holds references, so tutarGrubuKur writes the five new labels straight into
    // these members.
    auto *tutar = tutarGrubuKur(this, {aratoplaml, indiriml, nettutarl, vergil, geneltoplaml});
    altPanel->addWidget(tutar);

    auto *dugmeler = new QVBoxLayout;
    Kapat = new QPushButton(QStringLiteral("Kapat"), this);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    excelDugmesi = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    excelDugmesi->setObjectName(QStringLiteral("Button2"));
    // With autoDefault off, a focused button does not become the default one that Enter presses.
    for (QPushButton *b : {Kapat, excelDugmesi}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 36);
        dugmeler->addWidget(b);
    }
    dugmeler->addStretch(1);
    altPanel->addLayout(dugmeler);
    connect(Kapat, &QPushButton::clicked, this, &Tayrinti_fatura::KapatClick);
    connect(excelDugmesi, &QPushButton::clicked, this, &Tayrinti_fatura::ExcelKaydetClick);

    setTabOrder(&grid, Kapat);
    setTabOrder(Kapat, excelDugmesi);
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

bool Tayrinti_fatura::FaturaAl(int idno)
{
    return sayfayiDoldur(m_satirlar, m_kontrol.faturaSatirlari(idno));
}

// On failure the error is shown and `alt` keeps whatever it held before.
bool Tayrinti_fatura::FaturaAltAl(int idno)
{
    Sonuc<DatasetResult> satirlar = bekle(m_kontrol.faturaAlt(idno));
    if (const CallFailure *hata = hataMi(satirlar)) {
        showFailure(*hata);
        return false;
    }
    alt->assignFrom(*std::get<DatasetResult>(satirlar));
    return true;
}

// Meaningful only after both fetches, since it judges `fatura` and `alt` together.
bool Tayrinti_fatura::evrakYok() const
{
    return HesapKontrolcusu::evrakYok(*fatura, *alt);
}

// Numbers are formatted before the widths are measured, so the fit is taken on the formatted text.
void Tayrinti_fatura::EnIyile()
{
    FloatAlanlariBicimle(*fatura);
    m_satirlar->enIyiGenislikler();
    etiketleriDoldur();
    if (QScreen *ekran = screen()) {
        const QSize boyut = ekran->geometry().size();
        // Screen less 80 px across and 150 px down, never under 480×360: 1920×1080 gives 1840×930,
        // 500×400 gives 480×360.
        resize(qMax(480, boyut.width() - 80), qMax(360, boyut.height() - 150));
    }
}

void Tayrinti_fatura::etiketleriDoldur()
{
    // `m_baslik` is passed along for an invoice without lines, so setEvrakBasligi has to come
    // before EnIyile to take part.
    const FaturaBilgileri b = HesapKontrolcusu::faturaBilgileri(*fatura, *alt, m_baslik);
    degerYaz(_tarih, b.tarih);
    degerYaz(_evrakcinsi, b.evrakCinsi);
    degerYaz(_saticiadi, b.saticiAdi);
    degerYaz(_evrakno, b.evrakNo);
    degerYaz(_vadegun, b.vadeGun);
    degerYaz(aratoplaml, b.araToplam);
    degerYaz(indiriml, b.indirim);
    degerYaz(nettutarl, b.netTutar);
    degerYaz(vergil, b.vergi);
    degerYaz(geneltoplaml, b.genelToplam);
}

void Tayrinti_fatura::KapatClick()
{
    close();
}

void Tayrinti_fatura::ExcelKaydetClick()
{
    m_satirlar->excelKaydet();
}

} // namespace dorava
