#pragma once
// The HTTP side of the demo server: the DataSnap-style REST envelope for TServerMethods1 and the
// DSAdmin handshake, the web site, and the control routes for faults.
//
// Each connection reads one request at a time (HttpRequestParser) and reads the next only after
// it has answered, so answers leave in request order even when a client pipelines. Requests are
// bounded in size and time: a request must arrive whole within `requestTimeoutMs` of its first
// byte, an idle connection is closed after `idleTimeoutMs`. Operations and pages are computed on
// a worker pool and written back on the server's thread, so a slow operation (or a delayed one)
// never holds up other connections. With a certificate the server speaks TLS only.
//
// Answers over 1 KB are compressed, on the pool, for a client whose Accept-Encoding allows it;
// others get them plain. A request body sent compressed is inflated within the body limit before
// any route sees it: 413 past the limit, 415 for a coding other than gzip and br.
//
// Every operation but the login lookup needs "Authorization: Basic" with an active user's name
// and password (401 otherwise); what the caller may see and change follows from the users table.

#include "server/faults.h"
#include "server/httpparser.h"
#include "server/operations.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace dorava::server {

class Store;
class HttpConnection;

struct Reply {
    int status = 200;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=UTF-8");
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // further headers
};

struct FrontOptions {
    HttpLimits limits;
    int requestTimeoutMs = 10000; // a request whole within this time from its first byte
    int idleTimeoutMs = 60000;    // a connection without a request for this long is closed
    // The fault-control routes answer only when a token is set, only to loopback clients, and
    // only to a JSON body that carries the token in the header X-Control-Token.
    QByteArray controlToken;
};

class HttpFront : public QObject {
    Q_OBJECT
public:
    HttpFront(const Store &store, ServerSettings settings, FrontOptions options = {},
              QObject *parent = nullptr);
    ~HttpFront() override;

    // Starts listening, plain or, with a certificate and its key (PEM files), TLS only.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    bool listenTls(const QHostAddress &address, quint16 port, const QString &certificateFile,
                   const QString &keyFile, QString *error);
    quint16 serverPort() const;

    Faults &faults() { return m_faults; }
    const FrontOptions &options() const { return m_options; }

    // One operation call from its request to its answer (also the fuzz target's entry).
    Reply callOperation(const QString &name, bool isPost, const QByteArray &authorization,
                        const QByteArray &body, const std::optional<Fault> &fault) const;

    // One whole request; `done` receives the answer on the server's thread, at once or later.
    void handle(const HttpRequest &request, const QHostAddress &peer,
                std::function<void(const Reply &)> done);

private:
    void accept();
    // The routes of handle(): the fault control, the REST operations and handshake, the web site.
    void handleControl(const QString &path, const HttpRequest &request, const QHostAddress &peer,
                       std::function<void(const Reply &)> done);
    void handleRest(const QString &path, const HttpRequest &request,
                    std::function<void(const Reply &)> done);
    void handleSite(const QString &path, const HttpRequest &request,
                    std::function<void(const Reply &)> done);
    Reply control(const QString &path, const QByteArray &body);
    Reply handshake(const HandshakeFault &fault) const;
    std::optional<Caller> cachedCaller(const QByteArray &authorization) const;
    // Answers the /_control/idle requests waiting, once no request is being worked on.
    void answerIdleWaiters();
    // Runs `work` on the pool after `delayMs` and hands its reply to `done`; with `delayAfter`
    // the work runs at once and the reply waits instead.
    void runLater(int delayMs, std::function<Reply()> work, std::function<void(const Reply &)> done,
                  bool delayAfter = false);

    const Store &m_store;
    ServerSettings m_settings;
    FrontOptions m_options;
    Faults m_faults;
    QThreadPool m_pool;
    QTcpServer *m_server = nullptr;
    mutable QMutex m_authMutex;
    mutable QHash<QByteArray, QPair<Caller, qint64>> m_authCache; // header -> caller, expiry
    // Requests received and not yet carried out (their delays included); on this thread only.
    int m_working = 0;
    QList<std::function<void(const Reply &)>> m_idleWaiters;
};

Reply jsonReply(int status, const QJsonObject &body);
Reply errorReply(int status, const QString &message);
// The bytes of an answer on the wire.
QByteArray serialize(const Reply &reply, bool close);

} // namespace dorava::server
