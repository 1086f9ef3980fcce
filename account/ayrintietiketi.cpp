#include "account/ayrintietiketi.h"

#include "session/pencere.h"

#include <QLabel>

namespace dorava {

QLabel *degerEtiketi(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAccessibleDescription(caption);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void degerYaz(QLabel *label, const QString &value)
{
    label->setText(value);
    label->setAccessibleName(value);
}

void sahibininOrtasinaAl(QWidget *window)
{
    QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) {
        ekranOrtasinaAl(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    window->move(frame.topLeft());
}

} // namespace dorava
