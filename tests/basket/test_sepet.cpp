// The basket tab in the real main window against the demo server: ticking lines, the totals,
// the checks and the confirmation of "Gönder", the order itself, deleting, and a tick the
// server does not store. What the server holds is read over a connection of its own.

#include "basket/radyogrubu.h"
#include "basket/sepetsayfasi.h"
#include "catalogue/stokayarinti.h"
#include "catalogue/stoksayfasi.h"
#include "session/formats.h"
#include "tests/catalogue/katalogfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "tests/xls/freexlreader.h"
#include "ui/baglantiac.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001

// The five totals as a person would add up the server's ticked lines on paper, rounding each
// running sum to the cent.
QStringList kagittaToplam(const LocalDataset &sepet)
{
    double t = 0, i = 0;
    for (int r = 0; r < sepet.RecordCount(); ++r) {
        if (deger(sepet, r, u"SEC") != 1)
            continue;
        t = Yuvarla(t + deger(sepet, r, u"TUTAR"));
        i = Yuvarla(i + deger(sepet, r, u"INDIRIMTUTAR"));
    }
    const double n = Yuvarla(t - i);
    const double v = Yuvarla(n * 1.2) - n;
    QStringList out;
    for (double x : {t, i, n, v, Yuvarla(n + v)})
        out << FormatFloat(kMoneyFormat, x);
    return out;
}

QStringList ekrandakiToplam(QWidget *w)
{
    QStringList out;
    for (const char *n : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
        out << bul<QLabel>(w, n)->text();
    return out;
}


// The texts of the messages shown, in order.
QStringList metinler(const MesajKaydi &kayit)
{
    QStringList out;
    for (const GosterilenMesaj &m : kayit.mesajlar())
        out << m.metin;
    return out;
}

// The marks on the screen against the server's, line by line.
bool isaretlerAyni(const LocalDataset &ekran, const LocalDataset &sunucu)
{
    if (ekran.RecordCount() != sunucu.RecordCount())
        return false;
    for (int r = 0; r < sunucu.RecordCount(); ++r) {
        const int e = satirBul(ekran, u"SIRANO", deger(sunucu, r, u"SIRANO"));
        if (e < 0 || deger(ekran, e, u"SEC") != deger(sunucu, r, u"SEC"))
            return false;
    }
    return true;
}

} // namespace

