/*
 * Reads a typed quantity. The text is trimmed, an optional leading sign is set aside, and the rest
 * must be plain digits or digits grouped in threes by the locale's separator. The separators are
 * stripped and the digits converted. Unreadable text gets a message quoting it, followed by the
 * range message; empty or out-of-range text gets the range message alone. A success carries the
 * number and an empty message.
 */
#include "ui/adetmetni.h"

#include <QRegularExpression>

namespace dorava {

AdetOkumasi AdetOku(const QString &text, int enAz, int enCok, const QLocale &locale)
{
    const QString aralik = QStringLiteral("Lütfen %1 ile %2 arasında bir adet giriniz !")
                               .arg(QString::number(enAz), QString::number(enCok));
    const QString metin = text.trimmed();
    if (metin.isEmpty())
        return {std::nullopt, aralik};
    const QString grup = QRegularExpression::escape(locale.groupSeparator());
    static const QRegularExpression duz(QStringLiteral("^[0-9]+$"));
    // The first group takes one to three digits, then one or more separator-plus-three-digit
    // groups follow: with "." as separator "12.345" passes, but "1.00" and "1234.567" do not.
    const QRegularExpression gruplu(QStringLiteral("^[0-9]{1,3}(%1[0-9]{3})+$").arg(grup));
    const bool isaretli = metin.startsWith(QLatin1Char('-')) || metin.startsWith(QLatin1Char('+'));
    // Only one sign is stripped, so "+-3" leaves "-3", which the digit patterns then refuse.
    const QString rakamlar = isaretli ? metin.mid(1) : metin;
    if (!duz.match(rakamlar).hasMatch() && !gruplu.match(rakamlar).hasMatch()) {
        return {
            std::nullopt,
            QStringLiteral("\"%1\" geçerli bir adet değil; adet tam sayı olmalıdır.\n").arg(metin) +
                aralik};
    }
    QString sayi = rakamlar;
    sayi.remove(locale.groupSeparator());
    // More digits than any quantity has are out of range, not unreadable.
    bool ok = false;
    // Over 12 digits gives ok false without converting, so such text gets the range message rather
    // than the unreadable one.
    const qlonglong v = sayi.size() > 12 ? -1 : sayi.toLongLong(&ok);
    const qlonglong deger = metin.startsWith(QLatin1Char('-')) ? -v : v;
    if (!ok || deger < enAz || deger > enCok)
        return {std::nullopt, aralik};
    // Here deger lies between enAz and enCok, so it fits an int.
    return {int(deger), {}};
}

} // namespace dorava
