// Machine identification and the program's folders, against a recording platform, and the
// Linux identity sources of SystemPlatform against small sysfs fixture trees.

#include "platform/systemplatform.h"
#include "session/machineid.h"
#include "tests/support/recordingplatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using dorava::NetworkAdapter;
using dorava::test::RecordingPlatform;

// This lets a list of adapters travel through a QTest data column, which needs a registered
// metatype.
Q_DECLARE_METATYPE(QList<NetworkAdapter>)

namespace {

// The adapter is always named eth, with its address taken from hex; an empty string gives an empty
// address, and statusOk sets its status flag.
NetworkAdapter adapter(const char *hex, bool statusOk = true)
{
    return NetworkAdapter{QStringLiteral("eth"), statusOk, QByteArray::fromHex(hex)};
}

// A fixture tree: file paths relative to the root with their contents; a content starting with
// "->" makes a symbolic link to the rest, relative to the root.
void buildTree(const QString &root, const QList<QPair<QString, QByteArray>> &entries)
{
    for (const auto &[path, content] : entries) {
        const QString full = root + QLatin1Char('/') + path;
        // Parent folders are made first, so a file or link can be created at any depth.
        QDir().mkpath(QFileInfo(full).path());
        if (content.startsWith("->")) {
            const QString target = root + QLatin1Char('/') + QString::fromUtf8(content.mid(2));
            // The link target is created as a directory first, so the link resolves even when no
            // entry places files under it.
            QDir().mkpath(target);
            // A failing QVERIFY returns from this helper only; the failure is recorded, and the
            // calling slot goes on.
            QVERIFY(QFile::link(target, full));
        } else if (content == "<dir>") {
            QDir().mkpath(full);
        } else {
            QFile f(full);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    }
}

using Tree = QList<QPair<QString, QByteArray>>;

} // namespace

class TestMachineId : public QObject {
    Q_OBJECT

private slots:
    void bilgisayarId_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("serialThrows");
        QTest::addColumn<QList<NetworkAdapter>>("adapters");
        QTest::addColumn<QString>("expected");

        const QList<NetworkAdapter> nic{adapter("001a2b3c4d5e")};
        // The disk serial is trimmed of blanks and tabs, then upper-cased.
        QTest::newRow("disk serial, trimmed and upper-cased")
            << " wd-wcc4e1234567 \t" << false << nic << "WD-WCC4E1234567";
        // When reading the serial throws, the first usable adapter's address is used, written as
        // upper-case hex pairs joined by dashes.
        QTest::newRow("serial fails: adapter address") << "" << true << nic << "00-1A-2B-3C-4D-5E";
        QTest::newRow("blank serial: adapter address")
            << "   " << false << nic << "00-1A-2B-3C-4D-5E";
        // An all-zero address is passed over and the next adapter used.
        QTest::newRow("all-zero first adapter is skipped")
            << "" << false
            << QList<NetworkAdapter>{adapter("000000000000"), adapter("0a0b0c0d0e0f")}
            << "0A-0B-0C-0D-0E-0F";
        // A failed status ends the search at once, so the good adapter after it is never reached
        // and the result is empty.
        QTest::newRow("failing first adapter ends the search")
            << "" << false << QList<NetworkAdapter>{adapter("", false), adapter("0a0b0c0d0e0f")}
            << "";
        QTest::newRow("failing adapter after an all-zero one")
            << "" << false
            << QList<NetworkAdapter>{adapter("000000000000"), adapter("", false),
                                     adapter("0a0b0c0d0e0f")}
            << "";
        // With the serial failing and only an all-zero adapter, there is no identifier at all.
        QTest::newRow("only all-zero adapters: no identifier")
            << "" << true << QList<NetworkAdapter>{adapter("000000000000")} << "";
        QTest::newRow("nothing at all") << "" << true << QList<NetworkAdapter>{} << "";
        // A serial exactly equal to kSabitDiskSeriNo is replaced by kSabitDiskBilgisayarId; the
        // next row shows that only the whole value matches.
        QTest::newRow("fixed serial replaced")
            << dorava::kSabitDiskSeriNo << false << nic << dorava::kSabitDiskBilgisayarId;
        QTest::newRow("fixed serial inside a longer one is kept")
            << dorava::kSabitDiskSeriNo + "1" << false << nic << dorava::kSabitDiskSeriNo + "1";
        // The placeholder serial is kept with kYerTutucuEki appended, and dropping its final
        // character stops the match.
        QTest::newRow("placeholder serial gets the suffix")
            << dorava::kYerTutucuDiskSeriNo << false << nic
            << dorava::kYerTutucuDiskSeriNo + dorava::kYerTutucuEki;
        QTest::newRow("placeholder without its final dot is kept")
            << dorava::kYerTutucuDiskSeriNo.chopped(1) << false << nic
            << dorava::kYerTutucuDiskSeriNo.chopped(1);
    }

