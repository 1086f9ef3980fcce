#pragma once
// The main window as a user gets it: logged in through the real login window against a running
// demo server. Feature tests start from here and then drive the window as a user would.
//
//     ServerProcess m_server;                       // once per test program
//     void initTestCase() {
//         QVERIFY2(pencereTestiniHazirla(m_server, kullanici, &error), qPrintable(error));
//     }
//     GirisliPencere w(kullanici);                  // in a test, or once in initTestCase
//     QVERIFY2(w.girdi, qPrintable(w.hata));
//     Sunucu s(m_server.port(), kullanici);         // the server's state, apart from the window

#include "app/mainwindow.h"
#include "remote/servermethods.h"
#include "tests/support/demokullanicisi.h"
#include "tests/support/recordingplatform.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace dorava {
class RemoteConnection;
class SessionContext;
} // namespace dorava

namespace dorava::test {

class ServerProcess;

// Readies a GUI test program, once from initTestCase: the program's look, a short interval
// between connection attempts, the demo server started (with `kaydedilecek`'s computer enrolled,
// and `ek` added to its arguments) and the program's settings pointed at it. False with *hata
// when the server did not start.
bool pencereTestiniHazirla(
    ServerProcess &sunucu, const std::optional<DemoKullanicisi> &kaydedilecek, QString *hata,
    const QStringList &ek = {},
    std::chrono::milliseconds baglantiAraligi = std::chrono::milliseconds(20));

// Points the program's settings (server, web site, payment and download hosts) at the demo
// server on `port`, as the client's --demo does.
void sunucuyaBagla(int port);

// Opens the main connection and runs the window's start-up; the login window that appears is
// filled in with `user` and `password` and "Giriş" pressed. True when the start-up returned
// with the login accepted; otherwise false with *error. The window is not shown.
// `kabulde`, when given, runs as the login window accepts, before the window's start-up task
// begins (to change the server's behaviour for the start-up only, say).
bool girisYap(AnaPencere &window, const QString &user, const QString &password, QString *error,
              std::function<void()> kabulde = {});

// A connection of its own to the demo server on `port` (closed; Open it), as a second program of
// the user would make it: for checking the server's state apart from the window under test.
std::unique_ptr<RemoteConnection> ayriBaglanti(int port, const QString &user,
                                               const QString &password);

// How a test wants the login of GirisliPencere.
struct GirisAyarlari {
    // Stands in for a salesperson's choice of the dealer account (see cariSec).
    std::function<bool(QWidget *, SessionContext &)> cariSecimi = {};
    // Runs as the login window accepts, before the window's start-up task begins (to change the
    // server's behaviour for the start-up only, say).
    std::function<void()> kabulde = {};
    QSize boyut = QSize(1300, 800); // the wide layout
    bool goster = true;             // false: logged in but not shown until goster()
};

// The main window of `kullanici`, logged in through the login window on the demo server the
// program's settings point at, and shown and active (unless asked otherwise). `girdi` says
// whether the login went through; `hata` says why not.
struct GirisliPencere {
    explicit GirisliPencere(const DemoKullanicisi &kullanici, GirisAyarlari ayarlar = {});
    // Shows the window at the asked size and waits until it is active; false if it never is.
    bool goster();
    AnaPencere &operator*() { return *w; }
    AnaPencere *operator->() { return w.get(); }

    RecordingPlatform platform;
    std::unique_ptr<AnaPencere> w;
    bool girdi = false;
    QString hata;

private:
    QSize m_boyut;
};

// The caption of the main window's tab holding the page named `sayfa`.
QString sekmeBasligi(AnaPencere &w, const char *sayfa);
// Brings the tab holding the page named `sayfa` to the front.
void sekmeyeGec(AnaPencere &w, const char *sayfa);

// On the basket tab `sepetSayfasi`: delivery "Kargo ile Gönderim", cargo type "Alıcı Ödemeli" and
// the company "ARAS KARGO" chosen as a dealer does before "Gönder".
void gondermeyeHazirla(QWidget *sepetSayfasi);

// A salesperson's choice of the dealer account `carino` at login.
std::function<bool(QWidget *, SessionContext &)> cariSec(int carino);

// A second program of the user: its own open connection to the demo server, and the login
// record of the user's computer, for looking at what the server holds.
struct Sunucu {
    Sunucu(int port, const DemoKullanicisi &kullanici);
    TServerMethods1Client &operator*() { return *istemci; }
    TServerMethods1Client *operator->() { return istemci.get(); }

    std::unique_ptr<RemoteConnection> baglanti;
    std::unique_ptr<TServerMethods1Client> istemci;
    TSonucBilgisi kayit;
};

} // namespace dorava::test
