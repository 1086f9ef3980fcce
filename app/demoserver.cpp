/*
 * Runs the demo server program as a child process and learns its address from what it prints.
 * start finds the program, builds its arguments and launches it. It then reads standard output
 * line by line until the "listening on" line names the host and port, which host(), port() and
 * rootUrl() report. stop, also run by the destructor, ends the process first with a termination
 * request, then by force.
 */
#include "app/demoserver.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace dorava {

namespace {
constexpr int kStartTimeoutMs = 60000; // a first start seeds the database
const QString kProgram = QStringLiteral("dorava-demo-server");
} // namespace

DemoServer::DemoServer() = default;

DemoServer::~DemoServer()
{
    stop();
}

QString DemoServer::findExecutable()
{
    const QString here = QCoreApplication::applicationDirPath();
    // Looks beside the client first, then in the build tree's server folder; the found path is
    // returned canonical, with links and ".." resolved.
    const QStringList candidates{here + QLatin1Char('/') + kProgram,
                                 here + QStringLiteral("/../server/") + kProgram};
    for (const QString &candidate : candidates) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable())
            return fi.canonicalFilePath();
    }
    return QStandardPaths::findExecutable(kProgram);
}

QString DemoServer::defaultDatabasePath()
{
    QString folder = platform().localAppDataFolder();
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder + QStringLiteral("/DORAVA/demo.sqlite");
}

bool DemoServer::start(const QString &databasePath, const QString &machineId, int customerType,
                       QString *error)
{
    const QString program = findExecutable();
    if (program.isEmpty()) {
        *error = QStringLiteral("Demo sunucusu (%1) bulunamadı.").arg(kProgram);
        return false;
    }
    // The database folder is created first, because the server is given only the file path.
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    const bool salesperson = customerType == 1 || customerType == 2;
    // Port 0 leaves the choice of a free port to the server, so the port must be read back from
    // its output.
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                     databasePath};
    if (!machineId.isEmpty()) {
        args << QStringLiteral("--enroll") << machineId << QStringLiteral("--user")
             << (salesperson ? QStringLiteral("SATICI") : QStringLiteral("DEMO"))
             << QStringLiteral("--password") << QStringLiteral("1234") << QStringLiteral("--type")
             << QString::number(customerType);
    }
    // The server's standard error goes straight to the client's, so only standard output is read
    // here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The client may end at once, without running destructors: the server then goes with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, args);
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("Demo sunucusu başlatılamadı: %1").arg(m_process.errorString());
        return false;
    }

    // The server prints "listening on ADDRESS:PORT" once it accepts connections.
    static const QRegularExpression listening(QStringLiteral("^listening on (.+):(\\d+)\\s*$"));
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        if (!m_process.canReadLine() &&
            !m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)))) {
            if (m_process.state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine());
            const auto m = listening.match(line);
            if (m.hasMatch()) {
                m_host = m.captured(1);
                m_port = m.captured(2).toInt();
                return true;
            }
        }
    }
    *error =
        m_process.state() == QProcess::Running
            ? QStringLiteral("Demo sunucusu zamanında cevap vermedi.")
            : QStringLiteral("Demo sunucusu kapandı (çıkış kodu %1).").arg(m_process.exitCode());
    // A server that is running but silent is stopped too, so a failed start leaves no process
    // behind.
    stop();
    return false;
}

void DemoServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Allows 3 s for the termination request, then kills the process and waits up to 3 s more.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString DemoServer::rootUrl() const
{
    return QStringLiteral("http://%1:%2/").arg(m_host).arg(m_port);
}

} // namespace dorava
