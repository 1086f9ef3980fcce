// The login window and the main window's start-up against the demo server (a child process
// with a fresh database).
#include "app/ayardosyasi.h"
#include "app/girisformu.h"
#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "remote/servermethods.h"
#include "session/settings.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/modalanswer.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testmain.h"
#include "ui/baglantiac.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace dorava;
using namespace dorava::test;

namespace {

const QString kMachine = QStringLiteral("TESTSERIAL1");

// The platform of one test: this computer's serial, settings in a fresh folder.
struct Computer : RecordingPlatform {
    Computer() { serial = kMachine; }
};

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, c, Qt::NoModifier);
}

void pressEnterIn(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

ConnectionSettings localServer(int port)
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = port;
    return s;
}

// A login window as the main window hands it over: a session whose main connection goes to
// `port`. Declare the test's Computer first: the window reads the identity at once.
struct LoginWindow {
    explicit LoginWindow(int port) : oturum(programSettings()), w(oturum)
    {
        oturum.bagc().Params = localServer(port);
    }
    SessionContext oturum;
    Tgirisform w;
    QLineEdit *adi = bul<QLineEdit>(&w, "adi");
    QLineEdit *sifre = bul<QLineEdit>(&w, "sifre");
    QCheckBox *benihatirla = bul<QCheckBox>(&w, "benihatirla");
    QPushButton *girisDugmesi = bul<QPushButton>(&w, "Button1");
    QPushButton *vazgecDugmesi = bul<QPushButton>(&w, "Button2");
};

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstStartWithoutSettings();
    void emptyFieldOnEnter_data();
    void emptyFieldOnEnter();
    void wrongThenCorrectPassword();
    void rememberClearedStillWritesSettings();
    void settingsFileWrittenOnlyWhenChanged();
    void settingsThatCannotBeWrittenDoNotStopTheLogin();
    void passwordShownAsStarsAndEscapeKeepsTheWindow();
    void serverAnswers_data();
    void serverAnswers();
    void serverDown();
    void serverErrorIsShownThenConnectionMessage();
    void enterTwiceStartsOneLogin();
    void vazgecEndsProgram();
    void closingLoginEndsProgram();
    void customerTypes_data();
    void customerTypes();

private:
    ServerProcess m_server;
};

void TestLogin::initTestCase()
{
    QString error;
    QVERIFY2(pencereTestiniHazirla(m_server, DemoKullanicisi{kMachine}, &error, {},
                                   std::chrono::milliseconds(5)),
             qPrintable(error));
}

void TestLogin::init()
{
    m_server.control(QStringLiteral("reset"), {});
    sunucuyaBagla(m_server.port());
}

// With no settings file for this machine, the window opens with both fields empty and "remember
// me" checked. It also saves a screenshot of itself. Only the title, size, field states and focus
// are checked.
void TestLogin::firstStartWithoutSettings()
{
    Computer computer;
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Giriş"));
    QCOMPARE(w.size(), QSize(368, 550));
    QVERIFY(login.adi->text().isEmpty());
    QVERIFY(login.sifre->text().isEmpty());
    QVERIFY(login.benihatirla->isChecked());
    // The focus check polls, because focus may reach the name field only after the window has been
    // activated.
    QTRY_COMPARE(QApplication::focusWidget(), login.adi);
    QVERIFY(w.grab().save(ekranGoruntusuYolu(QStringLiteral("girisform.png"))));
}

// Two rows. In the first, the name is left blank. In the second, the name is filled and the
// password is blank. Each row expects its own message.
void TestLogin::emptyFieldOnEnter_data()
{
    QTest::addColumn<bool>("nameEmpty");
    QTest::addColumn<QString>("message");
    // The row named "name" leaves the name field blank. The row named "password" fills the name
    // with DEMO and leaves the password blank.
    QTest::newRow("name") << true << "Lütfen kullanıcı adını giriniz !";
    QTest::newRow("password") << false << "Lütfen kullanıcı şifresini giriniz !";
}

