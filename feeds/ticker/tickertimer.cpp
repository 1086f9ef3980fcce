// The ticker's one-shot timer thread, and how the control arms it, stops it or hands the
// stepping to a caller (manual timing).

#include "feeds/ticker/smoothticker.h"

#include <algorithm>

namespace dorava {

TickerTimerThread::TickerTimerThread(std::function<void()> onExpiry)
    : m_onExpiry(std::move(onExpiry))
{}

TickerTimerThread::~TickerTimerThread()
{
    {
        std::lock_guard lk(m_mutex);
        m_quit = true;
        m_deadline.reset();
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TickerTimerThread::Arm(int ms, bool fresh)
{
    using namespace std::chrono;
    {
        std::lock_guard lk(m_mutex);
        const auto now = steady_clock::now();
        // Counting from the previous expiry keeps the pace steady however long a step took;
        // a late timer fires at once but never catches up with a burst.
        const auto base = fresh || m_lastExpiry == steady_clock::time_point() ? now : m_lastExpiry;
        m_deadline = std::max(base + milliseconds(ms), now);
        if (!m_thread.joinable())
            m_thread = std::thread(&TickerTimerThread::run, this);
    }
    m_cv.notify_all();
}

void TickerTimerThread::Kill()
{
    std::lock_guard lk(m_mutex);
    m_deadline.reset();
    m_cv.notify_all();
}

void TickerTimerThread::run()
{
    std::unique_lock lk(m_mutex);
    while (!m_quit) {
        if (!m_deadline) {
            m_cv.wait(lk);
            continue;
        }
        const auto deadline = *m_deadline;
        if (std::chrono::steady_clock::now() < deadline) {
            m_cv.wait_until(lk, deadline);
            continue;
        }
        m_deadline.reset();
        m_lastExpiry = deadline;
        lk.unlock();
        m_onExpiry();
        lk.lock();
    }
}

void TSmoothTicker::armTimer(bool fresh)
{
    m_timerId = ++m_lastTimerId;
    if (m_timerId == 0)
        m_timerId = ++m_lastTimerId;
    if (!m_manualTiming)
        m_timer->Arm(int(m_interval), fresh);
}

void TSmoothTicker::killTimer()
{
    m_timerId = 0;
    if (m_timer)
        m_timer->Kill();
}

void TSmoothTicker::SetManualTiming(bool manual)
{
    std::lock_guard lk(m_lock);
    m_manualTiming = manual;
    if (manual)
        m_timer->Kill();
    else if (m_timerId)
        m_timer->Arm(int(m_interval), true);
}

} // namespace dorava
