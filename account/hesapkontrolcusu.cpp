/*
 * Builds the server calls of the account pages and windows and reads their answers into plain
 * values. List calls are returned as lambdas for a page to run later; single calls go through
 * m_kaynak and come back as futures. Some list calls also fill a shared value (a payment term, a
 * receipt number) that the caller can read only after the call has run. Back-order changes are
 * sent one way and checked another: by finding the line again in a reloaded list and comparing its
 * fields with what was asked for.
 */
#include "account/hesapkontrolcusu.h"

#include "account/bakiyedegisimi.h"
#include "dataset/alanoku.h"
#include "dataset/localdataset.h"
#include "session/formats.h"

namespace dorava {

namespace {

// The row of the line (line and movement number) in the reloaded list; -1 when it is gone.
int satiriBul(const LocalDataset &ds, const BakiyeSatiri &satir)
{
    // A linear scan that returns the first row matching both numbers; rows that match only one of
    // them are passed over.
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (tamsayi(ds, r, "SIRANO") == satir.sirano &&
            tamsayi(ds, r, "STOKHAR_NO") == satir.hareketNo)
            return r;
    }
    return -1;
}

// The rows with the money format on their floating-point fields, as the lists show amounts.
DatasetResult bicimli(DatasetResult satirlar)
{
    // Formats the rows the result points to in place, then passes that same result on, so a list
    // call can wrap its server call in this.
    FloatAlanlariBicimle(*satirlar);
    return satirlar;
}

// The receipt over `baglanti` opened once, plainly; saved after the connection is closed.
Sonuc<DekontSonucu> dekontAlVeKaydet(RemoteConnection &baglanti, int sirano, const QString &dosya)
{
    // Both are filled by the server call inside the lambda; `boy` is the length handed back with
    // the stream.
    ByteStream akis;
    qint64 boy = 0;
    const CallOutcome hata =
        cagriYap(baglanti, BaglantiAcilisi::Duz,
                 [&](TServerMethods1Client &c) { akis = c.SAnalPosPdfVer(sirano, boy); });
    // A failure to open or call is returned as it is, and nothing is written to `dosya`.
    if (hata)
        return *hata;
    // Runs only after cagriYap has returned, that is, once the connection is closed again.
    return DekontKaydet(akis, boy, dosya);
}

} // namespace

HesapKontrolcusu::HesapKontrolcusu(CagriKaynagi kaynak) : m_kaynak(std::move(kaynak)) {}

ListeCagrisi HesapKontrolcusu::cariEkstre() const
{
    return
        [](TServerMethods1Client &c, const TSonucBilgisi &k) { return c.CariEkstreVer(k.CARINO); };
}

// An account code of only blanks gives -1 without asking the server.
int HesapKontrolcusu::vadeGunu(TServerMethods1Client &c, const TSonucBilgisi &k)
{
    const QString kod = k.carikod.trimmed();
    if (kod.isEmpty())
        return -1;
    // A search by code can return several accounts, so the row is picked by CARINO; a negative
    // VADE counts as 0, e.g. -5 gives 0.
    const DatasetResult cariler = c.CariAra(KopyaVer(k), kod);
    for (int r = 0; r < cariler->RecordCount(); ++r) {
        if (tamsayi(*cariler, r, "CARINO") == k.CARINO)
            return qMax(0, tamsayi(*cariler, r, "VADE"));
    }
    return -1;
}

EkstreCagrisi HesapKontrolcusu::ekstreVeVade() const
{
    // Shared between the lambda and the returned struct, so a copy of the list call still writes
    // where the caller reads; -1 until the call runs.
    auto vade = std::make_shared<int>(-1);
    return {[vade](TServerMethods1Client &c, const TSonucBilgisi &k) {
                DatasetResult ekstre = c.CariEkstreVer(k.CARINO);
                // The term only refines the ageing: a statement that came must not be lost
                // because the account list could not be read.
                try {
                    *vade = vadeGunu(c, k);
                } catch (...) {
                    *vade = -1;
                }
                // The statement is returned even when the term could not be read; the term is then
                // -1.
                return ekstre;
            },
            vade};
}

QFuture<Sonuc<Yaslandirma>> HesapKontrolcusu::yaslandirma(QDate gun) const
{
    return m_kaynak.calistir<Yaslandirma>(
        [gun, cagri = ekstreVeVade()](TServerMethods1Client &c, const TSonucBilgisi &k) {
            // Runs the statement call first, because that is what fills *cagri.vadeGun; reading
            // the term before this line would give -1.
            const DatasetResult ekstre = cagri.satirlar(c, k);
            // An unknown term (-1) is aged as 0 days, so every debt is due on its own date.
            return dorava::yaslandir(*ekstre, gun, qMax(0, *cagri.vadeGun));
        });
}

