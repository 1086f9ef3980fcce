#pragma once
// HesapKontrolcusu: what the account's pages and windows ask of the server and what the answers
// mean, without a display. The statement and the documents behind its rows (an invoice's lines
// and totals, a collection's rows with its card-payment receipt), the balance text of the online
// payment page, the previous orders with an order's lines and footer, the back-order balances
// with their changes, and the order movements of items.
//
// Lists come as ListeCagrisi for the page that shows them; single calls as futures of their
// outcome, made where the controller's CagriKaynagi says (the session's connection for a tab
// page, the window's own for a detail window, opened the way that window opens it):
//
//     HesapKontrolcusu m_kontrol{CagriKaynagi(baglanti(), acilis(), bilgi())};
//     sayfayiDoldur(m_satirlar, m_kontrol.faturaSatirlari(idno));
//     const auto alt = bekle(m_kontrol.faturaAlt(idno));

#include "account/dekont.h"
#include "account/yaslandirma.h"
#include "ui/cagri.h"

#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

namespace dorava {

class LocalDataset;

// What the statement row says of an invoice: shown in the header when the invoice has no stock
// lines to take it from (a service or expense invoice).
struct EvrakBasligi {
    QString tarih, evrakCinsi, evrakNo;
};

// What the invoice window writes under its lines, as texts: the header ("Evrak Bilgileri") and
// the totals, formatted; a total the server did not send is empty.
struct FaturaBilgileri {
    QString tarih, evrakCinsi, saticiAdi, evrakNo, vadeGun;
    QString araToplam, indirim, netTutar, vergi, genelToplam;
};

// A collection's rows and, filled by the same call, its receipt number (0: none). The number is
// there once the list call has run.
struct TahsilatCagrisi {
    ListeCagrisi satirlar;
    std::shared_ptr<int> dekontNo;
};

// An order's footer. A server that answers without one (the order is gone) gives every field
// empty and `var` false.
struct SiparisDipBilgisi {
    TSiparisDipAyrinti dip = TSiparisDipAyrinti::Create();
    bool var = false;
};

// What names a back-order line on the server, and the quantities sent with a change.
struct BakiyeSatiri {
    int stokno = 0;
    int sirano = 0;    // the basket line (SIRANO)
    int hareketNo = 0; // the order movement (STOKHAR_NO)
    double miktar = 0; // ordered (MIKTAR)
    double kalan = 0;  // still open (KALAN)
    QString barkod;
};

// The statement as a list call, and the account's payment term fetched by the same call after
// it. The term is there once the call has run: days, or -1 when the server could not tell it
// (the statement is shown all the same; the ageing then takes every debt as due on its date).
struct EkstreCagrisi {
    ListeCagrisi satirlar;
    std::shared_ptr<int> vadeGun;
};

class HesapKontrolcusu {
public:
    explicit HesapKontrolcusu(CagriKaynagi kaynak);

    // --- The statement and its documents ---

    // The statement of the record's account (CariEkstreVer).
    ListeCagrisi cariEkstre() const;
    // The statement, then the account's payment term (see vadeGunu).
    EkstreCagrisi ekstreVeVade() const;
    // The account's ageing on day `gun`: its statement and payment term, fetched in one
    // background call, aged (see account/yaslandirma.h).
    QFuture<Sonuc<Yaslandirma>> yaslandirma(QDate gun) const;
    // The payment term of the record's account in days: VADE of the account's own row among the
    // accounts the caller may see (CariAra with the account code; a dealer sees its own). 0 when
    // the row has none; -1 when the row is not there (the server did not tell). A failed call
    // throws, as every call does.
    static int vadeGunu(TServerMethods1Client &c, const TSonucBilgisi &k);
    // The stock lines of invoice `idno` of the record's account (FaturaGetir).
    ListeCagrisi faturaSatirlari(int idno) const;
    // The invoice's totals row (FaturaAltGetir).
    QFuture<Sonuc<DatasetResult>> faturaAlt(int idno) const;
    // Neither a line nor a totals row: the server no longer knows the invoice. An invoice with
    // totals but no stock lines (a service or expense invoice) is one to show.
    static bool evrakYok(const LocalDataset &satirlar, const LocalDataset &alt);
    // The header from the invoice's last line (from `baslik` when it has none), the totals from
    // the last totals row, as the server sent them: nothing is computed.
    static FaturaBilgileri faturaBilgileri(const LocalDataset &satirlar, const LocalDataset &alt,
                                           const EvrakBasligi &baslik);

    // The rows of collection `idno` (Tahsilat), then on the same connection its card-payment
    // receipt number (SanalposSiranoVer).
    TahsilatCagrisi tahsilat(int idno) const;
    // Fetches receipt `sirano` (SAnalPosPdfVer) with one plain open of the connection, whatever
    // way the source opens it (a connection that cannot be opened is reported with its own
    // text), and saves it as `dosya` once the connection is closed again (DekontKaydet: only a
    // receipt that arrived whole replaces the file).
    QFuture<Sonuc<DekontSonucu>> dekontuKaydet(int sirano, const QString &dosya) const;

    // The balance text of the record's account for the payment page (CariDurumVer).
    QFuture<Sonuc<QString>> cariDurum() const;

    // --- Orders ---

    // The orders of the record's account, with the money format (OncekiSiparisler).
    ListeCagrisi oncekiSiparisler() const;
    // The lines of order `idno` of the record's account, with the money format
    // (SiparisAyrintisi2).
    ListeCagrisi siparisSatirlari(int idno) const;
    // The footer of order `idno` (SiparisAytintisiDip; the order alone selects it, the account
    // is sent as 0).
    QFuture<Sonuc<SiparisDipBilgisi>> siparisDip(int idno) const;
    // Neither lines nor a footer: the order is gone from the server.
    static bool siparisYok(const LocalDataset &satirlar, const SiparisDipBilgisi &dip);
    // The order lines of item `stokno` (0: of every item) of the record's account, with the
    // money format (TumSiparislerVer).
    ListeCagrisi tumSiparisler(int stokno) const;

    // --- Back-orders ---

    // The open balances of the record's account, with the money format (BakiyelerVer2).
    ListeCagrisi bakiyeler() const;
    // The line of `row` as the server knows it; empty when it lacks its line or movement number.
    static std::optional<BakiyeSatiri> bakiyeSatiri(const LocalDataset &bakiyeler, int row);
    // Deletes the line's remaining balance (BakiyeDuzenle with its ordered and open quantities).
    QFuture<CallOutcome> bakiyeyiSil(const BakiyeSatiri &satir) const;
    // Sets the line's balance to `yeni`, sent as a whole number in both quantities
    // (BakiyeDegistir).
    QFuture<CallOutcome> bakiyeyiDegistir(const BakiyeSatiri &satir, int yeni) const;
    // Sets the line's price and first discount; stock number 0 and the ordered quantity in both
    // quantities, so only price and discount change (BakiyeFiyatDegistir).
    QFuture<CallOutcome> fiyatiDegistir(const BakiyeSatiri &satir, double fiyat,
                                        double iskonto) const;
    // The server's answer number to a change says nothing reliable: whether it took is read
    // from the reloaded list, where the line must hold what was asked for.
    static bool bakiyeDegistiMi(const LocalDataset &bakiyeler, const BakiyeSatiri &satir, int yeni);
    static bool fiyatDegistiMi(const LocalDataset &bakiyeler, const BakiyeSatiri &satir,
                               double fiyat, double iskonto);

private:
    CagriKaynagi m_kaynak;
};

} // namespace dorava
