/*
 * Opens the connection with baglantiyiAc and, on failure, shows the error dialog only when mesaj
 * asks.
 */
#include "ui/baglantiac.h"

#include "ui/async.h"
#include "ui/mesajgoster.h"

namespace dorava {

bool BaglantiAc(RemoteConnection &baglanti, bool mesaj)
{
    const bool open = baglantiyiAc(baglanti);
    if (!open && mesaj)
        Synchronize([] { MesajGoster(kBaglantiKurulamiyor, mtError, {mbOK}, mbOK); });
    return open;
}

} // namespace dorava
