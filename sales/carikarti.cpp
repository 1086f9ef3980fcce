/*
 * Derives what the account chooser shows of a list row: the card's label texts, the basket counter
 * caption and a checked account number.
 */
#include "sales/carikarti.h"

#include "dataset/alanoku.h"
#include "dataset/localdataset.h"
#include "session/formats.h"

#include <cmath>

namespace dorava {

QList<KartDegeri> CariKarti(const LocalDataset &cariler, int row)
{
    // The card is read by the user: a number or a date as the list's grid shows it.
    auto hucre = [&](const char *alan) { return metin(cariler, row, alan); };
    // The balance in the money format; a balance the server left empty shows nothing.
    auto bakiye = [&]() -> QString {
        // fieldIndex is negative when the server sent no TLBAKIYE column; that case and a null
        // cell both show DURUM alone.
        const int f = cariler.fieldIndex(u"TLBAKIYE");
        if (f < 0 || cariler.isNull(row, f))
            return hucre("DURUM");
        return FormatFloat(kMoneyFormat, cariler.number(row, f)) + QLatin1Char(' ') +
               hucre("DURUM");
    };
    const QChar bolu = QLatin1Char('/');
    return {
        {"carikod", hucre("CARIKOD")},
        {"cariadi", hucre("CARIADI")},
        {"yetkili", hucre("YETKILI")},
        {"ozelkod", hucre("OZELKOD")},
        {"anagrup", hucre("ANAGRUP")},
        {"altgrup", hucre("ALTGRUP")},
        {"adres1", hucre("ADRES1")},
        {"adres2", hucre("ADRES2")},
        {"ilce", QString(hucre("ILCE") + bolu + hucre("IL"))},
        {"vergi", QString(hucre("VERGIDAIRESI") + bolu + hucre("VERGINO"))},
        {"telefon1", hucre("TEL1")},
        {"telefon2", hucre("TEL2")},
        {"fax1", hucre("FAX1")},
        {"fax2", hucre("FAX2")},
        {"gsm", hucre("GSM")},
        {"email", hucre("EMAIL")},
        {"indirim", hucre("INDIRIM")},
        {"vade", hucre("VADE")},
        {"bakiye", bakiye()},
    };
}

QString SepetSayisiYazisi(int sayi)
{
    // Zero and negative counts give an empty caption.
    return sayi >= 1 ? QString::number(sayi) : QString();
}

int SatirCariNo(const LocalDataset &cariler, int row)
{
    const int f = cariler.fieldIndex(u"CARINO");
    if (f < 0 || row < 0 || row >= cariler.RecordCount() || cariler.isNull(row, f))
        return 0;
    const QVariant v = cariler.value(row, f);
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::trunc(d) || d < 1 || d > 2147483647.0)
        return 0;
    return int(d);
}

} // namespace dorava
