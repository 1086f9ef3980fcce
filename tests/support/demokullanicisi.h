#pragma once
// The demo server's users as tests log in with them. The seeded computers (DEMO-PC-0001 of the
// dealer DEMO, SATICI-PC-0001 of the salesperson SATICI, ...) are known to the server from the
// start; a test that wants a computer of its own has it enrolled when the server starts, for
// the user and the customer type given here (1 to 4, as the server's --type takes it).

#include <QString>
#include <QStringList>

namespace dorava::test {

struct DemoKullanicisi {
    QString bilgisayar = QStringLiteral("DEMO-PC-0001");
    QString ad = QStringLiteral("DEMO");
    QString sifre = QStringLiteral("1234");
    int tur = 3;
};

// The demo server's arguments that enroll `k`'s computer for `k`.
inline QStringList kayitArgumanlari(const DemoKullanicisi &k)
{
    return {QStringLiteral("--enroll"),   k.bilgisayar,
            QStringLiteral("--user"),     k.ad,
            QStringLiteral("--password"), k.sifre,
            QStringLiteral("--type"),     QString::number(k.tur)};
}

} // namespace dorava::test
