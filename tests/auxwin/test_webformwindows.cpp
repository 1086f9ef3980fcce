// The web-form windows: layout, captions, addresses, and the mail window's Enter substitution.
// The program's main runs the embedded browser as the client does (see main below): as root
// without a sandbox switch in the environment, a page that loads would end this test at once.
#include "auxwin/webformwindows.h"
#include "auxwin/webmotoru.h"
#include "platform/desktopplatform.h"
#include "session/sessionrecord.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/recordingplatform.h"

#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

// Checks both web-form window kinds; each test gets its own platform object and its own window.
class TestWebFormWindows : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void enterIsReplacedInMailWindow();
    void requestWindowPassesEnter();
    void enterTypesLineBreaksAndSubmits();
    void readableAndEscCloses_data();
    void readableAndEscCloses();
};

namespace {

// Runs `script` in the page and waits for its result.
QVariant js(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    // runJavaScript answers asynchronously through the callback, which sets result and the done
    // flag.
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    // qWaitFor spins the event loop up to 10 s; on a timeout the returned text matches no expected
    // value, so the caller's comparison fails.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(no answer from the page)");
    return result;
}

void typeText(QWidget *target, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
}

} // namespace

void TestWebFormWindows::layout_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("buttonRight");
    // The mail window is 805 by 560 with the Kapat button on its right half; the request window is
    // 780 by 555 with it on the left.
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
    QCOMPARE(w->kapatDugmesi->text(), QStringLiteral("Kapat"));
    QCOMPARE(w->kapatDugmesi->size(), QSize(131, 39));
    // The button's centre mapped into window coordinates, so its side does not depend on where the
    // window is placed.
    const int centre = w->kapatDugmesi->mapTo(w.get(), w->kapatDugmesi->rect().center()).x();
    QCOMPARE(centre > w->width() / 2, buttonRight);
    // The browser view is looked up by its object name, so renaming it breaks this check.
    QVERIFY(w->findChild<QWebEngineView *>(QStringLiteral("sitem")));
    if (mail)
        QCOMPARE(w->windowTitle(), QStringLiteral("Mail Gönder"));
    // Port 9 on the loopback address; the check only reads the view's URL right after gezin and
    // does not wait for the page.
    w->gezin(QStringLiteral("http://127.0.0.1:9/formmailgonder.aspx?carino=0&kullanici= &id=X"));
    QCOMPARE(w->sitem->url().host(), QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w->kapatDugmesi, Qt::LeftButton);
    // A click on Kapat hides the window.
    QVERIFY(!w->isVisible());
}

void TestWebFormWindows::enterIsReplacedInMailWindow()
{
    RecordingPlatform platform;
    Tmailgonderyeni w(nullptr);
    w.show();
    w.kapatDugmesi->setFocus();
    bool closed = false;
    connect(w.kapatDugmesi, &QPushButton::clicked, [&] { closed = true; });
    QTest::keyClick(w.kapatDugmesi, Qt::Key_Return);
    // Enter on the focused button is swallowed before it can click it.
    QVERIFY(!closed); // Enter never reached the button
    const QString cr = QStringLiteral("\r");
    // The strokes sent instead, in order: Control down, M down and up with Control held (scan code
    // 0x32 and text CR), Control up, then a Cancel key down.
    const QList<SyntheticKey> expected{
        {Qt::Key_Control, true, Qt::NoModifier, 0, {}},
        {Qt::Key_M, true, Qt::ControlModifier, 0x32, cr},
        {Qt::Key_M, false, Qt::ControlModifier, 0x32, cr},
        {Qt::Key_Control, false, Qt::NoModifier, 0, {}},
        {Qt::Key_Cancel, true, Qt::NoModifier, 0, {}},
    };
    QCOMPARE(platform.sentKeys, expected);
    // Other keys pass unchanged.
    QTest::keyClick(w.kapatDugmesi, Qt::Key_A);
    // A letter sends no strokes of its own; the recorded list keeps its length.
    QCOMPARE(platform.sentKeys.size(), expected.size());
}

