#include "ui/adetkutusu.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dorava {

AdetKutusu::AdetKutusu(QWidget *parent) : QAbstractSpinBox(parent)
{
    // QAbstractSpinBox itself validates nothing and, knowing no value type, never rewrites the
    // text: what is typed stays.
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &AdetKutusu::textChanged);
    setValue(m_enAz);
}

void AdetKutusu::setRange(int enAz, int enCok)
{
    m_enAz = enAz;
    m_enCok = qMax(enAz, enCok);
    update();
}

void AdetKutusu::setValue(int adet)
{
    lineEdit()->setText(QString::number(adet));
}

void AdetKutusu::setMiktar(double miktar)
{
    if (std::isfinite(miktar) && miktar == std::trunc(miktar) && std::fabs(miktar) < 1e9)
        setValue(int(miktar));
    else
        lineEdit()->setText(QLocale().toString(miktar, 'g', 15));
}

std::optional<int> AdetKutusu::adet() const
{
    return AdetOku(text(), m_enAz, m_enCok).adet;
}

QString AdetKutusu::adetHatasi() const
{
    return AdetOku(text(), m_enAz, m_enCok).hata;
}

int AdetKutusu::value() const
{
    return adet().value_or(m_enAz);
}

std::optional<int> AdetKutusu::yazilanSayi() const
{
    return AdetOku(text(), std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2)
        .adet;
}

void AdetKutusu::stepBy(int steps)
{
    // From a text that is no quantity the arrows start at the nearest end of the range.
    const qint64 simdi = yazilanSayi().value_or(steps > 0 ? m_enAz - 1 : m_enCok + 1);
    const qint64 yeni = std::clamp<qint64>(simdi + steps, m_enAz, m_enCok);
    setValue(int(yeni));
    selectAll();
}

QAbstractSpinBox::StepEnabled AdetKutusu::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const std::optional<int> v = yazilanSayi();
    StepEnabled e = StepNone;
    if (!v || *v < m_enCok)
        e |= StepUpEnabled;
    if (!v || *v > m_enAz)
        e |= StepDownEnabled;
    return e;
}

} // namespace dorava
