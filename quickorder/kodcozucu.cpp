/*
 * Builds quick-order candidates from stock search answers and drives one multi-code search.
 * `AdaylariCikar` reads, for each given row, the line to send, the item with its prices and rates,
 * and the brand, status and net price. `KodCozucu` clones the sample connection, holds a
 * `HizliSiparisKontrolcusu`, and starts the search once in `baslat`. `al` drains the answers that
 * are ready and turns each into a `KodSonucu`. A cancel given before `baslat` is remembered and
 * applied as soon as the search exists.
 */
#include "quickorder/kodcozucu.h"

#include "dataset/localdataset.h"
#include "quickorder/kodeslestir.h"

namespace dorava {

QList<Aday> AdaylariCikar(LocalDataset &stok, const QString &kod, int musteriTipi)
{
    // Only rows whose code equals `kod` after normalising become candidates; the other rows of the
    // answer are ignored.
    return AdaylariCikar(stok, KodEslesenSatirlar(kod, stok), musteriTipi);
}

QList<Aday> AdaylariCikar(LocalDataset &stok, const QList<int> &satirlar, int musteriTipi)
{
    QList<Aday> out;
    // Field indexes are looked up once for all rows; a missing field (-1) leaves that member at
    // its default instead of reading a bad column.
    const int durum = stok.fieldIndex(u"DURUM");
    const int marka = stok.fieldIndex(u"MARKA");
    const int net = stok.fieldIndex(u"NETFIYAT");
    for (int r : satirlar) {
        // `KaynakKalemi` is passed the dataset but no row number, so the current record is moved
        // to `r` before it is called.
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
    : m_ornek(ornek.Clone()), m_bilgi(bilgi),
      m_kontrol(CagriKaynagi(*m_ornek, BaglantiAcilisi::Tekrarli, m_bilgi)), m_kodlar(kodlar),
      m_zamanAsimi(zamanAsimiMs), m_esZamanli(esZamanli)
{}

KodCozucu::~KodCozucu() = default;

void KodCozucu::baslat()
{
    // A second `baslat` reuses the search already running instead of starting another.
    if (!m_arama)
        m_arama = m_kontrol.kodlariAra(m_kodlar, m_zamanAsimi, m_esZamanli);
    // Applies a cancel that arrived before the search existed.
    if (m_iptal)
        m_arama->iptal();
}

void KodCozucu::iptal()
{
    m_iptal = true;
    if (m_arama)
        m_arama->iptal();
}

QList<KodSonucu> KodCozucu::al()
{
    QList<KodSonucu> out;
    // Before `baslat` there is nothing to collect.
    if (!m_arama)
        return out;
    const int musteriTipi = m_bilgi.MusteriTipi;
    // `sira`, not the position in this returned list, says which code an answer belongs to.
    for (KodCevabi &c : m_arama->al()) {
        KodSonucu s;
        s.sira = c.sira;
        s.hata = c.hata;
        s.iptal = c.iptal;
        // An answer with no dataset (failed or cancelled) keeps `adaylar` empty, so an empty list
        // means "not found" only when `hata` and `iptal` are unset.
        if (c.stok)
            s.adaylar = AdaylariCikar(*c.stok, c.eslesenler, musteriTipi);
        out << std::move(s);
    }
    return out;
}

bool KodCozucu::bitti() const
{
    // Without a started search, only an empty code list counts as finished.
    return m_arama ? m_arama->bitti() : m_kodlar.isEmpty();
}

int KodCozucu::kodSayisi() const
{
    return int(m_kodlar.size());
}

} // namespace dorava
