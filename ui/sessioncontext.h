#pragma once
// SessionContext: the one owner of what a session shares. It holds the connection settings
// (built once from the program's settings), the main connection `bagc` and the live session
// record `sbilgi`, and hands out what the windows need of them: copies of the record and clones
// of the connection.
//
// Threads: the context lives on the user-interface thread and only that thread reads or writes
// the live record and the main connection. Background work gets what it needs before it starts
// (a snapshot, a clone), so a worker never touches the context.

#include "remote/connection.h"
#include "session/sessionrecord.h"

#include <QObject>

#include <memory>

namespace dorava {

struct ProgramSettings;

class SessionContext : public QObject {
    Q_OBJECT
public:
    // Settings from `settings` (the program's, usually programSettings()).
    explicit SessionContext(const ProgramSettings &settings, QObject *parent = nullptr);
    ~SessionContext() override;

    // The connection settings of every call of this session.
    static ConnectionSettings connectionSettings(const ProgramSettings &settings);

    // The main connection: foreground calls use it, everything else a clone of it.
    RemoteConnection &bagc() { return m_bagc; }
    const RemoteConnection &bagc() const { return m_bagc; }
    // A new, closed connection with the main connection's settings, owned by the caller.
    std::unique_ptr<RemoteConnection> clone() const { return m_bagc.Clone(); }

    // The live record (read it on the user-interface thread only).
    const TSonucBilgisi &sbilgi() const { return m_sbilgi; }
    // A copy of the live record, to hand to a window or a background call.
    TSonucBilgisi snapshot() const;

    // Replaces the live record (the login's result; a window that holds its own copy hands its
    // changes back this way). Emits recordChanged, and accountChanged when the dealer account
    // is another one than before.
    void setRecord(const TSonucBilgisi &record);

    // Counts the changes of the dealer account. Work started for one account (a list load, an
    // item window) keeps the number it started under; when it differs from this one the answer
    // belongs to an account that is no longer current and must not reach the screen.
    int accountGeneration() const { return m_accountGeneration; }

    // The user's name and password, as the login matched them: every later call carries them
    // (clones included), the server's check of who asks.
    void setCredentials(const QString &user, const QString &password);

    // The computer's own part of the record: name, user, internal address and identifier, as
    // the start-up fills it before the login.
    void fillMachineIdentity();

signals:
    void recordChanged();
    // The dealer account (CARINO) changed: a salesperson chose another one.
    void accountChanged();

private:
    RemoteConnection m_bagc;
    TSonucBilgisi m_sbilgi;
    int m_accountGeneration = 0;
};

} // namespace dorava
