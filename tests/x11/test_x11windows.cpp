// The client under a real X server with a window manager, as a user runs it: Xvfb and openbox
// are started by this test on a display of their own. What is checked is what the window
// system gets, not what Qt holds: the caption an X client reads from a window, the geometry the
// window manager gives the main window.
#include "app/girisformu.h"
#include "app/mainwindow.h"
#include "app/uygulama.h"
#include "auxwin/dosyaindir.h"
#include "auxwin/webformwindows.h"
#include "auxwin/webmotoru.h"
#include "session/settings.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/serverprocess.h"
#include "ui/errorreport.h"
#include "ui/mesajgoster.h"
#include "ui/sessioncontext.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWebEngineView>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

const QString kMachine = QStringLiteral("X11SERIAL1");

// An X server of the test's own with openbox managing it.
class Masaustu {
public:
    bool baslat(QString *error)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty()) {
            *error = QStringLiteral("Xvfb or openbox is not installed");
            return false;
        }
        // A display number nobody uses: no lock file and no socket.
        for (int n = 120; n < 200 && m_display.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_x.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1366x768x24"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_x.waitForStarted(5000))
                continue;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QTest::qWaitFor([&] { return QFile::exists(socket); }, 5000))
                m_display = QStringLiteral(":%1").arg(n);
            else
                m_x.kill();
        }
        if (m_display.isEmpty()) {
            *error = QStringLiteral("Xvfb did not start");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_wm.setProcessEnvironment(env);
        m_wm.start(openbox, {});
        if (!m_wm.waitForStarted(5000)) {
            *error = QStringLiteral("openbox did not start");
            return false;
        }
        QTest::qWait(500); // openbox takes over the root window
        return true;
    }
    ~Masaustu()
    {
        for (QProcess *p : {&m_wm, &m_x}) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_x;
    QProcess m_wm;
    QString m_display;
};

Masaustu *g_masaustu = nullptr;

// The caption an X client (a task bar, a window list) reads from the window.
QString xBasligi(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window->windowHandle())
        return QStringLiteral("(no X window)");
    xcb_connection_t *c = x11->connection();
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024), nullptr);
    QString title;
    if (reply) {
        title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
        free(reply);
    }
    return title;
}

} // namespace

class TestX11Windows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captionsAsTheWindowSystemSeesThem();
    void mainWindowStartsMaximised();
    void webFormWindowsOpen();

private:
    ServerProcess m_server;
};

void TestX11Windows::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(kayitArgumanlari(DemoKullanicisi{kMachine}), &error),
             qPrintable(error));
    sunucuyaBagla(m_server.port());
}

void TestX11Windows::captionsAsTheWindowSystemSeesThem()
{
    RecordingPlatform platform;
    platform.serial = kMachine;
    QStringList seen;
    auto look = [&](QWidget *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(!xBasligi(w).isEmpty());
        seen << xBasligi(w);
    };
    // Message boxes, read while they are open (they are mapped by then; waiting inside the
    // answer would run the answer again).
    ModalAnswer boxes(
        [&](QWidget *d) {
            seen << xBasligi(d);
            pressButton(d, QStringLiteral("Tamam"));
        },
        10000, 5);
    MesajGoster(QStringLiteral("x"), mtWarning, {mbOK}, mbOK);
    MesajGoster(QStringLiteral("x"), mtError, {mbOK}, mbOK);
    MesajGoster(QStringLiteral("x"), mtInformation, {mbOK}, mbOK);
    ReportError(QStringLiteral("x"));
    StandartMesaj(nullptr, QStringLiteral("x"), true);
    QCOMPARE(boxes.answeredCount(), 5);
    ModalAnswer question(
        [&](QWidget *d) {
            seen << xBasligi(d);
            pressButton(d, QStringLiteral("Hayır"));
        },
        10000);
    MesajGoster(QStringLiteral("x"), mtConfirmation, {mbYes, mbNo}, mbNo);

    SessionContext oturum(programSettings());
    Tgirisform giris(oturum);
    giris.show();
    look(&giris);
    giris.hide();
    {
        // The download window starts at once and, with nothing to download from, reports
        // that; its caption is read as the report is shown (the report itself is not what is
        // looked at here).
        Tdosyaindir indir(nullptr, 13, QUrl(QStringLiteral("http://127.0.0.1:9/yok")));
        MesajKaydi hata;
        hata.gosterilince = [&](const GosterilenMesaj &) { seen << xBasligi(&indir); };
        indir.exec();
        QCOMPARE(hata.mesajlar().size(), 1);
    }
    Tmailgonderyeni mail(nullptr);
    mail.show();
    look(&mail);
    mail.hide();
    AnaPencere main;
    main.show();
    look(&main);
    main.hide();

    QCOMPARE(seen, (QStringList{"Uyarı", "Hata", "Bilgi", "Hata", "Uyarı", "Soru", "Giriş",
                                "Dosya İndir", "Mail Gönder", "Dorava B2B Programı"}));
}

void TestX11Windows::mainWindowStartsMaximised()
{
    // The start as the program makes it: the login over nothing, then the main window. Several
    // times, for a start that is maximised only when the timing is kind is no start at all.
    for (int run = 0; run < 6; ++run) {
        RecordingPlatform platform;
        platform.serial = kMachine;
        AnaPencere w;
        QString error;
        QVERIFY2(girisYap(w, QStringLiteral("DEMO"), QStringLiteral("1234"), &error),
                 qPrintable(error));
        w.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect available = w.screen()->availableGeometry();
        QTest::qWait(300);
        QTRY_VERIFY2_WITH_TIMEOUT(w.frameGeometry().width() >= available.width() - 2 &&
                                      w.frameGeometry().height() >= available.height() - 2,
                                  qPrintable(QStringLiteral("run %1: %2x%3 of %4x%5")
                                                 .arg(run)
                                                 .arg(w.frameGeometry().width())
                                                 .arg(w.frameGeometry().height())
                                                 .arg(available.width())
                                                 .arg(available.height())),
                                  3000);
        QVERIFY(w.isMaximized());
        if (run == 0) {
            const QString path = ekranGoruntusuYolu(QStringLiteral("x11-mainwindow.png"));
            QVERIFY(w.grab().save(path));
        }
    }
}

void TestX11Windows::webFormWindowsOpen()
{
    // As the run command starts the client: a window manager, no sandbox switch from outside
    // (see main), for root and for other users alike. A page that loads must not end us.
    RecordingPlatform platform;
    const QString page = QStringLiteral("http://127.0.0.1:%1/formmailgonder.aspx?carino=1&"
                                        "kullanici=DEMO&id=X")
                             .arg(m_server.port());
    std::unique_ptr<TWebFormPenceresi> windows[] = {std::make_unique<Tmailgonderyeni>(nullptr),
                                                    std::make_unique<Tformistekyeni>(nullptr)};
    for (auto &w : windows) {
        QSignalSpy loaded(w->sitem, &QWebEngineView::loadFinished);
        w->gezin(page);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(loaded.wait(30000));
        QVERIFY(loaded.at(0).at(0).toBool());
        w->close();
    }
}

int main(int argc, char **argv)
{
    Masaustu masaustu;
    QString error;
    if (!masaustu.baslat(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    g_masaustu = &masaustu;
    qputenv("DISPLAY", masaustu.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    webMotorunuHazirla();
    DoravaApplication app(argc, argv);
    UygulamayiHazirla(app);
    TestX11Windows tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_x11windows.moc"
