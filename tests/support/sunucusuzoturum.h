#pragma once
// A session context whose server is nowhere, for tests of how a main-window page looks: shown,
// the page's loads fail at once (nobody listens on the port, no waiting between attempts) and
// leave it as built, and what it would tell the user is recorded instead of shown.

#include "session/settings.h"
#include "tests/support/mesajkaydi.h"
#include "ui/baglantiac.h"
#include "ui/sessioncontext.h"

#include <QTcpServer>

#include <chrono>

namespace dorava::test {

inline ProgramSettings sunucusuzAyarlar()
{
    QTcpServer kapali;
    kapali.listen(QHostAddress::LocalHost);
    ProgramSettings s;
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = kapali.serverPort(); // closed again when `kapali` goes
    return s;
}

struct SunucusuzOturum {
    SunucusuzOturum() : aralik(setBaglantiAcInterval(std::chrono::milliseconds(1))) {}
    ~SunucusuzOturum() { setBaglantiAcInterval(aralik); }
    SunucusuzOturum(const SunucusuzOturum &) = delete;
    SunucusuzOturum &operator=(const SunucusuzOturum &) = delete;

    std::chrono::milliseconds aralik;
    MesajKaydi mesajlar;
    SessionContext oturum{sunucusuzAyarlar()};
};

} // namespace dorava::test
