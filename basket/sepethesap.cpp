/*
 * Does the basket's arithmetic and texts without widgets. Both SepetToplaminiHesapla (from a list)
 * and SepetHesapla (from a dataset) feed their lines one by one into Toplayici, so the same lines
 * in the same order give the same five totals. Toplayici rounds its running sums at every line and
 * derives net, tax and grand total only in bitir. The formatting, the net price and the summary
 * text are independent helpers.
 */
#include "basket/sepethesap.h"

#include "dataset/localdataset.h"
#include "session/formats.h"

#include <QStringList>

namespace dorava {

namespace {

// The sums of one line after another, rounded at every step.
struct Toplayici {
    double toplam = 0;
    double indirim = 0;
    void ekle(double tutar, double indirimTutar)
    {
        // Rounding at each addition lets the totals follow the lines' order: the running sum is
        // rounded before the next line is added.
        toplam = Yuvarla(toplam + tutar);
        indirim = Yuvarla(indirim + indirimTutar);
    }
    SepetToplami bitir() const
    {
        SepetToplami t;
        t.toplam = toplam;
        t.indirim = indirim;
        t.net = Yuvarla(toplam - indirim);
        // The tax is the rounded gross minus the net: a net of 100.00 gives Yuvarla(120) - 100 =
        // 20, and genel is 120.
        t.vergi = Yuvarla(t.net * 1.2) - t.net;
        t.genel = Yuvarla(t.net + t.vergi);
        return t;
    }
};

} // namespace

SepetToplami SepetToplaminiHesapla(const QList<SepetSatirTutari> &satirlar)
{
    Toplayici t;
    for (const SepetSatirTutari &s : satirlar)
        t.ekle(s.tutar, s.indirimTutar);
    return t.bitir();
}

SepetToplami SepetHesapla(const LocalDataset &satirlar, SatirSecimi secim)
{
    const int tutar = satirlar.fieldIndex(u"TUTAR");
    const int indirim = satirlar.fieldIndex(u"INDIRIMTUTAR");
    const int sec = satirlar.fieldIndex(u"SEC");
    Toplayici t;
    // Selected lines asked of a dataset without a SEC field give all-zero totals, not the totals
    // of every line.
    if (secim == SatirSecimi::SeciliSatirlar && sec < 0)
        return t.bitir();
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        // Only SEC exactly equal to 1 counts; 0 and any other value skip the line.
        if (secim == SatirSecimi::SeciliSatirlar && satirlar.integer(r, sec) != 1)
            continue;
        t.ekle(tutar >= 0 ? satirlar.number(r, tutar) : 0.0,
               indirim >= 0 ? satirlar.number(r, indirim) : 0.0);
    }
    return t.bitir();
}

SepetToplamMetni SepetToplamMetinleri(const SepetToplami &t, const QString &genelBicim)
{
    return {FormatFloat(kMoneyFormat, t.toplam), FormatFloat(kMoneyFormat, t.indirim),
            FormatFloat(kMoneyFormat, t.net), FormatFloat(kMoneyFormat, t.vergi),
            FormatFloat(genelBicim, t.genel)};
}

NetFiyat NetHesapla(double fiyat, double iskonto)
{
    double p = fiyat;
    // A rate of 0 or below leaves the price unchanged; for example, 200 with a rate of 15 gives a
    // net of 170 and 204 with VAT.
    if (iskonto > 0)
        p = p - p * iskonto / 100;
    return {p, p * 1.2};
}

QString SiparisOzetiMetni(const SiparisOzeti &o)
{
    // The seven captions always appear in this order, even when their values are empty.
    return QStringList{
        QStringLiteral("Kullanıcı: ") + o.kullanici, QStringLiteral("Cari     : ") + o.cari,
        QStringLiteral("Teslim   : ") + o.teslim,    QStringLiteral("Kargo    : ") + o.kargoTuru,
        QStringLiteral("Tutar    : ") + o.tutar,     QStringLiteral("Kargo    : ") + o.kargoFirmasi,
        QStringLiteral("Açıklama : ") + o.aciklama}
        .join(QLatin1Char('\n'));
}

} // namespace dorava
