// The item window on its own: its design, the amounts it computes as the user types, its keys,
// and what it does with entries that cannot be sent.

#include "catalogue/asyncresim.h"
#include "catalogue/resimkutusu.h"
#include "catalogue/sepeteekle.h"
#include "catalogue/stokayarinti.h"
#include "dataset/localdataset.h"
#include "session/formats.h"
#include "session/settings.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"
#include "ui/adetkutusu.h"
#include "ui/parakutusu.h"

#include <QLabel>
#include <QPushButton>

using namespace dorava;
using namespace dorava::test;

namespace {

StokKalemi kalem(double fiyat, QList<double> oranlar, bool satici = false)
{
    StokKalemi k;
    k.barkod = QStringLiteral("DRV-000042");
    k.adi = QStringLiteral("YAĞ FİLTRESİ CORSA C");
    k.marka = QStringLiteral("BOSCH");
    k.finishkod = QStringLiteral("1 234 567");
    k.model = QStringLiteral("CORSA C");
    k.kdvoran = 20;
    k.birimfiyat = fiyat;
    for (int i = 0; i < 4; ++i)
        k.indirim[i] = oranlar.value(i);
    k.duzenlenebilir = satici;
    k.indirimPaneli = satici;
    return k;
}

// Types `text` over the whole content of `w`, as a user does after selecting it (an empty
// text: the content is deleted).
void uzerineYaz(QWidget *w, const QString &text)
{
    w->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClicks(w, text);
}

} // namespace

