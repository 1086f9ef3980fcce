#pragma once
// A remote call on the user-interface thread: the main connection or a window's own one is
// opened, the call made, the connection closed again, and a failure shown once. The window
// blocks for the whole call (also for the connection attempts), as foreground calls do.

#include "remote/connection.h"
#include "remote/servermethods.h"
#include "ui/callfailure.h"

#include <functional>

namespace dorava {

enum class BaglantiAcilisi {
    Tekrarli, // BaglantiAc: up to 11 attempts; "Bağlantı Kurulamıyor ..." when all failed
    Duz,      // one plain open; a failure is reported with its own text
};

// Opens `connection` the given way, runs `call` with a call object on it and closes the
// connection (also after a failure). A failure is returned and, with `goster`, shown
// (showFailure); without, the caller shows it when its window is in order again.
CallOutcome foregroundCall(RemoteConnection &connection, BaglantiAcilisi acilis,
                           const std::function<void(TServerMethods1Client &)> &call,
                           bool goster = true);

} // namespace dorava
