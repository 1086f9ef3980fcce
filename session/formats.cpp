#include "session/formats.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace dorava {

namespace {

// A non-negative decimal number as digit strings, taken from the value written with 15
// significant digits, so that rounding works on what a person would read, not on the binary
// value (1.005 is stored as 1.00499999999999989...).
struct DecimalText {
    std::string intDigits;  // no leading zeros; empty for 0
    std::string fracDigits; // as many as the 15 significant digits give
};

DecimalText toDecimal(double magnitude)
{
    DecimalText d;
    if (magnitude == 0.0)
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    // buf: D.DDDDDDDDDDDDDDe[+-]XX
    std::string mantissa;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa.push_back(*p);
    }
    const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    const int intCount = exp10 + 1; // digits before the point
    if (intCount <= 0) {
        d.fracDigits = std::string(size_t(-intCount), '0') + mantissa;
    } else if (size_t(intCount) >= mantissa.size()) {
        d.intDigits = mantissa + std::string(size_t(intCount) - mantissa.size(), '0');
    } else {
        d.intDigits = mantissa.substr(0, size_t(intCount));
        d.fracDigits = mantissa.substr(size_t(intCount));
    }
    return d;
}

// Rounds to `decimals` places, halves away from zero (the sign is handled by the caller).
void roundDecimal(DecimalText &d, int decimals)
{
    if (int(d.fracDigits.size()) <= decimals) {
        d.fracDigits.append(size_t(decimals) - d.fracDigits.size(), '0');
        return;
    }
    const bool up = d.fracDigits[size_t(decimals)] >= '5';
    d.fracDigits.resize(size_t(decimals));
    if (!up)
        return;
    // Carry through the kept fraction digits, then the integer digits.
    for (int i = decimals - 1; i >= 0; --i) {
        char &c = d.fracDigits[size_t(i)];
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            return;
        }
    }
    for (int i = int(d.intDigits.size()) - 1; i >= 0; --i) {
        char &c = d.intDigits[size_t(i)];
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            return;
        }
    }
    d.intDigits.insert(d.intDigits.begin(), '1');
}

bool isZero(const DecimalText &d)
{
    for (char c : d.intDigits)
        if (c != '0')
            return false;
    for (char c : d.fracDigits)
        if (c != '0')
            return false;
    return true;
}

// Splits a pattern into its sections at ';' outside quotes.
QStringList sections(const QString &pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur.append(c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur.append(c);
        } else if (c == QLatin1Char(';')) {
            out.append(cur);
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    out.append(cur);
    return out;
}

struct Section {
    QString prefix, suffix;
    bool grouping = false;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool hasDigits = false;
};

// Text of a pattern as it is shown: quoted parts without their quotes, ',' outside quotes
// dropped.
QString literalText(const QString &text)
{
    QString out;
    QChar q;
    for (QChar c : text) {
        if (!q.isNull()) {
            if (c == q)
                q = QChar();
            else
                out.append(c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            q = c;
        } else if (c != QLatin1Char(',')) {
            out.append(c);
        }
    }
    return out;
}

// Positions of the first and the last digit placeholder outside quotes; -1 for none.
std::pair<int, int> digitArea(const QString &s)
{
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

// Reads grouping and the digit counts from the digit area [first, end) into `sec`; true when
// the area holds the decimal point.
bool readDigitArea(const QString &s, int first, int end, Section &sec)
{
    bool afterPoint = false;
    for (int i = first; i < end; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                sec.grouping = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++sec.maxFrac;
                sec.minFrac = sec.maxFrac;
            } else {
                ++sec.minInt;
            }
        } else if (c == QLatin1Char('#')) {
            if (afterPoint)
                ++sec.maxFrac;
        }
    }
    return afterPoint;
}

Section parseSection(const QString &s)
{
    Section sec;
    // The digit area runs from the first to the last placeholder; ',' and '.' inside it (or
    // just around it) are format characters, everything else is literal text.
    const auto [first, last] = digitArea(s);
    if (first < 0) {
        sec.prefix = literalText(s);
        return sec;
    }
    sec.hasDigits = true;
    int start = first;
    // A leading ',' directly before the digits (as in ",0.00") still turns grouping on.
    while (start > 0 && s[start - 1] == QLatin1Char(',')) {
        sec.grouping = true;
        --start;
    }
    sec.prefix = literalText(s.left(start));
    int end = last + 1;
    const bool afterPoint = readDigitArea(s, first, end, sec);
    // "0." at the very end of the digit area: a point without decimals shows nothing.
    if (end < s.size() && s[end] == QLatin1Char('.') && !afterPoint)
        ++end;
    sec.suffix = literalText(s.mid(end));
    return sec;
}

QString render(const Section &sec, DecimalText d, const QLocale &locale)
{
    roundDecimal(d, sec.maxFrac);
    std::string intPart = d.intDigits;
    // Leading zeros beyond the minimum integer digits go away.
    size_t nz = 0;
    while (nz < intPart.size() && intPart[nz] == '0')
        ++nz;
    intPart.erase(0, nz);
    if (int(intPart.size()) < sec.minInt)
        intPart.insert(0, size_t(sec.minInt) - intPart.size(), '0');
    std::string frac = d.fracDigits;
    while (int(frac.size()) > sec.minFrac && !frac.empty() && frac.back() == '0')
        frac.pop_back();

    QString out = sec.prefix;
    const QString group = locale.groupSeparator();
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (sec.grouping && i > 0 && (intPart.size() - i) % 3 == 0)
            out += group;
        out += QLatin1Char(intPart[i]);
    }
    if (!frac.empty()) {
        out += locale.decimalPoint();
        out += QString::fromLatin1(frac.data(), qsizetype(frac.size()));
    }
    out += sec.suffix;
    return out;
}

} // namespace

