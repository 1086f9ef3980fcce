#pragma once
// Looking up the codes of a part list for the "Hızlı Sipariş" window: the lookup itself is
// HizliSiparisKontrolcusu's (several searches at a time, each on a connection of its own); here
// the rows whose codes equal a code become the code's candidates, with what SepetEkle2 would
// send for them and the prices and rates the item window would start with.
//
// The owner reads the answers on its own thread whenever it likes (al()); it may be gone before
// the searches end, they then finish their current call and stop. A cancel lets each search
// worker finish the call it is in and take no further code.

#include "catalogue/sepeteekle.h"
#include "catalogue/stokayarinti.h"
#include "quickorder/hizlisipariskontrolcusu.h"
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
    static constexpr int kEsZamanli = HizliSiparisKontrolcusu::kEsZamanli;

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
    // The answers that arrived since the last call.
    QList<KodSonucu> al();
    // Every code has its answer.
    bool bitti() const;
    int kodSayisi() const;

private:
    std::unique_ptr<RemoteConnection> m_ornek;
    TSonucBilgisi m_bilgi;
    HizliSiparisKontrolcusu m_kontrol;
    QStringList m_kodlar;
    int m_zamanAsimi;
    int m_esZamanli;
    std::unique_ptr<KodArama> m_arama;
    bool m_iptal = false;
};

// The candidates in one StokAraGetir answer for `kod` (its rows are moved through, so not const).
QList<Aday> AdaylariCikar(LocalDataset &stok, const QString &kod, int musteriTipi);
// The candidates of the rows `satirlar` of `stok`.
QList<Aday> AdaylariCikar(LocalDataset &stok, const QList<int> &satirlar, int musteriTipi);

} // namespace dorava
