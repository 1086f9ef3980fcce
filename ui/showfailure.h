#pragma once
// The one way a failed call reaches the user.

#include "ui/callfailure.h"

namespace dorava {

// Shows `failure` once, modally: a server that cannot be reached as the error dialog
// kBaglantiKurulamiyor (MesajGoster), everything else with its own text in the application's
// error report. Runs on the user-interface thread.
void showFailure(const CallFailure &failure);

} // namespace dorava
