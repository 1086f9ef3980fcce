#pragma once
// Stream results and AkisAl, the reader that accepts a stream only when its length matches the
// length the server announced beside it.

#include <QByteArray>

namespace dorava {

// The little a stream result offers its reader: a position and chunked reads.
class TStream {
public:
    virtual ~TStream() = default;
    virtual void SetPosition(qint64 position) = 0;
    // Reads up to `count` bytes at the position and advances it; returns the bytes read
    // (0 at the end).
    virtual qint64 Read(char *buffer, qint64 count) = 0;
};

// A stream over bytes held in memory (what the codec delivers).
class ByteStream : public TStream {
public:
    ByteStream() = default;
    explicit ByteStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    void SetPosition(qint64 position) override;
    qint64 Read(char *buffer, qint64 count) override;
    qint64 Size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};

// Reads `akis` from its start in chunks of 1024 bytes, stopping after the first read that gives
// fewer, into a new buffer. Accepts it only when its length equals `boy`: then `tampon` receives
// the bytes and the result is true. A length of 0 or a mismatch leave `tampon` as it was and
// give false, without any message (callers decide what a missing picture means). An exception
// thrown by the stream itself propagates to the caller.
bool AkisAl(TStream &akis, qint64 boy, QByteArray &tampon);

} // namespace dorava
