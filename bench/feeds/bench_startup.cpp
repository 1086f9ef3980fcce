// bench-startup: starts the demo server on loopback and times, in one run and alternating,
//   window: from the click on "Giriş" in the real login window to the real main window fully
//           set up: shown, header written, the ticker holding the server's text, the banner
//           showing its picture and the five tabs carrying their counts;
//   bare:   the four calls behind it (login record, ticker text, banner, counts), each on a
//           connection of its own (open with the handshake, call, close), one after the other,
//           with nothing else done.
// The ratio window/bare is what the window adds on top of the server's own answer time. It is
// measured twice: on loopback as the demo server answers, and with every call of the four
// delayed by the server as a network would (20 ms unless given).
// Usage: bench-startup [rounds [delay-ms]]
// On loopback both sides share the machine's processors: on a machine busy with other work
// (a fuzzer, a build) run it as `chrt -f 10 bench-startup` (root), or the figure is the load's.
// Output ends with: RESULT startup_ratio=<window/bare> ready_ms=<median> bare_ms=<median>
//                   network_ratio=<...> network_ready_ms=<...> network_bare_ms=<...>
//                   network_delay_ms=<delay>

#include "app/girisformu.h"
#include "app/mainwindow.h"
#include "bench/olcum.h"
#include "feeds/bannerresmi.h"
#include "feeds/ticker/smoothticker.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "session/settings.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/serverprocess.h"
#include "ui/errorreport.h"
#include "ui/style.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace dorava;
using dorava::bench::median;
using namespace dorava::test;

namespace {

const QString kSerial = QStringLiteral("BENCH-PC-1");

// What the set-up fills, looked up once before the click: a search through the window's
// hundreds of widgets on every wake of the wait would add its own time to the figure.
struct Hedefler {
    QPointer<QLabel> user;
    QPointer<TSmoothTicker> ticker;
    QPointer<BannerResmi> banner;
    QPointer<QTabWidget> tabs;
    QList<QPointer<QWidget>> pages;

    explicit Hedefler(AnaPencere &w)
        : user(w.findChild<QLabel *>(QStringLiteral("kullanicilbl"))),
          ticker(w.findChild<TSmoothTicker *>(QStringLiteral("kayanyazi"))),
          banner(w.findChild<BannerResmi *>(QStringLiteral("RxGIFAnimator1"))),
          tabs(w.findChild<QTabWidget *>(QStringLiteral("sPageControl1")))
    {
        for (const char *page :
             {"ssepet", "syeniler", "skampanyali", "sTabSheetduyuru", "sTabbakiyeler"})
            pages.append(w.findChild<QWidget *>(QString::fromLatin1(page)));
    }

