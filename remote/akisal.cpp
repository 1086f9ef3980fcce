/*
 * Keeps bytes in memory behind TStream and checks a stream result against its announced length:
 * AkisAl rewinds, reads 1024-byte chunks and hands over the bytes only on an exact match.
 */
#include "remote/akisal.h"

#include <algorithm>

namespace dorava {

void ByteStream::SetPosition(qint64 position)
{
    m_position = std::clamp<qint64>(position, 0, m_bytes.size());
}

qint64 ByteStream::Read(char *buffer, qint64 count)
{
    // Clamping gives 0 at or past the end, or for a negative count: 1500 bytes at position 1024
    // with count 1024 read 476.
    const qint64 n = std::clamp<qint64>(m_bytes.size() - m_position, 0, std::max<qint64>(count, 0));
    std::copy_n(m_bytes.constData() + m_position, n, buffer);
    m_position += n;
    return n;
}

bool AkisAl(TStream &akis, qint64 boy, QByteArray &tampon)
{
    constexpr qint64 kChunk = 1024;
    if (boy <= 0)
        return false;
    akis.SetPosition(0);
    QByteArray data;
    char chunk[kChunk];
    while (true) {
        const qint64 n = akis.Read(chunk, kChunk);
        if (n > 0)
            data.append(chunk, n);
        if (n < kChunk)
            break;
        // A stream longer than announced can never be accepted; stop before it eats memory.
        if (data.size() > boy)
            return false;
    }
    if (data.size() != boy)
        return false;
    tampon = std::move(data);
    return true;
}

} // namespace dorava
