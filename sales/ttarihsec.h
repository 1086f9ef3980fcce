#pragma once
// Ttarihsec, "Tarih Seç": the small dialog in which a report's date or dates are picked. Both
// pickers start at today; "Seç" confirms, any other way out cancels. A one-date report hides
// the second row before the dialog is shown.

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

namespace dorava {

// Found by its objectName "tarihsec" (tests, tools).
class Ttarihsec : public QDialog {
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget *owner);
    ~Ttarihsec() override;

    // Hides the second row (ikinciTarihEtiketi and ikinciTarihSecici).
    void ikinciTarihiGizle();

    // The picked days, without a time of day.
    QDate ilkTarih() const;
    QDate ikinciTarih() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *ilkTarihEtiketi = nullptr;
    QDateEdit *ilkTarihSecici = nullptr;
    QLabel *ikinciTarihEtiketi = nullptr;
    QDateEdit *ikinciTarihSecici = nullptr;
    QPushButton *secDugmesi = nullptr; // "Seç"
};

} // namespace dorava
