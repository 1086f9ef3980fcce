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

namespace dorava::server {

class Store;
class Faults;

enum class ParamKind { Text, Int, Double, Record };
enum class ResultKind { None, Int, Bool, Text, Table, Record, Stream };

struct Param {
    const char *name;
    ParamKind kind;
};

struct ServerSettings {
    int version = 12; // the program version reported to logins
    QString platformName = QStringLiteral("Dorava Demo Server");
};

struct OperationContext {
    const Store &store;
    const Faults &faults;
    const ServerSettings &settings;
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
};

const QList<Operation> &operations();
const Operation *findOperation(const QString &name);

// Empty when `params` fit the operation; otherwise a Turkish text naming what is wrong.
QString checkParameters(const Operation &op, const QJsonArray &params);

// Day numbers (days since 1899-12-30, the fraction being the time of day).
QDate dateFromDayNumber(double day);
double dayNumberFromDate(const QDate &date);

} // namespace dorava::server
