#pragma once
// Background work with a completion on the user-interface thread, and the synchronous hand-over
// from a worker to that thread.
//
//     Async([state] { ...remote call into state... })->Await([state] { ...show state... });
//
// - Nothing runs until Await; Await returns at once.
// - The work runs on a worker of a thread pool of its own (remote calls wait on the network, so
//   it is wider than the processor count); the completion then runs on the user-interface
//   thread (queued to the application object).
// - What the work throws comes back as a value (CallFailure), never as an exception through
//   Qt's event loop. The completion that takes no argument runs first (the window is usable
//   again), then the failure is shown once with showFailure. The completion that takes a
//   CallOutcome gets it instead and decides itself what the user sees.
// - An exception thrown by a completion is reported through the application's error report.

#include "ui/callfailure.h"

#include <functional>
#include <memory>

namespace dorava {

class IAwait {
public:
    virtual ~IAwait() = default;
    virtual void Await(std::function<void()> completion) = 0;
    virtual void Await(std::function<void(const CallOutcome &)> completion) = 0;
};

class TAwait : public IAwait {
public:
    explicit TAwait(std::function<void()> work);
    void Await(std::function<void()> completion) override;
    void Await(std::function<void(const CallOutcome &)> completion) override;

private:
    std::function<void()> FAsync;
};

std::shared_ptr<IAwait> Async(std::function<void()> work);

// Works that may run at once (at least; more on machines with more processors). Further ones
// wait for a free thread.
inline constexpr int kAsyncWorkerThreads = 16;

// Runs `procedure` on the user-interface thread and waits until it has run (directly when
// called on that thread). An exception of the procedure is raised again in the caller (the
// worker), which turns it into its outcome.
void Synchronize(const std::function<void()> &procedure);
// Hands `procedure` to the user-interface thread and goes on without waiting (directly when
// called on that thread). Procedures queued by one worker run in the order they were queued.
// Once the program is ending, nothing more is queued. An exception of the procedure has no
// worker left to take it: it goes to the application's error report.
void Queue(std::function<void()> procedure);

} // namespace dorava
