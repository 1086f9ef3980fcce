// The catalogue in the real main window against the demo server, as a dealer and a
// salesperson use it: searching, the caption's count, the failure path, and putting items into
// the basket or changing their lines through the item window. What the server holds is read
// over a connection of its own.

#include "basket/sepetsayfasi.h"
#include "catalogue/asyncresim.h"
#include "catalogue/resimkutusu.h"
#include "catalogue/sepeteekle.h"
#include "catalogue/stokayarinti.h"
#include "catalogue/stokgrid.h"
#include "catalogue/stoksayfasi.h"
#include "session/settings.h"
#include "tests/catalogue/katalogfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "ui/baglantiac.h"
#include "ui/listpage.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace dorava;
using namespace dorava::test;

namespace {

const DemoKullanicisi kBayi; // the seeded dealer DEMO on DEMO-PC-0001
const DemoKullanicisi kSatici{QStringLiteral("SATICI-PC-0001"), QStringLiteral("SATICI")};

// Overwrites the content of an edit or spin box of the item window with `text`.
void yaz(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    QTest::keyClicks(w, text);
}

bool aramaBitti(AnaPencere &w)
{
    return bul<QLineEdit>(&w, "araedit")->isEnabled() &&
           !bul<StokSayfasi>(&w, "sstoklistesi")->isLoading();
}

} // namespace

