// bench-soak: the program left running at a dealer for hours must not grow. Starts the demo
// server on loopback, logs the real main window in and drives it as a dealer does, round after
// round until the time is up:
//   a stock search (the texts change from round to round), the item window opened with a
//   double-click and 1 put into the basket, the basket tab, the line deleted again (every fifth
//   round the basket is sent as an order instead: "Kargo ile Gönderim", "Alıcı Ödemeli",
//   "ARAS KARGO", "Evet"), the statement tab and its load, the previous orders and their load,
//   and back to the stock list.
// After the warm-up it samples, every 5 seconds between two rounds: the resident memory, what
// the heap holds in use, the open file descriptors and the live QObjects (all of them, counted
// by Qt's object hooks, and those in the top-level widget trees and under the application). At
// the end the classes whose number in the trees changed between the first and the last sample
// are listed.
// The orders sent stay on the server, so the previous orders tab shows a few more rows as the
// run goes on (the samples show how many); the basket is emptied now and then over a connection
// of its own, so that a line the window did not delete cannot pile up.
// Usage: bench-soak [--seconds N] [--warmup N] [--order-every N]   (defaults: 120, 20 and 5;
//        --order-every 0 sends no order, to tell the orders' own rows from a leak)
// Output ends with: RESULT rss_growth=<(last-first)/first> rss_first_mb=.. rss_last_mb=..
//                   heap_first_mb=.. heap_last_mb=.. fds_first=.. fds_last=.. qobjects_first=..
//                   qobjects_last=.. tree_qobjects_first=.. tree_qobjects_last=.. rounds=..
//                   failed_rounds=.. order_rows_first=.. order_rows_last=..

#include "app/mainwindow.h"
#include "basket/radyogrubu.h"
#include "basket/sepetsayfasi.h"
#include "catalogue/stoksayfasi.h"
#include "tests/catalogue/katalogfixture.h"
#include "tests/support/demokullanicisi.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "ui/errorreport.h"
#include "ui/listpage.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QtCore/private/qhooks_p.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001

// Live QObjects of the whole program, whatever their thread or parent: Qt calls these hooks from
// every QObject's constructor and destructor. Objects made before the hooks are set are not
// counted, so the figure is relative; only its course over the run matters.
std::atomic<long long> g_canliNesne{0};
quintptr g_oncekiEkle = 0;
quintptr g_oncekiSil = 0;

void nesneEklendi(QObject *o)
{
    g_canliNesne.fetch_add(1, std::memory_order_relaxed);
    if (g_oncekiEkle)
        reinterpret_cast<QHooks::AddQObjectCallback>(g_oncekiEkle)(o);
}

void nesneSilindi(QObject *o)
{
    g_canliNesne.fetch_sub(1, std::memory_order_relaxed);
    if (g_oncekiSil)
        reinterpret_cast<QHooks::RemoveQObjectCallback>(g_oncekiSil)(o);
}

void nesneSayaciniKur()
{
    g_oncekiEkle = qtHookData[QHooks::AddQObject];
    g_oncekiSil = qtHookData[QHooks::RemoveQObject];
    qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&nesneEklendi);
    qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&nesneSilindi);
}

// Resident memory in MB, from /proc/self/status; 0 when it cannot be read.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// What the program's heap holds in use, in MB (glibc's count: small blocks and mapped ones). Set
// beside the resident memory it tells data that is kept from pages the allocator keeps.
double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Open descriptors (the one reading the folder included, the same in every sample).
int acikDosyalar()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// How many QObjects of each class hang in the top-level widget trees and under the application.
QMap<QByteArray, int> agacSinifSayilari()
{
    QMap<QByteArray, int> sayilar;
    const auto ekle = [&](const QObject *o) { ++sayilar[o->metaObject()->className()]; };
    for (QWidget *w : QApplication::topLevelWidgets()) {
        ekle(w);
        for (const QObject *c : w->findChildren<QObject *>())
            ekle(c);
    }
    ekle(qApp);
    for (const QObject *c : qApp->findChildren<QObject *>())
        ekle(c);
    return sayilar;
}

int toplam(const QMap<QByteArray, int> &sayilar)
{
    int n = 0;
    for (int v : sayilar)
        n += v;
    return n;
}

struct Ornek {
    double saniye = 0;
    double rss = 0;
    double heap = 0;
    int fds = 0;
    long long nesne = 0;
    int agac = 0;
    int tur = 0;
    int siparisSatiri = 0;
};

