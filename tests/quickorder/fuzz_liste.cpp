// Arbitrary bytes as a part list: decoded as a text file and read as pasted lines, and, when
// they look like a zip archive or a legacy workbook, read as an .xlsx or .xls file. Whatever the
// bytes, the reader ends with rows or a Turkish message: a crash, a hang or a line that is
// neither orderable nor explained is a fault.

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
    bool ikili = false;
    const QString metin = MetinDosyasiCoz(veri, &ikili);
    if (!ikili)
        denetle(MetniCoz(metin));

    // In memory where there is such a folder: three files are written and read per input.
    static QTemporaryDir klasor(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/dorava-fuzz-liste-XXXXXX")
                                    : QDir::tempPath() +
                                          QStringLiteral("/dorava-fuzz-liste-XXXXXX"));
    for (const char *ad : {"liste.xlsx", "liste.xls", "liste.csv"}) {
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
    }
    return 0;
}
