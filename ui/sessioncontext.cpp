/*
 * Builds the session's connection settings from the program settings and keeps the live session
 * record. Every replacement of the record is signalled, and account changes are counted so that
 * work started under an earlier account can be recognised.
 */
#include "ui/sessioncontext.h"

#include "session/machineid.h"
#include "session/settings.h"

#include <QThread>

namespace dorava {

SessionContext::SessionContext(const ProgramSettings &settings, QObject *parent)
    : QObject(parent), m_bagc(connectionSettings(settings)), m_sbilgi(TSonucBilgisi::Create())
{}

SessionContext::~SessionContext() = default;

ConnectionSettings SessionContext::connectionSettings(const ProgramSettings &settings)
{
    ConnectionSettings s;
    s.Protocol = settings.serverProtocol;
    s.CAFile = settings.serverCaFile;
    s.HostName = settings.serverHost;
    s.Port = settings.serverPort;
    s.DSContext = settings.dsContext;
    return s;
}

TSonucBilgisi SessionContext::snapshot() const
{
    TSonucBilgisi copy = TSonucBilgisi::Create();
    copy.Kopyala(m_sbilgi);
    return copy;
}

void SessionContext::setRecord(const TSonucBilgisi &record)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Read before copying, since Kopyala overwrites the account number that the comparison needs.
    const int previousAccount = m_sbilgi.CARINO;
    m_sbilgi.Kopyala(record);
    emit recordChanged();
    // Example: CARINO 12 replaced by 15 raises the generation from 0 to 1, while 12 replaced by 12
    // leaves it unchanged.
    if (m_sbilgi.CARINO != previousAccount) {
        ++m_accountGeneration;
        emit accountChanged();
    }
}

void SessionContext::setCredentials(const QString &user, const QString &password)
{
    m_bagc.Params.UserName = user;
    m_bagc.Params.Password = password;
}

void SessionContext::fillMachineIdentity()
{
    TSonucBilgisi record = TSonucBilgisi::Create();
    record.BilgiSayarAdi = BilgisayarAdiAl();
    record.BilgisayarKullanici = WindowsKullanicisiAl();
    record.Icip = IcIpAl();
    record.BILGISAYARID = BilgisayarIdAl();
    // Goes through setRecord so listeners hear recordChanged as for any other replacement.
    setRecord(record);
}

} // namespace dorava
