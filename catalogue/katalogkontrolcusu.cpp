/*
 * Turns the catalogue's server calls into futures of typed answers. Each method hands a lambda to
 * the CagriKaynagi, which runs it with a client and the session's TSonucBilgisi. The basket calls
 * pass the server's integer reply through cevap, which maps it to a SepetCevabi. The row readers
 * build KaynakSatiri and SepetSatiri from dataset rows. The free Gonder functions hold the exact
 * parameter order of SepetEkle2 and SepetGuncelle2, so every caller sends the same values.
 */
#include "catalogue/katalogkontrolcusu.h"

#include "dataset/alanoku.h"
#include "dataset/localdataset.h"
#include "remote/akisal.h"
#include "remote/remoteerror.h"
#include "remote/servermethods.h"

namespace dorava {

namespace {

// The server stores or changes a line when it answers 1; anything else leaves the basket as it
// was, and the user is told with `neden`.
SepetCevabi cevap(const Sonuc<int> &s, const QString &neden)
{
    // A failed call passes through unchanged as the CallFailure alternative, before the server's
    // number is looked at.
    if (const CallFailure *h = hataMi(s))
        return *h;
    // Any answer but 1, such as 0 or -1, counts as a refusal that carries `neden`.
    if (std::get<int>(s) != 1)
        return Reddedildi{neden};
    return SepetteKayitli{};
}

} // namespace

KaynakSatiri KaynakSatiriAl(const LocalDataset &set, int r)
{
    // The braced values follow the field order of KaynakSatiri: stokno, barkod, stokadi, kdv, k.
    return {yuvarlakTamsayi(set, r, u"STOK_STOKNO"), metin(set, r, u"BARKOD"),
            metin(set, r, u"ADI"), yuvarlakTamsayi(set, r, u"KDV"), yuvarlakTamsayi(set, r, u"K")};
}

SepetSatiri SepetSatiriAl(const LocalDataset &sepet, int r)
{
    return {yuvarlakTamsayi(sepet, r, u"SIRANO"), yuvarlakTamsayi(sepet, r, u"STOKNO"),
            metin(sepet, r, u"BARKOD"), metin(sepet, r, u"STOKADI"),
            yuvarlakTamsayi(sepet, r, u"KDV")};
}

KatalogKontrolcusu::KatalogKontrolcusu(CagriKaynagi kaynak) : m_kaynak(std::move(kaynak)) {}

DatasetResult StokListesiGetir(TServerMethods1Client &client, const QString &kod,
                               const TSonucBilgisi &bilgi)
{
    DatasetResult rows = client.StokAraGetir(kod, KopyaVer(bilgi));
    // The field check runs before the money formatting. A packet that is not a stock list is
    // thrown as a ProtocolError to whoever runs the call.
    if (rows->fieldIndex(u"IND1") < 0)
        throw ProtocolError(QStringLiteral("StokAraGetir"),
                            QStringLiteral("stok listesinde IND1 alanı yok"));
    FloatAlanlariBicimle(*rows);
    return rows;
}

ListeCagrisi KatalogKontrolcusu::stokListesi(const QString &kod) const
{
    // `kod` is captured by copy, so the returned call does not depend on the caller's string
    // staying alive.
    return [kod](TServerMethods1Client &client, const TSonucBilgisi &bilgi) {
        return StokListesiGetir(client, kod, bilgi);
    };
}

QFuture<Sonuc<QByteArray>> KatalogKontrolcusu::stokResmi(int stokno) const
{
    return m_kaynak.calistir<QByteArray>([stokno](TServerMethods1Client &c, const TSonucBilgisi &) {
        qint64 boy = 0;
        // ResimVer5 fills `boy` with the length the server announces, and AkisAl checks the stream
        // against it.
        ByteStream akis = c.ResimVer5(stokno, boy);
        QByteArray tampon;
        AkisAl(akis, boy, tampon); // a mismatch leaves it empty
        return tampon;
    });
}

QFuture<SepetCevabi> KatalogKontrolcusu::sepeteEkle(const KaynakSatiri &satir,
                                                    const SepetDegerleri &d) const
{
    return m_kaynak
        .calistir<int>([satir, d](TServerMethods1Client &c, const TSonucBilgisi &bilgi) {
            return SepetEkle2Gonder(c, bilgi, satir, d.miktar, d.fiyat, d.ind);
        })
        .then([](const Sonuc<int> &s) {
            return cevap(s, QStringLiteral("Ürün sepete eklenemedi !"));
        });
}

QFuture<SepetCevabi> KatalogKontrolcusu::sepetSatiriniDegistir(const SepetSatiri &satir,
                                                               const SepetDegerleri &d) const
{
    return m_kaynak
        .calistir<int>([satir, d](TServerMethods1Client &c, const TSonucBilgisi &bilgi) {
            return SepetGuncelle2Gonder(c, bilgi, satir, d.miktar, d.fiyat, d.ind);
        })
        .then([](const Sonuc<int> &s) {
            return cevap(s, QStringLiteral("Sepet satırı değiştirilemedi !"));
        });
}

bool KatalogKontrolcusu::sepetDegismisOlabilir(const SepetCevabi &cevap)
{
    if (std::holds_alternative<SepetteKayitli>(cevap))
        return true;
    const CallFailure *h = std::get_if<CallFailure>(&cevap);
    // A failure counts only when yapilmisOlabilir says the server may have acted. A Reddedildi
    // never counts.
    return h && h->yapilmisOlabilir();
}

int SepetEkle2Gonder(TServerMethods1Client &c, const TSonucBilgisi &bilgi,
                     const KaynakSatiri &satir, double miktar, double fiyat, const double (&ind)[4])
{
    // ind[0] goes right after the price, while ind[1] to ind[3] come after the order number and K.
    // These positions must match the server's parameter list.
    return c.SepetEkle2(KopyaVer(bilgi), bilgi.CARINO, satir.stokno, satir.barkod, satir.stokadi,
                        miktar, satir.kdv, fiyat, ind[0], bilgi.Sirano, satir.k, ind[1], ind[2],
                        ind[3]);
}

int SepetGuncelle2Gonder(TServerMethods1Client &c, const TSonucBilgisi &bilgi,
                         const SepetSatiri &satir, double miktar, double fiyat,
                         const double (&ind)[4])
{
    // The line is named by its SIRANO; the stock number goes as 0.
    return c.SepetGuncelle2(KopyaVer(bilgi), bilgi.CARINO, 0, satir.barkod, satir.stokadi, miktar,
                            satir.kdv, fiyat, ind[0], bilgi.Sirano, satir.sirano, ind[1], ind[2],
                            ind[3]);
}

} // namespace dorava