QString FormatFloat(const QString &pattern, double value, const QLocale &locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList secs = sections(pattern);
    const Section positive = parseSection(secs.value(0));
    const bool negative = std::signbit(value) && value != 0.0;
    DecimalText d = toDecimal(std::fabs(value));

    // The section is chosen on the value as it will be shown: -0.001 with two decimals is zero.
    DecimalText rounded = d;
    roundDecimal(rounded, positive.maxFrac);
    const bool zero = isZero(rounded);

    if (zero && secs.size() >= 3 && !secs[2].isEmpty())
        return render(parseSection(secs[2]), d, locale);
    if (negative && !zero) {
        if (secs.size() >= 2 && !secs[1].isEmpty())
            return render(parseSection(secs[1]), d, locale);
        return QLatin1Char('-') + render(positive, d, locale);
    }
    return render(positive, d, locale);
}

double Yuvarla(double x)
{
    if (!std::isfinite(x))
        return x;
    DecimalText d = toDecimal(std::fabs(x));
    roundDecimal(d, 2);
    if (isZero(d))
        return 0.0;
    std::string text = std::signbit(x) ? "-" : "";
    text += d.intDigits.empty() ? std::string("0") : d.intDigits;
    text += '.';
    text += d.fracDigits;
    return std::strtod(text.c_str(), nullptr);
}

namespace {

// Whether every grouping separator of the whole-number part of `t` stands where thousands are
// grouped: "1.000", "12.345.678,5" in Turkish, but not "99.5" or "1.00.0".
bool gruplamaYerinde(QStringView t, const QString &grup, const QString &ondalik)
{
    qsizetype son = t.indexOf(ondalik);
    if (son < 0)
        son = t.size();
    if (t.indexOf(grup, son) >= 0)
        return false; // no grouping among the decimals
    QStringView tam = t.left(son);
    if (tam.startsWith(u'-') || tam.startsWith(u'+'))
        tam = tam.mid(1);
    const QList<QStringView> gruplar = tam.split(grup);
    for (qsizetype i = 0; i < gruplar.size(); ++i) {
        const qsizetype n = gruplar[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return false;
    }
    return true;
}

} // namespace

double ParseNumber(const QString &text, bool *ok, const QLocale &locale)
{
    QString t = text.trimmed();
    const QString grup = locale.groupSeparator();
    const QString ondalik = locale.decimalPoint();
    bool good = false;
    double v = 0;
    if (!grup.isEmpty() && t.contains(grup) && !gruplamaYerinde(t, grup, ondalik)) {
        // A separator where no thousands are grouped: "99.5" under Turkish rules is no 995. It
        // is the C notation only when nothing else says otherwise (one separator that is the C
        // decimal point, no decimal comma); anything else is no number.
        if (!t.contains(ondalik) && t.count(grup) == 1 && grup == QLatin1String("."))
            v = QLocale::c().toDouble(t, &good);
    } else {
        t.remove(grup);
        v = locale.toDouble(t, &good);
        if (!good) {
            // Also take the C notation ("12.5"), which paste and tests bring in.
            v = QLocale::c().toDouble(t, &good);
        }
    }
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

} // namespace dorava
