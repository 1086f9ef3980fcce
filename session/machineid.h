#pragma once
// Identification of the computer the client runs on, and the program's two local folders.
// Everything goes through `dorava::platform()`, so tests describe the machine with a recording
// double. None of these functions throws except DiskSeriNoAl, whose failure BilgisayarIdAl
// absorbs; all may run on any thread (they keep no state).

#include <QString>

// Machine identifier, the login key: the disk serial, else the adapter address, then the two
// fixed substitutions below. Empty when the computer offers neither.
QString BilgisayarIdAl();
// Serial number of the first physical disk, upper-cased; empty when the disk has none.
// Throws (std::exception) when the disks cannot be examined.
QString DiskSeriNoAl();
// Hardware address of the first LAN adapter with a non-zero address, as "AA-BB-CC-DD-EE-FF";
// empty when there is none or an adapter's status cannot be read.
QString MacAdresiAl();
// The computer's IPv4 address, dotted; "127.0.0.1" when it has none.
QString IcIpAl();
// The external address, always "127.0.0.1".
QString DisIpAl();
// Computer name; empty when it is longer than 15 characters or cannot be read.
QString BilgisayarAdiAl();
// Signed-in user's name; empty when it is longer than 15 characters or cannot be read.
QString WindowsKullanicisiAl();
// The per-user settings folder "DORAVA" (created when missing), without a trailing separator.
QString AyarKlasoru();
// The user's documents folder; empty when unknown.
QString BelgelerKlasoru();

namespace dorava {

// The two fixed substitutions of the machine identifier. Each applies only when the whole
// identifier equals the serial exactly (case-sensitive); a serial that merely contains one of
// them is left alone.
//
// One particular disk, known to the server under a numeric identifier that was issued before
// identifiers were taken from disk serials, keeps that identifier.
inline const QString kSabitDiskSeriNo = QStringLiteral("S21NNXAG812345K");
inline const QString kSabitDiskBilgisayarId = QStringLiteral("500000000001");
// The placeholder serial that some NVMe drives report instead of a real one. It is marked with
// a fixed suffix so that it is never taken for a real disk serial.
inline const QString kYerTutucuDiskSeriNo =
    QStringLiteral("0000_0000_0000_0000_0000_0000_0000_0000.");
inline const QString kYerTutucuEki = QStringLiteral("NVM");

// The length limit of the computer and user names: the system's 16-character buffer, the
// terminator included.
inline constexpr int kAdTamponu = 16;

// The settings folder's own name.
inline const QString kAyarKlasoruAdi = QStringLiteral("DORAVA");

using ::AyarKlasoru;
using ::BelgelerKlasoru;
using ::BilgisayarAdiAl;
using ::BilgisayarIdAl;
using ::DisIpAl;
using ::DiskSeriNoAl;
using ::IcIpAl;
using ::MacAdresiAl;
using ::WindowsKullanicisiAl;

} // namespace dorava
