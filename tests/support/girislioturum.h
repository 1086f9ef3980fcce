#pragma once
// A session logged in on the demo server without any window, for tests of the features'
// controllers: the context a main window would hold after the login of `kullanici` on the
// computer `bilgisayar` (the demo users' computers are DEMO-PC-0001, SATICI-PC-0001, ...).

#include "remote/servermethods.h"
#include "session/settings.h"
#include "ui/cagri.h"
#include "ui/sessioncontext.h"

#include <QString>

#include <memory>

namespace dorava::test {

inline ProgramSettings demoSunucuAyarlari(int port)
{
    ProgramSettings s;
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    return s;
}

struct GirisliOturum {
    GirisliOturum(int port, const QString &bilgisayar,
                  const QString &kullanici = QStringLiteral("DEMO"),
                  const QString &sifre = QStringLiteral("1234"))
        : oturum(demoSunucuAyarlari(port))
    {
        oturum.setCredentials(kullanici, sifre);
        std::optional<TSonucBilgisi> kayit;
        const CallOutcome hata =
            cagriYap(oturum.bagc(), BaglantiAcilisi::Duz,
                     [&](TServerMethods1Client &c) { kayit = c.BuyukGetir(bilgisayar); });
        girdi = !hata && kayit.has_value();
        if (girdi)
            oturum.setRecord(*kayit);
    }

    // A connection of its own with the user's credentials, open, for looking at what the server
    // holds beside the controller under test.
    std::unique_ptr<RemoteConnection> ayriBaglanti() const
    {
        std::unique_ptr<RemoteConnection> b = oturum.clone();
        b->Open();
        return b;
    }

    SessionContext oturum;
    bool girdi = false;
};

} // namespace dorava::test
