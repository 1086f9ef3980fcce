#include "account/sanalposadresi.h"

#include "session/webhelpers.h"

namespace dorava {

namespace {

// One query value, encoded as UrlKodla encodes a query, and with the two characters that would
// end it ("&" ends the value, "=" would confuse a reader of the key) encoded too.
QString sorguDegeri(const QString &deger)
{
    // UrlKodla encodes the query of an address without scheme from its "?" on.
    QString kodlu = UrlKodla(QLatin1Char('?') + deger).mid(1);
    kodlu.replace(QLatin1Char('&'), QLatin1String("%26"));
    kodlu.replace(QLatin1Char('='), QLatin1String("%3D"));
    return kodlu;
}

} // namespace

QString SanalposAdresi(const QString &odemeKoku, int carino, const QString &cariAdi,
                       const QString &bakiye)
{
    QString kok = odemeKoku;
    while (kok.endsWith(QLatin1Char('/')))
        kok.chop(1);
    return UrlKodla(kok + QStringLiteral("/vezneform.html?carino=")) +
           sorguDegeri(QString::number(carino)) + QStringLiteral("&sube=MERKEZ&firmasi=") +
           sorguDegeri(cariAdi) + QStringLiteral("&bakiye=") + sorguDegeri(bakiye);
}

} // namespace dorava