// A step of a round that did not go as the dealer would see it.
struct TurHatasi : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void gerek(bool kosul, const char *neden)
{
    if (!kosul)
        throw TurHatasi(neden);
}

QRadioButton *secenek(QWidget *w, const char *grup, const QString &metin)
{
    for (QRadioButton *b : bul(w, grup)->findChildren<QRadioButton *>()) {
        if (b->text() == metin)
            return b;
    }
    throw TurHatasi("no such delivery or cargo option");
}

// The window's parts a round works with, looked up once.
class Surucu {
public:
    // An order is sent every `siparisAraligi`-th round; never when 0.
    Surucu(AnaPencere &w, int siparisAraligi)
        : m_w(w), m_siparisAraligi(siparisAraligi),
          m_sekmeler(bul<QTabWidget>(&w, "sPageControl1")), m_arama(bul(&w, "araedit")),
          m_stok(bul<StokSayfasi>(&w, "sstoklistesi")), m_sepet(bul<SepetSayfasi>(&w, "ssepet")),
          m_ekstre(bul<ListPage>(&w, "sccariekstre")), m_onceki(bul<ListPage>(&w, "sonceki"))
    {}

    int siparisSatiri() const { return m_onceki->dataset()->RecordCount(); }

    // One round of the dealer's work; throws TurHatasi, with the messages the round showed,
    // when a step does not come off.
    void tur(int n)
    {
        MesajKaydi mesajlar;
        try {
            adimlar(n, mesajlar);
        } catch (const std::exception &e) {
            throw TurHatasi(std::string(e.what()) + "; messages: " +
                            mesajMetinleri(mesajlar).join(QStringLiteral(" | ")).toStdString());
        }
    }

private:
    static QStringList mesajMetinleri(const MesajKaydi &mesajlar)
    {
        QStringList out;
        for (const GosterilenMesaj &m : mesajlar.mesajlar())
            out << m.metin;
        return out;
    }

    // Whatever message the round brings is recorded in `mesajlar` and answered as Enter would;
    // those the round does not expect make it a failed one.
    void adimlar(int n, MesajKaydi &mesajlar)
    {
        static const QStringList aramalar = {
            QStringLiteral("DRV-000001"), QStringLiteral("DRV-00000"),
            QStringLiteral("DRV-000003"), QStringLiteral("DRV-0000"),
            QStringLiteral("DRV-000002"), QStringLiteral("DRV-00001"),
            QStringLiteral("DRV-000005")};
        m_w.activateWindow();

        sekmeyeTikla(m_stok);
        aramaYap(m_arama, aramalar.at(n % aramalar.size()));
        gerek(QTest::qWaitFor([&] { return !m_stok->isLoading() && m_arama->isEnabled(); }, 20000),
              "the stock search did not end");
        const LocalDataset &stoklar = *m_stok->dataset();
        gerek(stoklar.RecordCount() > 0, "the stock search found nothing");
        const int satir = n % stoklar.RecordCount();
        ModalAnswer pencere(
            [](QWidget *d) {
                auto *kutu = bul<QAbstractSpinBox>(d, "adet");
                kutu->setFocus();
                kutu->selectAll();
                QTest::keyClicks(kutu, QStringLiteral("1"));
                QTest::keyClick(kutu, Qt::Key_Return);
            },
            20000);
        ciftTikla(m_stok->grid(), satir, u"ADI");
        gerek(pencere.wasAnswered(), "the item window did not open");

        sekmeyeTikla(m_sepet);
        gerek(QTest::qWaitFor(
                  [&] {
                      return !m_sepet->isLoading() && m_sepet->dataset()->RecordCount() > 0 &&
                             bul<RadyoGrubu>(m_sepet, "boxkargo")->sayi() > 0;
                  },
                  20000),
              "the basket did not load");
        QStringList beklenen;
        if (m_siparisAraligi > 0 && n % m_siparisAraligi == m_siparisAraligi - 1) {
            siparisVer();
            beklenen << QStringLiteral("Siparişiniz Gönderildi !");
        } else {
            satirSil(mesajlar);
            beklenen << QStringLiteral("Satırı silmek istiyor musunuz ")
                     << QStringLiteral("Satır silindi !");
        }

        yukle(m_ekstre);
        yukle(m_onceki);
        sekmeyeTikla(m_stok);

        gerek(mesajMetinleri(mesajlar) == beklenen, "not the messages the round expects");
    }

