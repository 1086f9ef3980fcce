/*
 * Links a picture control to a ResimIndirici it owns. setUrl hands a changed address to the
 * downloader, whose bitti signal comes back to Geldi; Geldi decodes the body with QImage and
 * re-emits the outcome as the control's own bitti. ResimYukle decodes a body it is given directly,
 * through the same decoding step.
 */
#include "catalogue/asyncresim.h"

#include <QImage>

namespace dorava {

TAsyncResim::TAsyncResim(QWidget *owner) : ResimKutusu(owner)
{
    setBuyut(true);
    m_indirici = new ResimIndirici(this);
    connect(m_indirici, &ResimIndirici::bitti, this, &TAsyncResim::Geldi);
}

TAsyncResim::~TAsyncResim()
{
    // Nothing of a transfer reaches the control while it is being taken apart.
    m_indirici->disconnect(this);
    m_indirici->birak();
}

void TAsyncResim::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    m_indirici->indir(m_url);
}

void TAsyncResim::Geldi(const QByteArray &govde, const QByteArray &bicim)
{
    // An empty type means the downloader brought no picture, so decoding is skipped, but
    // bitti(false) is still emitted.
    const bool oldu = !bicim.isEmpty() && resmiGoster(govde, bicim.constData());
    if (oldu)
        update();
    emit bitti(oldu);
}

bool TAsyncResim::ResimYukle(const QString &contentType, const QByteArray &govde)
{
    const QByteArray bicim = ResimIndirici::resimBicimi(contentType);
    return !bicim.isEmpty() && resmiGoster(govde, bicim.constData());
}

bool TAsyncResim::resmiGoster(const QByteArray &govde, const char *bicim)
{
    QImage resim;
    if (!resim.loadFromData(govde, bicim))
        return false;
    setResim(resim);
    return true;
}

} // namespace dorava
