#pragma once
// The wire codec: request bodies and answers of the server's operations.
//
// Request: {"_parameters":[<every input in wire order>]}; texts as JSON strings, integers and
// doubles as numbers, a session record as its marshalled object (or null when absent).
//
// Answer: status 200 with {"result":[<out-parameters...>, <result>]}, or an error (another
// status, or a member "error"). decodeAnswer either returns every value of the operation, fully
// read, or throws: ServerError with the server's text, ProtocolError naming the operation and
// what was wrong. Tables and data packets (the DBX JSON table form) are read straight from the
// bytes into a new LocalDataset; nothing half-read ever reaches the caller.

#include "dataset/localdataset.h"
#include "remote/operations.h"
#include "session/sessionrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace dorava {

// One input argument. A session record is handed over: it is gone once the request has been
// encoded, whatever happens afterwards (an empty pointer travels as null).
using Argument = std::variant<QString, qint32, double, std::unique_ptr<TSonucBilgisi>>;
using Arguments = std::vector<Argument>;

// One decoded value of an answer. Tables and data packets are LocalDatasets; streams are their
// bytes; object results are absent (nullopt) when the server sent null.
using ResultValue =
    std::variant<std::monostate, QString, qint32, qint64, double, bool,
                 std::optional<TSonucBilgisi>, std::optional<TSiparisDipAyrinti>,
                 std::optional<TTusSonuclari>, std::unique_ptr<LocalDataset>, QByteArray>;

// The values of one answer in wire order: out-parameters first, then the result.
using ResultValues = std::vector<ResultValue>;

// The request body. Throws std::invalid_argument when the arguments do not match the
// operation's inputs in number or kind, or a double is not finite (no JSON form exists).
QByteArray encodeRequestBody(const OperationSpec &operation, Arguments arguments);

// Bytes the parser may read beyond an answer's text. A body whose array has this much room after
// its text (reserved where the transport makes it) is read in place; any other is copied once.
inline constexpr qsizetype kAnswerPadding = 64;

// Decodes an HTTP answer of `operation`. `reason` is the HTTP reason phrase.
ResultValues decodeAnswer(const OperationSpec &operation, int status, const QByteArray &reason,
                          const QByteArray &body);

// Decodes one DBX JSON table (the value of a result) into a new dataset. Throws ProtocolError
// naming `operation`.
std::unique_ptr<LocalDataset> decodeTable(const QString &operation, QByteArrayView json);

// Day numbers (days since 1899-12-30, the fraction the time of day) for the date parameters.
// Both sides are wall clocks without a zone: toDayNumber reads the value's own date() and
// time() (a local value inside a daylight-saving gap included); fromDayNumber gives them in a
// QDateTime of Qt::UTC, to be read by its date() and time(), and an invalid one for a number
// that is not finite or out of range.
double toDayNumber(const QDateTime &dateTime);
QDateTime fromDayNumber(double days);

} // namespace dorava
