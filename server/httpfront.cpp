/*
 * Turns parsed HTTP requests into answers for the demo server and writes them back on each
 * connection. HttpFront accepts sockets and wraps each one in an HttpConnection. That connection
 * feeds bytes to an HttpRequestParser and passes one complete request at a time to handle().
 * handle() inflates a compressed body, wraps the completion callback so large text answers are
 * compressed on the pool, then routes by path to the control, REST or site handler. REST and site
 * work runs on m_pool through runLater(), whose continuations return to the front's thread, where
 * m_working and m_idleWaiters live; the auth cache, the state touched from pool threads, sits
 * behind m_authMutex.
 */
#include "server/httpfront.h"

#include "server/compression.h"
#include "server/ops_support.h"
#include "server/site.h"
#include "server/store.h"

#include "session/marshal.h"

#include <QDateTime>
#include <QFile>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace dorava::server {

namespace {

// handle() matches this prefix case-insensitively and handleRest() strips exactly its length, so
// "/DataSnap/REST/x" leaves "x".
const QString kRestPrefix = QStringLiteral("/datasnap/rest/");

// Gives the reason phrase for the status line written by serialize(); a status not listed here
// still gets one, the generic "Status", so the line is never left without a phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 505:
        return "HTTP Version Not Supported";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Maps the "mode" text of a /_control/fault body. "delay" gives Mode::None, so the call runs
// normally and only the fault's delayMs has an effect. Unknown text gives nullopt, which control()
// answers with 400.
std::optional<Fault::Mode> modeFromText(const QString &text)
{
    if (text == QLatin1String("error"))
        return Fault::Mode::Error;
    if (text == QLatin1String("null"))
        return Fault::Mode::Null;
    if (text == QLatin1String("delay"))
        return Fault::Mode::None;
    if (text == QLatin1String("length"))
        return Fault::Mode::WrongLength;
    if (text == QLatin1String("malformed"))
        return Fault::Mode::Malformed;
    return std::nullopt;
}

// The record again in the marshaller's own form (fields in declaration order).
QByteArray orderedRecord(const QJsonValue &v)
{
    // A value that is not an object gives an empty type and falls through to plain compact JSON.
    const QString type = v.toObject().value(QStringLiteral("type")).toString();
    if (type == QLatin1String(kSonucBilgisiType))
        return marshal(unmarshalSonucBilgisi(v));
    if (type == QLatin1String(kSiparisDipAyrintiType))
        return marshal(unmarshalSiparisDipAyrinti(v));
    if (type == QLatin1String(kTusSonuclariType))
        return marshal(unmarshalTusSonuclari(v));
    // Types without a marshaller keep QJsonObject's own key order, which is sorted, not the order
    // in which the operation built them.
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

// The body is compact JSON; the content type stays at the Reply default of JSON in UTF-8, with no
// extra headers.
Reply jsonReply(int status, const QJsonObject &body)
{
    Reply r;
    r.status = status;
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

// Every error answer has the same shape, a single "error" member holding the message.
Reply errorReply(int status, const QString &message)
{
    return jsonReply(status, QJsonObject{{QStringLiteral("error"), message}});
}

HttpFront::HttpFront(const Store &store, ServerSettings settings, FrontOptions options,
                     QObject *parent)
    : QObject(parent), m_store(store), m_settings(std::move(settings)),
      m_options(std::move(options))
{
    // Enough workers for the client's start-up burst and for delayed answers under test.
    m_pool.setMaxThreadCount(16);
    // Idle pool threads retire after a minute without work, so all 16 are held only during bursts.
    m_pool.setExpiryTimeout(60000);
}

HttpFront::~HttpFront()
{
    // Pool tasks capture `this` (operation calls, handshakes, site pages, compression), so they
    // must finish before the members they use are destroyed.
    m_pool.waitForDone();
}

// Checks run in a fixed order and the first failure wins: unknown name 404, not POST 405, missing
// or rejected credentials 401, body not a JSON object 400, no "_parameters" array 400, parameters
// refused by checkParameters 500. Only a call that passes them all sees its fault, so a faulted
// call with bad credentials still gets 401. When called from handleRest() this runs on a pool
// thread.
Reply HttpFront::callOperation(const QString &name, bool isPost, const QByteArray &authorization,
                               const QByteArray &body, const std::optional<Fault> &fault) const
{
    const Operation *op = findOperation(name);
    if (!op)
        return errorReply(404, QStringLiteral("Bilinmeyen işlem: ") + name);
    if (!isPost)
        return errorReply(405, name + QStringLiteral(": işlemler POST ile çağrılır"));
    std::optional<Caller> caller;
    // Operations marked open run with no caller, and the context then gets a null caller pointer.
    if (!op->open) {
        caller = cachedCaller(authorization);
        if (!caller) {
            Reply r = errorReply(401, QString::fromUtf8(ops::kKimlikYok));
            // The challenge asks the client to retry with Basic credentials encoded in UTF-8.
            r.headers.append(qMakePair(QByteArray("WWW-Authenticate"),
                                       QByteArray("Basic realm=\"Dorava\", charset=\"UTF-8\"")));
            return r;
        }
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return errorReply(400, name + QStringLiteral(": istek gövdesi geçerli JSON değil"));
    const QJsonValue params = doc.object().value(QStringLiteral("_parameters"));
    if (!params.isArray())
        return errorReply(400, name + QStringLiteral(": \"_parameters\" dizisi yok"));
    const QString problem = checkParameters(*op, params.toArray());
    if (!problem.isEmpty())
        return errorReply(500, problem);

    // With no fault this is Mode::None; below, `fault` is dereferenced only in modes that exist
    // only when it is set.
    const Fault::Mode mode = fault ? fault->mode : Fault::Mode::None;
    if (mode == Fault::Mode::Error)
        return errorReply(500, fault->message);
    if (mode == Fault::Mode::Malformed) {
        Reply r;
        // Cut-off JSON sent with status 200, so the client sees a success status and a body it
        // cannot parse.
        r.body = QByteArrayLiteral("{\"result\":[{\"table\":[[\"ADI\",26");
        return r;
    }
    QJsonArray result;
    if (mode == Fault::Mode::Null) {
        // A Stream answer keeps its two-element shape, 0 first and null second; any other answer
        // is a single null.
        result = op->result == ResultKind::Stream ? QJsonArray{0, QJsonValue::Null}
                                                  : QJsonArray{QJsonValue::Null};
    } else {
        try {
            // The caller pointer points into the local optional and is valid only for this run.
            const OperationContext ctx{m_store, m_faults, m_settings, caller ? &*caller : nullptr};
            result = op->run(ctx, Call(params.toArray()));
        } catch (const ForbiddenError &e) {
            return errorReply(403, e.message());
        } catch (const OpError &e) {
            return errorReply(500, e.message());
        } catch (const MarshalError &e) {
            return errorReply(500, name + QStringLiteral(": ") + e.message());
        } catch (const std::exception &e) {
            return errorReply(500, name + QStringLiteral(": sunucu hatası: ") +
                                       QString::fromUtf8(e.what()));
        }
        // Example: a stream result whose first element is 1200, with a lengthDelta of -10, goes
        // out as 1190, and the rest of the result is left as it is.
        if (mode == Fault::Mode::WrongLength && op->result == ResultKind::Stream &&
            !result.isEmpty())
            result[0] = result[0].toDouble() + fault->lengthDelta;
    }
    // Only a single object result is rewritten; an array, a null record or several values take the
    // generic path below.
    if (op->result == ResultKind::Record && result.size() == 1 && result.at(0).isObject()) {
        // Marshalled objects keep their fields in declaration order on the wire.
        Reply r;
        // Built by hand rather than through QJsonObject, which would sort the fields again.
        r.body = "{\"result\":[" + orderedRecord(result.at(0)) + "]}";
        return r;
    }
    return jsonReply(200, QJsonObject{{QStringLiteral("result"), result}});
}

std::optional<Caller> HttpFront::cachedCaller(const QByteArray &authorization) const
{
    // A client sends the same credentials with every call; looking them up once every few
    // seconds keeps the users table off the path of a normal call. Refusals are not kept, and a
    // changed password or a deactivated user takes effect within kAuthCacheMs.
    constexpr qint64 kAuthCacheMs = 5000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&m_authMutex);
        // Entries are keyed by the raw Authorization header, so the same credentials encoded
        // differently make separate entries.
        const auto hit = m_authCache.constFind(authorization);
        if (hit != m_authCache.constEnd() && hit->second > now)
            return hit->first;
    }
    // The lock is released around authenticate(), so two threads with the same new header may both
    // look it up; the later insert just overwrites the earlier one.
    std::optional<Caller> caller = authenticate(m_store, authorization);
    if (caller) {
        QMutexLocker lock(&m_authMutex);
        // A full cache is emptied at once rather than pruned, so at most 1000 distinct headers are
        // held.
        if (m_authCache.size() >= 1000)
            m_authCache.clear();
        m_authCache.insert(authorization, {*caller, now + kAuthCacheMs});
    }
    return caller;
}

Reply HttpFront::handshake(const HandshakeFault &fault) const
{
    // With refuse and status 200 the answer is a success status without the "result" array; any
    // other status goes out as an error reply.
    if (fault.refuse) {
        if (fault.status == 200)
            return jsonReply(200, QJsonObject{{QStringLiteral("hata"), QStringLiteral("kapalı")}});
        return errorReply(fault.status, QStringLiteral("Sunucu bağlantı kabul etmiyor"));
    }
    return jsonReply(200,
                     QJsonObject{{QStringLiteral("result"), QJsonArray{m_settings.platformName}}});
}

Reply HttpFront::control(const QString &path, const QByteArray &body)
{
    // A body that is not a JSON object yields an empty object, so every field below takes its
    // default.
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    // The route name after the prefix; for example, "/_control/fault" gives "fault".
    const QString what = path.mid(QStringLiteral("/_control/").size());
    if (what == QLatin1String("reset")) {
        m_faults.clear();
    } else if (what == QLatin1String("fault")) {
        const QString opName = o.value(QStringLiteral("operation")).toString();
        if (!findOperation(opName))
            return errorReply(400, QStringLiteral("Bilinmeyen işlem: ") + opName);
        const auto mode = modeFromText(o.value(QStringLiteral("mode")).toString());
        if (!mode)
            return errorReply(400,
                              QStringLiteral("mode: error, null, delay, length veya malformed"));
        // A wrong length is accepted only for stream results, because callOperation() alters the
        // first element of a stream result.
        if (*mode == Fault::Mode::WrongLength &&
            findOperation(opName)->result != ResultKind::Stream)
            return errorReply(400, opName + QStringLiteral(" akış döndürmez"));
        Fault f;
        f.mode = *mode;
        // Absent fields keep a fresh Fault's defaults, except delayMs, which falls to 0, and
        // delayAfter, which falls to false.
        f.message = o.value(QStringLiteral("message")).toString(f.message);
        // Clamped to 0..600000 ms, so the timer is never set negative or beyond ten minutes.
        f.delayMs = qBound(0, o.value(QStringLiteral("delayMs")).toInt(0), 600000);
        f.delayAfter = o.value(QStringLiteral("delayAfter")).toBool(false);
        f.lengthDelta = o.value(QStringLiteral("lengthDelta")).toInt(f.lengthDelta);
        // A missing "times" gives -1, and an explicit 0 is treated the same way.
        f.remaining = o.value(QStringLiteral("times")).toInt(-1);
        if (f.remaining == 0)
            f.remaining = -1;
        m_faults.set(opName, f);
    } else if (what == QLatin1String("handshake")) {
        HandshakeFault h;
        h.refuse = o.value(QStringLiteral("refuse")).toBool(false);
        // A refused handshake without a status is answered 503.
        h.status = o.value(QStringLiteral("status")).toInt(503);
        h.delayMs = qBound(0, o.value(QStringLiteral("delayMs")).toInt(0), 600000);
        m_faults.setHandshake(h);
    } else if (what == QLatin1String("login")) {
        LoginOverride l;
        // Only keys present in the body are set; the others stay as a fresh LoginOverride has
        // them.
        if (o.contains(QStringLiteral("Varmi")))
            l.varmi = o.value(QStringLiteral("Varmi")).toBool();
        if (o.contains(QStringLiteral("AKTIF")))
            l.aktif = o.value(QStringLiteral("AKTIF")).toInt();
        if (o.contains(QStringLiteral("Version")))
            l.version = o.value(QStringLiteral("Version")).toInt();
        l.nullRecord = o.value(QStringLiteral("null")).toBool(false);
        m_faults.setLogin(l);
    } else {
        return errorReply(404, QStringLiteral("Bilinmeyen denetim: ") + what);
    }
    return jsonReply(200, QJsonObject{{QStringLiteral("ok"), true}});
}

// One client connection: reads a request, has it answered, writes the answer, then reads the
// next. Owned by the front; deletes itself when the socket closes.
class HttpConnection : public QObject {
public:
    // Takes the socket by reparenting it; the connection itself is a child of the front, so both
    // are destroyed with the front at the latest.
    HttpConnection(HttpFront &front, QTcpSocket *socket)
        : QObject(&front), m_front(front), m_socket(socket), m_parser(front.options().limits),
          m_peer(socket->peerAddress())
    {
        socket->setParent(this);
        // The socket reads ahead only this far while a request is being answered; a client
        // that keeps sending then waits in the kernel, not in our memory.
        socket->setReadBufferSize(64 * 1024);
        // Answers are written whole; waiting to coalesce them only adds latency.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
        connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
        // Whether the peer closes or disconnectFromHost() closes here, this signal ends the
        // object; the QPointer in readMore() then keeps a late answer from touching it.
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        // Starts the idle limit, then reads any bytes that arrived before readyRead was connected.
        armTimer();
        readMore();
    }

private:
    // Does nothing while an answer is pending or the connection is closing, so bytes wait in the
    // socket buffer and requests are handled strictly one at a time.
    void readMore()
    {
        if (m_busy || m_closing)
            return;
        m_parser.append(m_socket->readAll());
        switch (m_parser.next()) {
        case HttpRequestParser::Status::NeedMore:
            armTimer();
            return;
        case HttpRequestParser::Status::Failed: {
            m_timer.stop();
            // A parse failure is answered with the parser's own status and text, and the
            // connection is closed after the answer.
            write(errorReply(m_parser.errorStatus(), m_parser.errorText()), true);
            return;
        }
        case HttpRequestParser::Status::Complete:
            break;
        }
        m_timer.stop();
        // Both timers are off while the front works, so a slow operation does not count against
        // the client.
        m_timing = false;
        m_busy = true;
        const HttpRequest request = m_parser.take();
        // Decided now from the request; answered() closes after writing when the client did not
        // ask to keep the connection.
        const bool close = !request.keepAlive();
        // The front may answer after this object is gone (the socket closed meanwhile); the guard
        // then drops the answer.
        QPointer<HttpConnection> self(this);
        m_front.handle(request, m_peer, [self, close](const Reply &reply) {
            if (self)
                self->answered(reply, close);
        });
    }

    void answered(const Reply &reply, bool close)
    {
        m_busy = false;
        // If the peer went away while the request was being worked on, the answer is dropped.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        write(reply, close);
        if (!close)
            readMore(); // a request that arrived meanwhile (pipelined) or more bytes of it
    }

    void write(const Reply &reply, bool close)
    {
        // The bytes are queued on the socket; disconnectFromHost() waits for pending data to be
        // written before closing.
        m_socket->write(serialize(reply, close));
        if (close) {
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }

    // Waiting for a request: the idle limit until its first byte, then the request limit from
    // that byte on (not restarted by further bytes, so a trickle cannot hold the connection).
    void armTimer()
    {
        if (m_parser.idle()) {
            m_timing = false;
            m_timer.start(m_front.options().idleTimeoutMs);
        } else if (!m_timing) {
            m_timing = true;
            m_timer.start(m_front.options().requestTimeoutMs);
        }
    }

    void timedOut()
    {
        if (m_busy || m_closing)
            return;
        // A request cut off midway gets 408, and an idle connection is simply closed.
        if (m_timing)
            write(errorReply(408, QStringLiteral("İstek zamanında tamamlanmadı")), true);
        else
            m_socket->disconnectFromHost();
        // Later readyRead or timeout signals then do nothing until the disconnected signal deletes
        // the object.
        m_closing = true;
    }

    // The front outlives this object because it is the object's parent.
    HttpFront &m_front;
    QTcpSocket *m_socket;
    HttpRequestParser m_parser;
    QHostAddress m_peer;
    QTimer m_timer;
    // m_busy means a request is with the front, m_closing means no more reading or answering, and
    // m_timing means the request deadline, not the idle one, is running.
    bool m_busy = false;
    bool m_closing = false;
    bool m_timing = false;
};

bool HttpFront::listen(const QHostAddress &address, quint16 port, QString *error)
{
    m_server = new QTcpServer(this);
    // Every queued socket is taken by accept(); the server is a child of the front.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpFront::accept);
    if (!m_server->listen(address, port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

bool HttpFront::listenTls(const QHostAddress &address, quint16 port, const QString &certificateFile,
                          const QString &keyFile, QString *error)
{
    // Checked first, so a build without a TLS backend fails here with a clear message.
    if (!QSslSocket::supportsSsl()) {
        *error = QStringLiteral("TLS is not available (no OpenSSL backend)");
        return false;
    }
    // fromPath reads every PEM certificate in the file; the first is the server's own, and the
    // whole list, when longer, is sent as the chain.
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certificateFile);
    if (chain.isEmpty()) {
        *error = QStringLiteral("no PEM certificate in ") + certificateFile;
        return false;
    }
    QFile keyIn(keyFile);
    if (!keyIn.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + keyFile;
        return false;
    }
    const QByteArray keyPem = keyIn.readAll();
    // QSslKey must be told the algorithm, so RSA is tried and then EC; a key that parses as
    // neither is refused.
    QSslKey key(keyPem, QSsl::Rsa);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec);
    if (key.isNull()) {
        *error = QStringLiteral("no RSA or EC private key in ") + keyFile;
        return false;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(chain.first());
    if (chain.size() > 1)
        config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients are not asked for certificates
    config.setProtocol(QSsl::TlsV1_2OrLater);
    auto *server = new QSslServer(this);
    server->setSslConfiguration(config);
    // A client that stalls in the handshake is given the same time as a whole request.
    server->setHandshakeTimeout(m_options.requestTimeoutMs);
    m_server = server;
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpFront::accept);
    if (!m_server->listen(address, port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpFront::serverPort() const
{
    // 0 before any listen call has set up a server.
    return m_server ? m_server->serverPort() : 0;
}

void HttpFront::accept()
{
    // Drains every pending socket; each HttpConnection is owned by the front, so the new object
    // needs no other keeper.
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new HttpConnection(*this, socket);
}

void HttpFront::handle(const HttpRequest &request, const QHostAddress &peer,
                       std::function<void(const Reply &)> done)
{
    // A compressed request takes a first pass here: once it is inflated, the header is removed and
    // handle() runs again on the plain request, which skips this branch.
    const QByteArray contentEncoding = request.header("content-encoding");
    if (!contentEncoding.isEmpty()) {
        // A compressed body is held to the limit of a plain one once inflated.
        InflatedBody inflated =
            inflateBody(contentEncoding, request.body, m_options.limits.maxBodyBytes);
        switch (inflated.outcome) {
        case InflatedBody::Outcome::Ok:
            break;
        case InflatedBody::Outcome::TooLarge:
            // Example: a maxBodyBytes of 1048576 is reported as 1 MB, and 1572864 as 1.5.
            return done(errorReply(
                413, QStringLiteral("İstek gövdesi çok büyük: en fazla %1 MB kabul edilir")
                         .arg(double(m_options.limits.maxBodyBytes) / (1024 * 1024))));
        case InflatedBody::Outcome::Unsupported:
            return done(errorReply(
                415, QStringLiteral("İstek gövdesinin kodlaması desteklenmiyor: %1 (gzip ya da br "
                                    "olmalı)")
                         .arg(QString::fromLatin1(contentEncoding))));
        case InflatedBody::Outcome::Corrupt:
            return done(errorReply(400, QStringLiteral("İstek gövdesi açılamadı (%1)")
                                            .arg(QString::fromLatin1(contentEncoding))));
        }
        HttpRequest plain = request;
        plain.body = std::move(inflated.body);
        plain.headers.removeIf([](const auto &h) { return h.first == "content-encoding"; });
        return handle(plain, peer, std::move(done));
    }
    // Chosen once per request; the wrapper below then applies to the answer of every route,
    // control and error answers included.
    const Coding coding = answerCoding(request.header("accept-encoding"));
    if (coding != Coding::Identity) {
        // Compressed on the pool, like the work itself, and only where it pays.
        done = [this, coding, done = std::move(done)](const Reply &reply) {
            // Pictures and downloads are compressed already, or gain too little to pay.
            const bool text = reply.contentType.startsWith("application/json") ||
                              reply.contentType.startsWith("text/");
            // Small or non-text answers skip the pool and are passed on directly.
            if (!text || reply.body.size() <= kCompressFromBytes)
                return done(reply);
            QtConcurrent::run(&m_pool, [reply, coding] {
                Reply packed = reply;
                packed.body = compressBody(reply.body, coding);
                if (packed.body.isEmpty())
                    return reply; // the encoder failed: sent as it is
                packed.headers.append(
                    qMakePair(QByteArray("Content-Encoding"), codingName(coding)));
                packed.headers.append(qMakePair(QByteArray("Vary"), QByteArray("Accept-Encoding")));
                return packed;
            }).then(this, done);
        };
    }
    const QString path = request.path();
    // Control routes are matched first and case-sensitively, the REST prefix in any case, and
    // anything else is a site page.
    if (path.startsWith(QLatin1String("/_control/")))
        return handleControl(path, request, peer, std::move(done));
    if (path.startsWith(kRestPrefix, Qt::CaseInsensitive))
        return handleRest(path, request, std::move(done));
    handleSite(path, request, std::move(done));
}

void HttpFront::handleControl(const QString &path, const HttpRequest &request,
                              const QHostAddress &peer, std::function<void(const Reply &)> done)
{
    // Faults are a testing aid: switched on at start-up, and then only for a client on this
    // machine that knows the token and sends JSON (which a web page cannot do unasked).
    if (m_options.controlToken.isEmpty())
        return done(errorReply(404, QStringLiteral("Bulunamadı: ") + path));
    if (!peer.isLoopback())
        return done(errorReply(403, QStringLiteral("Yalnızca yerel bağlantılar")));
    if (request.method != "POST")
        return done(errorReply(405, QStringLiteral("POST bekleniyor")));
    // The media type is compared in lower case, with or without parameters such as charset.
    const QByteArray type = request.header("content-type").toLower();
    if (!(type == "application/json" || type.startsWith("application/json;")))
        return done(errorReply(415, QStringLiteral("Gövde application/json olmalı")));
    const QByteArray token = request.header("x-control-token");
    // The length is compared first, then each byte; any difference gives 403.
    bool same = token.size() == m_options.controlToken.size();
    for (qsizetype i = 0; same && i < token.size(); ++i)
        same = token[i] == m_options.controlToken[i];
    if (!same)
        return done(errorReply(403, QStringLiteral("Denetim anahtarı yanlış")));
    if (path == QLatin1String("/_control/idle")) {
        // Answered once the server has carried out what it was asked, delays included: a
        // test that checks the effect of a call it gave up on knows instead of guessing.
        m_idleWaiters.append(std::move(done));
        // Answered at once when nothing is being worked on, otherwise after the last pending
        // runLater() completes.
        return answerIdleWaiters();
    }
    done(control(path, request.body));
}

void HttpFront::handleRest(const QString &path, const HttpRequest &request,
                           std::function<void(const Reply &)> done)
{
    // Example: "/datasnap/rest/TServerMethods1/\"Login\"/" leaves "TServerMethods1/\"Login\"", so
    // cls is "TServerMethods1" and method, with its quotes removed, is "Login". With no slash, cls
    // is the whole rest and method is empty.
    QString rest = path.mid(kRestPrefix.size());
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString cls = rest.left(slash);
    QString method = slash < 0 ? QString() : rest.mid(slash + 1);
    if (method.size() >= 2 && method.startsWith(QLatin1Char('"')) &&
        method.endsWith(QLatin1Char('"')))
        method = method.mid(1, method.size() - 2);
    // The handshake class and method match in any case; TServerMethods1 below must match exactly.
    if (cls.compare(QLatin1String("DSAdmin"), Qt::CaseInsensitive) == 0 &&
        method.compare(QLatin1String("GetPlatformName"), Qt::CaseInsensitive) == 0) {
        // Read when the request arrives; the delay passes before handshake() is computed on the
        // pool.
        const HandshakeFault h = m_faults.handshake();
        return runLater(
            h.delayMs, [this, h] { return handshake(h); }, std::move(done));
    }
    if (cls == QLatin1String("TServerMethods1") && !method.isEmpty()) {
        // Taken when the request arrives, before callOperation() checks the name, the method or
        // the credentials.
        const std::optional<Fault> fault = m_faults.take(method);
        const bool isPost = request.method == "POST";
        // Copied out so the pool lambda holds its own values rather than refer to the request.
        const QByteArray body = request.body;
        const QByteArray authorization = request.header("authorization");
        return runLater(
            fault ? fault->delayMs : 0,
            [this, method, isPost, authorization, body, fault] {
                return callOperation(method, isPost, authorization, body, fault);
            },
            std::move(done), fault && fault->delayAfter);
    }
    // Reached for any other class, and for TServerMethods1 without a method.
    done(errorReply(404, QStringLiteral("Bilinmeyen sınıf veya yöntem: ") + rest));
}

void HttpFront::handleSite(const QString &path, const HttpRequest &request,
                           std::function<void(const Reply &)> done)
{
    const QUrlQuery query = request.query();
    // Runs without delay but on the pool, so building a page does not hold up other connections.
    runLater(
        0,
        [this, path, query] {
            try {
                const std::optional<SitePage> page = sitePage(m_store, path, query);
                if (!page)
                    return errorReply(404, QStringLiteral("Sayfa bulunamadı: ") + path);
                // The fields follow Reply's order: status, content type, body, and no extra
                // headers.
                return Reply{page->status, page->contentType, page->body, {}};
            } catch (const std::exception &e) {
                return errorReply(500, QString::fromUtf8(e.what()));
            }
        },
        std::move(done));
}

void HttpFront::runLater(int delayMs, std::function<Reply()> work,
                         std::function<void(const Reply &)> done, bool delayAfter)
{
    // Counted from now until the work has run, however it ended; the count goes down on this
    // thread.
    ++m_working;
    // Wraps the work so that the count drops after the work returns or throws; the decrement is
    // posted to the front's thread, where m_working is kept.
    work = [this, work = std::move(work)] {
        const auto counted = qScopeGuard([this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    --m_working;
                    answerIdleWaiters();
                },
                Qt::QueuedConnection);
        });
        return work();
    };
    // With delayAfter, the work goes to the pool now and its reply is held by a timer on this
    // thread.
    if (delayAfter && delayMs > 0) {
        QtConcurrent::run(&m_pool, work).then(this, [this, delayMs, done](const Reply &reply) {
            QTimer::singleShot(delayMs, this, [done, reply] { done(reply); });
        });
        return;
    }
    auto start = [this, work = std::move(work), done = std::move(done)] {
        QtConcurrent::run(&m_pool, work).then(this, done);
    };
    // With the delay first, the timer fires on this thread and then the work goes to the pool; the
    // count already covers the wait.
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, start);
    else
        start();
}

void HttpFront::answerIdleWaiters()
{
    // Waiters stay queued while any request is still counted.
    if (m_working > 0)
        return;
    // The list is taken out of the member first, so a callback that adds a new waiter does not
    // alter the list being walked.
    const QList<std::function<void(const Reply &)>> waiters = std::exchange(m_idleWaiters, {});
    for (const auto &done : waiters)
        done(jsonReply(200, QJsonObject{{QStringLiteral("ok"), true}}));
}

// Example: a 404 with a 20-byte body and close gives "HTTP/1.1 404 Not Found", the Content-Type
// line, "Content-Length: 20", any extra headers, "Connection: close" and a blank line, then the
// body.
QByteArray serialize(const Reply &reply, bool close)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                     reasonPhrase(reply.status) + "\r\nContent-Type: " + reply.contentType +
                     "\r\nContent-Length: " + QByteArray::number(reply.body.size());
    // Extra headers are written as given after the fixed ones; nothing checks them against
    // Content-Type, Content-Length or Connection.
    for (const auto &[name, value] : reply.headers)
        out += "\r\n" + name + ": " + value;
    out += close ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n";
    out += reply.body;
    return out;
}

} // namespace dorava::server
