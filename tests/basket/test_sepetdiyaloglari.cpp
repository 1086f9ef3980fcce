// The basket's small windows on their own: the order confirmation, the quantity dialog and the
// price dialog with its net prices.

#include "basket/bakiyedegistir.h"
#include "basket/fiyatdegistir.h"
#include "basket/onaysip.h"
#include "basket/sepethesap.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/findchild.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"
#include "ui/adetkutusu.h"
#include "ui/parakutusu.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QPushButton>

#include <tuple>

using namespace dorava;
using namespace dorava::test;

class TestSepetDiyaloglari : public QObject {
    Q_OBJECT
private slots:
    // The Turkish default locale makes numbers read and print with a comma for decimals and a dot
    // for thousands, which the expected texts below rely on, such as "2,5", "1.250" and "90,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // The confirmation shows the note as it was typed (no markup, however long) in the
    // fixed-pitch summary, and answers OK only for "Evet".
    // A screen reader can name everything the three dialogs show.
    void erisim()
    {
        RecordingPlatform platform;
        TONAYSIP onay(nullptr);
        SiparisOzeti o;
        o.kullanici = QStringLiteral("DEMO");
        onay.setOzet(SiparisOzetiMetni(o));
        Tbakiyedegistir bakiye(nullptr);
        BakiyeBilgisi b;
        b.barkod = QStringLiteral("DRV-000007");
        b.eskibakiye = QStringLiteral("4");
        bakiye.Doldur(b);
        Tfiyatdegistir fiyat(nullptr);
        fiyat.setFiyat(80);
        fiyat.setIskonto(5);
        // All three dialogs go through the same check. On failure, the message lists the unnamed
        // controls and then dumps the accessibility tree of that dialog.
        for (QWidget *w : {static_cast<QWidget *>(&onay), static_cast<QWidget *>(&bakiye),
                           static_cast<QWidget *>(&fiyat)}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QStringList adsiz = adsizKontroller(w);
            QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join(u'\n') + u'\n' + erisimAgaci(w)));
            // Each dialog is hidden before the next is shown, so only one of the three is on
            // screen during its check.
            w->hide();
        }
    }

    void onay()
    {
        const QString not_ = QStringLiteral("<b>\"acil\"</b> 🚚 ÇĞİÖŞÜ ") + QString(4000, u'x');
        SiparisOzeti o;
        o.kullanici = QStringLiteral("DEMO");
        o.aciklama = not_;
        // Each answer gets a fresh owner window and dialog, so nothing from the first exec carries
        // into the second.
        for (const QString &dugme : {QStringLiteral("Evet"), QStringLiteral("Hayır")}) {
            QWidget sahip;
            sahip.resize(1000, 700);
            sahip.show();
            TONAYSIP w(&sahip);
            w.setOzet(SiparisOzetiMetni(o));
            QString gorunen;
            // The callback receives the modal dialog. It reads the label while the dialog is still
            // open, then presses the button with that caption, which ends exec.
            ModalAnswer cevap([&](QWidget *d) {
                gorunen = bul<QLabel>(d, "Label2")->text();
                pressButton(d, dugme);
            });
            // exec blocks until the callback's button press. wasAnswered confirms exec did not
            // return some other way.
            const int sonuc = w.exec();
            QVERIFY(cevap.wasAnswered());
            QCOMPARE(cevap.caption(), QStringLiteral("Sipariş Onay"));
            // "Evet" must give Accepted and "Hayır" must give Rejected.
            QCOMPARE(sonuc, dugme == QLatin1String("Evet") ? int(QDialog::Accepted)
                                                           : int(QDialog::Rejected));
            QVERIFY(gorunen.endsWith(QStringLiteral("Açıklama : ") + not_));
            QCOMPARE(bul<QLabel>(&w, "Label2")->textFormat(), Qt::PlainText);
            QCOMPARE(w.size(), QSize(527, 334));
            QVERIFY(QFontInfo(bul<QLabel>(&w, "Label2")->font()).fixedPitch());
            QCOMPARE(bul<QLabel>(&w, "Label1")->text(),
                     QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"));
        }
    }

    void bakiye()
    {
        RecordingPlatform platform;
        Tbakiyedegistir w(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("Bakiye Değiştir"));
        QCOMPARE(w.size(), QSize(545, 320));
        BakiyeBilgisi b;
        b.barkod = QStringLiteral("DRV-000007");
        b.eskibakiye = QStringLiteral("4");
        // isVisibleTo(&w) is used because w is not shown yet. Plain isVisible would be false for
        // every child at this point and would prove nothing.
        b.elimizdeGorunur = false;
        w.Doldur(b);
        QCOMPARE(bul<QLabel>(&w, "eskibakiye")->text(), QStringLiteral("4"));
        QVERIFY(!bul(&w, "elimizde")->isVisibleTo(&w));
        auto *adet = bul<AdetKutusu>(&w, "adet");
        // The maximum of 1000 is the upper bound quoted in the range message.
        QCOMPARE(adet->maximum(), 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // What is no balance (an emptied box, a fraction, past the maximum) is refused with a
        // message, by Enter and by "Değiştir" alike, and stays in the box as typed; a balance
        // closes the dialog, with that balance.
        const QString aralik = QStringLiteral("Lütfen 1 ile 1000 arasında bir adet giriniz !");
        // Each row holds the typed text, whether Enter (true) or Button1 (false) submits it, and
        // the exact expected message. For "2,5", a sentence about whole numbers comes before the
        // range line. "0" falls below the lower bound of 1.
        const QList<std::tuple<QString, bool, QString>> reddedilen{
            {QString(), true, aralik},
            {QStringLiteral("2,5"), true,
             QStringLiteral("\"2,5\" geçerli bir adet değil; adet tam sayı olmalıdır.\n") + aralik},
            {QStringLiteral("1001"), false, aralik},
            {QStringLiteral("0"), false, aralik},
        };
        for (const auto &[yazilan, enter, mesaj] : reddedilen) {
            adet->setFocus();
            adet->selectAll();
            // Select-all followed by Delete empties the box, so the box holds exactly what is
            // typed next. For the first row that leaves it empty.
            QTest::keyClick(adet, Qt::Key_Delete);
            QTest::keyClicks(adet, yazilan);
            // The recorder is created just before submitting, so exactly one message must come
            // from this submit alone.
            MesajKaydi uyari;
            if (enter)
                QTest::keyClick(adet, Qt::Key_Return);
            else
                QTest::mouseClick(bul<QPushButton>(&w, "Button1"), Qt::LeftButton);
            QVERIFY2(uyari.mesajlar().size() == 1, qPrintable(yazilan));
            QCOMPARE(uyari.sonMesaj().metin, mesaj);
            QVERIFY(w.isVisible());
            // A refused entry is neither clamped nor corrected. "1001" stays "1001" rather than
            // becoming 1000.
            QCOMPARE(adet->text(), yazilan);
        }
        adet->setFocus();
        adet->selectAll();
        // Typing over the selection replaces the refused "0" with "3".
        QTest::keyClicks(adet, QStringLiteral("3"));
        QTest::keyClick(adet, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.adet(), 3);

        // A separate, unfilled dialog checks that Button2 cancels.
        Tbakiyedegistir v(nullptr);
        v.show();
        QTest::mouseClick(bul<QPushButton>(&v, "Button2"), Qt::LeftButton);
        QCOMPARE(v.result(), int(QDialog::Rejected));
    }

    void fiyat_data()
    {
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("oran");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("kdvDahil");
        // Net is 100 less 10 %, so 90. In every row, kdvDahil equals net × 1,2, here 108.
        QTest::newRow("100 less 10 %") << "100"
                                       << "10"
                                       << "90,00"
                                       << "108,00";
        // The net is shown with at least two integer digits, so 5 becomes "05,00".
        QTest::newRow("two integer digits") << "5"
                                            << "0"
                                            << "05,00"
                                            << "06,00";
        // "1.250" is read with Turkish grouping as 1250. Less 20 % gives 1000, and 1000 × 1,2
        // gives 1200.
        QTest::newRow("grouped price") << "1.250"
                                       << "20"
                                       << "1.000,00"
                                       << "1.200,00";
        // Text that does not read counts as 0.
        QTest::newRow("emptied rate") << "100"
                                      << ""
                                      << "100,00"
                                      << "120,00";
    }

    void fiyat()
    {
        QFETCH(QString, fiyat);
        QFETCH(QString, oran);
        RecordingPlatform platform;
        Tfiyatdegistir w(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("Fiyat Değiştir"));
        w.setFiyat(80);
        w.setIskonto(5);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Nothing is computed before the first key.
        QVERIFY(bul<QLabel>(&w, "LBLNET")->text().isEmpty());
        QCOMPARE(bul<QLineEdit>(&w, "_iskonto")->text(), QStringLiteral("5,00 TL"));
        // The price box is filled before the rate box, each by select, delete and type. The labels
        // are updated by these keystrokes.
        for (const auto &[kutu, metin] :
             {std::pair{"_fiyat", fiyat}, std::pair{"_iskonto", oran}}) {
            auto *edit = bul<QLineEdit>(&w, kutu);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, metin);
        }
        // QTEST compares each label against the "net" and "kdvDahil" columns of the current row.
        QTEST(bul<QLabel>(&w, "LBLNET")->text(), "net");
        QTEST(bul<QLabel>(&w, "LABELKDV")->text(), "kdvDahil");
        // Enter does not close the dialog.
        QTest::keyClick(bul(&w, "_iskonto"), Qt::Key_Return);
        QVERIFY(w.isVisible());
    }

    // "Değiştir" takes only a price and a rate that can be sent.
    void fiyatGirdileri_data()
    {
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("oran");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("good") << "120,5"
                              << "12,5"
                              << "";
        QTest::newRow("negative price") << "-1"
                                        << "0"
                                        << "Lütfen geçerli bir fiyat giriniz !";
        QTest::newRow("rate over 100") << "100"
                                       << "101"
                                       << "İndirim oranı 0 ile 100 arasında olmalıdır !";
        // An emptied rate counts as 0 for the labels in fiyat, yet "Değiştir" refuses it.
        QTest::newRow("emptied rate") << "100"
                                      << ""
                                      << "İndirim oranı 0 ile 100 arasında olmalıdır !";
    }

    void fiyatGirdileri()
    {
        QFETCH(QString, fiyat);
        QFETCH(QString, oran);
        QFETCH(QString, mesaj);
        RecordingPlatform platform;
        Tfiyatdegistir w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const auto &[kutu, metin] :
             {std::pair{"_fiyat", fiyat}, std::pair{"_iskonto", oran}}) {
            auto *edit = bul<QLineEdit>(&w, kutu);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, metin);
        }
        // The recorder starts just before the click, so only this submit's messages are counted.
        MesajKaydi cevap;
        QTest::mouseClick(bul<QPushButton>(&w, "Button1"), Qt::LeftButton);
        // An empty message means acceptance is expected. The fixed 120.5 and 12.5 below hold only
        // because "good" is the sole row with no message.
        if (mesaj.isEmpty()) {
            QVERIFY(cevap.mesajlar().isEmpty());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QCOMPARE(w.fiyat(), 120.5);
            QCOMPARE(w.iskonto(), 12.5);
        } else {
            QCOMPARE(cevap.mesajlar().size(), 1);
            QCOMPARE(cevap.sonMesaj().metin, mesaj);
            // A refused entry keeps the dialog open for correction.
            QVERIFY(w.isVisible());
        }
    }
};

DORAVA_TEST_MAIN(TestSepetDiyaloglari)
#include "test_sepetdiyaloglari.moc"
