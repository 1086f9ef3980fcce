#include "session/machineid.h"

#include "platform/platform.h"

#include <QDir>

#include <exception>

using dorava::platform;

namespace {

QString fitsNameBuffer(const QString &name)
{
    // The system refuses a name that does not fit and fills nothing.
    return name.size() < dorava::kAdTamponu ? name : QString();
}

QString withoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// Where the settings folder goes when the user's application-data folder is unknown. On
// Windows it is the root of the current drive; elsewhere the root is not the user's to write,
// so the user's home folder stands in for it.
QString fallbackSettingsParent()
{
#ifdef Q_OS_WIN
    const QString current = QDir::currentPath();
    const qsizetype colon = current.indexOf(QLatin1Char(':'));
    return colon == 1 ? current.left(2) : QDir::rootPath();
#else
    return QDir::homePath();
#endif
}

} // namespace

QString DiskSeriNoAl()
{
    return platform().diskSerial().toUpper();
}

QString MacAdresiAl()
{
    static const QString zero = QStringLiteral("00-00-00-00-00-00");
    QString address;
    for (const dorava::NetworkAdapter &adapter : platform().networkAdapters()) {
        // An adapter that cannot report its status ends the search without an address.
        if (!adapter.statusOk)
            return {};
        QStringList bytes;
        for (int i = 0; i < 6; ++i) {
            const auto b = i < adapter.address.size() ? quint8(adapter.address.at(i)) : quint8(0);
            bytes.append(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
        }
        address = bytes.join(QLatin1Char('-'));
        if (address != zero)
            return address;
    }
    // An all-zero address identifies no computer: every such machine would share one login
    // key, so it is no address at all.
    return {};
}

QString BilgisayarIdAl()
{
    QString id;
    try {
        id = DiskSeriNoAl().trimmed();
    } catch (...) {
        id.clear();
    }
    if (id.isEmpty()) {
        try {
            id = MacAdresiAl().trimmed();
        } catch (...) {
            id.clear();
        }
    }
    if (id == dorava::kSabitDiskSeriNo)
        id = dorava::kSabitDiskBilgisayarId;
    else if (id == dorava::kYerTutucuDiskSeriNo)
        id = dorava::kYerTutucuDiskSeriNo + dorava::kYerTutucuEki;
    return id;
}

QString IcIpAl()
{
    QString address;
    try {
        address = platform().hostAddress().trimmed();
    } catch (...) {
        address.clear();
    }
    return address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
}

QString DisIpAl()
{
    return QStringLiteral("127.0.0.1");
}

QString BilgisayarAdiAl()
{
    try {
        return fitsNameBuffer(platform().hostName());
    } catch (...) {
        return {};
    }
}

QString WindowsKullanicisiAl()
{
    try {
        return fitsNameBuffer(platform().userName());
    } catch (...) {
        return {};
    }
}

QString AyarKlasoru()
{
    QString parent;
    try {
        parent = withoutTrailingSeparator(platform().roamingAppDataFolder());
    } catch (...) {
        parent.clear();
    }
    if (parent.isEmpty())
        parent = withoutTrailingSeparator(fallbackSettingsParent());
    if (parent == QLatin1String("/"))
        parent.clear();
    const QString path = parent + QLatin1Char('/') + dorava::kAyarKlasoruAdi;
    // A folder that cannot be created shows itself when the settings file is written; the
    // path is still the right answer.
    QDir().mkpath(path);
    return QDir::toNativeSeparators(path);
}

QString BelgelerKlasoru()
{
    try {
        const QString folder = withoutTrailingSeparator(platform().documentsFolder());
        return folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder);
    } catch (...) {
        return {};
    }
}
