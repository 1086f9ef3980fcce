/*
 * Starts the demo server as a child process and talks to it over loopback HTTP. start passes port
 * 0 and a database in the object's own temporary directory, then reads the server's standard
 * output until a "listening on" line gives the port and, when present, the control token. Every
 * request helper needs that port, so start must succeed first; until then m_port is 0. get, post
 * and control each build a fresh cpp-httplib client per request. call wraps parameters into the
 * DataSnap body that post sends, and result unwraps the answer's "result" array. The destructor
 * stops a server that is still running.
 */
#include "tests/support/serverprocess.h"

#include "session/marshal.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>

#include <httplib.h>

#include <csignal>
#include <sys/prctl.h>

namespace dorava::test {

QJsonObject HttpAnswer::json() const
{
    // A body that is not a JSON object, such as the empty body of an unanswered request, yields an
    // empty object.
    return QJsonDocument::fromJson(body).object();
}

DbxTableView DbxTableView::read(const QJsonValue &v)
{
    // Stops at the first problem and keeps the columns read up to then. Example: metadata for A
    // and B, with A holding 3 values and B 2, gives problem "column lengths differ at B", with
    // rows 3.
    DbxTableView t;
    const QJsonObject o = v.toObject();
    if (!o.value(QStringLiteral("table")).isArray()) {
        t.problem = QStringLiteral("no table member");
        return t;
    }
    // -1 means no column has been seen yet, so the first column sets the length and is not
    // compared against it.
    t.rows = -1;
    for (const QJsonValue &meta : o.value(QStringLiteral("table")).toArray()) {
        const QJsonArray m = meta.toArray();
        if (m.size() != 13 || !m.at(0).isString() || !m.at(1).isDouble()) {
            t.problem = QStringLiteral("bad column metadata");
            return t;
        }
        const QString name = m.at(0).toString();
        t.columns << name;
        t.types << m.at(1).toInt();
        if (!o.value(name).isArray()) {
            t.problem = QStringLiteral("missing column array ") + name;
            return t;
        }
        const QJsonArray values = o.value(name).toArray();
        if (t.rows >= 0 && values.size() != t.rows) {
            t.problem = QStringLiteral("column lengths differ at ") + name;
            return t;
        }
        t.rows = int(values.size());
        t.values.insert(name, values);
    }
    // An empty "table" array has no columns, so rows falls back to 0 instead of staying -1.
    if (t.rows < 0)
        t.rows = 0;
    return t;
}

ServerProcess::~ServerProcess()
{
    // SIGTERM first, SIGKILL if the server has not ended within 5 s, then a short wait so the
    // child has ended before m_process is destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool ServerProcess::start(const QStringList &extraArgs, QString *error, bool control)
{
    // Port 0 lets the server pick a free port, which is then read back from its output; the
    // database file is in m_dir, so each ServerProcess gets its own.
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                     databasePath()};
    if (control)
        args << QStringLiteral("--control");
    args << extraArgs;
    // Separate channels keep standard error out of the text scanned for the port and let a failed
    // start report standard error alone.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A test that aborts (a failed sanitizer check, a time-out) runs no destructor: the server
    // goes with it instead of staying behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // DORAVA_DEMO_SERVER runs another build of the server (a benchmark's "before").
    m_process.start(
        qEnvironmentVariable("DORAVA_DEMO_SERVER", QStringLiteral(DORAVA_DEMO_SERVER_EXE)), args);
    // Output is accumulated because a line may arrive split across reads; the pattern is matched
    // against everything read so far.
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    const QRegularExpression re(QStringLiteral("listening on (\\S+):(\\d+)"));
    while (timer.elapsed() < 120000) {
        // Checked before waiting, so a server that quits at start-up is reported at once with its
        // standard error, not after the 120 s limit.
        if (m_process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("server ended: ") +
                     QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch m = re.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            // Group 2 is the port; the address in group 1 is not used.
            m_port = m.captured(2).toInt();
            const QRegularExpressionMatch t =
                QRegularExpression(QStringLiteral("control token (\\w+)"))
                    .match(QString::fromUtf8(out));
            // When no token line has been read yet, captured(1) is empty and so is the token.
            m_controlToken = t.captured(1).toLatin1();
            return true;
        }
    }
    *error = QStringLiteral("no 'listening on' line: ") + QString::fromUtf8(out);
    return false;
}

namespace {

HttpAnswer fromResult(const httplib::Result &res)
{
    HttpAnswer a;
    // A failed connection or a time-out gives no response, leaving status 0 and an empty body: "no
    // answer".
    if (!res)
        return a;
    a.status = res->status;
    a.body = QByteArray::fromStdString(res->body);
    a.contentType = QByteArray::fromStdString(res->get_header_value("Content-Type"));
    return a;
}

} // namespace

HttpAnswer ServerProcess::get(const QString &path) const
{
    // A new client per request, on loopback at the announced port, with a 60 s read time-out.
    httplib::Client cli("127.0.0.1", m_port);
    cli.set_read_timeout(60, 0);
    // As the browser sends an address the client built: byte for byte, not encoded again.
    cli.set_url_encode(false);
    return fromResult(cli.Get(path.toStdString()));
}

QString ServerProcess::databasePath() const
{
    // The same path is opened by sunucuVeritabanindaCalistir, so direct changes land in the file
    // the server was given.
    return m_dir.filePath(QStringLiteral("demo.sqlite"));
}

HttpAnswer ServerProcess::post(const QString &path, const QByteArray &body,
                               const Credentials &who) const
{
    httplib::Client cli("127.0.0.1", m_port);
    cli.set_read_timeout(60, 0);
    // Without a user name no Authorization header is sent, and a password alone is ignored.
    if (!who.user.isEmpty())
        cli.set_basic_auth(who.user.toStdString(), who.password.toStdString());
    return fromResult(cli.Post(path.toStdString(), body.toStdString(), "application/json"));
}

HttpAnswer ServerProcess::call(const QString &name, const QJsonArray &params) const
{
    // Uses the credentials set by setCredentials; default-constructed ones are empty, so the call
    // is unauthenticated.
    return call(name, params, m_credentials);
}

HttpAnswer ServerProcess::call(const QString &name, const QJsonArray &params,
                               const Credentials &who) const
{
    // The name sits between encoded quotes: name "Foo" with params [1] posts {"_parameters":[1]}
    // to /datasnap/rest/TServerMethods1/%22Foo%22/.
    return post(QStringLiteral("/datasnap/rest/TServerMethods1/%22") + name +
                    QStringLiteral("%22/"),
                QJsonDocument(QJsonObject{{QStringLiteral("_parameters"), params}})
                    .toJson(QJsonDocument::Compact),
                who);
}

QJsonArray ServerProcess::result(const QString &name, const QJsonArray &params) const
{
    return result(name, params, m_credentials);
}

QJsonArray ServerProcess::result(const QString &name, const QJsonArray &params,
                                 const Credentials &who) const
{
    const HttpAnswer a = call(name, params, who);
    // Any status but 200, including 0 for no answer, is logged with its body and yields an empty
    // array, which fails the caller's check.
    if (a.status != 200) {
        qWarning("%s answered %d: %s", qPrintable(name), a.status, a.body.constData());
        return {};
    }
    // A 200 answer without a "result" array also yields an empty array.
    return a.json().value(QStringLiteral("result")).toArray();
}

HttpAnswer ServerProcess::control(const QString &what, const QJsonObject &body) const
{
    httplib::Client cli("127.0.0.1", m_port);
    cli.set_read_timeout(60, 0);
    // The token read at start goes in the X-Control-Token header; it is empty when the server
    // printed none.
    const httplib::Headers headers{{"X-Control-Token", m_controlToken.toStdString()}};
    return fromResult(cli.Post(QString(QStringLiteral("/_control/") + what).toStdString(), headers,
                               QJsonDocument(body).toJson().toStdString(), "application/json"));
}

QJsonValue recordJson(const TSonucBilgisi &record)
{
    // Round-trips the record through marshal so tests compare it with the JSON the server sends.
    return QJsonDocument::fromJson(marshal(record)).object();
}

} // namespace dorava::test
