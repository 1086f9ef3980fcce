/*
 * Converts three record types to and from one JSON envelope,
 * {"type":"<name>","id":1,"fields":{"F<member>":value,...}}. Each record's Layout holds its wire
 * type name and a list of member pointers. write walks that list to build the bytes by hand, and
 * read walks the same list to fill a record, so names and order come from one table. Reading
 * checks the envelope and each field's JSON kind and throws MarshalError with a Turkish message
 * naming the type and the field. A JSON null gives no record, and strings go out as escaped UTF-8
 * through appendJsonString.
 */
#include "session/marshal.h"

#include <QJsonObject>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

namespace dorava {

namespace {

// One field of a wire class: its storage name ("F" + the property name) and the member that
// holds it. The member pointer's type is the field's kind.
template <class Record> struct Field {
    // A string literal built by the macro, so it has static storage and outlives every record.
    const char *storage;
    // The alternative held here decides which visitor lambda runs in write and in read. That in
    // turn decides whether the value is written and checked as text, number or true/false.
    std::variant<QString Record::*, int Record::*, bool Record::*> member;
};

// The storage name is derived from the member name, so the two can never drift apart.
#define DORAVA_FIELD(Record, name)                                                                 \
    Field<Record>                                                                                  \
    {                                                                                              \
        "F" #name, &Record::name                                                                   \
    }

// Per-class layout: the wire type name and the fields in declaration order. The array sizes
// make the compiler check that every field is listed.
template <class Record> struct Layout;

template <> struct Layout<TSonucBilgisi> {
    static constexpr const char *type = kSonucBilgisiType;
    // The order of this list is the order of the members in the written JSON. Reading looks
    // members up by name, so order does not matter there.
    static constexpr std::array<Field<TSonucBilgisi>, 20> fields{{
        DORAVA_FIELD(TSonucBilgisi, BILGISAYARID),
        DORAVA_FIELD(TSonucBilgisi, SaticiMail),
        DORAVA_FIELD(TSonucBilgisi, Sirano),
        DORAVA_FIELD(TSonucBilgisi, CariAdi),
        DORAVA_FIELD(TSonucBilgisi, SIFRE),
        DORAVA_FIELD(TSonucBilgisi, SaticiNo),
        DORAVA_FIELD(TSonucBilgisi, CARINO),
        DORAVA_FIELD(TSonucBilgisi, AKTIF),
        DORAVA_FIELD(TSonucBilgisi, Kullanicimail),
        DORAVA_FIELD(TSonucBilgisi, ADI),
        DORAVA_FIELD(TSonucBilgisi, SaticiTelefon),
        DORAVA_FIELD(TSonucBilgisi, carikod),
        DORAVA_FIELD(TSonucBilgisi, Varmi),
        DORAVA_FIELD(TSonucBilgisi, SaticiAdi),
        DORAVA_FIELD(TSonucBilgisi, BilgiSayarAdi),
        DORAVA_FIELD(TSonucBilgisi, Disip),
        DORAVA_FIELD(TSonucBilgisi, Icip),
        DORAVA_FIELD(TSonucBilgisi, BilgisayarKullanici),
        DORAVA_FIELD(TSonucBilgisi, MusteriTipi),
        DORAVA_FIELD(TSonucBilgisi, Version),
    }};
};

template <> struct Layout<TSiparisDipAyrinti> {
    static constexpr const char *type = kSiparisDipAyrintiType;
    static constexpr std::array<Field<TSiparisDipAyrinti>, 8> fields{{
        DORAVA_FIELD(TSiparisDipAyrinti, SizinMesaj),
        DORAVA_FIELD(TSiparisDipAyrinti, Durumu),
        DORAVA_FIELD(TSiparisDipAyrinti, Veren),
        DORAVA_FIELD(TSiparisDipAyrinti, Kargo),
        DORAVA_FIELD(TSiparisDipAyrinti, BizimMesaj),
        DORAVA_FIELD(TSiparisDipAyrinti, TeslimCinsi),
        DORAVA_FIELD(TSiparisDipAyrinti, KargoCinsi),
        DORAVA_FIELD(TSiparisDipAyrinti, SaticiNotu),
    }};
};

template <> struct Layout<TTusSonuclari> {
    static constexpr const char *type = kTusSonuclariType;
    static constexpr std::array<Field<TTusSonuclari>, 6> fields{{
        DORAVA_FIELD(TTusSonuclari, Alindi),
        DORAVA_FIELD(TTusSonuclari, Onaylandi),
        DORAVA_FIELD(TTusSonuclari, ParcaliHazirlandi),
        DORAVA_FIELD(TTusSonuclari, SevkEdildi),
        DORAVA_FIELD(TTusSonuclari, Hazirlandi),
        DORAVA_FIELD(TTusSonuclari, Goruldu),
    }};
};

#undef DORAVA_FIELD

// Lets std::visit take one lambda per member-pointer kind. The deduction guide below lets the
// braces build it without naming the lambda types.
template <class... Fs> struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// Encodes one code point as 1 to 4 UTF-8 bytes. For example, U+00E7 gives 0xC0|(0xE7>>6) = 0xC3,
// then 0x80|(0xE7&0x3F) = 0xA7. Callers pass either a single non-surrogate unit or a code point
// combined from a surrogate pair.
void appendUtf8(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    out += hex[(unit >> 12) & 0xF];
    out += hex[(unit >> 8) & 0xF];
    out += hex[(unit >> 4) & 0xF];
    out += hex[unit & 0xF];
}

template <class Record> QByteArray write(const Record &record)
{
    using L = Layout<Record>;
    QByteArray out;
    // Only a capacity hint: 64 bytes for the envelope plus 24 per field. A longer result just
    // grows the array.
    out.reserve(64 + int(L::fields.size()) * 24);
    out += "{\"type\":\"";
    out += L::type;
    // The id is always 1, and read never looks at it.
    out += "\",\"id\":1,\"fields\":{";
    bool first = true;
    for (const auto &field : L::fields) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += field.storage;
        out += "\":";
        // Texts are escaped, ints go out as plain decimal, and bools as the bare words true or
        // false. No whitespace is written anywhere.
        std::visit(Overloaded{
                       [&](QString Record::*m) { appendJsonString(out, record.*m); },
                       [&](int Record::*m) { out += QByteArray::number(record.*m); },
                       [&](bool Record::*m) { out += record.*m ? "true" : "false"; },
                   },
                   field.member);
    }
    out += "}}";
    return out;
}

// The JSON kind of a value, for error texts.
const char *kindName(const QJsonValue &v)
{
    // Gives the Turkish word for the value's kind, used in the error texts. Undefined, meaning a
    // member that is absent, falls through to "değer yok".
    switch (v.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "mantıksal değer";
    case QJsonValue::Double:
        return "sayı";
    case QJsonValue::String:
        return "metin";
    case QJsonValue::Array:
        return "dizi";
    case QJsonValue::Object:
        return "nesne";
    case QJsonValue::Undefined:
        break;
    }
    return "değer yok";
}

// Every read error has the form "<type> okunamadı: <detail>". failField adds the quoted storage
// name in front of the detail.
[[noreturn]] void fail(const char *type, const std::string &what)
{
    throw MarshalError(std::string(type) + " okunamadı: " + what);
}

[[noreturn]] void failField(const char *type, const char *storage, const std::string &what)
{
    fail(type, std::string("\"") + storage + "\" alanı " + what);
}

std::string numberText(double d)
{
    // Uses 17 significant digits so that the text shows a rejected number exactly, for instance
    // 2147483648 or 2.5.
    return QByteArray::number(d, 'g', 17).toStdString();
}

template <class Record> std::optional<Record> read(const QJsonValue &value)
{
    using L = Layout<Record>;
    // A JSON null means there is no record and is not an error. Any other value that is not an
    // object throws.
    if (value.isNull())
        return std::nullopt;
    if (!value.isObject())
        fail(L::type, std::string("nesne bekleniyordu, gelen: ") + kindName(value));

    const QJsonObject object = value.toObject();
    const QJsonValue type = object.value(QLatin1StringView("type"));
    if (!type.isString())
        fail(L::type, std::string("\"type\" üyesi metin olmalı, gelen: ") + kindName(type));
    // The type name must match exactly. Its echo in the message is cut to 80 characters, so a huge
    // wrong value cannot bloat the error.
    if (type.toString() != QLatin1StringView(L::type))
        fail(L::type, "beklenmeyen nesne türü \"" + type.toString().left(80).toStdString() + "\"");
    const QJsonValue fieldsValue = object.value(QLatin1StringView("fields"));
    if (!fieldsValue.isObject())
        fail(L::type,
             std::string("\"fields\" üyesi nesne olmalı, gelen: ") + kindName(fieldsValue));
    const QJsonObject fields = fieldsValue.toObject();

    // Create supplies the defaults that members missing from "fields" keep.
    Record record = Record::Create();
    for (const auto &field : L::fields) {
        const QJsonValue v = fields.value(QLatin1StringView(field.storage));
        // A missing member keeps the default. A null member is not missing but of the wrong
        // kind: taking it for an empty text would, for instance, turn a broken password field
        // into an empty password.
        if (v.isUndefined())
            continue;
        std::visit(Overloaded{
                       [&](QString Record::*m) {
                           if (!v.isString())
                               failField(L::type, field.storage,
                                         std::string("metin olmalı, gelen: ") + kindName(v));
                           record.*m = v.toString();
                       },
                       [&](int Record::*m) {
                           // JSON numbers arrive as doubles, so an int field accepts only whole,
                           // finite values. For example, 3.0 becomes 3 while 3.5 throws.
                           if (!v.isDouble())
                               failField(L::type, field.storage,
                                         std::string("tamsayı olmalı, gelen: ") + kindName(v));
                           const double d = v.toDouble();
                           if (!std::isfinite(d) || d != std::trunc(d))
                               failField(L::type, field.storage,
                                         "tamsayı olmalı, gelen: kesirli sayı " + numberText(d));
                           // Checked before the cast because converting an out-of-range double to
                           // int is undefined. 2147483648 throws here, while -2147483648 passes.
                           if (d < double(std::numeric_limits<qint32>::min()) ||
                               d > double(std::numeric_limits<qint32>::max()))
                               failField(L::type, field.storage,
                                         "32 bitlik tamsayı aralığının dışında: " + numberText(d));
                           record.*m = int(d);
                       },
                       [&](bool Record::*m) {
                           if (!v.isBool())
                               failField(L::type, field.storage,
                                         std::string("true/false olmalı, gelen: ") + kindName(v));
                           record.*m = v.toBool();
                       },
                   },
                   field.member);
    }
    return record;
}

} // namespace