ListeCagrisi HesapKontrolcusu::faturaSatirlari(int idno) const
{
    return [idno](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return c.FaturaGetir(k.CARINO, idno);
    };
}

QFuture<Sonuc<DatasetResult>> HesapKontrolcusu::faturaAlt(int idno) const
{
    return m_kaynak.calistir<DatasetResult>(
        [idno](TServerMethods1Client &c, const TSonucBilgisi &) { return c.FaturaAltGetir(idno); });
}

bool HesapKontrolcusu::evrakYok(const LocalDataset &satirlar, const LocalDataset &alt)
{
    return satirlar.IsEmpty() && alt.IsEmpty();
}

FaturaBilgileri HesapKontrolcusu::faturaBilgileri(const LocalDataset &satirlar,
                                                  const LocalDataset &alt,
                                                  const EvrakBasligi &baslik)
{
    FaturaBilgileri b;
    auto metin = [&satirlar](const char *field) {
        // Every header field comes from the last stock line.
        return dorava::metin(satirlar, satirlar.RecordCount() - 1, field);
    };
    if (satirlar.IsEmpty()) {
        // No stock line to read the header from: what the statement says of the document.
        b.tarih = baslik.tarih;
        b.evrakCinsi = baslik.evrakCinsi;
        b.evrakNo = baslik.evrakNo;
    } else {
        b.tarih = metin("STOKHAR_HAREKETTARIHI");
        b.evrakCinsi = metin("STOKHAR_HAREKETTIPI2");
        b.saticiAdi = metin("SATICIADI");
        b.evrakNo = metin("EVRAKNO");
        b.vadeGun = metin("STOKHAR_VADE");
    }

    // A total the server did not send stays empty rather than showing a made-up 0,00.
    auto tutar = [&alt](const char *field) {
        // As with the header, only the last totals row is read.
        const int row = alt.RecordCount() - 1;
        return sayiVar(alt, row, field) ? FormatFloat(kMoneyFormat, sayi(alt, row, field))
                                        : QString();
    };
    b.araToplam = tutar("TOPLAM");
    b.indirim = tutar("TOPLAMINDIRIM");
    b.netTutar = tutar("MATRAH");
    b.vergi = tutar("KDVTUTAR");
    b.genelToplam = tutar("KDVDAHIL");
    return b;
}

TahsilatCagrisi HesapKontrolcusu::tahsilat(int idno) const
{
    // 0 until the list call has run; 0 also when there is no receipt.
    auto dekontNo = std::make_shared<int>(0);
    return {[idno, dekontNo](TServerMethods1Client &c, const TSonucBilgisi &) {
                DatasetResult satirlar = c.Tahsilat(idno);
                *dekontNo = c.SanalposSiranoVer(idno);
                return satirlar;
            },
            dekontNo};
}

QFuture<Sonuc<DekontSonucu>> HesapKontrolcusu::dekontuKaydet(int sirano, const QString &dosya) const
{
    // The lambda holds its own copy of the shared pointer, so the connection stays alive while the
    // background task runs, even if the controller goes away.
    std::shared_ptr<RemoteConnection> baglanti = m_kaynak.baglanti();
    return QtConcurrent::run(&cagriHavuzu(), [baglanti, sirano, dosya] {
        return dekontAlVeKaydet(*baglanti, sirano, dosya);
    });
}

QFuture<Sonuc<QString>> HesapKontrolcusu::cariDurum() const
{
    return m_kaynak.calistir<QString>(
        [](TServerMethods1Client &c, const TSonucBilgisi &k) { return c.CariDurumVer(k.CARINO); });
}

ListeCagrisi HesapKontrolcusu::oncekiSiparisler() const
{
    return [](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return bicimli(c.OncekiSiparisler(k.CARINO));
    };
}

ListeCagrisi HesapKontrolcusu::siparisSatirlari(int idno) const
{
    return [idno](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return bicimli(c.SiparisAyrintisi2(k.CARINO, idno));
    };
}

