/*
 * Carries a basket change from a selected row to the server and back. SepeteEkleVeyaDegistir finds
 * the item, loads the basket if needed, and either edits the line already holding that stock
 * number or adds a new one through ekle. Both paths fill a Tstokayarinti from a StokKalemi and
 * show it while watching for an account change. They then send the window's values through
 * KatalogKontrolcusu and wait for the answer with bekle. Failures and refusals are shown to the
 * user, and the basket is reloaded when it may have changed. SepetSatiriEkle and
 * SepetSatiriGuncelle send given values without a window.
 */
#include "catalogue/sepeteekle.h"

#include "catalogue/resimkutusu.h"
#include "dataset/alanoku.h"
#include "dataset/localdataset.h"
#include "session/formats.h"
#include "ui/bekle.h"
#include "ui/mesajgoster.h"
#include "ui/sessioncontext.h"
#include "ui/showfailure.h"

#include <QImage>

namespace dorava {

namespace {

bool saticiMi(int musteriTipi)
{
    return musteriTipi == 1 || musteriTipi == 2;
}

// Shows the item window for one account. A window still open when the salesperson chooses
// another account closes: what it shows (prices, rates, the line) is the other account's.
// False when the window was not confirmed, or was confirmed for an account that is no longer the
// current one (the user has been told; nothing may be sent then).
bool pencereyiHesapIcinGoster(Tstokayarinti &pencere, SessionContext &oturum, const QString &ne)
{
    // The generation is read before exec, so an account change at any moment while the window is
    // up is caught below.
    const int hesap = oturum.accountGeneration();
    const QMetaObject::Connection kapat =
        QObject::connect(&oturum, &SessionContext::accountChanged, &pencere, &QDialog::reject);
    const bool tamam = pencere.exec() == QDialog::Accepted;
    // The connection is cut right after exec, so a later account change cannot reject a window
    // that has already returned.
    QObject::disconnect(kapat);
    // A changed account wins over a confirmation: even an accepted window returns false here,
    // after the warning.
    if (oturum.accountGeneration() != hesap) {
        MesajGoster(
            QStringLiteral("Cari değiştirildi; %1. Lütfen yeni cari için yeniden deneyiniz.")
                .arg(ne),
            mtWarning, {mbOK}, mbOK);
        return false;
    }
    return tamam;
}

bool sepetSatiriBul(LocalDataset &sepet, int sirano, SepetSatiri &satir)
{
    if (!sepet.Locate(u"SIRANO", sirano))
        return false;
    satir = SepetSatiriAl(sepet, sepet.RecNo());
    // sirano is set from the argument, so the line is named by exactly the number that was looked
    // up.
    satir.sirano = sirano;
    return true;
}

// The session's calls, made the way every basket change is made (retried openings).
KatalogKontrolcusu kontrolcu(const SepetIslemBaglami &baglam)
{
    return KatalogKontrolcusu(CagriKaynagi(baglam.oturum));
}

SepetDegerleri degerler(double miktar, double fiyat, double ind1, double ind2, double ind3,
                        double ind4)
{
    return {miktar, fiyat, {ind1, ind2, ind3, ind4}};
}

SepetSonucu guncelle(const SepetIslemBaglami &baglam, const SepetSatiri &satir, double miktar,
                     double fiyat, double ind1, double ind2, double ind3, double ind4)
{
    const SepetCevabi cevap = bekle(kontrolcu(baglam).sepetSatiriniDegistir(
        satir, degerler(miktar, fiyat, ind1, ind2, ind3, ind4)));
    // The answers are checked in turn; only SepetteKayitli reaches Tamam.
    if (const auto *h = std::get_if<CallFailure>(&cevap)) {
        showFailure(*h);
        return SepetSonucu::Basarisiz;
    }
    if (const auto *r = std::get_if<Reddedildi>(&cevap)) {
        MesajGoster(r->neden, mtWarning, {mbOK}, mbOK);
        return SepetSonucu::Reddedildi;
    }
    return SepetSonucu::Tamam;
}

SepetSonucu ekleGonder(const SepetIslemBaglami &baglam, const KaynakSatiri &satir, double miktar,
                       double fiyat, double ind1, double ind2, double ind3, double ind4)
{
    const SepetCevabi cevap =
        bekle(kontrolcu(baglam).sepeteEkle(satir, degerler(miktar, fiyat, ind1, ind2, ind3, ind4)));
    SepetSonucu sonuc = SepetSonucu::Tamam;
    // A failure does not return at once. The basket may still be reloaded below when the call may
    // have stored the line, and Basarisiz is returned afterwards.
    if (const auto *h = std::get_if<CallFailure>(&cevap)) {
        showFailure(*h);
        sonuc = SepetSonucu::Basarisiz;
    } else if (const auto *r = std::get_if<Reddedildi>(&cevap)) {
        // The server did not store the line; the basket is as it was.
        MesajGoster(r->neden, mtWarning, {mbOK}, mbOK);
        return SepetSonucu::Reddedildi;
    }
    // Stored, or it may be in the basket all the same: show what the server holds.
    if (KatalogKontrolcusu::sepetDegismisOlabilir(cevap))
        baglam.sepet.SepetYukle();
    return sonuc;
}

// The three add variants share everything but the source.
void ekle(const SepetIslemBaglami &baglam, LocalDataset &set, SepetKaynagi tur, int stokno)
{
    const int r = set.RecNo();
    // With no current row, nothing is added and no window opens.
    if (r < 0)
        return;
    // Read before the window opens, so that nothing done meanwhile changes what is sent.
    const KaynakSatiri satir = KaynakSatiriAl(set, r);
    const StokKalemi kalem = KaynakKalemi(set, tur, baglam.oturum.sbilgi().MusteriTipi);
    Tstokayarinti pencere(baglam.sahip, stokno);
    // The picture is fetched and awaited before the window is filled and shown, so a picture
    // failure is reported before the window appears.
    StokResmiYukle(kontrolcu(baglam), stokno, pencere.sunucuResmi());
    pencere.Doldur(kalem);
    if (!pencereyiHesapIcinGoster(pencere, baglam.oturum, QStringLiteral("ürün sepete eklenmedi")))
        return;
    const double miktar = pencere.adetDegeri();
    ekleGonder(baglam, satir, miktar, pencere.birimFiyat(), pencere.indirimOrani(0),
               pencere.indirimOrani(1), pencere.indirimOrani(2), pencere.indirimOrani(3));
}

} // namespace

StokKalemi KaynakKalemi(const LocalDataset &set, SepetKaynagi tur, int musteriTipi)
{
    StokKalemi k;
    const int r = set.RecNo();
    if (r < 0)
        return k;
    k.barkod = metin(set, r, u"BARKOD");
    k.adi = metin(set, r, u"ADI");
    k.marka = metin(set, r, u"MARKA");
    k.finishkod = metin(set, r, u"FINISHKOD");
    k.model = metin(set, r, u"MODEL");
    k.kdvoran = sayi(set, r, u"KDV");
    k.duzenlenebilir = saticiMi(musteriTipi);
    // Campaign rows never get the discount panel, not even for salespersons.
    k.indirimPaneli = saticiMi(musteriTipi) && tur != SepetKaynagi::Kampanya;

    const int kamp = yuvarlakTamsayi(set, r, u"K");
    const QString indirimYazi = metin(set, r, u"INDIRIMYAZI");
    // A stock row with a negative K starts from nothing: no price, no rates.
    const bool fiyatli = tur != SepetKaynagi::Stok || kamp >= 0;
    if (fiyatli) {
        k.birimfiyat = sayi(set, r, u"FIYAT");
        const QStringView oranlar[4] = {u"IND1", u"IND2", u"IND3", u"IND4"};
        for (int i = 0; i < 4; ++i)
            k.indirim[i] = sayi(set, r, oranlar[i]);
    }
    // Example: a Stok row with K 2 and INDIRIMYAZI "10" gets "Kampanyalı Fiyat:" and "Kampanyalı
    // 10". With K 0 it gets only "İndirim: %10", and with a negative K no heading is set.
    switch (tur) {
    case SepetKaynagi::Stok:
        if (kamp > 0) {
            k.fiyatBasligi = QStringLiteral("Kampanyalı Fiyat:");
            k.indirimBasligi = QStringLiteral("Kampanyalı ") + indirimYazi;
        } else if (kamp == 0) {
            k.indirimBasligi = QStringLiteral("İndirim: %") + indirimYazi;
        }
        break;
    case SepetKaynagi::Yeniler:
        if (kamp > 0) {
            k.fiyatBasligi = QStringLiteral("Kampanyalı Fiyat:");
            k.indirimBasligi = QStringLiteral("Kampanyalı ") + indirimYazi;
        } else {
            // Yeniler uses this heading for K 0 and for a negative K alike, with its own spacing.
            k.indirimBasligi = QStringLiteral("İndirim:  % ") + indirimYazi;
        }
        break;
    case SepetKaynagi::Kampanya:
        k.fiyatBasligi = QStringLiteral("Kampanyalı Fiyat:");
        k.indirimBasligi = QStringLiteral("Kampanyalı ") + indirimYazi;
        break;
    }
    return k;
}

StokKalemi SepetSatiriKalemi(const LocalDataset &sepet, int musteriTipi)
{
    StokKalemi k;
    const int r = sepet.RecNo();
    if (r < 0)
        return k;
    k.barkod = metin(sepet, r, u"BARKOD");
    k.adi = metin(sepet, r, u"STOKADI");
    k.marka = metin(sepet, r, u"MARKA");
    k.finishkod = metin(sepet, r, u"FINISHKOD");
    k.model = metin(sepet, r, u"MODEL");
    k.kdvoran = sayi(sepet, r, u"KDV");
    // A basket line reads its own price, rate and quantity columns with no K check, so the window
    // opens on what the line holds now.
    k.birimfiyat = sayi(sepet, r, u"BIRIMFIYAT");
    const QStringView oranlar[4] = {u"INDIRIMORANI1", u"INDIRIMORANI2", u"INDIRIMORANI3",
                                    u"INDIRIMORANI4"};
    for (int i = 0; i < 4; ++i)
        k.indirim[i] = sayi(sepet, r, oranlar[i]);
    k.adet = sayi(sepet, r, u"MIKTAR");
    k.duzenlenebilir = saticiMi(musteriTipi);
    // Unlike a campaign source, a basket line offers the discount panel to every salesperson.
    k.indirimPaneli = saticiMi(musteriTipi);
    return k;
}

void SepeteEkleVeyaDegistir(const SepetIslemBaglami &baglam, LocalDataset &kaynak, SepetKaynagi tur,
                            int stokno)
{
    // A stock number that is not in the source ends the operation with nothing shown.
    if (!kaynak.Locate(u"STOK_STOKNO", stokno))
        return;
    // The basket is loaded first, so the duplicate check below sees the lines the server holds.
    if (!baglam.sepet.sepetAcik())
        baglam.sepet.SepetYukle();
    LocalDataset &sepet = baglam.sepet.sepetSatirlari();
    // An item already in the basket is edited rather than added a second time, whatever its
    // source.
    if (sepet.Locate(u"STOKNO", stokno)) {
        SepetSatirDuzenle(baglam, yuvarlakTamsayi(sepet, sepet.RecNo(), u"SIRANO"));
        return;
    }
    switch (tur) {
    case SepetKaynagi::Stok:
        StoktanSepeteEkle(baglam, kaynak, stokno);
        break;
    case SepetKaynagi::Yeniler:
        YenilerdenSepeteEkle(baglam, kaynak, stokno);
        break;
    case SepetKaynagi::Kampanya:
        KampanyadanSepeteEkle(baglam, kaynak, stokno);
        break;
    }
}

void SatirdanSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &kaynak, SepetKaynagi tur,
                        int row)
{
    const int alan = kaynak.fieldIndex(u"STOK_STOKNO");
    // A missing column, a row out of range or a null stock number does nothing.
    if (alan < 0 || row < 0 || row >= kaynak.RecordCount() || kaynak.isNull(row, alan))
        return;
    // The given row is made current before its stock number is read and passed on.
    kaynak.setRecNo(row);
    SepeteEkleVeyaDegistir(baglam, kaynak, tur, yuvarlakTamsayi(kaynak, row, u"STOK_STOKNO"));
}

void StoktanSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &stok, int stokno)
{
    ekle(baglam, stok, SepetKaynagi::Stok, stokno);
}

void YenilerdenSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &yeniler, int stokno)
{
    ekle(baglam, yeniler, SepetKaynagi::Yeniler, stokno);
}

void KampanyadanSepeteEkle(const SepetIslemBaglami &baglam, LocalDataset &kampstok, int stokno)
{
    ekle(baglam, kampstok, SepetKaynagi::Kampanya, stokno);
}

void SepetSatirDuzenle(const SepetIslemBaglami &baglam, int sirano)
{
    LocalDataset &sepet = baglam.sepet.sepetSatirlari();
    SepetSatiri satir;
    if (!sepetSatiriBul(sepet, sirano, satir))
        return;
    Tstokayarinti pencere(baglam.sahip, satir.stokno);
    pencere.Doldur(SepetSatiriKalemi(sepet, baglam.oturum.sbilgi().MusteriTipi));
    if (!pencereyiHesapIcinGoster(pencere, baglam.oturum,
                                  QStringLiteral("sepet satırı değiştirilmedi")))
        return;
    const double miktar = pencere.adetDegeri();
    guncelle(baglam, satir, miktar, pencere.birimFiyat(), pencere.indirimOrani(0),
             pencere.indirimOrani(1), pencere.indirimOrani(2), pencere.indirimOrani(3));
    // Whatever the server answered: the basket shows what it holds now.
    baglam.sepet.SepetYukle();
}

