#pragma once
// A session logged in on the demo server without any window, for tests of the features'
// controllers: the context a main window would hold after the login of a demo user on the
// user's computer.

#include "remote/connection.h"
#include "remote/servermethods.h"
#include "session/settings.h"
#include "tests/support/demokullanicisi.h"
#include "tests/support/serverprocess.h"
#include "ui/cagri.h"
#include "ui/sessioncontext.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace dorava::test {

// Readies a controller test program, once from initTestCase: a short interval between connection
// attempts and the demo server started (with `kaydedilecek`'s computer enrolled, and `ek` added to
// its arguments). False with *hata when the server did not start.
inline bool
oturumTestiniHazirla(ServerProcess &sunucu, const std::optional<DemoKullanicisi> &kaydedilecek,
                     QString *hata, const QStringList &ek = {},
                     std::chrono::milliseconds baglantiAraligi = std::chrono::milliseconds(1))
{
    setBaglantiAcInterval(baglantiAraligi);
    QStringList args = kaydedilecek ? kayitArgumanlari(*kaydedilecek) : QStringList();
    args += ek;
    return sunucu.start(args, hata);
}

// A connection of `kullanici` to the demo server at `port` (or to a port nobody listens on),
// bounded so that a test that goes wrong fails in seconds rather than minutes.
inline ConnectionSettings baglantiAyarlari(int port, const DemoKullanicisi &kullanici = {})
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = port;
    s.ConnectTimeout = 5000;
    s.CommunicationTimeout = 30000;
    s.UserName = kullanici.ad;
    s.Password = kullanici.sifre;
    return s;
}

inline ProgramSettings demoSunucuAyarlari(int port)
{
    ProgramSettings s;
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    return s;
}

struct GirisliOturum {
    explicit GirisliOturum(int port, const DemoKullanicisi &kullanici = {})
        : oturum(demoSunucuAyarlari(port))
    {
        const QString &bilgisayar = kullanici.bilgisayar;
        oturum.setCredentials(kullanici.ad, kullanici.sifre);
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
