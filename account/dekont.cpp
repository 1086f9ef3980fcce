#include "account/dekont.h"

#include "remote/akisal.h"

#include <QDir>
#include <QSaveFile>

#include <exception>

namespace dorava {

namespace {

const QString kEksikDekont =
    QStringLiteral("Dekont sunucudan eksik geldi; kaydedilmedi. Lütfen tekrar deneyiniz.");

} // namespace

QString DekontDosyasi(const QString &klasor, int sirano)
{
    return QDir(klasor).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
}

DekontSonucu DekontKaydet(TStream &akis, qint64 boy, const QString &dosya)
{
    constexpr qint64 kBlok = 1024;
    if (boy <= 0)
        return {false, kEksikDekont};

    // QSaveFile writes into a temporary file in the same folder and renames it over `dosya`
    // on commit; without a commit the temporary file is removed and `dosya` is left alone.
    QSaveFile hedef(dosya);
    auto yazilamadi = [&] {
        return DekontSonucu{false, QStringLiteral("Dekont kaydedilemedi: %1\n%2")
                                       .arg(QDir::toNativeSeparators(dosya), hedef.errorString())};
    };
    if (!hedef.open(QIODevice::WriteOnly))
        return yazilamadi();

    qint64 alinan = 0;
    try {
        akis.SetPosition(0);
        char blok[kBlok];
        while (true) {
            const qint64 n = akis.Read(blok, kBlok);
            if (n > 0) {
                alinan += n;
                // More than announced can never be accepted; stop before it fills the disk.
                if (alinan > boy) {
                    hedef.cancelWriting();
                    return {false, kEksikDekont};
                }
                if (hedef.write(blok, n) != n)
                    return yazilamadi();
            }
            if (n < kBlok)
                break;
        }
    } catch (const std::exception &) {
        hedef.cancelWriting();
        return {false, kEksikDekont};
    }
    if (alinan != boy) {
        hedef.cancelWriting();
        return {false, kEksikDekont};
    }
    if (!hedef.commit())
        return yazilamadi();
    return {true, {}};
}

} // namespace dorava
