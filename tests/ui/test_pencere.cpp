// Where a dialog appears: on the middle of the window it was opened from, whether its parent is
// that window or a page deep inside it; on the screen's middle when there is no window to go by.
#include "ui/ayrintiacici.h"
#include "ui/pencere.h"

#include <QApplication>
#include <QTimer>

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

    // A detail window shows only when it was filled, centred on its owner's window at the size
    // it shows with, or maximized as it asked; what it returns from its run comes back.
    void detailWindowOpensWhenFilled_data()
    {
        QTest::addColumn<bool>("dolu");
        QTest::addColumn<bool>("buyuk");
        QTest::newRow("filled") << true << false;
        QTest::newRow("nothing to show") << false << false;
        QTest::newRow("maximized") << true << true;
    }

    void detailWindowOpensWhenFilled()
    {
        QFETCH(bool, dolu);
        QFETCH(bool, buyuk);
        QWidget window;
        window.setGeometry(40, 30, 700, 500);
        auto *page = new QWidget(&window);
        page->setGeometry(400, 300, 100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        struct Ayrinti : QDialog {
            Ayrinti(const QString &ne, QWidget *sahip) : QDialog(sahip), ne(ne)
            {
                auto *l = new QVBoxLayout(this);
                auto *ic = new QWidget;
                ic->setMinimumSize(220, 120);
                l->addWidget(ic);
            }
            QString ne;
        };
        bool gosterildi = false;
        QPoint merkez;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                gosterildi = true;
                merkez = d->frameGeometry().center();
                d->done(7);
            }
        });
        QString hazirlanan;
        const int sonuc = ayrintiPenceresiAc<Ayrinti>(
            page,
            [&](Ayrinti &p) {
                hazirlanan = p.ne;
                if (buyuk)
                    p.setWindowState(Qt::WindowMaximized);
                return dolu;
            },
            QStringLiteral("sipariş 7"));
        QCOMPARE(hazirlanan, QStringLiteral("sipariş 7"));
        QCOMPARE(gosterildi, dolu);
        QCOMPARE(sonuc, dolu ? 7 : int(QDialog::Rejected));
        // Placed before it shows, when the frame it gets is not known yet: within the frame's
        // width of the middle.
        if (dolu && !buyuk)
            QVERIFY((merkez - window.frameGeometry().center()).manhattanLength() <= 8);
    }
};

QTEST_MAIN(TestPencere)
#include "test_pencere.moc"
