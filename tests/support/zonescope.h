#pragma once
// Runs part of a test in a named time zone of the system's zone database, the way a user's
// computer is set: TZ and tzset(), put back when the scope ends.
//
// A zone whose data is missing must fail the test, never skip it: the C library would quietly
// fall back to UTC, where no daylight-saving change exists and every case would pass without
// testing anything. Check ok() right after making the scope:
//
//     const ZoneScope zone("America/Sao_Paulo");
//     QVERIFY2(zone.ok(), qPrintable(zone.problem()));

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <ctime>

namespace dorava::test {

class ZoneScope {
public:
    explicit ZoneScope(const char *zone)
        : m_zone(QString::fromLatin1(zone)), m_hadOld(qEnvironmentVariableIsSet("TZ")),
          m_old(qgetenv("TZ"))
    {
        const QString folder = qEnvironmentVariableIsSet("TZDIR")
                                   ? qEnvironmentVariable("TZDIR")
                                   : QStringLiteral("/usr/share/zoneinfo");
        m_file = QDir(folder).filePath(m_zone);
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

    bool ok() const { return QFileInfo(m_file).isFile(); }
    QString problem() const
    {
        return QStringLiteral("no zone data for %1 at %2: install the tzdata package")
            .arg(m_zone, m_file);
    }

private:
    QString m_zone;
    QString m_file;
    bool m_hadOld;
    QByteArray m_old;
};

} // namespace dorava::test
