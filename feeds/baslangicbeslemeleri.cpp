#include "feeds/baslangicbeslemeleri.h"

#include "feeds/bannerresmi.h"
#include "feeds/ticker/smoothticker.h"
#include "feeds/webadresi.h"
#include "remote/servermethods.h"
#include "session/settings.h"
#include "ui/async.h"
#include "ui/baglantiac.h"
#include "ui/mesajgoster.h"
#include "ui/sessioncontext.h"

namespace dorava {

namespace {

// Closes a connection however its call ends.
struct Kapanis {
    RemoteConnection &baglanti;
    ~Kapanis() { baglanti.Close(); }
};

} // namespace

BaslangicBeslemeleri::BaslangicBeslemeleri(const SessionContext &oturum, TSmoothTicker *kayanyazi,
                                           BannerResmi *banner, BalonYazici balonlariYaz)
    : m_kayanYaziBaglantisi(oturum.clone()), m_bannerBaglantisi(oturum.clone()),
      m_balonBaglantisi(oturum.clone()), m_kopya(oturum.snapshot()),
      m_webRoot(programSettings().webRoot), m_kayanyazi(kayanyazi), m_banner(banner),
      m_balonlariYaz(std::move(balonlariYaz)),
      m_tickerResimleri(std::make_shared<TickerResimDeposu>()),
      m_pencereGitti(std::make_shared<std::atomic<bool>>(false))
{
    for (QObject *control : {static_cast<QObject *>(kayanyazi), static_cast<QObject *>(banner)})
        if (control)
            QObject::connect(control, &QObject::destroyed,
                             [gitti = m_pencereGitti] { gitti->store(true); });
    if (kayanyazi) {
        kayanyazi->OnImage = [resimler = m_tickerResimleri](TSmoothTicker *, const QString &uri,
                                                            QImage &image) {
            std::lock_guard lock(resimler->lock);
            image = resimler->resimler.value(uri);
        };
    }
}

BaslangicBeslemeleri::~BaslangicBeslemeleri() = default;

bool BaslangicBeslemeleri::baglan(RemoteConnection &baglanti)
{
    if (pencereGitti())
        return false;
    if (BaglantiAc(baglanti, false))
        return true;
    std::lock_guard kilit(m_mesajKilidi);
    if (pencereGitti())
        return false;
    Synchronize([this] {
        if (!pencereGitti())
            MesajGoster(kBaglantiKurulamiyor, mtError, {mbOK}, mbOK);
    });
    return false;
}

void BaslangicBeslemeleri::KayanYaziAl()
{
    RemoteConnection &baglanti = *m_kayanYaziBaglantisi;
    if (!baglan(baglanti))
        return;
    QString metin;
    {
        Kapanis kapanis{baglanti};
        TServerMethods1Client client(baglanti);
        metin = client.KayanYaziGetir();
    }
    const bool bos = KayanYaziBos(metin);
    if (!bos) {
        WebResimleri resimler = WebResimleriniAl(m_webRoot, KayanYaziResimleri(metin));
        std::lock_guard lock(m_tickerResimleri->lock);
        m_tickerResimleri->resimler = std::move(resimler);
    }
    // A window gone meanwhile may be a program ending: nothing more is handed over.
    if (pencereGitti())
        return;
    Queue([kayanyazi = m_kayanyazi, metin, bos] {
        if (!kayanyazi)
            return;
        kayanyazi->SetActive(false);
        kayanyazi->Items().Clear();
        if (!bos) {
            // The whole text as it came, one item: it is not split, nor trimmed.
            TTickerItem *item = kayanyazi->Items().Add();
            item->SetText(metin);
            kayanyazi->Items().Items(0)->SetStyle(tsHTML);
        }
        kayanyazi->SetActive(true);
    });
}

void BaslangicBeslemeleri::BannerREsimAl()
{
    RemoteConnection &baglanti = *m_bannerBaglantisi;
    if (!baglan(baglanti))
        return;
    QByteArray gif;
    try {
        Kapanis kapanis{baglanti};
        TServerMethods1Client client(baglanti);
        qint64 boy = 0;
        ByteStream akis = client.BannerResimVer(boy);
        if (boy == 0 || boy > kBannerEnBuyukBoy || !AkisAl(akis, boy, gif) || !BannerDenetle(gif))
            return;
    } catch (const std::exception &) {
        return; // no banner, and nothing to tell the user
    }
    if (pencereGitti())
        return;
    Queue([banner = m_banner, gif] {
        if (banner)
            banner->resimYukle(gif);
    });
}

void BaslangicBeslemeleri::BalonYaz()
{
    RemoteConnection &baglanti = *m_balonBaglantisi;
    if (!baglan(baglanti))
        return;
    DatasetResult sayilar;
    {
        Kapanis kapanis{baglanti};
        TServerMethods1Client client(baglanti);
        sayilar = client.BalonGetir(KopyaVer(m_kopya));
    }
    // Row after row, each readable count over the one before: the last row wins. One hand-over
    // for all of them, so a server that sends thousands of rows does not hold the window up.
    BalonYazilari yazilar;
    for (int row = 0; row < sayilar->RecordCount(); ++row) {
        const BalonYazilari satir = BalonSatiri(*sayilar, row);
        for (size_t i = 0; i < satir.size(); ++i)
            if (satir[i])
                yazilar[i] = satir[i];
    }
    if (sayilar->RecordCount() == 0 || pencereGitti())
        return;
    Queue([yaz = m_balonlariYaz, yazilar, gitti = m_pencereGitti] {
        if (yaz && !gitti->load())
            yaz(yazilar);
    });
}

} // namespace dorava
