/*
 * Encodes frames as an animated GIF89a and draws the server's banner with it. Each frame is mapped
 * onto one fixed 256-colour table, headed by a graphic control block and an image descriptor, and
 * its pixel indices are LZW-coded by lzw. CodeWriter packs those codes into length-prefixed
 * sub-blocks.
 */
#include "server/gif.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <vector>

namespace dorava::server {

namespace {

QList<QRgb> palette()
{
    QList<QRgb> table;
    // Gives a 6×6×6 colour cube in steps of 51 (216 entries), then 40 greys from 6 to 240 in steps
    // of 6 (i = 39 gives 240).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 40; ++i) {
        const int v = 6 + i * 6;
        table.append(qRgb(v, v, v));
    }
    return table; // 256 entries
}

// Writes little-endian, as GIF's 16-bit fields are, so 409 goes out as 0x99 then 0x01.
void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Variable-width codes, least significant bit first, cut into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    void write(int code, int bits)
    {
        // A code of at most 12 bits joins at most 7 pending bits, so the accumulator needs no more
        // than 19 of its 32.
        m_acc |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.append(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes.append(char(m_acc & 0xFF));
        QByteArray out;
        // Each sub-block is a length byte and up to 255 bytes. 600 bytes go out as blocks of 255,
        // 255 and 90, then the zero that ends the data.
        for (qsizetype i = 0; i < m_bytes.size(); i += 255) {
            const QByteArray chunk = m_bytes.mid(i, 255);
            out.append(char(chunk.size()));
            out.append(chunk);
        }
        out.append(char(0));
        return out;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_count = 0;
};

QByteArray lzw(const uchar *pixels, qsizetype count)
{
    const int minCodeSize = 8;
    // Codes 0 to 255 are the pixel values themselves, 256 clears the table and 257 ends the data.
    // New strings are numbered from 258, so a 0 in next can mean "none".
    const int clearCode = 1 << minCodeSize;
    // next[code * 256 + byte]: the code extending `code` by `byte`, 0 when there is none.
    std::vector<quint16> next(4096 * 256, 0);
    CodeWriter w;
    int codeSize = minCodeSize + 1;
    int maxCode = clearCode + 1;
    w.write(clearCode, codeSize);
    // cur is the code of the longest string matched so far; it is -1 only before the first pixel.
    int cur = -1;
    for (qsizetype i = 0; i < count; ++i) {
        const int byte = pixels[i];
        if (cur < 0) {
            cur = byte;
            continue;
        }
        const quint16 found = next[size_t(cur) * 256 + size_t(byte)];
        if (found) {
            cur = found;
            continue;
        }
        w.write(cur, codeSize);
        next[size_t(cur) * 256 + size_t(byte)] = quint16(++maxCode);
        // The width grows once the newest code needs it, so code 512 moves the output from 9 to 10
        // bits.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // 4095 is the highest 12-bit code, so the table is cleared and numbering starts again from
        // 258 at 9 bits.
        if (maxCode == 4095) {
            w.write(clearCode, codeSize);
            std::fill(next.begin(), next.end(), 0);
            codeSize = minCodeSize + 1;
            maxCode = clearCode + 1;
        }
        cur = byte;
    }
    if (cur >= 0)
        w.write(cur, codeSize);
    // After this clear the decoder is back at 9 bits, so the end code goes out at that width.
    // Empty input gives only clear, clear and end.
    w.write(clearCode, codeSize);
    w.write(clearCode + 1, minCodeSize + 1);
    QByteArray out;
    out.append(char(minCodeSize));
    out.append(w.finish());
    return out;
}

} // namespace

QByteArray encodeAnimatedGif(const QList<QImage> &frames, int delayCentiseconds)
{
    if (frames.isEmpty())
        return {};
    const QList<QRgb> colours = palette();
    const int w = frames.first().width();
    const int h = frames.first().height();
    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF7)); // global colour table of 256 entries, 8 bits per primary
    out.append(char(0));    // background colour
    out.append(char(0));    // pixel aspect ratio
    for (QRgb c : colours) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    // Writes a loop count of 0, then the block's terminator.
    put16(out, 0);
    out.append(char(0));
    for (const QImage &frame : frames) {
        // Frames of another size are scaled to the first frame's size, and every pixel takes an
        // index into the same colour table.
        const QImage indexed = frame.scaled(w, h).convertToFormat(
            QImage::Format_Indexed8, colours, Qt::ThresholdDither | Qt::AvoidDither);
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x04)); // leave the frame in place
        put16(out, delayCentiseconds);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, w);
        put16(out, h);
        out.append(char(0));
        QByteArray pixels;
        pixels.reserve(qsizetype(w) * h);
        // Rows are copied one at a time because scan lines are padded to 4 bytes. A 409-wide row
        // occupies 412 bytes, of which only 409 are pixels.
        for (int y = 0; y < h; ++y)
            pixels.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), w);
        out.append(lzw(reinterpret_cast<const uchar *>(pixels.constData()), pixels.size()));
    }
    out.append(char(0x3B));
    return out;
}

QByteArray renderBannerGif()
{
    const int w = 409, h = 73;
    const QStringList slogans{QStringLiteral("Orijinal ve Muadil Yedek Parça"),
                              QStringLiteral("Aynı Gün Kargo"),
                              QStringLiteral("Bayilere Özel Kampanyalar")};
    QList<QImage> frames;
    // Frame i shows slogan i / 3, so each slogan stays for three frames of 0.6 s each (a delay of
    // 60 centiseconds).
    for (int i = 0; i < 9; ++i) {
        QImage img(w, h, QImage::Format_RGB32);
        QPainter p(&img);
        // Flat palette colours only: they need no dithering and compress well.
        p.fillRect(img.rect(), QColor(0, 51, 153));
        p.fillRect(QRect(0, h - 6, w, 6), QColor(255, 204, 0));
        p.setRenderHint(QPainter::Antialiasing);
        QFont big(QStringLiteral("DejaVu Sans"));
        big.setPixelSize(30);
        big.setBold(true);
        p.setFont(big);
        p.setPen(Qt::white);
        p.drawText(QRect(12, 4, 200, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("DORAVA"));
        p.setPen(QColor(255, 204, 0));
        p.setBrush(QColor(255, 204, 0));
        p.drawEllipse(QPointF(200 + (i % 3) * 18, 24), 6, 6);
        QFont text(QStringLiteral("DejaVu Sans"));
        text.setPixelSize(17);
        text.setBold(true);
        p.setFont(text);
        // For i % 3 = 0, 1 and 2, slide is -120, -60 and 0. The slogan then starts 30, 15 and 0
        // pixels right of x = 12, and the dot is drawn at x = 200, 218 and 236.
        const int slide = (i % 3) * 60 - 120; // slides in from the left
        p.setPen(Qt::white);
        p.drawText(QRect(12 + qMax(0, -slide) / 4, 44, w - 20, 26),
                   Qt::AlignLeft | Qt::AlignVCenter, slogans[i / 3]);
        p.end();
        frames.append(img);
    }
    return encodeAnimatedGif(frames, 60);
}

} // namespace dorava::server
