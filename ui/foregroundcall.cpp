#include "ui/foregroundcall.h"

#include "ui/bekle.h"
#include "ui/showfailure.h"

namespace dorava {

CallOutcome foregroundCall(const RemoteConnection &connection, BaglantiAcilisi acilis,
                           const std::function<void(TServerMethods1Client &)> &call, bool goster)
{
    // The caller's frame, and so `call` and what it fills, lives until the wait is over.
    const CallOutcome outcome = bekle(QtConcurrent::run(
        &cagriHavuzu(), [b = std::shared_ptr<RemoteConnection>(connection.Clone()), acilis, &call] {
            return cagriYap(*b, acilis, call);
        }));
    if (outcome && goster)
        showFailure(*outcome);
    return outcome;
}

} // namespace dorava
