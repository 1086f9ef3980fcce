/*
 * Shows an account's ageing as a group box: a stacked bar chart, one button per band, figures, and
 * two save buttons. goster loads a Yaslandirma and temizle empties the panel; m_dolu tells the
 * other slots whether there is anything to act on. A click on a bar or on a band button goes
 * through dilimSec, which toggles m_secili and emits filtreDegisti. secimiGoster keeps the
 * buttons' checked state equal to m_secili. The widgets are built in a fixed order in the
 * constructor, because rakamlariKur takes the row layout from the box and temizle writes into
 * widgets that the build creates.
 */
#include "account/hesapozetipaneli.h"

#include "account/hesapozetidisa.h"
#include "account/hesapozetipdf.h"
#include "grid/gridhelpers.h"
#include "ui/erisilebilirlik.h"
#include "ui/errorreport.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace dorava {

namespace {

const QString kUyariRengi = QStringLiteral("color: #b71c1c; font-weight: bold;");

// A file name with `uzanti` in place of whatever extension was chosen.
QString uzantili(QString dosya, const QString &uzanti)
{
    // Only a dot after the last slash counts as an extension, so "/a.b/rapor" becomes
    // "/a.b/rapor.pdf" and "/x/rapor.xls" becomes "/x/rapor.pdf".
    const qsizetype bolu = dosya.lastIndexOf(QLatin1Char('/'));
    const qsizetype nokta = dosya.lastIndexOf(QLatin1Char('.'));
    if (nokta > bolu)
        dosya.truncate(nokta);
    return dosya + uzanti;
}

QString dosyaSor(QWidget *sahip, const QString &filtre)
{
    // Uses Qt's own dialog and asks nothing before overwriting; a cancel, or no file picked, gives
    // an empty name.
    QFileDialog dialog(sahip);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filtre);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setWindowTitle(QStringLiteral("Farklı Kaydet"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

HesapOzetiPaneli::HesapOzetiPaneli(QWidget *parent) : QGroupBox(QStringLiteral("Hesap Özeti"), parent)
{
    setObjectName(QStringLiteral("hesapozeti"));
    // The box's row layout is made first; rakamlariKur finds it again through layout().
    auto *satir = new QHBoxLayout(this);
    satir->setContentsMargins(6, 4, 6, 4);
    grafigiKur();
    satir->addWidget(m_grafik, 3);
    rakamlariKur();
    // Starts empty and disabled until goster is called.
    temizle();
}

void HesapOzetiPaneli::grafigiKur()
{
    auto *seri = new QStackedBarSeries;
    QStringList adlar;
    for (int d = 0; d < kDilimSayisi; ++d)
        adlar << dilimAdi(YasDilimi(d));
    // One set per band, each with its own value only, so that every band has its colour and a
    // click says which band it was.
    for (int d = 0; d < kDilimSayisi; ++d) {
        // A set holds one zero value for every band; goster later fills only the value at this
        // set's own index, so each category stacks just one coloured bar.
        auto *kume = new QBarSet(adlar[d]);
        for (int i = 0; i < kDilimSayisi; ++i)
            kume->append(0);
        kume->setColor(dilimRengi(YasDilimi(d)));
        kume->setBorderColor(dilimRengi(YasDilimi(d)).darker(130));
        // The index a click reports is the category, which is the band's number.
        connect(kume, &QBarSet::clicked, this, [this](int i) { dilimSec(YasDilimi(i)); });
        seri->append(kume);
    }
    seri->setBarWidth(0.7);
    auto *grafik = new QChart;
    grafik->addSeries(seri);
    grafik->legend()->hide();
    grafik->setMargins(QMargins(2, 2, 2, 2));
    grafik->setBackgroundRoundness(0);
    auto *kategoriler = new QBarCategoryAxis;
    kategoriler->append(adlar);
    grafik->addAxis(kategoriler, Qt::AlignBottom);
    seri->attachAxis(kategoriler);
    auto *tutarlar = new QValueAxis;
    // The axis labels show whole lira.
    tutarlar->setLabelFormat(QStringLiteral("%.0f"));
    grafik->addAxis(tutarlar, Qt::AlignLeft);
    seri->attachAxis(tutarlar);
    m_grafik = new QChartView(grafik, this);
    m_grafik->setObjectName(QStringLiteral("yaslandirmaGrafigi"));
    m_grafik->setRenderHint(QPainter::Antialiasing);
    m_grafik->setMinimumSize(360, 150);
    m_grafik->setMaximumHeight(190);
    // The chart is drawn on the view's viewport, which a screen reader meets as a part of its
    // own. The figures beside it say in words what the bars show.
    simgeyiAdlandir(m_grafik, QStringLiteral("Borç yaşlandırma grafiği"));
    // The viewport is the object a screen reader meets, so it gets the same name as the view.
    m_grafik->viewport()->setAccessibleName(m_grafik->accessibleName());
}

void HesapOzetiPaneli::rakamlariKur()
{
    auto *dilimKutusu = new QVBoxLayout;
    dilimKutusu->setSpacing(2);
    for (int d = 0; d < kDilimSayisi; ++d) {
        auto *dugme = new QPushButton(this);
        dugme->setObjectName(QStringLiteral("dilim%1").arg(d));
        // Clicking a checkable button flips it by itself; dilimSec then calls secimiGoster, which
        // sets every button back to what m_secili says.
        dugme->setCheckable(true);
        dugme->setFlat(true);
        dugme->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"
                                            " border-left: 6px solid %1;")
                                 .arg(dilimRengi(YasDilimi(d)).name()));
        dugme->setToolTip(QStringLiteral("Ekstrede yalnız bu dilimin belgelerini göster"));
        connect(dugme, &QPushButton::clicked, this, [this, d] { dilimSec(YasDilimi(d)); });
        dilimKutusu->addWidget(dugme);
        m_dilimler[d] = dugme;
    }
    dilimKutusu->addStretch();

    auto *rakamlar = new QGridLayout;
    rakamlar->setVerticalSpacing(2);
    const auto ekle = [&](QLabel *&deger, const QString &ad, const QString &baslik) {
        auto *baslikEtiketi = new QLabel(baslik, this);
        deger = new QLabel(this);
        deger->setObjectName(ad);
        deger->setTextInteractionFlags(Qt::TextSelectableByMouse);
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Sized for a value of this length, so amounts up to hundreds of millions of lira do not
        // widen the grid.
        deger->setMinimumWidth(deger->fontMetrics().horizontalAdvance(
            QStringLiteral("000.000.000,00 TL")));
        degerEtiketiYap(deger, baslik, baslikEtiketi);
        const int r = rakamlar->rowCount();
        rakamlar->addWidget(baslikEtiketi, r, 0);
        rakamlar->addWidget(deger, r, 1);
    };
    ekle(m_toplamAcik, QStringLiteral("toplamAcik"), QStringLiteral("Toplam Açık Borç:"));
    ekle(m_vadesiGecmis, QStringLiteral("vadesiGecmis"), QStringLiteral("Vadesi Geçmiş:"));
    ekle(m_enEskiGecikmis, QStringLiteral("enEskiGecikmis"), QStringLiteral("En Eski Gecikmiş:"));
    ekle(m_alacakFazlasi, QStringLiteral("alacakFazlasi"), QStringLiteral("Alacak Fazlası:"));
    m_vadeBilgisi = new QLabel(this);
    m_vadeBilgisi->setObjectName(QStringLiteral("vadeBilgisi"));
    m_vadeBilgisi->setWordWrap(true);
    // The term line spans both columns, and the stretch row after it keeps the figures at the top.
    rakamlar->addWidget(m_vadeBilgisi, rakamlar->rowCount(), 0, 1, 2);
    rakamlar->setRowStretch(rakamlar->rowCount(), 1);
    rakamlar->setColumnStretch(1, 1);

    auto *dugmeler = new QVBoxLayout;
    m_excel = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    m_excel->setObjectName(QStringLiteral("hesapOzetiExcel"));
    m_pdf = new QPushButton(QStringLiteral("PDF Kaydet"), this);
    m_pdf->setObjectName(QStringLiteral("hesapOzetiPdf"));
    connect(m_excel, &QPushButton::clicked, this, [this] { excelKaydet(); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { pdfKaydet(); });
    dugmeler->addWidget(m_excel);
    dugmeler->addWidget(m_pdf);
    dugmeler->addStretch();

    // This is the layout the constructor made; the button column and the figures are added after
    // the chart.
    auto *satir = static_cast<QHBoxLayout *>(layout());
    satir->addLayout(dilimKutusu, 2);
    satir->addLayout(rakamlar, 2);
    satir->addLayout(dugmeler);
}

void HesapOzetiPaneli::goster(const Yaslandirma &yas, const QString &cariAdi, bool vadeBilinir)
{
    m_yas = yas;
    m_cariAdi = cariAdi;
    m_dolu = true;
    // A new ageing starts with no band selected; filtreDegisti is not emitted here.
    m_secili.reset();

    // The only series, added in grafigiKur.
    auto *seri = static_cast<QStackedBarSeries *>(m_grafik->chart()->series().constFirst());
    const QList<QBarSet *> kumeler = seri->barSets();
    for (int d = 0; d < kDilimSayisi; ++d)
        kumeler[d]->replace(d, double(yas.dilimler[d]) / 100.0);
    const Kurus enBuyuk = *std::max_element(yas.dilimler.begin(), yas.dilimler.end());
    auto *eksen = static_cast<QValueAxis *>(m_grafik->chart()->axes(Qt::Vertical).constFirst());
    // Leaves a tenth of headroom above the tallest band, and at least 1 lira, so all-zero bands
    // still give a range: for example a largest band of 500000 kuruş gives 5500 before the axis
    // rounds it.
    eksen->setRange(0, qMax(1.0, double(enBuyuk) / 100.0 * 1.1));
    eksen->applyNiceNumbers();

    for (int d = 0; d < kDilimSayisi; ++d) {
        m_dilimler[d]->setText(dilimAdi(YasDilimi(d)) + QStringLiteral(": ") +
                               paraMetni(yas.dilimler[d]));
        // A band with no amount cannot be picked as a filter.
        m_dilimler[d]->setEnabled(yas.dilimler[d] > 0);
    }
    m_toplamAcik->setText(paraMetni(yas.toplamAcik));
    m_vadesiGecmis->setText(paraMetni(yas.vadesiGecmis));
    m_vadesiGecmis->setStyleSheet(yas.vadesiGecmis > 0 ? kUyariRengi : QString());
    if (const auto eski = yas.enEskiGecikmis())
        m_enEskiGecikmis->setText(QStringLiteral("%1 (%2 gün)")
                                      .arg(eski->hareket.evrak.trimmed())
                                      .arg(eski->gecikmeGun));
    else
        m_enEskiGecikmis->setText(QStringLiteral("Yok"));
    m_alacakFazlasi->setText(paraMetni(yas.alacakFazlasi));
    // With an unknown term the ageing used 0 days, so the panel says the debts were taken as due
    // on their document date.
    m_vadeBilgisi->setText(vadeBilinir
                               ? QStringLiteral("Vade: %1 gün").arg(yas.vadeGun)
                               : QStringLiteral("Vade bilgisi alınamadı; borçlar belge "
                                                "tarihinde vadeli sayıldı."));
    m_excel->setEnabled(true);
    m_pdf->setEnabled(true);
    secimiGoster();
}

void HesapOzetiPaneli::temizle()
{
    m_yas = Yaslandirma{};
    // With m_dolu false, dilimSec and both save slots do nothing.
    m_dolu = false;
    m_secili.reset();
    auto *seri = static_cast<QStackedBarSeries *>(m_grafik->chart()->series().constFirst());
    // Every value of every set is set back to zero, not only the diagonal that goster fills.
    for (QBarSet *kume : seri->barSets())
        for (int i = 0; i < kume->count(); ++i)
            kume->replace(i, 0);
    for (int d = 0; d < kDilimSayisi; ++d) {
        m_dilimler[d]->setText(dilimAdi(YasDilimi(d)));
        m_dilimler[d]->setEnabled(false);
    }
    for (QLabel *l : {m_toplamAcik, m_vadesiGecmis, m_enEskiGecikmis, m_alacakFazlasi,
                      m_vadeBilgisi})
        l->clear();
    m_vadesiGecmis->setStyleSheet(QString());
    m_excel->setEnabled(false);
    m_pdf->setEnabled(false);
    secimiGoster();
}

void HesapOzetiPaneli::dilimSec(YasDilimi dilim)
{
    if (!m_dolu)
        return;
    // Picking the selected band again clears the filter; a band with no amount leaves the
    // selection as it was.
    if (m_secili == dilim)
        m_secili.reset();
    else if (m_yas.dilimler[int(dilim)] > 0)
        m_secili = dilim;
    secimiGoster();
    // Emitted on every call while the panel is filled, even when the selection did not change.
    emit filtreDegisti(m_secili);
}

void HesapOzetiPaneli::secimiGoster()
{
    for (int d = 0; d < kDilimSayisi; ++d)
        m_dilimler[d]->setChecked(m_secili && int(*m_secili) == d);
}

QString HesapOzetiPaneli::excelKaydet()
{
    if (!m_dolu)
        return {};
    const QString secilen = dosyaSor(this, QStringLiteral("Excel (*.xls*)"));
    if (secilen.isEmpty())
        return {};
    // The chosen name goes through excelDosyaAdi before it is written.
    const QString dosya = excelDosyaAdi(secilen);
    try {
        hesapOzetiniExceleYaz(dosya, m_yas);
    } catch (const std::exception &e) {
        // The writer throws with a Turkish text naming the file; it is shown and an empty name is
        // returned, as on a cancel.
        ReportError(QString::fromUtf8(e.what()));
        return {};
    }
    return dosya;
}

QString HesapOzetiPaneli::pdfKaydet()
{
    if (!m_dolu)
        return {};
    const QString secilen = dosyaSor(this, QStringLiteral("PDF (*.pdf)"));
    if (secilen.isEmpty())
        return {};
    // The file is always written with the .pdf extension, whatever was typed.
    const QString dosya = uzantili(secilen, QStringLiteral(".pdf"));
    // An empty text means the PDF was written.
    const QString hata = hesapOzetiPdfYaz(dosya, m_yas, m_cariAdi);
    if (!hata.isEmpty()) {
        ReportError(hata);
        return {};
    }
    return dosya;
}

} // namespace dorava
