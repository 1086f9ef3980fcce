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
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(pikselYaziTipi(QStringLiteral("Tahoma"), 13, true));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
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
    satir(0, Label1, "Label1", DateTimePicker1, "DateTimePicker1");
    satir(1, Label2, "Label2", DateTimePicker2, "DateTimePicker2");
    DateTimePicker1->setAccessibleName(QStringLiteral("Tarih 1"));
    DateTimePicker2->setAccessibleName(QStringLiteral("Tarih 2"));

    Button1 = new QPushButton(QStringLiteral("Seç"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setMinimumHeight(30);
    layout->addWidget(Button1, 2, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

Ttarihsec::~Ttarihsec() = default;

void Ttarihsec::ikinciTarihiGizle()
{
    Label2->setVisible(false);
    DateTimePicker2->setVisible(false);
}

QDate Ttarihsec::tarih1() const
{
    return DateTimePicker1->date();
}

QDate Ttarihsec::tarih2() const
{
    return DateTimePicker2->date();
}

void Ttarihsec::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    adjustSize();
    sahibininOrtasinaAl(this);
    DateTimePicker1->setFocus();
}

} // namespace dorava
