/*
 * Builds the three web-form addresses by appending a page name to the site root and handing the
 * account number, user name and machine identifier to SorguluAdres as query values. The two
 * session forms differ only in the page.
 */
#include "auxwin/webformaddress.h"

#include "session/webhelpers.h"

namespace dorava {

namespace {
// The values go to SorguluAdres in the order carino, kullanici, id; the encoding is left to it.
QString formAddress(const QString &siteRoot, const char *page, const QString &carino,
                    const QString &kullanici, const QString &id)
{
    return SorguluAdres(siteRoot + QLatin1String(page), {{QStringLiteral("carino"), carino},
                                                         {QStringLiteral("kullanici"), kullanici},
                                                         {QStringLiteral("id"), id}});
}
} // namespace

QString mailGonderAdresi(const QString &siteRoot, const TSonucBilgisi &session)
{
    return formAddress(siteRoot, "normalmailgonder.aspx", QString::number(session.CARINO),
                       session.ADI, session.BILGISAYARID);
}

QString sifreDegistirmeAdresi(const QString &siteRoot, const TSonucBilgisi &session)
{
    return formAddress(siteRoot, "formmailgonder.aspx", QString::number(session.CARINO),
                       session.ADI, session.BILGISAYARID);
}

QString istekFormuAdresi(const QString &siteRoot, const QString &machineId)
{
    // The page expects a single blank as the user of an unknown computer.
    return formAddress(siteRoot, "formmailgonder.aspx", QStringLiteral("0"), QStringLiteral(" "),
                       machineId);
}

} // namespace dorava
