// The quantity box: what it reads as a quantity, and that it keeps whatever is typed, for the
// window to take as typed or refuse.
#include "tests/support/testmain.h"
#include "ui/adetkutusu.h"
#include "ui/adetmetni.h"

#include <QLineEdit>

using namespace dorava;

// Checks AdetOku, which turns a typed text into an optional quantity within a range plus an error
// message, and AdetKutusu, the box built on it. The data rows give AdetOku a text and the bounds 1
// and 10000, then expect either a quantity with an empty message or no quantity with a message.
// The widget test types refused texts into a box limited to 1..100 and checks that each stays
// after the focus leaves while adet() is empty. It then checks that the arrow keys stop at the
// maximum.
class TestAdetKutusu : public QObject {
    Q_OBJECT
private slots:
    void oku_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("adet"); // -1: refused
        QTest::addColumn<QString>("hata");
        // The range message alone is what a whole number outside 1..10000 gets, and the empty text
        // too.
        const QString aralik = QStringLiteral("Lütfen 1 ile 10000 arasında bir adet giriniz !");
        // A text that is not a whole number gets its own text quoted, then the range message on a
        // new line.
        const auto tamDegil = [&](const char *m) -> QString {
            return QStringLiteral("\"%1\" geçerli bir adet değil; adet tam sayı olmalıdır.\n")
                       .arg(QString::fromUtf8(m)) +
                   aralik;
        };
        QTest::newRow("plain") << "25" << 25 << "";
        QTest::newRow("blanks around") << "  7 " << 7 << "";
        QTest::newRow("plus sign") << "+5" << 5 << "";
        QTest::newRow("the limits") << "10000" << 10000 << "";
        // A dot groups thousands only in groups of three digits, so 1.000 reads as 1000 while
        // 10.00 below is refused as not a whole number.
        QTest::newRow("thousands grouped") << "1.000" << 1000 << "";
        QTest::newRow("decimal comma") << "2,5" << -1 << tamDegil("2,5");
        QTest::newRow("decimal point as typed elsewhere") << "2.5" << -1 << tamDegil("2.5");
        QTest::newRow("grouping out of place") << "10.00" << -1 << tamDegil("10.00");
        QTest::newRow("letters") << "abc" << -1 << tamDegil("abc");
        QTest::newRow("digits and letters") << "1a2" << -1 << tamDegil("1a2");
        QTest::newRow("negative") << "-3" << -1 << aralik;
        QTest::newRow("zero") << "0" << -1 << aralik;
        QTest::newRow("one past the maximum") << "10001" << -1 << aralik;
        // Even too long for any integer, it still counts as a number out of range, not as a
        // non-integer.
        QTest::newRow("far past any integer") << "99999999999999999999" << -1 << aralik;
        QTest::newRow("empty") << "" << -1 << aralik;
    }

    void oku()
    {
        QFETCH(QString, metin);
        QFETCH(int, adet);
        const AdetOkumasi o = AdetOku(metin, 1, 10000);
        // value_or(-1) maps a refused text to the -1 of the adet column.
        QCOMPARE(o.adet.value_or(-1), adet);
        QTEST(o.hata, "hata");
    }

    // Every keystroke reaches the text and stays there, also when the box loses the focus; the
    // arrows step a quantity within the range.
    void yazilaniTutar()
    {
        QWidget pencere;
        auto *kutu = new AdetKutusu(&pencere);
        kutu->setRange(1, 100);
        auto *baska = new QLineEdit(&pencere);
        pencere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pencere));
        // Each text is refused for a different reason: decimal comma, below the minimum, above the
        // maximum, letters, zero.
        for (const QString &yazilan :
             {QStringLiteral("2,5"), QStringLiteral("-3"), QStringLiteral("99999999"),
              QStringLiteral("abc"), QStringLiteral("0")}) {
            kutu->setFocus();
            kutu->selectAll();
            QTest::keyClicks(kutu, yazilan);
            QCOMPARE(kutu->text(), yazilan);
            baska->setFocus();
            QTRY_VERIFY(baska->hasFocus());
            QCOMPARE(kutu->text(), yazilan);
            QVERIFY(!kutu->adet());
        }
        kutu->setValue(99);
        kutu->setFocus();
        QTest::keyClick(kutu, Qt::Key_Up);
        QCOMPARE(kutu->text(), QStringLiteral("100"));
        QTest::keyClick(kutu, Qt::Key_Up);
        QCOMPARE(kutu->text(), QStringLiteral("100"));
        kutu->selectAll();
        QTest::keyClicks(kutu, QStringLiteral("abc"));
        // With abc in the box, Down ends with 100 shown.
        QTest::keyClick(kutu, Qt::Key_Down);
        QCOMPARE(kutu->text(), QStringLiteral("100"));
        // setMiktar takes a fractional amount and shows it with a decimal comma.
        kutu->setMiktar(2.5);
        QCOMPARE(kutu->text(), QStringLiteral("2,5"));
        QCOMPARE(kutu->property("value").toInt(), 1); // no quantity: the minimum for a reader
    }
};

DORAVA_TEST_MAIN(TestAdetKutusu)
#include "test_adetkutusu.moc"
