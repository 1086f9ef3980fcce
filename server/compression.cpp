#include "server/compression.h"

#include <QList>

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <zlib.h>

#include <memory>

namespace dorava::server {

namespace {

// Levels measured on the answer of 10 000 seeded catalogue items in the stock-search columns
// (3.1 MB of JSON), best of three on the 2-core machine, bytes out / bytes in and milliseconds
// to compress:
//   br 1: 0.239 in 12 ms    br 2: 0.188 in 16 ms    br 4: 0.178 in 57 ms    br 7: 0.171 in 205 ms
//   gzip 1: 0.260 in 19 ms  gzip 2: 0.252 in 22 ms  gzip 6: 0.225 in 102 ms
// br 2 is smaller than any gzip level and as quick as the quickest. Above it, br 4 saves 31 KB
// more, 12 ms on a 20 Mbit/s line, for 41 ms more of compressing, which a fast link never gives
// back.
constexpr int kBrotliQuality = 2;
// For a client that takes gzip only: level 2 saves 3 % for a fifth more time.
constexpr int kGzipLevel = 1;

// The value of a q= parameter among `parameters`; 1 when there is none or it cannot be read.
double quality(const QByteArray &parameters)
{
    for (const QByteArray &p : parameters.split(';')) {
        const QByteArray param = p.trimmed().toLower();
        if (param.startsWith("q=")) {
            bool ok = false;
            const double q = param.mid(2).toDouble(&ok);
            return ok ? q : 1;
        }
    }
    return 1;
}

QByteArray gzip(QByteArrayView body)
{
    z_stream z{};
    // 15 + 16: the gzip wrapper rather than zlib's own.
    if (deflateInit2(&z, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&z, uLong(body.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

QByteArray brotli(QByteArrayView body)
{
    size_t size = BrotliEncoderMaxCompressedSize(size_t(body.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                               size_t(body.size()), reinterpret_cast<const uint8_t *>(body.data()),
                               &size, reinterpret_cast<uint8_t *>(out.data())))
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// Inflated bytes are added a slice at a time, so that no more than a slice past the limit is
// ever held.
constexpr size_t kSlice = 64 * 1024;

InflatedBody gunzip(QByteArrayView body, qsizetype limit)
{
    InflatedBody r;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return {InflatedBody::Outcome::Corrupt, {}};
    const auto end = std::unique_ptr<z_stream, int (*)(z_stream *)>(&z, inflateEnd);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    z.avail_in = uInt(body.size());
    for (;;) {
        const qsizetype at = r.body.size();
        r.body.resize(at + qsizetype(kSlice));
        z.next_out = reinterpret_cast<Bytef *>(r.body.data() + at);
        z.avail_out = uInt(kSlice);
        const int status = inflate(&z, Z_NO_FLUSH);
        r.body.truncate(at + qsizetype(kSlice - z.avail_out));
        if (r.body.size() > limit)
            return {InflatedBody::Outcome::TooLarge, {}};
        if (status == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with output room left: the input ended before the stream did.
        if (status != Z_OK || (z.avail_in == 0 && z.avail_out != 0))
            return {InflatedBody::Outcome::Corrupt, {}};
    }
    if (z.avail_in != 0) // bytes after the stream
        return {InflatedBody::Outcome::Corrupt, {}};
    return r;
}

InflatedBody unbrotli(QByteArrayView body, qsizetype limit)
{
    InflatedBody r;
    const auto state = std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState *)>(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!state)
        return {InflatedBody::Outcome::Corrupt, {}};
    size_t availableIn = size_t(body.size());
    const uint8_t *nextIn = reinterpret_cast<const uint8_t *>(body.data());
    for (;;) {
        const qsizetype at = r.body.size();
        r.body.resize(at + qsizetype(kSlice));
        size_t availableOut = kSlice;
        uint8_t *nextOut = reinterpret_cast<uint8_t *>(r.body.data() + at);
        const BrotliDecoderResult status = BrotliDecoderDecompressStream(
            state.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        r.body.truncate(at + qsizetype(kSlice - availableOut));
        if (r.body.size() > limit)
            return {InflatedBody::Outcome::TooLarge, {}};
        if (status == BROTLI_DECODER_RESULT_SUCCESS)
            break;
        if (status != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
            return {InflatedBody::Outcome::Corrupt, {}}; // an error, or the input ended early
    }
    if (availableIn != 0)
        return {InflatedBody::Outcome::Corrupt, {}};
    return r;
}

} // namespace

Coding answerCoding(QByteArrayView acceptEncoding)
{
    double br = -1, gz = -1, any = -1; // -1: not named
    for (const QByteArray &item : QByteArray(acceptEncoding.toByteArray()).split(',')) {
        const qsizetype semicolon = item.indexOf(';');
        const QByteArray name = (semicolon < 0 ? item : item.left(semicolon)).trimmed().toLower();
        const double q = semicolon < 0 ? 1 : quality(item.mid(semicolon + 1));
        if (name == "br")
            br = q;
        else if (name == "gzip" || name == "x-gzip")
            gz = q;
        else if (name == "*")
            any = q;
    }
    if (br < 0)
        br = any;
    if (gz < 0)
        gz = any;
    if (br > 0)
        return Coding::Brotli;
    if (gz > 0)
        return Coding::Gzip;
    return Coding::Identity;
}

QByteArray codingName(Coding coding)
{
    switch (coding) {
    case Coding::Gzip:
        return QByteArrayLiteral("gzip");
    case Coding::Brotli:
        return QByteArrayLiteral("br");
    case Coding::Identity:
        break;
    }
    return QByteArrayLiteral("identity");
}

QByteArray compressBody(QByteArrayView body, Coding coding)
{
    switch (coding) {
    case Coding::Gzip:
        return gzip(body);
    case Coding::Brotli:
        return brotli(body);
    case Coding::Identity:
        break;
    }
    return body.toByteArray();
}

InflatedBody inflateBody(QByteArrayView encoding, QByteArrayView body, qsizetype limit)
{
    const QByteArray name = encoding.toByteArray().trimmed().toLower();
    if (name.isEmpty() || name == "identity") {
        if (body.size() > limit)
            return {InflatedBody::Outcome::TooLarge, {}};
        return {InflatedBody::Outcome::Ok, body.toByteArray()};
    }
    if (name == "gzip" || name == "x-gzip")
        return gunzip(body, limit);
    if (name == "br")
        return unbrotli(body, limit);
    return {InflatedBody::Outcome::Unsupported, {}};
}

} // namespace dorava::server
