#pragma once
// Putting an item into the basket, or changing a basket line, through the item window
// (Tstokayarinti). Four openings: an item of the stock list, of the new-items grid, of the
// campaign grid, and an existing basket line. Each fills the window from its source row, shows
// it, and when the user confirms sends the quantity, the unit price and the four discount rates
// (SepetEkle2 for a new line, SepetGuncelle2 for a changed one) on the main connection, then
// reloads the basket. What the server stores is the server's: the amounts the window shows are
// for the user only.
//
// A grid's double-click calls SepeteEkleVeyaDegistir with its dataset, which decides between a
// new line and the change of the line that already holds the item:
//
//     SepetIslemBaglami baglam{oturum, *sepetSayfasi, window()};
//     SepeteEkleVeyaDegistir(baglam, *yeniler->dataset(), SepetKaynagi::Yeniler, stokno);

#include "catalogue/stokayarinti.h"
#include "session/sessionrecord.h"
#include "ui/callfailure.h"

namespace dorava {

class LocalDataset;
class RemoteConnection;
class ResimKutusu;
class SessionContext;
class TServerMethods1Client;

// What the add-to-basket needs of the basket tab: its lines and their reload.
class SepetHedefi {
public:
    virtual ~SepetHedefi() = default;
    // The basket's lines (`sepet`), with the fields SIRANO, STOKNO and the line's values.
    virtual LocalDataset &sepetSatirlari() = 0;
    // Whether the basket has been loaded at least once.
    virtual bool sepetAcik() const = 0;
    // Reloads the basket of the session's current account (SepetYukle); true when the lines
    // arrived (a failure has been shown).
    virtual bool SepetYukle() = 0;
};

// The grid an item comes from; it decides the window's captions and which prices it starts with.
enum class SepetKaynagi {
    Stok,    // the stock list (`stok`)
    Yeniler, // the new-items grid (`YENILER`)
    Kampanya // the campaign grid (`kampstok`)
};

struct SepetIslemBaglami {
    SessionContext &oturum;   // the main connection and the live record
    SepetHedefi &sepet;       // the basket to look into and reload
    QWidget *sahip = nullptr; // owner of the item window
};

// Row activation of an item grid: moves `kaynak` to the item `stokno`, loads the basket if it
// has never been loaded, and opens the window for the basket line that holds the item
// (SepetSatirDuzenle) or else for a new line (the add variant of `tur`). Does nothing when
// `kaynak` has no such item.
void SepeteEkleVeyaDegistir(const SepetIslemBaglami &baglam, LocalDataset &kaynak, SepetKaynagi tur,
                            int stokno);

// The same for row `row` of `kaynak`, as a grid's double-click reports it.
void SatirdanSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &kaynak, SepetKaynagi tur,
                        int row);

// The three add variants. The item's row is the current record of the source dataset.
void StoktanSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &stok, int stokno);
void YenilerdenSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &yeniler, int stokno);
void KampanyadanSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &kampstok, int stokno);
// Changes the basket line `sirano`; the basket is reloaded after a confirmed change.
void SepetSatirDuzenle(const SepetIslemBaglami &baglam, int sirano);

// What the window starts with for the current record of `set`, an item of `tur`, for a user
// of customer type `musteriTipi` (types 1 and 2 may change price and rates).
StokKalemi KaynakKalemi(const LocalDataset &set, SepetKaynagi tur, int musteriTipi);
// The same for the current record of the basket `sepet` (the line to change).
StokKalemi SepetSatiriKalemi(const LocalDataset &sepet, int musteriTipi);

enum class SepetSonucu {
    Tamam,      // the server stored the line (answer 1)
    Reddedildi, // the server answered, but not 1: nothing changed, the user has been told
    Basarisiz   // the call failed; the failure has been shown
};

// SepetEkle2 with the current record of `set` (STOK_STOKNO, BARKOD, ADI, KDV, K) and the
// values of the window. The basket is reloaded when the line was stored, and when the call
// failed in a way that may have stored it all the same.
SepetSonucu SepetSatiriEkle(const SepetIslemBaglami &baglam, const LocalDataset &set, double miktar,
                            double fiyat, double ind1, double ind2, double ind3, double ind4);
// SepetGuncelle2 for the basket line `sepetsirano` (its BARKOD, STOKADI and KDV from the
// basket). The caller reloads the basket.
SepetSonucu SepetSatiriGuncelle(const SepetIslemBaglami &baglam, int sepetsirano, double miktar,
                                double fiyat, double ind1, double ind2, double ind3, double ind4);

// Fills `picture` with the item's JPEG picture from the application server (ResimVer5 on the
// main connection). A picture whose length does not match what the server announced, or that
// does not decode, leaves the control as it was; a failed call is shown.
void StokResmiYukle(RemoteConnection &bagc, int stokno, ResimKutusu *picture);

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

// The two calls with the values a window decided, on a client the caller has made on an open
// connection: every opener (the item window, a list of parts) sends the same parameters. Return
// the server's answer (1: stored or changed); what the call throws goes to the caller.
int SepetEkle2Gonder(TServerMethods1Client &c, const TSonucBilgisi &bilgi,
                     const KaynakSatiri &satir, double miktar, double fiyat,
                     const double (&ind)[4]);
int SepetGuncelle2Gonder(TServerMethods1Client &c, const TSonucBilgisi &bilgi,
                         const SepetSatiri &satir, double miktar, double fiyat,
                         const double (&ind)[4]);

// A change that failed this way may have been carried out by the server all the same (the
// request went out, the answer did not come back readable).
bool yapilmisOlabilir(const CallFailure &failure);

} // namespace dorava
