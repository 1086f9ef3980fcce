#pragma once
// The demo server's database: one SQLite file, created and seeded on first start. Handlers run
// on worker threads and a QSqlDatabase connection belongs to the thread that opened it, so every
// thread gets its own connection to the same file (write-ahead log, busy timeout).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace dorava::server {

// A failure an operation reports to the caller (status 500, {"error": message}).
class OpError : public std::runtime_error {
public:
    explicit OpError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

class Store {
public:
    explicit Store(QString path);

    // Creates the schema and seeds a new database with `items` catalogue items. A database
    // that already has the schema is left as it is. False with *error on failure.
    bool initialise(int items, QString *error);

    // This thread's connection (opened on first use).
    QSqlDatabase db() const;
    const QString &path() const { return m_path; }

    // Prepares and runs `sql` with positional bound values; throws OpError on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {}) const;
    // First column of the first row, or `fallback` when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &binds = {},
                    const QVariant &fallback = {}) const;

    // Registers a computer for a user: the user is created or updated with the given password
    // and customer type, and tied to an account (types 3, 4) or a salesperson (types 1, 2).
    void enroll(const QString &machineId, const QString &user, const QString &password,
                int type) const;

private:
    QString m_path;
};

// A write transaction that takes the write lock at once (BEGIN IMMEDIATE), so two writers never
// deadlock on a lock upgrade; rolled back unless commit() was called.
class WriteTransaction {
public:
    explicit WriteTransaction(const Store &store);
    ~WriteTransaction();
    void commit();

private:
    const Store &m_store;
    bool m_done = false;
};

// Search form of a text: Turkish letters mapped to their plain Latin capitals (ğ->G, ı/i/İ->I,
// ş->S, ö->O, ü->U, ç->C), everything upper case. The client maps typed Turkish letters the same
// way, so "YAG FILTRESI" finds "YAĞ FİLTRESİ".
QString foldForSearch(const QString &text);
// Only the letters and digits of foldForSearch(text): "04152-YZZA1" and "04152YZZA1" meet.
QString codeForSearch(const QString &text);
// Escapes %, _ and \ for a LIKE pattern with ESCAPE '\'.
QString likeEscape(const QString &text);

} // namespace dorava::server