void TestLogin::emptyFieldOnEnter()
{
    QFETCH(bool, nameEmpty);
    QFETCH(QString, message);
    Computer computer;
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (!nameEmpty)
        login.adi->setText(QStringLiteral("DEMO"));
    QLineEdit *field = nameEmpty ? login.adi : login.sifre;
    // The blank field gets three spaces rather than nothing, so the check also covers
    // whitespace-only input being treated as empty.
    field->setText(QStringLiteral("   "));
    // The recorder is created just before Enter is pressed, so the count of one covers only this
    // attempt.
    MesajKaydi mesajlar;
    pressEnterIn(field);
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().metin, message);
    QVERIFY(computer.sounds.contains(SystemSound::Error));
    QTRY_COMPARE(w.focusWidget(), field);
    // The button still reads "Giriş", not the "Giriş!" seen after a server round trip in
    // wrongThenCorrectPassword. That shows the empty-field check stopped the login before any
    // request was made.
    QVERIFY(login.girisDugmesi->isEnabled()); // no login was started
    QCOMPARE(login.girisDugmesi->text(), QStringLiteral("Giriş"));
}

void TestLogin::wrongThenCorrectPassword()
{
    Computer computer;
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // typeInto sends real key events, so the field's own key handling runs. Here it turns "demo"
    // into "DEMO", which setText would skip.
    typeInto(login.adi, QStringLiteral("demo")); // typed in lower case, shown in capitals
    QCOMPARE(login.adi->text(), QStringLiteral("DEMO"));
    login.sifre->setText(QStringLiteral("9999"));

    MesajKaydi mesajlar;
    pressEnterIn(login.sifre);
    // The login runs in the background: the warning comes with the server's answer.
    QTRY_VERIFY_WITH_TIMEOUT(!mesajlar.mesajlar().isEmpty(), 20000);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Uyarı"));
    QCOMPARE(mesajlar.sonMesaj().metin,
             QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"));
    QTRY_VERIFY(login.girisDugmesi->isEnabled());
    // After the server turns a login down, the button is enabled again and its caption changes to
    // "Giriş!".
    QCOMPARE(login.girisDugmesi->text(), QStringLiteral("Giriş!"));
    QVERIFY(w.isVisible());
    // A failed login leaves no settings file behind. The file appears only after the successful
    // attempt below.
    QVERIFY(!QFile::exists(Tgirisform::ayarDosyasiYolu()));

    login.sifre->setText(QStringLiteral("1234"));
    // The spy is connected before the click, so an accept that comes quickly is not missed.
    QSignalSpy accepted(&w, &QDialog::accepted);
    QTest::mouseClick(login.girisDugmesi, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 20000);
    QCOMPARE(login.oturum.sbilgi().ADI, QStringLiteral("DEMO"));
    QCOMPARE(login.oturum.sbilgi().MusteriTipi, 3);
    QCOMPARE(login.oturum.sbilgi().BILGISAYARID, kMachine);
    QCOMPARE(login.oturum.sbilgi().Disip, QStringLiteral("127.0.0.1"));
    // There is still exactly one message, the earlier warning. The successful attempt adds none.
    QCOMPARE(mesajlar.mesajlar().size(), 1); // the right password is let in without a word

    // Name and password are kept, readable by their owner only.
    const AyarDosyasi ini(Tgirisform::ayarDosyasiYolu());
    QCOMPARE(ini.readString(QStringLiteral("kullanici"), QStringLiteral("isim")),
             QStringLiteral("DEMO"));
    QCOMPARE(ini.readString(QStringLiteral("kullanici"), QStringLiteral("sifre")),
             QStringLiteral("1234"));
    QFile raw(Tgirisform::ayarDosyasiYolu());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The raw bytes are searched for the UTF-8 form of "hatırla=1", so the key is stored with its
    // Turkish letter and not escaped.
    QVERIFY(raw.readAll().contains(QStringLiteral("hatırla=1").toUtf8()));
    // Masking out everything except the group and other read/write bits must leave nothing. So
    // only the owner may read or write the stored password.
    QCOMPARE(raw.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                  QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // A successful login records no exit code on the platform.
    QVERIFY(computer.exitCodes.isEmpty());
}

// Clearing "remember me" still writes the settings file: it keeps the name and stores hatırla as
// false. The next login window then opens with empty fields and the box unchecked.
void TestLogin::rememberClearedStillWritesSettings()
{
    Computer computer;
    {
        LoginWindow login(m_server.port());
        Tgirisform &w = login.w;
        w.show();
        login.benihatirla->setChecked(false);
        login.adi->setText(QStringLiteral("DEMO"));
        login.sifre->setText(QStringLiteral("1234"));
        QSignalSpy accepted(&w, &QDialog::accepted);
        w.girisYap();
        QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 20000);
    }
    const AyarDosyasi ini(Tgirisform::ayarDosyasiYolu());
    QCOMPARE(ini.readString(QStringLiteral("kullanici"), QStringLiteral("isim")),
             QStringLiteral("DEMO"));
    // The default is true, so if the hatırla key were missing this check would fail instead of
    // passing by accident.
    QVERIFY(!ini.readBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), true));

    LoginWindow next(m_server.port());
    QVERIFY(next.adi->text().isEmpty());
    QVERIFY(next.sifre->text().isEmpty());
    QVERIFY(!next.benihatirla->isChecked());
}

