// "Hızlı Sipariş" in the real main window against the demo server: a pasted list with every
// state, the same from a .csv, an .xls and an .xlsx, a server that stops answering, a line the
// server refuses and its retry, the lines of a past order, and a barcode scanner typing into
// "Okuyucu ile Ekle". What the basket holds is read over a connection of its own.

#include "basket/sepetsayfasi.h"
#include "quickorder/hizlisiparis.h"
#include "quickorder/kodcozucu.h"
#include "quickorder/kodeslestir.h"
#include "tests/catalogue/katalogfixture.h"
#include "tests/quickorder/listedosyasi_yardim.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "tests/xls/freexlreader.h"
#include "ui/baglantiac.h"
#include "ui/listpage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001
using Durum = Thizlisiparis::Durum;

// Runs `eylem`, choosing `yol` in the file dialog it opens over the window (the window itself
// is modal too, so only a file dialog is answered); false when none came.
bool dosyaSec(const std::function<void()> &eylem, const QString &yol)
{
    bool secildi = false;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (d && d->isVisible()) {
            t.stop();
            secildi = true;
            chooseFile(d, yol);
        }
    });
    t.start();
    eylem();
    t.stop();
    return secildi;
}

// Presses "Sepete Ekle" with a list in the window that has nothing to send: the dealer is told
// so, and that is all.
void eklenecekSatirYok(Thizlisiparis *p)
{
    MesajKaydi mesajlar;
    QTest::mouseClick(bul<QPushButton>(p, "sepeteekletus"), Qt::LeftButton);
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("eklenecek satır yok")),
             qPrintable(mesajlar.sonMesaj().metin));
}

// Opens the window with the main window's button and runs `senaryo` in it while it is shown;
// the window is closed afterwards.
void pencereyleCalis(AnaPencere &w, const std::function<void(Thizlisiparis *)> &senaryo)
{
    ModalAnswer acilan(
        [&](QWidget *d) {
            auto *p = qobject_cast<Thizlisiparis *>(d);
            QVERIFY(p);
            QVERIFY(QTest::qWaitForWindowExposed(p));
            senaryo(p);
            QTRY_VERIFY(!p->mesgul());
            bul<QPushButton>(p, "kapattus")->click();
        },
        5000);
    QTest::mouseClick(bul<QPushButton>(&w, "hizlisiparistus"), Qt::LeftButton);
    QVERIFY(acilan.wasAnswered());
}

int kodSatiri(Thizlisiparis *p, const QString &kod)
{
    const LocalDataset &ds = *p->onizleme()->dataset();
    const int f = ds.fieldIndex(u"KOD");
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (ds.text(r, f) == kod)
            return r;
    }
    return -1;
}

QString hucre(Thizlisiparis *p, const QString &kod, QStringView alan)
{
    const LocalDataset &ds = *p->onizleme()->dataset();
    const int r = kodSatiri(p, kod);
    return r < 0 ? QStringLiteral("<yok>") : ds.displayText(r, ds.fieldIndex(alan));
}

// The basket on the server: stock number -> quantity (a second line of one item shows as a
// negative quantity, so it cannot pass unseen).
QMap<int, double> sunucudakiSepet(int port)
{
    Sunucu s(port, kBayi);
    DatasetResult sepet = s->SepetVer2(1);
    QMap<int, double> out;
    for (int r = 0; r < sepet->RecordCount(); ++r) {
        const int stokno = int(deger(*sepet, r, u"STOKNO"));
        out[stokno] = out.contains(stokno) ? -1 : deger(*sepet, r, u"MIKTAR");
    }
    return out;
}

void ekleVeOnayla(Thizlisiparis *p)
{
    MesajKaydi mesajlar;
    mesajlar.siradakiYanit(mrYes);
    QTest::mouseClick(bul<QPushButton>(p, "sepeteekletus"), Qt::LeftButton);
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    const GosterilenMesaj soru = mesajlar.sonMesaj();
    QVERIFY2(soru.metin.contains(QStringLiteral("Onaylıyor musunuz")), qPrintable(soru.metin));
    QVERIFY(soru.dugmeler.contains(mbYes));
    QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul(), 20000);
    QCOMPARE(mesajlar.mesajlar().size(), 1); // the lines' outcomes are in the preview only
}

// One scan as a keyboard-wedge scanner types it: the characters, then Enter.
void okut(QLineEdit *alan, const QString &metin)
{
    QTest::keyClicks(alan, metin);
    QTest::keyClick(alan, Qt::Key_Return);
}