class TestKatalog : public QObject {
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
        // Every case starts from an empty basket of account 1.
        Sunucu s(m_server.port(), kBayi);
        QCOMPARE(s->SepetHepsiniSil(KopyaVer(s.kayit)), 1);
    }

    void aramaSayacVeYerlesim()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sayfa = bul<StokSayfasi>(&*w, "sstoklistesi");
        auto *araedit = bul<QLineEdit>(&*w, "araedit");
        QCOMPARE(sekmeBasligi(*w, "sstoklistesi"), QStringLiteral("Stok Listesi"));

        aramaYap(araedit, QStringLiteral("yağ fil"));
        QCOMPARE(araedit->text(), QStringLiteral("YAG FIL"));
        QTRY_VERIFY(aramaBitti(*w));
        Sunucu s(m_server.port(), kBayi);
        const int beklenen =
            s->StokAraGetir(QStringLiteral("YAG FIL"), KopyaVer(s.kayit))->RecordCount();
        QVERIFY(beklenen > 0);
        QCOMPARE(sayfa->dataset()->RecordCount(), beklenen);
        QCOMPARE(sekmeBasligi(*w, "sstoklistesi"),
                 QString::number(beklenen) + QStringLiteral("=Stok Listesi"));
        QCOMPARE(araedit->selectedText(), QStringLiteral("YAG FIL"));
        QCOMPARE(QApplication::focusWidget(), araedit);

        DataGrid *grid = sayfa->grid();
        QTRY_COMPARE(grid->rowHeight(), 40);
        QVERIFY(grid->isColumnVisible(grid->columnIndex(u"NETFIYAT")));
        QVERIFY(w->grab().save(ekranDosyasi(QStringLiteral("stok-genis.png"))));
        w->resize(1100, 800);
        QTRY_COMPARE(grid->rowHeight(), 100);
        QVERIFY(grid->isColumnVisible(grid->columnIndex(kFiyatBilgisiKolonu)));
        QVERIFY(!grid->isColumnVisible(grid->columnIndex(u"NETFIYAT")));
        QVERIFY(w->grab().save(ekranDosyasi(QStringLiteral("stok-dar.png"))));

        // "Temizle" empties the list and the box and returns to it.
        QTest::mouseClick(bul<QToolButton>(&*w, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(sayfa->dataset()->RecordCount(), 0);
        QCOMPARE(sekmeBasligi(*w, "sstoklistesi"), QStringLiteral("Stok Listesi"));
        QVERIFY(araedit->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), araedit);
    }

    // Searches of fewer than three letters are refused before any request: the fault set for
    // the next StokAraGetir is still waiting for the first real search. A server that answers
    // with an error is shown in its own words; an answer that cannot be read is a connection
    // that failed. Either leaves an empty list.
    void kisaAramaVeHata()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        m_server.control(QStringLiteral("fault"), {{"operation", "StokAraGetir"},
                                                   {"mode", "error"},
                                                   {"message", "Arama kilitli"},
                                                   {"times", 1}});
        auto *araedit = bul<QLineEdit>(&*w, "araedit");
        auto *sayfa = bul<StokSayfasi>(&*w, "sstoklistesi");
        auto *tabs = bul<QTabWidget>(&*w, "sPageControl1");
        tabs->setCurrentWidget(bul(&*w, "sonceki"));
        for (const QString &kisa : {QStringLiteral("fi"), QStringLiteral("   fi   ")}) {
            MesajKaydi cevap;
            aramaYap(araedit, kisa);
            QCOMPARE(cevap.mesajlar().size(), 1);
            QCOMPARE(cevap.sonMesaj().baslik, QStringLiteral("Uyarı"));
            QCOMPARE(cevap.sonMesaj().metin, QStringLiteral("Lütfen en az 3 harf giriniz !"));
            QCOMPARE(tabs->currentWidget(), sayfa);
            QVERIFY(!sayfa->isLoading());
        }

        // The search runs in the background: its message comes when it ends.
        {
            MesajKaydi hata;
            aramaYap(araedit, QStringLiteral(" fil"));
            QTRY_VERIFY(aramaBitti(*w));
            QCOMPARE(hata.mesajlar().size(), 1);
            QCOMPARE(hata.sonMesaj().baslik, QStringLiteral("Hata"));
            QCOMPARE(hata.sonMesaj().metin, QStringLiteral("Arama kilitli"));
            QCOMPARE(sayfa->dataset()->RecordCount(), 0);
            QCOMPARE(sekmeBasligi(*w, "sstoklistesi"), QStringLiteral("Stok Listesi"));
        }

        m_server.control(QStringLiteral("fault"),
                         {{"operation", "StokAraGetir"}, {"mode", "malformed"}, {"times", 1}});
        {
            MesajKaydi bozuk;
            aramaYap(araedit, QStringLiteral(" fil"));
            QTRY_VERIFY(aramaBitti(*w));
            QCOMPARE(bozuk.mesajlar().size(), 1);
            QCOMPARE(bozuk.sonMesaj().metin,
                     QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        }

        aramaYap(araedit, QStringLiteral(" fil"));
        QTRY_VERIFY(aramaBitti(*w));
        QVERIFY(sayfa->dataset()->RecordCount() > 0);
    }

    // A dealer double-clicks an item, takes 3, confirms: the line is on the server with the
    // catalogue's price and the account's discounts. The same item again opens that line with
    // its quantity; 5 is sent as a change of the line, not as a second line.
    void bayiSepeteEklerVeDegistirir()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sayfa = bul<StokSayfasi>(&*w, "sstoklistesi");
        aramaYap(bul(&*w, "araedit"), QStringLiteral("DRV-000001"));
        QTRY_VERIFY(aramaBitti(*w));
        const LocalDataset &stok = *sayfa->dataset();
        const int satir = satirBul(stok, u"STOK_STOKNO", 1);
        QVERIFY(satir >= 0);

        bool penceredeydi = false;
        ModalAnswer ekle(
            [&](QWidget *d) {
                auto *p = qobject_cast<Tstokayarinti *>(d);
                if (!p)
                    return;
                penceredeydi = true;
                QCOMPARE(p->windowTitle(), QStringLiteral("Sepete Ekle"));
                QCOMPARE(bul<QLabel>(p, "barkod")->text(), QStringLiteral("DRV-000001"));
                // The server's picture replaced the placeholder; the web site's lies over it.
                QCOMPARE(p->sunucuResmi()->resim().size(), QSize(240, 180));
                QTRY_VERIFY(p->webResmi()->resimVar());
                QVERIFY(bul<QLineEdit>(p, "birimfiyat")->isReadOnly());
                QVERIFY(!bul(p, "GridPanel2")->isVisibleTo(p));
                yaz(bul(p, "adet"), QStringLiteral("3"));
                QVERIFY(p->grab().save(ekranDosyasi(QStringLiteral("stokayarinti.png"))));
                QTest::mouseClick(bul<QPushButton>(p, "ParcaliTus1"), Qt::LeftButton);
            },
            10000);
        ciftTikla(sayfa->grid(), satir, u"ADI");
        QVERIFY(penceredeydi);

        Sunucu s(m_server.port(), kBayi);
        DatasetResult sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"STOKNO"), 1.0);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 3.0);
        QCOMPARE(deger(*sepet, 0, u"BIRIMFIYAT"), deger(stok, satir, u"FIYAT"));
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI1"), deger(stok, satir, u"IND1"));
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI2"), deger(stok, satir, u"IND2"));
        const double sirano = deger(*sepet, 0, u"SIRANO");
        QCOMPARE(sekmeBasligi(*w, "ssepet"), QStringLiteral("1=Sepet"));

        QString onceki;
        ModalAnswer degistir([&](QWidget *d) {
            if (!qobject_cast<Tstokayarinti *>(d))
                return;
            onceki = bul<QAbstractSpinBox>(d, "adet")->text();
            yaz(bul(d, "adet"), QStringLiteral("5"));
            QTest::keyClick(bul(d, "adet"), Qt::Key_Return);
        });
        ciftTikla(sayfa->grid(), satir, u"OEM1");
        QVERIFY(degistir.wasAnswered());
        QCOMPARE(onceki, QStringLiteral("3"));
        sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"SIRANO"), sirano);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 5.0);

        // "Sepete Ekle" of the popup menu opens the same line; "Vazgeç" changes nothing.
        ModalAnswer vazgec([&](QWidget *d) {
            onceki = bul<QAbstractSpinBox>(d, "adet")->text();
            pressButton(d, QStringLiteral("Vazgeç"));
        });
        sayfa->popstok()->findChild<QAction *>(QStringLiteral("S2"))->trigger();
        QVERIFY(vazgec.wasAnswered());
        QCOMPARE(onceki, QStringLiteral("5"));
        QCOMPARE(s->SepetVer2(1)->RecordCount(), 1);
    }

    // A salesperson acting for account 1 gives a price and rates of his own, and the server
    // stores them. A price the server refuses is told plainly and leaves the basket as it was.
    void saticiFiyatVeOranVerir()
    {
        GirisliPencere w(kSatici, {.cariSecimi = cariSec(1)});
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sayfa = bul<StokSayfasi>(&*w, "sstoklistesi");
        aramaYap(bul(&*w, "araedit"), QStringLiteral("DRV-000002"));
        QTRY_VERIFY(aramaBitti(*w));
        const int satir = satirBul(*sayfa->dataset(), u"STOK_STOKNO", 2);
        QVERIFY(satir >= 0);

        ModalAnswer ekle([&](QWidget *d) {
            QVERIFY(!bul<QLineEdit>(d, "birimfiyat")->isReadOnly());
            QVERIFY(bul(d, "GridPanel2")->isVisibleTo(d));
            yaz(bul(d, "adet"), QStringLiteral("2"));
            yaz(bul(d, "birimfiyat"), QStringLiteral("150"));
            yaz(bul(d, "edindirim1"), QStringLiteral("10"));
            yaz(bul(d, "edindirim2"), QStringLiteral("5"));
            yaz(bul(d, "edindirim3"), QStringLiteral("0"));
            yaz(bul(d, "edindirim4"), QStringLiteral("0"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        ciftTikla(sayfa->grid(), satir, u"ADI");
        QVERIFY(ekle.wasAnswered());
        Sunucu s(m_server.port(), kBayi);
        DatasetResult sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"STOKNO"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 2.0);
        QCOMPARE(deger(*sepet, 0, u"BIRIMFIYAT"), 150.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI1"), 10.0);
        QCOMPARE(deger(*sepet, 0, u"INDIRIMORANI2"), 5.0);
        QCOMPARE(deger(*sepet, 0, u"NETTUTAR"), 256.5);

        // A change the server refuses (a price beyond its limit) is told, and the line stays.
        {
            MesajKaydi reddedilen;
            ModalAnswer pencere([&](QWidget *d) {
                QCOMPARE(bul<QAbstractSpinBox>(d, "adet")->text(), QStringLiteral("2"));
                yaz(bul(d, "birimfiyat"), QStringLiteral("2000000000"));
                QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
            });
            ciftTikla(sayfa->grid(), satir, u"ADI");
            QVERIFY(pencere.wasAnswered());
            QCOMPARE(reddedilen.mesajlar().size(), 1);
            QCOMPARE(reddedilen.sonMesaj().metin, QStringLiteral("Sepet satırı değiştirilemedi !"));
        }
        sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"BIRIMFIYAT"), 150.0);

        aramaYap(bul(&*w, "araedit"), QStringLiteral("DRV-000003"));
        QTRY_VERIFY(aramaBitti(*w));
        const int ucuncu = satirBul(*sayfa->dataset(), u"STOK_STOKNO", 3);
        QVERIFY(ucuncu >= 0);
        MesajKaydi cevaplar;
        ModalAnswer pencere([&](QWidget *d) {
            yaz(bul(d, "birimfiyat"), QStringLiteral("2000000000"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        ciftTikla(sayfa->grid(), ucuncu, u"ADI");
        QVERIFY(pencere.wasAnswered());
        QCOMPARE(cevaplar.mesajlar().size(), 1);
        QCOMPARE(cevaplar.sonMesaj().baslik, QStringLiteral("Uyarı"));
        QCOMPARE(cevaplar.sonMesaj().metin, QStringLiteral("Ürün sepete eklenemedi !"));
        QCOMPARE(s->SepetVer2(1)->RecordCount(), 1);
    }

    // The new-items and campaign grids open the same window from their own rows: a salesperson
    // gives a new item's line his own rates, a campaign item only its price; the same campaign
    // item again changes its line.
    void yenilerVeKampanyadan()
    {
        GirisliPencere w(kSatici, {.cariSecimi = cariSec(1)});
        QVERIFY2(w.girdi, qPrintable(w.hata));
        Sunucu s(m_server.port(), kBayi);
        DatasetResult yeniler = s->YenilerVer2(1);
        DatasetResult kampanya = s->KampanyaliVer2(1, 1);
        QVERIFY(yeniler->RecordCount() > 0 && kampanya->RecordCount() > 0);
        int yeniNo = int(deger(*yeniler, 0, u"STOK_STOKNO"));
        for (int r = 0; r < yeniler->RecordCount(); ++r) {
            if (deger(*yeniler, r, u"K") == 0) {
                yeniNo = int(deger(*yeniler, r, u"STOK_STOKNO"));
                break;
            }
        }
        const int kampNo = int(deger(*kampanya, 0, u"STOK_STOKNO"));
        SepetIslemBaglami baglam{w->oturum(), *bul<SepetSayfasi>(&*w, "ssepet"), w.w.get()};

        ModalAnswer yeni([&](QWidget *d) {
            QCOMPARE(bul<QLabel>(d, "Label2")->text(), QStringLiteral("Fiyat:"));
            QVERIFY(
                bul<QLabel>(d, "indirimoran")->text().startsWith(QStringLiteral("İndirim:  % ")));
            QVERIFY(bul(d, "GridPanel2")->isVisibleTo(d));
            yaz(bul(d, "adet"), QStringLiteral("2"));
            yaz(bul(d, "edindirim1"), QStringLiteral("40"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        SepeteEkleVeyaDegistir(baglam, *yeniler, SepetKaynagi::Yeniler, yeniNo);
        QVERIFY(yeni.wasAnswered());
        DatasetResult sepet = s->SepetVer2(1);
        int satir = satirBul(*sepet, u"STOKNO", yeniNo);
        QVERIFY(satir >= 0);
        QCOMPARE(deger(*sepet, satir, u"MIKTAR"), 2.0);
        QCOMPARE(deger(*sepet, satir, u"INDIRIMORANI1"), 40.0);
        QCOMPARE(deger(*sepet, satir, u"BIRIMFIYAT"),
                 deger(*yeniler, satirBul(*yeniler, u"STOK_STOKNO", yeniNo), u"FIYAT"));

        ModalAnswer kamp([&](QWidget *d) {
            QCOMPARE(bul<QLabel>(d, "Label2")->text(), QStringLiteral("Kampanyalı Fiyat:"));
            QVERIFY(!bul(d, "GridPanel2")->isVisibleTo(d));
            yaz(bul(d, "birimfiyat"), QStringLiteral("99.5"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        KampanyadanSepeteEkle(baglam, *kampanya, kampNo);
        QVERIFY(kamp.wasAnswered());
        sepet = s->SepetVer2(1);
        satir = satirBul(*sepet, u"STOKNO", kampNo);
        QVERIFY(satir >= 0);
        QCOMPARE(deger(*sepet, satir, u"BIRIMFIYAT"), 99.5);
        QCOMPARE(deger(*sepet, satir, u"INDIRIMORANI1"), deger(*kampanya, 0, u"IND1"));

        QString onceki;
        ModalAnswer tekrar([&](QWidget *d) {
            onceki = bul<QAbstractSpinBox>(d, "adet")->text();
            yaz(bul(d, "adet"), QStringLiteral("4"));
            QTest::keyClick(bul(d, "adet"), Qt::Key_Return);
        });
        SepeteEkleVeyaDegistir(baglam, *kampanya, SepetKaynagi::Kampanya, kampNo);
        QVERIFY(tekrar.wasAnswered());
        QCOMPARE(onceki, QStringLiteral("1"));
        sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 2);
        QCOMPARE(deger(*sepet, satirBul(*sepet, u"STOKNO", kampNo), u"MIKTAR"), 4.0);
    }

    // A dealer's double-click on the new-items tab and on the campaign tab of the main window:
    // the item window opens for the row clicked, the line reaches the server, and the same item
    // clicked again on the other tab opens its basket line instead of adding a second one.
    void yeniVeKampanyaSekmesindenCiftTik()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sekmeler = bul<QTabWidget>(&*w, "sPageControl1");
        auto *yeniler = bul<ListPage>(&*w, "syeniler");
        sekmeler->setCurrentWidget(yeniler);
        QTRY_VERIFY_WITH_TIMEOUT(!yeniler->isLoading() && yeniler->dataset()->RecordCount() > 0,
                                 10000);
        const LocalDataset &yeniSatirlar = *yeniler->dataset();
        const int satir = yeniSatirlar.RecordCount() - 1; // not the current row
        const double stokno = deger(yeniSatirlar, satir, u"STOK_STOKNO");

        QString barkod;
        ModalAnswer ekle([&](QWidget *d) {
            if (!qobject_cast<Tstokayarinti *>(d))
                return;
            barkod = bul<QLabel>(d, "barkod")->text();
            yaz(bul(d, "adet"), QStringLiteral("2"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        ciftTikla(yeniler->grid(), satir, u"ADI");
        QVERIFY(ekle.wasAnswered());
        QCOMPARE(barkod, yeniSatirlar.text(satir, yeniSatirlar.fieldIndex(u"BARKOD")));

        Sunucu s(m_server.port(), kBayi);
        DatasetResult sepet = s->SepetVer2(1);
        QCOMPARE(sepet->RecordCount(), 1);
        QCOMPARE(deger(*sepet, 0, u"STOKNO"), stokno);
        QCOMPARE(deger(*sepet, 0, u"MIKTAR"), 2.0);

        // The campaign tab: its first item, put into the basket through the same path, then
        // clicked again: the window opens the line with its quantity.
        auto *kampanya = bul<ListPage>(&*w, "skampanyali");
        sekmeler->setCurrentWidget(kampanya);
        QTRY_VERIFY_WITH_TIMEOUT(!kampanya->isLoading() && kampanya->dataset()->RecordCount() > 0,
                                 10000);
        const double kampNo = deger(*kampanya->dataset(), 0, u"STOK_STOKNO");
        ModalAnswer kampEkle([&](QWidget *d) {
            if (!qobject_cast<Tstokayarinti *>(d))
                return;
            yaz(bul(d, "adet"), QStringLiteral("3"));
            QTest::mouseClick(bul<QPushButton>(d, "ParcaliTus1"), Qt::LeftButton);
        });
        ciftTikla(kampanya->grid(), 0, u"ADI");
        QVERIFY(kampEkle.wasAnswered());
        QString onceki;
        ModalAnswer degistir([&](QWidget *d) {
            if (!qobject_cast<Tstokayarinti *>(d))
                return;
            onceki = bul<QAbstractSpinBox>(d, "adet")->text();
            pressButton(d, QStringLiteral("Vazgeç"));
        });
        ciftTikla(kampanya->grid(), 0, u"ADI");
        QVERIFY(degistir.wasAnswered());
        sepet = s->SepetVer2(1);
        const int kampSatiri = satirBul(*sepet, u"STOKNO", kampNo);
        QVERIFY(kampSatiri >= 0);
        QCOMPARE(onceki, QStringLiteral("3"));
        QCOMPARE(sepet->RecordCount(), kampNo == stokno ? 1 : 2);
    }

    // A server picture whose length does not match what was announced: the window opens with
    // its placeholder and without a message.
    void bozukSunucuResmi()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        programSettings().webRoot.clear(); // only the server's picture
        auto *sayfa = bul<StokSayfasi>(&*w, "sstoklistesi");
        aramaYap(bul(&*w, "araedit"), QStringLiteral("DRV-000001"));
        QTRY_VERIFY(aramaBitti(*w));
        m_server.control(QStringLiteral("fault"),
                         {{"operation", "ResimVer5"}, {"mode", "length"}, {"times", 1}});
        QSize resim;
        MesajKaydi kayit;
        ModalAnswer pencere(
            [&](QWidget *d) {
                if (auto *p = qobject_cast<Tstokayarinti *>(d))
                    resim = p->sunucuResmi()->resim().size();
                pressButton(d, QStringLiteral("Vazgeç"));
            },
            2000);
        ciftTikla(sayfa->grid(), satirBul(*sayfa->dataset(), u"STOK_STOKNO", 1), u"ADI");
        QTest::qWait(300); // a message of the picture's own loading would have come by now
        QVERIFY(pencere.wasAnswered());
        QCOMPARE(pencere.caption(), QStringLiteral("Sepete Ekle"));
        QVERIFY(kayit.mesajlar().isEmpty());
        QCOMPARE(resim, QSize(320, 240));
    }

    // "Siparişleri Göster" hands the focused item's stock number on; without a focused row
    // nothing happens.
    void siparisleriGoster()
    {
        GirisliPencere w(kBayi);
        QVERIFY2(w.girdi, qPrintable(w.hata));
        auto *sayfa = bul<StokSayfasi>(&*w, "sstoklistesi");
        QList<int> istenen;
        connect(sayfa, &StokSayfasi::siparisHareketleriIstendi,
                [&](int stokno) { istenen << stokno; });
        QAction *s3 = sayfa->popstok()->findChild<QAction *>(QStringLiteral("S3"));
        QCOMPARE(s3->text(), QStringLiteral("Siparişleri Göster"));
        s3->trigger();
        QVERIFY(istenen.isEmpty());
        aramaYap(bul(&*w, "araedit"), QStringLiteral("DRV-000001"));
        QTRY_VERIFY(aramaBitti(*w));
        const int satir = satirBul(*sayfa->dataset(), u"STOK_STOKNO", 1);
        QTest::mouseClick(sayfa->grid()->view()->viewport(), Qt::LeftButton, {},
                          hucre(sayfa->grid(), satir, u"ADI"));
        // The main window opens the item's order movements for it.
        ModalAnswer hareketler([](QWidget *d) { pressButton(d, QStringLiteral("Kapat")); });
        s3->trigger();
        QVERIFY(hareketler.wasAnswered());
        QCOMPARE(hareketler.caption(), QStringLiteral("Sipariş Hareketleri"));
        QCOMPARE(istenen, QList<int>{1});
    }

private:
    ServerProcess m_server;
};

DORAVA_TEST_MAIN(TestKatalog)
#include "test_katalog.moc"
