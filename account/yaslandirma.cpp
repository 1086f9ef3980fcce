// The ageing of an account's debt: kuruş conversion, first-in-first-out settlement of the
// statement's debts by its credits, and the age bands of what stays open.

#include "account/yaslandirma.h"

#include "dataset/localdataset.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace dorava {

namespace {

constexpr Kurus kEnBuyuk = std::numeric_limits<Kurus>::max();

// Sums that cannot wrap: a statement of absurd amounts saturates instead of turning negative.
Kurus topla(Kurus a, Kurus b)
{
    Kurus s;
    if (__builtin_add_overflow(a, b, &s))
        return a > 0 ? kEnBuyuk : std::numeric_limits<Kurus>::min();
    return s;
}

// kurusa's exact path: the value written with 15 significant digits (what the screen shows),
// rounded half away from zero at the second decimal. `tl` is finite and not negative.
Kurus kurusaOndalik(double tl)
{
    char yazi[40];
    std::snprintf(yazi, sizeof yazi, "%.14e", tl);
    // "d.dddddddddddddde[+-]xx": 15 digits and a power of ten.
    qint64 rakamlar = 0;
    const char *p = yazi;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            rakamlar = rakamlar * 10 + (*p - '0');
    }
    if (*p != 'e')
        return 0;
    // The digits stand for rakamlar * 10^(us - 14) lira, that is rakamlar * 10^(us - 12) kuruş.
    const int kaydirma = std::atoi(p + 1) - 12;
    if (kaydirma >= 0) {
        Kurus k = rakamlar;
        for (int i = 0; i < kaydirma; ++i) {
            if (__builtin_mul_overflow(k, Kurus(10), &k))
                return 0;
        }
        return k;
    }
    if (kaydirma < -18)
        return 0; // below a hundredth of a kuruş
    qint64 bolen = 1;
    for (int i = 0; i < -kaydirma; ++i)
        bolen *= 10;
    const qint64 bolum = rakamlar / bolen;
    const qint64 kalan = rakamlar % bolen;
    return kalan * 2 >= bolen ? bolum + 1 : bolum;
}

// The day a debt falls due; invalid when the movement has no date and there is no day of ageing.
QDate vadesi(const EkstreHareketi &h, QDate gun, int vadeGun)
{
    return h.tarih.isValid() ? h.tarih.addDays(vadeGun) : gun;
}

// The debt a movement opens and the credit it brings: a negative amount on one side counts on
// the other, so a correcting entry never makes a band negative.
Kurus borcunu(const EkstreHareketi &h)
{
    return topla(std::max<Kurus>(h.borc, 0), h.alacak < 0 ? -std::max(h.alacak, -kEnBuyuk) : 0);
}

Kurus alacagini(const EkstreHareketi &h)
{
    return topla(std::max<Kurus>(h.alacak, 0), h.borc < 0 ? -std::max(h.borc, -kEnBuyuk) : 0);
}

