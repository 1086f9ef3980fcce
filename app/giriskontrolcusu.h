#pragma once
// The login's server work: the record the server keeps for this computer, completed with the
// computer's own identity. No widget: the login window asks and shows the outcome.
#include "session/sessionrecord.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace dorava {

class SessionContext;

struct GirisBilgisi {
    bool dogrusonuc = false; // the server answered with a record
    std::optional<TSonucBilgisi> kayit;
    QString hata; // the server's or the layer's error text
};

class GirisKontrolcusu {
public:
    explicit GirisKontrolcusu(const SessionContext &oturum) : m_oturum(oturum) {}

    // Asks the server for the record of the computer `idsi` (BuyukGetir) on a clone of the main
    // connection opened with retries, in the background. A server that cannot be reached gives
    // neither record nor text.
    QFuture<GirisBilgisi> bilgiGetir(const QString &idsi) const;

private:
    const SessionContext &m_oturum;
};

} // namespace dorava
