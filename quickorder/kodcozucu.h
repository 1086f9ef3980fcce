#pragma once
// Looking up the codes of a part list on the server, several at a time: each code is searched
// with StokAraGetir (the stock tab's search) on a connection of its own worker, and the rows
// whose codes equal it (kodeslestir.h) become the code's candidates, with what SepetEkle2 would
// send for them and the prices and rates the item window would start with.
//
// The workers run as background work (Async) and put their answers into a shared state, which
// the owner reads on its own thread whenever it likes (al()); the owner may be gone before the
// workers end, they then finish their current call and stop. A cancel lets each worker finish the
// call it is in and take no further code. A search that fails gives that code a failure; a
// connection that cannot be opened at all stops every worker, and the codes not yet looked up
// get the connection failure.

#include "catalogue/sepeteekle.h"
#include "catalogue/stokayarinti.h"
#include "session/sessionrecord.h"
#include "ui/callfailure.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace dorava {

class RemoteConnection;

// An item whose code equals the looked-up code.
struct Aday {
    KaynakSatiri gonderilecek; // what SepetEkle2 sends (stock number, code, name, VAT, K)
    StokKalemi kalem;          // price and rates as the item window starts with them
    QString marka;             // MARKA as the stock grid shows it
    int durum = 0;             // availability code
    double netfiyat = 0;       // NETFIYAT
};

struct KodSonucu {
    int sira = 0;                    // index into the codes given
    std::optional<CallFailure> hata; // the search failed
    bool iptal = false;              // not looked up: cancelled before its turn
    QList<Aday> adaylar;             // empty: nothing with this code
};

class KodCozucu {
public:
    // Workers at once; the server answers searches in parallel.
    static constexpr int kEsZamanli = 8;

    // `ornek` is cloned for each worker (its settings, credentials included); `bilgi` goes with
    // every search. `zamanAsimiMs` bounds one search: a server that stops answering costs a
    // line that long, not the whole list.
    KodCozucu(const RemoteConnection &ornek, const TSonucBilgisi &bilgi, const QStringList &kodlar,
              int zamanAsimiMs, int esZamanli = kEsZamanli);
    ~KodCozucu();
    KodCozucu(const KodCozucu &) = delete;
    KodCozucu &operator=(const KodCozucu &) = delete;

    void baslat();
    void iptal();
    // The answers that arrived since the last call (from any thread).
    QList<KodSonucu> al();
    // Every code has its answer and every worker has stopped.
    bool bitti() const;
    int kodSayisi() const;

    struct Is;

private:
    std::shared_ptr<Is> m_is;
    std::unique_ptr<RemoteConnection> m_ornek;
    int m_esZamanli;
    int m_zamanAsimi;
};

// The candidates in one StokAraGetir answer for `kod` (its rows are moved through, so not const).
QList<Aday> AdaylariCikar(LocalDataset &stok, const QString &kod, int musteriTipi);

} // namespace dorava
