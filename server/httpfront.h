#pragma once
// The HTTP side of the demo server: the DataSnap-style REST envelope for TServerMethods1 and the
// DSAdmin handshake, the web site, and the loopback-only control routes for faults.
//
// QAbstractHttpServer parses requests on the server's thread; every operation and page is then
// computed on a worker pool and the answer written back on the server's thread, so a slow
// operation (or a delayed one) never holds up other clients. Answers go straight to the socket,
// guarded against clients that have gone away meanwhile.

#include "server/faults.h"
#include "server/operations.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QThreadPool>

class QTcpSocket;

namespace dorava::server {

class Store;

struct Reply {
    int status = 200;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=UTF-8");
    QByteArray body;
};

class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    HttpFront(const Store &store, ServerSettings settings, QObject *parent = nullptr);
    ~HttpFront() override;

    Faults &faults() { return m_faults; }

    // Computes one operation call (used by the front and by tests of the envelope).
    Reply callOperation(const QString &name, bool isPost, const QByteArray &body,
                        const std::optional<Fault> &fault) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Reply control(const QString &path, const QByteArray &body);
    Reply handshake(const HandshakeFault &fault) const;
    void runLater(QTcpSocket *socket, bool close, int delayMs, std::function<Reply()> work);
    void send(QTcpSocket *socket, const Reply &reply, bool close);

    const Store &m_store;
    ServerSettings m_settings;
    Faults m_faults;
    QThreadPool m_pool;
};

Reply jsonReply(int status, const QJsonObject &body);
Reply errorReply(int status, const QString &message);

} // namespace dorava::server
