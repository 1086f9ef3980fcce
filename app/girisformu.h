#pragma once
// Tgirisform: the login window. The client sends only this computer's identifier; the server
// answers with the identity record it holds for the computer, and the window itself compares the
// typed name and password with it. An unknown computer goes to the request form, an outdated
// client to the self-update window, and salespersons on to the choice of the dealer account.
//
// The window works on the session context of the main window: its main connection (cloned for
// the background step) and its live record, which the window writes on the user-interface
// thread once the server has answered.
//
// Found by its objectName "girisform" (tests, tools).

#include "app/giriskontrolcusu.h"
#include "session/sessionrecord.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dorava {

class BusyIndicator;
class SessionContext;

class Tgirisform : public QDialog {
    Q_OBJECT
public:
    // The choice of the dealer account for salespersons (types 1 and 2), shown over `owner`;
    // true when confirmed.
    using CariSecimi = std::function<bool(QWidget *owner, SessionContext &oturum)>;

    explicit Tgirisform(SessionContext &oturum, QWidget *owner = nullptr);
    ~Tgirisform() override;

    // The account choice; until the account chooser is plugged in it counts as confirmed.
    void setIlkCariSecimi(CariSecimi secim);

    // "ayar.ini" in the settings folder.
    static QString ayarDosyasiYolu();

public slots:
    // "Giriş": asks the server in the background; Enter in the password field does the same.
    void girisYap();
    // "Vazgeç": ends the program.
    void vazgec();
    void Devamet(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLayout *mesgulSatiriniKur();
    QLayout *girisAlanlariniKur();
    QLayout *dugmeleriKur();
    QWidget *adresiKur();
    void FormCreate();
    void AyarOku();
    void AyarKaydet();
    // False when the account choice was refused (the program then ends).
    bool IlkCariSec();
    void GuncellemeIndir();
    void IstekFormuAc();
    void basarisizBitis();
    void devametSonu(const GirisBilgisi &sonuc);
    // Beep and the standard warning box for an empty field, then back into it.
    void bosAlanUyarisi(QLineEdit *field, const QString &text);
    void programiBitir();

    SessionContext &oturum;
    QString idsi;
    CariSecimi IlkCariSecimi;

    QLineEdit *adi = nullptr;
    QLineEdit *sifre = nullptr;
    QCheckBox *benihatirla = nullptr;
    QPushButton *girisDugmesi = nullptr;       // "Giriş", objectName "Button1"
    QPushButton *vazgecDugmesi = nullptr;      // "Vazgeç", objectName "Button2"
    BusyIndicator *mesgulGostergesi = nullptr; // "RxGIFAnimator1", while the server is asked
};

} // namespace dorava
