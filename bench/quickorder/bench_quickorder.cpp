// bench-quickorder: what a quick order's lookup of a whole part list costs against doing it one
// search after the other.
//
//   resolve: the 500 codes of a list through KodCozucu (its workers on clones of the connection,
//            each code searched with StokAraGetir and matched against the answer), from the start
//            until every code has its answer;
//   bare:    500 StokAraGetir calls with the same search texts, one after the other on one open
//            connection, nothing else.
// Alternated so both see the same machine load; the cheapest rounds are compared.
//
// Output ends with: RESULT resolve_ratio=<resolve/bare> resolve_ms=<..> bare_ms=<..>

#include "bench/olcum.h"
#include "quickorder/kodcozucu.h"
#include "quickorder/kodeslestir.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "tests/support/serverprocess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dorava;
using dorava::bench::enAz;

namespace {

constexpr int kKod = 500;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int turlar = argc > 1 ? std::max(2, atoi(argv[1])) : 6;

    test::ServerProcess server;
    QString error;
    if (!server.start({}, &error)) {
        std::fprintf(stderr, "bench-quickorder: %s\n", qPrintable(error));
        return 1;
    }
    ConnectionSettings ayar;
    ayar.HostName = QStringLiteral("127.0.0.1");
    ayar.Port = server.port();
    ayar.UserName = QStringLiteral("DEMO");
    ayar.Password = QStringLiteral("1234");
    RemoteConnection ornek(ayar);

    TSonucBilgisi kayit;
    QStringList kodlar;
    for (int i = 1; i <= kKod; ++i)
        kodlar << QStringLiteral("DRV-%1").arg(i * 7, 6, 10, QLatin1Char('0'));
    try {
        RemoteConnection c(ayar);
        c.Open();
        TServerMethods1Client client(c);
        kayit = client.BuyukGetir(QStringLiteral("DEMO-PC-0001")).value_or(TSonucBilgisi::Create());
        c.Close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench-quickorder: %s\n", e.what());
        return 1;
    }

    std::vector<double> cozum, yalin;
    for (int tur = 0; tur < turlar + 1; ++tur) {
        QElapsedTimer t;
        t.start();
        KodCozucu cozucu(ornek, kayit, kodlar, 60000);
        cozucu.baslat();
        int bulunan = 0, gelen = 0;
        while (gelen < kKod) {
            for (const KodSonucu &s : cozucu.al()) {
                ++gelen;
                bulunan += s.adaylar.size() == 1 ? 1 : 0;
            }
            if (gelen < kKod)
                QThread::usleep(200);
        }
        const double cozumMs = double(t.nsecsElapsed()) / 1e6;
        if (bulunan != kKod) {
            std::fprintf(stderr, "bench-quickorder: %d of %d codes found\n", bulunan, kKod);
            return 1;
        }
        // The workers' completions run on this thread.
        QCoreApplication::processEvents();

        t.start();
        try {
            RemoteConnection c(ayar);
            c.Open();
            TServerMethods1Client client(c);
            for (const QString &kod : std::as_const(kodlar))
                client.StokAraGetir(AramaMetni(kod), KopyaVer(kayit));
            c.Close();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "bench-quickorder: %s\n", e.what());
            return 1;
        }
        const double yalinMs = double(t.nsecsElapsed()) / 1e6;
        if (tur > 0) {
            cozum.push_back(cozumMs);
            yalin.push_back(yalinMs);
        }
    }
    const double c = enAz(cozum), y = enAz(yalin);
    std::printf("%d codes: resolved in %.1f ms (%d at a time), bare sequential searches %.1f ms\n",
                kKod, c, KodCozucu::kEsZamanli, y);
    std::printf("RESULT resolve_ratio=%.3f resolve_ms=%.1f bare_ms=%.1f\n", c / y, c, y);
    return 0;
}
