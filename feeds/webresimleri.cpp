/*
 * Fetches pictures named by a text from the distributor's site and lists the pictures a rich text
 * names. Each name first passes WebSitesiAdresi. Then all requests run at once inside a local
 * event loop, bounded by picture count, byte size, time and image side, and the result maps each
 * accepted name to its decoded image. The name listing parses the text in a QTextDocument subclass
 * that records resource requests without loading anything.
 */
#include "feeds/webresimleri.h"

#include "feeds/webadresi.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextImageFormat>
#include <QTimer>

#include <memory>
#include <vector>

namespace dorava {

namespace {

// Reads a rich text only to learn which pictures it names: every resource the parse asks for
// is noted and answered with nothing loadable, so the document never turns to the file system.
class AdToplayanBelge : public QTextDocument {
public:
    QStringList adlar;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource)
            adlar << name.toString();
        // One transparent pixel stands in for every picture, and other resources get an empty
        // string.
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::transparent);
        return type == QTextDocument::ImageResource ? QVariant(pixel) : QVariant(QString());
    }
};

// Reads only the header size first, so a picture wider or taller than the limit is never decoded.
// Failure gives a null image.
QImage coz(const QByteArray &bytes, int enBuyukKenar)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > enBuyukKenar || size.height() > enBuyukKenar)
        return {};
    return reader.read();
}

} // namespace

WebResimleri WebResimleriniAl(const QUrl &webRoot, const QStringList &adlar,
                              const WebResimSinirlari &sinirlar)
{
    WebResimleri out;
    // Most texts name no picture: then no network machinery is set up at all.
    bool herhangiBiri = false;
    for (const QString &ad : adlar)
        if (WebSitesiAdresi(webRoot, ad)) {
            herhangiBiri = true;
            break;
        }
    if (!herhangiBiri)
        return out;
    struct Istek {
        QString ad;
        QNetworkReply *reply = nullptr;
        QByteArray veri;
        bool asti = false;
    };
    // Each request lives behind a pointer, so the raw pointer captured by the lambdas stays valid
    // while the vector grows.
    std::vector<std::unique_ptr<Istek>> istekler;
    // Declared after the requests: the replies go with the manager before the requests that
    // point at them.
    QNetworkAccessManager http;
    // Redirects are not followed: such a reply ends with a 3xx status and fails the status check,
    // so only addresses that WebSitesiAdresi accepted are fetched.
    http.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QEventLoop loop;
    int bekleyen = 0;
    QSet<QString> goruldu;
    for (const QString &ad : adlar) {
        // The limit counts requests made; duplicate and rejected names use none of it.
        if (int(istekler.size()) >= sinirlar.enCokResim)
            break;
        if (goruldu.contains(ad))
            continue;
        goruldu.insert(ad);
        const std::optional<QUrl> url = WebSitesiAdresi(webRoot, ad);
        if (!url)
            continue;
        auto istek = std::make_unique<Istek>();
        istek->ad = ad;
        QNetworkRequest request(*url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        istek->reply = http.get(request);
        Istek *i = istek.get();
        // Reading as data arrives lets an oversized reply be aborted early.
        QObject::connect(i->reply, &QNetworkReply::readyRead, &loop, [i, &sinirlar] {
            i->veri += i->reply->readAll();
            if (i->veri.size() > sinirlar.enBuyukBoy) {
                i->asti = true;
                i->reply->abort();
            }
        });
        QObject::connect(i->reply, &QNetworkReply::finished, &loop, [&bekleyen, &loop] {
            if (--bekleyen == 0)
                loop.quit();
        });
        ++bekleyen;
        istekler.push_back(std::move(istek));
    }
    if (bekleyen > 0) {
        // Past the time limit the loop ends anyway, and replies still running are aborted below.
        QTimer::singleShot(sinirlar.sure, &loop, &QEventLoop::quit);
        loop.exec();
    }
    for (const auto &i : istekler) {
        QNetworkReply *reply = i->reply;
        if (!reply->isFinished()) {
            reply->abort();
            continue;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (i->asti || reply->error() != QNetworkReply::NoError || status != 200)
            continue;
        i->veri += reply->readAll();
        if (i->veri.size() > sinirlar.enBuyukBoy)
            continue;
        const QImage image = coz(i->veri, sinirlar.enBuyukKenar);
        if (!image.isNull())
            out.insert(i->ad, image);
    }
    return out;
}

// Background image URLs and image formats are read from the formats as well as from the resource
// requests. Each name is normalised through QUrl, and empty names and duplicates are dropped in
// first-seen order.
QStringList HtmlResimAdlari(const QString &html)
{
    AdToplayanBelge belge;
    belge.setHtml(html);
    QStringList adlar = belge.adlar;
    for (const QTextFormat &format : belge.allFormats()) {
        if (format.isImageFormat())
            adlar << format.toImageFormat().name();
        if (format.hasProperty(QTextFormat::BackgroundImageUrl))
            adlar << format.property(QTextFormat::BackgroundImageUrl).toString();
    }
    QStringList out;
    QSet<QString> seen;
    for (const QString &ad : std::as_const(adlar))
        // As the grid will ask for it: the name read as an address and written back.
        if (const QString name = QUrl(ad).toString(); !name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            out << name;
        }
    return out;
}

} // namespace dorava