double miktar(Thizlisiparis *p, const QString &kod)
{
    const LocalDataset &on = *p->onizleme()->dataset();
    const int r = kodSatiri(p, kod);
    return r < 0 ? -1 : on.number(r, on.fieldIndex(u"MIKTAR"));
}

// The preview in its order, a line as "code|quantity|state".
QStringList onizlemeSatirlari(Thizlisiparis *p)
{
    const LocalDataset &on = *p->onizleme()->dataset();
    QStringList out;
    for (int r = 0; r < on.RecordCount(); ++r)
        out << QStringLiteral("%1|%2|%3")
                   .arg(on.text(r, on.fieldIndex(u"KOD")))
                   .arg(on.number(r, on.fieldIndex(u"MIKTAR")))
                   .arg(on.text(r, on.fieldIndex(u"SONUC")));
    return out;
}

QStringList listeKalemleri(Thizlisiparis *p)
{
    QStringList out;
    for (const ListeKalemi &k : p->listeKalemleri())
        out << QStringLiteral("%1|%2|%3").arg(k.kod).arg(k.miktar).arg(k.not_);
    return out;
}

void yapistirVeOku(Thizlisiparis *p, const QString &liste)
{
    auto *edit = bul<QPlainTextEdit>(p, "listeedit");
    edit->setFocus();
    edit->setPlainText(liste);
    QTest::mouseClick(bul<QPushButton>(p, "okutus"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul(), 20000);
}

} // namespace

