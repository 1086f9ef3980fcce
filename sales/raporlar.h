#pragma once
// The salesperson's PDF reports: where a report is kept, how it is saved, and the values the
// report request carries (dates as day numbers, the salesperson text of the all-accounts report).

#include "session/sessionrecord.h"

#include <QDate>
#include <QString>

namespace dorava {

class TStream;

// The report numbers the chooser asks for.
inline constexpr int kCariOzeti = 6;        // one account's summary, or every account's dues
inline constexpr int kAlisSatisTablosu = 7; // purchase and sales table of an account

// "rapor" + (raporno + carino) + ".pdf" in `klasor`. Different reports share a name when the
// sums agree (report 6 of account 1 and report 7 of account 0 are both "rapor7.pdf").
QString RaporDosyasi(const QString &klasor, int raporno, int carino);

struct RaporSonucu {
    bool kaydedildi = false;
    QString hata; // Turkish, for the user; empty when saved
};

// Saves the report stream `akis`, announced as `boy` bytes, as `dosya`.
//
// The report is read whole (blocks of 1024 bytes up to the first shorter one) and accepted only
// when exactly `boy` bytes came; it is then written to a temporary file beside `dosya` that
// takes the place of `dosya` only once it is complete. A report that did not arrive (nothing
// announced, a wrong length, a read error) or could not be written leaves `dosya` as it was, so
// an older report of the same name is never passed off as this one.
RaporSonucu RaporKaydet(TStream &akis, qint64 boy, const QString &dosya);

// The day number the server reads a date from: whole days since 30.12.1899, no time of day.
double GunNumarasi(const QDate &tarih);

// The salesperson text of the all-accounts dues report: a salesperson of type 1 asks for their
// own accounts by their user name, everyone else for all accounts (".").
QString TopluAlacakSaticisi(const TSonucBilgisi &bilgi);

} // namespace dorava
