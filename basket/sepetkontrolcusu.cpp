/*
 * Wraps each basket server call in a lambda that the stored CagriKaynagi runs with a client and
 * the session record, returning a future that the page waits on. sepet is the exception: it hands
 * the lambda itself to the page's list loader instead of running it. Marking many lines takes one
 * connection from the source and runs the loop on the call pool, counting each stored line.
 * Placing an order adds a continuation that turns a call failure or the server's boolean into one
 * of three outcomes.
 */
#include "basket/sepetkontrolcusu.h"

namespace dorava {

SepetKontrolcusu::SepetKontrolcusu(CagriKaynagi kaynak) : m_kaynak(std::move(kaynak)) {}

ListeCagrisi SepetKontrolcusu::sepet() const
{
    // The lambda is returned, not run, so the caller can run it on its own connection. Money
    // fields are formatted before the rows reach the grid.
    return [](TServerMethods1Client &c, const TSonucBilgisi &bilgi) {
        DatasetResult rows = c.SepetVer2(bilgi.CARINO);
        FloatAlanlariBicimle(*rows);
        return rows;
    };
}

QFuture<CallOutcome> SepetKontrolcusu::secimKaydet(int sirano, int secim) const
{
    return m_kaynak.calistir([sirano, secim](TServerMethods1Client &c, const TSonucBilgisi &) {
        c.SepetSecimGuncelle(sirano, secim);
    });
}

QFuture<IsaretlemeSonucu> SepetKontrolcusu::hepsiniIsaretle(QList<int> siranolar, int secim) const
{
    // One connection for all the lines: a call each, not a connection each.
    return QtConcurrent::run(&cagriHavuzu(),
                             [siranolar = std::move(siranolar), secim,
                              b = std::shared_ptr<RemoteConnection>(m_kaynak.baglanti()),
                              a = m_kaynak.acilis()] {
                                 IsaretlemeSonucu sonuc;
                                 // cagriYap runs the whole loop on connection b with opening a.
                                 // The outcome of the loop as a whole becomes hata.
                                 sonuc.hata = cagriYap(*b, a, [&](TServerMethods1Client &c) {
                                     for (const int sirano : siranolar) {
                                         c.SepetSecimGuncelle(sirano, secim);
                                         // Counted only after its call returns. When a call fails,
                                         // kaydedilen equals the index of that line: with five
                                         // lines and a failure on the third, it is 2.
                                         ++sonuc.kaydedilen;
                                     }
                                 });
                                 return sonuc;
                             });
}

QFuture<CallOutcome> SepetKontrolcusu::satirSil(int sirano, const QString &aciklama) const
{
    return m_kaynak.calistir([sirano, aciklama](TServerMethods1Client &c, const TSonucBilgisi &k) {
        c.SepetSatirSil(KopyaVer(k), sirano, aciklama);
    });
}

QFuture<CallOutcome> SepetKontrolcusu::hepsiniSil() const
{
    return m_kaynak.calistir(
        [](TServerMethods1Client &c, const TSonucBilgisi &k) { c.SepetHepsiniSil(KopyaVer(k)); });
}

QFuture<Sonuc<TeslimVeKargo>> SepetKontrolcusu::teslimVeKargo() const
{
    return m_kaynak.calistir<TeslimVeKargo>([](TServerMethods1Client &c, const TSonucBilgisi &) {
        TeslimVeKargo t;
        t.teslimler = c.TeslimVer();
        t.kargolar = c.KargoVer();
        return t;
    });
}

QFuture<Sonuc<std::shared_ptr<LocalDataset>>> SepetKontrolcusu::kargoFirmalari(int kargoTuru) const
{
    return m_kaynak.calistir<std::shared_ptr<LocalDataset>>(
        [kargoTuru](TServerMethods1Client &c, const TSonucBilgisi &) {
            return std::shared_ptr<LocalDataset>(c.KargolarVer(kargoTuru));
        });
}

QFuture<SiparisSonucu> SepetKontrolcusu::siparisGonder(const SiparisSecimi &secim) const
{
    QFuture<Sonuc<bool>> kayit =
        m_kaynak.calistir<bool>([secim](TServerMethods1Client &c, const TSonucBilgisi &bilgi) {
            // The account and Sirano come from the session record. Only the delivery, cargo,
            // company and note come from secim.
            return c.SiparisKaydet(KopyaVer(bilgi), bilgi.CARINO, secim.teslim, secim.kargo,
                                   secim.aciklama, bilgi.Sirano, secim.kargoyeni);
        });
    return kayit.then([](const Sonuc<bool> &s) -> SiparisSonucu {
        // A failed call is checked before the answer is read. Only an answered false counts as the
        // server refusing the order.
        if (const CallFailure *h = hataMi(s))
            return *h;
        if (!std::get<bool>(s))
            return SiparisReddedildi{};
        return SiparisGonderildi{};
    });
}

} // namespace dorava
