#pragma once
// Changing the demo server's data behind its back, as the distributor's staff would: for tests
// that need a record the seed does not have (an account name with markup in it, say). The
// server reads its SQLite database at every request, so a change shows in its next answer.

#include <QString>
#include <QVariantList>

namespace dorava::test {

class ServerProcess;

// Runs one statement on the database of `server`; empty when done, else the database's error.
QString sunucuVeritabanindaCalistir(const ServerProcess &server, const QString &sql,
                                    const QVariantList &binds = {});

} // namespace dorava::test