class TestHizliSiparis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(
            pencereTestiniHazirla(m_server, std::nullopt, &error, {}, std::chrono::milliseconds(5)),
            qPrintable(error));
        Sunucu s(m_server.port(), kBayi);
        DatasetResult ortak = s->StokAraGetir(QStringLiteral("04152YZZA1"), KopyaVer(s.kayit));
        for (int r = 0; r < ortak->RecordCount(); ++r)
            m_ortak << int(deger(*ortak, r, u"STOK_STOKNO"));
        QCOMPARE(m_ortak.size(), 2);
    }

    void init()
    {
        m_server.control(QStringLiteral("reset"), {});
        Thizlisiparis::setCevapZamanAsimi(20000);
        sunucuyaBagla(m_server.port());
        Sunucu s(m_server.port(), kBayi);
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(s.kayit)), 1);
    }

    // Ten lines with every state; the dealer unticks one, picks one of two matches, confirms.
    // The basket then holds exactly the confirmed lines, the line already in it changed, not
    // doubled; a second press sends nothing.
    void yapistirilanListe()
    {
        {
            Sunucu s(m_server.port(), kBayi);
            QCOMPARE(s->SepetEkle2(KopyaVer(s.kayit), 1, 3, QStringLiteral("DRV-000003"), QString(),
                                   1, 20, 10, 0, s.kayit.Sirano, 0, 0, 0, 0),
                     1);
        }
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        QVERIFY(w->grab().save(ekranDosyasi(QStringLiteral("hizlisiparis-arama.png"))));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            yapistirVeOku(p, QStringLiteral("Parça No;Adet\n"
                                            "DRV-000001;2\n"
                                            "drv 000002;1\n"
                                            "DRV.000004;3\n"
                                            "DRV-000003;5\n"
                                            "04152-YZZA1;2\n"
                                            "YOK-999999;1\n"
                                            "DRV-000005;0\n"
                                            "DRV-000006;2,5\n"
                                            "DRV-000007;1\n"
                                            "DRV-000001;1\n"));
            const QList<QPair<QString, QString>> beklenen{{"DRV-000001", "Bulundu"},
                                                          {"drv 000002", "Bulundu"},
                                                          {"DRV.000004", "Bulundu"},
                                                          {"DRV-000003", "Sepette var"},
                                                          {"04152-YZZA1", "Birden fazla eşleşme"},
                                                          {"YOK-999999", "Bulunamadı"},
                                                          {"DRV-000005", "Hatalı satır"},
                                                          {"DRV-000006", "Hatalı satır"},
                                                          {"DRV-000007", "Bulundu"}};
            QCOMPARE(p->satirSayisi(), beklenen.size());
            for (const auto &[kod, durum] : beklenen)
                QCOMPARE(hucre(p, kod, u"SONUC"), durum);
            const LocalDataset &on = *p->onizleme()->dataset();
            QCOMPARE(
                on.number(kodSatiri(p, QStringLiteral("DRV-000001")), on.fieldIndex(u"MIKTAR")),
                3.0);
            QVERIFY(hucre(p, QStringLiteral("DRV-000001"), u"NOT")
                        .contains(QStringLiteral("11. satırda")));
            QVERIFY(
                hucre(p, QStringLiteral("DRV-000005"), u"NOT").contains(QStringLiteral("sıfır")));
            QVERIFY(!hucre(p, QStringLiteral("DRV-000001"), u"ADI").isEmpty());
            QVERIFY(hucre(p, QStringLiteral("DRV-000003"), u"NOT")
                        .contains(QStringLiteral("5 adet olacak")));

            QVERIFY(p->grab().save(ekranDosyasi(QStringLiteral("hizlisiparis.png"))));
            QCOMPARE(adsizKontroller(p), QStringList());

            // Not confirmed: untick it with a double-click on its "Ekle" cell.
            DataGrid *grid = p->onizleme()->grid();
            ciftTikla(grid, kodSatiri(p, QStringLiteral("DRV-000007")), u"EKLE");
            QCOMPARE(hucre(p, QStringLiteral("DRV-000007"), u"EKLE"), QStringLiteral("0"));

            // The second of the two items with the shared OEM number.
            auto *combo = bul<QComboBox>(p, "eslesmecombo");
            grid->setFocusedRow(kodSatiri(p, QStringLiteral("04152-YZZA1")));
            QVERIFY(combo->isEnabled());
            QCOMPARE(combo->count(), 3);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(hucre(p, QStringLiteral("04152-YZZA1"), u"SONUC"), QStringLiteral("Bulundu"));

            ekleVeOnayla(p);
            for (const char *kod : {"DRV-000001", "drv 000002", "DRV.000004", "04152-YZZA1"})
                QCOMPARE(hucre(p, QString::fromUtf8(kod), u"SONUC"),
                         QStringLiteral("Sepete eklendi"));
            QCOMPARE(hucre(p, QStringLiteral("DRV-000003"), u"SONUC"),
                     QStringLiteral("Sepette değiştirildi"));

            const QMap<int, double> sepet{{1, 3}, {2, 1}, {3, 5}, {4, 3}, {m_ortak.at(1), 2}};
            QCOMPARE(sunucudakiSepet(m_server.port()), sepet);
            // The basket tab was reloaded.
            QTRY_COMPARE(sekmeBasligi(*w, "ssepet"), QStringLiteral("5=Sepet"));

            // A line that is in cannot be ticked again; pressed again, nothing is left to send.
            ciftTikla(grid, kodSatiri(p, QStringLiteral("DRV-000001")), u"EKLE");
            QCOMPARE(hucre(p, QStringLiteral("DRV-000001"), u"EKLE"), QStringLiteral("0"));
            eklenecekSatirYok(p);
            QCOMPARE(sunucudakiSepet(m_server.port()), sepet);
        });
    }

    // The same list from files written by other programs, opened with "Dosya Aç...".
    void dosyadanListe_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::newRow("csv") << "liste.csv";
        QTest::newRow("xls") << "liste.xls";
        QTest::newRow("xlsx") << "liste.xlsx";
    }
    void dosyadanListe()
    {
        QFETCH(QString, ad);
        QTemporaryDir klasor;
        const QString dosya = klasor.filePath(ad);
        const QList<QVariantList> satirlar{
            {QStringLiteral("Ürün Kodu"), QStringLiteral("Miktar")},
            {QStringLiteral("DRV-000010"), 2.0},
            {QStringLiteral("drv-000011"), 1.0},
            {QStringLiteral("YOK-1234"), 1.0},
            {QStringLiteral("04152 YZZA1"), 1.0},
            {QStringLiteral("DRV-000012"), -1.0},
        };
        if (ad.endsWith(QStringLiteral(".csv"))) {
            QFile f(dosya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\xC3\x9Cr\xC3\xBCn Kodu,Miktar\nDRV-000010,2\ndrv-000011,1\nYOK-1234,1\n"
                    "04152 YZZA1,1\nDRV-000012,-1\n");
        } else if (ad.endsWith(QStringLiteral(".xls"))) {
            xlsYaz(dosya, satirlar);
        } else {
            const QString hata =
                xlsxYaz(dosya, QStringLiteral("[['Ürün Kodu', 'Miktar'], ['DRV-000010', 2], "
                                              "['drv-000011', 1], ['YOK-1234', 1],"
                                              " ['04152 YZZA1', 1], ['DRV-000012', -1]]"));
            QVERIFY2(hata.isEmpty(), qPrintable(hata));
        }

        {
            // In the basket already: its line is changed to the file's quantity.
            Sunucu s(m_server.port(), kBayi);
            QCOMPARE(s->SepetEkle2(KopyaVer(s.kayit), 1, 11, QStringLiteral("DRV-000011"),
                                   QString(), 3, 20, 10, 0, s.kayit.Sirano, 0, 0, 0, 0),
                     1);
        }
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            QVERIFY(dosyaSec(
                [&] { QTest::mouseClick(bul<QPushButton>(p, "dosyatus"), Qt::LeftButton); },
                dosya));
            QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul() && p->satirSayisi() == 5, 20000);
            QCOMPARE(hucre(p, QStringLiteral("DRV-000010"), u"SONUC"), QStringLiteral("Bulundu"));
            QCOMPARE(hucre(p, QStringLiteral("drv-000011"), u"SONUC"),
                     QStringLiteral("Sepette var"));
            QCOMPARE(hucre(p, QStringLiteral("YOK-1234"), u"SONUC"), QStringLiteral("Bulunamadı"));
            QCOMPARE(hucre(p, QStringLiteral("04152 YZZA1"), u"SONUC"),
                     QStringLiteral("Birden fazla eşleşme"));
            QCOMPARE(hucre(p, QStringLiteral("DRV-000012"), u"SONUC"),
                     QStringLiteral("Hatalı satır"));
            ekleVeOnayla(p);
            // The line with two matches was never chosen: it is not added.
            QCOMPARE(sunucudakiSepet(m_server.port()), (QMap<int, double>{{10, 2}, {11, 1}}));
        });
    }

    // A file that is not what its name says: the reason, and the preview as it was.
    void bozukDosya()
    {
        QTemporaryDir klasor;
        const QString dosya = klasor.filePath(QStringLiteral("liste.xlsx"));
        {
            QFile f(dosya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("DRV-000001;1\n");
        }
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            MesajKaydi mesajlar;
            p->DosyaOku(dosya);
            QCOMPARE(mesajlar.mesajlar().size(), 1);
            QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("metin dosyası")),
                     qPrintable(mesajlar.sonMesaj().metin));
            QCOMPARE(p->satirSayisi(), 0);
        });
    }

    // The server stops answering searches in the middle: those lines say so, the window stays
    // usable ("İptal" at once, while the server still holds the calls), and "Sepete Ekle" sends
    // only what was found.
    void sunucuCevapVermiyor()
    {
        Thizlisiparis::setCevapZamanAsimi(1500);
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            // Two searches fail with the server's error, then every search hangs.
            yapistirVeOku(p, QStringLiteral("DRV-000021;1\nDRV-000022;1\nDRV-000023;1\n"));
            QCOMPARE(p->satirDurumu(0), Durum::Bulundu);
            m_server.control(QStringLiteral("fault"), {{"operation", "StokAraGetir"},
                                                       {"mode", "error"},
                                                       {"message", "Veritabanı meşgul"},
                                                       {"times", 2}});
            yapistirVeOku(p, QStringLiteral("DRV-000021;1\nDRV-000022;1\nDRV-000023;1\n"));
            int hatali = 0;
            for (int i = 0; i < 3; ++i) {
                if (p->satirDurumu(i) == Durum::Sorgulanamadi) {
                    ++hatali;
                    QVERIFY(hucre(p, QStringLiteral("DRV-00002%1").arg(i + 1), u"NOT")
                                .contains(QStringLiteral("Veritabanı meşgul")));
                }
            }
            QCOMPARE(hatali, 2);

            m_server.control(QStringLiteral("fault"),
                             {{"operation", "StokAraGetir"}, {"mode", "delay"}, {"delayMs", 4000}});
            QString liste;
            for (int i = 30; i < 60; ++i)
                liste += QStringLiteral("DRV-0000%1;1\n").arg(i);
            auto *edit = bul<QPlainTextEdit>(p, "listeedit");
            edit->setPlainText(liste);
            QTest::mouseClick(bul<QPushButton>(p, "okutus"), Qt::LeftButton);
            auto *iptal = bul<QPushButton>(p, "iptaltus");
            QTRY_VERIFY(iptal->isEnabled() && bul<QProgressBar>(p, "ilerleme")->isVisible());
            // The first searches time out one by one ...
            QTRY_VERIFY_WITH_TIMEOUT(p->satirDurumu(0) == Durum::Sorgulanamadi, 5000);
            QVERIFY(p->mesgul());
            // ... and the dealer gives up: the window is usable at once.
            QTest::mouseClick(iptal, Qt::LeftButton);
            QVERIFY(!p->mesgul());
            QVERIFY(bul<QPushButton>(p, "okutus")->isEnabled());
            int iptalEdilen = 0;
            for (int i = 0; i < p->satirSayisi(); ++i) {
                const Durum d = p->satirDurumu(i);
                QVERIFY(d == Durum::Sorgulanamadi || d == Durum::Iptal);
                iptalEdilen += d == Durum::Iptal;
            }
            QVERIFY(iptalEdilen > 0);
            // Nothing was found, so there is nothing to add.
            eklenecekSatirYok(p);
        });
        m_server.control(QStringLiteral("reset"), {});
        QCOMPARE(sunucudakiSepet(m_server.port()), (QMap<int, double>{}));
    }

    // The server refuses one line: it stays to retry, the others are in; the retry sends that
    // line only.
    void reddedilenSatirTekrarDenenir()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            yapistirVeOku(p, QStringLiteral("DRV-000041 2\nDRV-000042 1\nDRV-000043 4\n"));
            m_server.control(QStringLiteral("fault"), {{"operation", "SepetEkle2"},
                                                       {"mode", "error"},
                                                       {"message", "Stok kilitli"},
                                                       {"times", 1}});
            ekleVeOnayla(p);
            QCOMPARE(p->satirDurumu(0), Durum::Eklenemedi);
            QVERIFY(hucre(p, QStringLiteral("DRV-000041"), u"NOT")
                        .contains(QStringLiteral("Stok kilitli")));
            QCOMPARE(hucre(p, QStringLiteral("DRV-000041"), u"EKLE"), QStringLiteral("1"));
            QCOMPARE(sunucudakiSepet(m_server.port()), (QMap<int, double>{{42, 1}, {43, 4}}));
            ekleVeOnayla(p);
            QCOMPARE(p->satirDurumu(0), Durum::Eklendi);
            QCOMPARE(sunucudakiSepet(m_server.port()),
                     (QMap<int, double>{{41, 2}, {42, 1}, {43, 4}}));

            // The preview with its results goes out like every grid.
            QTemporaryDir klasor;
            const QString xls = klasor.filePath(QStringLiteral("onizleme.xls"));
            QVERIFY(dosyaSec(
                [&] { QTest::mouseClick(bul<QPushButton>(p, "exceltus"), Qt::LeftButton); }, xls));
            FreeXlReader oku(xls);
            QVERIFY(oku.ok() && oku.select(0));
            QCOMPARE(oku.dimensions().first, 4u);
            int sonuc = -1, kod = -1;
            for (unsigned short c = 0; c < oku.dimensions().second; ++c) {
                if (oku.text(0, c) == QStringLiteral("Sonuç"))
                    sonuc = c;
                if (oku.text(0, c) == QStringLiteral("Kod"))
                    kod = c;
            }
            QVERIFY(sonuc >= 0 && kod >= 0);
            for (unsigned r = 1; r <= 3; ++r) {
                QCOMPARE(oku.text(r, (unsigned short)sonuc), QStringLiteral("Sepete eklendi"));
                QCOMPARE(oku.text(r, (unsigned short)kod), QStringLiteral("DRV-00004%1").arg(r));
            }
        });
    }

    // A line sent without an answer in time: the server may still store it, so it is left
    // "Belirsiz" and not sent again by a second press; the basket ends with it once.
    void cevapsizSatirIkiKezGonderilmez()
    {
        Thizlisiparis::setCevapZamanAsimi(800);
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            yapistirVeOku(p, QStringLiteral("DRV-000051\t2\nDRV-000052\t1\n"));
            m_server.control(
                QStringLiteral("fault"),
                {{"operation", "SepetEkle2"}, {"mode", "delay"}, {"delayMs", 2500}, {"times", 1}});
            ekleVeOnayla(p);
            QCOMPARE(p->satirDurumu(0), Durum::Belirsiz);
            QCOMPARE(hucre(p, QStringLiteral("DRV-000051"), u"EKLE"), QStringLiteral("0"));
            QCOMPARE(p->satirDurumu(1), Durum::Eklendi);
            eklenecekSatirYok(p);
        });
        // The late call is carried out after all: once.
        QTRY_COMPARE_WITH_TIMEOUT(sunucudakiSepet(m_server.port()),
                                  (QMap<int, double>{{51, 2}, {52, 1}}), 6000);
    }

    // A salesperson acting for account 1: the line goes with the price and rates the item
    // window would start with for that item (the account's own), as the server stores them.
    void saticininListesi()
    {
        GirisliPencere w({QStringLiteral("SATICI-PC-0001"), QStringLiteral("SATICI")},
                         {.cariSecimi = cariSec(1)});
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            yapistirVeOku(p, QStringLiteral("DRV-000002 2"));
            QCOMPARE(p->satirDurumu(0), Durum::Bulundu);
            ekleVeOnayla(p);
            QCOMPARE(p->satirDurumu(0), Durum::Eklendi);
        });
        Sunucu s(m_server.port(), kBayi);
        DatasetResult stok = s->StokAraGetir(QStringLiteral("DRV000002"), KopyaVer(s.kayit));
        const int r = satirBul(*stok, u"STOK_STOKNO", 2);
        QVERIFY(r >= 0);
        DatasetResult sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"BIRIMFIYAT"), deger(*stok, r, u"FIYAT"));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(deger(*sepet, 0, QStringLiteral("INDIRIMORANI%1").arg(i)),
                     deger(*stok, r, QStringLiteral("IND%1").arg(i)));
    }

    // The lines of a past order go into the preview with their codes and quantities; the menu
    // opens the same window.
    void gecmisSiparisSatirlari()
    {
        Sunucu s(m_server.port(), kBayi);
        DatasetResult siparisler = s->OncekiSiparisler(1);
        QVERIFY(siparisler->RecordCount() > 0);
        const int idno = int(deger(*siparisler, 0, u"IDNO"));
        DatasetResult satirlar = s->SiparisAyrintisi2(1, idno);
        QVERIFY(satirlar->RecordCount() > 0);
        QList<HizliSiparisSatiri> liste;
        for (int r = 0; r < satirlar->RecordCount(); ++r)
            liste << HizliSiparisSatiri{satirlar->text(r, satirlar->fieldIndex(u"BARKOD")),
                                        deger(*satirlar, r, u"MIKTAR")};

        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        ModalAnswer acilan([&](QWidget *d) {
            auto *p = qobject_cast<Thizlisiparis *>(d);
            QVERIFY(p);
            p->SiparisSatirlariniYukle(liste);
            QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul(), 20000);
            for (const HizliSiparisSatiri &l : liste) {
                const int r = kodSatiri(p, l.kod);
                QVERIFY2(r >= 0, qPrintable(l.kod));
                QCOMPARE(p->satirDurumu(r), Durum::Bulundu);
            }
            bul<QPushButton>(p, "kapattus")->click();
        });
        bul<QAction>(&*w, "HizliSiparisMenuItem")->trigger();
        QVERIFY(acilan.wasAnswered());
    }

    // "Tekrar Sipariş" in the detail window of a past order on the "Önceki Siparişler" tab:
    // the detail closes, the quick order window opens with the order's codes and quantities,
    // and what the dealer confirms lands in the basket at today's prices.
    void tekrarSiparis()
    {
        Sunucu s(m_server.port(), kBayi);
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(s.kayit)), 1);
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *onceki = bul<ListPage>(&*w, "sonceki");
        bul<QTabWidget>(&*w, "sPageControl1")->setCurrentWidget(onceki);
        QTRY_VERIFY_WITH_TIMEOUT(!onceki->isLoading() && onceki->dataset()->RecordCount() > 0,
                                 10000);
        const int idno = int(deger(*onceki->dataset(), 0, u"IDNO"));
        DatasetResult satirlar = s->SiparisAyrintisi2(1, idno);
        QVERIFY(satirlar->RecordCount() > 0);
        QMap<QString, double> beklenen; // code -> quantity
        for (int r = 0; r < satirlar->RecordCount(); ++r)
            beklenen[satirlar->text(r, satirlar->fieldIndex(u"BARKOD"))] +=
                deger(*satirlar, r, u"MIKTAR");

        bool ayrintidaydi = false;
        QMap<QString, double> onizleme;
        ModalAnswer pencereler(
            [&](QWidget *d) {
                if (d->inherits("dorava::Tayrinti_siparis")) {
                    ayrintidaydi = true;
                    bul<QPushButton>(d, "TekrarSiparis")->click();
                    return;
                }
                auto *p = qobject_cast<Thizlisiparis *>(d);
                QVERIFY(p);
                QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul(), 20000);
                for (auto it = beklenen.cbegin(); it != beklenen.cend(); ++it) {
                    const int r = kodSatiri(p, it.key());
                    QVERIFY2(r >= 0, qPrintable(it.key()));
                    QCOMPARE(p->satirDurumu(r), Durum::Bulundu);
                    onizleme[it.key()] = it.value();
                }
                ekleVeOnayla(p);
                bul<QPushButton>(p, "kapattus")->click();
            },
            20000, 2);
        ciftTikla(onceki->grid(), 0, u"TARIH");
        QCOMPARE(pencereler.answeredCount(), 2);
        QVERIFY(ayrintidaydi);
        QCOMPARE(onizleme, beklenen);

        DatasetResult sepet = s->SepetVer2(1);
        QMap<QString, double> sepettekiler;
        for (int r = 0; r < sepet->RecordCount(); ++r)
            sepettekiler[sepet->text(r, sepet->fieldIndex(u"BARKOD"))] +=
                deger(*sepet, r, u"MIKTAR");
        QCOMPARE(sepettekiler, beklenen);
    }

    // A shelf counted with a scanner: 200 scans at a scanner's pace, far faster than the
    // lookups, of 40 items under their part codes, OEM numbers and manufacturer's codes, with a
    // few codes nothing has. Each item ends as one line, where it was first scanned, with as
    // many as it was scanned under any of its codes; each unknown code is one "Bulunamadı" line
    // and every scan of it sounded.
    void okuyucuIleSayim()
    {
        QList<QStringList> urunKodlari; // per item: the codes that name it alone
        QHash<QString, int> kodunUrunu; // code -> stock number
        {
            Sunucu s(m_server.port(), kBayi);
            for (int stokno = 101; stokno <= 140; ++stokno) {
                const QString barkod =
                    QStringLiteral("DRV-%1").arg(stokno, 6, 10, QLatin1Char('0'));
                DatasetResult stok = s->StokAraGetir(AramaMetni(barkod), KopyaVer(s.kayit));
                const int r = satirBul(*stok, u"STOK_STOKNO", stokno);
                QVERIFY2(r >= 0, qPrintable(barkod));
                QStringList kodlar{barkod};
                for (QStringView alan : {u"OEM1", u"URETICIKODU"}) {
                    const QString kod = stok->text(r, stok->fieldIndex(alan));
                    DatasetResult bulunan = s->StokAraGetir(AramaMetni(kod), KopyaVer(s.kayit));
                    const QList<int> es = KodEslesenSatirlar(kod, *bulunan);
                    if (es.size() == 1 && deger(*bulunan, es[0], u"STOK_STOKNO") == stokno)
                        kodlar << kod;
                }
                for (const QString &kod : kodlar)
                    kodunUrunu.insert(kod, stokno);
                urunKodlari << kodlar;
            }
        }
        const QStringList yoklar{QStringLiteral("YOK-000001"), QStringLiteral("YOK-000002"),
                                 QStringLiteral("YOK-000003")};
        QRandomGenerator rnd(20240917);
        QStringList taramalar;
        int bilinmeyen = 0;
        for (int n = 0; n < 200; ++n) {
            if (n % 37 == 11) {
                taramalar << yoklar[rnd.bounded(int(yoklar.size()))];
                ++bilinmeyen;
            } else {
                const QStringList &kodlar = urunKodlari[rnd.bounded(int(urunKodlari.size()))];
                taramalar << kodlar[rnd.bounded(int(kodlar.size()))];
            }
        }
        // What the preview must end as: an item (or an unknown code) per line, by first scan.
        QStringList sira;               // the first code of each line
        QHash<QString, QString> ilkKod; // item or unknown code -> its line's first code
        QHash<QString, int> sayi;
        for (const QString &kod : taramalar) {
            const QString anahtar =
                kodunUrunu.contains(kod) ? QString::number(kodunUrunu.value(kod)) : kod;
            if (!ilkKod.contains(anahtar)) {
                ilkKod.insert(anahtar, kod);
                sira << kod;
            }
            ++sayi[ilkKod.value(anahtar)];
        }
        QStringList beklenen, kalemler;
        for (const QString &kod : sira) {
            const QString sonuc =
                yoklar.contains(kod) ? QStringLiteral("Bulunamadı") : QStringLiteral("Bulundu");
            beklenen << QStringLiteral("%1|%2|%3").arg(kod).arg(sayi.value(kod)).arg(sonuc);
            kalemler << QStringLiteral("%1|%2|").arg(kod).arg(sayi.value(kod));
        }

        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            auto *alan = bul<QLineEdit>(p, "okuyucuedit");
            alan->setFocus();
            w.platform.sounds.clear();
            for (const QString &kod : taramalar) {
                okut(alan, kod);
                QCOMPARE(alan->text(), QString()); // ready for the next scan at once
                QTest::qWait(5);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul(), 30000);
            QCOMPARE(onizlemeSatirlari(p), beklenen);
            QCOMPARE(w.platform.sounds.size(), bilinmeyen);
            QCOMPARE(w.platform.sounds.count(SystemSound::Warning), bilinmeyen);
            // "Listeye Kaydet" gets the same lines.
            QVERIFY(bul<QPushButton>(p, "listeyekaydettus")->isEnabled());
            QCOMPARE(listeKalemleri(p), kalemler);
        });
    }

    // "*N" gives the last scanned line its quantity; anything else after "*" changes nothing
    // and sounds. A scan of a code already in a pasted list adds to that line.
    void okuyucuMiktari()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        pencereyleCalis(*w, [&](Thizlisiparis *p) {
            yapistirVeOku(p, QStringLiteral("DRV-000064;3\nDRV-000065;0\n"));
            auto *alan = bul<QLineEdit>(p, "okuyucuedit");
            auto *durum = bul<QLabel>(p, "okuyucudurum");
            QList<SystemSound> &sesler = w.platform.sounds;
            sesler.clear();

            okut(alan, QStringLiteral("*5")); // nothing scanned yet
            QCOMPARE(sesler.size(), 1);
            QCOMPARE(miktar(p, QStringLiteral("DRV-000064")), 3.0);

            okut(alan, QStringLiteral("drv.000064")); // the pasted line's code, written otherwise
            QVERIFY(!p->mesgul());                    // known already: no lookup
            QCOMPARE(miktar(p, QStringLiteral("DRV-000064")), 4.0);
            QCOMPARE(durum->text(), QStringLiteral("DRV-000064: 4 adet"));

            okut(alan, QStringLiteral("DRV-000061"));
            okut(alan, QStringLiteral("DRV-000062"));
            okut(alan, QStringLiteral("*12")); // while its lookup is on its way
            QTRY_VERIFY_WITH_TIMEOUT(!p->mesgul(), 20000);
            QCOMPARE(miktar(p, QStringLiteral("DRV-000061")), 1.0);
            QCOMPARE(miktar(p, QStringLiteral("DRV-000062")), 12.0);
            QCOMPARE(durum->text(), QStringLiteral("DRV-000062: 12 adet"));

            for (const char *kotu : {"*x", "*0", "*2,5", "*10001", "*"}) {
                const qsizetype once = sesler.size();
                okut(alan, QString::fromLatin1(kotu));
                QCOMPARE(sesler.size(), once + 1);
                QVERIFY2(durum->text().startsWith(QStringLiteral("Miktar değiştirilmedi")),
                         qPrintable(durum->text()));
                QCOMPARE(miktar(p, QStringLiteral("DRV-000062")), 12.0);
            }
            QCOMPARE(sesler.count(SystemSound::Warning), sesler.size());

            okut(alan, QStringLiteral("DRV-000061"));
            okut(alan, QStringLiteral("*3"));
            QCOMPARE(miktar(p, QStringLiteral("DRV-000061")), 3.0);
            QCOMPARE(miktar(p, QStringLiteral("DRV-000062")), 12.0);
            // The wrong pasted line is left out of a saved list.
            QCOMPARE(listeKalemleri(p),
                     (QStringList{"DRV-000064|4|", "DRV-000061|3|", "DRV-000062|12|"}));
        });
    }

    // A candidate's brand is what the preview and the match list show: as the stock grid shows
    // the server's cell, in the user's locale, even when the server sent a number. The code
    // SepetEkle2 sends stays as it came.
    void adayMarkasiGrididekiGibi()
    {
        const QLocale onceki;
        const auto geriAl = qScopeGuard([&] { QLocale::setDefault(onceki); });
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        LocalDataset stok;
        stok.beginFill({{QStringLiteral("STOK_STOKNO"), FieldType::Integer},
                        {QStringLiteral("BARKOD"), FieldType::Text, 20},
                        {QStringLiteral("MARKA"), FieldType::Float}},
                       1);
        stok.fillInteger(0, 0, 7);
        stok.fillText(0, 1, u"ABC-1.5");
        stok.fillNumber(0, 2, 2.5);
        stok.endFill();
        const QList<Aday> adaylar = AdaylariCikar(stok, QStringLiteral("abc 15"), 0);
        QCOMPARE(adaylar.size(), 1);
        QCOMPARE(adaylar[0].marka, QStringLiteral("2,5"));
        QCOMPARE(adaylar[0].gonderilecek.barkod, QStringLiteral("ABC-1.5"));
    }

private:
    ServerProcess m_server;
    QList<int> m_ortak; // the two items that share an OEM number
};

DORAVA_TEST_MAIN(TestHizliSiparis)
#include "test_hizlisiparis.moc"
