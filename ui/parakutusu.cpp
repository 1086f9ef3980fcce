#include "ui/parakutusu.h"

#include "session/formats.h"

#include <QFocusEvent>
#include <QRegularExpression>

#include <cmath>

namespace dorava {

namespace {

// The number part of a text: the display format's own text around the number (" TL") and the
// blanks go, nothing else does.
QString sayiKismi(const QString &text, const QString &format, const QLocale &locale)
{
    QString sayi = text.trimmed();
    if (format.isEmpty())
        return sayi;
    const QString ornek = FormatFloat(format, 1.0, locale);
    const qsizetype ilk = ornek.indexOf(QLatin1Char('1'));
    const QString onEk = ilk < 0 ? QString() : ornek.left(ilk).trimmed();
    const QString sonEk = ornek.mid(ornek.lastIndexOf(QLatin1Char('1')) + 1).trimmed();
    // What follows the last digit of the sample is its decimals, then the suffix.
    QString sonEkYalin = sonEk;
    while (!sonEkYalin.isEmpty() &&
           (sonEkYalin.front().isDigit() || sonEkYalin.front() == locale.decimalPoint().front()))
        sonEkYalin.remove(0, 1);
    sonEkYalin = sonEkYalin.trimmed();
    if (!sonEkYalin.isEmpty() && sayi.endsWith(sonEkYalin))
        sayi = sayi.chopped(sonEkYalin.size()).trimmed();
    if (!onEk.isEmpty() && sayi.startsWith(onEk))
        sayi = sayi.mid(onEk.size()).trimmed();
    return sayi;
}

QRegularExpression sayiKalibi(const QLocale &locale)
{
    const QString grup = QRegularExpression::escape(locale.groupSeparator());
    const QString nokta = QRegularExpression::escape(locale.decimalPoint());
    return QRegularExpression(QStringLiteral("^-?[0-9%1]*(%2[0-9]*)?$").arg(grup, nokta));
}

// How the number is written while the user edits it: no grouping, the decimals it has.
QString duzYazi(double value)
{
    return FormatFloat(QStringLiteral("0.##########"), value);
}

} // namespace

ParaKutusu::ParaKutusu(QWidget *parent) : QLineEdit(parent), m_format(kMoneyFormat)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_duzenlendi = true;
        m_degeriGosteriyor = false;
    });
}

void ParaKutusu::setDisplayFormat(const QString &format)
{
    m_format = format;
    bicimle();
}

void ParaKutusu::setValue(double value)
{
    m_deger = value;
    m_duzenlendi = false;
    m_degeriGosteriyor = true;
    setText(hasFocus() && !isReadOnly() ? duzYazi(value) : FormatFloat(m_format, value));
}

std::optional<double> ParaKutusu::oku(const QString &text, const QString &format,
                                      const QLocale &locale)
{
    const QString sayi = sayiKismi(text, format, locale);
    if (sayi.isEmpty() || sayi == QLatin1String("-") || !sayiKalibi(locale).match(sayi).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = ParseNumber(sayi, &ok, locale);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double ParaKutusu::value() const
{
    if (m_degeriGosteriyor)
        return std::isfinite(m_deger) ? m_deger : 0.0;
    return oku(text(), m_format).value_or(0.0);
}

bool ParaKutusu::isValid() const
{
    if (m_degeriGosteriyor)
        return std::isfinite(m_deger);
    return oku(text(), m_format).has_value();
}

void ParaKutusu::bicimle()
{
    if (!m_degeriGosteriyor) {
        const std::optional<double> v = oku(text(), m_format);
        if (!v)
            return;
        // The number exactly as typed is kept; the text shows it in the display format.
        m_deger = *v;
        m_degeriGosteriyor = true;
    }
    setText(FormatFloat(m_format, m_deger));
}

void ParaKutusu::focusInEvent(QFocusEvent *event)
{
    if (!isReadOnly()) {
        bicimle();
        if (m_degeriGosteriyor)
            setText(duzYazi(m_deger));
    }
    QLineEdit::focusInEvent(event);
    if (!isReadOnly() && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void ParaKutusu::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A text that does not read stays as typed, so the user sees what will be refused.
    if (event->reason() != Qt::PopupFocusReason)
        bicimle();
}

} // namespace dorava