    void bilgisayarId()
    {
        QFETCH(QString, serial);
        QFETCH(bool, serialThrows);
        QFETCH(QList<NetworkAdapter>, adapters);
        QFETCH(QString, expected);
        // BilgisayarIdAl is not handed p, yet its answers come from p's fields, so p serves as the
        // platform while it exists.
        RecordingPlatform p;
        p.serial = serial;
        p.diskSerialError = serialThrows;
        p.adapters = adapters;
        QCOMPARE(BilgisayarIdAl(), expected);
    }

    void fixedSubstitutionValues()
    {
        // The shapes the server's records were issued with.
        static const QRegularExpression serial(QStringLiteral("^[A-Z0-9]{15}$"));
        // Only the shapes are checked: 15 capitals or digits, 12 digits, seven groups of four
        // digits each followed by an underscore, then four digits and a dot (40 characters), and
        // three capitals.
        static const QRegularExpression number(QStringLiteral("^[0-9]{12}$"));
        static const QRegularExpression placeholder(QStringLiteral("^([0-9]{4}_){7}[0-9]{4}\\.$"));
        static const QRegularExpression suffix(QStringLiteral("^[A-Z]{3}$"));
        QVERIFY(serial.match(dorava::kSabitDiskSeriNo).hasMatch());
        QVERIFY(number.match(dorava::kSabitDiskBilgisayarId).hasMatch());
        QCOMPARE(dorava::kYerTutucuDiskSeriNo.size(), 40);
        QVERIFY(placeholder.match(dorava::kYerTutucuDiskSeriNo).hasMatch());
        QVERIFY(suffix.match(dorava::kYerTutucuEki).hasMatch());
    }

    void diskSerialErrorReachesOnlyItsCaller()
    {
        RecordingPlatform p;
        p.diskSerialError = true;
        // The platform's failure reaches DiskSeriNoAl's caller as std::runtime_error, whereas
        // BilgisayarIdAl absorbs it, as the rows above show.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DiskSeriNoAl());
        p.diskSerialError = false;
        p.serial = QStringLiteral("abcığ");
        QCOMPARE(DiskSeriNoAl(), QStringLiteral("ABCIĞ"));
    }

    void addressesAndNames()
    {
        RecordingPlatform p;
        // The recording platform's default address is returned as it is; once it is cleared,
        // IcIpAl falls back on loopback, and DisIpAl gives loopback here as well.
        QCOMPARE(IcIpAl(), QStringLiteral("192.168.1.20"));
        p.address.clear();
        QCOMPARE(IcIpAl(), QStringLiteral("127.0.0.1"));
        QCOMPARE(DisIpAl(), QStringLiteral("127.0.0.1"));

        // 15 characters fit the system's buffer, 16 do not.
        p.host = QStringLiteral("MUHASEBE-PC-123");
        QCOMPARE(BilgisayarAdiAl(), p.host);
        p.host += QLatin1Char('4');
        // A 16-character name yields an empty text rather than a shortened one.
        QCOMPARE(BilgisayarAdiAl(), QString());
        // A name with Turkish letters and a blank is kept as given, while the 18-character name
        // below and an empty name both come back empty.
        p.user = QStringLiteral("Gülşen Öztürk");
        QCOMPARE(WindowsKullanicisiAl(), p.user);
        p.user = QStringLiteral("gulsen.ozturk.bayi");
        QCOMPARE(WindowsKullanicisiAl(), QString());
        p.user.clear();
        QCOMPARE(WindowsKullanicisiAl(), QString());
    }

    void ayarKlasoru()
    {
        RecordingPlatform p;
        const QString expected = p.roaming + QStringLiteral("/DORAVA");
        // The folder must not exist yet, which shows that the call creates it; the answer uses
        // native separators.
        QVERIFY(!QFileInfo::exists(expected));
        QCOMPARE(AyarKlasoru(), QDir::toNativeSeparators(expected));
        QVERIFY(QFileInfo(expected).isDir());
        // Already there, and a trailing separator on the parent makes no double separator.
        p.roaming += QLatin1Char('/');
        QCOMPARE(AyarKlasoru(), QDir::toNativeSeparators(expected));
    }

    void ayarKlasoruWithoutApplicationDataFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        // HOME points at a temporary folder, so that with no roaming folder AyarKlasoru places
        // DORAVA under HOME.
        qputenv("HOME", home.path().toLocal8Bit());
        RecordingPlatform p;
        p.roaming.clear();
        const QString folder = AyarKlasoru();
        // HOME is restored before any check, so a failing comparison cannot leave it changed for
        // later slots.
        qputenv("HOME", oldHome);
        QCOMPARE(folder, home.path() + QStringLiteral("/DORAVA"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void belgelerKlasoru()
    {
        RecordingPlatform p;
        QCOMPARE(BelgelerKlasoru(), QDir::toNativeSeparators(p.documents));
        p.documents.clear();
        // With no documents folder, the answer is empty rather than a fallback.
        QCOMPARE(BelgelerKlasoru(), QString());
    }

    void sysfsDiskSerial_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QString>("expected");

        // The dev file gives 8:0, which names the udev record b8:0, and its ID_SERIAL_SHORT line
        // holds the serial.
        QTest::newRow("SATA disk: udev database")
            << Tree{{"sys/block/sda/dev", "8:0\n"},
                    {"sys/block/sda/device", "<dir>"},
                    {"sys/block/sda/removable", "0\n"},
                    {"run/udev/data/b8:0",
                     "S:disk/by-id/ata-X\nE:ID_SERIAL_SHORT=WD-WCC4E1234567\n"}}
            << "WD-WCC4E1234567";
        // A hundred link lines of 62 bytes each, about 6200 bytes, push the serial line beyond a
        // single read page, so the record must be read whole.
        QTest::newRow("SATA disk with many links: udev record longer than a page")
            << Tree{{"sys/block/sda/dev", "8:0\n"},
                    {"sys/block/sda/device", "<dir>"},
                    {"run/udev/data/b8:0",
                     QByteArray("S:disk/by-path/pci-0000:00:17.0-ata-1.0-part-xxxxxxxxxxxxxxxx\n")
                             .repeated(100) +
                         "E:ID_SERIAL_SHORT=WD-WCC4E7654321\n"}}
            << "WD-WCC4E7654321";
        // The trailing blanks and newline are trimmed from the controller serial.
        QTest::newRow("NVMe: controller serial padded with blanks")
            << Tree{{"sys/block/nvme0n1/dev", "259:0\n"},
                    {"sys/block/nvme0n1/device/serial", "S4EWNX0R123456      \n"}}
            << "S4EWNX0R123456";
        // The serial file directly under the block device is used when its device folder holds
        // none.
        QTest::newRow("virtio: the disk's own serial") << Tree{{"sys/block/vda/dev", "252:0\n"},
                                                               {"sys/block/vda/device", "<dir>"},
                                                               {"sys/block/vda/serial", "QM00001"}}
                                                       << "QM00001";
        // The fourth header byte gives the length, 8, so exactly SER12345 is taken, and the
        // padding and junk after it are ignored.
        QTest::newRow("SCSI unit serial page, length from its header")
            << Tree{{"sys/block/sda/dev", "8:0\n"},
                    {"sys/block/sda/device/vpd_pg80",
                     QByteArray("\x00\x80\x00\x08SER12345\x00\x00JUNK", 18)}}
            << "SER12345";
        // sdb is listed first, but sda's 8:0 is lower than 8:16, so sda's serial is chosen.
        QTest::newRow("lowest device number wins")
            << Tree{{"sys/block/sdb/dev", "8:16\n"},
                    {"sys/block/sdb/device/serial", "SECOND"},
                    {"sys/block/sda/dev", "8:0\n"},
                    {"sys/block/sda/device/serial", "FIRST"}}
            << "FIRST";
        // A removable value of 1 excludes sda even though its device number is lower.
        QTest::newRow("removable medium ignored")
            << Tree{{"sys/block/sda/dev", "8:0\n"},
                    {"sys/block/sda/removable", "1\n"},
                    {"sys/block/sda/device/serial", "CARDREADER"},
                    {"sys/block/nvme0n1/dev", "259:0\n"},
                    {"sys/block/nvme0n1/device/serial", "REAL"}}
            << "REAL";
        // Block entries are links, as in sysfs; the disk whose resolved path runs through a usb
        // folder is skipped.
        QTest::newRow("USB disk ignored")
            << Tree{{"sys/block/sda", "->sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/block/sda"},
                    {"sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/block/sda/dev", "8:0\n"},
                    {"sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/block/sda/device/serial",
                     "STICK"},
                    {"sys/block/nvme0n1",
                     "->sys/devices/pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1"},
                    {"sys/devices/pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1/dev", "259:0\n"},
                    {"sys/devices/pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1/device/serial",
                     "REAL"}}
            << "REAL";
        // Devices under devices/virtual do not count, and with none left the serial is empty.
        QTest::newRow("virtual devices only: no serial")
            << Tree{{"sys/block/loop0", "->sys/devices/virtual/block/loop0"},
                    {"sys/devices/virtual/block/loop0/dev", "7:0\n"},
                    {"sys/devices/virtual/block/loop0/device/serial", "LOOP"}}
            << "";
        // A disk with no serial source gives an empty text, not an exception.
        QTest::newRow("disk without any serial")
            << Tree{{"sys/block/sda/dev", "8:0\n"}, {"sys/block/sda/device", "<dir>"}} << "";
    }

    void sysfsDiskSerial()
    {
        QFETCH(Tree, tree);
        QFETCH(QString, expected);
        QTemporaryDir root;
        buildTree(root.path(), tree);
        dorava::SystemPlatform system;
        // The root given is root/sys, yet udev records sit in root/run, so udev data is looked up
        // beside the sysfs root.
        system.setSysfsRoot(root.path() + QStringLiteral("/sys"));
        QCOMPARE(system.diskSerial(), expected);
    }

    void sysfsWithoutBlockDevicesThrows()
    {
        QTemporaryDir root;
        dorava::SystemPlatform system;
        // An empty tree has no block folder at all, which throws, unlike a block folder that holds
        // no serial.
        system.setSysfsRoot(root.path());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, system.diskSerial());
        // BilgisayarIdAl absorbs it and falls back on the (here absent) adapters.
        dorava::setPlatform(&system);
        const QString id = BilgisayarIdAl();
        dorava::setPlatform(nullptr);
        QCOMPARE(id, QString());
    }

