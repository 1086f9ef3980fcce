#pragma once
// The web-form windows: an embedded browser `sitem` above a bottom panel with the button
// "Kapat". The program only builds the address; everything on the pages is the site's business.

#include <QDialog>

class QPushButton;
class QWebEngineView;
struct TSonucBilgisi;

namespace dorava {

class TWebFormPenceresi : public QDialog {
    Q_OBJECT
public:
    QWebEngineView *sitem = nullptr;
    QPushButton *kapatDugmesi = nullptr; // "Kapat", objectName "Button1"

    // Points the browser at `address` (taken as it is; encode it before when needed).
    void gezin(const QString &address);
    QString adres() const { return m_address; }

public slots:
    void kapat();

protected:
    TWebFormPenceresi(QWidget *owner, const QSize &clientSize, bool closeButtonRight);
    void changeEvent(QEvent *event) override;

private:
    QString m_address;
};

// The mail window, found by its objectName "mailgonderyeni" (tests, tools). Enter pressed anywhere
// in it (the page included) is not delivered; the window types Control+M and a Cancel key-down into
// the focused element instead, which the mail page expects in place of a form submission by Enter.
class Tmailgonderyeni : public TWebFormPenceresi {
    Q_OBJECT
public:
    explicit Tmailgonderyeni(QWidget *owner);
    ~Tmailgonderyeni() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Returns true when the key was replaced.
    bool FormKeyPress(int key);
};

// The request and password-change window, found by its objectName "formistekyeni" (tests,
// tools); its caption is set by the opener.
class Tformistekyeni : public TWebFormPenceresi {
    Q_OBJECT
public:
    explicit Tformistekyeni(QWidget *owner);
};

// The three openers. Each shows its window modally and frees it when it closes.
void MailGonderAc(QWidget *owner, const TSonucBilgisi &session);
void SifreDegistirmeAc(QWidget *owner, const TSonucBilgisi &session);
void IstekFormuAc(QWidget *owner, const QString &machineId);

} // namespace dorava
