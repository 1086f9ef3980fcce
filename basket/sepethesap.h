#pragma once
// The basket's arithmetic and texts, without widgets: the totals over basket or order lines
// (SepetHesapla, shared by the basket tab, the order detail and the back-order windows), the
// net prices of the price dialog (NetHesapla) and the summary of the order confirmation.

#include <QList>
#include <QString>

namespace dorava {

class LocalDataset;

// The five totals, each rounded as the windows round them.
struct SepetToplami {
    double toplam = 0;  // "Toplam:": the gross amounts (TUTAR)
    double indirim = 0; // "İndirim Toplam:": the discount amounts (INDIRIMTUTAR)
    double net = 0;     // "Ara Toplam:": toplam - indirim
    double vergi = 0;   // "Vergi:": a flat 20 % of net, whatever the lines' VAT rates
    double genel = 0;   // "Genel Toplam:": net + vergi
};

// One line's gross and discount amounts.
struct SepetSatirTutari {
    double tutar = 0;
    double indirimTutar = 0;
};

// The totals of `satirlar` in their order. The running sums are rounded after every line
// (two lines of 10.004 make 20.00, not 20.01); then net = round(toplam - indirim),
// vergi = round(net x 1.2) - net, genel = round(net + vergi).
SepetToplami SepetToplaminiHesapla(const QList<SepetSatirTutari> &satirlar);

// Which lines of a dataset count: the basket counts only the lines it will order (SEC = 1),
// an order or its back-orders all of theirs.
enum class SatirSecimi { SeciliSatirlar, TumSatirlar };

// SepetHesapla over the lines of `satirlar` (fields TUTAR, INDIRIMTUTAR and, for the selected
// lines, SEC), in dataset order. Missing fields and nulls read as 0.
SepetToplami SepetHesapla(const LocalDataset &satirlar, SatirSecimi secim);

// The five totals as the labels show them: every one with `bicim` ("#,###,##0.00"), the grand
// total with `genelBicim` (the basket: the same; the order detail and back-order windows:
// "#,###,##00.00").
struct SepetToplamMetni {
    QString toplam, indirim, net, vergi, genel;
};
SepetToplamMetni SepetToplamMetinleri(const SepetToplami &t, const QString &genelBicim);

// The price dialog's net and VAT-inclusive prices: the rate comes off the price when it is
// above 0, and the VAT is a flat 20 %.
struct NetFiyat {
    double net = 0;
    double kdvDahil = 0;
};
NetFiyat NetHesapla(double fiyat, double iskonto);

// What the order confirmation shows, in the order of its seven lines.
struct SiparisOzeti {
    QString kullanici, cari, teslim, kargoTuru, tutar, kargoFirmasi, aciklama;
};
// The seven lines, joined by line breaks: "Kullanıcı: ", "Cari     : ", "Teslim   : ",
// "Kargo    : ", "Tutar    : ", "Kargo    : ", "Açıklama : ", each followed by its value.
QString SiparisOzetiMetni(const SiparisOzeti &ozet);

} // namespace dorava
