#pragma once
// KatalogKontrolcusu: what the catalogue asks of the server, without a display. The stock search
// of the stock tab, the item's picture of the item window, and the two calls that put a line
// into the basket or change one, with what their answers mean.
//
//     KatalogKontrolcusu kontrol{CagriKaynagi(oturum)};
//     const SepetCevabi c = bekle(kontrol.sepeteEkle(satir, degerler));
//     if (const auto *r = std::get_if<Reddedildi>(&c)) ...   // the server said no
//
// The windows decide what the user sees of an outcome; what was sent and what came back is
// decided here.

#include "ui/cagri.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <variant>

namespace dorava {

class LocalDataset;

// An item as SepetEkle2 sends it, read from its source row (STOK_STOKNO, BARKOD, ADI, KDV and K,
// the numbers read as integers).
struct KaynakSatiri {
    int stokno = 0;
    QString barkod, stokadi;
    int kdv = 0;
    int k = 0;
};
KaynakSatiri KaynakSatiriAl(const LocalDataset &set, int row);

// A basket line as SepetGuncelle2 names it (SIRANO, STOKNO, BARKOD, STOKADI, KDV).
struct SepetSatiri {
    int sirano = 0;
    int stokno = 0;
    QString barkod, stokadi;
    int kdv = 0;
};
SepetSatiri SepetSatiriAl(const LocalDataset &sepet, int row);

// What the user decided for a line: the quantity, the unit price and the four discount rates.
struct SepetDegerleri {
    double miktar = 0;
    double fiyat = 0;
    double ind[4] = {0, 0, 0, 0};
};

// The answers of SepetEkle2 and SepetGuncelle2: the line stored (or changed), refused by the
// server (nothing changed; `neden` is what the user is told), or the call failed.
struct SepetteKayitli {};
struct Reddedildi {
    QString neden;
};
using SepetCevabi = std::variant<SepetteKayitli, Reddedildi, CallFailure>;

class KatalogKontrolcusu {
public:
    explicit KatalogKontrolcusu(CagriKaynagi kaynak);

    // The stock search: StokAraGetir with `kod` as it stands (capitals, blanks and all). A packet
    // without IND1 is no stock list and fails as an unreadable answer; the rows get the money
    // format.
    ListeCagrisi stokListesi(const QString &kod) const;

    // The item's JPEG picture (ResimVer5): its bytes, or empty when the server has none or its
    // length does not match what the server announced (no failure: the window keeps its
    // placeholder).
    QFuture<Sonuc<QByteArray>> stokResmi(int stokno) const;

    // SepetEkle2 of `satir` with the user's values for the session's account and order.
    QFuture<SepetCevabi> sepeteEkle(const KaynakSatiri &satir, const SepetDegerleri &d) const;
    // SepetGuncelle2 of the basket line `satir`.
    QFuture<SepetCevabi> sepetSatiriniDegistir(const SepetSatiri &satir,
                                               const SepetDegerleri &d) const;

    // Whether the basket may hold something else after `cevap`: the line was stored, or the call
    // failed in a way that may have stored it all the same.
    static bool sepetDegismisOlabilir(const SepetCevabi &cevap);

private:
    CagriKaynagi m_kaynak;
};

// The stock search on a client the caller has made on an open connection (what stokListesi
// runs); what the call throws goes to the caller.
DatasetResult StokListesiGetir(TServerMethods1Client &client, const QString &kod,
                               const TSonucBilgisi &bilgi);

// The two basket calls with the values a window decided, on a client the caller has made on an
// open connection: every opener (the item window, a list of parts) sends the same parameters.
// Return the server's answer (1: stored or changed); what the call throws goes to the caller.
int SepetEkle2Gonder(TServerMethods1Client &c, const TSonucBilgisi &bilgi,
                     const KaynakSatiri &satir, double miktar, double fiyat,
                     const double (&ind)[4]);
int SepetGuncelle2Gonder(TServerMethods1Client &c, const TSonucBilgisi &bilgi,
                         const SepetSatiri &satir, double miktar, double fiyat,
                         const double (&ind)[4]);

} // namespace dorava
