#include "ui/baglantiac.h"

#include "ui/async.h"
#include "ui/mesajgoster.h"

#include <atomic>

namespace dorava {

namespace {
std::atomic<std::chrono::milliseconds::rep> g_intervalMs{kBaglantiDenemeAraligi.count()};
} // namespace

std::chrono::milliseconds test::setBaglantiAcInterval(std::chrono::milliseconds interval)
{
    return std::chrono::milliseconds(g_intervalMs.exchange(interval.count()));
}

bool BaglantiAc(RemoteConnection &baglanti, bool mesaj)
{
    const bool open = openWithRetries(baglanti, kBaglantiDenemeSayisi,
                                      std::chrono::milliseconds(g_intervalMs.load()));
    if (!open && mesaj)
        Synchronize([] { MesajGoster(kBaglantiKurulamiyor, mtError, {mbOK}, mbOK); });
    return open;
}

} // namespace dorava
