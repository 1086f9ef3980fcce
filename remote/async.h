#pragma once
// Background work with a completion on the user-interface thread, and the synchronous hand-over
// from a worker to that thread.
//
//     Async([state] { ...remote call, fill... }).Await([state] { ...re-enable, report... });
//
// - Nothing runs until Await; Await returns at once.
// - The work runs on a worker of a thread pool of its own (remote calls wait on the network, so
//   it is wider than the processor count); the completion then runs on the user-interface
//   thread (queued to the application object).
// - An exception thrown by the work is raised again on the user-interface thread right after
//   the completion has run, so the window is usable again before the application's error report
//   (DoravaApplication) shows it once. If the completion throws as well, its error is reported
//   first and the work's error then raised.

#include <functional>
#include <memory>

namespace dorava {

class IAwait {
public:
    virtual ~IAwait() = default;
    virtual void Await(std::function<void()> completion) = 0;
};

class TAwait : public IAwait {
public:
    explicit TAwait(std::function<void()> work);
    void Await(std::function<void()> completion) override;

private:
    std::function<void()> FAsync;
};

std::shared_ptr<IAwait> Async(std::function<void()> work);

// Works that may run at once (at least; more on machines with more processors). Further ones
// wait for a free thread.
inline constexpr int kAsyncWorkerThreads = 16;

// Runs `procedure` on the user-interface thread and waits until it has run (directly when
// called on that thread). An exception of the procedure is raised again in the caller.
void Synchronize(const std::function<void()> &procedure);

} // namespace dorava
