// The web-form windows: layout, captions, addresses, and the mail window's Enter substitution.
#include "auxwin/webformwindows.h"
#include "session/sessionrecord.h"
#include "tests/support/recordingplatform.h"

#include <QPushButton>
#include <QWebEngineView>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

class TestWebFormWindows : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void enterIsReplacedInMailWindow();
    void requestWindowPassesEnter();
};

void TestWebFormWindows::layout_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("buttonRight");
    QTest::newRow("mail") << true << QSize(805, 560) << true;
    QTest::newRow("request") << false << QSize(780, 555) << false;
}

void TestWebFormWindows::layout()
{
    QFETCH(bool, mail);
    QFETCH(QSize, size);
    QFETCH(bool, buttonRight);
    RecordingPlatform platform;
    std::unique_ptr<TWebFormPenceresi> w;
    if (mail)
        w = std::make_unique<Tmailgonderyeni>(nullptr);
    else
        w = std::make_unique<Tformistekyeni>(nullptr);
    w->show();
    QCOMPARE(w->size(), size);
    QCOMPARE(w->Button1->text(), QStringLiteral("Kapat"));
    QCOMPARE(w->Button1->size(), QSize(131, 39));
    const int centre = w->Button1->mapTo(w.get(), w->Button1->rect().center()).x();
    QCOMPARE(centre > w->width() / 2, buttonRight);
    QVERIFY(w->findChild<QWebEngineView *>(QStringLiteral("sitem")));
    if (mail)
        QCOMPARE(w->windowTitle(), QStringLiteral("Mail Gönder"));
    w->gezin(QStringLiteral("http://127.0.0.1:9/formmailgonder.aspx?carino=0&kullanici= &id=X"));
    QCOMPARE(w->sitem->url().host(), QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

void TestWebFormWindows::enterIsReplacedInMailWindow()
{
    RecordingPlatform platform;
    Tmailgonderyeni w(nullptr);
    w.show();
    w.Button1->setFocus();
    bool closed = false;
    connect(w.Button1, &QPushButton::clicked, [&] { closed = true; });
    QTest::keyClick(w.Button1, Qt::Key_Return);
    QVERIFY(!closed); // Enter never reached the button
    const QList<SyntheticKey> expected{
        {Qt::Key_Control, true, Qt::NoModifier, 0},    {Qt::Key_M, true, Qt::ControlModifier, 0x32},
        {Qt::Key_M, false, Qt::ControlModifier, 0x32}, {Qt::Key_Control, false, Qt::NoModifier, 0},
        {Qt::Key_Cancel, true, Qt::NoModifier, 0},
    };
    QCOMPARE(platform.sentKeys, expected);
    // Other keys pass unchanged.
    QTest::keyClick(w.Button1, Qt::Key_A);
    QCOMPARE(platform.sentKeys.size(), expected.size());
}

void TestWebFormWindows::requestWindowPassesEnter()
{
    RecordingPlatform platform;
    Tformistekyeni w(nullptr);
    w.show();
    QTest::keyClick(w.Button1, Qt::Key_Return);
    QVERIFY(platform.sentKeys.isEmpty());
}

int main(int argc, char **argv)
{
    // The embedded browser shares its GL context with the application's windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebFormWindows tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "test_webformwindows.moc"
