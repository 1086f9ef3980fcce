/*
 * Keeps the buttons and their identifiers in two parallel lists, at matching positions in the
 * order ekle appended them. The QButtonGroup makes the buttons exclusive and forwards user clicks
 * as tiklandi. The layout ends with a stretch, and new buttons are inserted before it, so the
 * entries stay packed at the top.
 */
#include "basket/radyogrubu.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dorava {

RadyoGrubu::RadyoGrubu(const QString &baslik, QWidget *parent) : QGroupBox(baslik, parent)
{
    setAccessibleName(baslik);
    m_grup = new QButtonGroup(this);
    m_duzen = new QVBoxLayout(this);
    m_duzen->setContentsMargins(6, 4, 6, 4);
    m_duzen->setSpacing(2);
    // This stretch stays the layout's last item; ekle inserts before it, and temizle leaves it in
    // place.
    m_duzen->addStretch(1);
    connect(m_grup, &QButtonGroup::buttonClicked, this, &RadyoGrubu::tiklandi);
}

void RadyoGrubu::temizle()
{
    for (QRadioButton *d : std::as_const(m_dugmeler)) {
        m_grup->removeButton(d);
        delete d;
    }
    m_dugmeler.clear();
    m_kimlikler.clear();
}

void RadyoGrubu::ekle(const QString &metin, int kimlik)
{
    // A radio button shows its text as it is: no mnemonic, no markup.
    QString gorunen = metin;
    // Doubling "&" stops "A&B" from turning B into a mnemonic; the accessible name keeps the
    // original text, which secilenMetin returns.
    gorunen.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto *d = new QRadioButton(gorunen, this);
    d->setAccessibleName(metin);
    m_grup->addButton(d);
    // count() - 1 is the position of the trailing stretch, so the new button goes just above it.
    m_duzen->insertWidget(m_duzen->count() - 1, d);
    m_dugmeler << d;
    m_kimlikler << kimlik;
}

int RadyoGrubu::ItemIndex() const
{
    for (int i = 0; i < m_dugmeler.size(); ++i) {
        if (m_dugmeler[i]->isChecked())
            return i;
    }
    return -1;
}

void RadyoGrubu::setItemIndex(int index)
{
    // An exclusive group cannot uncheck its last button; "none" needs the rule lifted briefly.
    m_grup->setExclusive(false);
    for (int i = 0; i < m_dugmeler.size(); ++i)
        m_dugmeler[i]->setChecked(i == index);
    m_grup->setExclusive(true);
}

QString RadyoGrubu::secilenMetin() const
{
    const int i = ItemIndex();
    return i >= 0 ? m_dugmeler[i]->accessibleName() : QString();
}

int RadyoGrubu::secilenKimlik() const
{
    const int i = ItemIndex();
    return i >= 0 ? m_kimlikler[i] : -1;
}

} // namespace dorava
