#pragma once
// The addresses of the distributor's web forms that the program opens in its browser windows.

#include "session/sessionrecord.h"

#include <QString>

namespace dorava {

// Every address is root + page + "?carino=..&kullanici=..&id=..", the root and page encoded by
// UrlKodla and each value on its own (SorguluAdres): a user name or an identifier holding "&",
// "=", "#", "+", blanks or Turkish letters reaches the page exactly as it is.

// "Mail Gönder": "normalmailgonder.aspx" with the session's account, user and machine.
QString mailGonderAdresi(const QString &siteRoot, const TSonucBilgisi &session);
// "Şifre Değiştirme": "formmailgonder.aspx" with the session's account, user and machine.
QString sifreDegistirmeAdresi(const QString &siteRoot, const TSonucBilgisi &session);
// The request form of an unknown computer: "formmailgonder.aspx" with the account 0, a single
// blank as the user (sent as %20) and the machine identifier.
QString istekFormuAdresi(const QString &siteRoot, const QString &machineId);

} // namespace dorava
