#pragma once
// A small GIF89a writer (Qt reads GIF but cannot write it), enough for the animated banner:
// one global 256-colour palette, LZW-compressed frames, looping for ever.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace dorava::server {

// Frames of equal size; `delayCentiseconds` between frames.
QByteArray encodeAnimatedGif(const QList<QImage> &frames, int delayCentiseconds);

// The distributor's header banner (409 x 73, a few frames).
QByteArray renderBannerGif();

} // namespace dorava::server
