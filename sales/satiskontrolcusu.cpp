/*
 * Builds the sales window's server work as lambdas that take a client and the session record.
 * Counters and report downloads go straight to m_kaynak.calistir and return futures, while list
 * loads are returned as ListeCagrisi for the caller to run. Report requests are plain RaporIstegi
 * values built without any call and handed to raporAl. secilenKayit derives the session record for
 * a chosen account locally.
 */
#include "sales/satiskontrolcusu.h"

#include "remote/akisal.h"
#include "remote/servermethods.h"
#include "sales/carikarti.h"
#include "sales/raporveri.h"

namespace dorava {

SatisKontrolcusu::SatisKontrolcusu(CagriKaynagi kaynak) : m_kaynak(std::move(kaynak)) {}

QFuture<Sonuc<int>> SatisKontrolcusu::sepetSayisi() const
{
    return m_kaynak.calistir<int>([](TServerMethods1Client &c, const TSonucBilgisi &k) {
        // SepetSayisi takes ownership of its record, so each call gets its own copy of k.
        return c.SepetSayisi(KopyaVer(k));
    });
}

QFuture<Sonuc<TTusSonuclari>> SatisKontrolcusu::tusSonuclari() const
{
    return m_kaynak.calistir<TTusSonuclari>([](TServerMethods1Client &c, const TSonucBilgisi &) {
        const std::optional<TTusSonuclari> sonuc =
            c.TusSonuclariVer(std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create()));
        TTusSonuclari sayac = TTusSonuclari::Create();
        // When the server sends no result, the counters keep their Create values instead of an
        // empty optional reaching the caller.
        if (sonuc)
            sayac.Kopyala(*sonuc);
        return sayac;
    });
}

ListeCagrisi SatisKontrolcusu::cariAra(const QString &aranan) const
{
    return [aranan](TServerMethods1Client &c, const TSonucBilgisi &k) {
        DatasetResult satirlar = c.CariAra(KopyaVer(k), aranan);
        FloatAlanlariBicimle(*satirlar);
        return satirlar;
    };
}

ListeCagrisi SatisKontrolcusu::cariSepetListesi(int n) const
{
    return [n](TServerMethods1Client &c, const TSonucBilgisi &k) {
        DatasetResult satirlar = c.CariSepetVer(KopyaVer(k), n);
        FloatAlanlariBicimle(*satirlar);
        return satirlar;
    };
}

std::optional<TSonucBilgisi> SatisKontrolcusu::secilenKayit(const TSonucBilgisi &kayit,
                                                            const LocalDataset &cariler, int row)
{
    const int carino = SatirCariNo(cariler, row);
    // SatirCariNo gives 0 for anything but a positive number, so such a row chooses nothing.
    if (carino <= 0)
        return std::nullopt;
    // The rest of the session record is kept; only the account's number, code and name change.
    TSonucBilgisi secilen = kayit;
    secilen.CARINO = carino;
    secilen.carikod = cariler.text(row, cariler.fieldIndex(u"CARIKOD"));
    secilen.CariAdi = cariler.text(row, cariler.fieldIndex(u"CARIADI"));
    return secilen;
}

RaporIstegi SatisKontrolcusu::cariOzeti(const TSonucBilgisi &oturum, int carino, const QDate &gun,
                                        const QString &satici)
{
    return {kCariOzeti, carino, gun, gun, satici, oturum.Sirano};
}

RaporIstegi SatisKontrolcusu::alisSatisTablosu(const TSonucBilgisi &oturum, const QDate &tarih1,
                                               const QDate &tarih2, const QString &satici)
{
    return {kAlisSatisTablosu, oturum.CARINO, tarih1, tarih2, satici, oturum.Sirano};
}

RaporIstegi SatisKontrolcusu::topluAlacakVadeleri(const TSonucBilgisi &oturum, const QDate &gun)
{
    // Account number 0 with report 6 gives the file name "rapor6.pdf" (6 + 0).
    return {kCariOzeti, 0, gun, gun, TopluAlacakSaticisi(oturum), oturum.Sirano};
}

QFuture<Sonuc<AlinanRapor>> SatisKontrolcusu::raporAl(const RaporIstegi &istek,
                                                      const QString &klasor) const
{
    // The file name is fixed on the calling thread, before the call runs, and returned with the
    // outcome.
    const QString dosya = RaporDosyasi(klasor, istek.raporno, istek.carino);
    return m_kaynak.calistir<AlinanRapor>([istek, dosya](TServerMethods1Client &c,
                                                         const TSonucBilgisi &) {
        qint64 boy = 0;
        // The report's part is its number again.
        ByteStream akis =
            c.RaporGetir(istek.raporno, istek.raporno, istek.idno, istek.carino, istek.saticiadi,
                         GunNumarasi(istek.tarih1), GunNumarasi(istek.tarih2), boy);
        // A failed read or save comes back as kaydedildi false with its text, not as an exception.
        const RaporSonucu sonuc = RaporKaydet(akis, boy, dosya);
        return AlinanRapor{dosya, sonuc.kaydedildi, sonuc.hata};
    });
}

ListeCagrisi SatisKontrolcusu::alinanSiparisler(const QDate &tarih1, const QDate &tarih2) const
{
    // The dates are turned into day numbers here, so the lambda only carries two doubles.
    return [gun1 = GunNumarasi(tarih1), gun2 = GunNumarasi(tarih2)](TServerMethods1Client &c,
                                                                    const TSonucBilgisi &k) {
        const DatasetResult satirlar = c.RaporAlinanSiparisler(KopyaVer(k), gun1, gun2);
        // The server's fields are converted to the declared ones; a value that does not fit throws
        // from TanimliTabloyaAktar.
        return TanimliTabloyaAktar(siparisAlanlari(), *satirlar);
    };
}

ListeCagrisi SatisKontrolcusu::satilanStoklar(const QDate &tarih1, const QDate &tarih2) const
{
    return [gun1 = GunNumarasi(tarih1), gun2 = GunNumarasi(tarih2)](TServerMethods1Client &c,
                                                                    const TSonucBilgisi &k) {
        const DatasetResult satirlar = c.RaporEnCokSatilanStoklar(KopyaVer(k), gun1, gun2);
        return TanimliTabloyaAktar(stokAlanlari(), *satirlar);
    };
}

} // namespace dorava
