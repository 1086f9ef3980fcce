#include "platform/systemplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dorava {

namespace {

// Enough for every sysfs attribute, which the kernel serves a page at a time.
constexpr qint64 kAttributeLimit = 4096;
// A udev record lists every link of its device before the properties, so a disk with many
// partitions or paths has one longer than a page; the serial must not be cut off with it.
constexpr qint64 kUdevRecordLimit = 256 * 1024;

QByteArray readSmallFile(const QString &path, bool *ok = nullptr, qint64 limit = kAttributeLimit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return f.read(limit);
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

// A serial attribute as text: drivers pad it with blanks or NUL bytes.
QString serialText(const QByteArray &raw)
{
    QByteArray text = raw;
    text.replace('\0', ' ');
    return QString::fromLatin1(text).trimmed();
}

// The serial of one block device: the driver's own attribute (virtio on the disk, NVMe on the
// controller), the udev database (SATA/SCSI/USB), or the SCSI unit serial page.
QString blockSerial(const QString &blockDir, const QString &udevDataDir)
{
    for (const QString &attribute : {QStringLiteral("/serial"), QStringLiteral("/device/serial")}) {
        const QString own = serialText(readSmallFile(blockDir + attribute));
        if (!own.isEmpty())
            return own;
    }

    const QByteArray dev = readSmallFile(blockDir + QStringLiteral("/dev")).trimmed();
    if (!dev.isEmpty()) {
        const QByteArray udev =
            readSmallFile(udevDataDir + QStringLiteral("/b") + QString::fromLatin1(dev), nullptr,
                          kUdevRecordLimit);
        for (const QByteArray &line : udev.split('\n')) {
            if (line.startsWith("E:ID_SERIAL_SHORT="))
                return QString::fromUtf8(line.mid(18)).trimmed();
        }
    }

    // Page 0x80 of a SCSI device: four header bytes, the last of them the serial's length, then
    // the serial in ASCII.
    const QByteArray page = readSmallFile(blockDir + QStringLiteral("/device/vpd_pg80"));
    if (page.size() > 4)
        return serialText(page.mid(4, quint8(page.at(3))));
    return {};
}

// Whether a block device is a disk of the computer itself: not a virtual device (loop, RAM,
// zram, device-mapper), not a removable medium (card readers, optical drives) and not attached
// over USB, so that plugging in a stick never changes the machine identifier.
bool isFixedDisk(const QString &blockDir)
{
    const QString real = QFileInfo(blockDir).canonicalFilePath();
    if (real.contains(QStringLiteral("/virtual/")) || real.contains(QStringLiteral("/usb")))
        return false;
    if (!QFileInfo::exists(blockDir + QStringLiteral("/device")))
        return false;
    return readSmallFile(blockDir + QStringLiteral("/removable")).trimmed() != "1";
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
        if (!isFixedDisk(path))
            continue;
        disks.push_back({deviceNumber(path), path});
    }
    if (disks.empty())
        return {};
    const auto first =
        std::min_element(disks.begin(), disks.end(),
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
        // Only Ethernet-like adapters (ARPHRD_ETHER, which Wi-Fi reports too) are LAN adapters
        // with a six-byte hardware address. Loopback, tunnels, PPP and the like have none; were
        // they listed, one of them ahead of the network card would end the address search.
        bool typeRead = false;
        const QByteArray type = readSmallFile(path + QStringLiteral("/type"), &typeRead).trimmed();
        if (typeRead && type != "1")
            continue;
        bool ok = false;
        const int index = readSmallFile(path + QStringLiteral("/ifindex")).trimmed().toInt(&ok);
        NetworkAdapter a;
        a.name = name;
        bool readOk = false;
        const QByteArray text = readSmallFile(path + QStringLiteral("/address"), &readOk).trimmed();
        if (readOk) {
            const QList<QByteArray> parts = text.split(':');
            a.statusOk = parts.size() == 6;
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
    // The re-entrant look-up: the name helpers may run on several threads at once, and
    // getpwuid() hands every caller the same static record.
    passwd record{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &record, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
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