class TestStokAyarinti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // No web site: the window's picture control stays off the network.
        programSettings().webRoot.clear();
    }

    // A screen reader can name everything the window shows, for a dealer and for a salesperson
    // (whose window shows the rates too).
    void erisim()
    {
        for (const bool satici : {false, true}) {
            Tstokayarinti w(nullptr, 42);
            StokKalemi k;
            k.barkod = QStringLiteral("DRV-000001");
            k.adi = QStringLiteral("DEBRİYAJ RULMANI");
            k.birimfiyat = 720.7;
            k.adet = 1;
            k.duzenlenebilir = satici;
            k.indirimPaneli = satici;
            w.Doldur(k);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QStringList adsiz = adsizKontroller(&w);
            QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join(u'\n') + u'\n' + erisimAgaci(&w)));
        }
    }

    void tasarim()
    {
        Tstokayarinti w(nullptr, 42);
        QCOMPARE(w.windowTitle(), QStringLiteral("Sepete Ekle"));
        QCOMPARE(w.size(), QSize(662, 631));
        QCOMPARE(w.stokno(), 42);
        QVERIFY(!bul(&w, "GridPanel2")->isVisibleTo(&w));
        for (const char *n : {"birimfiyat", "indtutar", "kdvdahiltutar", "geneltutar", "edindirim1",
                              "edindirim4"}) {
            auto *kutu = bul<ParaKutusu>(&w, n);
            QVERIFY2(kutu->isReadOnly(), n);
            QCOMPARE(kutu->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(kutu->font().pixelSize(), 20);
            QVERIFY2(!kutu->accessibleName().isEmpty(), n);
        }
        auto *adet = bul<AdetKutusu>(&w, "adet");
        QCOMPARE(adet->minimum(), 1);
        QCOMPARE(adet->maximum(), 10000);
        QCOMPARE(adet->value(), 1);
        QCOMPARE(bul<QPushButton>(&w, "ParcaliTus1")->text(), QStringLiteral("Sipariş ekle"));
        QCOMPARE(bul<QPushButton>(&w, "ParcaliTus2")->text(), QStringLiteral("Vazgeç"));
        // The designed placeholder is there before any picture arrives.
        QVERIFY(w.sunucuResmi()->resimVar());
        QVERIFY(!w.webResmi()->resimVar());
    }

    void tutarlar_data()
    {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<QList<double>>("oranlar");
        QTest::addColumn<int>("adet");
        QTest::addColumn<bool>("indirimSatiri");
        QTest::addColumn<QString>("indirim");
        QTest::addColumn<QString>("kdvDahil");
        QTest::addColumn<QString>("tutar");
        QTest::newRow("discount row shown")
            << 100.0 << QList<double>{10, 5, 0, 0} << 3 << true << "43,50"
            << "102,60"
            << "307,80";
        QTest::newRow("discount row hidden")
            << 100.0 << QList<double>{0.5, 0, 0, 0} << 1 << false << "0,50"
            << "119,40"
            << "119,40";
        QTest::newRow("thousands") << 1234.5 << QList<double>{} << 10 << false << "0,00"
                                   << "1.481,40"
                                   << "14.814,00";
    }

    void tutarlar()
    {
        QFETCH(double, fiyat);
        QFETCH(QList<double>, oranlar);
        QFETCH(int, adet);
        RecordingPlatform platform;
        Tstokayarinti w(nullptr, 42);
        StokKalemi k = kalem(fiyat, oranlar);
        k.adet = adet;
        w.Doldur(k);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTEST(bul(&w, "indtutar")->isVisibleTo(&w), "indirimSatiri");
        QTEST(bul(&w, "indirimoran")->isVisibleTo(&w), "indirimSatiri");
        QTEST(bul<QLineEdit>(&w, "indtutar")->text(), "indirim");
        QTEST(bul<QLineEdit>(&w, "kdvdahiltutar")->text(), "kdvDahil");
        QTEST(bul<QLineEdit>(&w, "geneltutar")->text(), "tutar");
        QCOMPARE(bul<QLabel>(&w, "barkod")->text(), QStringLiteral("DRV-000042"));
    }

    // Typing a quantity recomputes at once; Enter in the quantity box confirms, Enter in the
    // price box does nothing; "Vazgeç" cancels.
    void tuslar()
    {
        RecordingPlatform platform;
        {
            Tstokayarinti w(nullptr, 1);
            w.Doldur(kalem(100, {10, 5}, true));
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *adet = bul<AdetKutusu>(&w, "adet");
            QCOMPARE(QApplication::focusWidget(), adet);
            uzerineYaz(adet, QStringLiteral("3"));
            QCOMPARE(bul<QLineEdit>(&w, "geneltutar")->text(), QStringLiteral("307,80"));
            // An emptied box computes with 1 until it is filled again.
            uzerineYaz(adet, QString());
            QCOMPARE(bul<QLineEdit>(&w, "geneltutar")->text(), QStringLiteral("102,60"));
            uzerineYaz(adet, QStringLiteral("2"));

            auto *fiyat = bul<QLineEdit>(&w, "birimfiyat");
            uzerineYaz(fiyat, QStringLiteral("200"));
            QCOMPARE(bul<QLineEdit>(&w, "geneltutar")->text(), QStringLiteral("410,40"));
            QTest::keyClick(fiyat, Qt::Key_Return);
            QVERIFY(w.isVisible());
            QTest::keyClick(adet, Qt::Key_Return);
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(w.adetMetni(), QStringLiteral("2"));
            QCOMPARE(w.birimFiyat(), 200.0);
            QCOMPARE(w.indirimOrani(1), 5.0);
        }
        {
            Tstokayarinti w(nullptr, 1);
            w.Doldur(kalem(100, {}));
            w.show();
            QTest::mouseClick(bul<QPushButton>(&w, "ParcaliTus2"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
    }

    // Tab goes from the quantity through the price and the rates to the buttons, in that order.
    void sekmeSirasi()
    {
        Tstokayarinti w(nullptr, 1);
        w.Doldur(kalem(100, {10, 5}, true));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), bul(&w, "adet"));
        QStringList sira;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            sira << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(sira, (QStringList{"birimfiyat", "edindirim1", "edindirim2", "edindirim3",
                                    "edindirim4", "ParcaliTus1", "ParcaliTus2"}));
    }

    // A dealer changes only the quantity; price and rates go back exactly as they came, not as
    // the two decimals of the box show them.
    void bayiFiyatiDegistiremez()
    {
        RecordingPlatform platform;
        Tstokayarinti w(nullptr, 1);
        w.Doldur(kalem(123.456, {12.345, 0, 0, 0}));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *fiyat = bul<QLineEdit>(&w, "birimfiyat");
        QCOMPARE(fiyat->text(), QStringLiteral("123,46"));
        QVERIFY(fiyat->isReadOnly());
        fiyat->setFocus();
        QTest::keyClicks(fiyat, QStringLiteral("9"));
        QTest::keyClick(bul(&w, "adet"), Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.birimFiyat(), 123.456);
        QCOMPARE(w.indirimOrani(0), 12.345);
    }

    // What a salesperson may type into the boxes, and what comes of it: a value taken exactly
    // as typed, or a message and the window staying open with the text as typed, nothing to
    // send. No keystroke is dropped on the way ("2,5" never becomes 25, "1e3" never 13).
    void kotuGirdiler_data()
    {
        QTest::addColumn<QString>("kutu");
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<bool>(
            "enter"); // confirmed with Enter in the quantity box, else the button
        QTest::addColumn<QString>("mesaj"); // empty: accepted
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("oran");
        QTest::addColumn<int>("adet");
        const QString fiyatMesaji = QStringLiteral("Lütfen geçerli bir fiyat giriniz !");
        const QString oranMesaji = QStringLiteral("İndirim oranı 0 ile 100 arasında olmalıdır !");
        const QString adetMesaji = QStringLiteral("Lütfen 1 ile 10000 arasında bir adet giriniz !");
        const auto tamDegil = [&](const QString &yazilan) -> QString {
            return QStringLiteral("\"%1\" geçerli bir adet değil; adet tam sayı olmalıdır.\n")
                       .arg(yazilan) +
                   adetMesaji;
        };
        QTest::newRow("letters in a price") << "birimfiyat"
                                            << "abc" << false << fiyatMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("grouped price") << "birimfiyat"
                                       << "1.000,50" << false << "" << 1000.5 << 10.0 << 1;
        QTest::newRow("price with more decimals than shown")
            << "birimfiyat"
            << "12,345" << false << "" << 12.345 << 10.0 << 1;
        QTest::newRow("exponent in a price") << "birimfiyat"
                                             << "1e309" << false << fiyatMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("misplaced grouping in a price")
            << "birimfiyat"
            << "1.00,5" << false << fiyatMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("negative price") << "birimfiyat"
                                        << "-5" << false << fiyatMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("emptied price") << "birimfiyat"
                                       << "" << false << fiyatMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("lone minus") << "birimfiyat"
                                    << "-" << false << fiyatMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("rate over 100") << "edindirim1"
                                       << "150" << false << oranMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("negative rate") << "edindirim1"
                                       << "-5" << false << oranMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("rate with decimals") << "edindirim1"
                                            << "12,5" << false << "" << 100.0 << 12.5 << 1;
        QTest::newRow("emptied quantity") << "adet"
                                          << "" << true << adetMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("zero quantity, Enter") << "adet"
                                              << "0" << true << adetMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("zero quantity, button") << "adet"
                                               << "0" << false << adetMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("decimal comma") << "adet"
                                       << "2,5" << true << tamDegil("2,5") << 0.0 << 0.0 << 0;
        QTest::newRow("negative quantity") << "adet"
                                           << "-3" << true << adetMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("past the maximum") << "adet"
                                          << "99999999" << false << adetMesaji << 0.0 << 0.0 << 0;
        QTest::newRow("letters in the quantity")
            << "adet"
            << "abc" << false << tamDegil("abc") << 0.0 << 0.0 << 0;
        QTest::newRow("the maximum") << "adet"
                                     << "10000" << false << "" << 100.0 << 10.0 << 10000;
        QTest::newRow("grouped quantity") << "adet"
                                          << "1.000" << true << "" << 100.0 << 10.0 << 1000;
    }

    void kotuGirdiler()
    {
        QFETCH(QString, kutu);
        QFETCH(QString, yazilan);
        QFETCH(bool, enter);
        QFETCH(QString, mesaj);
        RecordingPlatform platform;
        Tstokayarinti w(nullptr, 1);
        w.Doldur(kalem(100, {10}, true));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *hedef = bul(&w, kutu.toLatin1().constData());
        uzerineYaz(hedef, yazilan);
        MesajKaydi cevap;
        // The message's dialog would take the keyboard focus from the window while it is up;
        // the window has to give it back to the entry to be corrected.
        cevap.gosterilince = [](const GosterilenMesaj &) {
            if (QWidget *odak = QApplication::focusWidget())
                odak->clearFocus();
        };
        if (enter)
            QTest::keyClick(bul(&w, "adet"), Qt::Key_Return);
        else
            QTest::mouseClick(bul<QPushButton>(&w, "ParcaliTus1"), Qt::LeftButton);
        if (mesaj.isEmpty()) {
            QVERIFY(cevap.mesajlar().isEmpty());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QTEST(w.birimFiyat(), "fiyat");
            QTEST(w.indirimOrani(0), "oran");
            QTEST(w.adetDegeri(), "adet");
        } else {
            QCOMPARE(cevap.mesajlar().size(), 1);
            QCOMPARE(cevap.sonMesaj().baslik, QStringLiteral("Uyarı"));
            QCOMPARE(cevap.sonMesaj().metin, mesaj);
            QVERIFY(w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Rejected));
            QCOMPARE(w.focusWidget(), hedef);
            QCOMPARE(QApplication::focusWidget(), hedef);
            // The text stays as the user typed it, to be corrected: the box has the focus back,
            // so an amount that reads as a number shows as it is edited, not in the display
            // format.
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(hedef))
                QCOMPARE(spin->text(), yazilan);
            else
                QCOMPARE(qobject_cast<QLineEdit *>(hedef)->text(), yazilan);
        }
    }

    // A basket line whose stored rate lies outside 0..100 (or whose price is negative) still
    // takes a new quantity: what the user did not touch goes back as it came. A rate the user
    // types is checked, so the bad one can be corrected.
    void saklananDegerlerKontrolEdilmez()
    {
        RecordingPlatform platform;
        {
            Tstokayarinti w(nullptr, 1);
            StokKalemi k = kalem(-4, {120, 0, 0, 0}, true);
            k.adet = 2;
            w.Doldur(k);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            uzerineYaz(bul(&w, "adet"), QStringLiteral("3"));
            MesajKaydi yok;
            QTest::keyClick(bul(&w, "adet"), Qt::Key_Return);
            QVERIFY(yok.mesajlar().isEmpty());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(w.adetDegeri(), 3);
            QCOMPARE(w.indirimOrani(0), 120.0);
            QCOMPARE(w.birimFiyat(), -4.0);
        }
        {
            Tstokayarinti w(nullptr, 1);
            w.Doldur(kalem(100, {120, 0, 0, 0}, true));
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The stored 120 shows as it is, to be seen and corrected.
            QCOMPARE(bul<QLineEdit>(&w, "edindirim1")->text(), QStringLiteral("120,00"));
            uzerineYaz(bul(&w, "edindirim1"), QStringLiteral("20"));
            QTest::mouseClick(bul<QPushButton>(&w, "ParcaliTus1"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(w.indirimOrani(0), 20.0);
        }
    }

    // A basket line of a quantity that is not whole shows it as it is ("2,5"), for the user to
    // see, rather than rounded behind their back.
    void kesirliMiktarOlduguGibiGorunur()
    {
        RecordingPlatform platform;
        Tstokayarinti w(nullptr, 1);
        StokKalemi k = kalem(100, {});
        k.adet = 2.5;
        w.Doldur(k);
        QCOMPARE(w.adetMetni(), QStringLiteral("2,5"));
    }

    // What the window starts with for an item of each grid: captions, price, rates, and what a
    // salesperson may change.
    void kaynakKalemi_data()
    {
        QTest::addColumn<int>("kaynak");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("musteriTipi");
        QTest::addColumn<QString>("fiyatBasligi");
        QTest::addColumn<QString>("indirimBasligi");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("oran");
        QTest::addColumn<bool>("duzenlenir");
        QTest::addColumn<bool>("panel");
        const int stok = int(SepetKaynagi::Stok);
        const int yeni = int(SepetKaynagi::Yeniler);
        const int kamp = int(SepetKaynagi::Kampanya);
        QTest::newRow("stock, dealer") << stok << 0 << 3 << "Fiyat:"
                                       << "İndirim: %25+5" << 120.5 << 25.0 << false << false;
        QTest::newRow("stock, salesperson") << stok << 0 << 1 << "Fiyat:"
                                            << "İndirim: %25+5" << 120.5 << 25.0 << true << true;
        QTest::newRow("stock, campaign item") << stok << 1 << 2 << "Kampanyalı Fiyat:"
                                              << "Kampanyalı 25+5" << 120.5 << 25.0 << true << true;
        QTest::newRow("stock, negative K starts from nothing")
            << stok << -1 << 3 << "Fiyat:"
            << "İndirim:" << 0.0 << 0.0 << false << false;
        QTest::newRow("new items") << yeni << 0 << 4 << "Fiyat:"
                                   << "İndirim:  % 25+5" << 120.5 << 25.0 << false << false;
        QTest::newRow("new items, campaign item")
            << yeni << 1 << 1 << "Kampanyalı Fiyat:"
            << "Kampanyalı 25+5" << 120.5 << 25.0 << true << true;
        // A salesperson changes a campaign item's price, but its rates stay out of reach.
        QTest::newRow("campaign, salesperson")
            << kamp << 1 << 2 << "Kampanyalı Fiyat:"
            << "Kampanyalı 25+5" << 120.5 << 25.0 << true << false;
        QTest::newRow("campaign, dealer") << kamp << 1 << 3 << "Kampanyalı Fiyat:"
                                          << "Kampanyalı 25+5" << 120.5 << 25.0 << false << false;
    }

    void kaynakKalemi()
    {
        QFETCH(int, kaynak);
        QFETCH(int, k);
        QFETCH(int, musteriTipi);
        LocalDataset ds;
        ds.beginFill({FieldDef(QStringLiteral("STOK_STOKNO"), FieldType::Integer),
                      FieldDef(QStringLiteral("BARKOD"), FieldType::Text),
                      FieldDef(QStringLiteral("ADI"), FieldType::Text),
                      FieldDef(QStringLiteral("KDV"), FieldType::Float),
                      FieldDef(QStringLiteral("FIYAT"), FieldType::Float),
                      FieldDef(QStringLiteral("IND1"), FieldType::Float),
                      FieldDef(QStringLiteral("IND2"), FieldType::Float),
                      FieldDef(QStringLiteral("INDIRIMYAZI"), FieldType::Text),
                      FieldDef(QStringLiteral("K"), FieldType::Integer)},
                     2);
        for (int r = 0; r < 2; ++r) {
            ds.fillInteger(r, 0, 40 + r);
            ds.fillText(r, 1, QStringLiteral("DRV-00004%1").arg(r));
            ds.fillText(r, 2, QStringLiteral("YAĞ FİLTRESİ"));
            ds.fillNumber(r, 3, 20);
            ds.fillNumber(r, 4, 120.5);
            ds.fillNumber(r, 5, 25);
            ds.fillNumber(r, 6, 5);
            ds.fillText(r, 7, QStringLiteral("25+5"));
            ds.fillInteger(r, 8, r == 1 ? k : 0);
        }
        ds.endFill();
        ds.setRecNo(1);
        const StokKalemi kalem = KaynakKalemi(ds, SepetKaynagi(kaynak), musteriTipi);
        QCOMPARE(kalem.barkod, QStringLiteral("DRV-000041"));
        QCOMPARE(kalem.kdvoran, 20.0);
        QCOMPARE(kalem.adet, 1.0);
        QTEST(kalem.fiyatBasligi, "fiyatBasligi");
        QTEST(kalem.indirimBasligi, "indirimBasligi");
        QTEST(kalem.birimfiyat, "fiyat");
        QTEST(kalem.indirim[0], "oran");
        QTEST(kalem.duzenlenebilir, "duzenlenir");
        QTEST(kalem.indirimPaneli, "panel");
    }

    void resimAdresi_data()
    {
        QTest::addColumn<QString>("kok");
        QTest::addColumn<QString>("adres");
        QTest::newRow("site root") << "http://b2b.dorava.com.tr/"
                                   << "http://b2b.dorava.com.tr/resimgoster.ashx?id=42";
        QTest::newRow("port, no slash") << "http://127.0.0.1:8080"
                                        << "http://127.0.0.1:8080/resimgoster.ashx?id=42";
        QTest::newRow("plain http under a path") << "https://example.com/b2b/"
                                                 << "http://example.com/b2b/resimgoster.ashx?id=42";
        QTest::newRow("no host, no download") << ""
                                              << "";
    }

    void resimAdresi()
    {
        QFETCH(QString, kok);
        QTEST(Tstokayarinti::resimAdresi(kok, 42), "adres");
    }
};

DORAVA_TEST_MAIN(TestStokAyarinti)
#include "test_stokayarinti.moc"
