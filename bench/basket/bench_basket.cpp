// bench-basket: what the basket tab costs on top of the server's own work.
//
//   select all: "Hepsini Seç" on the basket page over a 500-line basket of the demo server that
//               has none of them ticked: a mark and a SepetSecimGuncelle per line, then the
//               totals (every other round "Seçimleri Kaldır" on a ticked basket);
//   bare:       500 SepetSecimGuncelle calls on one open connection that undo it, nothing else.
// So every call changes a line on the server, in both, in both directions. Alternated so both
// see the same machine load; the cheapest rounds are compared. Then SepetHesapla over 10 000
// lines.
//
// Output ends with: RESULT select_all_ratio=<select all/bare> totals_us=<10 000 lines>

#include "basket/sepethesap.h"
#include "basket/sepetsayfasi.h"
#include "bench/olcum.h"
#include "dataset/localdataset.h"
#include "remote/servermethods.h"
#include "session/settings.h"
#include "tests/support/serverprocess.h"
#include "ui/sessioncontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dorava;
using dorava::bench::enAz;

namespace {

constexpr int kSatir = 500;
constexpr int kToplamSatiri = 10000;

void toplamSatirlari(LocalDataset &ds)
{
    ds.beginFill({FieldDef(QStringLiteral("SEC"), FieldType::Integer),
                  FieldDef(QStringLiteral("TUTAR"), FieldType::Float),
                  FieldDef(QStringLiteral("INDIRIMTUTAR"), FieldType::Float)},
                 kToplamSatiri);
    for (int r = 0; r < kToplamSatiri; ++r) {
        ds.fillInteger(r, 0, r % 4 == 0 ? 0 : 1);
        ds.fillNumber(r, 1, 100 + (r % 97) * 1.37);
        ds.fillNumber(r, 2, (r % 13) * 0.505);
    }
    ds.endFill();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int turlar = argc > 1 ? std::max(3, atoi(argv[1])) : 7;

    test::ServerProcess server;
    QString error;
    if (!server.start({QStringLiteral("--items"), QStringLiteral("1000")}, &error)) {
        std::fprintf(stderr, "bench-basket: %s\n", qPrintable(error));
        return 1;
    }
    ConnectionSettings ayar;
    ayar.HostName = QStringLiteral("127.0.0.1");
    ayar.Port = server.port();
    ayar.UserName = QStringLiteral("DEMO");
    ayar.Password = QStringLiteral("1234");

    // The demo dealer's basket: 500 lines.
    TSonucBilgisi kayit;
    QList<int> siraNolari;
    try {
        RemoteConnection c(ayar);
        c.Open();
        TServerMethods1Client client(c);
        kayit = client.BuyukGetir(QStringLiteral("DEMO-PC-0001")).value_or(TSonucBilgisi::Create());
        client.SepetHepsiniSil(KopyaVer(kayit));
        for (int stokno = 1; stokno <= kSatir; ++stokno)
            client.SepetEkle2(KopyaVer(kayit), kayit.CARINO, stokno, {}, {}, 1, 20, 0, 0,
                              kayit.Sirano, 0, 0, 0, 0);
        DatasetResult sepet = client.SepetVer2(kayit.CARINO);
        for (int r = 0; r < sepet->RecordCount(); ++r)
            siraNolari << int(sepet->integer(r, sepet->fieldIndex(u"SIRANO")));
        c.Close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench-basket: %s\n", e.what());
        return 1;
    }
    if (siraNolari.size() != kSatir) {
        std::fprintf(stderr, "bench-basket: the basket has %d lines\n", int(siraNolari.size()));
        return 1;
    }

    ProgramSettings ayarlar;
    ayarlar.serverHost = ayar.HostName;
    ayarlar.serverPort = ayar.Port;
    SessionContext oturum(ayarlar);
    oturum.setCredentials(ayar.UserName, ayar.Password);
    oturum.setRecord(kayit);
    SepetSayfasi sayfa(oturum);
    sayfa.resize(1280, 700);
    sayfa.show();
    QCoreApplication::processEvents();
    if (!sayfa.SepetYukle() || sayfa.dataset()->RecordCount() != kSatir) {
        std::fprintf(stderr, "bench-basket: the basket did not load\n");
        return 1;
    }
    QPushButton *hepsiniSec = sayfa.findChild<QPushButton *>(QStringLiteral("Button4"));
    QPushButton *kaldir = sayfa.findChild<QPushButton *>(QStringLiteral("Button5"));
    kaldir->click();

    std::vector<double> sayfaSureleri, yalinSureler;
    for (int i = 0; i < 2 * turlar + 2; ++i) {
        // The page ticks (or unticks) every line, the bare calls put them back.
        const int secim = i % 2 == 0 ? 1 : 0;
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        (secim == 1 ? hepsiniSec : kaldir)->click();
        const double sayfaUs = double(t.nsecsElapsed()) / 1000.0;

        t.start();
        try {
            RemoteConnection c(ayar);
            c.Open();
            TServerMethods1Client client(c);
            for (int sirano : std::as_const(siraNolari))
                client.SepetSecimGuncelle(sirano, 1 - secim);
            c.Close();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "bench-basket: %s\n", e.what());
            return 1;
        }
        const double yalinUs = double(t.nsecsElapsed()) / 1000.0;
        if (i > 1) {
            sayfaSureleri.push_back(sayfaUs);
            yalinSureler.push_back(yalinUs);
        }
    }
    const double s = enAz(sayfaSureleri), y = enAz(yalinSureler);
    std::printf("%d lines: select all %.1f ms, bare calls %.1f ms\n", kSatir, s / 1000, y / 1000);

    LocalDataset satirlar;
    toplamSatirlari(satirlar);
    std::vector<double> toplamSureleri;
    double genel = 0;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        genel += SepetHesapla(satirlar, SatirSecimi::SeciliSatirlar).genel;
        toplamSureleri.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::printf("totals of %d lines: %.0f us (grand total %.2f)\n", kToplamSatiri,
                enAz(toplamSureleri), genel / 21);
    std::printf("RESULT select_all_ratio=%.3f totals_us=%.0f\n", s / y, enAz(toplamSureleri));
    return 0;
}
