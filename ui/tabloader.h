#pragma once
// TabLoader: the background load of one dataset.
//
// On a worker: clones the main connection (the clone is made from its settings before the
// worker starts, so the worker never touches the main connection), opens it with BaglantiAc
// without message, calls `fetch`, closes the clone. Back on the user-interface thread the new
// rows replace the dataset's (a failed load leaves the rows as they were) and `done` gets the
// outcome. The rows are moved into the dataset on the user-interface thread, so no dataset is
// ever written from a worker; the owner keeps its grid detached until then (ListPage does).
//
// One load per loader at a time: a trigger while a load is still running is ignored (load()
// returns false), so a dataset is never filled by two loads at once. If the dataset is
// destroyed while its load runs (its window closed), the result is dropped and `done` is not
// called.
//
// `wanted`, when given, is asked on the user-interface thread once the answer is back: when it
// says no (the rows were asked for a dealer account that is no longer the current one, say), the
// rows are dropped unseen and `done` hears `Dropped`.
//
// `fetch` runs on the worker and is copied, so it captures values: a session record is captured
// as a TSonucBilgisi copied on the user-interface thread and handed over with KopyaVer inside.

#include "dataset/localdataset.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "ui/callfailure.h"

#include <functional>
#include <memory>

namespace dorava {

class TabLoader {
public:
    using Fetch = std::function<DatasetResult(TServerMethods1Client &)>;
    enum class Result { Taken, Dropped };
    using Done = std::function<void(const CallOutcome &, Result)>;
    using Wanted = std::function<bool()>;

    // Starts a load; false (and nothing happens) while the previous one still runs.
    bool load(const RemoteConnection &bagc, LocalDataset &dataset, Fetch fetch, Done done,
              Wanted wanted = {});
    bool isLoading() const { return *m_running; }

private:
    std::shared_ptr<bool> m_running = std::make_shared<bool>(false);
};

} // namespace dorava
