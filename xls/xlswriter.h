#pragma once
// A small writer of legacy Excel workbooks (BIFF8 records inside an OLE2 compound file), the
// format every "Excel Kaydet" button produces.
//
// Contract
// - The caller describes one table through SheetSource: column captions, a number format per
//   column and the cell values by (row, column). The writer knows nothing of grids or datasets,
//   so a plain dataset or a command-line tool can feed it as well as the grid's export.
// - Output: one header row with the captions (bold), then every data row in source order.
//   Cells keep their native types: numbers are numbers (ColumnFormat::Money adds the number
//   format "#,##0.00", integers stay plain), QDate / QDateTime / QTime are date serials with a
//   date, date-time or time format (a QDateTime by its own date() and time(), whatever its
//   timeSpec(): the sheet has no time zone), booleans are boolean cells, texts are Unicode
//   strings, and an invalid QVariant, an empty text or a non-finite number leaves the cell
//   empty.
// - A sheet holds at most 65 535 data rows under its header row (the format's limit of 65 536
//   rows); further rows continue on more sheets named "Sayfa1", "Sayfa2", ..., each starting
//   with the header row. At most 256 columns fit; texts longer than 32 767 characters (the
//   limit of a cell) are cut there, never inside a surrogate pair, and an unpaired surrogate is
//   written as U+FFFD. Dates before 1 March 1900 are written as ISO text (with a sign before
//   year 1).
// - The file is written to a temporary file beside the target and renamed into place only when
//   complete, so a failure never leaves a half-written file over an existing good one. Any
//   failure throws std::runtime_error with a Turkish message that names the file.

#include <QList>
#include <QString>
#include <QVariant>

namespace dorava::xls {

enum class ColumnFormat {
    General, // numbers as they are
    Money,   // "#,##0.00"
};

class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual int columnCount() const = 0;
    virtual QString caption(int column) const = 0;
    virtual ColumnFormat format(int /*column*/) const { return ColumnFormat::General; }
    virtual int rowCount() const = 0;
    // The cell's value; read twice per cell (strings are collected before the sheets are
    // written), so it must give the same answer both times.
    virtual QVariant value(int row, int column) const = 0;
};

// Rows a sheet holds under its header row.
inline constexpr int kMaxDataRowsPerSheet = 65535;
inline constexpr int kMaxColumns = 256;
inline constexpr int kMaxTextLength = 32767;

// One table of a workbook of several: its sheet's name (cut to the format's 31 characters, the
// characters []:*?/\ replaced; rows past a sheet's limit go on "<name>2", "<name>3", ...) and its
// rows. An empty name gives "Sayfa1", "Sayfa2", ... as a single table has.
struct NamedSheet {
    QString name;
    const SheetSource *source = nullptr;
};

// Writes `source` as a workbook into `fileName` (overwriting it). Throws std::runtime_error.
void writeWorkbook(const QString &fileName, const SheetSource &source);
// Writes the tables one after the other into one workbook, the first one's sheet selected.
void writeWorkbook(const QString &fileName, const QList<NamedSheet> &tables);

// The workbook as bytes (the same content writeWorkbook stores); for tests and tools.
QByteArray workbookBytes(const SheetSource &source);
QByteArray workbookBytes(const QList<NamedSheet> &tables);

} // namespace dorava::xls
