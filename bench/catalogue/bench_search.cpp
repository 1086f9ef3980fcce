// bench-search: the cost of a stock search as the user sees it, against the remote call alone.
//
//   search: Enter in the search box -> the page clones the main connection, opens it, calls
//           StokAraGetir on a worker, decodes the packet, formats its money fields, moves the
//           rows into `stok` and re-attaches the grid (the `loaded` signal);
//   bare:   open a connection, StokAraGetir, decode into a dataset, close, on one thread.
//
// Both against the same HTTP stub serving a 1 000-row and a 10 000-row packet, alternated so
// both see the same machine load; the cheapest rounds are compared. Then one painted page of the
// stock grid (10 000 rows) in the narrow layout (100-pixel rows with the drawn price cell) against
// the wide one.
//
// Output ends with: RESULT search_ratio=<search/bare, the larger of the two sizes>
//                   rows_per_s=<rows a second through the search, 10 000 rows>
//                   paint_narrow_ratio=<narrow/wide>

#include "bench/olcum.h"
#include "catalogue/stokgrid.h"
#include "catalogue/stoksayfasi.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "server/ops_support.h"
#include "server/tablewriter.h"
#include "session/settings.h"
#include "tests/remote/stubserver.h"
#include "ui/aramacubugu.h"
#include "ui/aramakutusu.h"
#include "ui/sessioncontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dorava;
using dorava::bench::enAz;
using namespace dorava::server;

