// Arbitrary bytes as a dataset (fields of every type, rows of cells, texts of any Unicode) into
// the .xls writer through DatasetSheetSource; the workbook must then open in libfreexl, an
// independent reader, with the header row, every row and every non-empty text and number as
// written. A writer that throws for such a dataset, or a file another program cannot read, is
// a fault.

#include "dataset/localdataset.h"
#include "xls/datasetsheet.h"
#include "xls/xlswriter.h"

#include <freexl.h>

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace dorava;

namespace {

// Reads the fuzz input front to back. Once the input runs out, every read yields 0, so any input,
// even an empty one, describes a complete dataset.
class Bytes {
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    double number()
    {
        double d = 0;
        // Copies eight input bytes straight into the double's memory, so NaN, infinities and
        // denormals all turn up.
        for (size_t i = 0; i < sizeof d; ++i)
            reinterpret_cast<uint8_t *>(&d)[i] = byte();
        return d;
    }
    qint64 whole()
    {
        quint64 v = 0;
        // Big-endian: the first byte read ends up as the top byte of the value.
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | byte();
        return qint64(v);
    }
    QString text()
    {
        // Texts are 0 to 39 characters long. Each character consumes two or three bytes. The third
        // byte is taken only when the selector is a multiple of 4, and it fills the high byte. So
        // roughly a quarter of the characters can leave Latin-1, and surrogates and U+0000 are
        // among them.
        const int length = byte() % 40;
        QString s;
        for (int i = 0; i < length; ++i)
            s += QChar(char16_t(byte() | (byte() % 4 == 0 ? (byte() << 8) : 0)));
        return s;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

QString scratchFile()
{
    // Where /dev/shm exists, the file written on every run stays in memory. The process id in the
    // name keeps parallel fuzzing processes off each other's file.
    const QString dir =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dir + QStringLiteral("/dorava-fuzz-xls-%1.xls").arg(getpid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // These statics are built once per process. QCoreApplication must outlive every run and needs
    // argc and argv that stay valid, and every run reuses the one file name.
    static int argc = 1;
    static char name[] = "fuzz_xls_writer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const QByteArray file = QFile::encodeName(scratchFile());

    Bytes in(data, size);
    // 1 to 6 fields and 0 to 11 rows keep each run small. Zero rows checks a workbook that holds
    // only the header.
    const int fields = 1 + in.byte() % 6;
    const int rows = in.byte() % 12;
    QList<FieldDef> defs;
    // Field names are fuzzed texts too, so captions carry the same odd characters as cells.
    for (int f = 0; f < fields; ++f)
        defs << FieldDef(in.text(), FieldType(in.byte() % 10), 20, 2);
    LocalDataset ds;
    ds.beginFill(defs, rows);
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            // About one value in five is null. It is drawn before the type, so every type gets
            // nulls.
            if (in.byte() % 5 == 0) {
                ds.fillNull(r, f);
                continue;
            }
            switch (defs[f].type) {
            case FieldType::Integer:
                // Integer fields are narrowed to qint32, while LargeInt keeps all 64 bits.
                ds.fillInteger(r, f, qint32(in.whole()));
                break;
            case FieldType::LargeInt:
                ds.fillInteger(r, f, in.whole());
                break;
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::Bcd:
                ds.fillNumber(r, f, in.number());
                break;
            case FieldType::Boolean:
                ds.fillBoolean(r, f, in.byte() & 1);
                break;
            case FieldType::Text:
                ds.fillText(r, f, in.text());
                break;
            case FieldType::Date:
                // Mostly the dates of business (1900 to 2100), now and then any day at all.
                // libfreexl turns a date cell back into a day by counting days one at a time:
                // far dates everywhere would make the reading, not the writing, the run.
                ds.fillDate(
                    r, f,
                    in.byte() % 8 == 0
                        ? QDate::fromJulianDay(in.whole() % 10000000)
                        : QDate::fromJulianDay(2415021 + qint64(quint64(in.whole()) % 73000)));
                break;
            case FieldType::Time:
                // A byte times 337000 ms gives at most 255 * 337000 = 85,935,000 ms. That is below
                // the 86,400,000 ms of a day, so every time is valid.
                ds.fillTime(r, f, QTime::fromMSecsSinceStartOfDay(int(in.byte()) * 337000));
                break;
            case FieldType::DateTime:
                // The date steps 97 days at a time from Julian day 2450000. Hour and minute are
                // each reduced into range, so QTime always gets a valid time.
                ds.fillDateTime(r, f, QDate::fromJulianDay(2450000 + in.byte() * 97),
                                QTime(in.byte() % 24, in.byte() % 60));
                break;
            }
        }
    }
    ds.endFill();

    const xls::DatasetSheetSource source(ds);
    // The whole workbook is built in memory, then written with POSIX calls so that freexl can open
    // it by name.
    const QByteArray bytes = xls::workbookBytes(source);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed or short write aborts at once, before the reader could report a broken workbook.
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::abort();
    ::close(fd);

    const void *handle = nullptr;
    const int opened = freexl_open(file.constData(), &handle);
    if (opened != FREEXL_OK) {
        // Names are printed as hex so that control characters, surrogates and U+0000 show in the
        // report exactly as written.
        std::fprintf(stderr, "libfreexl cannot open the workbook (%d), %lld bytes\n", opened,
                     qint64(bytes.size()));
        for (int f = 0; f < fields; ++f)
            std::fprintf(stderr, "  field %d type %d name %s\n", f, int(defs[f].type),
                         defs[f].name.toUtf8().toHex(' ').constData());
        std::abort();
    }
    unsigned sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    // The dataset has far fewer rows than one sheet holds, so anything other than exactly one
    // sheet is a fault.
    if (sheets != 1 || freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
        std::fprintf(stderr, "libfreexl sees %u sheets\n", sheets);
        for (int r = 0; r < rows; ++r)
            for (int f = 0; f < fields; ++f)
                std::fprintf(stderr, "  cell %d,%d %s\n", r, f,
                             ds.value(r, f).toString().toUtf8().toHex(' ').constData());
        for (int f = 0; f < fields; ++f)
            std::fprintf(stderr, "  field %d type %d name %s\n", f, int(defs[f].type),
                         defs[f].name.toUtf8().toHex(' ').constData());
        std::abort();
    }
    unsigned rowsRead = 0;
    unsigned short columnsRead = 0;
    freexl_worksheet_dimensions(handle, &rowsRead, &columnsRead);
    // Expects one header row above the data rows and exactly one column per field.
    if (rowsRead != unsigned(rows + 1) || columnsRead != fields)
        std::abort();
    for (int r = 0; r <= rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, unsigned(r), (unsigned short)f, &v) != FREEXL_OK)
                std::abort();
            // Row 0 holds the captions. In later rows, r - 1 is the dataset row, and only non-null
            // Text fields are compared as text.
            QString expectedText = r == 0 ? defs[f].name
                                   : defs[f].type == FieldType::Text && !ds.isNull(r - 1, f)
                                       ? ds.text(r - 1, f)
                                       : QString();
            // freexl hands texts out as C strings: it cannot show what follows a U+0000.
            if (expectedText.contains(QChar(0)))
                expectedText.truncate(expectedText.indexOf(QChar(0)));
            // freexl gives texts as UTF-8; lone surrogates cannot survive that.
            const bool plainText = QString::fromUtf8(expectedText.toUtf8()) == expectedText;
            // Empty texts are not checked. Nor are texts that cannot survive UTF-8, because they
            // cannot read back unchanged.
            if (!expectedText.isEmpty() && plainText) {
                if (v.type != FREEXL_CELL_TEXT && v.type != FREEXL_CELL_SST_TEXT)
                    std::abort();
                if (QString::fromUtf8(v.value.text_value) != expectedText) {
                    std::fprintf(stderr, "row %d field %d: wrote \"%s\", read \"%s\"\n", r, f,
                                 expectedText.toUtf8().toHex(' ').constData(),
                                 QByteArray(v.value.text_value).toHex(' ').constData());
                    std::abort();
                }
            }
            // Only Float and Integer fields have their numbers compared.
            if (r > 0 && !ds.isNull(r - 1, f) &&
                (defs[f].type == FieldType::Float || defs[f].type == FieldType::Integer)) {
                const double expected = ds.number(r - 1, f);
                // Non-finite values are skipped; the tests below expect a NaN to read back as an
                // empty cell.
                if (std::isfinite(expected)) {
                    const double got = v.type == FREEXL_CELL_INT      ? double(v.value.int_value)
                                       : v.type == FREEXL_CELL_DOUBLE ? v.value.double_value
                                                                      : NAN;
                    // Written as !(==) so that the NaN given for a cell that holds no number also
                    // aborts.
                    if (!(got == expected))
                        std::abort();
                }
            }
        }
    }
    freexl_close(handle);
    return 0;
}
