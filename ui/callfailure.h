#pragma once
// How a remote call failed, as a value: background work hands this back to the user-interface
// thread instead of throwing through Qt's event loop, and every window shows it the same way
// (showFailure in ui/showfailure.h).

#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace dorava {

// How every call opens its connection: this many attempts, this long apart (BaglantiAc), and
// the message when all of them failed.
inline constexpr int kBaglantiDenemeSayisi = 11;
inline constexpr std::chrono::milliseconds kBaglantiDenemeAraligi{500};
inline const QString kBaglantiKurulamiyor =
    QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

enum class FailureKind {
    Unreachable, // the connection could not be opened (after BaglantiAc's retries)
    Connection,  // the connection broke during the exchange
    Timeout,     // the request was written but no answer came in time: it may have been done
    Server,      // the server ran the operation and reported an error (its own text)
    Protocol,    // the answer could not be read as the operation's result
    Other,       // anything else raised by the work (a programming error, a full disk, ...)
};

struct CallFailure {
    FailureKind kind = FailureKind::Other;
    QString text; // Turkish, shown to the user as it is

    static CallFailure unreachable();
    // Whether the server may have carried the call out all the same: the request went out and
    // no readable answer came back. A change that failed this way is checked by reading again,
    // never simply sent again.
    bool yapilmisOlabilir() const;
};

// The failure an exception stands for (the remote layer's error classes keep their kind).
CallFailure failureOf(std::exception_ptr error);

// Empty when the call went through.
using CallOutcome = std::optional<CallFailure>;

} // namespace dorava