// This test drives AyarDosyasi directly on a temporary file. The file's inode shows whether save
// kept the existing file or replaced it with a new one.
void TestLogin::settingsFileWrittenOnlyWhenChanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ayar.ini"));
    // The starting content has a comment line and CRLF line endings. The final byte comparison
    // shows both survive a rewrite.
    const QByteArray before = "; kept\r\n[kullanici]\r\nisim=DEMO\r\nsifre=1234\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // Group and other read bits are granted on purpose, so the later narrowing to owner-only can
    // be observed.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The lambda returns 0 when stat fails, so a missing file never matches a real inode.
    auto inode = [&path] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t first = inode();

    // The same name and password again: the file stays the same file, only narrowed to its
    // owner.
    AyarDosyasi same(path);
    same.writeString(QStringLiteral("kullanici"), QStringLiteral("isim"), QStringLiteral("DEMO"));
    same.writeString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("1234"));
    // save reports success as an empty error string.
    QCOMPARE(same.save(), QString());
    // Writing back the same values keeps the same inode, so the file is not replaced. Its
    // permissions are still narrowed to the owner.
    QCOMPARE(inode(), first);
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());

    // Another password is written (whole, through a new file).
    AyarDosyasi changed(path);
    changed.writeString(QStringLiteral("kullanici"), QStringLiteral("sifre"),
                        QStringLiteral("5678"));
    QCOMPARE(changed.save(), QString());
    // A changed value gives a new inode, so the file was replaced by a new one. Its bytes equal
    // the old file with only sifre changed from 1234 to 5678.
    QVERIFY(inode() != first);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("; kept\r\n[kullanici]\r\nisim=DEMO\r\nsifre=5678\r\n"));
}

void TestLogin::settingsThatCannotBeWrittenDoNotStopTheLogin()
{
    Computer computer;
    // Where "ayar.ini" belongs stands a folder: no file can be written there (as root too).
    QVERIFY(QDir().mkpath(Tgirisform::ayarDosyasiYolu()));
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    login.adi->setText(QStringLiteral("DEMO"));
    login.sifre->setText(QStringLiteral("1234"));
    QSignalSpy accepted(&w, &QDialog::accepted);
    MesajKaydi mesajlar;
    w.girisYap();
    QTRY_COMPARE_WITH_TIMEOUT(accepted.count(), 1, 20000);
    // The failed write produces a single "Uyarı" message, and the login is still accepted.
    QCOMPARE(mesajlar.mesajlar().size(), 1); // told once, and let in
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Uyarı"));
    QVERIFY2(mesajlar.sonMesaj().metin.contains(QStringLiteral("Ayar dosyası yazılamadı")),
             qPrintable(mesajlar.sonMesaj().metin));
    QVERIFY(computer.exitCodes.isEmpty());
    // The folder is removed so it does not stand in the way of later settings writes.
    QVERIFY(QDir(Tgirisform::ayarDosyasiYolu()).removeRecursively());
}

