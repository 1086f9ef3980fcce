/*
 * Runs at most one GET at a time. indir aborts any previous reply through birak, starts a new one,
 * and wires its metaDataChanged and readyRead to the size check in veriGeliyor and its finished to
 * geldi. m_istek is a QPointer, so a reply that is gone reads as null and each handler returns
 * early.
 */
#include "catalogue/resimindirici.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace dorava {

ResimIndirici::ResimIndirici(QObject *parent) : QObject(parent)
{
    m_http = new QNetworkAccessManager(this);
}

ResimIndirici::~ResimIndirici()
{
    birak();
}

void ResimIndirici::birak()
{
    if (QNetworkReply *istek = m_istek.data()) {
        // The pointer is cleared first, so indiriyor() reads false and the handlers find no
        // current reply from here on.
        m_istek.clear();
        // No signal of the aborted transfer reaches this object any more.
        istek->disconnect(this);
        istek->abort();
        // deleteLater is used rather than delete, because birak can be reached from veriGeliyor
        // while the reply is still inside its own signal.
        istek->deleteLater();
    }
}

void ResimIndirici::indir(const QString &adres)
{
    birak();
    if (adres.isEmpty())
        return;
    QNetworkRequest istek{QUrl(adres)};
    istek.setTransferTimeout(m_zamanAsimi);
    m_istek = m_http->get(istek);
    ++m_istekSayisi;
    connect(m_istek, &QNetworkReply::metaDataChanged, this, &ResimIndirici::veriGeliyor);
    connect(m_istek, &QNetworkReply::readyRead, this, &ResimIndirici::veriGeliyor);
    connect(m_istek, &QNetworkReply::finished, this, &ResimIndirici::geldi);
}

void ResimIndirici::veriGeliyor()
{
    QNetworkReply *istek = m_istek.data();
    if (!istek)
        return;
    const QVariant duyurulan = istek->header(QNetworkRequest::ContentLengthHeader);
    // Both the bytes already buffered and the announced Content-Length are checked, so an oversize
    // answer can be stopped as soon as its header arrives.
    const bool fazla = istek->bytesAvailable() > kEnBuyukBoy ||
                       (duyurulan.isValid() && duyurulan.toLongLong() > kEnBuyukBoy);
    if (fazla) {
        birak();
        // birak has cut the connections, so this bitti is the only report of the oversize
        // transfer.
        emit bitti({}, {});
    }
}

void ResimIndirici::geldi()
{
    QNetworkReply *istek = m_istek.data();
    if (!istek)
        return;
    // Cleared before bitti is emitted, so a slot that calls indir starts a new transfer without
    // birak touching this reply.
    m_istek.clear();
    istek->deleteLater();
    if (istek->error() == QNetworkReply::NoError) {
        const QByteArray govde = istek->readAll();
        const QByteArray bicim = resimBicimi(QString::fromLatin1(istek->rawHeader("Content-Type")));
        if (!govde.isEmpty() && !bicim.isEmpty()) {
            emit bitti(govde, bicim);
            return;
        }
    }
    emit bitti({}, {});
}

QByteArray ResimIndirici::resimBicimi(const QString &contentType)
{
    // mid(6) drops the first six characters whatever they are. A parameter after the type, such as
    // "; charset", makes the rest match nothing, and the result is empty.
    const QString tur = contentType.mid(6).toLower();
    if (tur == QLatin1String("png"))
        return QByteArrayLiteral("PNG");
    if (tur == QLatin1String("bmp"))
        return QByteArrayLiteral("BMP");
    if (tur == QLatin1String("jpeg") || tur == QLatin1String("jpg"))
        return QByteArrayLiteral("JPEG");
    return {};
}

} // namespace dorava
