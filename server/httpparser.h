#pragma once
// Reads HTTP/1.1 requests from the bytes of one connection, one request at a time, within fixed
// limits: the request line and headers may take at most `maxHeaderBytes`, a body at most
// `maxBodyBytes` and must be announced by Content-Length (no chunked bodies: the client and the
// browsers that open our pages never send them). Anything else fails with the status to answer
// and a Turkish text; the connection is then closed, since its bytes can no longer be framed.
//
// The parser holds only what the caller appended; the caller appends again only after it has
// answered the request before, which keeps answers in request order and memory bounded.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

namespace dorava::server {

struct HttpRequest {
    QByteArray method;                            // "GET", "POST", ...
    QByteArray target;                            // as sent: path and query
    QByteArray version;                           // "HTTP/1.1" or "HTTP/1.0"
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, values trimmed
    QByteArray body;

    // The first value of a header (name in lower case); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool keepAlive() const;
    QString path() const; // percent-decoded
    // The query read as form data: "+" stands for a blank, escapes are UTF-8 bytes.
    QUrlQuery query() const;
};

struct HttpLimits {
    qsizetype maxHeaderBytes = 16 * 1024;
    qsizetype maxBodyBytes = 4 * 1024 * 1024;
};

class HttpRequestParser {
public:
    enum class Status { NeedMore, Complete, Failed };

    explicit HttpRequestParser(HttpLimits limits = {}) : m_limits(limits) {}

    void append(const QByteArray &bytes) { m_buffer += bytes; }
    // Looks for one whole request in what was appended. Complete: take() it. Failed: answer
    // errorStatus() with errorText() and close.
    Status next();
    HttpRequest take();

    int errorStatus() const { return m_errorStatus; }
    QString errorText() const { return m_errorText; }
    // Nothing of a next request has arrived yet.
    bool idle() const { return m_buffer.isEmpty() && !m_haveHead; }

private:
    Status fail(int status, const QString &text);
    Status parseHead(qsizetype headEnd);

    HttpLimits m_limits;
    QByteArray m_buffer;
    bool m_haveHead = false;
    qsizetype m_bodyLength = 0;
    HttpRequest m_request;
    int m_errorStatus = 0;
    QString m_errorText;
};

} // namespace dorava::server