    void sekmeyeTikla(QWidget *sayfa)
    {
        QTabBar *bar = m_sekmeler->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(m_sekmeler->indexOf(sayfa)).center());
        gerek(m_sekmeler->currentWidget() == sayfa, "the tab did not come to the front");
    }

    // Brings a list tab to the front and waits for the load its showing starts.
    void yukle(ListPage *sayfa)
    {
        QSignalSpy geldi(sayfa, &ListPage::loaded);
        QSignalSpy olmadi(sayfa, &ListPage::loadFailed);
        sekmeyeTikla(sayfa);
        gerek(QTest::qWaitFor([&] { return geldi.size() + olmadi.size() > 0; }, 20000),
              "a list tab did not load");
        gerek(olmadi.isEmpty(), "a list tab failed to load");
    }

    // The question is answered "Evet", "Satır silindi !" with its only button.
    void satirSil(MesajKaydi &mesajlar)
    {
        satiraTikla(0);
        mesajlar.siradakiYanit(mrYes);
        m_sepet->satirMenusu()->findChild<QAction *>(QStringLiteral("SatrSil1"))->trigger();
    }

    void siparisVer()
    {
        // The basket tab makes its delivery and cargo buttons anew each time it shows; they are
        // where a dealer can click them once their layout has placed them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QTest::mouseClick(secenek(m_sepet, "teslimbox", QStringLiteral("Kargo ile Gönderim")),
                          Qt::LeftButton);
        QTest::mouseClick(secenek(m_sepet, "boxkargo", QStringLiteral("Alıcı Ödemeli")),
                          Qt::LeftButton);
        gerek(bul<RadyoGrubu>(m_sepet, "boxkargo")->secilenMetin() ==
                  QStringLiteral("Alıcı Ödemeli"),
              "the click did not choose the cargo type");
        auto *kargocombo = bul<QComboBox>(m_sepet, "kargocombo");
        kargocombo->setCurrentIndex(kargocombo->findText(QStringLiteral("ARAS KARGO")));
        gerek(kargocombo->currentIndex() > 0, "no such cargo company");
        ModalAnswer evet([](QWidget *d) { pressButton(d, QStringLiteral("Evet")); }, 20000);
        QTest::mouseClick(bul<QPushButton>(m_sepet, "Button1"), Qt::LeftButton);
        gerek(evet.wasAnswered(), "the order confirmation did not show");
    }

    // A click on a basket line, as the dealer chooses the line the menu works on.
    void satiraTikla(int satir)
    {
        QTest::mouseClick(m_sepet->grid()->view()->viewport(), Qt::LeftButton, {},
                          hucre(m_sepet->grid(), satir, u"STOKADI"));
    }

    AnaPencere &m_w;
    int m_siparisAraligi;
    QTabWidget *m_sekmeler;
    QWidget *m_arama;
    StokSayfasi *m_stok;
    SepetSayfasi *m_sepet;
    ListPage *m_ekstre;
    ListPage *m_onceki;
};

int argumanDegeri(int argc, char **argv, const char *ad, int varsayilan)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], ad) == 0)
            return std::max(0, std::atoi(argv[i + 1]));
    }
    return varsayilan;
}

} // namespace