namespace {

QByteArray stokPaketi(int rows)
{
    // The columns the demo server answers a stock search with.
    DbxTable t(ops::stockColumns(false));
    const QStringList markalar = {"BOSCH", "MANN-FILTER", "VALEO", "SACHS", "FEBI"};
    for (int r = 0; r < rows; ++r) {
        const double fiyat = 100 + (r * 37) % 900 + 0.25;
        const double kamp = r % 7 == 0 ? fiyat * 0.8 : 0.0;
        const double net = kamp > 0 ? kamp : fiyat * 0.7;
        t.addRow({r + 1,
                  r % 6,
                  QStringLiteral("DRV-%1").arg(r + 1, 6, 10, QLatin1Char('0')),
                  QStringLiteral("YAĞ FİLTRESİ %1 CORSA C 1.2 16V").arg(r),
                  QStringLiteral("0451 103 %1").arg(r % 1000),
                  QStringLiteral("55 594 %1").arg(r % 997),
                  QStringLiteral("W 712/%1").arg(r % 100),
                  QString(),
                  QStringLiteral("0451 103 %1").arg(r % 1000),
                  QStringLiteral("1 %1 %2").arg(r % 1000).arg(r % 997),
                  QStringLiteral("BO%1 %2").arg(r % 1000).arg(r % 313),
                  QStringLiteral("OIL FILTER"),
                  markalar[r % markalar.size()],
                  QStringLiteral("CORSA C"),
                  QStringLiteral("FİLTRE"),
                  QStringLiteral("A"),
                  QStringLiteral("ADET"),
                  QStringLiteral("869%1").arg(r, 10, 10, QLatin1Char('0')),
                  QStringLiteral("DP-%1").arg(r % 997),
                  QStringLiteral("P-%1").arg(r % 311),
                  r % 3 == 0 ? 1 : 0,
                  double(r % 240),
                  double(r % 12),
                  double(r % 5),
                  20.0,
                  kamp > 0 ? kamp : fiyat,
                  fiyat,
                  kamp,
                  net,
                  net * 1.2,
                  kamp > 0 ? QStringLiteral("Net Fiyat") : QStringLiteral("25+5"),
                  kamp > 0 ? 0.0 : 25.0,
                  kamp > 0 ? 0.0 : 5.0,
                  0.0,
                  0.0,
                  kamp > 0 ? 0.0 : 25.0,
                  r % 25 == 0 ? 1 : 0,
                  kamp > 0 ? 1 : 0});
    }
    QJsonObject answer{{"result", QJsonArray{t.toJson()}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The cheapest round: what the work costs itself, whatever else the machine does meanwhile.
struct Arama {
    ProgramSettings ayarlar;
    SessionContext oturum;
    QWidget pencere;
    AramaKutusu *araedit;
    StokSayfasi *sayfa;

    explicit Arama(const ProgramSettings &s) : ayarlar(s), oturum(s)
    {
        auto *cubuk = new AramaCubugu(&pencere);
        araedit = cubuk->kutu();
        sayfa = new StokSayfasi(oturum, &pencere);
        aramaCubugunaBagla(*cubuk, *sayfa);
        // As in the main window: the busy indicator sits in the search bar, not over the grid.
        sayfa->takeBusyIndicator()->setParent(&pencere);
        pencere.resize(1300, 800);
        sayfa->setGeometry(0, 40, 1300, 760);
        pencere.show();
        araedit->setText(QStringLiteral("YAG FILTRESI"));
    }
    // Microseconds from Enter to the filled grid.
    double ara()
    {
        QEventLoop loop;
        bool ok = false;
        auto c1 = QObject::connect(sayfa, &ListPage::loaded, &loop, [&] {
            ok = true;
            loop.quit();
        });
        auto c2 = QObject::connect(sayfa, &ListPage::loadFailed, &loop, [&] { loop.quit(); });
        // The repaint the previous search asked for is not this search's cost.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        sayfa->ara(araedit->text());
        loop.exec();
        const double us = double(t.nsecsElapsed()) / 1000.0;
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        return ok ? us : -1;
    }
};

double yalinCagri(const ConnectionSettings &settings, int beklenen)
{
    QElapsedTimer t;
    t.start();
    RemoteConnection c(settings);
    c.Open();
    TServerMethods1Client client(c);
    DatasetResult rows =
        client.StokAraGetir(QStringLiteral("YAG FILTRESI"), KopyaVer(TSonucBilgisi::Create()));
    c.Close();
    const double us = double(t.nsecsElapsed()) / 1000.0;
    return rows->RecordCount() == beklenen ? us : -1;
}

// Milliseconds of one painted page of the stock grid in a window `width` pixels wide.
double boyaSayfa(StokSayfasi &sayfa, QWidget &pencere, int width)
{
    pencere.resize(width, 800);
    sayfa.setGeometry(0, 40, width, 760);
    QCoreApplication::processEvents();
    StokKolonlariAyarla(*sayfa.grid(), width);
    QImage resim(sayfa.grid()->size(), QImage::Format_ARGB32_Premultiplied);
    sayfa.grid()->render(&resim);
    double en = 1e9;
    for (int tur = 0; tur < 7; ++tur) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 10; ++i)
            sayfa.grid()->render(&resim);
        en = std::min(en, double(t.nsecsElapsed()) / 1e6 / 10);
    }
    return en;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int turlar = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    test::StubServer stub;
    QByteArray paket;
    stub.setHandler([&](const test::StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return test::StubReply{200, R"({"result":["bench"]})"};
        return test::StubReply{200, paket};
    });
    ProgramSettings ayarlar;
    ayarlar.serverHost = QStringLiteral("127.0.0.1");
    ayarlar.serverPort = stub.port();
    Arama arama(ayarlar);

    double oran = 0, satirSaniye = 0;
    for (const int satir : {1000, 10000}) {
        paket = stokPaketi(satir);
        std::vector<double> arananlar, yalinlar;
        // Small answers are over quickly: more rounds find their cheapest.
        const int tur = satir < 5000 ? 3 * turlar : turlar;
        for (int i = 0; i < tur + 2; ++i) {
            const double a = arama.ara();
            const double y = yalinCagri(stub.settings(), satir);
            if (a < 0 || y < 0 || arama.sayfa->dataset()->RecordCount() != satir) {
                std::fprintf(stderr, "bench-search: a search failed\n");
                return 1;
            }
            if (i >= 2) {
                arananlar.push_back(a);
                yalinlar.push_back(y);
            }
        }
        const double a = enAz(arananlar), y = enAz(yalinlar);
        std::printf("%d rows: search %.1f ms, bare call + decode %.1f ms, ratio %.3f\n", satir,
                    a / 1000, y / 1000, a / y);
        oran = std::max(oran, a / y);
        if (satir == 10000)
            satirSaniye = satir / (a / 1e6);
    }

    const double genis = boyaSayfa(*arama.sayfa, arama.pencere, 1300);
    const double dar = boyaSayfa(*arama.sayfa, arama.pencere, 1100);
    std::printf("paint one page of 10000 rows: wide %.3f ms, narrow %.3f ms\n", genis, dar);
    std::printf("RESULT search_ratio=%.3f rows_per_s=%.0f paint_narrow_ratio=%.3f\n", oran,
                satirSaniye, dar / genis);
    return 0;
}
