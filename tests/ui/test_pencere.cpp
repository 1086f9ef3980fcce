// Where a dialog appears: on the middle of the window it was opened from, whether its parent is
// that window or a page deep inside it; on the screen's middle when there is no window to go by.
#include "ui/pencere.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace dorava;

class TestPencere : public QObject {
    Q_OBJECT
private slots:
    void dialogIsCentredOnItsOwner_data()
    {
        QTest::addColumn<QString>("parent"); // what the dialog is given as its parent
        QTest::addColumn<bool>("onOwner");   // centred on the window; otherwise on the screen
        QTest::newRow("the window itself") << "window" << true;
        QTest::newRow("a page inside the window") << "page" << true;
        QTest::newRow("a window not shown") << "hidden" << false;
        QTest::newRow("no parent") << "none" << false;
    }

    void dialogIsCentredOnItsOwner()
    {
        QFETCH(QString, parent);
        QFETCH(bool, onOwner);
        QWidget window;
        window.setGeometry(40, 30, 600, 400);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(250, 200, 10, 10); // the page sits far from the window's origin
        auto *page = new QWidget;
        layout->addWidget(page);
        if (parent != QLatin1String("hidden")) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }

        QWidget *owner = parent == QLatin1String("page")   ? page
                         : parent == QLatin1String("none") ? nullptr
                                                           : &window;
        QDialog dialog(owner);
        dialog.resize(200, 100);
        sahibininOrtasinaAl(&dialog);
        const QPoint expected =
            onOwner ? window.frameGeometry().center()
                    : QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((dialog.frameGeometry().center() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("centre %1,%2, expected %3,%4")
                                .arg(dialog.frameGeometry().center().x())
                                .arg(dialog.frameGeometry().center().y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
};

QTEST_MAIN(TestPencere)
#include "test_pencere.moc"
