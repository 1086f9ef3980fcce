#pragma once
// What the main window loads once after the login, beside its header: the ticker text, the
// banner picture and the counts of five tabs. The three loaders ask the server different things
// and change different controls, so the window runs them side by side, each on a worker of its
// own: the window is ready after the slowest answer, not after the sum of the three. What is
// asked and what the answers mean is BeslemeKontrolcusu's; every call opens a connection of its
// own, a clone of the one cloned on the user-interface thread when the loaders are made (no
// worker touches the session). Every change of a control is handed to the user-interface
// thread without waiting for it: a window still busy drawing itself does not hold up the calls.
//
// When the server cannot be reached, each loader shows the connection message once and leaves
// its part as it was; the messages come one after the other, never stacked. Once the window is
// gone (its ticker or banner destroyed), the loaders still running do nothing more and no
// message appears. An error of the ticker or count call ends that loader (the window shows it
// when the loader has ended); anything going wrong with the banner is passed over silently: a
// missing picture is no reason to bother the user.

#include "feeds/balonsayilari.h"
#include "feeds/beslemekontrolcusu.h"
#include "feeds/webresimleri.h"
#include "session/sessionrecord.h"

#include <QPointer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dorava {

class BannerResmi;
class RemoteConnection;
class SessionContext;
class TSmoothTicker;

class BaslangicBeslemeleri {
public:
    // Writes the captions of one count row into the tabs (on the user-interface thread).
    using BalonYazici = std::function<void(const BalonYazilari &)>;

    // On the user-interface thread: the clones and the copy of the record are made here. The
    // ticker gets its pictures from here from now on (from the web site only, never from a
    // file the text names).
    BaslangicBeslemeleri(const SessionContext &oturum, TSmoothTicker *kayanyazi,
                         BannerResmi *banner, BalonYazici balonlariYaz);
    ~BaslangicBeslemeleri();
    BaslangicBeslemeleri(const BaslangicBeslemeleri &) = delete;
    BaslangicBeslemeleri &operator=(const BaslangicBeslemeleri &) = delete;

    // The ticker text: `KayanYaziGetir`, the pictures it names from the web site, then on the
    // ticker: stopped, emptied, the whole text as one HTML item unless it is blank, started.
    void KayanYaziAl();
    // The banner: `BannerResimVer`; shown when the stream is whole and the picture passes the
    // banner's checks.
    void BannerREsimAl();
    // The counts: `BalonGetir`; every row writes the five captions (the last row wins; no row
    // changes nothing).
    void BalonYaz();

private:
    // Waits on this worker for the answer of a call started only while the window is still
    // there. A server that cannot be reached shows the connection message (one loader's after
    // the other's, and not once the window has gone); any other failure comes back for the
    // loader to decide. Nothing when the window has gone or the connection could not be opened.
    template <class T>
    std::optional<Sonuc<T>> cevap(const std::function<QFuture<Sonuc<T>>()> &cagri);
    // The failure of a call that ends its loader, shown once the loader has ended unless the
    // window has gone.
    void hatayiBildir(const CallFailure &hata);
    bool pencereGitti() const { return m_pencereGitti->load(); }

    struct TickerResimDeposu {
        std::mutex lock;
        WebResimleri resimler;
    };

    // Made on the user-interface thread; every call of the loaders opens a clone of it.
    std::unique_ptr<RemoteConnection> m_baglanti;
    TSonucBilgisi m_kopya;
    BeslemeKontrolcusu m_kontrol;
    QUrl m_webRoot;
    QPointer<TSmoothTicker> m_kayanyazi;
    QPointer<BannerResmi> m_banner;
    BalonYazici m_balonlariYaz;
    // Shared with the ticker's picture handler, which may outlive the loaders.
    std::shared_ptr<TickerResimDeposu> m_tickerResimleri;
    // Held while a loader shows the connection message: loaders running side by side show
    // theirs one after the other.
    std::mutex m_mesajKilidi;
    // Set on the user-interface thread when the ticker or the banner is destroyed.
    std::shared_ptr<std::atomic<bool>> m_pencereGitti;
};

} // namespace dorava