SepetSonucu SepetSatiriEkle(const SepetIslemBaglami &baglam, const LocalDataset &set, double miktar,
                            double fiyat, double ind1, double ind2, double ind3, double ind4)
{
    const int r = set.RecNo();
    // With no current row, Basarisiz is returned without calling the server.
    if (r < 0)
        return SepetSonucu::Basarisiz;
    return ekleGonder(baglam, KaynakSatiriAl(set, r), miktar, fiyat, ind1, ind2, ind3, ind4);
}

SepetSonucu SepetSatiriGuncelle(const SepetIslemBaglami &baglam, int sepetsirano, double miktar,
                                double fiyat, double ind1, double ind2, double ind3, double ind4)
{
    SepetSatiri satir;
    // A sirano that is not in the basket gives Basarisiz with no message.
    if (!sepetSatiriBul(baglam.sepet.sepetSatirlari(), sepetsirano, satir))
        return SepetSonucu::Basarisiz;
    return guncelle(baglam, satir, miktar, fiyat, ind1, ind2, ind3, ind4);
}

void StokResmiYukle(const KatalogKontrolcusu &kontrol, int stokno, ResimKutusu *picture)
{
    if (!picture)
        return;
    // bekle waits for the picture call to end. A failure is shown to the user, while an empty
    // buffer (no picture, or a length mismatch) silently leaves the placeholder.
    const Sonuc<QByteArray> s = bekle(kontrol.stokResmi(stokno));
    if (const CallFailure *h = hataMi(s)) {
        showFailure(*h);
        return;
    }
    const QByteArray &tampon = std::get<QByteArray>(s);
    if (tampon.isEmpty())
        return;
    QImage resim;
    // The bytes are always decoded as JPEG. A body that does not decode leaves the control as it
    // was.
    if (resim.loadFromData(tampon, "JPEG"))
        picture->setResim(resim);
}

} // namespace dorava