void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        switch (c) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'\b':
            out += "\\b";
            continue;
        case u'\f':
            out += "\\f";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            appendUnicodeEscape(out, c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            appendUtf8(out, QChar::surrogateToUcs4(c, p[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // Not valid in UTF-8; the escape keeps the text exact through a round trip.
            appendUnicodeEscape(out, c);
        } else {
            appendUtf8(out, c);
        }
    }
    out += '"';
}

// The three marshal overloads differ only in the Layout that write selects from the argument's
// type.
QByteArray marshal(const TSonucBilgisi &record)
{
    return write(record);
}

QByteArray marshal(const TSiparisDipAyrinti &record)
{
    return write(record);
}

QByteArray marshal(const TTusSonuclari &record)
{
    return write(record);
}

// Each unmarshal function returns nullopt for a JSON null and a filled record otherwise. On any
// wrong shape or kind it throws MarshalError.
std::optional<TSonucBilgisi> unmarshalSonucBilgisi(const QJsonValue &value)
{
    return read<TSonucBilgisi>(value);
}

std::optional<TSiparisDipAyrinti> unmarshalSiparisDipAyrinti(const QJsonValue &value)
{
    return read<TSiparisDipAyrinti>(value);
}

std::optional<TTusSonuclari> unmarshalTusSonuclari(const QJsonValue &value)
{
    return read<TTusSonuclari>(value);
}

} // namespace dorava
