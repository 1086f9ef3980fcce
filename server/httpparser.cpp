/*
 * Splits the bytes of one connection into HTTP/1.x requests and gives typed access to their
 * headers, path and query. append() adds bytes to a buffer, and next() first finds and checks the
 * head with parseHead(), then waits until the whole Content-Length body has arrived. After each
 * Complete, take() must be called before next() again, because next() still holds the head flags
 * and would slice the same body length a second time. A failure is sticky: once fail() has set the
 * status, every later next() returns Failed.
 */
#include "server/httpparser.h"

#include <QUrl>

namespace dorava::server {

namespace {

// True for the characters allowed in an HTTP token, such as a method or header name: letters,
// digits and the listed punctuation.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// An empty view is not a token, so an empty method or a header line starting with ":" is rejected.
bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

} // namespace

// Linear scan that returns the first match. Names are lower-cased when parsed, so
// header("Connection") finds nothing, while header("connection") does.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

// HTTP/1.0 closes unless "keep-alive" is named, and 1.1 stays open unless "close" is named. Both
// are substring tests on the lower-cased value, so "Keep-Alive, Upgrade" counts.
bool HttpRequest::keepAlive() const
{
    const QByteArray connection = header("connection").toLower();
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

QString HttpRequest::path() const
{
    // The query is cut off before decoding, so an encoded "%3F" stays part of the path instead of
    // starting a query.
    const qsizetype q = target.indexOf('?');
    return QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
}

QUrlQuery HttpRequest::query() const
{
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return QUrlQuery();
    // Browsers send a form's blanks as "+" (and a plus as "%2B"), and the distributor's pages
    // read them so; QUrlQuery alone would keep "+" as a plus.
    QByteArray query = target.mid(q + 1);
    // For example, "a+b%2Bc" becomes "a%20b%2Bc", which QUrlQuery reads as "a b+c".
    query.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(query));
}

// Because m_errorStatus stays non-zero, next() answers Failed from then on without looking at the
// buffer again.
HttpRequestParser::Status HttpRequestParser::fail(int status, const QString &text)
{
    m_errorStatus = status;
    m_errorText = text;
    return Status::Failed;
}

HttpRequestParser::Status HttpRequestParser::next()
{
    if (m_errorStatus)
        return Status::Failed;
    if (!m_haveHead) {
        // Empty lines before a request are allowed (some clients send one after a body).
        qsizetype start = 0;
        // Only whole CRLF pairs are skipped, so a lone "\r" stays and later fails as a bad request
        // line.
        while (start + 1 < m_buffer.size() && m_buffer[start] == '\r' &&
               m_buffer[start + 1] == '\n')
            start += 2;
        if (start)
            m_buffer.remove(0, start);
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // No blank line has been seen yet. Once the buffer passes the limit (16385 bytes
            // against the default 16384), waiting longer can never produce a head that fits.
            if (m_buffer.size() > m_limits.maxHeaderBytes)
                return fail(431, QStringLiteral("İstek başlıkları çok uzun (en fazla %1 KB)")
                                     .arg(m_limits.maxHeaderBytes / 1024));
            return Status::NeedMore;
        }
        // end plus 4 counts the closing blank line. The buffer may already hold body bytes, so the
        // head's own length is tested here, not the buffer size.
        if (end + 4 > m_limits.maxHeaderBytes)
            return fail(431, QStringLiteral("İstek başlıkları çok uzun (en fazla %1 KB)")
                                 .arg(m_limits.maxHeaderBytes / 1024));
        // parseHead() answers NeedMore on success and fills m_request and m_bodyLength.
        const Status head = parseHead(end);
        if (head == Status::Failed)
            return head;
        // Dropping the head leaves the buffer starting at the body, and m_haveHead stops the head
        // from being parsed again when more body bytes arrive.
        m_buffer.remove(0, end + 4);
        m_haveHead = true;
    }
    if (m_buffer.size() < m_bodyLength)
        return Status::NeedMore;
    // Bytes after the body stay in the buffer as the start of the next request.
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.remove(0, m_bodyLength);
    return Status::Complete;
}

