#pragma once
// Ageing of an account's debt from its statement: what is still open, how long past its due date,
// and in which age band. Pure arithmetic over the statement's movements, in whole kuruş so that
// totals never drift.
//
// Every debt (a BORC amount) falls due on its document date plus the account's payment term;
// every credit (an ALACAK amount: collections, credit notes, a credit carried over) settles the
// oldest open debt first, whatever the credit's own date (first in, first out, as the
// distributor's accounting closes items). What stays open is put into a band by the days between
// its due date and the day of the ageing.

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace dorava {

class LocalDataset;

// An amount of money in kuruş (hundredths of a lira).
using Kurus = qint64;

// `tl` rounded to the nearest kuruş, halves away from zero; a value that is no finite number, or
// one too large for the type, reads 0.
Kurus kurusa(double tl);

// The age bands, in order.
enum class YasDilimi {
    VadesiGelmemis = 0, // not yet due (due today or later)
    Gun1_30,            // 1–30 days past due
    Gun31_60,           // 31–60
    Gun61_90,           // 61–90
    Gun90Ustu,          // over 90
};
inline constexpr int kDilimSayisi = 5;

// The band of a debt `gecikmeGun` days past its due date (0 or less: not yet due).
YasDilimi dilimOf(int gecikmeGun);

// The band's caption as the panel and the exports show it: "Vadesi Gelmemiş", "1-30 Gün",
// "31-60 Gün", "61-90 Gün", "90+ Gün".
QString dilimAdi(YasDilimi dilim);

// One movement of the statement, as the ageing needs it.
struct EkstreHareketi {
    int satir = -1; // the movement's row in the statement it was read from (-1: none)
    QDate tarih;    // document date
    QString turAdi; // document type ("Satış Faturası", "Tahsilat", "Devir", ...)
    QString evrak;  // document number
    int idno = 0;   // the document's id on the server (0: none)
    Kurus borc = 0;
    Kurus alacak = 0;
};

// The open remainder of one debt.
struct AcikBelge {
    EkstreHareketi hareket;
    QDate vade;         // due date
    Kurus acik = 0;     // what is still open of the debt (> 0)
    int gecikmeGun = 0; // days past due on the day of the ageing (0 or less: not yet due)
    YasDilimi dilim = YasDilimi::VadesiGelmemis;
};

struct Yaslandirma {
    QDate gun;       // the day the ageing was made for
    int vadeGun = 0; // the payment term it used, in days
    // The open debt in each band, indexed by YasDilimi.
    std::array<Kurus, kDilimSayisi> dilimler{};
    Kurus toplamAcik = 0;   // the sum of the bands
    Kurus vadesiGecmis = 0; // the sum of the overdue bands (all but VadesiGelmemis)
    Kurus alacakFazlasi = 0; // credit left over once every debt is settled (a credit balance)
    // The open debts, oldest due date first (equal dates in statement order).
    QList<AcikBelge> acikBelgeler;

    // The open debt more than `gun` days past due (the warning before an order uses 30).
    Kurus gecikmis(int gun) const;
    // The open debt whose due date is oldest among those past due; none when nothing is
    // overdue.
    std::optional<AcikBelge> enEskiGecikmis() const;
    // The open debts in band `dilim`, in the order of acikBelgeler.
    QList<AcikBelge> dilimdekiler(YasDilimi dilim) const;
};

// Ages `hareketler` on day `gun` with a payment term of `vadeGun` days (negative counts as 0).
// A movement without a valid date falls due on `gun` (it cannot be older than today's debt).
// A negative BORC counts as a credit and a negative ALACAK as a debt, so a correcting entry
// never makes a band negative.
Yaslandirma yaslandir(const QList<EkstreHareketi> &hareketler, QDate gun, int vadeGun);
// The same straight from a statement as the server sends it (see ekstreHareketleri), reading
// only dates and amounts of the rows that end up settled: what the statement page and the order
// confirmation use.
Yaslandirma yaslandir(const LocalDataset &ekstre, QDate gun, int vadeGun);

// The movements of a statement as the server sends it (CariEkstreVer: TARIH, TURADI, EVRAK,
// IDNO, BORC, ALACAK), in its rows' order. Missing fields read as empty or 0, as the statement
// page reads them.
QList<EkstreHareketi> ekstreHareketleri(const LocalDataset &ekstre);

} // namespace dorava
