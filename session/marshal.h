#pragma once
// JSON marshalling of the session record and the two result records, in the wire form of the
// server's object marshaller:
//
//   {"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FBILGISAYARID":"X1",...,"FVersion":12}}
//
// Writing produces compact JSON text with the members of "fields" in declaration order (the
// server reads them by name, but a byte-stable form keeps captures and tests readable), texts
// as UTF-8 JSON strings, integers as numbers and the one boolean as true/false.
//
// Reading is lenient about order and strict about kinds: members may come in any order, unknown
// members are ignored, a missing member keeps the `Create` default. JSON null as the whole value
// is an absent object (std::nullopt). A value that is not an object, a "type" other than the
// expected class, a "fields" that is not an object, or a member of the wrong JSON kind (a string
// for an integer, a fractional number or one outside the 32-bit range for an integer, a number
// for a boolean, null for any field, ...) throws MarshalError, whose what() is a Turkish
// text in UTF-8 naming the class and the member. No input makes the readers crash.

#include "session/sessionrecord.h"

#include <QByteArray>
#include <QJsonValue>

#include <optional>
#include <stdexcept>

namespace dorava {

// The unit-qualified class names on the wire.
inline constexpr char kSonucBilgisiType[] = "baglantiu.TSonucBilgisi";
inline constexpr char kSiparisDipAyrintiType[] = "baglantiu.TSiparisDipAyrinti";
inline constexpr char kTusSonuclariType[] = "baglantiu.TTusSonuclari";

class MarshalError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
    // what() as a QString, ready for a message dialog.
    QString message() const { return QString::fromUtf8(what()); }
};

QByteArray marshal(const TSonucBilgisi &record);
QByteArray marshal(const TSiparisDipAyrinti &record);
QByteArray marshal(const TTusSonuclari &record);

// An absent object travels as JSON null.
template <class Record> QByteArray marshal(const std::optional<Record> &record)
{
    return record ? marshal(*record) : QByteArrayLiteral("null");
}

std::optional<TSonucBilgisi> unmarshalSonucBilgisi(const QJsonValue &value);
std::optional<TSiparisDipAyrinti> unmarshalSiparisDipAyrinti(const QJsonValue &value);
std::optional<TTusSonuclari> unmarshalTusSonuclari(const QJsonValue &value);

// Appends `text` to `out` as a JSON string literal (quotes included): UTF-8, with '"', '\\'
// and control characters escaped. A lone UTF-16 surrogate is written as a \u escape, so that
// reading the text back gives exactly the same string.
void appendJsonString(QByteArray &out, const QString &text);

} // namespace dorava
