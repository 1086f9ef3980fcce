/*
 * Shows one order: a line grid set up by SiparisSatirGridiAyarla and, below it, a SiparisDipPaneli
 * holding the totals, the footer and four buttons. SiparisAyrintiAl fills `sepet` and SiparisDipAl
 * fills `asagi`. SepetHesapla then totals every line, shows the result and calls DipGoster, which
 * shows `asagi` and sizes the window. "Tekrar Sipariş" only sets a flag and closes, leaving the
 * opener to act on tekrarSiparisIstendi.
 */
#include "account/ayrinti_siparis.h"

#include "account/ayrintietiketi.h"
#include "account/siparisdippaneli.h"
#include "account/siparissatirkolonlari.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "quickorder/listeyekaydet.h"
#include "ui/bekle.h"
#include "ui/pencere.h"
#include "ui/showfailure.h"

#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace dorava {

Tayrinti_siparis::Tayrinti_siparis(RemoteConnection &bagc, const TSonucBilgisi &bilgi,
                                   QWidget *owner)
    : DetailWindow(bagc, BaglantiAcilisi::Tekrarli, bilgi, owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));

    m_satirlar = new SiparisSatirSayfasi(QStringLiteral("Sipariş Ayrıntısı"), false, this);
    govde()->addWidget(m_satirlar, 1);
    sepet = m_satirlar->dataset();
    sepet->setObjectName(QStringLiteral("sepet"));
    DataGrid &grid = *m_satirlar->grid();
    grid.setObjectName(QStringLiteral("cxGrid2"));
    SiparisSatirGridiAyarla(grid, SiparisSatirGridi::Ayrinti);

    m_dip = new SiparisDipPaneli(this);
    govde()->addWidget(m_dip);
    connect(m_dip->kapatDugmesi(), &QPushButton::clicked, this, &Tayrinti_siparis::KapatClick);
    connect(m_dip->excelDugmesi(), &QPushButton::clicked, this,
            &Tayrinti_siparis::ExcelKaydetClick);
    connect(m_dip->dugmeEkle(QStringLiteral("Tekrar Sipariş"), "TekrarSiparis"),
            &QPushButton::clicked, this, &Tayrinti_siparis::TekrarSiparisClick);
    connect(m_dip->dugmeEkle(QStringLiteral("Listeye Kaydet"), "ListeyeKaydet"),
            &QPushButton::clicked, this, &Tayrinti_siparis::ListeyeKaydetClick);
    setTabOrder(&grid, m_dip);
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

bool Tayrinti_siparis::SiparisAyrintiAl(int idno)
{
    return sayfayiDoldur(m_satirlar, m_kontrol.siparisSatirlari(idno));
}

bool Tayrinti_siparis::SiparisDipAl(int idno)
{
    // On failure the error is shown and `asagi` keeps what it held.
    const Sonuc<SiparisDipBilgisi> dip = bekle(m_kontrol.siparisDip(idno));
    if (const CallFailure *hata = hataMi(dip)) {
        showFailure(*hata);
        return false;
    }
    asagi = std::get<SiparisDipBilgisi>(dip);
    return true;
}

bool Tayrinti_siparis::siparisYok() const
{
    return HesapKontrolcusu::siparisYok(*sepet, asagi);
}

void Tayrinti_siparis::SepetHesapla()
{
    // All lines count, whatever is selected; the result stays in `m_toplam` for toplam().
    m_toplam = dorava::SepetHesapla(*sepet, SatirSecimi::TumSatirlar);
    m_dip->ToplamGoster(m_toplam);
    DipGoster();
}

void Tayrinti_siparis::DipGoster()
{
    m_dip->DipGoster(asagi.dip, true);
    if (QScreen *ekran = screen()) {
        const QSize boyut = ekran->geometry().size();
        // Screen less 100 px across and 150 px down, at least 480×360: 1366×768 gives 1266×618.
        resize(qMax(480, boyut.width() - 100), qMax(360, boyut.height() - 150));
    }
}

const LocalDataset &Tayrinti_siparis::satirlar() const
{
    return *sepet;
}

void Tayrinti_siparis::KapatClick()
{
    close();
}

void Tayrinti_siparis::TekrarSiparisClick()
{
    m_tekrar = true;
    close();
}

QList<QPair<QString, double>> Tayrinti_siparis::kodlarVeMiktarlar() const
{
    QList<QPair<QString, double>> out;
    const int kod = sepet->fieldIndex(u"BARKOD");
    const int miktar = sepet->fieldIndex(u"MIKTAR");
    // Without either field the result is empty rather than partial.
    if (kod < 0 || miktar < 0)
        return out;
    for (int r = 0; r < sepet->RecordCount(); ++r) {
        // A code of only spaces trims to empty, and its line is skipped.
        const QString k = sepet->text(r, kod).trimmed();
        if (!k.isEmpty())
            out.append({k, sepet->number(r, miktar)});
    }
    return out;
}

void Tayrinti_siparis::ListeyeKaydetClick()
{
    QList<ListeKalemi> kalemler;
    for (const auto &[kod, miktar] : kodlarVeMiktarlar()) {
        // Only quantities of at least 1 go to the list, rounded to whole units: 0.5 is dropped,
        // 2.6 becomes 3.
        if (miktar >= 1)
            kalemler.append({kod, std::round(miktar), QString()});
    }
    listeyeKaydet(this, bilgi().ADI, kalemler);
}

void Tayrinti_siparis::ExcelKaydetClick()
{
    m_satirlar->excelKaydet();
}

} // namespace dorava
