/*
 * Percent-encodes addresses for a browser and finds a browser executable and the Internet Explorer
 * major version. Encoding works byte by byte over UTF-8, with a keep-table that differs between
 * path and query: UrlKodla keeps the scheme and authority verbatim and encodes the rest in two
 * parts. SorguDegeriKodla encodes single keys and values more strictly through
 * QUrl::toPercentEncoding, and SorguluAdres joins the two. The browser lookup tries fixed paths
 * first, then program names across the executable search path. The lookups turn any exception into
 * an empty result or 0.
 */
#include "session/webhelpers.h"

#include "platform/platform.h"
#include "session/machineid.h"

#include <QDir>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Which part of an address is being encoded: the query also keeps its own separators "?", "&" and
// "=".
enum class Part { Path, Query };

// Judges one UTF-8 byte: a byte of a multibyte character is never one of the listed ASCII values,
// whether char is signed or not, so it always falls to the default and is encoded.
bool keptAsIs(char c, Part part)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ',':
    case ';':
    case ':':
    case '@':
    case '/':
        return true;
    case '?':
    case '&':
    case '=':
        return part == Part::Query;
    default:
        // Blanks, controls, bytes of non-ASCII characters, and " # % + < > [ \ ] ^ ` { | }.
        return false;
    }
}

// Example: "Ö" is the UTF-8 bytes C3 96 and becomes "%C3%96"; a blank becomes "%20". The cast to
// quint8 keeps a signed char byte from giving a negative shift or table index.
void encodeInto(QString &out, const QString &text, Part part)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        if (keptAsIs(c, part)) {
            out += QLatin1Char(c);
        } else {
            const auto b = quint8(c);
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
}

// Returns the first path the platform reports as existing, keeping the list's order, or an empty
// text when none exists.
QString firstExisting(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (dorava::platform().fileExists(path))
            return path;
    }
    return {};
}

} // namespace

QString UrlKodla(const QString &address)
{
    // The scheme and the authority (host, port) end where the path or the query begins.
    qsizetype pathStart = 0;
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    if (schemeEnd > 0) {
        pathStart = address.size();
        for (qsizetype i = schemeEnd + 3; i < address.size(); ++i) {
            if (address.at(i) == QLatin1Char('/') || address.at(i) == QLatin1Char('?')) {
                pathStart = i;
                break;
            }
        }
    }
    // The search starts at the path, so a "?" can never fall inside the kept authority; only the
    // first "?" splits, and later ones stay as data because the query keeps "?".
    qsizetype queryStart = address.indexOf(QLatin1Char('?'), pathStart);
    if (queryStart < 0)
        queryStart = address.size();

    QString out = address.left(pathStart);
    // Only a sizing hint: a non-ASCII character can take up to nine output characters.
    out.reserve(address.size() * 3);
    encodeInto(out, address.mid(pathStart, queryStart - pathStart), Part::Path);
    if (queryStart < address.size()) {
        out += QLatin1Char('?');
        encodeInto(out, address.mid(queryStart + 1), Part::Query);
    }
    return out;
}

// toPercentEncoding always keeps the unreserved characters and also the listed ones; "&", "=",
// "+", "%", "#" and blanks are encoded, e.g. "a=b+c" becomes "a%3Db%2Bc".
QString SorguDegeriKodla(const QString &value)
{
    // What UrlKodla keeps in a query besides the unreserved characters, less "&" and "=".
    static const QByteArray keptInValues = QByteArrayLiteral("!$'()*,;:@/?");
    return QString::fromLatin1(QUrl::toPercentEncoding(value, keptInValues));
}

// The first item is joined with "?" and every later one with "&"; with no items the result is
// UrlKodla of the address alone.
QString SorguluAdres(const QString &address, const QList<QPair<QString, QString>> &items)
{
    QString out = UrlKodla(address);
    QChar separator = QLatin1Char('?');
    for (const auto &[key, value] : items) {
        out += separator;
        out += SorguDegeriKodla(key);
        out += QLatin1Char('=');
        out += SorguDegeriKodla(value);
        separator = QLatin1Char('&');
    }
    return out;
}

