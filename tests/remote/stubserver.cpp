/*
 * Serves HTTP on a thread of its own: each request is turned into a StubRequest,
 * StubServer::answer records it and picks a reply, and the reply goes back as JSON. The
 * constructor blocks until the server listens on a free local port. The destructor deletes the
 * server on its own thread before stopping that thread. The request log, reply queue and handler
 * are shared between the test thread and the server thread, so each access takes m_mutex.
 */
#include "tests/remote/stubserver.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

namespace dorava::test {

QByteArray StubRequest::header(const QByteArray &name) const
{
    // Names are compared without case and the first match wins. An absent header gives an empty
    // array, which tests check with isEmpty.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

class StubHttpServer : public QAbstractHttpServer {
public:
    explicit StubHttpServer(StubServer *owner) : m_owner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        StubRequest r;
        switch (request.method()) {
        case QHttpServerRequest::Method::Get:
            r.method = "GET";
            break;
        case QHttpServerRequest::Method::Post:
            r.method = "POST";
            break;
        default:
            r.method = "OTHER";
        }
        // The path keeps its percent-encoding, so tests can compare the exact bytes the client
        // sent, such as %22 around an operation name.
        r.path = request.url().path(QUrl::FullyEncoded).toUtf8();
        r.headers = request.headers();
        r.body = request.body();
        // answer runs on the server thread while holding the mutex. A handler that sleeps
        // therefore delays this reply.
        const StubReply reply = m_owner->answer(r);
        auto responder = makeResponder(request, socket);
        // Without extra headers, one write sends the status, JSON type and body. Otherwise the
        // status line, Content-Type and Content-Length are written first, then each given header,
        // then the body.
        if (reply.headers.isEmpty()) {
            responder.write(reply.body, "application/json",
                            QHttpServerResponder::StatusCode(reply.status));
            return true;
        }
        responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        responder.writeHeader("Content-Type", "application/json");
        responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        for (const auto &[name, value] : reply.headers)
            responder.writeHeader(name, value);
        responder.writeBody(reply.body);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    StubServer *m_owner;
};

StubServer::StubServer()
{
    // The thread runs before the server moves to it, and listen runs there.
    // BlockingQueuedConnection makes the constructor wait, so m_port is set before port() or
    // settings() is read.
    m_thread.start();
    auto *server = new StubHttpServer(this);
    server->moveToThread(&m_thread);
    m_server = server;
    QMetaObject::invokeMethod(
        server, [this, server] { m_port = server->listen(QHostAddress::LocalHost, 0); },
        Qt::BlockingQueuedConnection);
}

StubServer::~StubServer()
{
    // The server is deleted on its own thread, and this call waits for that before the thread is
    // stopped and joined.
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

ConnectionSettings StubServer::settings() const
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = m_port;
    s.ConnectTimeout = 2000;
    s.CommunicationTimeout = 5000;
    return s;
}

void StubServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

void StubServer::enqueue(StubReply reply)
{
    QMutexLocker lock(&m_mutex);
    m_queue.push_back(std::move(reply));
}

QList<StubRequest> StubServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<StubRequest> StubServer::calls() const
{
    QList<StubRequest> out;
    // Handshake requests are recognised by "/DSAdmin/" in the path.
    for (const StubRequest &r : requests())
        if (!r.path.contains("/DSAdmin/"))
            out << r;
    return out;
}

void StubServer::clear()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_queue.clear();
}

StubReply StubServer::answer(const StubRequest &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests << request;
    // A handler replaces all of the default answering, including the handshake, so a handler must
    // answer DSAdmin requests itself. Every request is logged first either way.
    if (m_handler)
        return m_handler(request);
    // The handshake is answered before the queue is read, so handshakes never use up queued
    // replies.
    if (request.path.endsWith("/DSAdmin/GetPlatformName/"))
        return {200, R"({"result":["Dorava test"]})"};
    if (m_queue.empty())
        return {200, R"({"result":[]})"};
    StubReply reply = m_queue.front();
    m_queue.pop_front();
    return reply;
}

quint16 closedPort()
{
    // Binding to port 0 lets the system choose a port, which is closed again at once so nothing
    // listens there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace dorava::test
