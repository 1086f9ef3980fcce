#pragma once
// Starts dorava-demo-server as a child process on a free loopback port with a fresh database,
// and offers small HTTP helpers for talking to it.

#include "session/sessionrecord.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace dorava::test {

struct HttpAnswer {
    int status = 0; // 0: no answer
    QByteArray body;
    QByteArray contentType;
    QJsonObject json() const;
};

// A DBX JSON table read back, with the checks every table must pass.
struct DbxTableView {
    QStringList columns;
    QList<int> types;
    QHash<QString, QJsonArray> values;
    int rows = 0;
    QString problem; // empty when the table is well formed

    static DbxTableView read(const QJsonValue &v);
    bool has(const QString &column) const { return columns.contains(column); }
    QJsonValue at(const QString &column, int row) const { return values.value(column).at(row); }
};

// The name and password a call is authenticated with ("Authorization: Basic"); empty: none.
struct Credentials {
    QString user;
    QString password;
    // The user of a login record (its ADI and SIFRE).
    static Credentials of(const TSonucBilgisi &record) { return {record.ADI, record.SIFRE}; }
};

class ServerProcess {
public:
    ~ServerProcess();
    // False with *error when the server did not announce its port in time. The server runs
    // with its fault control on (--control) unless `control` is false; the token is read from
    // the start-up lines.
    bool start(const QStringList &extraArgs, QString *error, bool control = true);
    int port() const { return m_port; }
    QByteArray controlToken() const { return m_controlToken; }
    QString databasePath() const;

    // The credentials of call() and result() when none are given.
    void setCredentials(const Credentials &who) { m_credentials = who; }

    // GET of `path` (and query) exactly as given: encode it first where needed.
    HttpAnswer get(const QString &path) const;
    HttpAnswer post(const QString &path, const QByteArray &body, const Credentials &who = {}) const;
    // POST /datasnap/rest/TServerMethods1/%22name%22/ with {"_parameters": params}.
    HttpAnswer call(const QString &name, const QJsonArray &params) const;
    HttpAnswer call(const QString &name, const QJsonArray &params, const Credentials &who) const;
    // The "result" array of a successful call; empty (and a failed QVERIFY in the caller) else.
    QJsonArray result(const QString &name, const QJsonArray &params) const;
    QJsonArray result(const QString &name, const QJsonArray &params, const Credentials &who) const;
    HttpAnswer control(const QString &what, const QJsonObject &body) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QByteArray m_controlToken;
    Credentials m_credentials;
};

QJsonValue recordJson(const TSonucBilgisi &record);

} // namespace dorava::test
