#pragma once
// Tgirisform: the login window. The client sends only this computer's identifier; the server
// answers with the identity record it holds for the computer, and the window itself compares the
// typed name and password with it. An unknown computer goes to the request form, an outdated
// client to the self-update window, and salespersons on to the choice of the dealer account.

#include "session/sessionrecord.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dorava {

class BusyIndicator;
class RemoteConnection;

class Tgirisform : public QDialog {
    Q_OBJECT
public:
    // `bagim` is the main connection, `Bilgim` the main window's live session record (shared).
    Tgirisform(RemoteConnection &bagim, TSonucBilgisi &Bilgim, QWidget *owner = nullptr);
    ~Tgirisform() override;

    QString idsi;
    RemoteConnection &bagim;
    TSonucBilgisi &Bilgim;

    QLineEdit *adi = nullptr;
    QLineEdit *sifre = nullptr;
    QCheckBox *benihatirla = nullptr;
    QPushButton *Button1 = nullptr; // "Giriş"
    QPushButton *Button2 = nullptr; // "Vazgeç"
    BusyIndicator *RxGIFAnimator1 = nullptr;

    // The choice of the dealer account for salespersons (types 1 and 2); true when confirmed.
    // Until the account chooser is plugged in, the choice counts as confirmed.
    std::function<bool(Tgirisform &)> IlkCariSecimi;

    // "ayar.ini" in the settings folder.
    static QString ayarDosyasiYolu();

public slots:
    void Button1Click();
    void Button2Click();
    void Devamet(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FormCreate();
    void AyarOku();
    void AyarKaydet();
    // The background step: the computer's record from the server into `Bilgim`; false when the
    // server could not be reached, failed or knows no record.
    static bool BilgiGetir(RemoteConnection &clone, const QString &idsi, TSonucBilgisi &Bilgim,
                           QPointer<QWidget> owner);
    // False when the account choice was refused (the program then ends).
    bool IlkCariSec();
    void GuncellemeIndir();
    void IstekFormuAc();
    void basarisizBitis();
    void devametSonu(bool dogrusonuc);
    // Beep and the toolkit's warning box for an empty field, then back into it.
    void bosAlanUyarisi(QLineEdit *field, const QString &text);
    void programiBitir();
};

} // namespace dorava