HttpRequestParser::Status HttpRequestParser::parseHead(qsizetype headEnd)
{
    // Starts from an empty request, so nothing remains from the one taken before.
    m_request = HttpRequest();
    // The text before "\r\n\r\n" is split on LF. Every line but the last therefore still ends in
    // CR, while the last has none, for example "GET / HTTP/1.1\r" and "Host: x".
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    auto bad = [this](const QString &what) {
        return fail(400, QStringLiteral("Geçersiz HTTP isteği: ") + what);
    };
    QList<QByteArray> parts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        else if (i + 1 < lines.size())
            return bad(QStringLiteral("satır sonu CRLF değil"));
        // A CR or NUL left inside a line would let one line be read as two, so it is refused.
        if (line.contains('\r') || line.contains('\0'))
            return bad(QStringLiteral("satırda denetim karakteri"));
        if (i == 0) {
            // Splitting on single spaces means a doubled space yields an empty part, and the
            // request line then fails the count of 3.
            parts = line.split(' ');
            if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty())
                return bad(QStringLiteral("istek satırı okunamadı"));
            if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
                return fail(505, QStringLiteral("Yalnızca HTTP/1.1 desteklenir"));
            // Only origin-form targets are accepted, so "*" or a full URL is refused.
            if (!parts[1].startsWith('/'))
                return bad(QStringLiteral("adres '/' ile başlamalı"));
            continue;
        }
        if (line.startsWith(' ') || line.startsWith('\t'))
            return bad(QStringLiteral("katlanmış başlık satırı"));
        const qsizetype colon = line.indexOf(':');
        // Whitespace before the colon makes the name a non-token, so "Host : x" fails. A duplicate
        // header is kept in order as a separate entry.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return bad(QStringLiteral("başlık satırı okunamadı"));
        m_request.headers.append(
            qMakePair(line.left(colon).toLower(), line.mid(colon + 1).trimmed()));
    }
    m_request.method = parts[0];
    m_request.target = parts[1];
    m_request.version = parts[2];

    // Any Transfer-Encoding is refused, since bodies are framed only by Content-Length.
    if (!m_request.header("transfer-encoding").isEmpty())
        return fail(411, QStringLiteral("İstek gövdesi Content-Length ile gönderilmeli"));
    m_bodyLength = 0;
    bool seen = false;
    for (const auto &[key, value] : m_request.headers) {
        if (key != "content-length")
            continue;
        // At most 18 digits keeps toLongLong in range: 999999999999999999 is below the 64-bit
        // maximum of about 9.22e18.
        bool ok = !value.isEmpty() && value.size() <= 18;
        for (char c : value)
            ok = ok && c >= '0' && c <= '9';
        const qsizetype length = ok ? value.toLongLong(&ok) : -1;
        // Repeated Content-Length headers must agree: "5" and "5" pass, "5" and "6" fail.
        if (!ok || (seen && length != m_bodyLength))
            return bad(QStringLiteral("Content-Length okunamadı"));
        seen = true;
        m_bodyLength = length;
    }
    // With the default 4 MiB limit, a length of 4194305 gets 413, and the text shows "4".
    if (m_bodyLength > m_limits.maxBodyBytes)
        return fail(413, QStringLiteral("İstek gövdesi çok büyük: en fazla %1 MB kabul edilir")
                             .arg(double(m_limits.maxBodyBytes) / (1024 * 1024)));
    // NeedMore is the success signal for next(), which then waits for m_bodyLength bytes.
    return Status::NeedMore;
}

// Moves the finished request out and clears the head state. The buffer is kept, since it may
// already hold the next request.
HttpRequest HttpRequestParser::take()
{
    HttpRequest r = std::move(m_request);
    m_request = HttpRequest();
    m_haveHead = false;
    m_bodyLength = 0;
    return r;
}

} // namespace dorava::server
