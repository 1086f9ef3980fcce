/*
 * Runs the quick order's server calls off the window's thread, on the shared call pool. A lookup
 * starts workers that share one KodArama::Is: each claims the next code through an atomic counter,
 * searches it on its own cloned connection and leaves the answer under a mutex for the owner to
 * collect with al(). Sending runs every line in turn on one connection, then reads the basket once
 * if any call got no readable answer, so that a line the server did store is reported as stored.
 * Every connection comes from baglanti() and carries the timeout it was given.
 */
#include "quickorder/hizlisipariskontrolcusu.h"

#include "dataset/localdataset.h"
#include "quickorder/kodeslestir.h"
#include "remote/connection.h"
#include "remote/servermethods.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace dorava {

// Kept alive by shared_ptr in the KodArama and in every worker's task, so workers still running
// after the KodArama is gone write into live memory.
struct KodArama::Is {
    TSonucBilgisi bilgi;
    QStringList kodlar;
    std::atomic<bool> iptal{false};
    std::atomic<bool> baglantiYok{false};
    std::atomic<int> sonraki{0};
    std::atomic<int> biten{0};
    QMutex kilit;
    QList<KodCevabi> hazir; // under kilit

    void teslim(KodCevabi c)
    {
        // biten rises only after the answer is in hazir, under the same lock, so once bitti() is
        // true a following al() returns every remaining answer.
        QMutexLocker l(&kilit);
        hazir << std::move(c);
        biten.fetch_add(1);
    }

    // One worker: takes the next code until none is left, on its own connection.
    void calis(RemoteConnection &baglanti)
    {
        for (;;) {
            // fetch_add gives each index to exactly one worker, and every index gets exactly one
            // answer, even a cancelled or unreachable one; that is how biten reaches kodlar.size()
            // after a cancel too.
            const int i = sonraki.fetch_add(1);
            if (i >= kodlar.size())
                break;
            KodCevabi c;
            c.sira = i;
            // A cancel wins over a connection failure: codes not yet taken after a cancel come
            // back as cancelled, not failed.
            if (iptal.load()) {
                c.iptal = true;
            } else if (baglantiYok.load()) {
                c.hata = CallFailure::unreachable();
            } else if (!baglanti.Connected() && !baglantiyiAc(baglanti)) {
                // Nobody gets through: the codes still waiting are not tried one by one.
                baglantiYok.store(true);
                c.hata = CallFailure::unreachable();
            } else {
                try {
                    TServerMethods1Client client(baglanti);
                    DatasetResult rows = StokListesiGetir(client, AramaMetni(kodlar.at(i)), bilgi);
                    // The matches are taken before rows is moved into c.stok; the other order
                    // would search an emptied result.
                    c.eslesenler = KodEslesenSatirlar(kodlar.at(i), *rows);
                    c.stok = std::move(rows);
                } catch (...) {
                    c.hata = failureOf(std::current_exception());
                    // Closing makes the next code reopen through the Connected() check; if that
                    // reopen fails, baglantiYok stops every worker's remaining codes without
                    // trying them.
                    baglanti.Close();
                }
            }
            teslim(std::move(c));
        }
        baglanti.Close();
    }
};

KodArama::KodArama(std::shared_ptr<Is> is) : m_is(std::move(is)) {}

KodArama::~KodArama()
{
    // Workers still in a call finish it and stop; their answers go nowhere.
    m_is->iptal.store(true);
}

void KodArama::iptal()
{
    m_is->iptal.store(true);
}

QList<KodCevabi> KodArama::al()
{
    QMutexLocker l(&m_is->kilit);
    // Hands the answers over and empties the list, so no answer is returned twice.
    return std::exchange(m_is->hazir, {});
}

bool KodArama::bitti() const
{
    // With no codes this is true at once, since kodlariAra then starts no worker.
    return m_is->biten.load() >= m_is->kodlar.size();
}

int KodArama::kodSayisi() const
{
    return int(m_is->kodlar.size());
}

HizliSiparisKontrolcusu::HizliSiparisKontrolcusu(CagriKaynagi kaynak) : m_kaynak(std::move(kaynak))
{}

std::unique_ptr<RemoteConnection> HizliSiparisKontrolcusu::baglanti(int zamanAsimiMs) const
{
    std::unique_ptr<RemoteConnection> b = m_kaynak.baglanti();
    // The timeout applies to each call on this clone, so one silent call costs one line that long.
    b->Params.CommunicationTimeout = zamanAsimiMs;
    return b;
}

QFuture<Sonuc<DatasetResult>> HizliSiparisKontrolcusu::sepet(int zamanAsimiMs) const
{
    // The connection and the account number are captured by value, so the task never reads the
    // controller after it starts.
    return QtConcurrent::run(&cagriHavuzu(),
                             [b = std::shared_ptr<RemoteConnection>(baglanti(zamanAsimiMs)),
                              carino = m_kaynak.kayit().CARINO]() -> Sonuc<DatasetResult> {
                                 DatasetResult sepet;
                                 CallOutcome hata = cagriYap(*b, BaglantiAcilisi::Tekrarli,
                                                             [&](TServerMethods1Client &c) {
                                                                 sepet = c.SepetVer2(carino);
                                                             });
                                 // A failed call yields its failure in place of the basket.
                                 if (hata)
                                     return *hata;
                                 return sepet;
                             });
}

