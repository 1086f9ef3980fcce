/*
 * Holds the operation table of the server, the rules every call's arguments must meet, and the
 * login check. operations() builds the table once, and findOperation() looks a name up in it.
 * checkParameters() checks a JSON argument array against that operation's Param list, after which
 * a Call reads the arguments by position. authenticate() turns a Basic Authorization header into
 * the Caller taken from the users table, and the day-number helpers convert between dates and day
 * counts.
 */
#include "server/operations.h"

#include "server/ops_support.h"
#include "server/store.h"

#include "session/marshal.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace dorava::server {

// ---------------------------------------------------------------------------------------------
// Arguments and results

QString Call::text(int i) const
{
    return m_params.at(i).toString();
}
int Call::integer(int i) const
{
    // int() truncates, but checkParameters() has already required a whole number in int range.
    return int(m_params.at(i).toDouble());
}
double Call::number(int i) const
{
    return m_params.at(i).toDouble();
}

std::optional<TSonucBilgisi> Call::optionalRecord(int i) const
{
    return unmarshalSonucBilgisi(m_params.at(i));
}

TSonucBilgisi Call::record(int i) const
{
    std::optional<TSonucBilgisi> r = optionalRecord(i);
    // A record sent as null passes checkParameters() as absent, so operations that need the
    // session record refuse it here.
    if (!r)
        throw OpError(QStringLiteral("Oturum bilgisi gönderilmedi"));
    return *r;
}

