// The ticker as a screen reader and a keyboard user meet it: read as the plain text of its
// items, a new text announced once and never a scroll step, reached by Tab, standing still while
// it has the focus, and its link opened by Enter.

#include "feeds/ticker/smoothticker.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/recordingplatform.h"

#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <thread>

using namespace dorava;
using namespace dorava::test;

namespace {

// What the main window does each time the server sends a new ticker text.
void metniDegistir(TSmoothTicker &t, const QString &html)
{
    t.SetActive(false);
    t.Items().Clear();
    TTickerItem *item = t.Items().Add();
    item->SetText(html);
    t.Items()[0]->SetStyle(tsHTML);
    t.SetActive(true);
}

} // namespace

class TestTickerErisim : public QObject {
    Q_OBJECT
private slots:
    void readAsThePlainTextOfItsItems_data();
    void readAsThePlainTextOfItsItems();
    void announcesANewTextOnceAndNoScrollStep();
    void tabReachesItItStandsStillAndEnterOpensTheLink();
};

void TestTickerErisim::readAsThePlainTextOfItsItems_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain text") << QStringList{"Kampanya  başladı"} << int(tsText)
                                << "Kampanya başladı";
    QTest::newRow("tags and references") << QStringList{"<B>Yeni</B> <FONT COLOR=red>ürünler</FONT>"
                                                        " &amp; fırsatlar&nbsp;!"}
                                         << int(tsHTML) << "Yeni ürünler & fırsatlar !";
    QTest::newRow("a picture by its ALT text")
        << QStringList{"<IMG SRC=\"logo.png\" ALT=\"Dorava\"/>B2B'de yeni dönem"} << int(tsHTML)
        << "Dorava B2B'de yeni dönem";
    QTest::newRow("a link by its text")
        << QStringList{"Ayrıntılar için <A HREF=\"http://x/\">tıklayınız</A>."} << int(tsHTML)
        << "Ayrıntılar için tıklayınız.";
    QTest::newRow("each item a line") << QStringList{"Bir", "", "İki"} << int(tsText) << "Bir\nİki";
    // What a broken text draws is what is read: the part after the unclosed tag is not drawn.
    QTest::newRow("malformed") << QStringList{"<B>Kalın</B> <I>yarım"} << int(tsHTML) << "Kalın";
    QTest::newRow("nothing to show: what it is") << QStringList{} << int(tsHTML) << "Kayan yazı";
}

void TestTickerErisim::readAsThePlainTextOfItsItems()
{
    QFETCH(QStringList, items);
    QFETCH(int, style);
    QFETCH(QString, expected);
    TSmoothTicker t;
    t.SetManualTiming(true);
    t.setAccessibleName(QStringLiteral("Kayan yazı"));
    t.Items().LoadFromStrings(items, TTickerStyle(style));
    QCOMPARE(okunanRol(&t), QAccessible::StaticText);
    QCOMPARE(okunanAd(&t), expected);
    QCOMPARE(okunanAciklama(&t), QStringLiteral("Kayan yazı"));
}

void TestTickerErisim::announcesANewTextOnceAndNoScrollStep()
{
    TSmoothTicker t;
    t.SetManualTiming(true);
    t.resize(300, 30);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    ErisimOlaylari olaylar;

    metniDegistir(t, QStringLiteral("<B>İndirim</B> haftası"));
    QTRY_COMPARE(olaylar.sayi(&t, QAccessible::NameChanged), 1);
    QCOMPARE(okunanAd(&t), QStringLiteral("İndirim haftası"));

    // Scrolling changes nothing a reader hears.
    for (int i = 0; i < 400; ++i)
        t.TimerExpired();
    QVERIFY(t.LoopCount() > 0 || t.VisibleCount() > 0);
    // The same text sent again is no news either.
    metniDegistir(t, QStringLiteral("<B>İndirim</B> haftası"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(olaylar.sayi(&t, QAccessible::NameChanged), 1);

    // A new text from a worker thread is announced on the user-interface thread.
    std::thread worker([&t] { t.Items()[0]->SetText(QStringLiteral("Yeni stoklar geldi")); });
    worker.join();
    QTRY_COMPARE(olaylar.sayi(&t, QAccessible::NameChanged), 2);
    QCOMPARE(okunanAd(&t), QStringLiteral("Yeni stoklar geldi"));
}

void TestTickerErisim::tabReachesItItStandsStillAndEnterOpensTheLink()
{
    RecordingPlatform platform;
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *t = new TSmoothTicker(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(t);
    t->SetManualTiming(true);
    t->setMinimumSize(300, 40);
    t->SetColor(Qt::white);
    metniDegistir(*t, QStringLiteral("Kampanya: <A HREF=\"https://www.example.com/kampanya\">"
                                     "ayrıntılar</A>"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    for (int i = 0; i < 50; ++i)
        t->TimerExpired();
    QVERIFY(!t->Paused());

    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), t);
    QVERIFY(t->Paused());
    const int offset = t->NewestOffset();
    for (int i = 0; i < 50; ++i)
        t->TimerExpired();
    QCOMPARE(t->NewestOffset(), offset);
    QVERIFY(t->Active());
    // The focus shows: a frame in the highlight colour at the edge.
    const QImage focused = t->grab().toImage();
    QCOMPARE(focused.pixelColor(1, t->height() / 2), t->palette().color(QPalette::Highlight));

    QTest::keyClick(t, Qt::Key_Return);
    QCOMPARE(platform.openedUrls, QList<QUrl>{QUrl(u"https://www.example.com/kampanya"_qs)});
    // Assistive tools get the same as an action.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(t);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(platform.openedUrls.size(), 2);

    // Leaving it lets it scroll on, and the frame goes.
    QTest::keyClick(t, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(!t->Paused());
    for (int i = 0; i < 10; ++i)
        t->TimerExpired();
    QVERIFY(t->NewestOffset() != offset);
    QCoreApplication::processEvents();
    QVERIFY(t->grab().toImage().pixelColor(1, t->height() / 2) !=
            t->palette().color(QPalette::Highlight));
}

QTEST_MAIN(TestTickerErisim)
#include "test_tickererisim.moc"
