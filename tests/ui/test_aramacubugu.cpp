// The search bar: what the user does with the box and its two buttons becomes one request each,
// and nothing is asked while a search runs.
#include "ui/aramacubugu.h"
#include "ui/aramakutusu.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace dorava;

// Checks AramaCubugu, a bar with a text box and Ara and Temizle buttons. Enter or Ara emits
// aramaIstendi with the box text, and Temizle empties the box and emits temizlendi. After
// setAramaSuruyor(true) the box is disabled, and each row expects no signal at all and the text
// left as it was. odakla moves the keyboard to the box with its text selected, but not while a
// search runs.
class TestAramaCubugu : public QObject {
    Q_OBJECT
private slots:
    void requestsOfTheUser_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("searching"); // a search is running meanwhile
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<int>("cleared");
        QTest::addColumn<QString>("textAfter");
        // Each search request carries the text as it stands in the box, one entry per emitted
        // signal.
        const QStringList one{QStringLiteral("YAG FILTRESI")};
        QTest::newRow("Enter") << "enter" << false << one << 0 << "YAG FILTRESI";
        QTest::newRow("Ara") << "ara" << false << one << 0 << "YAG FILTRESI";
        QTest::newRow("Temizle") << "temizle" << false << QStringList() << 1 << "";
        QTest::newRow("Enter while searching")
            << "enter" << true << QStringList() << 0 << "YAG FILTRESI";
        QTest::newRow("Ara while searching")
            << "ara" << true << QStringList() << 0 << "YAG FILTRESI";
        QTest::newRow("Temizle while searching")
            << "temizle" << true << QStringList() << 0 << "YAG FILTRESI";
    }

    void requestsOfTheUser()
    {
        QFETCH(QString, action);
        QFETCH(bool, searching);
        QFETCH(QStringList, searches);
        QFETCH(int, cleared);
        QFETCH(QString, textAfter);
        AramaCubugu bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.kutu()->setText(QStringLiteral("YAG FILTRESI"));
        // The searching state is set before the spies exist, so only the action's own signals are
        // counted.
        bar.setAramaSuruyor(searching);
        QSignalSpy searched(&bar, &AramaCubugu::aramaIstendi);
        QSignalSpy emptied(&bar, &AramaCubugu::temizlendi);

        if (action == QLatin1String("enter"))
            QTest::keyClick(bar.kutu(), Qt::Key_Return);
        else if (action == QLatin1String("ara"))
            QTest::mouseClick(bar.araDugmesi(), Qt::LeftButton);
        else
            QTest::mouseClick(bar.temizleDugmesi(), Qt::LeftButton);

        // Collects the first argument of every aramaIstendi emission, the searched text, in order.
        QStringList asked;
        for (const QList<QVariant> &args : searched)
            asked << args.at(0).toString();
        QCOMPARE(asked, searches);
        QCOMPARE(emptied.size(), cleared);
        QCOMPARE(bar.kutu()->text(), textAfter);
        // The box is disabled exactly while a search runs, whatever the action was.
        QCOMPARE(bar.kutu()->isEnabled(), !searching);
    }

    // Asked back to the box, it takes the keyboard with its text selected to be typed over;
    // closed by a running search, it waits.
    void focusWanted()
    {
        QWidget window;
        auto *bar = new AramaCubugu(&window);
        auto *other = new QToolButton(&window);
        other->move(0, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar->kutu()->setText(QStringLiteral("FREN"));
        other->setFocus();
        // The first odakla, made while the search runs, must not move the focus; the test asks
        // again once the search has ended.
        bar->setAramaSuruyor(true);
        bar->odakla();
        QVERIFY(!bar->kutu()->hasFocus());
        bar->setAramaSuruyor(false);
        bar->odakla();
        // QTRY is needed because the focus change arrives through the window's event processing.
        QTRY_VERIFY(bar->kutu()->hasFocus());
        QCOMPARE(bar->kutu()->selectedText(), QStringLiteral("FREN"));
    }
};

QTEST_MAIN(TestAramaCubugu)
#include "test_aramacubugu.moc"
