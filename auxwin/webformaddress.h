#pragma once
// The addresses of the distributor's web forms that the program opens in its browser windows.

#include "session/sessionrecord.h"

#include <QString>

namespace dorava {

// "Mail Gönder": root + "normalmailgonder.aspx?carino=..&kullanici=..&id=..", URL-encoded.
QString mailGonderAdresi(const QString &siteRoot, const TSonucBilgisi &session);
// "Şifre Değiştirme": root + "formmailgonder.aspx?carino=..&kullanici=..&id=..", URL-encoded.
QString sifreDegistirmeAdresi(const QString &siteRoot, const TSonucBilgisi &session);
// The request form of an unknown computer: fixed parameters, the identifier appended as it is
// (the address is not encoded, the blank after "kullanici=" included).
QString istekFormuAdresi(const QString &siteRoot, const QString &machineId);

} // namespace dorava
