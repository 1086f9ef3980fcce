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

// The line types the openers read (KaynakSatiri, SepetSatiri) and what the server is asked are
// the controller's.
#include "catalogue/katalogkontrolcusu.h"
#include "catalogue/stokayarinti.h"

namespace dorava {

class LocalDataset;
class ResimKutusu;
class SessionContext;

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

// SepetEkle2 (KatalogKontrolcusu::sepeteEkle) with the current record of `set` (STOK_STOKNO,
// BARKOD, ADI, KDV, K) and the values of the window. The basket is reloaded when the line was
// stored, and when the call failed in a way that may have stored it all the same.
SepetSonucu SepetSatiriEkle(const SepetIslemBaglami &baglam, const LocalDataset &set, double miktar,
                            double fiyat, double ind1, double ind2, double ind3, double ind4);
// SepetGuncelle2 (KatalogKontrolcusu::sepetSatiriniDegistir) for the basket line `sepetsirano`
// (its BARKOD, STOKADI and KDV from the basket). The caller reloads the basket.
SepetSonucu SepetSatiriGuncelle(const SepetIslemBaglami &baglam, int sepetsirano, double miktar,
                                double fiyat, double ind1, double ind2, double ind3, double ind4);

// Fills `picture` with the item's JPEG picture from the application server (the controller's
// stokResmi). A picture whose length does not match what the server announced, or that does not
// decode, leaves the control as it was; a failed call is shown.
void StokResmiYukle(const KatalogKontrolcusu &kontrol, int stokno, ResimKutusu *picture);

} // namespace dorava
