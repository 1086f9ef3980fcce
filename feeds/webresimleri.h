#pragma once
// Pictures that a text from the server names, fetched from the distributor's web site (and
// from nowhere else, see WebSitesiAdresi). The fetch blocks its thread: the loaders run it on
// their worker, together with the call that brought the text.

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

namespace dorava {

// The pictures by the name the text gives them ("resimgoster.ashx?id=3" as written).
using WebResimleri = QHash<QString, QImage>;

struct WebResimSinirlari {
    int enCokResim = 20;                   // names beyond these are not fetched
    qint64 enBuyukBoy = 5 * 1024 * 1024;   // bytes of one picture
    int enBuyukKenar = 4096;               // pixels of either side
    std::chrono::milliseconds sure{15000}; // all fetches together
};

// Fetches the pictures of `adlar` that lie on the web site `webRoot`, at the same time, and
// decodes them. Names off the site get no request; a picture that fails, is too large or comes
// too late is left out. Redirects are not followed. Runs on any thread.
WebResimleri WebResimleriniAl(const QUrl &webRoot, const QStringList &adlar,
                              const WebResimSinirlari &sinirlar = {});

// The pictures a rich text names: IMG sources and background pictures, each once. Nothing is
// loaded meanwhile (the document is asked for no file). Runs on any thread.
QStringList HtmlResimAdlari(const QString &html);

} // namespace dorava
