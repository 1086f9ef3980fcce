/*
 * Builds the date dialog as a grid with one labelled picker per row and a full-width "Seç" button
 * that accepts. The two readers hand back the pickers' dates, and each showing fits the dialog to
 * what is visible, places it and puts the focus on the first picker.
 */
#include "sales/ttarihsec.h"

#include "ui/pencere.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace dorava {

Ttarihsec::Ttarihsec(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("tarihsec"));
    setWindowTitle(QStringLiteral("Tarih Seç"));
    // This makes a tool window with only a title and a close button. Closing it rejects, so only
    // "Seç" gives an accepted dialog.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13, true));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    // Builds row r with the label in column 0 and the picker in column 1, both owned by the
    // dialog. The picker starts at the day the dialog is built, not the day it is shown.
    auto satir = [&](int r, QLabel *&label, const char *labelName, QDateEdit *&picker,
                     const char *pickerName) {
        label = new QLabel(QStringLiteral("Tarih 1:"), this);
        label->setObjectName(QString::fromLatin1(labelName));
        picker = new QDateEdit(QDate::currentDate(), this);
        picker->setObjectName(QString::fromLatin1(pickerName));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->setMinimumWidth(150);
        label->setBuddy(picker);
        layout->addWidget(label, r, 0);
        layout->addWidget(picker, r, 1);
    };
    // Both rows read "Tarih 1:" on screen; a screen reader tells the second one apart.
    satir(0, ilkTarihEtiketi, "Label1", ilkTarihSecici, "DateTimePicker1");
    satir(1, ikinciTarihEtiketi, "Label2", ikinciTarihSecici, "DateTimePicker2");
    ilkTarihSecici->setAccessibleName(QStringLiteral("Tarih 1"));
    ikinciTarihSecici->setAccessibleName(QStringLiteral("Tarih 2"));

    secDugmesi = new QPushButton(QStringLiteral("Seç"), this);
    secDugmesi->setObjectName(QStringLiteral("Button1"));
    // As the default button, Enter in either picker accepts.
    secDugmesi->setDefault(true);
    secDugmesi->setMinimumHeight(30);
    layout->addWidget(secDugmesi, 2, 0, 1, 2);
    connect(secDugmesi, &QPushButton::clicked, this, &QDialog::accept);
}

Ttarihsec::~Ttarihsec() = default;

void Ttarihsec::ikinciTarihiGizle()
{
    // Hidden widgets take no room in the grid, so the adjustSize on showing fits the dialog to the
    // first row and the button.
    ikinciTarihEtiketi->setVisible(false);
    ikinciTarihSecici->setVisible(false);
}

QDate Ttarihsec::ilkTarih() const
{
    return ilkTarihSecici->date();
}

QDate Ttarihsec::ikinciTarih() const
{
    return ikinciTarihSecici->date();
}

void Ttarihsec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs after the base show event, so rows hidden by then are left out, and before
    // sahibininOrtasinaAl, so that call gets the dialog at its final size.
    adjustSize();
    sahibininOrtasinaAl(this);
    ilkTarihSecici->setFocus();
}

} // namespace dorava