void TestLogin::passwordShownAsStarsAndEscapeKeepsTheWindow()
{
    Computer computer;
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    login.sifre->setText(QStringLiteral("1234"));
    // text() still holds the real password, but displayText() shows one star per character: 4
    // characters give "****".
    QCOMPARE(login.sifre->displayText(), QStringLiteral("****"));
    // Only "Vazgeç" and the close box end the program; Esc is no way out.
    QTest::keyClick(login.sifre, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QVERIFY(computer.exitCodes.isEmpty());
}

// Each row makes the server return the given override for the login call. It then lists the
// message captions, the window opened, whether the login is accepted, whether exit code 0 is
// recorded and whether an installer is started.
void TestLogin::serverAnswers_data()
{
    QTest::addColumn<QJsonObject>("login");
    QTest::addColumn<QStringList>("messages"); // captions of the messages shown, in order
    QTest::addColumn<QString>("opens");        // caption of the window that opens; empty: none
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("installerStarted");

    // AKTIF 0 gives one warning and no accept or exit.
    QTest::newRow("not active") << QJsonObject{{"AKTIF", 0}} << QStringList{"Uyarı"} << QString()
                                << false << false << false;
    // "Varmi" false opens the request form and ends the program, without any message box.
    QTest::newRow("unknown computer") << QJsonObject{{"Varmi", false}} << QStringList{}
                                      << "Dorava B2B İstek Formu" << false << true << false;
    // A "null" answer gives one "Hata" message.
    QTest::newRow("no record") << QJsonObject{{"null", true}} << QStringList{"Hata"} << QString()
                               << false << false << false;
    // An outdated client (newer or older) downloads and starts the installer and ends; where
    // the end is only recorded, the login goes on and succeeds. (The download window closes by
    // itself as soon as the local download is done.)
    QTest::newRow("version 13") << QJsonObject{{"Version", 13}} << QStringList{} << QString()
                                << true << true << true;
    QTest::newRow("version 11") << QJsonObject{{"Version", 11}} << QStringList{} << QString()
                                << true << true << true;
}

void TestLogin::serverAnswers()
{
    QFETCH(QJsonObject, login);
    QFETCH(QStringList, messages);
    QFETCH(QString, opens);
    QFETCH(bool, accepted);
    QFETCH(bool, ends);
    QFETCH(bool, installerStarted);

    Computer computer;
    // The override must be accepted with HTTP status 200 before the window is built.
    QVERIFY(m_server.control(QStringLiteral("login"), login).status == 200);
    LoginWindow window(m_server.port());
    Tgirisform &w = window.w;
    w.show();
    window.adi->setText(QStringLiteral("DEMO"));
    window.sifre->setText(QStringLiteral("1234"));
    QSignalSpy acceptedSpy(&w, &QDialog::accepted);
    MesajKaydi mesajlar;
    // The download window closes by itself, the request form is closed with its button.
    ModalAnswer windows([](QWidget *d) { pressButton(d, QStringLiteral("Kapat")); }, 30000, 2);
    w.girisYap();
    // The first wait ends once the login is accepted or the button no longer shows "...".
    QTRY_VERIFY_WITH_TIMEOUT(
        acceptedSpy.count() == 1 || !window.girisDugmesi->text().contains("..."), 30000);
    // The second wait ends on one of three outcomes: the login is accepted, the button is enabled
    // again, or an exit is recorded.
    QTRY_VERIFY_WITH_TIMEOUT(acceptedSpy.count() == 1 || window.girisDugmesi->isEnabled() ||
                                 !computer.exitCodes.isEmpty(),
                             30000);
    QStringList shown;
    for (const GosterilenMesaj &m : mesajlar.mesajlar())
        shown << m.baslik;
    QCOMPARE(shown, messages);
    QStringList opened = windows.captions();
    // The download window can close before it is captured, so it is removed from the list whatever
    // the timing.
    opened.removeAll(QStringLiteral("Dosya İndir")); // seen or not, depending on the timing
    QCOMPARE(opened, opens.isEmpty() ? QStringList() : QStringList{opens});
    QCOMPARE(acceptedSpy.count() == 1, accepted);
    // The row's "ends" value means exit code 0 was recorded; the process itself keeps running.
    QCOMPARE(computer.exitCodes.contains(0), ends);
    QCOMPARE(!computer.startedPrograms.isEmpty(), installerStarted);
    if (installerStarted)
        QCOMPARE(computer.startedPrograms[0].second, QStringList{QStringLiteral("/silent")});
}

void TestLogin::serverDown()
{
    Computer computer;
    QTcpServer probe;
    // Listening on port 0 gets a free port from the system. Closing it right away leaves a port
    // that nothing listens on.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int closedPort = probe.serverPort();
    probe.close();
    // Both the program setting and the session's main connection point at the closed port.
    programSettings().serverPort = closedPort;
    LoginWindow login(closedPort);
    Tgirisform &w = login.w;
    w.show();
    login.adi->setText(QStringLiteral("DEMO"));
    login.sifre->setText(QStringLiteral("1234"));
    MesajKaydi mesajlar;
    w.girisYap();
    QTRY_VERIFY_WITH_TIMEOUT(!mesajlar.mesajlar().isEmpty(), 30000);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Hata"));
    QCOMPARE(mesajlar.sonMesaj().metin, QStringLiteral("Bağlantı Kurulamadı !"));
    QTRY_VERIFY(login.girisDugmesi->isEnabled());
    // Only one message appears, and the window stays open for another try.
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY(w.isVisible());
}

void TestLogin::serverErrorIsShownThenConnectionMessage()
{
    Computer computer;
    // The fault makes the server's BuyukGetir operation fail with the text "Veritabanı meşgul".
    m_server.control(
        QStringLiteral("fault"),
        {{"operation", "BuyukGetir"}, {"mode", "error"}, {"message", "Veritabanı meşgul"}});
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    login.adi->setText(QStringLiteral("DEMO"));
    login.sifre->setText(QStringLiteral("1234"));
    MesajKaydi mesajlar;
    w.girisYap();
    // Two messages are expected in order: first the message containing the server's text, then the
    // generic "Bağlantı Kurulamadı !".
    QTRY_COMPARE_WITH_TIMEOUT(mesajlar.mesajlar().size(), 2, 30000);
    QVERIFY(mesajlar.mesajlar()[0].metin.contains(QStringLiteral("Veritabanı meşgul")));
    QCOMPARE(mesajlar.mesajlar()[1].metin, QStringLiteral("Bağlantı Kurulamadı !"));
    QTRY_VERIFY(login.girisDugmesi->isEnabled());
    // The count is checked again after the button is enabled, so no third message followed.
    QCOMPARE(mesajlar.mesajlar().size(), 2);
}

void TestLogin::enterTwiceStartsOneLogin()
{
    Computer computer;
    // A slow answer leaves time for the second Enter.
    m_server.control(QStringLiteral("fault"),
                     {{"operation", "BuyukGetir"}, {"mode", "delay"}, {"delayMs", 400}});
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    login.adi->setText(QStringLiteral("DEMO"));
    // With a wrong password, every login that runs ends in its own warning, so an extra login
    // would show up in the count.
    login.sifre->setText(QStringLiteral("YANLIS"));
    login.sifre->setFocus();
    MesajKaydi mesajlar;
    pressEnterIn(login.sifre);
    pressEnterIn(login.sifre);
    QTRY_VERIFY_WITH_TIMEOUT(!mesajlar.mesajlar().isEmpty(), 20000);
    // Waiting 1500 ms, well past the 400 ms delay, gives a second login time to show its warning
    // before the count is checked.
    QTest::qWait(1500); // a second login would show its own warning by now
    QCOMPARE(mesajlar.mesajlar().size(), 1);
}

// Pressing "Vazgeç" records exit code 0 and hides the window.
void TestLogin::vazgecEndsProgram()
{
    Computer computer;
    LoginWindow login(m_server.port());
    Tgirisform &w = login.w;
    w.show();
    QTest::mouseClick(login.vazgecDugmesi, Qt::LeftButton);
    QCOMPARE(computer.exitCodes, QList<int>{0});
    QVERIFY(!w.isVisible());
}

// The main window opens its connection, and FormCreate shows the login window as a modal dialog.
// Closing that dialog makes FormCreate return false and records exit code 0.
void TestLogin::closingLoginEndsProgram()
{
    Computer computer;
    AnaPencere window;
    QVERIFY(window.AnaBaglantiyiAc());
    MesajKaydi mesajlar;
    ModalAnswer close([](QWidget *d) { d->close(); }, 5000, 2);
    QVERIFY(!window.FormCreate());
    QVERIFY(close.wasAnswered());
    // Exactly one modal dialog is answered: the login window.
    QCOMPARE(close.answeredCount(), 1);     // no other window ...
    QVERIFY(mesajlar.mesajlar().isEmpty()); // ... and no message on the way out
    QCOMPARE(computer.exitCodes, QList<int>{0});
    QVERIFY(!window.isVisible());
}

// The five flags are what each customer type shows. Types 1 and 2 show everything. Type 3 hides
// the salesperson controls, the KALAN column and the DURUM column. Type 4 hides the salesperson
// controls, the campaign tab, KALAN and the K column, but shows DURUM.
void TestLogin::customerTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("salesperson"); // "Başka Cari Seç" and "Raporlar"
    QTest::addColumn<bool>("campaignTab");
    QTest::addColumn<bool>("stockKalan");    // quantity column of the stock grid
    QTest::addColumn<bool>("basketDurum");   // availability column of the basket grid
    QTest::addColumn<bool>("stockCampaign"); // campaign flag column of the stock grid
    QTest::newRow("1") << 1 << true << true << true << true << true;
    QTest::newRow("2") << 2 << true << true << true << true << true;
    QTest::newRow("3") << 3 << false << true << false << false << true;
    QTest::newRow("4") << 4 << false << false << false << true << false;
}

