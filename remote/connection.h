#pragma once
// A connection to the server: its settings, opening with the DSAdmin handshake, the keep-alive
// HTTP exchange of one operation, closing, and cloning.
//
// - Open: connects and sends GET /{DSContext}rest/DSAdmin/GetPlatformName/; open only when the
//   answer is 200 with {"result":["<text>"]}. Any other outcome throws ConnectionError (with a
//   Turkish text) and leaves the connection closed.
// - Calls reuse the socket while the connection is open. If the server dropped the idle socket,
//   the transport reconnects before writing; a request is never sent twice.
// - Clone: a new, closed connection with the same settings; clones share nothing.
// - One thread at a time uses a connection.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace dorava {

struct ConnectionSettings {
    QString HostName;
    int Port = 9090;
    QString DSContext = QStringLiteral("datasnap/");
    int ConnectTimeout = 10000;        // ms, bound on one TCP connect
    int CommunicationTimeout = 300000; // ms, bound on one request/response exchange
};

// One HTTP answer as received.
struct HttpAnswer {
    int status = 0;
    QByteArray reason;
    QByteArray body;
};

class RemoteConnection {
public:
    RemoteConnection();
    explicit RemoteConnection(ConnectionSettings settings);
    ~RemoteConnection();
    RemoteConnection(const RemoteConnection &) = delete;
    RemoteConnection &operator=(const RemoteConnection &) = delete;

    // The settings; changes take effect at the next Open.
    ConnectionSettings Params;

    void Open();
    void Close();
    bool Connected() const;
    std::unique_ptr<RemoteConnection> Clone() const;

    // The platform name the server gave in the handshake (empty while closed).
    QString PlatformName() const;

    // The URL path of a method: "/datasnap/rest/<className>/<method>/", the method as given.
    QByteArray methodPath(const QByteArray &className, const QByteArray &method) const;

    // One POST on the open connection. Throws ConnectionError when the connection is closed or
    // the exchange fails (the connection is then closed).
    HttpAnswer post(const QByteArray &path, const QByteArray &body);

private:
    HttpAnswer exchange(const char *method, const QByteArray &path, const QByteArray &body);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Opens `connection` with retries: closes it, then up to `attempts` tries, each failed one
// closed again and followed by a wait of `interval`. `onFailure` hears every failed try (its
// number from 1 and the error text). Returns whether the connection is open.
bool openWithRetries(RemoteConnection &connection, int attempts, std::chrono::milliseconds interval,
                     const std::function<void(int attempt, const QString &error)> &onFailure = {});

} // namespace dorava
