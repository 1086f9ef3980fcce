#pragma once
// Waiting for a background call where a window must have its answer before it goes on (an item
// put into the basket, an order sent): the window waits visibly, never frozen.
//
//     const Sonuc<int> sonuc = bekle(m_kontrol.sepeteEkle(...));
//
// While the call runs, the user-interface thread keeps running its events (windows repaint,
// timers and other finished loads are served) under a wait cursor, but what the user types or
// clicks, and a request to close a window, is dropped: nothing the user does can start a second
// call or pull the waiting window away. Waits may nest.
#include <QFuture>
#include <QFutureWatcher>

#include <utility>

namespace dorava {

// Runs the user-interface thread's events until `watcher` reports its future finished, with
// input blocked as described above. The future must have been set on the watcher already.
void gorunurBekle(QFutureWatcherBase &watcher);

// Whether a visible wait is running now (tests, and code that must not start a second one).
bool bekleniyor();

template <class T> T bekle(QFuture<T> future)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        watcher.setFuture(future);
        gorunurBekle(watcher);
    }
    if constexpr (std::is_copy_constructible_v<T>)
        return future.result();
    else
        return future.takeResult();
}

} // namespace dorava
