#include "ui/foregroundcall.h"

#include "ui/baglantiac.h"
#include "ui/showfailure.h"

namespace dorava {

CallOutcome foregroundCall(RemoteConnection &connection, BaglantiAcilisi acilis,
                           const std::function<void(TServerMethods1Client &)> &call, bool goster)
{
    CallOutcome outcome;
    try {
        if (acilis == BaglantiAcilisi::Tekrarli) {
            if (!BaglantiAc(connection, false))
                outcome = CallFailure::unreachable();
        } else {
            connection.Open();
        }
        if (!outcome) {
            TServerMethods1Client client(connection);
            call(client);
        }
    } catch (...) {
        outcome = failureOf(std::current_exception());
    }
    connection.Close();
    if (outcome && goster)
        showFailure(*outcome);
    return outcome;
}

} // namespace dorava
