#include "sales/raporlar.h"

#include "remote/akisal.h"

#include <QDir>
#include <QSaveFile>

#include <exception>

namespace dorava {

namespace {

const QString kRaporGelmedi =
    QStringLiteral("Rapor sunucudan eksik geldi; açılmadı. Lütfen tekrar deneyiniz.");
const QString kRaporBos = QStringLiteral("Bu rapor için sunucudan bir belge gelmedi.");

} // namespace

QString RaporDosyasi(const QString &klasor, int raporno, int carino)
{
    // The sum is taken in 64 bits: two large numbers must not wrap into a negative name.
    const qint64 numara = qint64(raporno) + qint64(carino);
    return QDir(klasor).filePath(QStringLiteral("rapor%1.pdf").arg(numara));
}

RaporSonucu RaporKaydet(TStream &akis, qint64 boy, const QString &dosya)
{
    if (boy == 0)
        return {false, kRaporBos};
    QByteArray pdf;
    try {
        if (!AkisAl(akis, boy, pdf))
            return {false, kRaporGelmedi};
    } catch (const std::exception &) {
        return {false, kRaporGelmedi};
    }

    // QSaveFile writes into a temporary file in the same folder and renames it over `dosya` on
    // commit; without a commit the temporary file is removed and `dosya` is left alone.
    QSaveFile hedef(dosya);
    if (!hedef.open(QIODevice::WriteOnly) || hedef.write(pdf) != pdf.size() || !hedef.commit())
        return {false, QStringLiteral("Rapor kaydedilemedi: %1\n%2")
                           .arg(QDir::toNativeSeparators(dosya), hedef.errorString())};
    return {true, {}};
}

double GunNumarasi(const QDate &tarih)
{
    return double(QDate(1899, 12, 30).daysTo(tarih));
}

QString TopluAlacakSaticisi(const TSonucBilgisi &bilgi)
{
    return bilgi.MusteriTipi == 1 ? bilgi.ADI : QStringLiteral(".");
}

} // namespace dorava
