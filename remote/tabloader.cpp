/*
 * Runs one tab's list fetch on a worker against a copy of the connection and applies the rows on
 * the user-interface thread. load() sets the shared m_running flag, starts the busy display, then
 * hands two lambdas to Async and Await. A shared State carries the failure flag and the fetched
 * rows from the worker lambda to the completion lambda.
 */
#include "remote/tabloader.h"

#include "remote/async.h"
#include "remote/baglantiac.h"
#include "session/mesajgoster.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMovie>

namespace dorava {

void setBusyAnimation(QWidget *animation, bool running)
{
    if (!animation)
        return;
    // Only a QLabel's movie is started or stopped; any other widget is just shown or hidden.
    QMovie *movie = nullptr;
    if (auto *label = qobject_cast<QLabel *>(animation))
        movie = label->movie();
    if (running) {
        animation->show();
        if (movie)
            movie->start();
    } else {
        if (movie)
            movie->stop();
        animation->hide();
    }
}

TabLoader::TabLoader(QWidget *busyAnimation, std::function<void()> beginBusy,
                     std::function<void()> endBusy)
    : m_busyAnimation(busyAnimation), m_beginBusy(std::move(beginBusy)),
      m_endBusy(std::move(endBusy))
{}

bool TabLoader::load(const RemoteConnection &bagc, LocalDataset &dataset, Fetch fetch,
                     std::function<void(bool hata)> then)
{
    if (*m_running)
        return false; // a load of this dataset is still running: this trigger is ignored
    *m_running = true;

    struct State {
        bool hata = false;
        DatasetResult rows;
    };
    // Both lambdas hold State by shared_ptr, so it outlives load() until the completion runs.
    auto state = std::make_shared<State>();
    std::shared_ptr<RemoteConnection> clone = bagc.Clone();

    setBusyAnimation(m_busyAnimation, true);
    if (m_beginBusy)
        m_beginBusy();

    Async([state, clone, fetch = std::move(fetch)] {
        if (!BaglantiAc(*clone, false)) {
            state->hata = true;
            return;
        }
        TServerMethods1Client client(*clone);
        state->rows = fetch(client);
        clone->Close();
        // The rows are handed to the user-interface thread, which moves them into the dataset.
        if (state->rows)
            state->rows->moveToThread(QCoreApplication::instance()->thread());
    })
        ->Await([state, running = m_running, target = QPointer<LocalDataset>(&dataset),
                 animation = m_busyAnimation, endBusy = m_endBusy, then = std::move(then)] {
            *running = false;
            // The running flag was already cleared, so a closed window still frees the loader for
            // the next load.
            if (!target)
                return; // the window of this dataset is gone
            if (state->rows)
                target->assignFrom(*state->rows);
            state->rows.reset();
            if (endBusy)
                endBusy();
            setBusyAnimation(animation, false);
            if (then)
                then(state->hata);
            // The dialog comes after then, so the owner's steps run before it appears.
            if (state->hata)
                MesajGoster(kBaglantiKurulamiyor, mtError, {mbOK}, mbOK);
        });
    return true;
}

} // namespace dorava
