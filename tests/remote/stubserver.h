#pragma once
// An HTTP stub of the server for the remote layer's tests: a QAbstractHttpServer on a thread of
// its own (the client under test blocks the test thread while it waits for an answer). It
// records every request and answers from a handler that the test sets; the default handler
// accepts the DSAdmin handshake and answers every operation with the next queued reply, or
// {"result":[]} when none is queued.

#include "remote/connection.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>

#include <deque>
#include <functional>

namespace dorava::test {

struct StubRequest {
    QByteArray method;
    QByteArray path; // as sent, percent-encoding kept
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const;
};

struct StubReply {
    int status = 200;
    QByteArray body;
    // Further headers, sent as given (e.g. Content-Encoding of a body that is compressed).
    QList<QPair<QByteArray, QByteArray>> headers = {};
};

class StubServer {
public:
    using Handler = std::function<StubReply(const StubRequest &)>;

    StubServer();
    ~StubServer();

    quint16 port() const { return m_port; }
    // Settings of a connection to this stub.
    ConnectionSettings settings() const;

    void setHandler(Handler handler);
    void enqueue(StubReply reply);
    void enqueue(const QByteArray &body) { enqueue(StubReply{200, body}); }
    QList<StubRequest> requests() const;
    // Requests other than the handshake.
    QList<StubRequest> calls() const;
    void clear();

private:
    friend class StubHttpServer;
    StubReply answer(const StubRequest &request);

    mutable QRecursiveMutex m_mutex;
    QList<StubRequest> m_requests;
    std::deque<StubReply> m_queue;
    Handler m_handler;
    QThread m_thread;
    QObject *m_server = nullptr;
    quint16 m_port = 0;
};

// A TCP port on the local host where nothing listens.
quint16 closedPort();

} // namespace dorava::test
