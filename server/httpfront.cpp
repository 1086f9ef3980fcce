#include "server/httpfront.h"

#include "server/site.h"
#include "server/store.h"

#include "session/marshal.h"

#include <QFuture>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace dorava::server {

namespace {

const QString kRestPrefix = QStringLiteral("/datasnap/rest/");

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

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
    const QString type = v.toObject().value(QStringLiteral("type")).toString();
    if (type == QLatin1String(kSonucBilgisiType))
        return marshal(unmarshalSonucBilgisi(v));
    if (type == QLatin1String(kSiparisDipAyrintiType))
        return marshal(unmarshalSiparisDipAyrinti(v));
    if (type == QLatin1String(kTusSonuclariType))
        return marshal(unmarshalTusSonuclari(v));
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

Reply jsonReply(int status, const QJsonObject &body)
{
    Reply r;
    r.status = status;
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return r;
}

Reply errorReply(int status, const QString &message)
{
    return jsonReply(status, QJsonObject{{QStringLiteral("error"), message}});
}

HttpFront::HttpFront(const Store &store, ServerSettings settings, QObject *parent)
    : QAbstractHttpServer(parent), m_store(store), m_settings(std::move(settings))
{
    // Enough workers for the client's start-up burst and for delayed answers under test.
    m_pool.setMaxThreadCount(16);
    m_pool.setExpiryTimeout(60000);
}

HttpFront::~HttpFront()
{
    m_pool.waitForDone();
}

Reply HttpFront::callOperation(const QString &name, bool isPost, const QByteArray &body,
                               const std::optional<Fault> &fault) const
{
    const Operation *op = findOperation(name);
    if (!op)
        return errorReply(404, QStringLiteral("Bilinmeyen işlem: ") + name);
    if (!isPost)
        return errorReply(405, name + QStringLiteral(": işlemler POST ile çağrılır"));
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

    const Fault::Mode mode = fault ? fault->mode : Fault::Mode::None;
    if (mode == Fault::Mode::Error)
        return errorReply(500, fault->message);
    if (mode == Fault::Mode::Malformed) {
        Reply r;
        r.body = QByteArrayLiteral("{\"result\":[{\"table\":[[\"ADI\",26");
        return r;
    }
    QJsonArray result;
    if (mode == Fault::Mode::Null) {
        result = op->result == ResultKind::Stream ? QJsonArray{0, QJsonValue::Null}
                                                  : QJsonArray{QJsonValue::Null};
    } else {
        try {
            const OperationContext ctx{m_store, m_faults, m_settings};
            result = op->run(ctx, Call(params.toArray()));
        } catch (const OpError &e) {
            return errorReply(500, e.message());
        } catch (const MarshalError &e) {
            return errorReply(500, name + QStringLiteral(": ") + e.message());
        } catch (const std::exception &e) {
            return errorReply(500, name + QStringLiteral(": sunucu hatası: ") +
                                       QString::fromUtf8(e.what()));
        }
        if (mode == Fault::Mode::WrongLength && op->result == ResultKind::Stream &&
            !result.isEmpty())
            result[0] = result[0].toDouble() + fault->lengthDelta;
    }
    if (op->result == ResultKind::Record && result.size() == 1 && result.at(0).isObject()) {
        // Marshalled objects keep their fields in declaration order on the wire.
        Reply r;
        r.body = "{\"result\":[" + orderedRecord(result.at(0)) + "]}";
        return r;
    }
    return jsonReply(200, QJsonObject{{QStringLiteral("result"), result}});
}

Reply HttpFront::handshake(const HandshakeFault &fault) const
{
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
    const QJsonObject o = QJsonDocument::fromJson(body).object();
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
        if (*mode == Fault::Mode::WrongLength &&
            findOperation(opName)->result != ResultKind::Stream)
            return errorReply(400, opName + QStringLiteral(" akış döndürmez"));
        Fault f;
        f.mode = *mode;
        f.message = o.value(QStringLiteral("message")).toString(f.message);
        f.delayMs = qBound(0, o.value(QStringLiteral("delayMs")).toInt(0), 600000);
        f.lengthDelta = o.value(QStringLiteral("lengthDelta")).toInt(f.lengthDelta);
        f.remaining = o.value(QStringLiteral("times")).toInt(-1);
        if (f.remaining == 0)
            f.remaining = -1;
        m_faults.set(opName, f);
    } else if (what == QLatin1String("handshake")) {
        HandshakeFault h;
        h.refuse = o.value(QStringLiteral("refuse")).toBool(false);
        h.status = o.value(QStringLiteral("status")).toInt(503);
        h.delayMs = qBound(0, o.value(QStringLiteral("delayMs")).toInt(0), 600000);
        m_faults.setHandshake(h);
    } else if (what == QLatin1String("login")) {
        LoginOverride l;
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

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QUrl url = request.url();
    const QString path = url.path(QUrl::FullyDecoded);
    const bool isPost = request.method() == QHttpServerRequest::Method::Post;
    bool close = false;
    for (const auto &[key, value] : request.headers()) {
        if (key.compare("connection", Qt::CaseInsensitive) == 0 &&
            value.trimmed().compare("close", Qt::CaseInsensitive) == 0)
            close = true;
    }

    if (path.startsWith(QLatin1String("/_control/"))) {
        // Faults are a testing aid: only a client on this machine may set them.
        const Reply r = request.remoteAddress().isLoopback()
                            ? (isPost ? control(path, request.body())
                                      : errorReply(405, QStringLiteral("POST bekleniyor")))
                            : errorReply(403, QStringLiteral("Yalnızca yerel bağlantılar"));
        send(socket, r, close);
        return true;
    }

    if (path.startsWith(kRestPrefix, Qt::CaseInsensitive)) {
        QString rest = path.mid(kRestPrefix.size());
        if (rest.endsWith(QLatin1Char('/')))
            rest.chop(1);
        const int slash = rest.indexOf(QLatin1Char('/'));
        const QString cls = rest.left(slash);
        QString method = slash < 0 ? QString() : rest.mid(slash + 1);
        if (method.size() >= 2 && method.startsWith(QLatin1Char('"')) &&
            method.endsWith(QLatin1Char('"')))
            method = method.mid(1, method.size() - 2);
        if (cls.compare(QLatin1String("DSAdmin"), Qt::CaseInsensitive) == 0 &&
            method.compare(QLatin1String("GetPlatformName"), Qt::CaseInsensitive) == 0) {
            const HandshakeFault h = m_faults.handshake();
            runLater(socket, close, h.delayMs, [this, h] { return handshake(h); });
            return true;
        }
        if (cls == QLatin1String("TServerMethods1") && !method.isEmpty()) {
            const std::optional<Fault> fault = m_faults.take(method);
            const QByteArray body = request.body();
            runLater(socket, close, fault ? fault->delayMs : 0,
                     [this, method, isPost, body, fault] {
                         return callOperation(method, isPost, body, fault);
                     });
            return true;
        }
        send(socket, errorReply(404, QStringLiteral("Bilinmeyen sınıf veya yöntem: ") + rest),
             close);
        return true;
    }

    const QUrlQuery query(url);
    runLater(socket, close, 0, [this, path, query] {
        try {
            const std::optional<SitePage> page = sitePage(m_store, path, query);
            if (!page)
                return errorReply(404, QStringLiteral("Sayfa bulunamadı: ") + path);
            return Reply{page->status, page->contentType, page->body};
        } catch (const std::exception &e) {
            return errorReply(500, QString::fromUtf8(e.what()));
        }
    });
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    send(socket, errorReply(404, QStringLiteral("Bulunamadı: ") + request.url().path()), false);
}

void HttpFront::runLater(QTcpSocket *socket, bool close, int delayMs, std::function<Reply()> work)
{
    QPointer<QTcpSocket> guard(socket);
    auto start = [this, guard, close, work = std::move(work)] {
        QtConcurrent::run(&m_pool, work).then(this, [this, guard, close](const Reply &reply) {
            if (guard && guard->state() == QAbstractSocket::ConnectedState)
                send(guard, reply, close);
        });
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, start);
    else
        start();
}

void HttpFront::send(QTcpSocket *socket, const Reply &reply, bool close)
{
    if (!socket)
        return;
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
        "\r\nContent-Type: " + reply.contentType +
        "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
        (close ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n");
    out += reply.body;
    socket->write(out);
    if (close)
        socket->disconnectFromHost();
}

} // namespace dorava::server
