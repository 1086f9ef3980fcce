#include "ui/parakutusu.h"

#include "session/formats.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>

#include <cmath>

namespace dorava {

namespace {

bool sayiKarakteri(QChar c, const QLocale &locale)
{
    return c.isDigit() || c == QLatin1Char('-') || c == locale.decimalPoint().front() ||
           c == locale.groupSeparator().front();
}

// The number part of a text: what the display format writes around it (" TL", blanks) goes.
QString sayiKismi(const QString &text, const QLocale &locale)
{
    qsizetype bas = 0;
    qsizetype son = text.size();
    while (bas < son && !sayiKarakteri(text[bas], locale))
        ++bas;
    while (son > bas && !sayiKarakteri(text[son - 1], locale))
        --son;
    return text.mid(bas, son - bas);
}

QRegularExpression sayiKalibi(const QLocale &locale)
{
    const QString grup = QRegularExpression::escape(locale.groupSeparator());
    const QString nokta = QRegularExpression::escape(locale.decimalPoint());
    return QRegularExpression(QStringLiteral("^-?[0-9%1]*(%2[0-9]*)?$").arg(grup, nokta));
}

// Refuses every keystroke that would put anything but a plain number into the box. The text the
// display format writes around the number (" TL") may stay where it is.
class SayiDogrulayici : public QValidator {
public:
    explicit SayiDogrulayici(ParaKutusu *kutu) : QValidator(kutu), m_kutu(kutu) {}
    State validate(QString &input, int &) const override
    {
        const QLocale locale;
        QString sayi = input.trimmed();
        // The format's own text around a number, as it writes 1.
        const QString ornek = FormatFloat(m_kutu->displayFormat(), 1.0, locale);
        const qsizetype ilk = ornek.indexOf(QLatin1Char('1'));
        const QString onEk = ornek.left(ilk).trimmed();
        const QString sonEk = ornek.mid(ornek.lastIndexOf(QLatin1Char('1')) + 1).trimmed();
        if (!sonEk.isEmpty() && sayi.endsWith(sonEk))
            sayi = sayi.chopped(sonEk.size()).trimmed();
        if (!onEk.isEmpty() && sayi.startsWith(onEk))
            sayi = sayi.mid(onEk.size()).trimmed();
        if (sayi.isEmpty())
            return Intermediate;
        return sayiKalibi(locale).match(sayi).hasMatch() ? Acceptable : Invalid;
    }

private:
    ParaKutusu *m_kutu;
};

// How the number is written while the user edits it: no grouping, the decimals it has.
QString duzYazi(double value)
{
    return FormatFloat(QStringLiteral("0.##########"), value);
}

} // namespace

ParaKutusu::ParaKutusu(QWidget *parent) : QLineEdit(parent), m_format(kMoneyFormat)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new SayiDogrulayici(this));
    // More digits than any amount of the program has; the box stays readable.
    setMaxLength(32);
    setValue(0);
    connect(this, &QLineEdit::textEdited, this, [this] { m_duzenlendi = true; });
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
    setText(hasFocus() && !isReadOnly() ? duzYazi(value) : FormatFloat(m_format, value));
}

std::optional<double> ParaKutusu::oku(const QString &text, const QLocale &locale)
{
    const QString sayi = sayiKismi(text.trimmed(), locale);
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
    if (!m_duzenlendi)
        return std::isfinite(m_deger) ? m_deger : 0.0;
    return oku(text()).value_or(0.0);
}

bool ParaKutusu::isValid() const
{
    if (!m_duzenlendi)
        return std::isfinite(m_deger);
    return oku(text()).has_value();
}

void ParaKutusu::bicimle()
{
    if (!m_duzenlendi)
        setText(FormatFloat(m_format, m_deger));
    else if (const std::optional<double> v = oku(text()))
        setText(FormatFloat(m_format, *v));
}

void ParaKutusu::focusInEvent(QFocusEvent *event)
{
    if (!isReadOnly()) {
        if (!m_duzenlendi)
            setText(duzYazi(m_deger));
        else if (const std::optional<double> v = oku(text()))
            setText(duzYazi(*v));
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
