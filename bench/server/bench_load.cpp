// bench-load: the demo server under several clients at once, each on its own keep-alive
// connection through the client's remote layer, for a fixed number of rounds per client. A round
// is the client's common mix: delivery list, a search, the basket, adding a basket line. At the
// end the basket must hold exactly the lines that were added (integrity), and no call may fail.
//   bench-load [clients] [rounds]     (default 8 clients x 150 rounds)
// Output ends with:
//   RESULT calls_per_s=<n> p50_us=<n> p99_us=<n> calls=<n> errors=<n> integrity=<ok|broken>

#include "tests/support/serverprocess.h"

#include "remote/connection.h"
#include "remote/servermethods.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace dorava;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Zero, negative or non-numeric arguments become 1.
    const int clients = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 150;

    test::ServerProcess server;
    QString error;
    if (!server.start({QStringLiteral("--items"), QStringLiteral("5000")}, &error, false)) {
        std::fprintf(stderr, "bench-load: %s\n", qPrintable(error));
        return 1;
    }
    ConnectionSettings settings;
    settings.HostName = QStringLiteral("127.0.0.1");
    settings.Port = server.port();
    settings.UserName = QStringLiteral("DEMO");
    settings.Password = QStringLiteral("1234");

    TSonucBilgisi session;
    {
        RemoteConnection c(settings);
        c.Open();
        TServerMethods1Client m(c);
        // One session is fetched once and passed as a copy in every call. The basket is emptied
        // first, so the final line count only sees lines added by this run.
        session.Kopyala(*m.BuyukGetir(QStringLiteral("DEMO-PC-0001")));
        m.SepetHepsiniSil(KopyaVer(session));
    }

    // The mutex guards only `latencies`; `errors` and `added` are atomics shared by all threads.
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<int> errors{0}, added{0};
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // Each thread captures its own index `t` by value and everything else by reference, and
        // opens its own connection.
        threads.emplace_back([&, t] {
            std::vector<double> mine;
            RemoteConnection c(settings);
            try {
                c.Open();
            } catch (const std::exception &) {
                // If the connection fails to open, all four calls of every round count as errors,
                // so integrity can't be reported as ok.
                errors += rounds * 4;
                return;
            }
            TServerMethods1Client m(c);
            QElapsedTimer timer;
            // Either a false result or an exception adds one error; the latency is recorded in
            // both cases.
            auto timed = [&](auto &&call) {
                timer.start();
                try {
                    if (!call())
                        ++errors;
                } catch (const std::exception &) {
                    ++errors;
                }
                mine.push_back(double(timer.nsecsElapsed()) / 1000.0);
            };
            for (int r = 0; r < rounds; ++r) {
                timed([&] { return m.TeslimVer()->RecordCount() > 0; });
                timed([&] {
                    return m.StokAraGetir(QStringLiteral("FIL"), KopyaVer(session))->RecordCount() >
                           0;
                });
                timed([&] { return m.SepetVer2(session.CARINO)->fieldCount() > 0; });
                timed([&] {
                    // Item number is 1 + (t*rounds + r) % 4000. For example, thread 1 in round 5
                    // with 150 rounds gives 1 + 155 = 156. Only a return of 1 counts as an added
                    // line.
                    const bool ok = m.SepetEkle2(KopyaVer(session), session.CARINO,
                                                 1 + (t * rounds + r) % 4000, QString(), QString(),
                                                 1, 20, 0, 0, session.Sirano, 0, 0, 0, 0) == 1;
                    if (ok)
                        ++added;
                    return ok;
                });
            }
            // Each thread merges its latencies once, after its loop, so taking the lock never
            // falls inside a timed call.
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread &t : threads)
        t.join();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;

    // If the final read fails, lines stays -1; that can never equal `added`, so integrity is
    // reported broken.
    int lines = -1;
    try {
        RemoteConnection c(settings);
        c.Open();
        TServerMethods1Client m(c);
        lines = m.SepetVer2(session.CARINO)->RecordCount();
        // Empties the basket again so the server is left without this run's lines.
        m.SepetHepsiniSil(KopyaVer(session));
    } catch (const std::exception &) {
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        // Takes the element at index floor(p*(n-1)) of the sorted list. With the default 4800
        // calls, p99 is index 4751.
        return latencies.empty() ? 0.0 : latencies[size_t(p * double(latencies.size() - 1))];
    };
    // Integrity requires no errors, a basket holding exactly the successful adds, and every add
    // having succeeded.
    const bool intact = errors == 0 && lines == added && added == clients * rounds;
    std::printf("clients: %d, rounds: %d, calls: %zu in %.2f s\nbasket lines: %d, added: %d\n",
                clients, rounds, latencies.size(), seconds, lines, added.load());
    std::printf(
        "RESULT calls_per_s=%.0f p50_us=%.0f p99_us=%.0f calls=%zu errors=%d integrity=%s\n",
        double(latencies.size()) / seconds, pct(0.5), pct(0.99), latencies.size(), errors.load(),
        intact ? "ok" : "broken");
    return intact ? 0 : 1;
}
