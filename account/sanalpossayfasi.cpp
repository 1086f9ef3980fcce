#include "account/sanalpossayfasi.h"

#include "account/sanalposadresi.h"
#include "platform/platform.h"
#include "session/settings.h"
#include "session/webhelpers.h"
#include "ui/bekle.h"
#include "ui/mesajgoster.h"
#include "ui/sekmegosterimi.h"
#include "ui/sessioncontext.h"

namespace dorava {

SanalposSayfasi::SanalposSayfasi(SessionContext &oturum, QWidget *parent)
    : QWidget(parent), m_context(&oturum), m_kontrol(CagriKaynagi(oturum))
{
    setObjectName(QStringLiteral("sanalpos"));
}

void SanalposSayfasi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sekmeGosteriminiBildir(this, event, [this] { sanalposShow(); });
}

QString SanalposSayfasi::CariDurumAl()
{
    if (!m_context)
        return {};
    const Sonuc<QString> bakiye = bekle(m_kontrol.cariDurum());
    // Every failure reads as "no balance"; the caller says so once.
    if (hataMi(bakiye))
        return {};
    return std::get<QString>(bakiye);
}

void SanalposSayfasi::sanalposShow()
{
    if (!m_context)
        return;
    const QString bakiye = CariDurumAl();
    if (bakiye.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"), mtError,
                    {mbOK}, mbOK);
        emit stokListesineDon();
        return;
    }
    const TSonucBilgisi &sbilgi = m_context->sbilgi();
    const QString adres =
        SanalposAdresi(programSettings().paymentRoot, sbilgi.CARINO, sbilgi.CariAdi, bakiye);

    // As the program has always done: an Internet Explorer that reports version 150 or more
    // (no real one does; an absent one reports 0) opens nothing and says nothing.
    if (IeSurumuAl() >= 150)
        return;
    const QString chrome = ChromeYoluBul().trimmed();
    if (chrome.isEmpty()) {
        MesajGoster(QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\n"
                                   "Lütfen Windows'u güncelleyiniz"),
                    mtWarning, {mbOK}, mbOK);
        return;
    }
    platform().startProgram(chrome, {QStringLiteral("--start-maximized"), adres});
}

} // namespace dorava
