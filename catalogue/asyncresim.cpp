#include "catalogue/asyncresim.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace dorava {

TAsyncResim::TAsyncResim(QWidget *owner) : ResimKutusu(owner)
{
    setBuyut(true);
    m_http = new QNetworkAccessManager(this);
}

TAsyncResim::~TAsyncResim()
{
    iptal = true;
    birak();
}

void TAsyncResim::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    ResimIste();
}

void TAsyncResim::birak()
{
    if (QNetworkReply *istek = m_istek.data()) {
        m_istek.clear();
        // No signal of the aborted transfer reaches this control any more.
        istek->disconnect(this);
        istek->abort();
        istek->deleteLater();
    }
}

void TAsyncResim::ResimIste()
{
    birak();
    if (m_url.isEmpty())
        return;
    QNetworkRequest istek{QUrl(m_url)};
    istek.setTransferTimeout(m_zamanAsimi);
    m_istek = m_http->get(istek);
    ++m_istekSayisi;
    connect(m_istek, &QNetworkReply::metaDataChanged, this, &TAsyncResim::VeriGeliyor);
    connect(m_istek, &QNetworkReply::readyRead, this, &TAsyncResim::VeriGeliyor);
    connect(m_istek, &QNetworkReply::finished, this, &TAsyncResim::Geldi);
}

void TAsyncResim::VeriGeliyor()
{
    QNetworkReply *istek = m_istek.data();
    if (!istek)
        return;
    const QVariant duyurulan = istek->header(QNetworkRequest::ContentLengthHeader);
    const bool fazla = istek->bytesAvailable() > kEnBuyukBoy ||
                       (duyurulan.isValid() && duyurulan.toLongLong() > kEnBuyukBoy);
    if (iptal || fazla) {
        birak();
        emit bitti(false);
    }
}

void TAsyncResim::Geldi()
{
    QNetworkReply *istek = m_istek.data();
    if (!istek)
        return;
    m_istek.clear();
    istek->deleteLater();
    bool oldu = false;
    if (!iptal && istek->error() == QNetworkReply::NoError) {
        const QByteArray govde = istek->readAll();
        if (!govde.isEmpty())
            oldu = ResimYukle(QString::fromLatin1(istek->rawHeader("Content-Type")), govde);
    }
    if (oldu)
        update();
    emit bitti(oldu);
}

bool TAsyncResim::ResimYukle(const QString &contentType, const QByteArray &govde)
{
    const QString tur = contentType.mid(6).toLower();
    const char *bicim = nullptr;
    if (tur == QLatin1String("png"))
        bicim = "PNG";
    else if (tur == QLatin1String("bmp"))
        bicim = "BMP";
    else if (tur == QLatin1String("jpeg") || tur == QLatin1String("jpg"))
        bicim = "JPEG";
    if (!bicim)
        return false;
    QImage resim;
    if (!resim.loadFromData(govde, bicim))
        return false;
    setResim(resim);
    return true;
}

} // namespace dorava
