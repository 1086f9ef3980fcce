/*
 * Shows one collection document: a grid of its rows, whose headers are the field names, and three
 * buttons, of which "PDF Al" starts hidden. TahsilatAl fills `TAH` and keeps the receipt number,
 * showing "PDF Al" only when that number is positive. belgeyazClick then makes sure the documents
 * folder exists, names the file with DekontDosyasi, has `m_kontrol` fetch and save the receipt
 * there, and opens the file. Each failing step shows a message and stops.
 */
#include "account/ayrinti_tahsilat.h"

#include "account/ayrintietiketi.h"
#include "account/dekont.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "platform/platform.h"
#include "ui/bekle.h"
#include "ui/mesajgoster.h"
#include "ui/pencere.h"
#include "ui/showfailure.h"

#include <QDir>
#include <QPushButton>
#include <QUrl>

namespace dorava {

// Tutar, KurTL and Döviz Tutar are numeric columns; the rest are text.
QList<GridColumn> tahsilatKolonlari()
{
    using enum ColumnVisibility;
    auto kolon = [](const QString &field, ColumnVisibility v = Shown) {
        return GridColumn::field(field, {}, 1, v);
    };
    return {
        kolon(QStringLiteral("Tarih")),
        kolon(QStringLiteral("Türü")),
        kolon(QStringLiteral("Cins")),
        kolon(QStringLiteral("Vade")),
        GridColumn::number(QStringLiteral("Tutar"), {}, 1),
        kolon(QStringLiteral("Açıklama")),
        kolon(QStringLiteral("EvrakNo"), Hidden),
        kolon(QStringLiteral("Ref"), Hidden),
        kolon(QStringLiteral("Saat"), Hidden),
        kolon(QStringLiteral("Kur"), NotOffered),
        GridColumn::number(QStringLiteral("KurTL"), {}, 1, NotOffered),
        GridColumn::number(QStringLiteral("Döviz Tutar"), {}, 1, NotOffered),
    };
}

Tayrinti_tahsilat::Tayrinti_tahsilat(RemoteConnection &bagc, const TSonucBilgisi &bilgi,
                                     QWidget *owner)
    : DetailWindow(bagc, BaglantiAcilisi::Tekrarli, bilgi, owner)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
    // The window's designed size; it does not follow the screen.
    resize(900, 380);

    m_satirlar = addListPage(QStringLiteral("Evrak Ayrıntı"));
    TAH = m_satirlar->dataset();
    TAH->setObjectName(QStringLiteral("TAH"));
    DataGrid &grid = *m_satirlar->grid();
    grid.setObjectName(QStringLiteral("cxGrid2"));
    grid.setColumns(tahsilatKolonlari());
    grid.setGridFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13));
    grid.setHeaderHeight(40);
    grid.setRowHeight(30);
    grid.setIncrementalSearch(true);
    grid.setFilterButtonsVisible(true);
    grid.setGroupPanelVisible(false);
    grid.setFooterVisible(false);

    belgeyaz = addButton(QStringLiteral("PDF Al"), "belgeyaz");
    belgeyaz->setVisible(false);
    excelDugmesi = addButton(QStringLiteral("Excel Kaydet"), "Button2");
    Kapat = addButton(QStringLiteral("Kapat"), "Kapat");
    for (QPushButton *b : {belgeyaz, excelDugmesi, Kapat})
        b->setMinimumSize(120, 36);
    connect(belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
    connect(excelDugmesi, &QPushButton::clicked, this, &Tayrinti_tahsilat::ExcelKaydetClick);
    connect(Kapat, &QPushButton::clicked, this, &Tayrinti_tahsilat::KapatClick);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

bool Tayrinti_tahsilat::TahsilatAl(int idno)
{
    const TahsilatCagrisi cagri = m_kontrol.tahsilat(idno);
    const bool alindi = sayfayiDoldur(m_satirlar, cagri.satirlar);
    // `dekontNo` is dereferenced only after a successful fetch; a failed one sets 0 and hides "PDF
    // Al".
    m_sirano = alindi ? *cagri.dekontNo : 0;
    belgeyaz->setVisible(m_sirano > 0);
    return alindi;
}

bool Tayrinti_tahsilat::evrakYok() const
{
    // Only `TAH` decides; there is no second dataset here.
    return TAH->IsEmpty();
}

void Tayrinti_tahsilat::EnIyile()
{
    // No resize here: the size set in the constructor stays.
    FloatAlanlariBicimle(*TAH);
    m_satirlar->grid()->bestFit();
}

void Tayrinti_tahsilat::belgeyazClick()
{
    // Guards a click when no receipt number is held.
    if (m_sirano <= 0)
        return;
    const QString klasor = platform().documentsFolder();
    // mkpath creates the folder and any missing parents. An empty path or a failed creation is
    // reported with the path, and nothing is fetched.
    if (klasor.isEmpty() || !QDir().mkpath(klasor)) {
        MesajGoster(QStringLiteral("Belgelerim klasörü bulunamadı; dekont kaydedilemedi.\r\n") +
                        QDir::toNativeSeparators(klasor),
                    mtError, {mbOK}, mbOK);
        return;
    }
    const QString dosya = DekontDosyasi(klasor, m_sirano);

    // The receipt comes over the window's connection with one plain open; a connection that
    // cannot be opened is reported with its own text by the call.
    const Sonuc<DekontSonucu> kayit = bekle(m_kontrol.dekontuKaydet(m_sirano, dosya));
    if (const CallFailure *hata = hataMi(kayit)) {
        showFailure(*hata);
        return;
    }
    const DekontSonucu &sonuc = std::get<DekontSonucu>(kayit);
    // The call returned but the save did not happen: its own text is shown and no file is opened.
    if (!sonuc.kaydedildi) {
        MesajGoster(sonuc.hata, mtWarning, {mbOK}, mbOK);
        return;
    }
    // Reached only after a saved receipt.
    platform().openUrl(QUrl::fromLocalFile(dosya));
}

void Tayrinti_tahsilat::KapatClick()
{
    close();
}

void Tayrinti_tahsilat::ExcelKaydetClick()
{
    m_satirlar->excelKaydet();
}

} // namespace dorava
