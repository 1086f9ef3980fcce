/*
 * Runs the client side of the server's HTTP transport. Open checks Params, builds an httplib
 * client and keeps it only when the DSAdmin GetPlatformName handshake, decoded by the wire codec,
 * succeeds. post and the handshake share exchange, which sets the headers, streams the inflated
 * answer into a bounded buffer and turns each transport failure into a ConnectionError,
 * TimeoutError or ProtocolError after closing. Connected only asks whether Impl holds a client, so
 * Close, a failed Open and a failed exchange all leave the same closed state.
 */
#include "remote/connection.h"

#include "remote/codec.h"
#include "remote/remoteerror.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace dorava {

// The client is present exactly while the connection is open; the platform name comes from the
// handshake and Close clears it together with the client.
struct RemoteConnection::Impl {
    std::unique_ptr<httplib::Client> client;
    QString platformName;
};

namespace {
QString scheme(const ConnectionSettings &s)
{
    return s.Protocol.trimmed().toLower();
}

QString endpoint(const ConnectionSettings &s)
{
    return QStringLiteral("%1://%2:%3").arg(scheme(s), s.HostName.trimmed()).arg(s.Port);
}

// The operation a method path names, for error texts: "StokAraGetir" of
// ".../TServerMethods1/%22StokAraGetir%22/".
QString operationOf(const QByteArray &path)
{
    // Traced for ".../TServerMethods1/%22StokAraGetir%22/": the trailing slash goes, the last
    // segment "%22StokAraGetir%22" (18 bytes) is kept, and mid(3, 12) drops the encoded quotes. A
    // segment shorter than both markers together, such as a bare "%22", stays as it is.
    QByteArray name = path;
    while (name.endsWith('/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf('/') + 1);
    if (name.startsWith("%22") && name.endsWith("%22") && name.size() >= 6)
        name = name.mid(3, name.size() - 6);
    return QString::fromUtf8(name);
}

// Turns DSContext into a prefix with no leading slash and one trailing slash: " /datasnap" and
// "datasnap/" both give "datasnap/". An empty context gives nothing, so methodPath yields
// "/rest/..." with no double slash.
QByteArray context(const QString &dsContext)
{
    QByteArray c = dsContext.trimmed().toUtf8();
    while (c.startsWith('/'))
        c.remove(0, 1);
    if (!c.isEmpty() && !c.endsWith('/'))
        c.append('/');
    return c;
}
} // namespace

RemoteConnection::RemoteConnection() : d(std::make_unique<Impl>()) {}

RemoteConnection::RemoteConnection(ConnectionSettings settings)
    : Params(std::move(settings)), d(std::make_unique<Impl>())
{}

RemoteConnection::~RemoteConnection() = default;

bool RemoteConnection::Connected() const
{
    return d->client != nullptr;
}

QString RemoteConnection::PlatformName() const
{
    return d->platformName;
}

void RemoteConnection::Close()
{
    d->client.reset(); // closes the socket
    d->platformName.clear();
}

// Only Params is copied: the clone gets a fresh Impl with no client, so it must be opened before
// use.
std::unique_ptr<RemoteConnection> RemoteConnection::Clone() const
{
    return std::make_unique<RemoteConnection>(Params);
}

QByteArray RemoteConnection::methodPath(const QByteArray &className, const QByteArray &method) const
{
    return '/' + context(Params.DSContext) + "rest/" + className + '/' + method + '/';
}

// Closing first means a failed Open never keeps the previous client. The checks below run before
// any socket is made.
void RemoteConnection::Open()
{
    Close();
    if (Params.HostName.trimmed().isEmpty())
        throw ConnectionError(QStringLiteral("Sunucu adresi ayarlanmamış."));
    if (Params.Port <= 0 || Params.Port > 65535)
        throw ConnectionError(QStringLiteral("Geçersiz sunucu portu: %1").arg(Params.Port));
    const QString protocol = scheme(Params);
    if (protocol != QLatin1String("http") && protocol != QLatin1String("https"))
        throw ConnectionError(
            QStringLiteral("Geçersiz bağlantı protokolü: %1 (http ya da https olmalı)")
                .arg(Params.Protocol));
    QString host = Params.HostName.trimmed();
    // A host with a colon and no opening bracket is taken as an IPv6 literal: "::1" becomes
    // "[::1]" in the URL.
    if (host.contains(u':') && !host.startsWith(u'[')) // an IPv6 address
        host = u'[' + host + u']';
    auto client = std::make_unique<httplib::Client>(
        QStringLiteral("%1://%2:%3").arg(protocol, host).arg(Params.Port).toStdString());
    if (!client->is_valid())
        throw ConnectionError(QStringLiteral("Geçersiz sunucu adresi: %1").arg(endpoint(Params)));
    if (protocol == QLatin1String("https")) {
        // Verify the certificate chain and the host name, always.
        client->enable_server_certificate_verification(true);
        if (!Params.CAFile.isEmpty()) {
            if (!QFileInfo(Params.CAFile).isReadable())
                throw ConnectionError(
                    QStringLiteral("Sertifika otoritesi dosyası okunamadı: %1").arg(Params.CAFile));
            client->set_ca_cert_path(Params.CAFile.toStdString());
        }
    }
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(std::chrono::milliseconds(std::max(1, Params.ConnectTimeout)));
    d->client = std::move(client);
    try {
        const HttpAnswer answer =
            this->exchange("GET", methodPath("DSAdmin", "GetPlatformName"), {}, false);
        const ResultValues values =
            decodeAnswer(platformNameOperation(), answer.status, answer.reason, answer.body);
        d->platformName = std::get<QString>(values.at(0));
    } catch (const RemoteError &e) {
        // A ConnectionError from exchange already names the endpoint and is rethrown as it is. Any
        // other RemoteError caught here, such as a server error text or a malformed answer from
        // decodeAnswer, becomes a ConnectionError carrying its message.
        Close();
        if (dynamic_cast<const ConnectionError *>(&e))
            throw;
        throw ConnectionError(QStringLiteral("%1 adresindeki sunucu beklenen yanıtı vermedi: %2")
                                  .arg(endpoint(Params), e.message()));
    }
}

HttpAnswer RemoteConnection::post(const QByteArray &path, const QByteArray &body,
                                  bool withCredentials)
{
    return exchange("POST", path, body, withCredentials);
}

HttpAnswer RemoteConnection::exchange(const char *method, const QByteArray &path,
                                      const QByteArray &body, bool withCredentials)
{
    if (!d->client)
        throw ConnectionError(QStringLiteral("Sunucu bağlantısı açık değil."));
    httplib::Request request;
    request.method = method;
    request.path = path.toStdString();
    request.headers = {
        {"Accept", "application/json"},
        // The transport inflates either as it reads; a server that does not compress ignores it.
        {"Accept-Encoding", "gzip, br"},
        {"Connection", "keep-alive"},
        {"User-Agent", "DoravaB2B/12"},
    };
    // Credentials go only when asked for and when UserName is set: the base64 of "user:password"
    // in UTF-8.
    if (withCredentials && !Params.UserName.isEmpty())
        request.headers.emplace(
            "Authorization",
            "Basic " +
                (Params.UserName + u':' + Params.Password).toUtf8().toBase64().toStdString());
    // Only non-GET requests carry a body and a Content-Type, so the GET handshake sends neither.
    if (std::strcmp(method, "GET") != 0) {
        request.headers.emplace("Content-Type", "application/json; charset=UTF-8");
        request.body.assign(body.constData(), std::size_t(body.size()));
    }
    // The answer as it arrives, inflated, into our own buffer: bounded, and not copied again.
    QByteArray received;
    bool tooLarge = false;
    const qint64 bound = std::max<qint64>(0, Params.MaxAnswerBytes);
    // Returning false stops the transfer at the first chunk that would pass the bound, so received
    // never exceeds it. A zero or negative MaxAnswerBytes refuses any non-empty body.
    request.content_receiver = [&](const char *data, std::size_t size, uint64_t, uint64_t) {
        if (received.size() + qint64(size) > bound) {
            tooLarge = true;
            return false;
        }
        received.append(data, qsizetype(size));
        return true;
    };
    // The budget in force now: a caller may bound one call more tightly than the handshake
    // that opened the connection.
    const auto budget = std::chrono::milliseconds(std::max(1, Params.CommunicationTimeout));
    d->client->set_read_timeout(budget);
    d->client->set_write_timeout(budget);
    QElapsedTimer timer;
    timer.start();
    httplib::Result result = d->client->send(request);
    // The error and the certificate verification result are read before Close, because Close
    // destroys the client that holds them. Every throw below therefore leaves the connection
    // closed.
    if (!result) {
        const httplib::Error error = result.error();
        const long verify = d->client->get_openssl_verify_result();
        Close();
        const QString where = endpoint(Params);
        // tooLarge is tested before the httplib error because the receiver's refusal also shows up
        // as a failed send. With the default bound the text reads "256 MB".
        if (tooLarge)
            throw ProtocolError(operationOf(path),
                                QStringLiteral("yanıt %1 MB sınırını aşıyor (%2).")
                                    .arg(QString::number(double(bound) / (1024 * 1024)), where));
        switch (error) {
        case httplib::Error::Read: {
            // The request went out; the server may have run it.
            const qint64 ms = timer.elapsed();
            // A read failing within 50 ms of the configured budget counts as a timeout. With
            // 300000 ms, 299960 ms elapsed is a timeout, while 12000 ms is a connection closed
            // early. Both are TimeoutError, since the request had already been sent.
            if (ms + 50 >= Params.CommunicationTimeout)
                throw TimeoutError(
                    QStringLiteral("Sunucudan %1 saniye içinde yanıt gelmedi (%2).")
                        .arg(QString::number(Params.CommunicationTimeout / 1000.0), where));
            throw TimeoutError(
                QStringLiteral("İstek gönderildi, ancak bağlantı yanıt gelmeden kapandı (%1).")
                    .arg(where));
        }
        case httplib::Error::SSLServerVerification:
            throw ConnectionError(
                QStringLiteral("Sunucunun sertifikasına güvenilmiyor (%1): sertifika güvenilen bir "
                               "sertifika otoritesinden değil, süresi geçmiş ya da sunucu adıyla "
                               "uyuşmuyor (doğrulama kodu %2). Bağlantı kurulmadı.")
                    .arg(where)
                    .arg(verify));
        case httplib::Error::SSLConnection:
            throw ConnectionError(
                QStringLiteral("Şifreli bağlantı kurulamadı (%1): sunucu https konuşmuyor ya da "
                               "el sıkışma başarısız oldu.")
                    .arg(where));
        case httplib::Error::SSLLoadingCerts:
            throw ConnectionError(
                QStringLiteral("Güvenilen sertifikalar yüklenemedi (%1).").arg(where));
        default:
            throw ConnectionError(
                QStringLiteral("Sunucuyla bağlantı kurulamadı (%1): %2")
                    .arg(where, QString::fromStdString(httplib::to_string(error))));
        }
    }
    HttpAnswer answer;
    answer.status = result->status;
    answer.reason = QByteArray::fromStdString(result->reason);
    // The kAnswerPadding bytes of spare capacity let decodeAnswer read the body in place. Moving
    // the array into answer.body keeps that capacity.
    received.reserve(received.size() + kAnswerPadding); // room the decoder reads in place
    answer.body = std::move(received);
    return answer;
}

// Any std::exception counts as a failed try. An attempts of zero or less only closes the
// connection and returns false. The wait also follows the last failed try.
bool openWithRetries(RemoteConnection &connection, int attempts, std::chrono::milliseconds interval,
                     const std::function<void(int, const QString &)> &onFailure)
{
    connection.Close();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            connection.Open();
            return true;
        } catch (const std::exception &e) {
            connection.Close();
            if (onFailure)
                onFailure(attempt, QString::fromUtf8(e.what()));
            std::this_thread::sleep_for(interval);
        }
    }
    return false;
}

} // namespace dorava
