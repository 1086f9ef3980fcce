/*
 * Turns a list file into rows of cell values, or into a Turkish error text held in the result's
 * hata with no rows. ListeDosyasiOku checks the file's size, then checks that its extension agrees
 * with what its first bytes show. It then hands .xlsx files to XlsxOku (libzip for the parts, Qt's
 * XML reader for shared texts, the first sheet and its cells), .xls files to XlsOku (FreeXL, first
 * sheet), and text to MetinDosyasiCoz and then MetniBol. Each path refuses more than
 * kEnFazlaListeSatiri rows plus one header row. Nothing is thrown.
 */
#include "quickorder/listedosyasi.h"

#include "quickorder/siparislistesi.h"

#include <freexl.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <memory>

namespace dorava {

namespace {

// Groups digits by threes from the right with dots, the Turkish way: for 1234567, i starts at 4
// giving "1234.567", then i is 1 giving "1.234.567".
QString sayiMetni(qint64 n)
{
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, u'.');
    return s;
}

QString cokUzun(qint64 satir)
{
    return QStringLiteral("Dosya çok uzun: %1 satır var, en çok %2 satır okunur.")
        .arg(sayiMetni(satir), sayiMetni(kEnFazlaListeSatiri));
}

// A result carrying only the error; its rows stay empty, so callers need only test hata.
ListeDosyasi hatali(const QString &metin)
{
    ListeDosyasi d;
    d.hata = metin;
    return d;
}

enum class Tur { Metin, Xls, Xlsx };

// What the first bytes say the file is.
Tur icerikTuru(const QByteArray &bas)
{
    // Only these signatures are checked; anything else counts as text, and other binary files are
    // caught later by MetinDosyasiCoz's NUL test.
    if (bas.startsWith("PK\x03\x04") || bas.startsWith("PK\x05\x06"))
        return Tur::Xlsx;
    if (bas.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return Tur::Xls;
    return Tur::Metin;
}

QString turAdi(Tur t)
{
    switch (t) {
    case Tur::Xls:
        return QStringLiteral("eski Excel (.xls) dosyası");
    case Tur::Xlsx:
        return QStringLiteral("sıkıştırılmış (zip, .xlsx) dosya");
    case Tur::Metin:
        break;
    }
    return QStringLiteral("metin dosyası");
}

// Column letters of a cell reference ("AB12") as a number from 0; -1 when there are none.
int sutunNo(QStringView ref)
{
    // Only capital letters count and the first non-letter ends the scan. For "AB12", A gives 1 and
    // B gives 1*26+2 = 28, so the result is 27. More than three letters gives -1.
    int n = 0;
    int harf = 0;
    for (QChar c : ref) {
        if (c < u'A' || c > u'Z')
            break;
        n = n * 26 + (c.unicode() - u'A' + 1);
        if (++harf > 3)
            return -1;
    }
    return harf ? n - 1 : -1;
}

struct ZipKapat {
    // zip_discard closes without writing anything back, which suits an archive opened read-only.
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipArsivi = std::unique_ptr<zip_t, ZipKapat>;

// One part of the archive, unpacked in pieces and given up at kEnFazlaAcilmisBoy whatever the
// archive's directory claims, so a zip bomb costs at most that much.
bool parcaOku(zip_t *zip, const char *ad, QByteArray *veri, QString *hata)
{
    // A part that is not in the archive returns false with hata left untouched. Callers tell a
    // missing part from a broken one by whether hata was set.
    const zip_int64_t i = zip_name_locate(zip, ad, 0);
    if (i < 0)
        return false;
    zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(i), 0);
    if (!f) {
        *hata = QStringLiteral("Excel dosyasının bir parçası açılamadı (%1).")
                    .arg(QString::fromUtf8(zip_strerror(zip)));
        return false;
    }
    veri->clear();
    char tampon[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f, tampon, sizeof tampon);
        if (n < 0) {
            *hata = QStringLiteral("Excel dosyası bozuk: bir parçası okunamadı.");
            zip_fclose(f);
            return false;
        }
        if (n == 0)
            break;
        // The limit is tested before appending, so veri never grows past kEnFazlaAcilmisBoy,
        // whatever size the archive's directory claims.
        if (veri->size() + n > kEnFazlaAcilmisBoy) {
            *hata = QStringLiteral("Excel dosyası açıldığında %1 MB'ı geçiyor; bu kadar büyük bir "
                                   "liste okunmaz (sıkıştırma bombası olabilir).")
                        .arg(kEnFazlaAcilmisBoy / (1024 * 1024));
            zip_fclose(f);
            return false;
        }
        veri->append(tampon, qsizetype(n));
    }
    // The part is closed on every path out of the loop: end of data, read error, or limit reached.
    zip_fclose(f);
    return true;
}

// Result index i is the workbook's i-th shared text, the number a cell of type "s" holds in its
// <v>.
QStringList paylasilanMetinler(const QByteArray &xml, QString *hata)
{
    QStringList out;
    QXmlStreamReader r(xml);
    QString metin;
    bool si = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"si") {
                si = true;
                metin.clear();
            } else if (si && r.name() == u"t") {
                // A formatted text is split into several runs, each with its own <t>; appending
                // them all gives the cell's whole text.
                metin += r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (si && r.name() == u"rPh") {
                // Phonetic hints are not part of the text.
                r.skipCurrentElement();
            }
        } else if (r.isEndElement() && r.name() == u"si") {
            out << metin;
            si = false;
            // Capping the count stops a crafted workbook from building a huge list before the
            // sheet is even read.
            if (out.size() > 4 * kEnFazlaListeSatiri + 1000) {
                *hata = QStringLiteral("Excel dosyasında çok fazla metin var; liste okunmaz.");
                return {};
            }
        }
    }
    // On an XML error the texts read so far are still returned, but XlsxOku stops on hata before
    // using them.
    if (r.hasError())
        *hata = QStringLiteral("Excel dosyasının metin tablosu bozuk.");
    return out;
}

