#pragma once
// The operations of the server class TServerMethods1, one function each, with their parameter
// lists in wire order. The HTTP front checks the parameters against these lists before a
// function runs, so a function may read its arguments without further kind checks.

#include "session/sessionrecord.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace dorava::server {

class Store;
class Faults;

enum class ParamKind { Text, Int, Double, Record };
enum class ResultKind { None, Int, Bool, Text, Table, Record, Stream };

struct Param {
    const char *name;
    ParamKind kind;
    // Texts: the most characters accepted. Where the data has a natural size (a note, a search
    // text) the limit is that size; everything else gets a generous bound.
    int maxLength = 1000;
};

struct ServerSettings {
    int version = 12; // the program version reported to logins
    QString platformName = QStringLiteral("Dorava Demo Server");
};

// The authenticated user of a call, as the users table has it: never what a record claims.
struct Caller {
    int sirano = 0;
    int type = 0; // customer type: 1, 2 salespersons; 3, 4 dealers
    int carino = 0;
    int saticino = 0;
    QString adi;
};

// The user named by "Authorization: Basic ..." when the name and password match an active user.
std::optional<Caller> authenticate(const Store &store, const QByteArray &authorization);

// The caller may not see or change what it asked for (answered 403).
class ForbiddenError : public std::runtime_error {
public:
    explicit ForbiddenError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct OperationContext {
    const Store &store;
    const Faults &faults;
    const ServerSettings &settings;
    const Caller *caller = nullptr; // null only for the operations open to everyone
};

// The checked input parameters of one call.
class Call {
public:
    explicit Call(QJsonArray params) : m_params(std::move(params)) {}
    QString text(int i) const;
    int integer(int i) const;
    double number(int i) const;
    // The session record at position i; throws OpError when it was sent as null.
    TSonucBilgisi record(int i) const;
    std::optional<TSonucBilgisi> optionalRecord(int i) const;

private:
    QJsonArray m_params;
};

struct Operation {
    QString name;
    QList<Param> params;
    ResultKind result;
    // Returns the "result" array: out-parameters first, then the return value.
    std::function<QJsonArray(const OperationContext &, const Call &)> run;
    // Open operations need no credentials (the login lookup); all others need a caller.
    bool open = false;
};

const QList<Operation> &operations();
const Operation *findOperation(const QString &name);

// Empty when `params` fit the operation; otherwise a Turkish text naming what is wrong.
QString checkParameters(const Operation &op, const QJsonArray &params);

// Day numbers (days since 1899-12-30, the fraction being the time of day).
QDate dateFromDayNumber(double day);
double dayNumberFromDate(const QDate &date);

} // namespace dorava::server
