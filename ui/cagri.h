#pragma once
// How a feature's controller makes its remote calls, without a display.
//
// A controller knows what to send and what the answer means; `CagriKaynagi` knows where the
// calls go (a connection to clone for each call, how to open it, the session record they carry)
// and runs them in the background:
//
//     QFuture<Sonuc<int>> SatisKontrolcusu::sepetSayisi() const
//     {
//         return m_kaynak.calistir<int>([](TServerMethods1Client &c, const TSonucBilgisi &k) {
//             return c.SepetSayisi(KopyaVer(k));
//         });
//     }
//
// A window waits for the future visibly (ui/bekle.h) or hands it to a watcher; a test simply
// takes `.result()`. Every call opens its own connection, makes the call and closes it again, so
// calls never share one and no worker touches the session context.
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "session/sessionrecord.h"
#include "ui/callfailure.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <variant>

class QThreadPool;

namespace dorava {

class SessionContext;

// What a call gave: its value, or how it failed.
template <class T> using Sonuc = std::variant<T, CallFailure>;

template <class T> const CallFailure *hataMi(const Sonuc<T> &sonuc)
{
    return std::get_if<CallFailure>(&sonuc);
}

enum class BaglantiAcilisi {
    Tekrarli, // up to 11 attempts; kBaglantiKurulamiyor when all failed
    Duz,      // one plain open; a failure is reported with its own text
};

// Opens `connection` with the retries every call makes (no message; the caller shows the
// failure). Blocks its thread for the whole time.
bool baglantiyiAc(RemoteConnection &connection);

// One call on `connection`: opened the given way, `call` made on it, closed again (also after a
// failure). Runs on the calling thread; a failure comes back as a value.
CallOutcome cagriYap(RemoteConnection &connection, BaglantiAcilisi acilis,
                     const std::function<void(TServerMethods1Client &)> &call);

// The threads remote calls run on: wider than the processor count, since a call spends its time
// waiting on the network (a silent server holds a thread for the eleven connection attempts).
QThreadPool &cagriHavuzu();
inline constexpr int kCagriIsParcacigi = 16;

// A rows-returning call as a list page runs it (on its own connection, with a copy of the
// record). Controllers hand these to pages, which never learn the operation behind them.
using ListeCagrisi = std::function<DatasetResult(TServerMethods1Client &, const TSonucBilgisi &)>;

class CagriKaynagi {
public:
    // Calls of the session: a clone of its main connection and a copy of the live record, both
    // taken when the call is started (on the user-interface thread).
    explicit CagriKaynagi(const SessionContext &oturum);
    // Calls of a window: clones of `baglanti` opened the window's way, with the window's record.
    // The connection and the record are the window's and must outlive this object.
    CagriKaynagi(const RemoteConnection &baglanti, BaglantiAcilisi acilis,
                 const TSonucBilgisi &kayit);

    std::unique_ptr<RemoteConnection> baglanti() const;
    TSonucBilgisi kayit() const;
    BaglantiAcilisi acilis() const { return m_acilis; }

    // Runs `is` in the background on a fresh connection with a copy of the record.
    template <class T>
    QFuture<Sonuc<T>>
    calistir(std::function<T(TServerMethods1Client &, const TSonucBilgisi &)> is) const
    {
        return QtConcurrent::run(
            &cagriHavuzu(),
            [is = std::move(is), b = std::shared_ptr<RemoteConnection>(baglanti()), k = kayit(),
             a = m_acilis]() -> Sonuc<T> {
                std::optional<T> deger;
                CallOutcome hata =
                    cagriYap(*b, a, [&](TServerMethods1Client &c) { deger.emplace(is(c, k)); });
                if (hata)
                    return *hata;
                return std::move(*deger);
            });
    }
    QFuture<CallOutcome>
    calistir(std::function<void(TServerMethods1Client &, const TSonucBilgisi &)> is) const;

private:
    std::function<std::unique_ptr<RemoteConnection>()> m_baglanti;
    std::function<TSonucBilgisi()> m_kayit;
    BaglantiAcilisi m_acilis = BaglantiAcilisi::Tekrarli;
};

namespace test {
// Tests only: the wait between connection attempts (500 ms in the program); returns the previous.
std::chrono::milliseconds setBaglantiAcInterval(std::chrono::milliseconds interval);
} // namespace test

} // namespace dorava
