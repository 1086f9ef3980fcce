#pragma once
// The banner at the right end of the main window's header (RxGIFAnimator1): a 409 x 73 area
// that shows the distributor's GIF picture centred, animated when the picture is.
//
// The picture comes from the server, so it is checked before it is shown (BannerDenetle, which
// may run on a worker): at most 20 MB, a GIF by its signature, a first frame that decodes and
// no larger than 4096 x 4096 pixels. Anything else shows nothing and leaves the banner as it
// was.

#include "feeds/beslemekontrolcusu.h" // kBannerEnBuyukBoy

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <memory>

class QBuffer;
class QMovie;

namespace dorava {

inline constexpr int kBannerEnBuyukKenar = 4096;

// Whether `gif` may be shown as the banner (the checks above). Thread-safe.
bool BannerDenetle(const QByteArray &gif);

class BannerResmi : public QWidget {
    Q_OBJECT
public:
    explicit BannerResmi(QWidget *parent = nullptr);
    ~BannerResmi() override;

    // Shows `gif` if BannerDenetle accepts it; false (and the banner unchanged) otherwise.
    bool resimYukle(const QByteArray &gif);

    bool resimVar() const;
    // More than one frame: the picture moves.
    bool hareketli() const;
    // The frame shown now (null without a picture).
    QImage gorunenKare() const;

    QSize sizeHint() const override { return {409, 73}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QMovie> m_movie;
};

} // namespace dorava
