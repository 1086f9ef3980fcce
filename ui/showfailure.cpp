#include "ui/showfailure.h"

#include "ui/errorreport.h"
#include "ui/mesajgoster.h"

namespace dorava {

void showFailure(const CallFailure &failure)
{
    switch (failure.kind) {
    case FailureKind::Unreachable:
        MesajGoster(failure.text, mtError, {mbOK}, mbOK);
        return;
    case FailureKind::Timeout:
        // Not an error of the user's: the server may well have done what was asked.
        MesajGoster(failure.text, mtWarning, {mbOK}, mbOK);
        return;
    case FailureKind::Connection:
    case FailureKind::Server:
    case FailureKind::Protocol:
    case FailureKind::Other:
        ReportError(failure.text);
        return;
    }
}

} // namespace dorava