QFuture<Sonuc<SiparisDipBilgisi>> HesapKontrolcusu::siparisDip(int idno) const
{
    return m_kaynak.calistir<SiparisDipBilgisi>(
        [idno](TServerMethods1Client &c, const TSonucBilgisi &) {
            // The account is sent as 0; the order number alone selects the footer.
            const std::optional<TSiparisDipAyrinti> dip = c.SiparisAytintisiDip(0, idno);
            SiparisDipBilgisi sonuc;
            if (dip) {
                // Only a footer that came is copied; otherwise the default from Create() stays,
                // with `var` false.
                sonuc.dip.Kopyala(*dip);
                sonuc.var = true;
            }
            return sonuc;
        });
}

bool HesapKontrolcusu::siparisYok(const LocalDataset &satirlar, const SiparisDipBilgisi &dip)
{
    return satirlar.IsEmpty() && !dip.var;
}

ListeCagrisi HesapKontrolcusu::tumSiparisler(int stokno) const
{
    return [stokno](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return bicimli(c.TumSiparislerVer(k.CARINO, stokno));
    };
}

ListeCagrisi HesapKontrolcusu::bakiyeler() const
{
    return [](TServerMethods1Client &c, const TSonucBilgisi &k) {
        return bicimli(c.BakiyelerVer2(k.CARINO));
    };
}

std::optional<BakiyeSatiri> HesapKontrolcusu::bakiyeSatiri(const LocalDataset &ds, int row)
{
    // A row outside the list, including a negative one, names no line.
    if (row < 0 || row >= ds.RecordCount())
        return std::nullopt;
    // The server knows a line by its line and movement numbers only.
    if (!dolu(ds, row, "SIRANO") || !dolu(ds, row, "STOKHAR_NO"))
        return std::nullopt;
    BakiyeSatiri s;
    // Unlike the two key numbers, these fields are read without being checked for content.
    s.stokno = tamsayi(ds, row, "STOK_STOKNO");
    s.sirano = tamsayi(ds, row, "SIRANO");
    s.hareketNo = tamsayi(ds, row, "STOKHAR_NO");
    s.miktar = sayi(ds, row, "MIKTAR");
    s.kalan = sayi(ds, row, "KALAN");
    s.barkod = ham(ds, row, "BARKOD");
    return s;
}

QFuture<CallOutcome> HesapKontrolcusu::bakiyeyiSil(const BakiyeSatiri &s) const
{
    return m_kaynak.calistir([s](TServerMethods1Client &c, const TSonucBilgisi &k) {
        // The line is sent with the ordered and open quantities it had when the list was read, not
        // with quantities read again now.
        c.BakiyeDuzenle(KopyaVer(k), s.stokno, s.sirano, s.hareketNo, s.miktar, s.kalan, s.barkod);
    });
}

QFuture<CallOutcome> HesapKontrolcusu::bakiyeyiDegistir(const BakiyeSatiri &s, int yeni) const
{
    return m_kaynak.calistir([s, yeni](TServerMethods1Client &c, const TSonucBilgisi &k) {
        // `yeni` goes into both quantity places; for example, setting a balance to 3 sends 3 and
        // 3.
        c.BakiyeDegistir(KopyaVer(k), s.stokno, s.sirano, s.hareketNo, yeni, yeni, s.barkod);
    });
}

QFuture<CallOutcome> HesapKontrolcusu::fiyatiDegistir(const BakiyeSatiri &s, double fiyat,
                                                      double iskonto) const
{
    return m_kaynak.calistir([s, fiyat, iskonto](TServerMethods1Client &c, const TSonucBilgisi &k) {
        // The stock number is sent as 0 and the ordered quantity fills both quantity places, so
        // the quantities stay as ordered.
        c.BakiyeFiyatDegistir(KopyaVer(k), 0, s.sirano, s.hareketNo, s.miktar, s.miktar, s.barkod,
                              fiyat, iskonto);
    });
}

bool HesapKontrolcusu::bakiyeDegistiMi(const LocalDataset &ds, const BakiyeSatiri &s, int yeni)
{
    // A line that is no longer in the reloaded list counts as not changed.
    const int r = satiriBul(ds, s);
    return r >= 0 && IstenenDegerMi(sayi(ds, r, "KALAN"), yeni);
}

bool HesapKontrolcusu::fiyatDegistiMi(const LocalDataset &ds, const BakiyeSatiri &s, double fiyat,
                                      double iskonto)
{
    const int r = satiriBul(ds, s);
    // Both the price and the first discount must hold the asked values; one of them alone is not
    // enough.
    return r >= 0 && IstenenDegerMi(sayi(ds, r, "BIRIMFIYAT"), fiyat) &&
           IstenenDegerMi(sayi(ds, r, "INDIRIMORANI1"), iskonto);
}

} // namespace dorava
