#pragma once
// A remote call a window waits for: it runs in the background on a connection of its own (a
// clone of the one given), opened the given way, while the window waits visibly (ui/bekle.h);
// a failure is shown once.
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "ui/cagri.h"

#include <functional>

namespace dorava {

// Runs `call` in the background on a clone of `connection` opened the way `acilis` says, waits
// for it visibly and returns how it went. A failure is returned and, with `goster`, shown
// (showFailure); without, the caller shows it when its window is in order again. `call` runs on
// a worker: it fills the caller's locals and touches no window.
CallOutcome foregroundCall(const RemoteConnection &connection, BaglantiAcilisi acilis,
                           const std::function<void(TServerMethods1Client &)> &call,
                           bool goster = true);

} // namespace dorava
