#pragma once
// The main window as a user gets it: logged in through the real login window against a running
// demo server. Feature tests start from here and then drive the window as a user would.
//
//     ServerProcess server;   // started with --enroll <serial> --user DEMO ...
//     RecordingPlatform platform;
//     platform.serial = serial;
//     sunucuyaBagla(server.port());
//     AnaPencere w;
//     QVERIFY2(girisYap(w, "DEMO", "1234", &error), qPrintable(error));

#include <QString>

#include <functional>
#include <memory>

namespace dorava {
class RemoteConnection;
class AnaPencere;
} // namespace dorava

namespace dorava::test {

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

} // namespace dorava::test
