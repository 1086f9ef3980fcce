/*
 * Gives each catalogue operation a typed C++ method that packs its arguments, sends them and
 * unpacks the typed result. Each method calls run with the operation's name and its arguments in
 * catalogue input order. run turns them into Arguments through the toArgument overloads and looks
 * the entry up. call then encodes the body, posts it over the shared RemoteConnection and decodes
 * the answer into ResultValues. Small helpers take the result from the last value, and a stream's
 * length from the first. The client only holds a reference to the connection, which must outlive
 * it.
 */
#include "remote/servermethods.h"

#include "remote/remoteerror.h"

namespace dorava {

namespace {

// Narrowed to qint32 so the Argument holds the 32-bit alternative used for Integer parameters; the
// other overloads pass their value on unchanged, and the SessionArg one moves ownership of the
// record into the list.
Argument toArgument(int v)
{
    return qint32(v);
}
Argument toArgument(double v)
{
    return v;
}
Argument toArgument(const QString &v)
{
    return v;
}
Argument toArgument(SessionArg &&v)
{
    return std::move(v);
}

// The result kinds are guaranteed by the decoder, which checked them against the same catalogue
// entry; these only pick the value out.
DatasetResult table(ResultValues &&values)
{
    // The result is the last value; moving it out hands the dataset to the caller and leaves a
    // null pointer in the consumed list.
    return std::move(std::get<std::unique_ptr<LocalDataset>>(values.back()));
}
int integer(const ResultValues &values)
{
    // Copies the qint32 result into an int; the values are not consumed.
    return std::get<qint32>(values.back());
}
ByteStream stream(ResultValues &&values, qint64 &length)
{
    // A stream answer holds the length out-parameter first and the bytes last, e.g. ResimVer5
    // gives [boy, bytes]; the length is written to the caller's variable before the bytes are
    // wrapped.
    length = std::get<qint64>(values.at(0));
    return ByteStream(std::move(std::get<QByteArray>(values.back())));
}
template <class Record> std::optional<Record> record(ResultValues &&values)
{
    // A null record in the answer arrives as an empty optional and is returned as such.
    return std::move(std::get<std::optional<Record>>(values.back()));
}

} // namespace

// Makes a separate record through Create and Kopyala, owned by the returned SessionArg. A caller
// can pass this copy to an operation, whose encoding consumes and frees it, and keep its own
// source.
SessionArg KopyaVer(const TSonucBilgisi &source)
{
    auto copy = std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create());
    copy->Kopyala(source);
    return copy;
}

