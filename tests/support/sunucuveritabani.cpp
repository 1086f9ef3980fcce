/*
 * Runs one statement directly on the demo server's SQLite file through a private Qt connection,
 * with positional binds, then closes and unregisters that connection and returns the error text,
 * or an empty string when it succeeded.
 */
#include "tests/support/sunucuveritabani.h"

#include "tests/support/serverprocess.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace dorava::test {

QString sunucuVeritabanindaCalistir(const ServerProcess &server, const QString &sql,
                                    const QVariantList &binds)
{
    static std::atomic<int> sayac{0};
    // The counter gives each call its own connection name, so no call reuses a connection that is
    // still registered.
    const QString ad = QStringLiteral("test-sunucu-db-%1").arg(++sayac);
    QString hata;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(server.databasePath());
        // Waits up to 10 s while the server holds a lock instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            hata = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.prepare(sql)) {
                hata = q.lastError().text();
            } else {
                for (const QVariant &v : binds)
                    q.addBindValue(v);
                if (!q.exec())
                    hata = q.lastError().text();
            }
        }
        db.close();
    }
    // The QSqlDatabase handle went out of scope in the block above, which Qt requires before
    // removeDatabase.
    QSqlDatabase::removeDatabase(ad);
    return hata;
}

} // namespace dorava::test
