#include "platform/systemplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <climits>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dorava {

namespace {

QByteArray readSmallFile(const QString &path, bool *ok = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return f.read(4096);
}

// "major:minor" of a block device, as a sortable number; the kernel numbers devices in the
// order it found them.
quint64 deviceNumber(const QString &blockDir)
{
    const QByteArray dev = readSmallFile(blockDir + QStringLiteral("/dev")).trimmed();
    const int colon = dev.indexOf(':');
    if (colon < 0)
        return ~quint64(0);
    return (dev.left(colon).toULongLong() << 32) | dev.mid(colon + 1).toULongLong();
}

// The serial of one block device: the driver's own attribute (NVMe, virtio), the udev
// database (SATA/SCSI/USB), or the SCSI unit serial page.
QString blockSerial(const QString &blockDir, const QString &udevDataDir)
{
    const QByteArray own = readSmallFile(blockDir + QStringLiteral("/device/serial")).trimmed();
    if (!own.isEmpty())
        return QString::fromLatin1(own);

    const QByteArray dev = readSmallFile(blockDir + QStringLiteral("/dev")).trimmed();
    if (!dev.isEmpty()) {
        const QByteArray udev =
            readSmallFile(udevDataDir + QStringLiteral("/b") + QString::fromLatin1(dev));
        for (const QByteArray &line : udev.split('\n')) {
            if (line.startsWith("E:ID_SERIAL_SHORT="))
                return QString::fromUtf8(line.mid(18)).trimmed();
        }
    }

    // Page 0x80 of a SCSI device: four header bytes, then the serial in ASCII.
    const QByteArray page = readSmallFile(blockDir + QStringLiteral("/device/vpd_pg80"));
    if (page.size() > 4)
        return QString::fromLatin1(page.mid(4)).trimmed();
    return {};
}

} // namespace

void SystemPlatform::exitProcess(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

bool SystemPlatform::openUrl(const QUrl &url)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

bool SystemPlatform::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void SystemPlatform::playSound(SystemSound)
{
    // Without a desktop the terminal bell is the only sound there is.
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

QString SystemPlatform::diskSerial()
{
    const QString blockRoot = m_sysfs + QStringLiteral("/block");
    QDir dir(blockRoot);
    if (!dir.exists())
        throw std::runtime_error("no block device list");

    struct Disk {
        quint64 number;
        QString path;
    };
    std::vector<Disk> disks;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = blockRoot + QLatin1Char('/') + name;
        // Loop, RAM, zram and device-mapper devices live under /sys/devices/virtual.
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.contains(QStringLiteral("/virtual/")))
            continue;
        if (!QFileInfo::exists(path + QStringLiteral("/device")))
            continue;
        disks.push_back({deviceNumber(path), path});
    }
    if (disks.empty())
        return {};
    const auto first = std::min_element(disks.begin(), disks.end(),
                                        [](const Disk &a, const Disk &b) { return a.number < b.number; });
    const QString udevData = m_sysfs == QStringLiteral("/sys")
                                 ? QStringLiteral("/run/udev/data")
                                 : m_sysfs + QStringLiteral("/../run/udev/data");
    return blockSerial(first->path, udevData);
}

QList<NetworkAdapter> SystemPlatform::networkAdapters()
{
    const QString netRoot = m_sysfs + QStringLiteral("/class/net");
    struct Entry {
        int index;
        NetworkAdapter adapter;
    };
    std::vector<Entry> entries;
    for (const QString &name :
         QDir(netRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = netRoot + QLatin1Char('/') + name;
        // ARPHRD_LOOPBACK
        if (readSmallFile(path + QStringLiteral("/type")).trimmed() == "772")
            continue;
        bool ok = false;
        const int index = readSmallFile(path + QStringLiteral("/ifindex")).trimmed().toInt(&ok);
        NetworkAdapter a;
        a.name = name;
        bool readOk = false;
        const QByteArray text = readSmallFile(path + QStringLiteral("/address"), &readOk).trimmed();
        if (readOk) {
            const QList<QByteArray> parts = text.split(':');
            a.statusOk = parts.size() >= 6;
            for (const QByteArray &p : parts) {
                bool byteOk = false;
                const uint v = p.toUInt(&byteOk, 16);
                if (!byteOk || v > 255) {
                    a.statusOk = false;
                    break;
                }
                a.address.append(char(v));
            }
        }
        entries.push_back({ok ? index : INT_MAX, a});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &x, const Entry &y) { return x.index < y.index; });
    QList<NetworkAdapter> result;
    for (const Entry &e : entries)
        result.append(e.adapter);
    return result;
}

QString SystemPlatform::hostName()
{
    return QSysInfo::machineHostName();
}

QString SystemPlatform::hostAddress()
{
    const QByteArray host = hostName().toLocal8Bit();
    if (host.isEmpty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &res) != 0 || !res)
        return {};
    char buf[INET_ADDRSTRLEN] = {};
    QString out;
    const auto *in = reinterpret_cast<const sockaddr_in *>(res->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf))
        out = QString::fromLatin1(buf);
    freeaddrinfo(res);
    return out;
}

QString SystemPlatform::userName()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString SystemPlatform::roamingAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SystemPlatform::localAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString SystemPlatform::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool SystemPlatform::fileExists(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

QStringList SystemPlatform::executableSearchPath()
{
    return qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

namespace {
Platform *g_installed = nullptr;
} // namespace

Platform &platform()
{
    if (g_installed)
        return *g_installed;
    static SystemPlatform system;
    return system;
}

void setPlatform(Platform *p)
{
    g_installed = p;
}

} // namespace dorava
