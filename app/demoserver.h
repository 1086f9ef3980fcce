#pragma once
// The bundled demo server as a child process of the client: started on a free loopback port
// with a database in the user's data folder, this computer enrolled for the demo user, and
// stopped when the client ends.

#include <QProcess>
#include <QString>

namespace dorava {

class DemoServer {
public:
    DemoServer();
    ~DemoServer();

    // Starts the server; false with a Turkish *error when it could not be started or did not
    // announce its port in time. `customerType` 1 or 2 enrols the salesperson "SATICI", else the
    // dealer user "DEMO" (both with the password "1234").
    bool start(const QString &databasePath, const QString &machineId, int customerType,
               QString *error);
    void stop();

    QString host() const { return m_host; }
    int port() const { return m_port; }
    // http://host:port/
    QString rootUrl() const;

    // Where the server program is looked for: beside the client, in the build tree's server
    // folder, then on the PATH.
    static QString findExecutable();
    // The default database: the user's data folder + "DORAVA/demo.sqlite".
    static QString defaultDatabasePath();

private:
    QProcess m_process;
    QString m_host;
    int m_port = 0;
};

} // namespace dorava
