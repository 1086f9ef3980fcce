/*
 * Builds the server calls behind BeslemeKontrolcusu. The three list calls are returned as
 * ListeCagrisi lambdas for a page to run later. The three start-up loads are started at once
 * through m_kaynak.calistir, and each returns a future. Every lambda receives the client and the
 * copied record; none of them captures the controller.
 */
#include "feeds/beslemekontrolcusu.h"

#include "dataset/localdataset.h"
#include "feeds/webadresi.h"
#include "remote/akisal.h"

namespace dorava {

BeslemeKontrolcusu::BeslemeKontrolcusu(CagriKaynagi kaynak) : m_kaynak(std::move(kaynak)) {}

ListeCagrisi BeslemeKontrolcusu::yeniler() const
{
    return [](TServerMethods1Client &client, const TSonucBilgisi &kopya) {
        DatasetResult rows = client.YenilerVer2(kopya.CARINO);
        FloatAlanlariBicimle(*rows);
        return rows;
    };
}

ListeCagrisi BeslemeKontrolcusu::kampanyalilar() const
{
    return [](TServerMethods1Client &client, const TSonucBilgisi &kopya) {
        DatasetResult rows = client.KampanyaliVer2(kopya.CARINO, kopya.MusteriTipi);
        FloatAlanlariBicimle(*rows);
        return rows;
    };
}

ListeCagrisi BeslemeKontrolcusu::duyurular(std::function<void(const LocalDataset &)> geldi) const
{
    // geldi is moved into the lambda and runs on the worker, before the rows are returned.
    return [geldi = std::move(geldi)](TServerMethods1Client &client, const TSonucBilgisi &) {
        DatasetResult rows = client.DuyuruVer();
        if (geldi)
            geldi(*rows);
        return rows;
    };
}

QFuture<Sonuc<KayanYazi>> BeslemeKontrolcusu::kayanYazi() const
{
    return m_kaynak.calistir<KayanYazi>([](TServerMethods1Client &client, const TSonucBilgisi &) {
        KayanYazi yazi;
        yazi.metin = client.KayanYaziGetir();
        yazi.bos = KayanYaziBos(yazi.metin);
        if (!yazi.bos)
            yazi.resimAdlari = KayanYaziResimleri(yazi.metin);
        return yazi;
    });
}

QFuture<Sonuc<QByteArray>> BeslemeKontrolcusu::bannerResmi() const
{
    return m_kaynak.calistir<QByteArray>([](TServerMethods1Client &client, const TSonucBilgisi &) {
        qint64 boy = 0;
        ByteStream akis = client.BannerResimVer(boy);
        QByteArray gif;
        // The announced length is checked before anything is read. For example, a 25 MB
        // announcement gives an empty result without the stream being read. A failed AkisAl also
        // gives an empty result.
        if (boy == 0 || boy > kBannerEnBuyukBoy || !AkisAl(akis, boy, gif))
            return QByteArray();
        return gif;
    });
}

QFuture<Sonuc<std::optional<BalonYazilari>>> BeslemeKontrolcusu::balonSayilari() const
{
    using Yazilar = std::optional<BalonYazilari>;
    return m_kaynak.calistir<Yazilar>([](TServerMethods1Client &client, const TSonucBilgisi &k) {
        DatasetResult sayilar = client.BalonGetir(KopyaVer(k));
        // No rows gives nullopt, and the caller then leaves every caption as it was.
        if (sayilar->RecordCount() == 0)
            return Yazilar();
        BalonYazilari yazilar;
        // Rows are merged in order. If row 0 gives a basket caption and row 1 leaves it empty, row
        // 0's caption stays; if row 1 gives one, it replaces row 0's.
        for (int row = 0; row < sayilar->RecordCount(); ++row) {
            const BalonYazilari satir = BalonSatiri(*sayilar, row);
            for (size_t i = 0; i < satir.size(); ++i)
                if (satir[i])
                    yazilar[i] = satir[i];
        }
        return Yazilar(std::move(yazilar));
    });
}

} // namespace dorava
