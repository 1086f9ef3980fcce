#include "tests/support/mainwindowfixture.h"

#include "app/girisformu.h"
#include "app/mainwindow.h"
#include "remote/connection.h"
#include "session/settings.h"
#include "tests/support/modalanswer.h"

#include <QLineEdit>
#include <QPushButton>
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
            if (kabulde)
                QObject::connect(giris, &QDialog::accepted, giris, kabulde);
            adi->setText(user);
            sifre->setText(password);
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
    return std::make_unique<RemoteConnection>(s);
}

} // namespace dorava::test
