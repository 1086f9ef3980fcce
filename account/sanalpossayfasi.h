#pragma once
// The online payment tab (sanalpos). It holds no controls: each time it is shown it fetches the
// account's balance text and opens the distributor's card-payment page for the account and that
// balance in the Chrome browser. Nothing is kept between showings.

#include "account/hesapkontrolcusu.h"

#include <QPointer>
#include <QWidget>

namespace dorava {

class SessionContext;

class SanalposSayfasi : public QWidget {
    Q_OBJECT
public:
    // The account and the connection come from `oturum`.
    explicit SanalposSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    // The tab was shown. Waits visibly for the balance, fetched in the background (with the
    // connection retries when the server cannot be reached).
    void sanalposShow();

    // The account's balance text from the server, on a clone of the main connection (the window
    // waits visibly); empty when it could not be fetched (no connection, an error, an empty
    // answer alike).
    QString CariDurumAl();

protected:
    void showEvent(QShowEvent *event) override;

signals:
    // The balance could not be fetched: the owner shows the stock list instead of this tab.
    void stokListesineDon();

private:
    QPointer<SessionContext> m_context;
    HesapKontrolcusu m_kontrol;
};

} // namespace dorava
