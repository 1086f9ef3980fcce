#pragma once
// A connection to the server: its settings, opening with the DSAdmin handshake, the keep-alive
// HTTP exchange of one operation, closing, and cloning.
//
// - Open: connects and sends GET /{DSContext}rest/DSAdmin/GetPlatformName/; open only when the
//   answer is 200 with {"result":["<text>"]}. Any other outcome throws ConnectionError (with a
//   Turkish text) and leaves the connection closed. With Protocol "https" the server's
//   certificate and host name are verified against the system's trust store (or CAFile).
// - Answers are asked for compressed (Accept-Encoding: gzip, br) and inflated as they arrive,
//   up to MaxAnswerBytes; request bodies go uncompressed, as any server reads them.
// - A call whose request was written but whose answer did not come within
//   CommunicationTimeout (as set when the call is made) throws TimeoutError: the server may
//   have carried it out.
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
    QString Protocol = QStringLiteral("http"); // "http" or "https"
    QString HostName;
    int Port = 9090;
    QString DSContext = QStringLiteral("datasnap/");
    int ConnectTimeout = 10000;        // ms, bound on one TCP connect
    int CommunicationTimeout = 300000; // ms, bound on one request/response exchange
    // https: a PEM file of the certificate authorities to trust instead of the system's store.
    QString CAFile;
    // Set after a successful login: sent as "Authorization: Basic" on every call except the
    // handshake and the login lookup BuyukGetir. Empty UserName: nothing is sent.
    QString UserName;
    QString Password;
    // Bound on one answer as it arrives, after decompression: a larger one is refused with a
    // ProtocolError and never held whole. Well above the largest answer the client reads (a
    // 100 000-row, 40-column table is about 48 MB), and still a size a dealer's PC can hold.
    qint64 MaxAnswerBytes = 256LL * 1024 * 1024;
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

    // The settings; changes take effect at the next Open, CommunicationTimeout at the next call.
    ConnectionSettings Params;

    void Open();
    void Close();
    bool Connected() const;
    std::unique_ptr<RemoteConnection> Clone() const;

    // The platform name the server gave in the handshake (empty while closed).
    QString PlatformName() const;

    // The URL path of a method: "/datasnap/rest/<className>/<method>/", the method as given.
    QByteArray methodPath(const QByteArray &className, const QByteArray &method) const;

    // One POST on the open connection, with the credentials when `withCredentials`. Throws
    // ConnectionError when the connection is closed or the request could not be sent, and
    // TimeoutError when it was sent but no answer came (the connection is closed in both).
    HttpAnswer post(const QByteArray &path, const QByteArray &body, bool withCredentials = true);

private:
    HttpAnswer exchange(const char *method, const QByteArray &path, const QByteArray &body,
                        bool withCredentials);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Opens `connection` with retries: closes it, then up to `attempts` tries, each failed one
// closed again and followed by a wait of `interval`. `onFailure` hears every failed try (its
// number from 1 and the error text). Returns whether the connection is open.
bool openWithRetries(RemoteConnection &connection, int attempts, std::chrono::milliseconds interval,
                     const std::function<void(int attempt, const QString &error)> &onFailure = {});

} // namespace dorava
