/*
 * Builds the value labels and the totals group the document windows use. degerEtiketi makes a
 * plain-text, selectable label, and degerYaz sets its text and accessible name together.
 * tutarGrubuKur builds five such labels in a form and hands them back through the references in
 * TutarEtiketleri.
 */
#include "account/ayrintietiketi.h"

#include "ui/pencere.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace dorava {

QLabel *degerEtiketi(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // The values come from the server: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleDescription(caption);
    // Selectable so a value can be copied, but not editable.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void degerYaz(QLabel *label, const QString &value)
{
    label->setText(value);
    // Going through here keeps the accessible name equal to the shown value; a bare setText would
    // let them differ.
    label->setAccessibleName(value);
}

QGroupBox *tutarGrubuKur(QWidget *parent, TutarEtiketleri etiketler)
{
    auto *tutar = new QGroupBox(QStringLiteral("Tutar"), parent);
    tutar->setObjectName(QStringLiteral("Tutar"));
    auto *satirlar = new QFormLayout(tutar);
    satirlar->setLabelAlignment(Qt::AlignRight);
    auto satir = [&](const QString &caption, QLabel *&label, const char *name, bool kalin) {
        label = degerEtiketi(tutar, name, caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(140);
        auto *baslik = new QLabel(caption, tutar);
        baslik->setBuddy(label);
        // Only the last row passes true, and then caption and value both get the value label's
        // font in bold.
        if (kalin) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
            baslik->setFont(f);
        }
        satirlar->addRow(baslik, label);
    };
    // Captions and member names differ: "Toplam:" shows aratoplaml and "Ara Toplam:" shows
    // nettutarl.
    satir(QStringLiteral("Toplam:"), etiketler.aratoplaml, "aratoplaml", false);
    satir(QStringLiteral("İndirim Toplam:"), etiketler.indiriml, "indiriml", false);
    satir(QStringLiteral("Ara Toplam:"), etiketler.nettutarl, "nettutarl", false);
    satir(QStringLiteral("Vergi:"), etiketler.vergil, "vergil", false);
    satir(QStringLiteral("Genel Toplam:"), etiketler.geneltoplaml, "geneltoplaml", true);
    return tutar;
}

} // namespace dorava
