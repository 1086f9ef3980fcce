#pragma once
// HizliSiparisKontrolcusu: what the quick order asks of the server, without a display. The
// basket as the lookups start, the lookup of a list's codes several at a time, and the sending
// of the chosen lines into the basket with what each answer means. The window ("Hızlı Sipariş")
// decides what the dealer sees of the outcomes, shows the progress and offers the cancel.
//
// Every call carries the window's copy of the session record and goes over a clone of its
// connection that gives up on an answer after `zamanAsimiMs`: a server that stops answering
// costs one line that long, not the whole list.

#include "catalogue/katalogkontrolcusu.h"
#include "ui/cagri.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace dorava {

// The answer for one code of a lookup.
struct KodCevabi {
    int sira = 0;                    // index into the codes given
    std::optional<CallFailure> hata; // the search failed
    bool iptal = false;              // not looked up: cancelled before its turn
    // The search's rows (none when it failed or was not made) and those whose codes equal the
    // code looked up (kodeslestir.h): the code's candidates.
    std::shared_ptr<LocalDataset> stok;
    QList<int> eslesenler;
};

// A running lookup. Its workers put their answers into a shared state which the owner reads on
// its own thread whenever it likes (al()); the owner may drop the lookup before the workers end:
// they then finish their current call and stop. A cancel lets each worker finish the call it is
// in and take no further code. A search that fails gives that code the failure; a connection that
// cannot be opened at all stops every worker, and the codes not yet looked up get the connection
// failure.
class KodArama {
public:
    ~KodArama();
    KodArama(const KodArama &) = delete;
    KodArama &operator=(const KodArama &) = delete;

    void iptal();
    // The answers that arrived since the last call (from any thread).
    QList<KodCevabi> al();
    // Every code has its answer.
    bool bitti() const;
    int kodSayisi() const;

    struct Is;

private:
    friend class HizliSiparisKontrolcusu;
    explicit KodArama(std::shared_ptr<Is> is);
    std::shared_ptr<Is> m_is;
};

// One line to put into the basket: a new line of `kaynak`, or the change of the basket line
// `sepetSatiri` to the values given.
struct SepetGonderimi {
    bool degistir = false; // SepetGuncelle2 of the basket line, else SepetEkle2
    KaynakSatiri kaynak;
    SepetSatiri sepetSatiri;
    SepetDegerleri degerler;
};

// What became of one line sent.
struct GonderimSonucu {
    enum class Durum {
        Gonderilmedi, // cancelled before its turn
        Kaydedildi,   // the server stored it (answered 1, or it was found in the basket after
                      // an answer that did not come)
        Reddedildi,   // the server answered something else than 1: nothing changed
        Basarisiz,    // the call failed and cannot have stored it (`hata`)
        Belirsiz,     // no readable answer, and not (yet) in the basket: the server may still
                      // store it; `hata` is why, `sepetOkunamadi` when the basket could not be
                      // read to look
    };
    Durum durum = Durum::Gonderilmedi;
    std::optional<CallFailure> hata;
    bool sepetOkunamadi = false;
};

class HizliSiparisKontrolcusu {
public:
    // Searches at once; the server answers searches in parallel.
    static constexpr int kEsZamanli = 8;

    explicit HizliSiparisKontrolcusu(CagriKaynagi kaynak);

    // SepetVer2 of the record's account: the basket the lookups compare with.
    QFuture<Sonuc<DatasetResult>> sepet(int zamanAsimiMs) const;

    // Looks every code of `kodlar` up with StokAraGetir (the normalised code as the search text)
    // on `esZamanli` workers, each on a connection of its own; starts at once.
    std::unique_ptr<KodArama> kodlariAra(const QStringList &kodlar, int zamanAsimiMs,
                                         int esZamanli = kEsZamanli) const;

    // Sends `gonderimler` one after the other on one connection, with the same calls and
    // parameters as the item window; the future's progress counts the lines sent. Once `iptal`
    // is set, the line being sent is seen through and no further one is sent. A line whose call
    // got no readable answer is looked for in the basket afterwards (SepetVer2): a new line by
    // its item, a changed one by its SIRANO and the quantity sent. One result per line, in
    // their order.
    QFuture<QList<GonderimSonucu>> sepeteGonder(QList<SepetGonderimi> gonderimler, int zamanAsimiMs,
                                                std::shared_ptr<std::atomic<bool>> iptal) const;

private:
    std::unique_ptr<RemoteConnection> baglanti(int zamanAsimiMs) const;

    CagriKaynagi m_kaynak;
};

} // namespace dorava
