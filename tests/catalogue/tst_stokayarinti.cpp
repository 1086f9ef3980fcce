// The item window on its own: its design, the amounts it computes as the user types, its keys,
// and what it does with entries that cannot be sent.

#include "catalogue/asyncresim.h"
#include "catalogue/resimkutusu.h"
#include "catalogue/sepeteekle.h"
#include "catalogue/stokayarinti.h"
#include "dataset/localdataset.h"
#include "session/settings.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"
#include "ui/parakutusu.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace dorava;
using namespace dorava::test;

namespace {

// Builds an item with fixed descriptive fields, 20 % VAT, the given unit price and up to four
// discount rates; `satici` sets both `duzenlenebilir` and `indirimPaneli`, so the default is a
// dealer's read-only item with no rates panel.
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
    // QList::value returns 0 past the end, so a short or empty list fills the remaining rates with
    // 0: {10, 5} becomes 10, 5, 0, 0.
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
    // Focus comes first so the key events reach this widget; the selection makes the typed text
    // replace the content rather than add to it.
    w->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->selectAll();
    // With everything selected, one Delete empties the box.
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
        // Amounts are formatted in the Turkish locale, with a comma for decimals and a dot for
        // thousands, which the expected strings such as "1.481,40" rely on.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // No web site: the window's picture control stays off the network.
        programSettings().webRoot.clear();
    }

    // A screen reader can name everything the window shows, for a dealer and for a salesperson
    // (whose window shows the rates too).
    void erisim()
    {
        // A fresh window for each pass, first as a dealer and then as a salesperson, whose window
        // also shows the rate boxes.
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
            // adsizKontroller lists the controls without an accessible name; on failure the
            // message adds the whole accessibility tree to find them by.
            const QStringList adsiz = adsizKontroller(&w);
            QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join(u'\n') + u'\n' + erisimAgaci(&w)));
        }
    }

    void tasarim()
    {
        // The second argument is the stock number that stokno() gives back.
        Tstokayarinti w(nullptr, 42);
        QCOMPARE(w.windowTitle(), QStringLiteral("Sepete Ekle"));
        QCOMPARE(w.size(), QSize(662, 631));
        QCOMPARE(w.stokno(), 42);
        // Before Doldur the grid panel is hidden.
        QVERIFY(!bul(&w, "GridPanel2")->isVisibleTo(&w));
        // These are checked before any item is filled in: each amount box and the first and last
        // rate box is read-only, in Tahoma at 20 pixels, and has an accessible name.
        for (const char *n : {"birimfiyat", "indtutar", "kdvdahiltutar", "geneltutar", "edindirim1",
                              "edindirim4"}) {
            auto *kutu = bul<ParaKutusu>(&w, n);
            QVERIFY2(kutu->isReadOnly(), n);
            QCOMPARE(kutu->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(kutu->font().pixelSize(), 20);
            QVERIFY2(!kutu->accessibleName().isEmpty(), n);
        }
        // The quantity box's range of 1 to 10000 is the range named in the quantity message in
        // kotuGirdiler.
        auto *adet = bul<QSpinBox>(&w, "adet");
        QCOMPARE(adet->minimum(), 1);
        QCOMPARE(adet->maximum(), 10000);
        QCOMPARE(adet->value(), 1);
        QCOMPARE(bul<QPushButton>(&w, "ParcaliTus1")->text(), QStringLiteral("Sipariş ekle"));
        QCOMPARE(bul<QPushButton>(&w, "ParcaliTus2")->text(), QStringLiteral("Vazgeç"));
        // The designed placeholder is there before any picture arrives.
        QVERIFY(w.Image1()->resimVar());
        // The picture control holds nothing, since initTestCase cleared the web root.
        QVERIFY(!w.AsyncResim1()->resimVar());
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
        // 100 × 3 = 300, less 10 % is 270, less 5 % is 256.50, so the discount is 43.50; 256.50 /
        // 3 = 85.50 a piece, plus 20 % VAT is 102.60; 102.60 × 3 = 307.80.
        QTest::newRow("discount row shown")
            << 100.0 << QList<double>{10, 5, 0, 0} << 3 << true << "43,50"
            << "102,60"
            << "307,80";
        // 100 less 0.5 % is 99.50 and plus 20 % VAT is 119.40: the small rate changes the amounts
        // but leaves the discount row hidden.
        QTest::newRow("discount row hidden")
            << 100.0 << QList<double>{0.5, 0, 0, 0} << 1 << false << "0,50"
            << "119,40"
            << "119,40";
        // An empty rate list gives no discount: 1234.5 plus 20 % is 1481.40 a piece and 14814.00
        // for 10, shown with a thousands dot.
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
        // The discount amount box and the rate label are shown or hidden together.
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
        // The first block uses a salesperson's item, so the price box can be edited; the second
        // uses a dealer's.
        RecordingPlatform platform;
        {
            Tstokayarinti w(nullptr, 1);
            w.Doldur(kalem(100, {10, 5}, true));
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *adet = bul<QSpinBox>(&w, "adet");
            // The window opens with the focus on the quantity box.
            QCOMPARE(QApplication::focusWidget(), adet);
            uzerineYaz(adet, QStringLiteral("3"));
            QCOMPARE(bul<QLineEdit>(&w, "geneltutar")->text(), QStringLiteral("307,80"));
            // An emptied box computes with 1 until it is filled again.
            uzerineYaz(adet, QString());
            // With the box emptied, the total equals one piece's VAT price from the row above,
            // 102.60.
            QCOMPARE(bul<QLineEdit>(&w, "geneltutar")->text(), QStringLiteral("102,60"));
            uzerineYaz(adet, QStringLiteral("2"));

            auto *fiyat = bul<QLineEdit>(&w, "birimfiyat");
            // 200 × 2 = 400, less 10 % is 360, less 5 % is 342; 342 / 2 = 171, plus VAT 205.20,
            // times 2 is 410.40.
            uzerineYaz(fiyat, QStringLiteral("200"));
            QCOMPARE(bul<QLineEdit>(&w, "geneltutar")->text(), QStringLiteral("410,40"));
            // Enter in the price box must leave the window open; only Enter in the quantity box
            // accepts it.
            QTest::keyClick(fiyat, Qt::Key_Return);
            QVERIFY(w.isVisible());
            QTest::keyClick(adet, Qt::Key_Return);
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            // The quantity comes back as the box's text.
            QCOMPARE(w.adetMetni(), QStringLiteral("2"));
            QCOMPARE(w.birimFiyat(), 200.0);
            // The rates are indexed from 0, so index 1 is the second rate, 5.
            QCOMPARE(w.indirimOrani(1), 5.0);
        }
        {
            Tstokayarinti w(nullptr, 1);
            w.Doldur(kalem(100, {}));
            w.show();
            // A dealer's item with no rates, closed with "Vazgeç", leaves the dialog rejected.
            QTest::mouseClick(bul<QPushButton>(&w, "ParcaliTus2"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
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
        // The box shows two decimals, but the item's unrounded values are what the window returns
        // after accepting.
        QCOMPARE(fiyat->text(), QStringLiteral("123,46"));
        QVERIFY(fiyat->isReadOnly());
        fiyat->setFocus();
        // The box is read-only, so the typed 9 changes nothing.
        QTest::keyClicks(fiyat, QStringLiteral("9"));
        QTest::keyClick(bul(&w, "adet"), Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.birimFiyat(), 123.456);
        QCOMPARE(w.indirimOrani(0), 12.345);
    }

    // What a salesperson may type into the boxes, and what comes of it: a value the window
    // takes, or a message and the window staying open with nothing to send.
    void kotuGirdiler_data()
    {
        // An empty message means the entry is accepted; `fiyat` and `oran` are compared only on
        // those rows.
        QTest::addColumn<QString>("kutu");
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QString>("mesaj"); // empty: accepted
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("oran");
        const QString fiyatMesaji = QStringLiteral("Lütfen geçerli bir fiyat giriniz !");
        const QString oranMesaji = QStringLiteral("İskonto oranı 0 ile 100 arasında olmalıdır !");
        const QString adetMesaji = QStringLiteral("Lütfen 1 ile 10000 arasında bir adet giriniz !");
        // The box takes no letters, so the price stays at the item's 100 and the rate at its 10.
        QTest::newRow("letters never reach the price") << "birimfiyat"
                                                       << "abc"
                                                       << "" << 100.0 << 10.0;
        // The dot is read as a thousands separator and the comma as the decimal mark: 1000.5.
        QTest::newRow("grouped price") << "birimfiyat"
                                       << "1.000,50"
                                       << "" << 1000.5 << 10.0;
        // The box refuses the `e`, so the keys that get through are 1, 3, 0 and 9, which gives
        // 1309.
        QTest::newRow("no exponent in a price") << "birimfiyat"
                                                << "1e309"
                                                << "" << 1309.0 << 10.0;
        // A negative, empty or bare minus price is refused with the price message.
        QTest::newRow("negative price") << "birimfiyat"
                                        << "-5" << fiyatMesaji << 0.0 << 0.0;
        QTest::newRow("emptied price") << "birimfiyat"
                                       << "" << fiyatMesaji << 0.0 << 0.0;
        QTest::newRow("lone minus") << "birimfiyat"
                                    << "-" << fiyatMesaji << 0.0 << 0.0;
        // Rates must lie between 0 and 100; above or below, the rate message comes up.
        QTest::newRow("rate over 100") << "edindirim1"
                                       << "150" << oranMesaji << 0.0 << 0.0;
        QTest::newRow("negative rate") << "edindirim1"
                                       << "-5" << oranMesaji << 0.0 << 0.0;
        // A rate typed with a decimal comma is taken as 12.5.
        QTest::newRow("rate with decimals") << "edindirim1"
                                            << "12,5"
                                            << "" << 100.0 << 12.5;
        // An emptied or zero quantity, confirmed with Enter, is refused with the quantity message.
        QTest::newRow("emptied quantity") << "adet"
                                          << "" << adetMesaji << 0.0 << 0.0;
        QTest::newRow("zero quantity") << "adet"
                                       << "0" << adetMesaji << 0.0 << 0.0;
    }

    void kotuGirdiler()
    {
        QFETCH(QString, kutu);
        QFETCH(QString, yazilan);
        QFETCH(QString, mesaj);
        RecordingPlatform platform;
        Tstokayarinti w(nullptr, 1);
        w.Doldur(kalem(100, {10}, true));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Box names are plain ASCII object names, so the Latin-1 conversion keeps them whole for
        // bul.
        QWidget *hedef = bul(&w, kutu.toLatin1().constData());
        uzerineYaz(hedef, yazilan);
        // Answers a message box that comes up by pressing "Tamam"; the second argument is given in
        // addition to the answer.
        ModalAnswer cevap([](QWidget *d) { pressButton(d, QStringLiteral("Tamam")); }, 1500);
        // The quantity is confirmed with Enter where it is typed; the others with the button.
        if (kutu == QLatin1String("adet"))
            QTest::keyClick(hedef, Qt::Key_Return);
        else
            QTest::mouseClick(bul<QPushButton>(&w, "ParcaliTus1"), Qt::LeftButton);
        // On accepted rows no message box came up and the window returns the typed value.
        if (mesaj.isEmpty()) {
            QVERIFY(!cevap.wasAnswered());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QTEST(w.birimFiyat(), "fiyat");
            QTEST(w.indirimOrani(0), "oran");
        } else {
            // On refused rows the warning is captioned "Uyarı", the window stays open and
            // unaccepted, and the focus goes back to the box that was refused.
            QTRY_VERIFY(cevap.wasAnswered());
            QCOMPARE(cevap.caption(), QStringLiteral("Uyarı"));
            QCOMPARE(cevap.text(), mesaj);
            QVERIFY(w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Rejected));
            QTRY_COMPARE(w.focusWidget(), hedef);
        }
    }

    // What the window starts with for an item of each grid: captions, price, rates, and what a
    // salesperson may change.
    void kaynakKalemi_data()
    {
        // `kaynak` is the grid the item comes from, `k` the K field of the current row, and
        // `musteriTipi` the customer type that decides who may change the item.
        QTest::addColumn<int>("kaynak");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("musteriTipi");
        QTest::addColumn<QString>("fiyatBasligi");
        QTest::addColumn<QString>("indirimBasligi");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("oran");
        QTest::addColumn<bool>("duzenlenir");
        QTest::addColumn<bool>("panel");
        // The enum values are stored as int so they fit a test column, and they are cast back when
        // the call is made.
        const int stok = int(SepetKaynagi::Stok);
        const int yeni = int(SepetKaynagi::Yeniler);
        const int kamp = int(SepetKaynagi::Kampanya);
        QTest::newRow("stock, dealer") << stok << 0 << 3 << "Fiyat:"
                                       << "İndirim: %25+5" << 120.5 << 25.0 << false << false;
        QTest::newRow("stock, salesperson") << stok << 0 << 1 << "Fiyat:"
                                            << "İndirim: %25+5" << 120.5 << 25.0 << true << true;
        QTest::newRow("stock, campaign item") << stok << 1 << 2 << "Kampanyalı Fiyat:"
                                              << "Kampanyalı 25+5" << 120.5 << 25.0 << true << true;
        // A negative K in the stock grid gives zero price and rate and the bare "İndirim:"
        // caption.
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
        // Two rows with the same price, rates and discount text; only the second row's K changes,
        // so the rows differ in nothing else under test.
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
            // The barcodes come out as DRV-000040 and DRV-000041, which tells which row was read.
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
        // The barcode check below shows that record 1 is the second filled row, the one carrying
        // the K under test.
        ds.setRecNo(1);
        // KaynakKalemi reads the dataset's current record.
        const StokKalemi kalem = KaynakKalemi(ds, SepetKaynagi(kaynak), musteriTipi);
        QCOMPARE(kalem.barkod, QStringLiteral("DRV-000041"));
        QCOMPARE(kalem.kdvoran, 20.0);
        // Whatever the source, an item starts with a quantity of 1.
        QCOMPARE(kalem.adet, 1);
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
        // The picture address is the root with a slash ensured, then resimgoster.ashx?id= and the
        // stock number; https turns into http, and an empty root gives no address.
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
        // A static call, so no window is needed; 42 is the stock number.
        QTEST(Tstokayarinti::resimAdresi(kok, 42), "adres");
    }
};

DORAVA_TEST_MAIN(TestStokAyarinti)
#include "tst_stokayarinti.moc"
