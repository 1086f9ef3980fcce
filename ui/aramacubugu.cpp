/*
 * Builds the search row: the box, then the "Ara" and "Temizle" buttons, with no margins. Enter and
 * "Ara" share one handler that emits aramaIstendi only while the box is enabled. "Temizle" empties
 * the box, gives it the keyboard and emits temizlendi, also only while it is enabled. So
 * setAramaSuruyor, by enabling or disabling the box, gates all three actions.
 */
#include "ui/aramacubugu.h"

#include "ui/aramakutusu.h"
#include "ui/erisilebilirlik.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace dorava {

AramaCubugu::AramaCubugu(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    m_kutu = new AramaKutusu(this);
    m_kutu->setObjectName(QStringLiteral("araedit"));
    girdiyiAdlandir(m_kutu, QStringLiteral("Arama"));
    // Stretch 1 gives the box all the spare width; the buttons keep their natural size.
    row->addWidget(m_kutu, 1);

    m_ara = new QToolButton(this);
    m_ara->setObjectName(QStringLiteral("SpeedButton2"));
    m_ara->setToolTip(QStringLiteral("Ara"));
    simgeyiAdlandir(m_ara, QStringLiteral("Ara"));
    m_ara->setAutoRaise(true);
    row->addWidget(m_ara);

    m_temizle = new QToolButton(this);
    m_temizle->setObjectName(QStringLiteral("SpeedButton1"));
    m_temizle->setToolTip(QStringLiteral("Temizle"));
    simgeyiAdlandir(m_temizle, QStringLiteral("Temizle"));
    m_temizle->setAutoRaise(true);
    row->addWidget(m_temizle);

    // Checking the box rather than the buttons lets one flag close both triggers.
    const auto ara = [this] {
        if (m_kutu->isEnabled())
            emit aramaIstendi(m_kutu->text());
    };
    connect(m_kutu, &QLineEdit::returnPressed, this, ara);
    connect(m_ara, &QToolButton::clicked, this, ara);
    connect(m_temizle, &QToolButton::clicked, this, [this] {
        if (!m_kutu->isEnabled())
            return;
        m_kutu->clear();
        // The box has the keyboard before temizlendi, so a receiver finds the focus already there.
        odakla();
        emit temizlendi();
    });
}

void AramaCubugu::odakla()
{
    // A disabled box takes no focus, so nothing is selected while a search runs.
    if (!m_kutu->isEnabled())
        return;
    m_kutu->selectAll();
    m_kutu->setFocus();
}

void AramaCubugu::setAramaSuruyor(bool suruyor)
{
    // The buttons stay as they look; they ask nothing while the box is closed.
    m_kutu->setEnabled(!suruyor);
}

} // namespace dorava