class TestSepet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(
            pencereTestiniHazirla(m_server, std::nullopt, &error, {}, std::chrono::milliseconds(5)),
            qPrintable(error));
    }

    void init()
    {
        m_server.control(QStringLiteral("reset"), {});
        sunucuyaBagla(m_server.port());
        Sunucu s(m_server.port(), kBayi);
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(s.kayit)), 1);
    }

    // Two items go in through the item window; one of them is unticked on the basket tab. The
    // totals are those of the ticked line as the server holds it; the order takes that line
    // only, after each missing choice has been asked for in turn.
    void toplamlarVeSiparis()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 1, 2);
        sepeteKoy(*w, 2, 1);
        auto *sayfa = sepetiAc(*w);
        Sunucu s(m_server.port(), kBayi);
        DatasetResult sunucu = s->SepetVer2(1);
        QCOMPARE(sunucu->RecordCount(), 2);
        QCOMPARE(sekmeBasligi(*w, "ssepet"), QStringLiteral("2=Sepet"));

        // Untick the second item's line with a double-click on its "Seç" cell.
        const LocalDataset &sepet = *sayfa->dataset();
        const int ikinci = satirBul(sepet, u"STOKNO", 2);
        ciftTikla(sayfa->grid(), ikinci, u"SEC");
        sunucu = s->SepetVer2(1);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 2), u"SEC"), 0.0);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 1), u"SEC"), 1.0);
        QVERIFY(isaretlerAyni(sepet, *sunucu));
        QCOMPARE(ekrandakiToplam(sayfa), kagittaToplam(*sunucu));

        auto *aciklama = bul<QPlainTextEdit>(sayfa, "aciklamagir");
        const QString not_ = QStringLiteral("Öğleden önce \"acil\" 🚚");
        aciklama->setPlainText(not_);
        auto *gonder = bul<QPushButton>(sayfa, "Button1");
        auto *teslim = bul<RadyoGrubu>(sayfa, "teslimbox");
        QCOMPARE(teslim->ItemIndex(), 1); // the second option is preselected
        teslim->setItemIndex(-1);
        const auto sor = [&](const QString &beklenen) {
            MesajKaydi kayit;
            QTest::mouseClick(gonder, Qt::LeftButton);
            QCOMPARE(kayit.mesajlar().size(), 1);
            QCOMPARE(kayit.sonMesaj().baslik, QStringLiteral("Uyarı"));
            QCOMPARE(kayit.sonMesaj().metin, beklenen);
        };
        sor(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        QTest::mouseClick(secenek(sayfa, "teslimbox", QStringLiteral("Kargo ile Gönderim")),
                          Qt::LeftButton);
        sor(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        QTest::mouseClick(secenek(sayfa, "boxkargo", QStringLiteral("Alıcı Ödemeli")),
                          Qt::LeftButton);
        auto *kargocombo = bul<QComboBox>(sayfa, "kargocombo");
        QCOMPARE(kargocombo->count(), 4); // the blank, then the three companies of the type
        sor(QStringLiteral("Lütfen Kargo  Seçiniz !"));
        QTRY_COMPARE(w->focusWidget(), kargocombo);
        kargocombo->setCurrentIndex(kargocombo->findText(QStringLiteral("ARAS KARGO")));
        QCOMPARE(bul<QLabel>(sayfa, "uyarikargo")->text(),
                 QStringLiteral("Büyük hacimli parçalarda desi ücreti alıcıya aittir."));
        QVERIFY(w->grab().save(ekranDosyasi(QStringLiteral("sepet.png"))));

        const int oncekiSiparis = s->OncekiSiparisler(1)->RecordCount();
        QString ozet;
        {
            MesajKaydi kayit;
            ModalAnswer hayir([&](QWidget *d) {
                ozet = bul<QLabel>(d, "Label2")->text();
                pressButton(d, QStringLiteral("Hayır"));
            });
            QTest::mouseClick(gonder, Qt::LeftButton);
            QVERIFY(hayir.wasAnswered());
            QCOMPARE(hayir.caption(), QStringLiteral("Sipariş Onay"));
            QVERIFY(kayit.mesajlar().isEmpty());
        }
        QCOMPARE(ozet.split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("Kullanıcı: DEMO"),
                              QStringLiteral("Cari     : ") + s.kayit.CariAdi,
                              QStringLiteral("Teslim   : Kargo ile Gönderim"),
                              QStringLiteral("Kargo    : Alıcı Ödemeli"),
                              QStringLiteral("Tutar    : ") + kagittaToplam(*sunucu).value(4),
                              QStringLiteral("Kargo    : ARAS KARGO"),
                              QStringLiteral("Açıklama : ") + not_}));
        QCOMPARE(s->OncekiSiparisler(1)->RecordCount(), oncekiSiparis);
        QCOMPARE(aciklama->toPlainText(), not_);

        // "Evet", pressed twice before the window is gone, sends one order.
        {
            MesajKaydi kayit;
            ModalAnswer evet(
                [&](QWidget *d) {
                    QVERIFY(d->grab().save(ekranDosyasi(QStringLiteral("onaysip.png"))));
                    auto *e = bul<QPushButton>(d, "Evet");
                    e->click();
                    e->click();
                },
                10000);
            QTest::mouseClick(gonder, Qt::LeftButton);
            QVERIFY(evet.wasAnswered());
            QCOMPARE(evet.caption(), QStringLiteral("Sipariş Onay"));
            QCOMPARE(metinler(kayit), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});
            QCOMPARE(kayit.sonMesaj().baslik, QStringLiteral("Bilgi"));
        }
        QCOMPARE(s->OncekiSiparisler(1)->RecordCount(), oncekiSiparis + 1);
        sunucu = s->SepetVer2(1);
        QCOMPARE(sunucu->RecordCount(), 1);
        QCOMPARE(deger(*sunucu, 0, u"STOKNO"), 2.0);
        QCOMPARE(sayfa->dataset()->RecordCount(), 1);
        QVERIFY(aciklama->toPlainText().isEmpty());
        QVERIFY(gonder->isEnabled());

        // Nothing ticked: nothing to send.
        MesajKaydi yok;
        QTest::mouseClick(gonder, Qt::LeftButton);
        QCOMPARE(metinler(yok), QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
        QCOMPARE(ekrandakiToplam(sayfa), QStringList(5, FormatFloat(kMoneyFormat, 0)));
    }

    // "Hepsini Sil" answered "Hayır" deletes nothing; "Satır Sil" and "Hepsini Sil" answered
    // "Evet" say so only when the reloaded basket shows it.
    void silme()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 1, 1);
        sepeteKoy(*w, 2, 1);
        sepeteKoy(*w, 3, 1);
        auto *sayfa = sepetiAc(*w);
        Sunucu s(m_server.port(), kBayi);
        QAction *hepsiniSil =
            sayfa->satirMenusu()->findChild<QAction *>(QStringLiteral("HepsiniSil1"));
        QAction *satirSil = sayfa->satirMenusu()->findChild<QAction *>(QStringLiteral("SatrSil1"));

        {
            MesajKaydi hayir;
            hayir.siradakiYanit(mrNo);
            hepsiniSil->trigger();
            QCOMPARE(hayir.mesajlar().size(), 1);
            QCOMPARE(hayir.sonMesaj().baslik, QStringLiteral("Soru"));
            QCOMPARE(hayir.sonMesaj().metin, QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "));
            QCOMPARE(hayir.sonMesaj().varsayilan, int(mbNo));
            QCOMPARE(s->SepetVer2(1)->RecordCount(), 3);
        }

        const int ikinci = satirBul(*sayfa->dataset(), u"STOKNO", 2);
        QTest::mouseClick(sayfa->grid()->view()->viewport(), Qt::LeftButton, {},
                          hucre(sayfa->grid(), ikinci, u"STOKADI"));
        {
            MesajKaydi satir;
            satir.siradakiYanit(mrYes);
            satirSil->trigger();
            QCOMPARE(metinler(satir), (QStringList{QStringLiteral("Satırı silmek istiyor musunuz "),
                                                   QStringLiteral("Satır silindi !")}));
        }
        DatasetResult sunucu = s->SepetVer2(1);
        QCOMPARE(sunucu->RecordCount(), 2);
        QCOMPARE(satirBul(*sunucu, u"STOKNO", 2), -1);
        QCOMPARE(sekmeBasligi(*w, "ssepet"), QStringLiteral("2=Sepet"));

        {
            MesajKaydi hepsi;
            hepsi.siradakiYanit(mrYes);
            hepsiniSil->trigger();
            QCOMPARE(hepsi.mesajlar().size(), 2);
            QCOMPARE(hepsi.sonMesaj().metin, QStringLiteral("Sepet Silindi !"));
        }
        QCOMPARE(s->SepetVer2(1)->RecordCount(), 0);
        QCOMPARE(sekmeBasligi(*w, "ssepet"), QStringLiteral("0=Sepet"));

        // An empty basket: not even the question.
        MesajKaydi hic;
        hepsiniSil->trigger();
        QVERIFY(hic.mesajlar().isEmpty());
    }

    // A double-click on any cell but "Seç", and "Satır Değiştir", open the item window for the
    // line with its quantity; the change reaches the server and the totals follow it.
    // "Excel Kaydet" writes the lines as they are shown.
    void satirDegistirVeExcel()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 4, 2);
        sepeteKoy(*w, 5, 1);
        auto *sayfa = sepetiAc(*w);
        Sunucu s(m_server.port(), kBayi);
        const int satir = satirBul(*sayfa->dataset(), u"STOKNO", 4);
        const auto miktarYap = [](const QString &yeni, QString *onceki) {
            return [yeni, onceki](QWidget *d) {
                *onceki = bul<QAbstractSpinBox>(d, "adet")->text();
                auto *kutu = bul<QAbstractSpinBox>(d, "adet");
                kutu->setFocus();
                kutu->selectAll();
                QTest::keyClicks(kutu, yeni);
                QTest::keyClick(kutu, Qt::Key_Return);
            };
        };
        QString onceki;
        ModalAnswer cift(miktarYap(QStringLiteral("6"), &onceki));
        ciftTikla(sayfa->grid(), satir, u"STOKADI");
        QVERIFY(cift.wasAnswered());
        QCOMPARE(onceki, QStringLiteral("2"));
        DatasetResult sunucu = s->SepetVer2(1);
        QCOMPARE(sunucu->RecordCount(), 2);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 4), u"MIKTAR"), 6.0);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 4), u"SEC"), 1.0);
        QCOMPARE(ekrandakiToplam(sayfa), kagittaToplam(*sunucu));

        ModalAnswer menu(miktarYap(QStringLiteral("7"), &onceki));
        const int bes = satirBul(*sayfa->dataset(), u"STOKNO", 5);
        QTest::mouseClick(sayfa->grid()->view()->viewport(), Qt::LeftButton, {},
                          hucre(sayfa->grid(), bes, u"BARKOD"));
        sayfa->satirMenusu()->findChild<QAction *>(QStringLiteral("Deitir1"))->trigger();
        QVERIFY(menu.wasAnswered());
        QCOMPARE(onceki, QStringLiteral("1"));
        sunucu = s->SepetVer2(1);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 5), u"MIKTAR"), 7.0);
        QCOMPARE(ekrandakiToplam(sayfa), kagittaToplam(*sunucu));

        QTemporaryDir klasor;
        const QString dosya = klasor.filePath(QStringLiteral("sepet.xls"));
        ModalAnswer kaydet([&](QWidget *d) { chooseFile(d, dosya); });
        QTest::mouseClick(bul<QPushButton>(sayfa, "Button2"), Qt::LeftButton);
        QVERIFY(kaydet.wasAnswered());
        FreeXlReader xls(dosya);
        QVERIFY(xls.ok() && xls.select(0));
        QCOMPARE(xls.dimensions().first, 3u); // the header and the two lines
        QCOMPARE(xls.cell(0, 0).value.toString(), QStringLiteral("Seç"));
    }

    // A mark the server does not store is taken back on the screen, for one line and for
    // "Hepsini Seç": the screen's marks and totals stay the server's.
    void secimKaydedilemez_data()
    {
        QTest::addColumn<QString>("bozulma");
        QTest::newRow("server error") << "error";
        QTest::newRow("unreadable answer") << "malformed";
    }

    void secimKaydedilemez()
    {
        QFETCH(QString, bozulma);
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 1, 1);
        sepeteKoy(*w, 2, 3);
        auto *sayfa = sepetiAc(*w);
        Sunucu s(m_server.port(), kBayi);
        const QStringList once = ekrandakiToplam(sayfa);

        m_server.control(QStringLiteral("fault"), {{"operation", "SepetSecimGuncelle"},
                                                   {"mode", bozulma},
                                                   {"message", "Seçim kaydedilemedi"},
                                                   {"times", 1}});
        const int ilk = satirBul(*sayfa->dataset(), u"STOKNO", 1);
        {
            MesajKaydi hata;
            ciftTikla(sayfa->grid(), ilk, u"SEC");
            QCOMPARE(hata.mesajlar().size(), 1);
        }
        DatasetResult sunucu = s->SepetVer2(1);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 1), u"SEC"), 1.0);
        QVERIFY(isaretlerAyni(*sayfa->dataset(), *sunucu));
        QCOMPARE(ekrandakiToplam(sayfa), once);

        // "Seçimleri Kaldır" whose first call fails: nothing is unticked anywhere.
        m_server.control(QStringLiteral("fault"), {{"operation", "SepetSecimGuncelle"},
                                                   {"mode", bozulma},
                                                   {"message", "Seçim kaydedilemedi"},
                                                   {"times", 1}});
        {
            MesajKaydi hata;
            QTest::mouseClick(bul<QPushButton>(sayfa, "Button5"), Qt::LeftButton);
            QCOMPARE(hata.mesajlar().size(), 1);
        }
        sunucu = s->SepetVer2(1);
        QVERIFY(isaretlerAyni(*sayfa->dataset(), *sunucu));
        QCOMPARE(ekrandakiToplam(sayfa), kagittaToplam(*sunucu));

        // Without a fault it goes through for every line, and focus returns to the search box.
        QTest::mouseClick(bul<QPushButton>(sayfa, "Button5"), Qt::LeftButton);
        sunucu = s->SepetVer2(1);
        QCOMPARE(deger(*sunucu, 0, u"SEC") + deger(*sunucu, 1, u"SEC"), 0.0);
        QVERIFY(isaretlerAyni(*sayfa->dataset(), *sunucu));
        QCOMPARE(ekrandakiToplam(sayfa), QStringList(5, FormatFloat(kMoneyFormat, 0)));
        QTRY_COMPARE(w->focusWidget(), bul(&*w, "araedit"));
    }

    // A slow server never freezes the window. "Seçimleri Kaldır" waits for the server, which
    // holds each answer back: meanwhile the event loop keeps serving timers and paints, and a
    // click on "Hepsini Seç" is dropped, neither run in the middle nor queued behind (the lines
    // end unticked). Afterwards the window is as the server holds it.
    void yavasSunucudaPencereDonmaz()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 1, 1);
        sepeteKoy(*w, 2, 1);
        auto *sayfa = sepetiAc(*w);
        m_server.control(QStringLiteral("fault"), {{"operation", "SepetSecimGuncelle"},
                                                   {"mode", "delay"},
                                                   {"delayMs", 700},
                                                   {"times", 2}});
        int tikler = 0;
        int boyamalar = 0;
        QTimer saat;
        QObject::connect(&saat, &QTimer::timeout, [&] {
            ++tikler;
            sayfa->grid()->view()->viewport()->update();
        });
        struct BoyamaSayaci : QObject {
            int *sayi;
            explicit BoyamaSayaci(int *s) : sayi(s) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*sayi;
                return false;
            }
        } sayac(&boyamalar);
        sayfa->grid()->view()->viewport()->installEventFilter(&sayac);
        auto *kaldir = bul<QPushButton>(sayfa, "Button5");
        auto *sec = bul<QPushButton>(sayfa, "Button4");
        // The second click comes while the first one's calls are still waiting.
        QTimer::singleShot(300, [&] { QTest::mouseClick(sec, Qt::LeftButton); });
        saat.start(20);
        QElapsedTimer sure;
        sure.start();
        QTest::mouseClick(kaldir, Qt::LeftButton);
        const qint64 bekleme = sure.elapsed();
        saat.stop();
        QVERIFY2(bekleme >= 1200, qPrintable(QString::number(bekleme))); // it did wait
        // A frozen window would have served none; a responsive one serves them every 20 ms.
        QVERIFY2(tikler >= 10, qPrintable(QString::number(tikler)));
        QVERIFY2(boyamalar >= 5, qPrintable(QString::number(boyamalar)));
        QTest::qWait(200);
        Sunucu s(m_server.port(), kBayi);
        DatasetResult sunucu = s->SepetVer2(1);
        QVERIFY(isaretlerAyni(*sayfa->dataset(), *sunucu));
        QCOMPARE(deger(*sunucu, 0, u"SEC") + deger(*sunucu, 1, u"SEC"), 0.0);
    }

    // What the dealer types as the quantity of a basket line is taken as typed or refused with a
    // message, the window staying open with the text: never read as another number.
    void miktarYazildigiGibi()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 3, 4);
        auto *sayfa = sepetiAc(*w);
        Sunucu s(m_server.port(), kBayi);
        const int satir = satirBul(*sayfa->dataset(), u"STOKNO", 3);
        struct Deneme {
            QString yazilan;
            bool enter; // confirmed with Enter in the box; otherwise "Sipariş ekle" clicked
            QString mesaj;
        };
        const QString aralik = QStringLiteral("Lütfen 1 ile 10000 arasında bir adet giriniz !");
        const QList<Deneme> denemeler{
            {QStringLiteral("2,5"), true, QStringLiteral("\"2,5\" geçerli bir adet değil")},
            {QStringLiteral("-3"), true, aralik},
            {QStringLiteral("99999999"), true, aralik},
            {QStringLiteral("abc"), false, QStringLiteral("\"abc\" geçerli bir adet değil")},
            {QStringLiteral("0"), false, aralik},
            {QStringLiteral("0"), true, aralik},
        };
        QStringList sorunlar;
        ModalAnswer pencere([&](QWidget *d) {
            auto *kutu = bul<QAbstractSpinBox>(d, "adet");
            for (const Deneme &deneme : denemeler) {
                kutu->setFocus();
                kutu->selectAll();
                QTest::keyClicks(kutu, deneme.yazilan);
                MesajKaydi uyari;
                if (deneme.enter)
                    QTest::keyClick(kutu, Qt::Key_Return);
                else
                    QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
                if (uyari.mesajlar().size() != 1 ||
                    !uyari.sonMesaj().metin.startsWith(deneme.mesaj) || !d->isVisible() ||
                    kutu->text() != deneme.yazilan)
                    sorunlar << deneme.yazilan + QStringLiteral(": ") + metinler(uyari).join(u'/') +
                                    u'|' + kutu->text();
            }
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus2"), Qt::LeftButton);
        });
        ciftTikla(sayfa->grid(), satir, u"STOKADI");
        QVERIFY(pencere.wasAnswered());
        QVERIFY2(sorunlar.isEmpty(), qPrintable(sorunlar.join(u'\n')));
        DatasetResult sunucu = s->SepetVer2(1);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 3), u"MIKTAR"), 4.0);

        // A quantity that is one goes through exactly as typed, with the mouse as with Enter.
        ModalAnswer dogru([&](QWidget *d) {
            auto *kutu = bul<QAbstractSpinBox>(d, "adet");
            kutu->setFocus();
            kutu->selectAll();
            QTest::keyClicks(kutu, QStringLiteral("12"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        ciftTikla(sayfa->grid(), satirBul(*sayfa->dataset(), u"STOKNO", 3), u"STOKADI");
        QVERIFY(dogru.wasAnswered());
        sunucu = s->SepetVer2(1);
        QCOMPARE(deger(*sunucu, satirBul(*sunucu, u"STOKNO", 3), u"MIKTAR"), 12.0);
    }

    // "Gönder" when the order cannot go, or its answer does not come back: one message each
    // time, the basket as the server holds it, and never a second order for the same lines.
    void siparisGonderilemez_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("mesaj");   // how the one message starts
        QTest::addColumn<bool>("kaydedildi"); // the server placed the order all the same
        const QString hata = QStringLiteral("Sipariş Göndermede Hata");
        QTest::newRow("server unreachable") << "unreachable" << hata << false;
        QTest::newRow("server error") << "error" << hata << false;
        QTest::newRow("server answers false") << "false" << hata << false;
        QTest::newRow("no answer after the order was stored")
            << "timeout"
            << "Sunucudan yanıt alınamadı; siparişiniz kaydedilmiş olabilir." << true;
    }

    void siparisGonderilemez()
    {
        QFETCH(QString, durum);
        QFETCH(QString, mesaj);
        QFETCH(bool, kaydedildi);
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        sepeteKoy(*w, 1, 2);
        sepeteKoy(*w, 2, 1);
        auto *sayfa = sepetiAc(*w);
        Sunucu s(m_server.port(), kBayi);
        gondermeyeHazirla(sayfa);
        auto *aciklama = bul<QPlainTextEdit>(sayfa, "aciklamagir");
        aciklama->setPlainText(QStringLiteral("Acil"));
        const int siparisler = s->OncekiSiparisler(1)->RecordCount();
        const DatasetResult once = s->SepetVer2(1);
        const int ekrandaOnce = sayfa->dataset()->RecordCount();

        ConnectionSettings &ayar = w->oturum().bagc().Params;
        const ConnectionSettings eski = ayar;
        QTcpServer kapali;
        if (durum == "unreachable") {
            QVERIFY(kapali.listen(QHostAddress::LocalHost));
            ayar.Port = kapali.serverPort();
            kapali.close(); // nobody listens there now
        } else if (durum == "error") {
            m_server.control(QStringLiteral("fault"), {{"operation", "SiparisKaydet"},
                                                       {"mode", "error"},
                                                       {"message", "Sipariş servisi bakımda"}});
        } else if (durum == "false") {
            // Another program of the dealer unticked the lines: the server has nothing to order.
            for (int r = 0; r < once->RecordCount(); ++r)
                s->SepetSecimGuncelle(int(deger(*once, r, u"SIRANO")), 0);
        } else {
            ayar.CommunicationTimeout = 1500;
            m_server.control(QStringLiteral("fault"), {{"operation", "SiparisKaydet"},
                                                       {"mode", "delay"},
                                                       {"delayMs", 4000},
                                                       {"delayAfter", true},
                                                       {"times", 1}});
        }
        {
            MesajKaydi kayit;
            ModalAnswer onay([](QWidget *d) { pressButton(d, QStringLiteral("Evet")); }, 15000);
            QTest::mouseClick(bul<QPushButton>(sayfa, "Button1"), Qt::LeftButton);
            ayar = eski;
            QVERIFY(onay.wasAnswered());
            QCOMPARE(onay.caption(), QStringLiteral("Sipariş Onay"));
            // The basket read again after an unanswered order could bring a second message
            // for the same failure; it would have come by now.
            QTest::qWait(300);
            QCOMPARE(kayit.mesajlar().size(), 1);
            QVERIFY2(kayit.sonMesaj().metin.startsWith(mesaj), qPrintable(kayit.sonMesaj().metin));
            if (durum == "error")
                QVERIFY(kayit.sonMesaj().metin.contains(QStringLiteral("Sipariş servisi bakımda")));
        }
        QCOMPARE(s->OncekiSiparisler(1)->RecordCount(), siparisler + (kaydedildi ? 1 : 0));

        auto *sekmeler = bul<QTabWidget>(&*w, "sPageControl1");
        if (!kaydedildi) {
            // Nothing placed: the basket, the choices and the note stay for another try.
            QCOMPARE(s->SepetVer2(1)->RecordCount(), once->RecordCount());
            QCOMPARE(sayfa->dataset()->RecordCount(), ekrandaOnce);
            QCOMPARE(aciklama->toPlainText(), QStringLiteral("Acil"));
            QCOMPARE(sekmeler->currentWidget(), static_cast<QWidget *>(sayfa));
            return;
        }
        // Placed without an answer: the previous orders are in front, the basket shows what
        // the server left in it, and another "Gönder" sends nothing again.
        QTRY_COMPARE(sekmeler->currentWidget(), bul(&*w, "sonceki"));
        QCOMPARE(sayfa->dataset()->RecordCount(), s->SepetVer2(1)->RecordCount());
        sekmeler->setCurrentWidget(sayfa);
        sepetiAc(*w);
        MesajKaydi tekrar;
        // Should the confirmation come all the same, "Evet" lets the order count show it.
        ModalAnswer onay([](QWidget *d) { pressButton(d, QStringLiteral("Evet")); }, 1000);
        QTest::mouseClick(bul<QPushButton>(sayfa, "Button1"), Qt::LeftButton);
        QVERIFY(!onay.wasAnswered());
        QCOMPARE(metinler(tekrar), QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
        QCOMPARE(s->OncekiSiparisler(1)->RecordCount(), siparisler + 1);
    }

private:
    // Puts `adet` of the item `stokno` into the basket through the stock tab and the item
    // window, as the dealer does.
    void sepeteKoy(AnaPencere &w, int stokno, int adet)
    {
        auto *stok = bul<StokSayfasi>(&w, "sstoklistesi");
        bul<QTabWidget>(&w, "sPageControl1")->setCurrentWidget(stok);
        aramaYap(bul(&w, "araedit"), QStringLiteral("DRV-%1").arg(stokno, 6, 10, QLatin1Char('0')));
        QTRY_VERIFY(!stok->isLoading() && bul(&w, "araedit")->isEnabled());
        const int satir = satirBul(*stok->dataset(), u"STOK_STOKNO", stokno);
        QVERIFY(satir >= 0);
        ModalAnswer pencere([&](QWidget *d) {
            auto *kutu = bul<QAbstractSpinBox>(d, "adet");
            kutu->setFocus();
            kutu->selectAll();
            QTest::keyClicks(kutu, QString::number(adet));
            QTest::keyClick(kutu, Qt::Key_Return);
        });
        ciftTikla(stok->grid(), satir, u"ADI");
        QVERIFY(pencere.wasAnswered());
    }

    SepetSayfasi *sepetiAc(AnaPencere &w)
    {
        auto *sayfa = bul<SepetSayfasi>(&w, "ssepet");
        bul<QTabWidget>(&w, "sPageControl1")->setCurrentWidget(sayfa);
        // Shown: the basket and the delivery and cargo lists are loaded.
        if (!QTest::qWaitFor([&] { return bul<RadyoGrubu>(sayfa, "boxkargo")->sayi() > 0; }))
            qWarning("the basket tab did not load its lists");
        return sayfa;
    }

    ServerProcess m_server;
};

DORAVA_TEST_MAIN(TestSepet)
#include "test_sepet.moc"
