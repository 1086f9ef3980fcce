// Arbitrary bytes as a part list, read the way the window reads a file: under the extension
// its first bytes call for (a zip archive as .xlsx, a legacy workbook as .xls, anything else as
// .csv). Whatever the bytes, the reader ends with rows or a Turkish message: a crash, a hang or
// a line that is neither orderable nor explained is a fault. Pasted text goes through the same
// decoding and line reader as a .csv file, so each input is read once, as a file; a name that
// lies about the content is refused before any reading, which the unit tests cover.

#include "quickorder/listedosyasi.h"
#include "quickorder/siparislistesi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace dorava;

namespace {

void denetle(const ListeSonucu &l)
{
    for (const ListeSatiri &s : l.satirlar) {
        // Either orderable (a whole quantity in range) or with its reason.
        if (s.hata.isEmpty() && (s.miktar < 1 || s.miktar > kEnFazlaMiktar || s.kod.isEmpty()))
            std::abort();
    }
    if (!l.hata.isEmpty() && !l.satirlar.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray veri(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool zip = veri.startsWith("PK\x03\x04") || veri.startsWith("PK\x05\x06");
    static const QByteArray oleImzasi = QByteArray::fromHex("D0CF11E0A1B11AE1");
    const bool ole = veri.startsWith(oleImzasi);
    const char *ad = zip ? "liste.xlsx" : ole ? "liste.xls" : "liste.csv";

    // In memory where there is such a folder: a file is written and read per input.
    static QTemporaryDir klasor(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/dorava-fuzz-liste-XXXXXX")
                                    : QDir::tempPath() +
                                          QStringLiteral("/dorava-fuzz-liste-XXXXXX"));
    const QString dosya = QDir(klasor.path()).filePath(QString::fromLatin1(ad));
    QFile f(dosya);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(veri);
    f.close();
    const ListeDosyasi d = ListeDosyasiOku(dosya);
    if (d.hata.isEmpty())
        denetle(HucreleriCoz(d.satirlar));
    else if (!d.satirlar.isEmpty())
        std::abort();
    return 0;
}
