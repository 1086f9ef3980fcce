/*
 * Runs the three start-up loads on workers and hands their results to the user-interface thread.
 * Each loader goes through cevap, which blocks its worker on the call's future, shows the
 * connection message when the server cannot be reached, and gives back any other outcome. Failures
 * of the ticker and count calls go to hatayiBildir; banner failures are dropped. The shared flag
 * m_pencereGitti, set when the ticker or banner is destroyed, is checked before each call, before
 * each hand-over and again inside the queued lambdas, because a control can go between any two of
 * those points.
 */
#include "feeds/baslangicbeslemeleri.h"

#include "feeds/bannerresmi.h"
#include "feeds/ticker/smoothticker.h"
#include "session/settings.h"
#include "ui/async.h"
#include "ui/mesajgoster.h"
#include "ui/sessioncontext.h"
#include "ui/showfailure.h"

namespace dorava {

// m_kontrol is built from *m_baglanti and m_kopya, so both must be declared before it; members are
// initialised in declaration order, not in the order of this list.
BaslangicBeslemeleri::BaslangicBeslemeleri(const SessionContext &oturum, TSmoothTicker *kayanyazi,
                                           BannerResmi *banner, BalonYazici balonlariYaz)
    : m_baglanti(oturum.clone()), m_kopya(oturum.snapshot()),
      m_kontrol(CagriKaynagi(*m_baglanti, BaglantiAcilisi::Tekrarli, m_kopya)),
      m_webRoot(programSettings().webRoot), m_kayanyazi(kayanyazi), m_banner(banner),
      m_balonlariYaz(std::move(balonlariYaz)),
      m_tickerResimleri(std::make_shared<TickerResimDeposu>()),
      m_pencereGitti(std::make_shared<std::atomic<bool>>(false))
{
    // Both controls set the same flag, so whichever is destroyed first marks the window gone. The
    // lambda holds its own copy of the shared flag, so it stays valid after the loaders are
    // destroyed.
    for (QObject *control : {static_cast<QObject *>(kayanyazi), static_cast<QObject *>(banner)})
        if (control)
            QObject::connect(control, &QObject::destroyed,
                             [gitti = m_pencereGitti] { gitti->store(true); });
    if (kayanyazi) {
        // The handler captures the shared store rather than this, so it keeps working after the
        // loaders are gone.
        kayanyazi->OnImage = [resimler = m_tickerResimleri](TSmoothTicker *, const QString &uri,
                                                            QImage &image) {
            // The lock keeps this read from overlapping KayanYaziAl replacing the store on a
            // worker.
            std::lock_guard lock(resimler->lock);
            image = resimler->resimler.value(uri);
        };
    }
}

BaslangicBeslemeleri::~BaslangicBeslemeleri() = default;

template <class T>
std::optional<Sonuc<T>> BaslangicBeslemeleri::cevap(const std::function<QFuture<Sonuc<T>>()> &cagri)
{
    // Checked before the call, so no connection is opened once the window has gone.
    if (pencereGitti())
        return std::nullopt;
    // result() blocks this worker until the call has ended.
    Sonuc<T> sonuc = cagri().result();
    const CallFailure *hata = hataMi(sonuc);
    if (!hata || hata->kind != FailureKind::Unreachable)
        return sonuc;
    // Held across the message, so a second loader that also failed waits here until the first has
    // shown its message.
    std::lock_guard kilit(m_mesajKilidi);
    // Checked again after the wait: the window may have closed while another loader's message was
    // up.
    if (pencereGitti())
        return std::nullopt;
    Synchronize([this] {
        if (!pencereGitti())
            MesajGoster(kBaglantiKurulamiyor, mtError, {mbOK}, mbOK);
    });
    return std::nullopt;
}

void BaslangicBeslemeleri::hatayiBildir(const CallFailure &hata)
{
    if (pencereGitti())
        return;
    // The failure is copied into the lambda. The flag is read again on the user-interface thread,
    // because the window may go between queueing and running.
    Queue([hata, gitti = m_pencereGitti] {
        if (!gitti->load())
            showFailure(hata);
    });
}

void BaslangicBeslemeleri::KayanYaziAl()
{
    const auto sonuc = cevap<KayanYazi>([this] { return m_kontrol.kayanYazi(); });
    if (!sonuc)
        return;
    if (const CallFailure *hata = hataMi(*sonuc)) {
        hatayiBildir(*hata);
        return;
    }
    const KayanYazi &yazi = std::get<KayanYazi>(*sonuc);
    // A blank text fetches no pictures and leaves the store as it was.
    if (!yazi.bos) {
        WebResimleri resimler = WebResimleriniAl(m_webRoot, yazi.resimAdlari);
        std::lock_guard lock(m_tickerResimleri->lock);
        m_tickerResimleri->resimler = std::move(resimler);
    }
    // A window gone meanwhile may be a program ending: nothing more is handed over.
    if (pencereGitti())
        return;
    // Only the QPointer and copies of the text are captured; the QPointer is null by the time this
    // runs if the ticker was destroyed.
    Queue([kayanyazi = m_kayanyazi, metin = yazi.metin, bos = yazi.bos] {
        if (!kayanyazi)
            return;
        kayanyazi->SetActive(false);
        kayanyazi->Items().Clear();
        if (!bos) {
            // The whole text as it came, one item: it is not split, nor trimmed.
            TTickerItem *item = kayanyazi->Items().Add();
            item->SetText(metin);
            // After Clear, index 0 is the item just added.
            kayanyazi->Items().Items(0)->SetStyle(tsHTML);
        }
        kayanyazi->SetActive(true);
    });
}

void BaslangicBeslemeleri::BannerREsimAl()
{
    const auto sonuc = cevap<QByteArray>([this] { return m_kontrol.bannerResmi(); });
    // No banner, and nothing to tell the user, whatever else went wrong.
    if (!sonuc || hataMi(*sonuc))
        return;
    const QByteArray gif = std::get<QByteArray>(*sonuc);
    // Checked here on the worker, so a picture that fails never reaches the user-interface thread;
    // resimYukle runs the same check again before showing it.
    if (gif.isEmpty() || !BannerDenetle(gif) || pencereGitti())
        return;
    Queue([banner = m_banner, gif] {
        if (banner)
            banner->resimYukle(gif);
    });
}

void BaslangicBeslemeleri::BalonYaz()
{
    const auto sonuc =
        cevap<std::optional<BalonYazilari>>([this] { return m_kontrol.balonSayilari(); });
    if (!sonuc)
        return;
    if (const CallFailure *hata = hataMi(*sonuc)) {
        hatayiBildir(*hata);
        return;
    }
    const std::optional<BalonYazilari> &yazilar = std::get<std::optional<BalonYazilari>>(*sonuc);
    // One hand-over for all the rows, so a server that sends thousands does not hold the window
    // up.
    if (!yazilar || pencereGitti())
        return;
    // The writer is copied, so the lambda does not depend on the loaders still existing.
    Queue([yaz = m_balonlariYaz, yazilar = *yazilar, gitti = m_pencereGitti] {
        if (yaz && !gitti->load())
            yaz(yazilar);
    });
}

} // namespace dorava
