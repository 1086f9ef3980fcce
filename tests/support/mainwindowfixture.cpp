/*
 * Drives the real login path for GUI tests against a local demo server: pencereTestiniHazirla
 * starts the server and points the program's settings at it, and GirisliPencere then creates the
 * main window and logs in through girisYap, which answers the login dialog with a ModalAnswer. The
 * rest are small helpers that act on a logged-in window, on its basket page and on a second client
 * of the same server. The settings must point at the server before a GirisliPencere is built.
 */
#include "tests/support/mainwindowfixture.h"

#include "app/girisformu.h"
#include "app/mainwindow.h"
#include "remote/connection.h"
#include "session/settings.h"
#include "tests/support/findchild.h"
#include "tests/support/girislioturum.h"
#include "tests/support/modalanswer.h"
#include "tests/support/serverprocess.h"
#include "ui/cagri.h"
#include "ui/sessioncontext.h"
#include "ui/style.h"

#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace dorava::test {

void sunucuyaBagla(int port)
{
    ProgramSettings &s = programSettings();
    s = ProgramSettings{};
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = port;
    s.webRoot = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    s.paymentRoot = s.webRoot;
    s.downloadRoot = s.webRoot;
}

bool girisYap(AnaPencere &window, const QString &user, const QString &password, QString *error,
              std::function<void()> kabulde)
{
    if (!window.AnaBaglantiyiAc()) {
        *error = QStringLiteral("the main connection did not open");
        return false;
    }
    bool typed = false;
    // The answer is armed before FormCreate, because the login dialog runs its own event loop
    // inside FormCreate and nothing after that call runs until the dialog closes.
    ModalAnswer login(
        [&](QWidget *dialog) {
            auto *giris = qobject_cast<Tgirisform *>(dialog);
            if (!giris)
                return;
            auto *adi = giris->findChild<QLineEdit *>(QStringLiteral("adi"));
            auto *sifre = giris->findChild<QLineEdit *>(QStringLiteral("sifre"));
            auto *button = giris->findChild<QPushButton *>(QStringLiteral("Button1"));
            if (!adi || !sifre || !button)
                return;
            // This is connected before the click, so `kabulde` runs as the dialog accepts and
            // before FormCreate goes on with the start-up.
            if (kabulde)
                QObject::connect(giris, &QDialog::accepted, giris, kabulde);
            adi->setText(user);
            sifre->setText(password);
            // `typed` lets the error below tell a login that was rejected from a login dialog that
            // never appeared.
            typed = true;
            QTest::mouseClick(button, Qt::LeftButton);
        },
        30000);
    if (!window.FormCreate()) {
        *error = typed ? QStringLiteral("the login was not accepted")
                       : QStringLiteral("no login window appeared");
        return false;
    }
    return true;
}

std::unique_ptr<RemoteConnection> ayriBaglanti(int port, const QString &user,
                                               const QString &password)
{
    ConnectionSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = port;
    s.UserName = user;
    s.Password = password;
    // The connection is returned closed, and the caller opens it.
    return std::make_unique<RemoteConnection>(s);
}

bool pencereTestiniHazirla(ServerProcess &sunucu,
                           const std::optional<DemoKullanicisi> &kaydedilecek, QString *hata,
                           const QStringList &ek, std::chrono::milliseconds baglantiAraligi)
{
    // The style is applied before any window of the test is created.
    UygulamaStiliniUygula(*qApp);
    if (!oturumTestiniHazirla(sunucu, kaydedilecek, hata, ek, baglantiAraligi))
        return false;
    sunucuyaBagla(sunucu.port());
    return true;
}

GirisliPencere::GirisliPencere(const DemoKullanicisi &kullanici, GirisAyarlari ayarlar)
    : m_boyut(ayarlar.boyut)
{
    // The platform's serial is set before the window exists, so the login sends the user's
    // computer.
    platform.serial = kullanici.bilgisayar;
    w = std::make_unique<AnaPencere>();
    if (ayarlar.cariSecimi)
        w->setIlkCariSecimi(std::move(ayarlar.cariSecimi));
    girdi = girisYap(*w, kullanici.ad, kullanici.sifre, &hata, std::move(ayarlar.kabulde));
    // The window is shown only after a successful login, and a window that never becomes active
    // also counts as a failed login.
    if (girdi && ayarlar.goster && !goster()) {
        girdi = false;
        hata = QStringLiteral("the main window did not become active");
    }
}

bool GirisliPencere::goster()
{
    w->resize(m_boyut);
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w.get());
}

// A tab or page that is not there fails the test (bul), never reads as an empty caption.
QString sekmeBasligi(AnaPencere &w, const char *sayfa)
{
    auto *tabs = bul<QTabWidget>(&w, "sPageControl1");
    return tabs->tabText(tabs->indexOf(bul(&w, sayfa)));
}

void sekmeyeGec(AnaPencere &w, const char *sayfa)
{
    bul<QTabWidget>(&w, "sPageControl1")->setCurrentWidget(bul(&w, sayfa));
}

void gondermeyeHazirla(QWidget *sepetSayfasi)
{
    QTest::mouseClick(secenek(sepetSayfasi, "teslimbox", QStringLiteral("Kargo ile Gönderim")),
                      Qt::LeftButton);
    QTest::mouseClick(secenek(sepetSayfasi, "boxkargo", QStringLiteral("Alıcı Ödemeli")),
                      Qt::LeftButton);
    auto *kargocombo = bul<QComboBox>(sepetSayfasi, "kargocombo");
    // When the company is missing, findText gives -1 and the combo is left with no selection.
    kargocombo->setCurrentIndex(kargocombo->findText(QStringLiteral("ARAS KARGO")));
}

std::function<bool(QWidget *, SessionContext &)> cariSec(int carino)
{
    return [carino](QWidget *, SessionContext &oturum) {
        // The session's record is copied, only its CARINO is changed and it is written back, so
        // the rest of the login record is kept.
        TSonucBilgisi r = oturum.snapshot();
        r.CARINO = carino;
        oturum.setRecord(r);
        return true;
    };
}

Sunucu::Sunucu(int port, const DemoKullanicisi &kullanici)
    : baglanti(ayriBaglanti(port, kullanici.ad, kullanici.sifre))
{
    baglanti->Open();
    istemci = std::make_unique<TServerMethods1Client>(*baglanti);
    // When BuyukGetir returns no record, a record from TSonucBilgisi::Create is used in its place.
    kayit = istemci->BuyukGetir(kullanici.bilgisayar).value_or(TSonucBilgisi::Create());
}

} // namespace dorava::test
