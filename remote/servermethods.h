#pragma once
// TServerMethods1Client: the client-side object of the server class TServerMethods1, one method
// per server operation, made on an open connection for one call (or a few in a row).
//
// Ownership: every result is returned by value (datasets, records, streams); the caller owns it
// and nothing refers back to this object, so nothing can dangle when it goes. Session-record
// arguments are handed over as std::unique_ptr: the caller has to std::move a copy in and
// cannot touch it afterwards; the record is freed as soon as it has been written to the
// request, even when the call then fails. An empty pointer travels as null.
//
// Errors: ConnectionError (transport), ServerError (the server's text), ProtocolError (a
// malformed answer, naming the operation). Nothing is retried here.

#include "dataset/localdataset.h"
#include "remote/akisal.h"
#include "remote/codec.h"
#include "remote/connection.h"
#include "remote/operations.h"
#include "session/sessionrecord.h"

#include <memory>
#include <optional>

namespace dorava {

using SessionArg = std::unique_ptr<TSonucBilgisi>;
using DatasetResult = std::unique_ptr<LocalDataset>; // never empty when returned

// A fresh copy of a session record for one call (Create, then Kopyala from `source`).
SessionArg KopyaVer(const TSonucBilgisi &source);

class TServerMethods1Client {
public:
    // Throws ConnectionError "Connection cannot be nil.  Make sure the connection has been
    // opened." when `connection` is not open.
    explicit TServerMethods1Client(RemoteConnection &connection);

    // Any operation of the catalogue with its inputs in wire order; returns its out-parameters
    // and result in wire order. The typed methods below are thin wrappers of this.
    ResultValues call(const OperationSpec &operation, Arguments arguments);

    std::optional<TSonucBilgisi> BuyukGetir(const QString &idsi);
    DatasetResult StokAraGetir(const QString &kod, SessionArg bilgi);
    ByteStream ResimVer5(int stokno, qint64 &boy);
    int SepetEkle2(SessionArg bilgim, int carino, int stokno, const QString &barkod,
                   const QString &stokadi, double miktar, double kdv, double fiyat, double ind1,
                   int verenid, int k, double ind2, double ind3, double ind4);
    int SepetGuncelle2(SessionArg bilgim, int carino, int stokno, const QString &barkod,
                       const QString &stokadi, double miktar, double kdv, double fiyat, double ind1,
                       int verenid, int _sepetsirano, double ind2, double ind3, double ind4);
    DatasetResult SepetVer2(int carino);
    void SepetSecimGuncelle(int sirano, int secim);
    int SepetSatirSil(SessionArg bilgi, int satirno, const QString &aciklamam);
    int SepetHepsiniSil(SessionArg bilgi);
    DatasetResult TeslimVer();
    DatasetResult KargoVer();
    DatasetResult KargolarVer(int gn);
    bool SiparisKaydet(SessionArg BB, int _carino, int _teslim, int _kargo,
                       const QString &_aciklama, int _verenid, int _kargoyeni);
    DatasetResult OncekiSiparisler(int carino);
    DatasetResult SiparisAyrintisi2(int carino, int idnosu);
    std::optional<TSiparisDipAyrinti> SiparisAytintisiDip(int carino, int siranosu);
    DatasetResult CariEkstreVer(int carino);
    DatasetResult FaturaGetir(int carino, int idnosu);
    DatasetResult FaturaAltGetir(int idnosu);
    DatasetResult Tahsilat(int idnosu);
    int SanalposSiranoVer(int idnosu);
    ByteStream SAnalPosPdfVer(int sirano, qint64 &boy);
    DatasetResult BakiyelerVer2(int carino);
    int BakiyeDuzenle(SessionArg k, int stokno, int sepetsirano, int siparissirano, double Adet,
                      double Bakiye, const QString &barkod);
    int BakiyeDegistir(SessionArg k, int stokno, int sepetsirano, int siparissirano, double Adet,
                       double Bakiye, const QString &barkod);
    int BakiyeFiyatDegistir(SessionArg k, int stokno, int sepetsirano, int siparissirano,
                            double Adet, double Bakiye, const QString &barkod, double fiyat,
                            double ind);
    DatasetResult TumSiparislerVer(int carino, int stokno);
    QString CariDurumVer(int carino);
    DatasetResult CariAra(SessionArg bil, const QString &aranan);
    DatasetResult CariSepetVer(SessionArg bil, int n);
    int SepetSayisi(SessionArg bil);
    std::optional<TTusSonuclari> TusSonuclariVer(SessionArg bil);
    ByteStream RaporGetir(int raporno, int bolum, int idno, int carino, const QString &saticiadi,
                          double tarih1, double tarih2, qint64 &size);
    DatasetResult RaporAlinanSiparisler(SessionArg bilgi, double tarih1, double tarih2);
    DatasetResult RaporEnCokSatilanStoklar(SessionArg bilgi, double tarih1, double tarih2);
    DatasetResult YenilerVer2(int carino);
    DatasetResult KampanyaliVer2(int cario, int satici);
    DatasetResult DuyuruVer();
    QString KayanYaziGetir();
    ByteStream BannerResimVer(qint64 &size);
    DatasetResult BalonGetir(SessionArg bil);

private:
    template <class... A> ResultValues run(std::string_view name, A &&...arguments);

    RemoteConnection &m_connection;
};

} // namespace dorava