void TestLogin::customerTypes()
{
    QFETCH(int, type);
    QFETCH(bool, salesperson);
    QFETCH(bool, campaignTab);
    QFETCH(bool, stockKalan);
    QFETCH(bool, basketDurum);
    QFETCH(bool, stockCampaign);

    Computer computer;
    // The user name is built from the type, so type 3 gives "TIP3".
    const QString user = QStringLiteral("TIP%1").arg(type);
    // Each row starts its own server, with a user of that type registered for kMachine with
    // password 1234. This server replaces the shared one through programSettings and is stopped
    // when the function returns.
    ServerProcess server;
    QString error;
    QVERIFY2(server.start(kayitArgumanlari({kMachine, user, QStringLiteral("1234"), type}), &error),
             qPrintable(error));
    programSettings().serverPort = server.port();

    AnaPencere window;
    QVERIFY(window.AnaBaglantiyiAc());
    bool chooserAsked = false;
    // The first-account chooser is replaced by a stub that only records it was asked and reports
    // success. Only salesperson types are expected to reach it.
    window.setIlkCariSecimi([&](QWidget *, SessionContext &) {
        chooserAsked = true;
        return true;
    });
    // The handler fills the modal login window with this row's user and password and starts the
    // login.
    ModalAnswer login(
        [&](QWidget *d) {
            auto *giris = qobject_cast<Tgirisform *>(d);
            QVERIFY(giris);
            bul<QLineEdit>(giris, "adi")->setText(user);
            bul<QLineEdit>(giris, "sifre")->setText(QStringLiteral("1234"));
            giris->girisYap();
        },
        20000);
    QVERIFY(window.FormCreate());
    QVERIFY(login.wasAnswered());
    QCOMPARE(chooserAsked, salesperson);
    QCOMPARE(window.oturum().sbilgi().MusteriTipi, type);
    QCOMPARE(bul(&window, "musteritus")->isVisibleTo(&window), salesperson);
    QCOMPARE(bul<QAction>(&window, "R1")->isVisible(), salesperson);
    QCOMPARE(bul<QTabWidget>(&window, "sPageControl1")->indexOf(bul(&window, "skampanyali")) >= 0,
             campaignTab);
    // The lambda looks up the column by its field name in the named grid and reports whether that
    // column is visible.
    auto shown = [&](const char *grid, const char *column) {
        auto *g = bul<DataGrid>(&window, grid);
        return g->isColumnVisible(g->columnIndex(QString::fromLatin1(column)));
    };
    QCOMPARE(shown("cxGrid1DBTableView1", "KALAN"), stockKalan);
    QCOMPARE(shown("cxGrid2", "DURUM"), basketDurum);
    QCOMPARE(shown("cxGrid1DBTableView1", "K"), stockCampaign);
    QCOMPARE(window.windowTitle(), QStringLiteral("Dorava B2B Programı"));
    // The start-up task filled the header.
    QTRY_COMPARE(bul<QLabel>(&window, "kullanicilbl")->text(), user);
    // Every call after the login carries the user's name and password (the server refuses
    // calls without them), clones of the main connection included.
    const std::unique_ptr<RemoteConnection> clone = window.oturum().clone();
    clone->Open();
    TServerMethods1Client client(*clone);
    QVERIFY(client.TeslimVer()->RecordCount() > 0);
    QVERIFY(computer.exitCodes.isEmpty());

    // A window-sized screenshot is saved only for type 3.
    if (type == 3) {
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = ekranGoruntusuYolu(QStringLiteral("mainwindow-demo-login.png"));
        QVERIFY(window.grab().save(path));
    }
}

DORAVA_TEST_MAIN(TestLogin)
#include "test_login.moc"
