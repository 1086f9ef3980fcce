#pragma once
// Faults on demand, so that tests of the client can see every failure the real server (or the
// network) can produce without hand-made stubs. Set through the loopback-only control routes of
// the HTTP front; read by every request. Thread-safe.

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace dorava::server {

struct Fault {
    enum class Mode {
        None,        // only the delay, then the normal answer
        Error,       // status 500 with {"error": message}
        Null,        // the result value is null
        WrongLength, // a stream whose announced length is off by `lengthDelta`
        Malformed,   // a body that is not valid JSON
    };
    Mode mode = Mode::None;
    QString message = QStringLiteral("Sunucu hatası (deneme)");
    int delayMs = 0;
    // The delay comes after the operation has been carried out, before its answer goes out: a
    // client that stops waiting sees no answer for a change the server has made.
    bool delayAfter = false;
    int lengthDelta = 7;
    int remaining = -1; // answers left to spoil; -1 until cleared
};

struct HandshakeFault {
    bool refuse = false;
    int status = 503; // status of a refused handshake; 200 sends a wrong body instead
    int delayMs = 0;
};

// Values forced into every login answer.
struct LoginOverride {
    std::optional<bool> varmi;
    std::optional<int> aktif;
    std::optional<int> version;
    bool nullRecord = false; // answer null instead of a record
};

class Faults {
public:
    void set(const QString &operation, const Fault &fault);
    // The fault for one answer of `operation`, counting it down.
    std::optional<Fault> take(const QString &operation);

    void setHandshake(const HandshakeFault &fault);
    HandshakeFault handshake() const;

    void setLogin(const LoginOverride &login);
    LoginOverride login() const;

    void clear();

private:
    mutable QMutex m_mutex;
    QHash<QString, Fault> m_faults;
    HandshakeFault m_handshake;
    LoginOverride m_login;
};

} // namespace dorava::server