int gunSiniri(qint64 gun)
{
    return int(
        std::clamp<qint64>(gun, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A date read from a cell: a date, a date-time's date, or a text that begins "yyyy-MM-dd".
QDate tarihOku(const LocalDataset &ds, int satir, int alan, FieldType tur)
{
    switch (tur) {
    case FieldType::Date:
        return ds.value(satir, alan).toDate();
    case FieldType::DateTime:
        return ds.value(satir, alan).toDateTime().date();
    case FieldType::Text: {
        const QStringView yazi = ds.textView(satir, alan).trimmed();
        return yazi.size() >= 10 ? QDate::fromString(yazi.first(10), Qt::ISODate) : QDate();
    }
    default:
        return {};
    }
}

} // namespace

Kurus kurusa(double tl)
{
    const double kurus = tl * 100.0;
    // 2^63: the first value a Kurus cannot hold. NaN fails the comparison as well.
    if (!(std::fabs(kurus) < 9223372036854775808.0))
        return 0;
    const auto tam = Kurus(kurus); // towards zero, exact in this range
    const double kesir = kurus - double(tam);
    // Far from a half kuruş, the binary value rounds as its 15-digit writing does; only near a
    // half (1.005 is stored as 1.00499999...) is the decimal writing looked at.
    if (std::fabs(std::fabs(kesir) - 0.5) > std::fabs(kurus) * 1e-13 + 1e-9)
        return tam + (kesir > 0.5) - (kesir < -0.5);
    return tl < 0 ? -kurusaOndalik(-tl) : kurusaOndalik(tl);
}

YasDilimi dilimOf(int gecikmeGun)
{
    if (gecikmeGun <= 0)
        return YasDilimi::VadesiGelmemis;
    if (gecikmeGun <= 30)
        return YasDilimi::Gun1_30;
    if (gecikmeGun <= 60)
        return YasDilimi::Gun31_60;
    if (gecikmeGun <= 90)
        return YasDilimi::Gun61_90;
    return YasDilimi::Gun90Ustu;
}

QString dilimAdi(YasDilimi dilim)
{
    switch (dilim) {
    case YasDilimi::VadesiGelmemis:
        return QStringLiteral("Vadesi Gelmemiş");
    case YasDilimi::Gun1_30:
        return QStringLiteral("1-30 Gün");
    case YasDilimi::Gun31_60:
        return QStringLiteral("31-60 Gün");
    case YasDilimi::Gun61_90:
        return QStringLiteral("61-90 Gün");
    case YasDilimi::Gun90Ustu:
        return QStringLiteral("90+ Gün");
    }
    return {};
}

Kurus Yaslandirma::gecikmis(int gun) const
{
    Kurus toplam = 0;
    for (const AcikBelge &b : acikBelgeler) {
        if (b.gecikmeGun > gun)
            toplam = topla(toplam, b.acik);
    }
    return toplam;
}

std::optional<AcikBelge> Yaslandirma::enEskiGecikmis() const
{
    // The list runs oldest due date first, so the overdue ones come before the rest.
    if (acikBelgeler.isEmpty() || acikBelgeler.first().gecikmeGun <= 0)
        return std::nullopt;
    return acikBelgeler.first();
}

QList<AcikBelge> Yaslandirma::dilimdekiler(YasDilimi dilim) const
{
    QList<AcikBelge> out;
    for (const AcikBelge &b : acikBelgeler) {
        if (b.dilim == dilim)
            out.append(b);
    }
    return out;
}

namespace {

// What the settling needs of one movement: its due date and its amounts, nothing to allocate.
struct Tutar {
    qint64 vadeGunu; // Julian day of the due date; the largest value when there is none
    int sira;        // the movement's index: equal due dates keep the statement's order
    Kurus borc;      // what it owes (a negative credit included)
    Kurus alacak;    // what it pays (a negative debt included)
};

Tutar tutarOf(const EkstreHareketi &h, int sira, QDate gun, int vadeGun)
{
    const QDate vade = vadesi(h, gun, vadeGun);
    return {vade.isValid() ? vade.toJulianDay() : std::numeric_limits<qint64>::max(), sira,
            borcunu(h), alacagini(h)};
}

// Settles the debts of `tutarlar` oldest due date first with every credit, and bands what stays
// open. `hareket(sira)` gives the full movement of an open debt: only those are looked at whole.
template <class HareketVer>
Yaslandirma settle(std::vector<Tutar> &tutarlar, QDate gun, int vadeGun, HareketVer hareket)
{
    Yaslandirma y;
    y.gun = gun;
    y.vadeGun = vadeGun;
    Kurus havuz = 0; // every credit of the statement, whatever its date
    size_t borcSayisi = 0;
    for (const Tutar &t : tutarlar) {
        havuz = topla(havuz, t.alacak);
        if (t.borc > 0)
            tutarlar[borcSayisi++] = t;
    }
    tutarlar.resize(borcSayisi);
    // Statements come in date order, so this is mostly a check; the index makes it stable.
    const auto once = [](const Tutar &a, const Tutar &b) {
        return a.vadeGunu != b.vadeGunu ? a.vadeGunu < b.vadeGunu : a.sira < b.sira;
    };
    if (!std::is_sorted(tutarlar.begin(), tutarlar.end(), once))
        std::sort(tutarlar.begin(), tutarlar.end(), once);

    size_t ilkAcik = 0;
    for (; ilkAcik < tutarlar.size() && havuz > 0; ++ilkAcik) {
        Tutar &b = tutarlar[ilkAcik];
        if (havuz < b.borc) {
            b.borc -= havuz;
            havuz = 0;
            break;
        }
        havuz -= b.borc;
    }
    y.alacakFazlasi = havuz;

    y.acikBelgeler.reserve(qsizetype(tutarlar.size() - ilkAcik));
    for (size_t i = ilkAcik; i < tutarlar.size(); ++i) {
        const Tutar &b = tutarlar[i];
        AcikBelge a;
        a.hareket = hareket(b.sira);
        a.vade = vadesi(a.hareket, gun, y.vadeGun);
        a.acik = b.borc;
        a.gecikmeGun = gunSiniri(a.vade.daysTo(gun));
        a.dilim = dilimOf(a.gecikmeGun);
        Kurus &dilimToplami = y.dilimler[size_t(a.dilim)];
        dilimToplami = topla(dilimToplami, a.acik);
        y.toplamAcik = topla(y.toplamAcik, a.acik);
        if (a.dilim != YasDilimi::VadesiGelmemis)
            y.vadesiGecmis = topla(y.vadesiGecmis, a.acik);
        y.acikBelgeler.append(std::move(a));
    }
    return y;
}

// The statement's fields, looked up once: a statement can hold a hundred thousand rows. The
// typed reads give 0 or empty for a missing field (-1) or a null cell, as the readers of
// dataset/alanoku.h do.
struct EkstreAlanlari {
    explicit EkstreAlanlari(const LocalDataset &e)
        : tarih(e.fieldIndex(u"TARIH")), turAdi(e.fieldIndex(u"TURADI")),
          evrak(e.fieldIndex(u"EVRAK")), idno(e.fieldIndex(u"IDNO")), borc(e.fieldIndex(u"BORC")),
          alacak(e.fieldIndex(u"ALACAK"))
    {
        tarihTuru = tarih >= 0 ? e.field(tarih).type : FieldType::Integer;
        borcSayi = borc >= 0 && isNumericType(e.field(borc).type);
        alacakSayi = alacak >= 0 && isNumericType(e.field(alacak).type);
        turMetin = turAdi >= 0 && e.field(turAdi).type == FieldType::Text;
    }
    int tarih, turAdi, evrak, idno, borc, alacak;
    FieldType tarihTuru;
    bool borcSayi, alacakSayi, turMetin;

    QDate tarihi(const LocalDataset &e, int r) const
    {
        if (tarih < 0)
            return {};
        if (tarihTuru == FieldType::Date || tarihTuru == FieldType::DateTime)
            return e.date(r, tarih);
        return tarihOku(e, r, tarih, tarihTuru);
    }
    // The row's dates and amounts only.
    EkstreHareketi tutarlari(const LocalDataset &e, int r) const
    {
        EkstreHareketi h;
        h.satir = r;
        h.tarih = tarihi(e, r);
        if (borcSayi)
            h.borc = kurusa(e.number(r, borc));
        if (alacakSayi)
            h.alacak = kurusa(e.number(r, alacak));
        return h;
    }
    // The whole row.
    EkstreHareketi hareket(const LocalDataset &e, int r) const
    {
        EkstreHareketi h = tutarlari(e, r);
        if (turAdi >= 0)
            h.turAdi = e.text(r, turAdi);
        if (evrak >= 0)
            h.evrak = e.text(r, evrak);
        if (idno >= 0)
            h.idno = int(e.integer(r, idno));
        return h;
    }
};

} // namespace

Yaslandirma yaslandir(const QList<EkstreHareketi> &hareketler, QDate gun, int vadeGun)
{
    vadeGun = std::max(vadeGun, 0);
    std::vector<Tutar> tutarlar;
    tutarlar.reserve(size_t(hareketler.size()));
    for (qsizetype i = 0; i < hareketler.size(); ++i)
        tutarlar.push_back(tutarOf(hareketler[i], int(i), gun, vadeGun));
    return settle(tutarlar, gun, vadeGun, [&](int sira) { return hareketler[sira]; });
}

Yaslandirma yaslandir(const LocalDataset &ekstre, QDate gun, int vadeGun)
{
    vadeGun = std::max(vadeGun, 0);
    const EkstreAlanlari alan(ekstre);
    const int n = ekstre.RecordCount();
    std::vector<Tutar> tutarlar;
    tutarlar.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        tutarlar.push_back(tutarOf(alan.tutarlari(ekstre, r), r, gun, vadeGun));
    return settle(tutarlar, gun, vadeGun, [&](int r) { return alan.hareket(ekstre, r); });
}

QList<EkstreHareketi> ekstreHareketleri(const LocalDataset &ekstre)
{
    const EkstreAlanlari alan(ekstre);
    const int n = ekstre.RecordCount();
    QList<EkstreHareketi> out;
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out.append(alan.hareket(ekstre, r));
    return out;
}

} // namespace dorava
