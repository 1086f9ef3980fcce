#pragma once
// Content codings on the demo server's wire: answers compressed for a client that asks for it
// (Accept-Encoding), request bodies sent compressed (Content-Encoding) inflated within the same
// limit as a plain body, so that a small body cannot grow into gigabytes in our memory.

#include <QByteArray>
#include <QByteArrayView>

namespace dorava::server {

enum class Coding { Identity, Gzip, Brotli };

// Answers this short are sent as they are: compressing them saves less than it costs.
constexpr qsizetype kCompressFromBytes = 1024;

// The coding to answer with, from a request's Accept-Encoding: br where the client takes it, else
// gzip, else none. A coding with q=0 is refused; "*" stands for any coding the header does not
// name.
Coding answerCoding(QByteArrayView acceptEncoding);

// "gzip" or "br": the Content-Encoding of a body in `coding`.
QByteArray codingName(Coding coding);

// `body` compressed in `coding` (Identity: unchanged), at the level the server answers with.
QByteArray compressBody(QByteArrayView body, Coding coding);

struct InflatedBody {
    enum class Outcome { Ok, TooLarge, Unsupported, Corrupt };
    Outcome outcome = Outcome::Ok;
    QByteArray body;
};

// A request body sent with Content-Encoding `encoding` ("gzip", "br" or "identity"), inflated to
// at most `limit` bytes: the inflating stops as soon as the limit is passed.
InflatedBody inflateBody(QByteArrayView encoding, QByteArrayView body, qsizetype limit);

} // namespace dorava::server