void TestWebFormWindows::requestWindowPassesEnter()
{
    RecordingPlatform platform;
    Tformistekyeni w(nullptr);
    w.show();
    QTest::keyClick(w.kapatDugmesi, Qt::Key_Return);
    // The request window lets Enter through and sends no strokes.
    QVERIFY(platform.sentKeys.isEmpty());
}

void TestWebFormWindows::enterTypesLineBreaksAndSubmits()
{
    DesktopPlatform desktop;
    // The real desktop platform, so the window's substituted strokes actually reach the page; it
    // is unset again at the end.
    setPlatform(&desktop);
    Tmailgonderyeni w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy loaded(w.sitem, &QWebEngineView::loadFinished);
    w.sitem->setHtml(
        QStringLiteral("<html><body><textarea id=t></textarea>"
                       "<form id=f onsubmit=\"document.title='gonderildi';return false;\">"
                       "<input id=i name=i></form></body></html>"));
    // The page must be loaded before its focus proxy and elements exist.
    QVERIFY(loaded.wait(20000));
    // The focus proxy is the widget that receives keys on behalf of the page.
    QWidget *page = w.sitem->focusProxy();
    QVERIFY(page);
    page->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), page);

    js(w.sitem, QStringLiteral("document.getElementById('t').focus()"));
    typeText(page, QStringLiteral("satir1"));
    // Enter in the textarea must become a line break, giving "satir1\nsatir2".
    QTest::keyClick(page, Qt::Key_Return);
    // The window's strokes go through the event queue, as the keyboard's would; the test's
    // typing does not, so it waits for them.
    QCoreApplication::processEvents();
    typeText(page, QStringLiteral("satir2"));
    QTRY_COMPARE_WITH_TIMEOUT(js(w.sitem, QStringLiteral("document.getElementById('t').value")),
                              QVariant(QStringLiteral("satir1\nsatir2")), 10000);

    js(w.sitem, QStringLiteral("document.getElementById('i').focus()"));
    typeText(page, QStringLiteral("ad"));
    // Enter in the input must submit the form; its handler sets the title and returns false, so
    // the page stays and the title can be read.
    QTest::keyClick(page, Qt::Key_Return);
    QCoreApplication::processEvents();
    QTRY_COMPARE_WITH_TIMEOUT(w.sitem->title(), QStringLiteral("gonderildi"), 10000);
    setPlatform(nullptr);
}

void TestWebFormWindows::readableAndEscCloses_data()
{
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("caption");
    QTest::newRow("mail") << true << "Mail Gönder";
    QTest::newRow("password change") << false << "Şifre Değiştirme";
}

void TestWebFormWindows::readableAndEscCloses()
{
    QFETCH(bool, mail);
    QFETCH(QString, caption);
    RecordingPlatform platform;
    std::unique_ptr<TWebFormPenceresi> w;
    if (mail)
        w = std::make_unique<Tmailgonderyeni>(nullptr);
    else
        w = std::make_unique<Tformistekyeni>(nullptr);
    // The caption is set before showing, so the page's readable name can be checked against it.
    w->setWindowTitle(caption);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The page is named for what it is for; what is on it is the web site's.
    QCOMPARE(okunanAd(w->sitem), caption);
    QCOMPARE(okunanAd(w->kapatDugmesi), QStringLiteral("Kapat"));
    const QStringList unnamed = adsizKontroller(w.get());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n') + u'\n' + erisimAgaci(w.get())));
    w->kapatDugmesi->setFocus();
    // Esc on the focused button closes the window.
    QTest::keyClick(w->kapatDugmesi, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

int main(int argc, char **argv)
{
    // Exactly as the client starts: nothing from the test's environment decides how the
    // browser runs.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Called before the QApplication exists, so the browser is set up the way the client's own
    // start does it.
    webMotorunuHazirla();
    QApplication app(argc, argv);
    TestWebFormWindows tc;
    // Needed because this hand-written main replaces QTest's main macros, so QTest still knows the
    // test's source directory.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "test_webformwindows.moc"
