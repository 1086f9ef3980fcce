#include "ui/erisilebilirlik.h"

#include "grid/datagrid.h"
#include "ui/busyindicator.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QTreeView>

namespace dorava {

QString erisimAdi(const QString &caption)
{
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" is a literal ampersand; a single "&" only marks the shortcut letter.
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                name += u'&';
                ++i;
            }
            continue;
        }
        name += caption[i];
    }
    name = name.trimmed();
    while (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

void girdiyiAdlandir(QWidget *input, QLabel *caption)
{
    caption->setBuddy(input);
    girdiyiAdlandir(input, caption->text());
}

void girdiyiAdlandir(QWidget *input, const QString &caption)
{
    input->setAccessibleName(erisimAdi(caption));
}

void degerEtiketiYap(QLabel *value, const QString &caption, QLabel *captionLabel)
{
    // No accessible name of its own: a label without one is read by its text, and Qt tells the
    // screen reader whenever that text changes.
    value->setAccessibleName(QString());
    value->setAccessibleDescription(erisimAdi(caption));
    // A value is shown as it is written (many come from the server), never as markup.
    value->setTextFormat(Qt::PlainText);
    if (captionLabel)
        captionLabel->setBuddy(value);
}

void simgeyiAdlandir(QWidget *icon, const QString &meaning)
{
    icon->setAccessibleName(meaning);
    if (icon->toolTip().isEmpty())
        icon->setToolTip(meaning);
}

void mesgulGostergesiniAdlandir(BusyIndicator *indicator, const QString &work)
{
    indicator->setAccessibleName(work);
    indicator->setToolTip(work);
}

void gridiAdlandir(DataGrid *grid, const QString &title)
{
    grid->setAccessibleName(title);
    grid->view()->setAccessibleName(title);
}

void kisayolAta(QAbstractButton *button, const QKeySequence &key)
{
    button->setShortcut(key);
    QString tip = button->toolTip();
    if (tip.isEmpty())
        tip = button->accessibleName().isEmpty() ? erisimAdi(button->text())
                                                 : button->accessibleName();
    button->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
}

} // namespace dorava