// The path of the workbook's first sheet, from the workbook and its relations; the usual name
// when the workbook does not say.
QString ilkSayfa(zip_t *zip)
{
    QByteArray kitap, iliskiler;
    QString h;
    // A missing or unreadable workbook or relations part falls back to the usual first-sheet path;
    // errors from these reads are not reported.
    if (!parcaOku(zip, "xl/workbook.xml", &kitap, &h) ||
        !parcaOku(zip, "xl/_rels/workbook.xml.rels", &iliskiler, &h))
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QString kimlik;
    QXmlStreamReader r(kitap);
    while (!r.atEnd() && kimlik.isEmpty()) {
        // The first <sheet> element is the first sheet. Its id attribute is matched by local name,
        // so a prefixed r:id counts, and the loop stops as soon as one is found.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"sheet") {
            for (const QXmlStreamAttribute &a : r.attributes()) {
                if (a.name() == u"id")
                    kimlik = a.value().toString();
            }
        }
    }
    QXmlStreamReader ri(iliskiler);
    // Without an id this loop does not run, and the usual path is returned.
    while (!ri.atEnd() && !kimlik.isEmpty()) {
        if (ri.readNext() == QXmlStreamReader::StartElement && ri.name() == u"Relationship" &&
            ri.attributes().value(QStringLiteral("Id")) == kimlik) {
            QString hedef = ri.attributes().value(QStringLiteral("Target")).toString();
            // An absolute target is taken from the archive root: "/xl/worksheets/sheet2.xml"
            // becomes "xl/worksheets/sheet2.xml". A relative "worksheets/sheet2.xml" becomes
            // "xl/worksheets/sheet2.xml".
            if (hedef.startsWith(u'/'))
                return hedef.mid(1);
            // Relative to xl/; a target that climbs out of the archive is not followed.
            if (hedef.contains(QStringLiteral("..")))
                break;
            return QStringLiteral("xl/") + hedef;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// One cell's value by its type: the shared text it points to, its own text, or a number.
// Reads up to the cell's end.
QVariant hucreOku(QXmlStreamReader &r, const QString &tip, const QStringList &metinler)
{
    QString deger;
    QString satirIci;
    // Both <v> and inline <t> texts are gathered, because the type is only decided after the cell
    // ends.
    while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"v")
            deger = r.readElementText();
        else if (r.isStartElement() && r.name() == u"t")
            satirIci += r.readElementText();
    }
    if (tip == u"s") {
        const int i = deger.toInt();
        // A shared-text index outside the table gives an empty text rather than failing.
        return i >= 0 && i < metinler.size() ? metinler.at(i) : QString();
    }
    if (tip == u"inlineStr")
        return satirIci;
    // Formula texts, errors and booleans are kept as they are written.
    if (tip == u"str" || tip == u"e" || tip == u"b")
        return deger;
    // An untyped or numeric cell becomes a double when it parses; otherwise its text is kept, so
    // an empty value stays an empty string.
    bool ok = false;
    const double n = deger.toDouble(&ok);
    return ok ? QVariant(n) : QVariant(deger);
}

