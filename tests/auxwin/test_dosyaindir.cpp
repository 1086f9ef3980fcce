// The self-update window against a small local web server.
#include "auxwin/dosyaindir.h"
#include "tests/support/erisimdenetimi.h"
#include "tests/support/mesajkaydi.h"
#include "tests/support/recordingplatform.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>

using namespace dorava;
using namespace dorava::test;

// Serves a fake installer and a 404 page from an in-process HTTP server, and drives Tdosyaindir
// against it with a RecordingPlatform standing in for program starts and exits.
class TestDosyaIndir : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void labelText();
    void downloadSavesStartsAndEnds();
    void errorStatusIsNotStarted();
    void transferErrorShowsMessageAndEnds();
    void installerThatCannotBeReplacedShowsMessageAndEnds();
    void secondActivationDoesNothing();
    void readableAndEscDoesNotSkipTheUpdate();

private:
    // Builds an address on the port the server was given in initTestCase, so it is only usable
    // after that has run.
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // One server for every test function; its routes are set once and stay for the whole run.
    QHttpServer m_server;
    quint16 m_port = 0;
    // The bytes every download must reproduce exactly; also the expected progress maximum.
    QByteArray m_installer;
    // Counts hits on the installer route across all test functions, so a test must compare against
    // a value read at its own start.
    int m_requests = 0;
};

