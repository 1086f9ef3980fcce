/*
 * Builds a compile-time catalogue of the server's operations, each with its name, result kind and
 * parameters in wire order, and answers lookups on it by exact name. The constexpr helpers params
 * and basketParams fill parameter lists into fixed arrays of kMaxParams entries. The entries left
 * over keep an empty name, which is where paramCount stops counting. A static_assert runs
 * wellFormed over every row, so a stream result without its length out-parameter, or an
 * out-parameter that is not last, stops the build. The handshake operation is kept outside the
 * table, so findOperation and operations() never return it.
 */
#include "remote/operations.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace dorava {

namespace {

// One-letter aliases keep the table rows short; B is the kind of a marshalled TSonucBilgisi
// record, not a boolean.
constexpr ValueKind S = ValueKind::Text;
constexpr ValueKind I = ValueKind::Integer;
constexpr ValueKind D = ValueKind::Double;
constexpr ValueKind B = ValueKind::SonucBilgisi;
// The 64-bit out-parameter that carries a stream's length; wellFormed requires exactly one of
// these, placed last, for each Stream result and none elsewhere.
constexpr ParamSpec outLength(std::string_view name)
{
    return {name, ValueKind::Int64, true};
}

// A parameter list made of a shared run and the operation's own further parameters.
template <std::size_t N>
constexpr std::array<ParamSpec, kMaxParams> params(const ParamSpec (&shared)[N],
                                                   std::initializer_list<ParamSpec> own = {})
{
    // Value-initialised, so every slot not written below keeps an empty name. The shared run comes
    // first, then the own entries: kBakiyeParams (7) plus fiyat and ind gives 9 parameters. While
    // kOperations is constant-evaluated, writing past kMaxParams would not compile.
    std::array<ParamSpec, kMaxParams> out{};
    std::size_t n = 0;
    for (const ParamSpec &p : shared)
        out[n++] = p;
    for (const ParamSpec &p : own)
        out[n++] = p;
    return out;
}

// Adding and changing a basket line take the same parameters but the eleventh: the line's
// kind `k` when adding, its number `_sepetsirano` when changing.
constexpr std::array<ParamSpec, kMaxParams> basketParams(std::string_view eleventh)
{
    // Ten shared entries plus the four below make 14 parameters, one under kMaxParams, so
    // SepetEkle2 ends with k, ind2, ind3, ind4.
    const ParamSpec head[] = {{"bilgim", B},  {"carino", I}, {"stokno", I}, {"barkod", S},
                              {"stokadi", S}, {"miktar", D}, {"kdv", D},    {"fiyat", D},
                              {"ind1", D},    {"verenid", I}};
    return params(head, {{eleventh, I}, {"ind2", D}, {"ind3", D}, {"ind4", D}});
}

// The parameters shared by the three back-order changes.
constexpr ParamSpec kBakiyeParams[] = {
    {"k", B},    {"stokno", I}, {"sepetsirano", I}, {"siparissirano", I},
    {"Adet", D}, {"Bakiye", D}, {"barkod", S}};

// The outer brace pair is the params member, the next is std::array and the inner one holds its
// entries; an empty {} means no parameters. findOperation returns the first row of a name, so a
// repeated name would hide the later row.
constexpr OperationSpec kOperations[] = {
    {"BuyukGetir", ValueKind::SonucBilgisi, {{{"idsi", S}}}},
    {"StokAraGetir", ValueKind::DataPacket, {{{"kod", S}, {"bilgi", B}}}},
    {"ResimVer5", ValueKind::Stream, {{{"stokno", I}, outLength("boy")}}},
    {"SepetEkle2", ValueKind::Integer, basketParams("k")},
    {"SepetGuncelle2", ValueKind::Integer, basketParams("_sepetsirano")},
    {"SepetVer2", ValueKind::DataPacket, {{{"carino", I}}}},
    {"SepetSecimGuncelle", ValueKind::None, {{{"sirano", I}, {"secim", I}}}},
    {"SepetSatirSil", ValueKind::Integer, {{{"bilgi", B}, {"satirno", I}, {"aciklamam", S}}}},
    {"SepetHepsiniSil", ValueKind::Integer, {{{"bilgi", B}}}},
    {"TeslimVer", ValueKind::Table, {}},
    {"KargoVer", ValueKind::Table, {}},
    {"KargolarVer", ValueKind::Table, {{{"gn", I}}}},
    {"SiparisKaydet",
     ValueKind::Boolean,
     {{{"BB", B},
       {"_carino", I},
       {"_teslim", I},
       {"_kargo", I},
       {"_aciklama", S},
       {"_verenid", I},
       {"_kargoyeni", I}}}},
    {"OncekiSiparisler", ValueKind::Table, {{{"carino", I}}}},
    {"SiparisAyrintisi2", ValueKind::Table, {{{"carino", I}, {"idnosu", I}}}},
    {"SiparisAytintisiDip", ValueKind::SiparisDipAyrinti, {{{"carino", I}, {"siranosu", I}}}},
    {"CariEkstreVer", ValueKind::Table, {{{"carino", I}}}},
    {"FaturaGetir", ValueKind::Table, {{{"carino", I}, {"idnosu", I}}}},
    {"FaturaAltGetir", ValueKind::Table, {{{"idnosu", I}}}},
    {"Tahsilat", ValueKind::Table, {{{"idnosu", I}}}},
    {"SanalposSiranoVer", ValueKind::Integer, {{{"idnosu", I}}}},
    {"SAnalPosPdfVer", ValueKind::Stream, {{{"sirano", I}, outLength("boy")}}},
    {"BakiyelerVer2", ValueKind::Table, {{{"carino", I}}}},
    {"BakiyeDuzenle", ValueKind::Integer, params(kBakiyeParams)},
    {"BakiyeDegistir", ValueKind::Integer, params(kBakiyeParams)},
    {"BakiyeFiyatDegistir", ValueKind::Integer, params(kBakiyeParams, {{"fiyat", D}, {"ind", D}})},
    {"TumSiparislerVer", ValueKind::Table, {{{"carino", I}, {"stokno", I}}}},
    {"CariDurumVer", ValueKind::Text, {{{"carino", I}}}},
    {"CariAra", ValueKind::Table, {{{"bil", B}, {"aranan", S}}}},
    {"CariSepetVer", ValueKind::Table, {{{"bil", B}, {"n", I}}}},
    {"SepetSayisi", ValueKind::Integer, {{{"bil", B}}}},
    {"TusSonuclariVer", ValueKind::TusSonuclari, {{{"bil", B}}}},
    {"RaporGetir",
     ValueKind::Stream,
     {{{"raporno", I},
       {"bolum", I},
       {"idno", I},
       {"carino", I},
       {"saticiadi", S},
       {"tarih1", D},
       {"tarih2", D},
       outLength("size")}}},
    {"RaporAlinanSiparisler", ValueKind::Table, {{{"bilgi", B}, {"tarih1", D}, {"tarih2", D}}}},
    {"RaporEnCokSatilanStoklar", ValueKind::Table, {{{"bilgi", B}, {"tarih1", D}, {"tarih2", D}}}},
    {"YenilerVer2", ValueKind::DataPacket, {{{"carino", I}}}},
    {"KampanyaliVer2", ValueKind::DataPacket, {{{"cario", I}, {"satici", I}}}},
    {"DuyuruVer", ValueKind::Table, {}},
    {"KayanYaziGetir", ValueKind::Text, {}},
    {"BannerResimVer", ValueKind::Stream, {{outLength("size")}}},
    {"BalonGetir", ValueKind::Table, {{{"bil", B}}}},
};

// A stream result always comes with its length out-parameter, and only then; checked once here
// so the decoder can rely on it.
constexpr bool wellFormed(const OperationSpec &op)
{
    // Out-parameters are the ones not counted as inputs. For ResimVer5, 2 parameters minus 1 input
    // gives 1, matching its Stream result; a Table with one out-parameter, or a Stream with none,
    // fails.
    const std::size_t outs = op.paramCount() - op.inputCount();
    if ((op.result == ValueKind::Stream) != (outs == 1))
        return false;
    // With at most one out-parameter this keeps it last, which matches the answer's values listing
    // out-parameters before the result.
    for (std::size_t i = 0; i < op.paramCount(); ++i)
        if (op.params[i].out && i + 1 != op.paramCount())
            return false; // the out-parameter comes last
    return true;
}
constexpr bool allWellFormed()
{
    for (const auto &op : kOperations)
        if (!wellFormed(op))
            return false;
    return true;
}
// Evaluated at compile time: a malformed row is a build error, not a protocol error at run time.
static_assert(allWellFormed());

// No parameters and a text result; not in kOperations, so operation() and findOperation cannot
// reach it.
constexpr OperationSpec kPlatformName{"DSAdmin.GetPlatformName", ValueKind::Text, {}};

} // namespace

