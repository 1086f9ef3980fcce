// What escapes an event handler reaches the error report once and the program goes on.
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/testmain.h"
#include "ui/errorreport.h"

#include <QPushButton>

#include <stdexcept>

using namespace dorava;
using namespace dorava::test;

class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void slotExceptionIsReportedAndLoopGoesOn();
    void defaultBoxShowsText();
    void describe_data();
    void describe();
};

// The click throws from a connected lambda while the event loop is running. The test passes only
// if the 20 ms timer still fires afterwards, and if the exception's text reaches the report list
// exactly once under the caption "Hata".
void TestErrorReport::slotExceptionIsReportedAndLoopGoesOn()
{
    MesajKaydi mesajlar;

    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw std::runtime_error("Sunucu cevap vermedi: ağ hatası"); });
    // The click is posted with a zero timer so it runs inside the loop that QTRY_VERIFY spins.
    // Clicking directly here would send the exception up this test's own stack instead of through
    // the event loop.
    QTimer::singleShot(0, &button, [&] { button.click(); });
    bool later = false;
    QTimer::singleShot(20, [&] { later = true; });
    QTRY_VERIFY(later); // the event loop survived
    QCOMPARE(mesajlar.hataRaporlari(),
             QStringList{QStringLiteral("Sunucu cevap vermedi: ağ hatası")});
    // A size of one means the exception was shown once, not once per layer it passed through.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Hata"));
}

void TestErrorReport::defaultBoxShowsText()
{
    ModalAnswer answer([](QWidget *dialog) { pressButton(dialog, QStringLiteral("Tamam")); });
    ReportError(QStringLiteral("Dosya yazılamadı: /tmp/x.xls"));
    QVERIFY(answer.wasAnswered());
    QCOMPARE(answer.text(), QStringLiteral("Dosya yazılamadı: /tmp/x.xls"));
}

// Row 0 expects the exception's own text. Rows 1 and 2 expect the same fallback sentence, one for
// an empty what() and one for a thrown int that is not a std::exception at all.
void TestErrorReport::describe_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("std::exception") << 0 << "Bağlantı koptu";
    QTest::newRow("empty what") << 1 << "Beklenmeyen bir hata oluştu.";
    QTest::newRow("not an exception") << 2 << "Beklenmeyen bir hata oluştu.";
}

void TestErrorReport::describe()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // The thrown value is captured as an exception_ptr, so describeException is handed it the way
    // a catch-all handler would hold it.
    std::exception_ptr e;
    try {
        if (kind == 0)
            throw std::runtime_error("Bağlantı koptu");
        if (kind == 1)
            throw std::runtime_error("");
        throw 42;
    } catch (...) {
        e = std::current_exception();
    }
    QCOMPARE(describeException(e), expected);
}

DORAVA_TEST_MAIN(TestErrorReport)
#include "test_errorreport.moc"
