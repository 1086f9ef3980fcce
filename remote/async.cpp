/*
 * Runs work on Qt's global thread pool and queues its completion, together with any exception from
 * either, back to the application object's thread; Synchronize goes the other way, running a
 * procedure on that thread while the calling worker blocks. The work starts only when Await is
 * called.
 */
#include "remote/async.h"

#include "session/errorreport.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <stdexcept>

namespace dorava {

TAwait::TAwait(std::function<void()> work) : FAsync(std::move(work)) {}

void TAwait::Await(std::function<void()> completion)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Checked before anything is queued, so a missing application object fails in the caller
    // instead of leaving work with nowhere to report.
    if (!app)
        throw std::logic_error("Async needs a running application object");
    std::function<void()> work = std::move(FAsync);
    QThreadPool::globalInstance()->start(
        [app, work = std::move(work), completion = std::move(completion)]() mutable {
            std::exception_ptr error;
            try {
                if (work)
                    work();
            } catch (...) {
                error = std::current_exception();
            }
            work = nullptr; // whatever the work captured is released on its own thread
            QMetaObject::invokeMethod(
                app,
                [completion = std::move(completion), error] {
                    std::exception_ptr completionError;
                    try {
                        if (completion)
                            completion();
                    } catch (...) {
                        completionError = std::current_exception();
                    }
                    // The completion has already run; when both failed, the completion's error is
                    // only reported and the work's error is rethrown, so neither is lost.
                    if (error) {
                        if (completionError)
                            ReportError(describeException(completionError));
                        std::rethrow_exception(error); // reported by DoravaApplication::notify
                    }
                    if (completionError)
                        std::rethrow_exception(completionError);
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
    // With no application object, or when already on its thread, the procedure runs directly,
    // since a blocking queued call to one's own thread would never return.
    if (!app || QThread::currentThread() == app->thread()) {
        procedure();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        app,
        [&] {
            try {
                procedure();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

} // namespace dorava