// The cell `r` stands on into its column of `satir`; a cell beyond the columns a list can
// have is skipped.
void hucreyiKoy(QXmlStreamReader &r, QVariantList &satir, const QStringList &metinler)
{
    const QXmlStreamAttributes a = r.attributes();
    int sutun = sutunNo(a.value(QStringLiteral("r")));
    // A cell without a reference takes the column after the last one filled.
    if (sutun < 0)
        sutun = int(satir.size());
    // Index 255 is the last column kept (256 in all), the same limit XlsOku uses.
    if (sutun > 255) {
        r.skipCurrentElement();
        return;
    }
    const QVariant hucre = hucreOku(r, a.value(QStringLiteral("t")).toString(), metinler);
    while (satir.size() < sutun)
        satir << QVariant();
    // A reference pointing back at a filled column overwrites that cell instead of shifting the
    // others.
    if (satir.size() == sutun)
        satir << hucre;
    else
        satir[sutun] = hucre;
}

// The rows of a sheet's XML, with `metinler` the workbook's shared texts.
ListeDosyasi sayfaOku(const QByteArray &veri, const QStringList &metinler)
{
    ListeDosyasi d;
    QXmlStreamReader r(veri);
    QVariantList satir;
    int satirNo = 0; // the current row's number in the sheet, from 1
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            const int numara = r.attributes().value(QStringLiteral("r")).toInt();
            // A row number larger than the current one is taken as given. A missing or smaller one
            // means the next row: after r="1", a row r="4" pads the list with two empty rows
            // before it is appended.
            satirNo = numara > satirNo ? numara : satirNo + 1;
            // The extra row allows for the header line.
            if (satirNo > kEnFazlaListeSatiri + 1)
                return hatali(cokUzun(satirNo));
            // Rows left out of the sheet (empty ones) keep their place, so line numbers agree
            // with what the dealer sees in the spreadsheet.
            while (d.satirlar.size() < satirNo - 1)
                d.satirlar << QVariantList();
            satir.clear();
        } else if (r.isEndElement() && r.name() == u"row") {
            // The row is appended only at its end tag, once all its cells are in place.
            d.satirlar << satir;
        } else if (r.isStartElement() && r.name() == u"c") {
            hucreyiKoy(r, satir, metinler);
        }
    }
    if (r.hasError())
        return hatali(QStringLiteral("Excel dosyasının sayfası bozuk: %1").arg(r.errorString()));
    return d;
}

} // namespace

