/*
 * Runs remote calls. Each call opens a connection, runs the caller's work on a server-methods
 * client, closes the connection and turns any exception into a CallFailure value. Background calls
 * share one pool, created lazily under a mutex; it is released when the application object is
 * destroyed, after the running calls drain. CagriKaynagi holds two factories, one for a connection
 * clone and one for a record copy. calistir invokes both on the calling thread and moves the
 * results into the task, so the worker touches nothing of the caller's. The retry interval is
 * atomic, so the test seam can swap it while calls read it.
 */
#include "ui/cagri.h"

#include "ui/sessioncontext.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace dorava {

namespace {

// The interval is kept as a count of milliseconds. baglantiyiAc loads it once per open.
std::atomic<std::chrono::milliseconds::rep> g_intervalMs{kBaglantiDenemeAraligi.count()};

std::mutex g_poolMutex;
QThreadPool *g_pool = nullptr;

// Runs while the application object is being destroyed: the calls still running finish first,
// then the pool goes, before anything they hand their answers to.
void releasePool()
{
    QThreadPool *pool = nullptr;
    {
        std::lock_guard lock(g_poolMutex);
        // Ownership leaves the global under the lock. The wait happens outside the lock, so a
        // running call that reaches cagriHavuzu is not blocked on the mutex.
        std::swap(pool, g_pool);
    }
    if (pool) {
        // Workers finish before the pool is deleted.
        pool->waitForDone();
        delete pool;
    }
}

} // namespace

std::chrono::milliseconds test::setBaglantiAcInterval(std::chrono::milliseconds interval)
{
    return std::chrono::milliseconds(g_intervalMs.exchange(interval.count()));
}

bool baglantiyiAc(RemoteConnection &connection)
{
    return openWithRetries(connection, kBaglantiDenemeSayisi,
                           std::chrono::milliseconds(g_intervalMs.load()));
}

CallOutcome cagriYap(RemoteConnection &connection, BaglantiAcilisi acilis,
                     const std::function<void(TServerMethods1Client &)> &call)
{
    CallOutcome outcome;
    try {
        // A failed Tekrarli open becomes Unreachable with the fixed text, without an exception. A
        // failed Duz open throws and is caught below, keeping its own kind and text.
        if (acilis == BaglantiAcilisi::Tekrarli) {
            if (!baglantiyiAc(connection))
                outcome = CallFailure::unreachable();
        } else {
            connection.Open();
        }
        // The work runs only on a connection that opened.
        if (!outcome) {
            TServerMethods1Client client(connection);
            call(client);
        }
    } catch (...) {
        // Exceptions from the open and from `call` alike end up here as values.
        outcome = failureOf(std::current_exception());
    }
    // Reached after success and after failure, because the catch-all swallows everything.
    connection.Close();
    return outcome;
}

QThreadPool &cagriHavuzu()
{
    std::lock_guard lock(g_poolMutex);
    if (!g_pool) {
        g_pool = new QThreadPool;
        // With 8 ideal threads this gives 16; with 32 it gives 32.
        g_pool->setMaxThreadCount(std::max(kCagriIsParcacigi, QThread::idealThreadCount()));
        // The release routine is only registered when an application object exists at the time the
        // pool is created.
        if (QCoreApplication::instance())
            qAddPostRoutine(releasePool);
    }
    return *g_pool;
}

// The lambdas hold the session by reference. Each baglanti() or kayit() clones the connection or
// snapshots the record at the moment it is called.
CagriKaynagi::CagriKaynagi(const SessionContext &oturum)
    : m_baglanti([&oturum] { return oturum.clone(); }),
      m_kayit([&oturum] { return oturum.snapshot(); })
{}

CagriKaynagi::CagriKaynagi(const RemoteConnection &baglanti, BaglantiAcilisi acilis,
                           const TSonucBilgisi &kayit)
    : m_baglanti([&baglanti] { return baglanti.Clone(); }), m_kayit([&kayit] { return kayit; }),
      m_acilis(acilis)
{}

std::unique_ptr<RemoteConnection> CagriKaynagi::baglanti() const
{
    return m_baglanti();
}

TSonucBilgisi CagriKaynagi::kayit() const
{
    return m_kayit();
}

QFuture<CallOutcome>
CagriKaynagi::calistir(std::function<void(TServerMethods1Client &, const TSonucBilgisi &)> is) const
{
    // The unique_ptr clone is turned into a shared_ptr so that the task's lambda stays copyable.
    // The clone and the record copy are taken here, on the calling thread.
    return QtConcurrent::run(&cagriHavuzu(),
                             [is = std::move(is), b = std::shared_ptr<RemoteConnection>(baglanti()),
                              k = kayit(), a = m_acilis]() -> CallOutcome {
                                 return cagriYap(*b, a,
                                                 [&](TServerMethods1Client &c) { is(c, k); });
                             });
}

} // namespace dorava