TServerMethods1Client::TServerMethods1Client(RemoteConnection &connection)
    : m_connection(connection)
{
    // Checked once at construction: a connection that is not open throws ConnectionError here
    // rather than on the first call.
    if (!connection.Connected())
        throw ConnectionError(
            QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
}

ResultValues TServerMethods1Client::call(const OperationSpec &operation, Arguments arguments)
{
    // Encoding consumes the arguments: a record handed over is freed here even if the exchange
    // below fails.
    const QByteArray body = encodeRequestBody(operation, std::move(arguments));
    // %22 is the percent-encoded double quote, so the path segment carries the operation's name in
    // quotes.
    const QByteArray method =
        "%22" + QByteArray(operation.name.data(), qsizetype(operation.name.size())) + "%22";
    // The login lookup runs before anyone is logged in: it never carries credentials.
    const bool withCredentials = operation.name != "BuyukGetir";
    // decodeAnswer gets the status and reason with the body, plus the same catalogue entry; the
    // helpers above rely on that entry when they read the values.
    const HttpAnswer answer = m_connection.post(m_connection.methodPath("TServerMethods1", method),
                                                body, withCredentials);
    return decodeAnswer(operation, answer.status, answer.reason, answer.body);
}

template <class... A>
ResultValues TServerMethods1Client::run(std::string_view name, A &&...arguments)
{
    // The comma fold pushes the arguments in the order given, so each method must list them in the
    // catalogue's input order. operation() throws for an unknown name before anything is encoded
    // or sent.
    Arguments list;
    list.reserve(sizeof...(A));
    (list.push_back(toArgument(std::forward<A>(arguments))), ...);
    return call(operation(name), std::move(list));
}

std::optional<TSonucBilgisi> TServerMethods1Client::BuyukGetir(const QString &idsi)
{
    return record<TSonucBilgisi>(run("BuyukGetir", idsi));
}

DatasetResult TServerMethods1Client::StokAraGetir(const QString &kod, SessionArg bilgi)
{
    return table(run("StokAraGetir", kod, std::move(bilgi)));
}

ByteStream TServerMethods1Client::ResimVer5(int stokno, qint64 &boy)
{
    return stream(run("ResimVer5", stokno), boy);
}

int TServerMethods1Client::SepetEkle2(SessionArg bilgim, int carino, int stokno,
                                      const QString &barkod, const QString &stokadi, double miktar,
                                      double kdv, double fiyat, double ind1, int verenid, int k,
                                      double ind2, double ind3, double ind4)
{
    // Fourteen arguments in catalogue order; k is the eleventh, the place where SepetGuncelle2
    // sends _sepetsirano.
    return integer(run("SepetEkle2", std::move(bilgim), carino, stokno, barkod, stokadi, miktar,
                       kdv, fiyat, ind1, verenid, k, ind2, ind3, ind4));
}

int TServerMethods1Client::SepetGuncelle2(SessionArg bilgim, int carino, int stokno,
                                          const QString &barkod, const QString &stokadi,
                                          double miktar, double kdv, double fiyat, double ind1,
                                          int verenid, int _sepetsirano, double ind2, double ind3,
                                          double ind4)
{
    return integer(run("SepetGuncelle2", std::move(bilgim), carino, stokno, barkod, stokadi, miktar,
                       kdv, fiyat, ind1, verenid, _sepetsirano, ind2, ind3, ind4));
}

DatasetResult TServerMethods1Client::SepetVer2(int carino)
{
    return table(run("SepetVer2", carino));
}

void TServerMethods1Client::SepetSecimGuncelle(int sirano, int secim)
{
    // No result kind, so the returned values are discarded.
    run("SepetSecimGuncelle", sirano, secim);
}

int TServerMethods1Client::SepetSatirSil(SessionArg bilgi, int satirno, const QString &aciklamam)
{
    return integer(run("SepetSatirSil", std::move(bilgi), satirno, aciklamam));
}

int TServerMethods1Client::SepetHepsiniSil(SessionArg bilgi)
{
    return integer(run("SepetHepsiniSil", std::move(bilgi)));
}

DatasetResult TServerMethods1Client::TeslimVer()
{
    return table(run("TeslimVer"));
}

DatasetResult TServerMethods1Client::KargoVer()
{
    return table(run("KargoVer"));
}

DatasetResult TServerMethods1Client::KargolarVer(int gn)
{
    return table(run("KargolarVer", gn));
}

bool TServerMethods1Client::SiparisKaydet(SessionArg BB, int _carino, int _teslim, int _kargo,
                                          const QString &_aciklama, int _verenid, int _kargoyeni)
{
    ResultValues v = run("SiparisKaydet", std::move(BB), _carino, _teslim, _kargo, _aciklama,
                         _verenid, _kargoyeni);
    // The Boolean result is the last and only value, since SiparisKaydet has no out-parameter.
    return std::get<bool>(v.back());
}

DatasetResult TServerMethods1Client::OncekiSiparisler(int carino)
{
    return table(run("OncekiSiparisler", carino));
}

DatasetResult TServerMethods1Client::SiparisAyrintisi2(int carino, int idnosu)
{
    return table(run("SiparisAyrintisi2", carino, idnosu));
}

std::optional<TSiparisDipAyrinti> TServerMethods1Client::SiparisAytintisiDip(int carino,
                                                                             int siranosu)
{
    return record<TSiparisDipAyrinti>(run("SiparisAytintisiDip", carino, siranosu));
}

DatasetResult TServerMethods1Client::CariEkstreVer(int carino)
{
    return table(run("CariEkstreVer", carino));
}

DatasetResult TServerMethods1Client::FaturaGetir(int carino, int idnosu)
{
    return table(run("FaturaGetir", carino, idnosu));
}

DatasetResult TServerMethods1Client::FaturaAltGetir(int idnosu)
{
    return table(run("FaturaAltGetir", idnosu));
}

DatasetResult TServerMethods1Client::Tahsilat(int idnosu)
{
    return table(run("Tahsilat", idnosu));
}

int TServerMethods1Client::SanalposSiranoVer(int idnosu)
{
    return integer(run("SanalposSiranoVer", idnosu));
}

ByteStream TServerMethods1Client::SAnalPosPdfVer(int sirano, qint64 &boy)
{
    return stream(run("SAnalPosPdfVer", sirano), boy);
}

DatasetResult TServerMethods1Client::BakiyelerVer2(int carino)
{
    return table(run("BakiyelerVer2", carino));
}

int TServerMethods1Client::BakiyeDuzenle(SessionArg k, int stokno, int sepetsirano,
                                         int siparissirano, double Adet, double Bakiye,
                                         const QString &barkod)
{
    // The seven shared back-order arguments in kBakiyeParams order, starting with the record k.
    return integer(run("BakiyeDuzenle", std::move(k), stokno, sepetsirano, siparissirano, Adet,
                       Bakiye, barkod));
}

int TServerMethods1Client::BakiyeDegistir(SessionArg k, int stokno, int sepetsirano,
                                          int siparissirano, double Adet, double Bakiye,
                                          const QString &barkod)
{
    return integer(run("BakiyeDegistir", std::move(k), stokno, sepetsirano, siparissirano, Adet,
                       Bakiye, barkod));
}

int TServerMethods1Client::BakiyeFiyatDegistir(SessionArg k, int stokno, int sepetsirano,
                                               int siparissirano, double Adet, double Bakiye,
                                               const QString &barkod, double fiyat, double ind)
{
    // The same seven, then fiyat and ind, nine in all.
    return integer(run("BakiyeFiyatDegistir", std::move(k), stokno, sepetsirano, siparissirano,
                       Adet, Bakiye, barkod, fiyat, ind));
}

DatasetResult TServerMethods1Client::TumSiparislerVer(int carino, int stokno)
{
    return table(run("TumSiparislerVer", carino, stokno));
}

QString TServerMethods1Client::CariDurumVer(int carino)
{
    ResultValues v = run("CariDurumVer", carino);
    // The text result is the only value; CariDurumVer has no out-parameter.
    return std::get<QString>(v.back());
}

DatasetResult TServerMethods1Client::CariAra(SessionArg bil, const QString &aranan)
{
    return table(run("CariAra", std::move(bil), aranan));
}

DatasetResult TServerMethods1Client::CariSepetVer(SessionArg bil, int n)
{
    return table(run("CariSepetVer", std::move(bil), n));
}

int TServerMethods1Client::SepetSayisi(SessionArg bil)
{
    return integer(run("SepetSayisi", std::move(bil)));
}

std::optional<TTusSonuclari> TServerMethods1Client::TusSonuclariVer(SessionArg bil)
{
    return record<TTusSonuclari>(run("TusSonuclariVer", std::move(bil)));
}

ByteStream TServerMethods1Client::RaporGetir(int raporno, int bolum, int idno, int carino,
                                             const QString &saticiadi, double tarih1, double tarih2,
                                             qint64 &size)
{
    // Seven inputs are sent; size is the catalogue's out-parameter, filled from the answer and not
    // passed to run.
    return stream(run("RaporGetir", raporno, bolum, idno, carino, saticiadi, tarih1, tarih2), size);
}

DatasetResult TServerMethods1Client::RaporAlinanSiparisler(SessionArg bilgi, double tarih1,
                                                           double tarih2)
{
    return table(run("RaporAlinanSiparisler", std::move(bilgi), tarih1, tarih2));
}

DatasetResult TServerMethods1Client::RaporEnCokSatilanStoklar(SessionArg bilgi, double tarih1,
                                                              double tarih2)
{
    return table(run("RaporEnCokSatilanStoklar", std::move(bilgi), tarih1, tarih2));
}

DatasetResult TServerMethods1Client::YenilerVer2(int carino)
{
    return table(run("YenilerVer2", carino));
}

DatasetResult TServerMethods1Client::KampanyaliVer2(int cario, int satici)
{
    return table(run("KampanyaliVer2", cario, satici));
}

DatasetResult TServerMethods1Client::DuyuruVer()
{
    return table(run("DuyuruVer"));
}

QString TServerMethods1Client::KayanYaziGetir()
{
    ResultValues v = run("KayanYaziGetir");
    return std::get<QString>(v.back());
}

ByteStream TServerMethods1Client::BannerResimVer(qint64 &size)
{
    // No inputs at all; the answer still holds two values, the size and the bytes.
    return stream(run("BannerResimVer"), size);
}

DatasetResult TServerMethods1Client::BalonGetir(SessionArg bil)
{
    return table(run("BalonGetir", std::move(bil)));
}

} // namespace dorava