void TestDosyaIndir::initTestCase()
{
    // 300 KiB of filler plus a trailing marker (307207 bytes), so a copy that is cut short or
    // padded fails the byte comparison.
    m_installer = QByteArray(300 * 1024, 'x') + "KURULUM";
    // Captures this, so the handler reads m_installer and bumps m_requests on the test object
    // itself.
    m_server.route(QStringLiteral("/exe/DoravaSetup.exe"), [this] {
        ++m_requests;
        return QHttpServerResponse("application/octet-stream", m_installer);
    });
    // Answers with a body and status 404, so a downloader that ignores the status would save HTML
    // as the installer.
    m_server.route(QStringLiteral("/yok/DoravaSetup.exe"), [] {
        return QHttpServerResponse("text/html", "<h1>Bulunamadı</h1>",
                                   QHttpServerResponse::StatusCode::NotFound);
    });
    // Port 0 lets the system choose a free port; listen returns 0 when it cannot bind, which the
    // next check rejects.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

void TestDosyaIndir::labelText()
{
    RecordingPlatform platform;
    // With 13 passed, the expected label text ends in "Version: 13-12"; the lines are joined with
    // CR LF.
    Tdosyaindir w(nullptr, 13, url(QStringLiteral("/exe/DoravaSetup.exe")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Dosya İndir"));
    QCOMPARE(w.mesajEtiketi->text(), QStringLiteral("Dorava B2B Programının\r\nYeni versiyonu "
                                                    "indirilecektir\r\nLütfen Bekleyiniz...!\r\n"
                                                    "Version: 13-12"));
}

void TestDosyaIndir::downloadSavesStartsAndEnds()
{
    RecordingPlatform platform;
    // Clears the target first so the stale file written next is the only thing there.
    QFile::remove(Tdosyaindir::hedefDosya());
    {
        // A stale installer from an earlier update is replaced.
        QFile old(Tdosyaindir::hedefDosya());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    Tdosyaindir w(nullptr, 11, url(QStringLiteral("/exe/DoravaSetup.exe")));
    // Called directly, not through window activation: every check below needs the download, the
    // save and the program start finished when this returns.
    w.FormActivate();

    QFile saved(Tdosyaindir::hedefDosya());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), m_installer);
    // Exactly one start, of the saved path with the single argument /silent, then exactly one exit
    // with code 0.
    QCOMPARE(platform.startedPrograms.size(), 1);
    QCOMPARE(platform.startedPrograms[0].first, Tdosyaindir::hedefDosya());
    QCOMPARE(platform.startedPrograms[0].second, QStringList{QStringLiteral("/silent")});
    QCOMPARE(platform.exitCodes, QList<int>{0});
    // The status line shows a percentage first and a size in Mb last; the exact figures are not
    // pinned.
    QVERIFY(w.bilgi->text().startsWith(QStringLiteral("Bilgi: %")));
    QVERIFY(w.bilgi->text().endsWith(QStringLiteral(" Mb")));
    // Maximum and value both equal the byte count, so the bar ends full.
    QCOMPARE(w.ilerlemeCubugu->maximum(), m_installer.size());
    QCOMPARE(w.ilerlemeCubugu->value(), m_installer.size());
}

void TestDosyaIndir::errorStatusIsNotStarted()
{
    RecordingPlatform platform;
    QFile::remove(Tdosyaindir::hedefDosya());
    Tdosyaindir w(nullptr, 11, url(QStringLiteral("/yok/DoravaSetup.exe")));
    // The message recorder is made after the window and before activation, so it sees only the
    // download's messages.
    MesajKaydi mesajlar;
    w.FormActivate();
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    const GosterilenMesaj hata = mesajlar.sonMesaj();
    QCOMPARE(hata.baslik, QStringLiteral("Hata"));
    QVERIFY(hata.metin.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")));
    // The HTTP status code appears in the error text.
    QVERIFY(hata.metin.contains(QStringLiteral("404")));
    QVERIFY(platform.startedPrograms.isEmpty());
    // Nothing is saved from a 404 answer, not even the HTML body.
    QVERIFY(!QFile::exists(Tdosyaindir::hedefDosya()));
    // A failed download still ends the program with code 0.
    QCOMPARE(platform.exitCodes, QList<int>{0});
}

void TestDosyaIndir::transferErrorShowsMessageAndEnds()
{
    RecordingPlatform platform;
    // A port nobody listens on.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    // Closing the probe right after binding leaves a port with no listener, so the connection is
    // refused.
    probe.close();
    Tdosyaindir w(nullptr, 11,
                  QUrl(QStringLiteral("http://127.0.0.1:%1/exe/DoravaSetup.exe").arg(closed)));
    MesajKaydi mesajlar;
    w.FormActivate();
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QVERIFY(mesajlar.sonMesaj().metin.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")));
    QVERIFY(platform.startedPrograms.isEmpty());
    QCOMPARE(platform.exitCodes, QList<int>{0});
}

void TestDosyaIndir::installerThatCannotBeReplacedShowsMessageAndEnds()
{
    RecordingPlatform platform;
    // Where the installer goes stands something that is no file: it can be neither removed nor
    // written, and the user is told instead of being left with a window that does nothing.
    QFile::remove(Tdosyaindir::hedefDosya());
    // The child directory keeps the directory non-empty, so removing the target path as a file
    // cannot succeed.
    QVERIFY(QDir().mkpath(Tdosyaindir::hedefDosya() + QStringLiteral("/dolu")));
    Tdosyaindir w(nullptr, 11, url(QStringLiteral("/exe/DoravaSetup.exe")));
    MesajKaydi mesajlar;
    w.FormActivate();
    QCOMPARE(mesajlar.mesajlar().size(), 1);
    QCOMPARE(mesajlar.sonMesaj().baslik, QStringLiteral("Hata"));
    // The message names the path that could not be written.
    QVERIFY(mesajlar.sonMesaj().metin.contains(Tdosyaindir::hedefDosya()));
    QVERIFY(platform.startedPrograms.isEmpty());
    QCOMPARE(platform.exitCodes, QList<int>{0});
    // Removes the directory so later tests can write the installer there again.
    QVERIFY(QDir(Tdosyaindir::hedefDosya()).removeRecursively());
}

void TestDosyaIndir::secondActivationDoesNothing()
{
    RecordingPlatform platform;
    // m_requests carries over from earlier tests, hence the snapshot.
    const int before = m_requests;
    Tdosyaindir w(nullptr, 11, url(QStringLiteral("/exe/DoravaSetup.exe")));
    w.show();
    // Activation, not a direct call, triggers the first download here; the QTRY checks spin the
    // event loop until it happens.
    w.activateWindow();
    QTRY_COMPARE(m_requests, before + 1); // the first activation starts the download
    // Waiting for the recorded exit makes sure the first run is fully over before the second call.
    QTRY_COMPARE(platform.exitCodes.size(), 1);
    // A second activation must neither fetch again nor start the installer again.
    w.FormActivate();
    QCOMPARE(m_requests, before + 1);
    QCOMPARE(platform.startedPrograms.size(), 1);
}

void TestDosyaIndir::readableAndEscDoesNotSkipTheUpdate()
{
    RecordingPlatform platform;
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    // A refused connection makes the download fail quickly, so a message is shown while the window
    // is still up.
    probe.close();
    Tdosyaindir w(nullptr, 13,
                  QUrl(QStringLiteral("http://127.0.0.1:%1/exe/DoravaSetup.exe").arg(closed)));
    // Esc would close the window and the login would go on with the old program.
    QSignalSpy finished(&w, &QDialog::finished);
    // Esc is sent before the window is shown; the dialog must not report finished.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(finished.count(), 0);

    // Looked at while it shows, behind the message of the failed download.
    QStringList unnamed;
    QString progress, statusDescription, message;
    MesajKaydi mesajlar;
    // Runs at the moment the message is shown, when the window is visible behind it, and captures
    // what an accessibility client would read then.
    mesajlar.gosterilince = [&](const GosterilenMesaj &) {
        unnamed = adsizKontroller(&w);
        progress = okunanAd(w.ilerlemeCubugu);
        statusDescription = okunanAciklama(w.bilgi);
        message = okunanAd(w.mesajEtiketi);
    };
    w.show();
    // The download starts when the window is first activated.
    QTRY_COMPARE(mesajlar.mesajlar().size(), 1);
    // Every control must have a readable name; on failure the list is printed with the whole tree
    // from erisimAgaci.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n') + u'\n' + erisimAgaci(&w)));
    QCOMPARE(progress, QStringLiteral("İndirme"));
    QCOMPARE(statusDescription, QStringLiteral("İndirme durumu"));
    // The message label is read out as its visible text.
    QCOMPARE(message, w.mesajEtiketi->text());
}

DORAVA_TEST_MAIN(TestDosyaIndir)
#include "test_dosyaindir.moc"
