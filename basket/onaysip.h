#pragma once
// TONAYSIP: the order confirmation ("Sipariş Onay"). It shows the seven-line summary of the
// order in a fixed-pitch font and asks whether to send it: "Evet" ends with OK, "Hayır" (and
// Esc) with Cancel. An information line may stand between the summary and the question (debt
// long overdue): it informs, the answer stays the user's.

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorava {

// Found by its objectName "ONAYSIP" (tests, tools); the question by "Label1", the summary by
// "Label2", the information line by "uyariEtiketi".
class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    // Centred on `owner`'s window.
    explicit TONAYSIP(QWidget *owner);

    void setOzet(const QString &ozet);
    QString ozet() const;
    // The information line; empty hides it.
    void setUyari(const QString &uyari);
    QString uyari() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *ozetEtiketi = nullptr;
    QLabel *soruEtiketi = nullptr;
    QLabel *uyariEtiketi = nullptr;
    QPushButton *Evet = nullptr;
    QPushButton *Hayir = nullptr;
};

} // namespace dorava