// Every enumerator has a case; the final empty QString is only reached for a value cast from
// outside the enumeration.
QString kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::None:
        return QStringLiteral("sonuçsuz");
    case ValueKind::Text:
        return QStringLiteral("metin");
    case ValueKind::Integer:
        return QStringLiteral("tamsayı");
    case ValueKind::Int64:
        return QStringLiteral("64 bit tamsayı");
    case ValueKind::Double:
        return QStringLiteral("sayı");
    case ValueKind::Boolean:
        return QStringLiteral("mantıksal değer");
    case ValueKind::SonucBilgisi:
        return QStringLiteral("TSonucBilgisi nesnesi");
    case ValueKind::SiparisDipAyrinti:
        return QStringLiteral("TSiparisDipAyrinti nesnesi");
    case ValueKind::TusSonuclari:
        return QStringLiteral("TTusSonuclari nesnesi");
    case ValueKind::Table:
        return QStringLiteral("tablo");
    case ValueKind::DataPacket:
        return QStringLiteral("veri paketi");
    case ValueKind::Stream:
        return QStringLiteral("akış");
    }
    return {};
}

std::span<const OperationSpec> operations()
{
    return kOperations;
}

// Linear, byte-for-byte comparison over the whole table.
const OperationSpec *findOperation(std::string_view name)
{
    for (const auto &op : kOperations)
        if (op.name == name)
            return &op;
    return nullptr;
}

// Wraps findOperation for fixed names: a name absent from the table throws std::logic_error naming
// it, before any request is built.
const OperationSpec &operation(std::string_view name)
{
    if (const OperationSpec *op = findOperation(name))
        return *op;
    throw std::logic_error("unknown server operation: " + std::string(name));
}

const OperationSpec &platformNameOperation()
{
    return kPlatformName;
}

} // namespace dorava
