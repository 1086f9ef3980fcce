#include "ui/tabloader.h"

#include "ui/async.h"
#include "ui/baglantiac.h"

#include <QCoreApplication>
#include <QPointer>

namespace dorava {

bool TabLoader::load(const RemoteConnection &bagc, LocalDataset &dataset, Fetch fetch, Done done,
                     Wanted wanted)
{
    if (*m_running)
        return false; // a load of this dataset is still running: this trigger is ignored
    *m_running = true;

    struct State {
        bool hata = false; // the connection could not be opened
        DatasetResult rows;
    };
    auto state = std::make_shared<State>();
    std::shared_ptr<RemoteConnection> clone = bagc.Clone();

    Async([state, clone, fetch = std::move(fetch)] {
        if (!BaglantiAc(*clone, false)) {
            state->hata = true;
            return;
        }
        TServerMethods1Client client(*clone);
        DatasetResult rows = fetch(client);
        clone->Close();
        // The rows are handed to the user-interface thread, which moves them into the dataset.
        if (rows)
            rows->moveToThread(QCoreApplication::instance()->thread());
        state->rows = std::move(rows);
    })
        ->Await([state, running = m_running, target = QPointer<LocalDataset>(&dataset),
                 done = std::move(done), wanted = std::move(wanted)](const CallOutcome &outcome) {
            *running = false;
            if (!target)
                return; // the window of this dataset is gone
            if (wanted && !wanted()) {
                state->rows.reset();
                if (done)
                    done({}, Result::Dropped);
                return;
            }
            if (state->rows && !outcome)
                target->assignFrom(*state->rows);
            state->rows.reset();
            if (done)
                done(state->hata ? CallOutcome(CallFailure::unreachable()) : outcome,
                     Result::Taken);
        });
    return true;
}

} // namespace dorava
