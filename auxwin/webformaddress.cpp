#include "auxwin/webformaddress.h"

#include "session/webhelpers.h"

namespace dorava {

namespace {
QString formAddress(const QString &siteRoot, const char *page, const TSonucBilgisi &s)
{
    return siteRoot + QLatin1String(page) + QStringLiteral("?carino=") + QString::number(s.CARINO) +
           QStringLiteral("&kullanici=") + s.ADI + QStringLiteral("&id=") + s.BILGISAYARID;
}
} // namespace

QString mailGonderAdresi(const QString &siteRoot, const TSonucBilgisi &session)
{
    return UrlKodla(formAddress(siteRoot, "normalmailgonder.aspx", session));
}

QString sifreDegistirmeAdresi(const QString &siteRoot, const TSonucBilgisi &session)
{
    return UrlKodla(formAddress(siteRoot, "formmailgonder.aspx", session));
}

QString istekFormuAdresi(const QString &siteRoot, const QString &machineId)
{
    return siteRoot + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + machineId;
}

} // namespace dorava