namespace dorava {

// The order of the list is the order of preference, because ChromeYoluBul returns the first path
// that exists.
QStringList chromeCandidatePaths()
{
#ifdef Q_OS_WIN
    QStringList paths{
        QStringLiteral("C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files (x86)\\Google\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe"),
        QStringLiteral("C:\\Program Files\\Google\\Chrome\\chrome.exe"),
    };
    // The per-user installation path is only added when a user name or a local application-data
    // folder is known.
    const QString user = WindowsKullanicisiAl();
    if (!user.isEmpty()) {
        paths.append(QStringLiteral("C:\\Users\\") + user +
                     QStringLiteral("\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe"));
    } else if (const QString local = platform().localAppDataFolder(); !local.isEmpty()) {
        // A user name too long for the name helper would give "C:\Users\\AppData\..."; the
        // user's own local application-data folder is the same place.
        paths.append(QDir::toNativeSeparators(local) +
                     QStringLiteral("\\Google\\Chrome\\Application\\chrome.exe"));
    }
    return paths;
#else
    return {
        QStringLiteral("/usr/bin/google-chrome"),
        QStringLiteral("/usr/bin/google-chrome-stable"),
        QStringLiteral("/opt/google/chrome/chrome"),
        QStringLiteral("/usr/bin/chromium"),
        QStringLiteral("/usr/bin/chromium-browser"),
        QStringLiteral("/snap/bin/chromium"),
    };
#endif
}

// Empty on Windows, so there ChromeYoluBul only checks the fixed paths.
QStringList chromeProgramNames()
{
#ifdef Q_OS_WIN
    return {};
#else
    return {QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
            QStringLiteral("chromium"), QStringLiteral("chromium-browser")};
#endif
}

} // namespace dorava

// Any exception from the platform calls ends the search with an empty text, the same result as
// finding nothing.
QString ChromeYoluBul()
{
    try {
        if (QString found = firstExisting(dorava::chromeCandidatePaths()); !found.isEmpty())
            return found;
        // Names first, then the search path's order within each name, so an installed Google
        // Chrome wins over Chromium wherever the two live.
        const QStringList dirs = dorava::platform().executableSearchPath();
        for (const QString &name : dorava::chromeProgramNames()) {
            for (const QString &dir : dirs) {
                // An empty entry would become "/" + name, a lookup in the file-system root, so it
                // is skipped.
                if (dir.isEmpty())
                    continue;
                QString path = dir;
                if (!path.endsWith(QLatin1Char('/')))
                    path += QLatin1Char('/');
                path += name;
                if (dorava::platform().fileExists(path))
                    return path;
            }
        }
    } catch (...) {
    }
    return {};
}

// Tries the 32-bit installation folder, then the 64-bit one, then reads the file's version
// resource. The major version is the high word of dwFileVersionMS, e.g. 0x000B0000 gives 11. Each
// failing step returns 0.
int IeSurumuAl()
{
#ifdef Q_OS_WIN
    try {
        QString path = QStringLiteral("C:\\Program Files (x86)\\Internet Explorer\\IEXPLORE.EXE");
        if (!dorava::platform().fileExists(path))
            path = QStringLiteral("C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE");
        if (!dorava::platform().fileExists(path))
            return 0;
        // utf16() is null-terminated, so it can be passed as a wide C string.
        const auto *file = reinterpret_cast<const wchar_t *>(path.utf16());
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(file, &handle);
        if (size == 0)
            return 0;
        // The buffer has exactly the size the first call reported, which is what the second call
        // is told it may fill.
        QByteArray data(int(size), '\0');
        if (!GetFileVersionInfoW(file, 0, size, data.data()))
            return 0;
        VS_FIXEDFILEINFO *info = nullptr;
        UINT infoSize = 0;
        // Checking infoSize makes sure a whole VS_FIXEDFILEINFO is present before its field is
        // read.
        if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &infoSize) ||
            !info || infoSize < sizeof(VS_FIXEDFILEINFO))
            return 0;
        return int(HIWORD(info->dwFileVersionMS));
    } catch (...) {
        return 0;
    }
#else
    // Internet Explorer exists only on Windows.
    return 0;
#endif
}
