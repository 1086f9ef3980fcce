#pragma once
// TabLoader: the common background load of a tab page's list, in one line per tab:
//
//     m_duyuruLoader.load(bagc, *duyuruData,
//                         [](TServerMethods1Client &c) { return c.DuyuruVer(); });
//
// On the user-interface thread: shows the busy animation and calls `beginBusy` (the owner
// disables the grid, detaches its view from the data source and suspends repainting). On a
// worker: clones the main connection (the clone is made from its settings before the worker
// starts, so the worker never touches the main connection), opens it with BaglantiAc without
// message, calls the operation. Back on the user-interface thread: the new rows replace the
// dataset's, `endBusy` re-attaches and enables, the animation is hidden, `then(hata)` runs the
// owner's further steps, and when the connection could not be opened the error dialog
// "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!" appears. An error of the call itself is
// shown once by the application's error report, after all of that.
//
// One load per loader at a time: a trigger while a load is still running is ignored (load()
// returns false), so a dataset is never filled by two loads at once. The rows are moved into
// the dataset on the user-interface thread, while its grid is still detached, so no dataset is
// ever written from a worker. If the dataset is destroyed while its load runs (its window
// closed), the result is dropped and nothing of the owner is called.
//
// `fetch` runs on the worker and is copied, so it captures values: a session record is captured
// as a TSonucBilgisi copied on the user-interface thread and handed over with KopyaVer inside:
//
//     [kod, bilgi = sbilgi](TServerMethods1Client &c) {
//         return c.StokAraGetir(kod, KopyaVer(bilgi));
//     }

#include "dataset/localdataset.h"
#include "remote/connection.h"
#include "remote/servermethods.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace dorava {

class TabLoader {
public:
    using Fetch = std::function<DatasetResult(TServerMethods1Client &)>;

    TabLoader(QWidget *busyAnimation, std::function<void()> beginBusy,
              std::function<void()> endBusy);

    // Starts a load; false (and nothing happens) while the previous one still runs.
    bool load(const RemoteConnection &bagc, LocalDataset &dataset, Fetch fetch,
              std::function<void(bool hata)> then = {});
    bool isLoading() const { return *m_running; }

private:
    QPointer<QWidget> m_busyAnimation;
    std::function<void()> m_beginBusy;
    std::function<void()> m_endBusy;
    std::shared_ptr<bool> m_running = std::make_shared<bool>(false);
};

// Shows a busy animation (a QLabel's QMovie is started) or hides it again (and stops it).
void setBusyAnimation(QWidget *animation, bool running);

} // namespace dorava