std::unique_ptr<KodArama> HizliSiparisKontrolcusu::kodlariAra(const QStringList &kodlar,
                                                              int zamanAsimiMs, int esZamanli) const
{
    auto is = std::make_shared<KodArama::Is>();
    is->bilgi = m_kaynak.kayit();
    is->kodlar = kodlar;
    // Workers are limited to [1, kCagriIsParcacigi] and to the number of codes: with 3 codes and
    // esZamanli 8 at most 3 workers start, and with 0 codes none.
    const int isciler =
        int(std::min<qsizetype>(std::clamp(esZamanli, 1, kCagriIsParcacigi), kodlar.size()));
    for (int w = 0; w < isciler; ++w) {
        std::shared_ptr<RemoteConnection> b(baglanti(zamanAsimiMs));
        // The future is not kept: the answers go through the shared state.
        (void)QtConcurrent::run(&cagriHavuzu(), [is, b] { is->calis(*b); });
    }
    return std::unique_ptr<KodArama>(new KodArama(std::move(is)));
}

namespace {

// Whether `g` (sent without a readable answer) is in the basket `sepet`.
bool sepette(const LocalDataset &sepet, const SepetGonderimi &g)
{
    const int stokno = sepet.fieldIndex(u"STOKNO");
    const int sirano = sepet.fieldIndex(u"SIRANO");
    const int miktar = sepet.fieldIndex(u"MIKTAR");
    for (int r = 0; r < sepet.RecordCount(); ++r) {
        // A changed line counts as found only with its SIRANO and exactly the quantity sent, so
        // the old quantity is not taken for success; a new line counts as found when any basket
        // row holds its item.
        if (g.degistir ? (sepet.integer(r, sirano) == g.sepetSatiri.sirano &&
                          sepet.number(r, miktar) == g.degerler.miktar)
                       : sepet.integer(r, stokno) == g.kaynak.stokno)
            return true;
    }
    return false;
}

void gonder(QPromise<QList<GonderimSonucu>> &promise, const QList<SepetGonderimi> &gonderimler,
            RemoteConnection &baglanti, const TSonucBilgisi &kayit, const std::atomic<bool> &iptal)
{
    QList<GonderimSonucu> sonuclar(gonderimler.size());
    promise.setProgressRange(0, int(gonderimler.size()));
    // One opening attempt up front; when it fails, each line tries again below before it is given
    // up.
    bool acik = baglantiyiAc(baglanti);
    bool belirsizVar = false;
    for (int i = 0; i < gonderimler.size(); ++i) {
        // The cancel is checked only between lines; lines not reached keep Gonderilmedi.
        if (iptal.load())
            break;
        const SepetGonderimi &g = gonderimler.at(i);
        GonderimSonucu &s = sonuclar[i];
        if (!acik && !(acik = baglantiyiAc(baglanti))) {
            // Nothing reached the server, so the line cannot have been stored: Basarisiz, not
            // Belirsiz.
            s.durum = GonderimSonucu::Durum::Basarisiz;
            s.hata = CallFailure::unreachable();
        } else {
            try {
                TServerMethods1Client c(baglanti);
                const SepetDegerleri &d = g.degerler;
                const int cevap =
                    g.degistir
                        ? SepetGuncelle2Gonder(c, kayit, g.sepetSatiri, d.miktar, d.fiyat, d.ind)
                        : SepetEkle2Gonder(c, kayit, g.kaynak, d.miktar, d.fiyat, d.ind);
                // Only an answer of 1 counts as stored; any other value is a refusal.
                s.durum = cevap == 1 ? GonderimSonucu::Durum::Kaydedildi
                                     : GonderimSonucu::Durum::Reddedildi;
            } catch (...) {
                s.hata = failureOf(std::current_exception());
                baglanti.Close();
                // Marks the connection closed so the next line reopens it instead of using a
                // broken one.
                acik = false;
                // Only failures where the request may have reached the server become Belirsiz and
                // trigger the basket check.
                if (s.hata->yapilmisOlabilir()) {
                    s.durum = GonderimSonucu::Durum::Belirsiz;
                    belirsizVar = true;
                } else {
                    s.durum = GonderimSonucu::Durum::Basarisiz;
                }
            }
        }
        promise.setProgressValue(i + 1);
    }
    if (belirsizVar) {
        // A call sent without an answer may have been carried out: the basket tells, so that a
        // second press cannot add the line again.
        DatasetResult sepet;
        try {
            // Reuses the open connection, else one attempt to reopen; a failure here leaves sepet
            // empty.
            if (acik || baglantiyiAc(baglanti)) {
                TServerMethods1Client c(baglanti);
                sepet = c.SepetVer2(kayit.CARINO);
            }
        } catch (...) {
            sepet.reset();
        }
        for (int i = 0; i < gonderimler.size(); ++i) {
            GonderimSonucu &s = sonuclar[i];
            if (s.durum != GonderimSonucu::Durum::Belirsiz)
                continue;
            if (!sepet)
                s.sepetOkunamadi = true;
            // Not there yet does not mean never: the server may still be working on it.
            else if (sepette(*sepet, gonderimler.at(i)))
                s.durum = GonderimSonucu::Durum::Kaydedildi;
        }
    }
    baglanti.Close();
    // One list is the future's only result: one entry per line, in the order given.
    promise.addResult(std::move(sonuclar));
}

} // namespace

QFuture<QList<GonderimSonucu>>
HizliSiparisKontrolcusu::sepeteGonder(QList<SepetGonderimi> gonderimler, int zamanAsimiMs,
                                      std::shared_ptr<std::atomic<bool>> iptal) const
{
    return QtConcurrent::run(&cagriHavuzu(),
                             [gonderimler = std::move(gonderimler),
                              b = std::shared_ptr<RemoteConnection>(baglanti(zamanAsimiMs)),
                              k = m_kaynak.kayit(),
                              iptal = std::move(iptal)](QPromise<QList<GonderimSonucu>> &p) {
                                 gonder(p, gonderimler, *b, k, *iptal);
                             });
}

} // namespace dorava