std::optional<Caller> authenticate(const Store &store, const QByteArray &authorization)
{
    const QByteArray scheme = "Basic ";
    // The scheme is compared case-insensitively, so "basic dXNlcjpwdw==" is accepted. Headers over
    // 1024 bytes are refused before any decoding.
    if (authorization.size() > 1024 ||
        !authorization.left(scheme.size()).toLower().startsWith(scheme.toLower()))
        return std::nullopt;
    // Invalid Base64 is a decoding failure, not a partial result.
    const auto decoded = QByteArray::fromBase64Encoding(authorization.mid(scheme.size()).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const qsizetype colon = decoded.decoded.indexOf(':');
    // The first colon splits the name from the password, so a password may contain colons but an
    // empty name is refused.
    if (colon <= 0)
        return std::nullopt;
    const QString name = QString::fromUtf8(decoded.decoded.left(colon));
    const QByteArray password = decoded.decoded.mid(colon + 1);
    // Only active users are looked up.
    QSqlQuery q = store.exec(QStringLiteral("SELECT sirano, musteritipi, carino, saticino, adi,"
                                            " sifre FROM kullanici WHERE adi=? AND aktif=1"),
                             {name});
    if (!q.next())
        return std::nullopt;
    // Compared in full whatever the first difference, so the time taken tells nothing.
    const QByteArray stored = q.value(5).toString().toUtf8();
    // An empty stored password never matches anything.
    if (stored.isEmpty())
        return std::nullopt;
    // A length mismatch starts diff at 1, so "abc" stored against "abcd" sent fails. Indexing
    // modulo the stored size keeps every read inside the stored bytes.
    unsigned char diff = stored.size() == password.size() ? 0 : 1;
    for (qsizetype i = 0; i < password.size(); ++i)
        diff |= uchar(password[i] ^ stored.at(i % stored.size()));
    if (diff != 0)
        return std::nullopt;
    Caller c;
    c.sirano = q.value(0).toInt();
    c.type = q.value(1).toInt();
    c.carino = q.value(2).toInt();
    c.saticino = q.value(3).toInt();
    c.adi = q.value(4).toString();
    return c;
}

QDate dateFromDayNumber(double day)
{
    // floor sends fractions toward earlier days, so -0.5 gives 1899-12-29, and the time of day is
    // dropped.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(day)));
}

double dayNumberFromDate(const QDate &date)
{
    // Returns whole days only, so a date converted back has no time fraction.
    return double(QDate(1899, 12, 30).daysTo(date));
}

namespace {

using namespace ops;

// One-letter aliases keep the parameter lists of the table short.
constexpr ParamKind S = ParamKind::Text;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind D = ParamKind::Double;
constexpr ParamKind R = ParamKind::Record;

QList<Operation> buildOperations()
{
    const QList<Param> basket{
        {"bilgim", R}, {"carino", I}, {"stokno", I}, {"barkod", S, 100}, {"stokadi", S, 250},
        {"miktar", D}, {"kdv", D},    {"fiyat", D},  {"ind1", D},        {"verenid", I},
        {"k", I},      {"ind2", D},   {"ind3", D},   {"ind4", D}};
    QList<Param> basketUpdate = basket;
    // The update takes the same 14 parameters as adding a line, except that position 10 carries
    // the basket row number instead of "k".
    basketUpdate[10] = {"_sepetsirano", I};
    const QList<Param> balance{{"k", R},    {"stokno", I}, {"sepetsirano", I}, {"siparissirano", I},
                               {"Adet", D}, {"Bakiye", D}, {"barkod", S, 100}};
    QList<Param> balancePrice = balance;
    // The price variant takes the 7 balance parameters plus a price and a discount, 9 in all.
    balancePrice << Param{"fiyat", D} << Param{"ind", D};
    using K = ResultKind;
    // Each entry gives the name, the parameters in wire order, the result kind, the function and
    // the open flag. Only BuyukGetir is marked open.
    return {
        {"BuyukGetir", {{"idsi", S, 100}}, K::Record, BuyukGetir, true},
        {"StokAraGetir", {{"kod", S, 250}, {"bilgi", R}}, K::Table, StokAraGetir},
        {"ResimVer5", {{"stokno", I}}, K::Stream, ResimVer5},
        {"SepetEkle2", basket, K::Int, SepetEkle2},
        {"SepetGuncelle2", basketUpdate, K::Int, SepetGuncelle2},
        {"SepetVer2", {{"carino", I}}, K::Table, SepetVer2},
        {"SepetSecimGuncelle", {{"sirano", I}, {"secim", I}}, K::None, SepetSecimGuncelle},
        {"SepetSatirSil",
         {{"bilgi", R}, {"satirno", I}, {"aciklamam", S, 500}},
         K::Int,
         SepetSatirSil},
        {"SepetHepsiniSil", {{"bilgi", R}}, K::Int, SepetHepsiniSil},
        {"TeslimVer", {}, K::Table, TeslimVer},
        {"KargoVer", {}, K::Table, KargoVer},
        {"KargolarVer", {{"gn", I}}, K::Table, KargolarVer},
        {"SiparisKaydet",
         {{"BB", R},
          {"_carino", I},
          {"_teslim", I},
          {"_kargo", I},
          {"_aciklama", S, 500},
          {"_verenid", I},
          {"_kargoyeni", I}},
         K::Bool,
         SiparisKaydet},
        {"OncekiSiparisler", {{"carino", I}}, K::Table, OncekiSiparisler},
        {"SiparisAyrintisi2", {{"carino", I}, {"idnosu", I}}, K::Table, SiparisAyrintisi2},
        {"SiparisAytintisiDip", {{"carino", I}, {"siranosu", I}}, K::Record, SiparisAytintisiDip},
        {"CariEkstreVer", {{"carino", I}}, K::Table, CariEkstreVer},
        {"FaturaGetir", {{"carino", I}, {"idnosu", I}}, K::Table, FaturaGetir},
        {"FaturaAltGetir", {{"idnosu", I}}, K::Table, FaturaAltGetir},
        {"Tahsilat", {{"idnosu", I}}, K::Table, Tahsilat},
        {"SanalposSiranoVer", {{"idnosu", I}}, K::Int, SanalposSiranoVer},
        {"SAnalPosPdfVer", {{"sirano", I}}, K::Stream, SAnalPosPdfVer},
        {"BakiyelerVer2", {{"carino", I}}, K::Table, BakiyelerVer2},
        {"BakiyeDuzenle", balance, K::Int, BakiyeDuzenle},
        {"BakiyeDegistir", balance, K::Int, BakiyeDegistir},
        {"BakiyeFiyatDegistir", balancePrice, K::Int, BakiyeFiyatDegistir},
        {"TumSiparislerVer", {{"carino", I}, {"stokno", I}}, K::Table, TumSiparislerVer},
        {"CariDurumVer", {{"carino", I}}, K::Text, CariDurumVer},
        {"CariAra", {{"bil", R}, {"aranan", S, 250}}, K::Table, CariAra},
        {"CariSepetVer", {{"bil", R}, {"n", I}}, K::Table, CariSepetVer},
        {"SepetSayisi", {{"bil", R}}, K::Int, SepetSayisi},
        {"TusSonuclariVer", {{"bil", R}}, K::Record, TusSonuclariVer},
        {"RaporGetir",
         {{"raporno", I},
          {"bolum", I},
          {"idno", I},
          {"carino", I},
          {"saticiadi", S, 100},
          {"tarih1", D},
          {"tarih2", D}},
         K::Stream,
         RaporGetir},
        {"RaporAlinanSiparisler",
         {{"bilgi", R}, {"tarih1", D}, {"tarih2", D}},
         K::Table,
         RaporAlinanSiparisler},
        {"RaporEnCokSatilanStoklar",
         {{"bilgi", R}, {"tarih1", D}, {"tarih2", D}},
         K::Table,
         RaporEnCokSatilanStoklar},
        {"YenilerVer2", {{"carino", I}}, K::Table, YenilerVer2},
        {"KampanyaliVer2", {{"cario", I}, {"satici", I}}, K::Table, KampanyaliVer2},
        {"DuyuruVer", {}, K::Table, DuyuruVer},
        {"KayanYaziGetir", {}, K::Text, KayanYaziGetir},
        {"BannerResimVer", {}, K::Stream, BannerResimVer},
        {"BalonGetir", {{"bil", R}}, K::Table, BalonGetir},
    };
}

} // namespace

const QList<Operation> &operations()
{
    // The function-local static is built once, on the first call, and lives until exit, so
    // pointers into it stay valid.
    static const QList<Operation> all = buildOperations();
    return all;
}

// Linear, case-sensitive search that returns null for an unknown name.
const Operation *findOperation(const QString &name)
{
    for (const Operation &op : operations()) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

QString checkParameters(const Operation &op, const QJsonArray &params)
{
    // The count is checked first, and the loop stops at the first parameter that does not fit.
    if (params.size() != op.params.size())
        return QStringLiteral("%1: %2 parametre bekleniyordu, %3 geldi")
            .arg(op.name)
            .arg(op.params.size())
            .arg(params.size());
    for (int i = 0; i < params.size(); ++i) {
        const Param &p = op.params[i];
        const QJsonValue v = params[i];
        const QString where =
            QStringLiteral("%1: parametre %2 (%3) ").arg(op.name).arg(i).arg(QLatin1String(p.name));
        switch (p.kind) {
        case ParamKind::Text:
            if (!v.isString())
                return where + QStringLiteral("metin olmalı");
            // The length is counted in UTF-16 units of the QString.
            if (v.toString().size() > p.maxLength)
                return where + QStringLiteral("en fazla %1 karakter olabilir").arg(p.maxLength);
            break;
        case ParamKind::Int: {
            const double d = v.toDouble();
            if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return where + QStringLiteral("32 bit tamsayı olmalı");
            break;
        }
        case ParamKind::Double:
            if (!v.isDouble())
                return where + QStringLiteral("sayı olmalı");
            break;
        case ParamKind::Record:
            // Only the form is checked here: null passes as an absent record, and malformed
            // content reports the unmarshalling error.
            try {
                (void)unmarshalSonucBilgisi(v);
            } catch (const MarshalError &e) {
                return where + e.message();
            }
            break;
        }
    }
    return {};
}

} // namespace dorava::server
