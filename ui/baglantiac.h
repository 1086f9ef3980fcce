#pragma once
// BaglantiAc: opening a connection the way every remote call does, with retries and the
// connection-error message.

#include "remote/connection.h"
#include "ui/cagri.h"

#include <chrono>

namespace dorava {

// Closes `baglanti`, then tries to open it up to 11 times, each failed try followed by a wait
// of 500 ms. When it is still closed and `mesaj` is true, shows kBaglantiKurulamiyor as an
// error dialog (on the user-interface thread, also when called from a worker). Returns whether
// the connection is open. Blocks its thread for the whole time.
bool BaglantiAc(RemoteConnection &baglanti, bool mesaj);

} // namespace dorava