QString MetinDosyasiCoz(const QByteArray &veri, bool *ikili)
{
    *ikili = false;
    // The UTF-16 byte-order mark picks the byte order and is dropped; this test comes before the
    // NUL test because UTF-16 text is full of NUL bytes.
    if (veri.startsWith("\xFF\xFE") || veri.startsWith("\xFE\xFF")) {
        QStringDecoder d(veri.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                     : QStringConverter::Utf16BE);
        return d.decode(veri.mid(2));
    }
    if (veri.contains('\0')) {
        *ikili = true;
        return {};
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString metin = utf8.decode(veri);
    if (!utf8.hasError())
        return metin;
    // Not UTF-8: the Turkish Windows code page, which spreadsheets of the region save.
    QStringDecoder tr("windows-1254");
    // If the platform has no windows-1254 codec, Latin-1 is used, which decodes any bytes.
    if (tr.isValid())
        return tr.decode(veri);
    return QString::fromLatin1(veri);
}

ListeDosyasi XlsxOku(const QString &dosyaAdi)
{
    int hataKodu = 0;
    ZipArsivi zip(zip_open(QFile::encodeName(dosyaAdi).constData(), ZIP_RDONLY, &hataKodu));
    if (!zip)
        return hatali(QStringLiteral("Dosya bir Excel (.xlsx) dosyası değil ya da bozuk."));
    // The number of entries is checked before any part is unpacked.
    if (zip_get_num_entries(zip.get(), 0) > 10000)
        return hatali(
            QStringLiteral("Dosya bir Excel (.xlsx) dosyası değil: çok fazla parça var."));

    QString hata;
    QByteArray veri;
    QStringList metinler;
    // A workbook without shared texts is allowed: metinler stays empty and hata stays empty.
    if (parcaOku(zip.get(), "xl/sharedStrings.xml", &veri, &hata)) {
        metinler = paylasilanMetinler(veri, &hata);
    }
    if (!hata.isEmpty())
        return hatali(hata);
    const QString sayfa = ilkSayfa(zip.get());
    if (!parcaOku(zip.get(), QFile::encodeName(sayfa).constData(), &veri, &hata))
        return hatali(
            hata.isEmpty()
                ? QStringLiteral("Dosya bir Excel (.xlsx) dosyası değil: sayfa bulunamadı.")
                : hata);
    // The archive is closed here because the sheet's bytes are already in veri.
    zip.reset();
    return sayfaOku(veri, metinler);
}

ListeDosyasi XlsOku(const QString &dosyaAdi)
{
    const void *h = nullptr;
    const int acildi = freexl_open(QFile::encodeName(dosyaAdi).constData(), &h);
    if (acildi != FREEXL_OK) {
        // A failed open may still have returned a handle, which is closed here.
        if (h)
            freexl_close(h);
        if (acildi == FREEXL_BIFF_PASSWORD)
            return hatali(
                QStringLiteral("Excel dosyası parolalı; parolasız kaydedip yeniden açın."));
        return hatali(QStringLiteral("Dosya bir Excel (.xls) dosyası değil ya da bozuk."));
    }
    // From here on the handle is closed on every return.
    std::unique_ptr<const void, void (*)(const void *)> kapat(
        h, [](const void *p) { freexl_close(p); });
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK)
        return hatali(QStringLiteral("Excel dosyasında sayfa yok."));
    unsigned int satirlar = 0;
    unsigned short sutunlar = 0;
    if (freexl_worksheet_dimensions(h, &satirlar, &sutunlar) != FREEXL_OK)
        return hatali(QStringLiteral("Excel dosyasının sayfası okunamadı."));
    if (qint64(satirlar) > kEnFazlaListeSatiri + 1)
        return hatali(cokUzun(satirlar));
    ListeDosyasi d;
    d.satirlar.reserve(int(satirlar));
    for (unsigned int r = 0; r < satirlar; ++r) {
        QVariantList satir;
        for (unsigned short c = 0; c < sutunlar && c < 256; ++c) {
            FreeXL_CellValue v;
            // An unreadable cell still takes its slot, so the later cells keep their columns.
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) {
                satir << QVariant();
                continue;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                satir << QVariant(double(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                satir << QVariant(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // Dates and times are kept as the text FreeXL gives for them.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                satir << QVariant(QString::fromUtf8(v.value.text_value));
                break;
            default:
                satir << QVariant();
            }
        }
        d.satirlar << satir;
    }
    return d;
}

ListeDosyasi ListeDosyasiOku(const QString &dosyaAdi)
{
    QFile f(dosyaAdi);
    if (!f.open(QIODevice::ReadOnly))
        return hatali(QStringLiteral("Dosya açılamadı: %1").arg(f.errorString()));
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (f.size() > kEnFazlaDosyaBoyu)
        return hatali(QStringLiteral("Dosya çok büyük (%1 MB); en çok %2 MB'lık liste okunur.")
                          .arg(f.size() / (1024 * 1024))
                          .arg(kEnFazlaDosyaBoyu / (1024 * 1024)));
    const QString uzanti = QFileInfo(dosyaAdi).suffix().toLower();
    Tur beklenen;
    if (uzanti == u"xlsx")
        beklenen = Tur::Xlsx;
    else if (uzanti == u"xls")
        beklenen = Tur::Xls;
    else if (uzanti == u"csv" || uzanti == u"txt")
        beklenen = Tur::Metin;
    else
        return hatali(QStringLiteral("Bu dosya türü okunmaz; .csv, .txt, .xls ya da .xlsx açın."));

    // peek leaves the read position at the start, so readAll below still gets the whole file. A
    // ".xls" file with zip content is refused here, naming both its extension and what it really
    // contains.
    const Tur icerik = icerikTuru(f.peek(8));
    if (icerik != beklenen) {
        return hatali(QStringLiteral("Dosyanın adı .%1 diyor ama içi bir %2; doğru uzantıyla "
                                     "kaydedip yeniden açın.")
                          .arg(uzanti, turAdi(icerik)));
    }
    switch (icerik) {
    case Tur::Xlsx:
        // The libraries open the file again by name, so this handle is closed first.
        f.close();
        return XlsxOku(dosyaAdi);
    case Tur::Xls:
        f.close();
        return XlsOku(dosyaAdi);
    case Tur::Metin:
        break;
    }
    bool ikili = false;
    const QString metin = MetinDosyasiCoz(f.readAll(), &ikili);
    if (ikili)
        return hatali(QStringLiteral("Dosya bir metin dosyası değil (.%1 uzantılı ama içi ikili "
                                     "veri).")
                          .arg(uzanti));
    // Filled lines are counted before the text is split, so an overlong file is refused without
    // building all of its rows.
    const int n = DoluSatirSayisi(metin);
    if (n > kEnFazlaListeSatiri + 1)
        return hatali(cokUzun(n));
    ListeDosyasi d;
    d.satirlar = MetniBol(metin);
    return d;
}

} // namespace dorava
