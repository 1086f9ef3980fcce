#pragma once
// The catalogue of the server's operations that the client calls: for each one its name, its
// parameters in wire order (inputs and the 64-bit length out-parameter of stream results) and
// its result kind. The request encoding, the answer decoding, the typed methods of
// TServerMethods1Client and the argument handling of `dorava-call` all read this one table, so
// an operation is described exactly once.

#include <QString>

#include <array>
#include <span>
#include <string_view>

namespace dorava {

enum class ValueKind {
    None,              // procedure without result
    Text,              // JSON string
    Integer,           // 32-bit integral number
    Int64,             // 64-bit integral number (the lengths `boy` and `size`)
    Double,            // number (dates travel as day numbers)
    Boolean,           // true / false
    SonucBilgisi,      // marshalled baglantiu.TSonucBilgisi, or null
    SiparisDipAyrinti, // marshalled baglantiu.TSiparisDipAyrinti, or null
    TusSonuclari,      // marshalled baglantiu.TTusSonuclari, or null
    Table,             // DBX JSON table
    DataPacket,        // the same form, assigned whole to a dataset
    Stream,            // array of byte values
};

// Turkish name of a kind, for messages ("metin", "tamsayı", ...).
QString kindName(ValueKind kind);

struct ParamSpec {
    std::string_view name;
    ValueKind kind = ValueKind::None;
    bool out = false;
};

inline constexpr std::size_t kMaxParams = 15;

struct OperationSpec {
    std::string_view name;
    ValueKind result = ValueKind::None;
    // Parameters in wire order; unused trailing entries have an empty name.
    std::array<ParamSpec, kMaxParams> params{};

    constexpr std::size_t paramCount() const
    {
        std::size_t n = 0;
        while (n < params.size() && !params[n].name.empty())
            ++n;
        return n;
    }
    constexpr std::size_t inputCount() const
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < paramCount(); ++i)
            n += params[i].out ? 0 : 1;
        return n;
    }
    // Values of the answer's result array: the out-parameters, then the result (if any).
    constexpr std::size_t outputCount() const
    {
        return paramCount() - inputCount() + (result == ValueKind::None ? 0 : 1);
    }
    QString qname() const { return QString::fromLatin1(name.data(), qsizetype(name.size())); }
};

// Every operation, in the order of the catalogue.
std::span<const OperationSpec> operations();
// The operation of that exact name; nullptr when there is none.
const OperationSpec *findOperation(std::string_view name);
// Same, for names known at compile time; a misspelt name is a programming error (throws).
const OperationSpec &operation(std::string_view name);

// The handshake of the connection: DSAdmin.GetPlatformName, no inputs, a text result.
const OperationSpec &platformNameOperation();

} // namespace dorava
