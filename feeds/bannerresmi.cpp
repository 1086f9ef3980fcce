#include "feeds/bannerresmi.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QPainter>

namespace dorava {

bool BannerDenetle(const QByteArray &gif)
{
    if (gif.isEmpty() || gif.size() > kBannerEnBuyukBoy)
        return false;
    if (!gif.startsWith("GIF87a") && !gif.startsWith("GIF89a"))
        return false;
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kBannerEnBuyukKenar ||
        size.height() > kBannerEnBuyukKenar)
        return false;
    // A picture cut short still has to give its first frame; what a damaged later frame does
    // is the animation's business (it stops there).
    const QImage first = reader.read();
    return !first.isNull();
}

BannerResmi::BannerResmi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RxGIFAnimator1"));
    setAccessibleName(QStringLiteral("Tanıtım afişi"));
    setFixedSize(409, 73);
}

BannerResmi::~BannerResmi()
{
    // The movie reads from the buffer: it goes first.
    m_movie.reset();
}

bool BannerResmi::resimYukle(const QByteArray &gif)
{
    if (!BannerDenetle(gif))
        return false;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(gif);
    buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(buffer.get(), QByteArray("gif"));
    if (!movie->isValid())
        return false;
    movie->setCacheMode(QMovie::CacheNone);
    connect(movie.get(), &QMovie::frameChanged, this, [this] { update(); });
    m_movie = std::move(movie);
    m_buffer = std::move(buffer);
    m_movie->start();
    setAccessibleDescription(hareketli() ? QStringLiteral("Hareketli resim")
                                         : QStringLiteral("Resim"));
    update();
    return true;
}

bool BannerResmi::resimVar() const
{
    return m_movie && !m_movie->currentImage().isNull();
}

bool BannerResmi::hareketli() const
{
    return m_movie && m_movie->frameCount() > 1;
}

QImage BannerResmi::gorunenKare() const
{
    return m_movie ? m_movie->currentImage() : QImage();
}

void BannerResmi::paintEvent(QPaintEvent *)
{
    if (!m_movie)
        return;
    const QImage frame = m_movie->currentImage();
    if (frame.isNull())
        return;
    QPainter p(this);
    // Centred at its own size; a larger picture is cut at the edges, never squeezed.
    const QRect target(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2),
                       frame.size());
    p.setClipRect(rect());
    p.drawImage(target, frame);
}

} // namespace dorava
