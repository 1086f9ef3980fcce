// bench-call: starts the demo server on loopback and times, in one run,
//   remote: open a connection (TCP connect + DSAdmin handshake), call TeslimVer through
//           TServerMethods1Client, close;
//   raw:    one cpp-httplib POST of the same body to the same path on a new connection.
// The ratio remote/raw is what the client's layer costs on top of bare HTTP.
// Output ends with: RESULT call_ratio=<remote/raw> remote_us=<median> raw_us=<median>

#include "bench/olcum.h"
#include "tests/support/serverprocess.h"

#include "remote/connection.h"
#include "remote/servermethods.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using dorava::bench::median;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 300;

    dorava::test::ServerProcess server;
    QString error;
    if (!server.start({QStringLiteral("--items"), QStringLiteral("200")}, &error, false)) {
        std::fprintf(stderr, "bench-call: %s\n", qPrintable(error));
        return 1;
    }
    dorava::ConnectionSettings settings;
    settings.HostName = QStringLiteral("127.0.0.1");
    settings.Port = server.port();
    settings.UserName = QStringLiteral("DEMO");
    settings.Password = QStringLiteral("1234");
    const std::string path = "/datasnap/rest/TServerMethods1/%22TeslimVer%22/";
    const std::string body = "{\"_parameters\":[]}";

    std::vector<double> remote, raw;
    int failures = 0;
    QElapsedTimer t;
    // Alternate the two so that both see the same machine load; the first rounds warm up.
    for (int i = 0; i < rounds + 20; ++i) {
        t.start();
        try {
            dorava::RemoteConnection connection(settings);
            connection.Open();
            dorava::TServerMethods1Client client(connection);
            if (client.TeslimVer()->RecordCount() < 1)
                ++failures;
            connection.Close();
        } catch (const std::exception &) {
            ++failures;
        }
        const double remoteUs = double(t.nsecsElapsed()) / 1000.0;

        t.start();
        {
            httplib::Client cli("127.0.0.1", server.port());
            cli.set_basic_auth("DEMO", "1234");
            auto res = cli.Post(path, body, "application/json");
            if (!res || res->status != 200)
                ++failures;
        }
        const double rawUs = double(t.nsecsElapsed()) / 1000.0;
        if (i >= 20) {
            remote.push_back(remoteUs);
            raw.push_back(rawUs);
        }
    }
    if (failures > 0) {
        std::fprintf(stderr, "bench-call: %d failed calls\n", failures);
        return 1;
    }
    const double r = median(remote), w = median(raw);
    std::printf("rounds: %d\nremote open+call+close median: %.1f us\nraw POST median: %.1f us\n",
                rounds, r, w);
    std::printf("RESULT call_ratio=%.3f remote_us=%.1f raw_us=%.1f\n", w > 0 ? r / w : 0, r, w);
    return 0;
}