    void sysfsNetworkAdapters()
    {
        QTemporaryDir root;
        buildTree(root.path(),
                  Tree{{"class/net/lo/type", "772\n"},
                       {"class/net/lo/ifindex", "1\n"},
                       {"class/net/lo/address", "00:00:00:00:00:00\n"},
                       // A tunnel ahead of the network card: no hardware address at all.
                       {"class/net/tun0/type", "65534\n"},
                       {"class/net/tun0/ifindex", "2\n"},
                       {"class/net/tun0/address", "\n"},
                       {"class/net/wlan0/type", "1\n"},
                       {"class/net/wlan0/ifindex", "10\n"},
                       {"class/net/wlan0/address", "aa:bb:cc:dd:ee:ff\n"},
                       {"class/net/eth0/type", "1\n"},
                       {"class/net/eth0/ifindex", "3\n"},
                       {"class/net/eth0/address", "00:1a:2b:3c:4d:5e\n"},
                       {"class/net/eth1/type", "1\n"},
                       {"class/net/eth1/ifindex", "11\n"},
                       {"class/net/eth1/address", "00:1a:zz:3c:4d:5e\n"},
                       {"class/net/eth2/type", "1\n"},
                       {"class/net/eth2/ifindex", "12\n"}});
        dorava::SystemPlatform system;
        system.setSysfsRoot(root.path());
        const QList<NetworkAdapter> adapters = system.networkAdapters();
        QStringList names;
        for (const NetworkAdapter &a : adapters)
            names.append(a.name);
        // Only the type 1 interfaces are listed, so lo (772) and tun0 (65534) drop out, and they
        // are ordered by ifindex: 3, 10, 11, 12.
        QCOMPARE(names, QStringList({"eth0", "wlan0", "eth1", "eth2"}));
        QVERIFY(adapters[0].statusOk);
        QCOMPARE(adapters[0].address, QByteArray::fromHex("001a2b3c4d5e"));
        QCOMPARE(adapters[1].address, QByteArray::fromHex("aabbccddeeff"));
        QVERIFY(!adapters[2].statusOk); // unreadable address
        QVERIFY(!adapters[3].statusOk); // no address file

        // MacAdresiAl takes eth0, the first adapter in this order, and writes it as upper-case hex
        // pairs joined by dashes.
        dorava::setPlatform(&system);
        const QString mac = MacAdresiAl();
        dorava::setPlatform(nullptr);
        QCOMPARE(mac, QStringLiteral("00-1A-2B-3C-4D-5E"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestMachineId)
#include "test_machineid.moc"
