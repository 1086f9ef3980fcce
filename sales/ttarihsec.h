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

class Ttarihsec : public QDialog {
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget *owner);
    ~Ttarihsec() override;

    // Hides the second row (Label2 and DateTimePicker2).
    void ikinciTarihiGizle();

    // The picked days, without a time of day.
    QDate tarih1() const;
    QDate tarih2() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Label1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QLabel *Label2 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *Button1 = nullptr; // "Seç"
};

} // namespace dorava
