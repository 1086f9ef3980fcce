#include "ui/async.h"

#include "ui/errorreport.h"
#include "ui/showfailure.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace dorava {

namespace {

// Background work is remote calls, which spend their time waiting on the network: against a
// silent server one load holds its thread for minutes while BaglantiAc retries. A pool sized
// to the processor count (two threads on many office machines) would queue every other tab's
// load behind such a stuck one, so the calls get a wider pool of their own.
std::mutex g_poolMutex;
QThreadPool *g_pool = nullptr;
// Set once the application object is going: no hand-over to its thread will run any more.
std::atomic<bool> g_ending{false};

// Runs while the application object is being destroyed, before it is gone: the works still
// running finish first (as the global pool's would), then the pool goes. A work waiting for a
// hand-over to the user-interface thread would wait for ever (that thread runs no events any
// more): its Synchronize gives up, and the work ends with that failure.
void releaseWorkerPool()
{
    g_ending = true;
    QThreadPool *pool = nullptr;
    {
        std::lock_guard lock(g_poolMutex);
        std::swap(pool, g_pool);
    }
    if (pool) {
        pool->waitForDone();
        delete pool;
    }
}

void startWork(std::function<void()> task)
{
    std::lock_guard lock(g_poolMutex);
    if (!g_pool) {
        g_pool = new QThreadPool;
        g_pool->setMaxThreadCount(std::max(kAsyncWorkerThreads, QThread::idealThreadCount()));
        qAddPostRoutine(releaseWorkerPool);
    }
    g_pool->start(std::move(task));
}

} // namespace

TAwait::TAwait(std::function<void()> work) : FAsync(std::move(work)) {}

void TAwait::Await(std::function<void()> completion)
{
    Await([completion = std::move(completion)](const CallOutcome &outcome) {
        if (completion)
            completion();
        if (outcome)
            showFailure(*outcome);
    });
}

void TAwait::Await(std::function<void(const CallOutcome &)> completion)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        throw std::logic_error("Async needs a running application object");
    std::function<void()> work = std::move(FAsync);
    startWork([app, work = std::move(work), completion = std::move(completion)]() mutable {
        CallOutcome outcome;
        try {
            if (work)
                work();
        } catch (...) {
            outcome = failureOf(std::current_exception());
        }
        work = nullptr; // whatever the work captured is released on its own thread
        QMetaObject::invokeMethod(
            app,
            [completion = std::move(completion), outcome = std::move(outcome)] {
                // Nothing may leave a queued call by an exception: Qt's event loop is not
                // built to be unwound.
                try {
                    if (completion)
                        completion(outcome);
                } catch (...) {
                    ReportError(describeException(std::current_exception()));
                }
            },
            Qt::QueuedConnection);
    });
}

std::shared_ptr<IAwait> Async(std::function<void()> work)
{
    return std::make_shared<TAwait>(std::move(work));
}

void Synchronize(const std::function<void()> &procedure)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        procedure();
        return;
    }
    // What the worker and the user-interface thread share for one hand-over. The procedure runs
    // only while the worker still waits for it: once the worker has given up (the program is
    // ending), it is never started, so nothing it refers to on the worker's stack is touched.
    struct HandOver {
        std::mutex lock;
        std::condition_variable done;
        bool started = false;
        bool finished = false;
        bool abandoned = false;
        std::exception_ptr error;
    };
    auto h = std::make_shared<HandOver>();
    QMetaObject::invokeMethod(
        app,
        [h, &procedure] {
            {
                std::lock_guard lock(h->lock);
                if (h->abandoned)
                    return;
                h->started = true;
            }
            std::exception_ptr error;
            try {
                procedure();
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(h->lock);
            h->error = error;
            h->finished = true;
            h->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(h->lock);
    while (!h->finished) {
        if (g_ending && !h->started) {
            h->abandoned = true;
            throw std::runtime_error("Program kapanıyor");
        }
        h->done.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (h->error)
        std::rethrow_exception(h->error);
}

void Queue(std::function<void()> procedure)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        procedure();
        return;
    }
    if (g_ending)
        return;
    QMetaObject::invokeMethod(
        app,
        [procedure = std::move(procedure)] {
            try {
                procedure();
            } catch (...) {
                ReportError(describeException(std::current_exception()));
            }
        },
        Qt::QueuedConnection);
}

} // namespace dorava
