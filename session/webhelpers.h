#pragma once
// Helpers of the web pages: encoding a whole address for the browser, finding the Chrome
// browser and the version of Internet Explorer.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Encodes a complete address (scheme, host, path, query) for a browser. The scheme and the host
// are kept as they are, and so are the path's "/" separators and the query's "?", "&" and "=".
// In the path and in the query every other character is kept when it is an RFC 3986 unreserved
// character (A-Z a-z 0-9 - . _ ~) or one of ! $ ' ( ) * , ; : @ (and "/" and "?" inside the
// query); everything else is percent-encoded from its UTF-8 bytes with upper-case hex digits:
// blanks (as %20), characters outside printable ASCII, and " # % + < > [ \ ] ^ ` { | }.
//
// The input is a raw address put together from raw values, so "%" is always data and is
// always encoded ("%25"); an address that is already encoded must not be passed in again.
// "#" and "+" are data too: the program's addresses carry no fragment, and a form reads "+"
// in a query as a blank, so a value such as "Oto #1" or "A+B" arrives intact.
QString UrlKodla(const QString &address);

// One key or value of a query, encoded as UrlKodla encodes a query and with the query's own
// separators "&" and "=" encoded as well (%26, %3D): a value put together from user or server
// text can then neither end early nor pass for another key, and a page that reads the query as
// form data gets it back exactly ("+" goes as %2B, a blank as %20).
QString SorguDegeriKodla(const QString &value);

// `address` (scheme, host and path, without a query) encoded by UrlKodla, then "?" and the
// items as key=value joined by "&", every key and value encoded by SorguDegeriKodla. For items
// without "&" and "=" this is UrlKodla of the same address put together raw.
QString SorguluAdres(const QString &address, const QList<QPair<QString, QString>> &items);

// Full path of the Chrome (or Chromium) executable, or an empty text when none is installed.
QString ChromeYoluBul();

// Major version number of the installed Internet Explorer, or 0 when there is none (always on
// systems other than Windows).
int IeSurumuAl();

namespace dorava {

// The fixed places ChromeYoluBul looks at first, in order. On Windows the user's own
// installation is looked up under the signed-in user's profile.
QStringList chromeCandidatePaths();
// Program names looked up in the executable search path after the fixed places (none on
// Windows).
QStringList chromeProgramNames();

using ::ChromeYoluBul;
using ::IeSurumuAl;
using ::SorguDegeriKodla;
using ::SorguluAdres;
using ::UrlKodla;

} // namespace dorava
