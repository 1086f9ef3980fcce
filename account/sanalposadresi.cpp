/*
 * Builds the card-payment address from the payment root and the account's fields; SorguluAdres
 * does the encoding.
 */
#include "account/sanalposadresi.h"

#include "session/webhelpers.h"

namespace dorava {

QString SanalposAdresi(const QString &odemeKoku, int carino, const QString &cariAdi,
                       const QString &bakiye)
{
    QString kok = odemeKoku;
    while (kok.endsWith(QLatin1Char('/')))
        kok.chop(1);
    return SorguluAdres(kok + QStringLiteral("/vezneform.html"),
                        {{QStringLiteral("carino"), QString::number(carino)},
                         {QStringLiteral("sube"), QStringLiteral("MERKEZ")},
                         {QStringLiteral("firmasi"), cariAdi},
                         {QStringLiteral("bakiye"), bakiye}});
}

} // namespace dorava
