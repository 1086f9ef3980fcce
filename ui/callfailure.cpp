/*
 * Turns an exception into a CallFailure and classifies failures. Catch clauses are tried in order,
 * so an exception that matches several of them gets the first one's kind. An empty what() is
 * replaced with a generic Turkish text.
 */
#include "ui/callfailure.h"

#include "remote/remoteerror.h"

#include <stdexcept>

namespace dorava {

CallFailure CallFailure::unreachable()
{
    return {FailureKind::Unreachable, kBaglantiKurulamiyor};
}

CallFailure failureOf(std::exception_ptr error)
{
    const auto text = [](const std::exception &e) {
        const QString t = QString::fromUtf8(e.what());
        return t.isEmpty() ? QStringLiteral("Beklenmeyen bir hata oluştu.") : t;
    };
    try {
        // A null exception_ptr skips the rethrow and falls through to the generic Other failure.
        if (error)
            std::rethrow_exception(error);
    } catch (const ServerError &e) {
        return {FailureKind::Server, text(e)};
    } catch (const ProtocolError &e) {
        return {FailureKind::Protocol, text(e)};
    } catch (const TimeoutError &) {
        // The request went out and may have been carried out: the user checks before trying
        // again, nothing is sent twice by itself.
        return {FailureKind::Timeout, kYanitGelmedi};
    } catch (const ConnectionError &e) {
        return {FailureKind::Connection, text(e)};
    } catch (const std::exception &e) {
        return {FailureKind::Other, text(e)};
    } catch (...) {
    }
    return {FailureKind::Other, QStringLiteral("Beklenmeyen bir hata oluştu.")};
}

bool CallFailure::yapilmisOlabilir() const
{
    // Timeout, Connection and Protocol give true, because a request may have gone out without a
    // readable answer. Unreachable, Server and Other give false.
    switch (kind) {
    case FailureKind::Timeout:
    case FailureKind::Connection:
    case FailureKind::Protocol:
        return true;
    case FailureKind::Unreachable:
    case FailureKind::Server:
    case FailureKind::Other:
        return false;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

} // namespace dorava
