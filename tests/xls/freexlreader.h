/*
 * Wraps a libfreexl handle so the tests can read a workbook back. The constructor opens the file
 * and keeps the status, and the destructor closes the handle. Copying is deleted so that a handle
 * is never closed twice. Callers check ok(), pick a sheet with select(), then read that active
 * sheet's dimensions and cells. cell() maps freexl's value types onto XlsCell, and text() and
 * number() convert its QVariant.
 */
#pragma once
// Reads .xls files back with libfreexl, an implementation independent of our writer, so the
// tests check what another program would see.

#include <freexl.h>

#include <QFile>
#include <QPair>
#include <QString>
#include <QVariant>

namespace dorava::test {

struct XlsCell {
    // Other marks both a failed read and a freexl type not handled below. Null is the default, so
    // an empty cell keeps an invalid QVariant.
    enum Kind { Null, Int, Double, Text, Date, DateTime, Time, Other } kind = Null;
    QVariant value; // int, double or QString (dates in ISO text, as freexl gives them)
};

class FreeXlReader {
public:
    explicit FreeXlReader(const QString &fileName)
    {
        // QFile::encodeName gives the path in the local file-system encoding that a C API expects.
        // A failed open shows up only through status_, so callers must test ok().
        status_ = freexl_open(QFile::encodeName(fileName).constData(), &handle_);
    }
    ~FreeXlReader()
    {
        // A null handle is never passed to freexl_close.
        if (handle_)
            freexl_close(handle_);
    }
    FreeXlReader(const FreeXlReader &) = delete;
    FreeXlReader &operator=(const FreeXlReader &) = delete;

    bool ok() const { return status_ == FREEXL_OK; }
    int status() const { return status_; }

    // The return code of freexl_get_info is ignored, so a failed query reads as 0.
    unsigned info(unsigned short what) const
    {
        unsigned v = 0;
        freexl_get_info(handle_, what, &v);
        return v;
    }
    int sheetCount() const { return int(info(FREEXL_BIFF_SHEET_COUNT)); }
    QString sheetName(int i) const
    {
        const char *name = nullptr;
        // The index is narrowed to the unsigned short freexl takes. A lookup that leaves name null
        // gives an empty string.
        freexl_get_worksheet_name(handle_, (unsigned short)i, &name);
        return name ? QString::fromUtf8(name) : QString();
    }
    bool select(int sheet)
    {
        return freexl_select_active_worksheet(handle_, (unsigned short)sheet) == FREEXL_OK;
    }
    // Rows and columns of the active sheet.
    QPair<unsigned, unsigned> dimensions() const
    {
        unsigned rows = 0;
        unsigned short cols = 0;
        // freexl reports columns as unsigned short; the pair widens them to unsigned.
        freexl_worksheet_dimensions(handle_, &rows, &cols);
        return {rows, cols};
    }
    XlsCell cell(unsigned row, unsigned short col) const
    {
        FreeXL_CellValue v;
        XlsCell c;
        // A read error, such as a cell outside the sheet, comes back as Other rather than Null.
        // This lets a test tell an error from an empty cell.
        if (freexl_get_cell_value(handle_, row, col, &v) != FREEXL_OK) {
            c.kind = XlsCell::Other;
            return c;
        }
        switch (v.type) {
        case FREEXL_CELL_NULL:
            break;
        case FREEXL_CELL_INT:
            c.kind = XlsCell::Int;
            c.value = v.value.int_value;
            break;
        case FREEXL_CELL_DOUBLE:
            c.kind = XlsCell::Double;
            c.value = v.value.double_value;
            break;
        case FREEXL_CELL_TEXT:
        // Inline and shared-string texts both count as Text, so tests need not care which one the
        // writer chose.
        case FREEXL_CELL_SST_TEXT:
            c.kind = XlsCell::Text;
            c.value = QString::fromUtf8(v.value.text_value);
            break;
        case FREEXL_CELL_DATE:
            c.kind = XlsCell::Date;
            c.value = QString::fromUtf8(v.value.text_value);
            break;
        case FREEXL_CELL_DATETIME:
            c.kind = XlsCell::DateTime;
            c.value = QString::fromUtf8(v.value.text_value);
            break;
        case FREEXL_CELL_TIME:
            c.kind = XlsCell::Time;
            c.value = QString::fromUtf8(v.value.text_value);
            break;
        default:
            c.kind = XlsCell::Other;
            break;
        }
        return c;
    }
    // Both go through QVariant, so an empty or Other cell gives an empty string or 0.
    QString text(unsigned row, unsigned short col) const { return cell(row, col).value.toString(); }
    double number(unsigned row, unsigned short col) const
    {
        return cell(row, col).value.toDouble();
    }

private:
    const void *handle_ = nullptr;
    int status_ = FREEXL_OK;
};

} // namespace dorava::test
