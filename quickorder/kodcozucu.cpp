#include "quickorder/kodcozucu.h"

#include "catalogue/stoksayfasi.h"
#include "dataset/localdataset.h"
#include "quickorder/kodeslestir.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "ui/async.h"
#include "ui/baglantiac.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace dorava {

struct KodCozucu::Is {
    TSonucBilgisi bilgi;
    QStringList kodlar;
    std::atomic<bool> iptal{false};
    std::atomic<bool> baglantiYok{false};
    std::atomic<int> sonraki{0};
    std::atomic<int> calisan{0};
    std::atomic<int> biten{0};
    QMutex kilit;
    QList<KodSonucu> hazir; // under kilit

    void teslim(KodSonucu s)
    {
        QMutexLocker l(&kilit);
        hazir << std::move(s);
        biten.fetch_add(1);
    }
};

namespace {

void calis(const std::shared_ptr<KodCozucu::Is> &is, RemoteConnection &baglanti)
{
    const int musteriTipi = is->bilgi.MusteriTipi;
    for (;;) {
        const int i = is->sonraki.fetch_add(1);
        if (i >= is->kodlar.size())
            break;
        KodSonucu s;
        s.sira = i;
        if (is->iptal.load()) {
            s.iptal = true;
        } else if (is->baglantiYok.load()) {
            s.hata = CallFailure::unreachable();
        } else if (!baglanti.Connected() && !BaglantiAc(baglanti, false)) {
            // Nobody gets through: the codes still waiting are not tried one by one.
            is->baglantiYok.store(true);
            s.hata = CallFailure::unreachable();
        } else {
            try {
                TServerMethods1Client c(baglanti);
                DatasetResult rows =
                    StokSayfasi::StokListesiGetir(c, AramaMetni(is->kodlar.at(i)), is->bilgi);
                s.adaylar = AdaylariCikar(*rows, is->kodlar.at(i), musteriTipi);
            } catch (...) {
                s.hata = failureOf(std::current_exception());
                baglanti.Close();
            }
        }
        is->teslim(std::move(s));
    }
    baglanti.Close();
}

} // namespace

QList<Aday> AdaylariCikar(LocalDataset &stok, const QString &kod, int musteriTipi)
{
    QList<Aday> out;
    const int durum = stok.fieldIndex(u"DURUM");
    const int marka = stok.fieldIndex(u"MARKA");
    const int net = stok.fieldIndex(u"NETFIYAT");
    for (int r : KodEslesenSatirlar(kod, stok)) {
        stok.setRecNo(r);
        Aday a;
        a.gonderilecek = KaynakSatiriAl(stok, r);
        a.kalem = KaynakKalemi(stok, SepetKaynagi::Stok, musteriTipi);
        // Shown in the preview and the match list: as the stock grid shows it.
        a.marka = marka >= 0 ? stok.displayText(r, marka) : QString();
        a.durum = durum >= 0 ? int(stok.integer(r, durum)) : 0;
        a.netfiyat = net >= 0 ? stok.number(r, net) : 0;
        out << a;
    }
    return out;
}

KodCozucu::KodCozucu(const RemoteConnection &ornek, const TSonucBilgisi &bilgi,
                     const QStringList &kodlar, int zamanAsimiMs, int esZamanli)
    : m_is(std::make_shared<Is>()), m_esZamanli(qBound(1, esZamanli, kAsyncWorkerThreads)),
      m_zamanAsimi(zamanAsimiMs)
{
    m_is->bilgi = bilgi;
    m_is->kodlar = kodlar;
    m_ornek = ornek.Clone();
}

KodCozucu::~KodCozucu()
{
    // Workers still in a call finish it and stop; their answers go nowhere.
    m_is->iptal.store(true);
}

void KodCozucu::baslat()
{
    const int isciler = int(qMin<qsizetype>(m_esZamanli, m_is->kodlar.size()));
    m_is->calisan.store(isciler);
    for (int w = 0; w < isciler; ++w) {
        std::shared_ptr<RemoteConnection> baglanti(m_ornek->Clone().release());
        baglanti->Params.CommunicationTimeout = m_zamanAsimi;
        auto is = m_is;
        Async([is, baglanti] { calis(is, *baglanti); })->Await([is](const CallOutcome &) {
            is->calisan.fetch_sub(1);
        });
    }
}

void KodCozucu::iptal()
{
    m_is->iptal.store(true);
}

QList<KodSonucu> KodCozucu::al()
{
    QMutexLocker l(&m_is->kilit);
    return std::exchange(m_is->hazir, {});
}

bool KodCozucu::bitti() const
{
    return m_is->biten.load() >= m_is->kodlar.size();
}

int KodCozucu::kodSayisi() const
{
    return int(m_is->kodlar.size());
}

} // namespace dorava