    bool ready(const AnaPencere &w) const
    {
        if (!user || user->text().isEmpty() || !ticker || ticker->Items().Count() != 1 || !banner ||
            !banner->resimVar() || !tabs)
            return false;
        for (const QPointer<QWidget> &page : pages) {
            const int index = tabs->indexOf(page);
            if (index < 0 || !tabs->tabText(index).contains(QLatin1Char('=')))
                return false;
        }
        return w.isVisible();
    }
};

// Milliseconds from the login's OK to the window set up; nothing when it failed.
std::optional<double> windowRound()
{
    AnaPencere w;
    const Hedefler hedefler(w);
    if (!w.AnaBaglantiyiAc())
        return std::nullopt;
    QElapsedTimer clock;
    ModalAnswer login(
        [&](QWidget *dialog) {
            auto *giris = qobject_cast<Tgirisform *>(dialog);
            if (!giris)
                return;
            giris->findChild<QLineEdit *>(QStringLiteral("adi"))->setText(QStringLiteral("DEMO"));
            giris->findChild<QLineEdit *>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
            clock.start();
            giris->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        },
        30000);
    if (!w.FormCreate() || !clock.isValid())
        return std::nullopt;
    // As the program does: the window appears maximised while its start-up task runs.
    w.showMaximized();
    // Every step of the set-up arrives as an event; the timer only bounds a wait that went
    // wrong.
    QTimer guard;
    guard.start(50);
    while (!hedefler.ready(w)) {
        if (clock.elapsed() > 30000)
            return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // The window goes with its task ended and its events handled.
    QCoreApplication::processEvents();
    return ms;
}

// The same four calls, bare.
std::optional<double> bareRound(const ConnectionSettings &settings)
{
    QElapsedTimer clock;
    clock.start();
    try {
        std::optional<TSonucBilgisi> record;
        {
            RemoteConnection c(settings);
            c.Open();
            record = TServerMethods1Client(c).BuyukGetir(kSerial);
            c.Close();
        }
        if (!record)
            return std::nullopt;
        {
            RemoteConnection c(settings);
            c.Open();
            const QString text = TServerMethods1Client(c).KayanYaziGetir();
            c.Close();
            if (text.isEmpty())
                return std::nullopt;
        }
        {
            RemoteConnection c(settings);
            c.Open();
            qint64 size = 0;
            ByteStream stream = TServerMethods1Client(c).BannerResimVer(size);
            QByteArray gif;
            c.Close();
            if (!AkisAl(stream, size, gif))
                return std::nullopt;
        }
        {
            RemoteConnection c(settings);
            c.Open();
            const DatasetResult counts = TServerMethods1Client(c).BalonGetir(KopyaVer(*record));
            c.Close();
            if (counts->RecordCount() != 1)
                return std::nullopt;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench-startup: %s\n", e.what());
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    DoravaApplication app(argc, argv);
    UygulamaStiliniUygula(app);
    const int rounds = argc > 1 ? std::max(5, atoi(argv[1])) : 20;
    const int networkDelayMs = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    ServerProcess server;
    QString error;
    if (!server.start({QStringLiteral("--enroll"), kSerial, QStringLiteral("--user"),
                       QStringLiteral("DEMO"), QStringLiteral("--password"), QStringLiteral("1234"),
                       QStringLiteral("--type"), QStringLiteral("3")},
                      &error)) {
        std::fprintf(stderr, "bench-startup: %s\n", qPrintable(error));
        return 1;
    }
    RecordingPlatform platform;
    platform.serial = kSerial;
    sunucuyaBagla(server.port());
    ConnectionSettings settings;
    settings.HostName = QStringLiteral("127.0.0.1");
    settings.Port = server.port();
    settings.UserName = QStringLiteral("DEMO");
    settings.Password = QStringLiteral("1234");

    struct Olcum {
        double ready = 0, bare = 0;
    };
    // Alternating rounds, so that whatever else the machine does weighs on both alike.
    auto olc = [&](int delayMs) -> std::optional<Olcum> {
        server.control(QStringLiteral("reset"), {});
        if (delayMs > 0)
            for (const char *op : {"BuyukGetir", "KayanYaziGetir", "BannerResimVer", "BalonGetir"})
                server.control(QStringLiteral("fault"),
                               {{QStringLiteral("operation"), QString::fromLatin1(op)},
                                {QStringLiteral("mode"), QStringLiteral("delay")},
                                {QStringLiteral("delayMs"), delayMs}});
        std::vector<double> window, bare;
        for (int i = 0; i < rounds + 2; ++i) {
            const std::optional<double> w = windowRound();
            const std::optional<double> b = bareRound(settings);
            if (!w || !b) {
                std::fprintf(stderr, "bench-startup: round %d failed\n", i);
                return std::nullopt;
            }
            if (i >= 2) { // the first two warm the server's caches and the program's
                window.push_back(*w);
                bare.push_back(*b);
            }
        }
        std::printf("server delay %d ms, %d rounds: window median %.2f ms (min %.2f), bare calls "
                    "median %.2f ms (min %.2f)\n",
                    delayMs, rounds, median(window),
                    *std::min_element(window.begin(), window.end()), median(bare),
                    *std::min_element(bare.begin(), bare.end()));
        return Olcum{median(window), median(bare)};
    };
    // On loopback the demo server answers in a millisecond or two, so what the window does
    // beside the calls (the login window's own steps, the first painting of a maximised window,
    // the hand-overs) weighs against almost nothing. The second run gives every call the answer
    // time of a server over a real network.
    const std::optional<Olcum> loopback = olc(0);
    const std::optional<Olcum> network = olc(networkDelayMs);
    if (!loopback || !network)
        return 1;
    std::printf("RESULT startup_ratio=%.3f ready_ms=%.2f bare_ms=%.2f network_ratio=%.3f "
                "network_ready_ms=%.2f network_bare_ms=%.2f network_delay_ms=%d\n",
                loopback->ready / loopback->bare, loopback->ready, loopback->bare,
                network->ready / network->bare, network->ready, network->bare, networkDelayMs);
    return 0;
}