int main(int argc, char **argv)
{
    nesneSayaciniKur();
    DoravaApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const int saniye = std::max(1, argumanDegeri(argc, argv, "--seconds", 120));
    const int siparisAraligi = argumanDegeri(argc, argv, "--order-every", 5);
    int isinma = argumanDegeri(argc, argv, "--warmup", 20);
    if (isinma + 10 > saniye)
        isinma = saniye / 4;
    const qint64 ornekAraligiMs = 5000;

    ServerProcess server;
    QString error;
    if (!pencereTestiniHazirla(server, std::nullopt, &error)) {
        std::fprintf(stderr, "bench-soak: %s\n", qPrintable(error));
        return 1;
    }
    const auto sepetiBosalt = [&] {
        Sunucu s(server.port(), kBayi);
        s->SepetHepsiniSil(KopyaVer(s.kayit));
    };
    sepetiBosalt();

    GirisliPencere w(kBayi);
    if (!w.girdi) {
        std::fprintf(stderr, "bench-soak: login failed: %s\n", qPrintable(w.hata));
        return 1;
    }

    std::vector<Ornek> ornekler;
    QMap<QByteArray, int> ilkSiniflar, sonSiniflar;
    int turlar = 0, basarisiz = 0, ustUsteBasarisiz = 0;
    QElapsedTimer saat;
    saat.start();
    qint64 siradakiOrnek = qint64(isinma) * 1000;
    try {
        Surucu surucu(*w, siparisAraligi);
        while (saat.elapsed() < qint64(saniye) * 1000) {
            try {
                surucu.tur(turlar);
                ustUsteBasarisiz = 0;
            } catch (const std::exception &e) {
                ++basarisiz;
                std::fprintf(stderr, "bench-soak: round %d: %s\n", turlar, e.what());
                if (++ustUsteBasarisiz >= 5) {
                    std::fprintf(stderr, "bench-soak: five rounds failed in a row, stopping\n");
                    break;
                }
                // Back to a known state: an empty basket, the stock tab in front.
                sepetiBosalt();
            }
            ++turlar;
            if (turlar % 20 == 0)
                sepetiBosalt();

            if (saat.elapsed() >= siradakiOrnek) {
                // Objects already handed to deleteLater are gone before the count, as they
                // would be a moment later anyway.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const QMap<QByteArray, int> siniflar = agacSinifSayilari();
                Ornek o;
                o.saniye = saat.elapsed() / 1000.0;
                o.rss = rssMb();
                o.heap = heapMb();
                o.fds = acikDosyalar();
                o.nesne = g_canliNesne.load();
                o.agac = toplam(siniflar);
                o.tur = turlar;
                o.siparisSatiri = surucu.siparisSatiri();
                if (ornekler.empty())
                    ilkSiniflar = siniflar;
                sonSiniflar = siniflar;
                ornekler.push_back(o);
                std::printf("t=%.1fs rss_mb=%.2f heap_mb=%.2f fds=%d qobjects=%lld "
                            "tree_qobjects=%d rounds=%d order_rows=%d\n",
                            o.saniye, o.rss, o.heap, o.fds, o.nesne, o.agac, o.tur,
                            o.siparisSatiri);
                std::fflush(stdout);
                // A slow round does not bunch the samples: the next is 5 s on from now.
                while (siradakiOrnek <= saat.elapsed())
                    siradakiOrnek += ornekAraligiMs;
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench-soak: %s\n", e.what());
        return 1;
    }

    if (ornekler.size() < 2) {
        std::fprintf(stderr, "bench-soak: fewer than two samples; run longer\n");
        return 1;
    }

    // The classes whose number in the trees changed from the first sample to the last.
    std::vector<std::pair<int, QByteArray>> farklar;
    QMap<QByteArray, int> hepsi = ilkSiniflar;
    hepsi.insert(sonSiniflar);
    for (auto it = hepsi.cbegin(); it != hepsi.cend(); ++it) {
        const int fark = sonSiniflar.value(it.key()) - ilkSiniflar.value(it.key());
        if (fark != 0)
            farklar.emplace_back(fark, it.key());
    }
    std::sort(farklar.begin(), farklar.end(),
              [](const auto &a, const auto &b) { return std::abs(a.first) > std::abs(b.first); });
    if (farklar.empty())
        std::printf("tree classes: no class changed in number between the first and last sample\n");
    for (const auto &[fark, sinif] : farklar)
        std::printf("tree class %s: %d -> %d (%+d)\n", sinif.constData(), ilkSiniflar.value(sinif),
                    sonSiniflar.value(sinif), fark);

    const Ornek &ilk = ornekler.front();
    const Ornek &son = ornekler.back();
    std::printf("RESULT rss_growth=%.4f rss_first_mb=%.2f rss_last_mb=%.2f heap_first_mb=%.2f "
                "heap_last_mb=%.2f fds_first=%d fds_last=%d qobjects_first=%lld "
                "qobjects_last=%lld tree_qobjects_first=%d tree_qobjects_last=%d rounds=%d "
                "failed_rounds=%d order_rows_first=%d order_rows_last=%d\n",
                (son.rss - ilk.rss) / ilk.rss, ilk.rss, son.rss, ilk.heap, son.heap, ilk.fds,
                son.fds, ilk.nesne, son.nesne, ilk.agac, son.agac, turlar, basarisiz,
                ilk.siparisSatiri, son.siparisSatiri);
    return 0;
}
