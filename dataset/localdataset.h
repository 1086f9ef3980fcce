#pragma once
// LocalDataset: the client's in-memory table. Every list the server sends (stock search, basket,
// orders, statement, ...) is copied into one of these and shown by a read-only grid.
//
// Contract
// - Named, typed fields (see FieldType) with a per-field display format; rows of values where
//   any cell may be null.
// - A current-record cursor in the style the windows use: First/Next/Eof, Locate, Edit/Post of
//   the current row, RecordCount, Empty.
// - Storage is column-wise and typed, so 100 000 rows x 40 columns fill without one heap
//   allocation per cell.
// - Wholesale fills (beginFill / fill* / endFill) emit exactly one `dataReset` at the end; no
//   per-row signal. While controls are disabled (DisableControls), no signal is emitted at all
//   and a single `dataReset` follows the last EnableControls if anything changed meanwhile.
// - Threads: a dataset is used by one thread at a time. A background load builds its rows in a
//   dataset of its own on the worker and hands it over; the window's dataset takes them on the
//   user-interface thread (assignFrom) while its grid is detached.
// - Bad use is never undefined: reads outside the table give null / empty, writes outside it
//   and values that do not fit the field raise std::invalid_argument or std::out_of_range with
//   a Turkish text (shown by the application's error report when nobody catches them).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>

#include <memory>
#include <utility>

namespace dorava {

enum class FieldType {
    Integer,  // 32-bit
    LargeInt, // 64-bit
    Float,    // double; shown with the money format by FloatAlanlariBicimle
    Currency, // double with a format of its own
    Bcd,      // fixed decimal with `scale` decimals (held as double)
    Boolean,
    Text, // `size` is the declared width
    Date,
    Time,
    DateTime,
};

// Built as FieldDef{name, type[, size[, scale[, displayFormat]]]}: the constructor spares
// callers the missing-initializer warning that a partial aggregate initialisation gives.
struct FieldDef {
    FieldDef() = default;
    FieldDef(QString name, FieldType type, int size = 0, int scale = 0, QString displayFormat = {})
        : name(std::move(name)), type(type), size(size), scale(scale),
          displayFormat(std::move(displayFormat))
    {}

    QString name;
    FieldType type = FieldType::Text;
    int size = 0;          // declared text width; a longer text is kept whole, never cut
    int scale = 0;         // decimals of a fixed decimal field
    QString displayFormat; // a FormatFloat pattern for numeric fields; empty = plain
};

bool isNumericType(FieldType t);

class LocalDataset : public QObject {
    Q_OBJECT
public:
    explicit LocalDataset(QObject *parent = nullptr);
    ~LocalDataset() override;

    // ---- structure -------------------------------------------------------------------------
    // Replaces the fields and removes every row (one dataReset).
    void setFields(const QList<FieldDef> &fields);
    int fieldCount() const;
    const FieldDef &field(int index) const;
    // Index of the field with this name, compared case-insensitively; -1 when there is none.
    int fieldIndex(QStringView name) const;
    // Numeric fields: a FormatFloat pattern. Date, time and date-time fields: a QDateTime
    // format ("dd.MM.yyyy"). Boolean fields: "true text;false text". Emits
    // displayFormatChanged (deferred into the reset while controls are disabled).
    void setDisplayFormat(int field, const QString &format);

    // ---- values by row index (independent of the cursor) ------------------------------------
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    bool isNull(int row, int field) const;
    // Null gives an invalid QVariant. Integer -> int, LargeInt -> qlonglong, Float/Currency/Bcd
    // -> double, Boolean -> bool, Text -> QString, Date -> QDate, Time -> QTime,
    // DateTime -> QDateTime in Qt::UTC whose date() and time() are the cell's wall clock (a
    // local QDateTime cannot hold a time that a daylight-saving change skips). Read it by its
    // date() and time(), not as an instant; written back, it stays what it was.
    QVariant value(int row, int field) const;
    // Fast typed reads; a null cell reads as 0 / false / empty.
    double number(int row, int field) const;  // any numeric or boolean field
    qint64 integer(int row, int field) const; // any numeric or boolean field (truncated)
    // A date field's date, a date-time field's wall-clock date; invalid for a null cell and any
    // other field. Without the QVariant value() makes: for passes over many rows.
    QDate date(int row, int field) const;
    // The invariant text of a cell, the same under every locale and display format: for files,
    // the wire, comparisons and parsing, never for what a user reads (that is displayText).
    // Integers in full ("-1500"), floating point with "." and up to 15 significant digits, no
    // grouping ("1500.5", "1e+20"), booleans "True"/"False", dates "yyyy-MM-dd", times
    // "HH:mm:ss.zzz", date-times "yyyy-MM-dd HH:mm:ss.zzz", texts as stored; null gives "".
    // value(...).toString() is invariant too (a double with the shortest exact digits).
    QString text(int row, int field) const;
    // The stored characters of a text cell without a copy; valid until the dataset changes.
    // Empty for null cells and for fields that are not text.
    QStringView textView(int row, int field) const;
    // What a grid cell shows: numbers through the field's display format (FormatFloat under
    // the default QLocale), dates in the locale's short format, booleans as "True"/"False",
    // null as an empty text. Fields without a display format: integers plain, floating point
    // with up to 15 significant digits, currency in the locale's money form, fixed decimals with
    // `scale` decimals, times with seconds, date-times as date and time (the time left out at
    // midnight).
    QString displayText(int row, int field) const;
    // Writes one cell (an invalid QVariant writes null) and emits rowChanged.
    void setValue(int row, int field, const QVariant &value);
    // Appends a row of nulls, returns its index, emits rowsInserted.
    int appendRow();
    void removeRow(int row);
    // Removes every row, keeps the fields (one dataReset).
    void Empty();

    // ---- wholesale fill ----------------------------------------------------------------------
    // beginFill replaces the fields and makes `rowCount` rows of nulls; the fill* setters write
    // cells without any signal; endFill moves the cursor to the first row and emits one
    // dataReset (deferred while controls are disabled). Used by the table decoders.
    void beginFill(const QList<FieldDef> &fields, int rowCount);
    void fillInteger(int row, int field, qint64 v);
    void fillNumber(int row, int field, double v);
    void fillBoolean(int row, int field, bool v);
    void fillText(int row, int field, QStringView v);
    void fillDate(int row, int field, QDate v);
    void fillTime(int row, int field, QTime v);
    // A local or UTC value gives its own date and time (a local one even inside a
    // daylight-saving gap); a value with an offset or a time zone becomes the local wall clock
    // at its instant. setValue and SetFieldValue take date-times the same way.
    void fillDateTime(int row, int field, const QDateTime &v);
    // A wall-clock date and time without any time zone (what the server sends).
    void fillDateTime(int row, int field, QDate date, QTime time);
    // Writes null into a cell.
    void fillNull(int row, int field);
    void endFill();
    // Replaces this dataset's fields and rows by those of `other` (which is left without fields
    // and rows). Both datasets emit dataReset (each deferred while its controls are disabled).
    void assignFrom(LocalDataset &other);

    // ---- cursor -------------------------------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    // Eof: Next was called on the last row, Last was called, or the dataset is empty; the cursor
    // then still stands on the last row. Bof likewise for First / Prior on the first row.
    bool Eof() const;
    bool Bof() const;
    int RecNo() const; // current row, -1 when empty
    void setRecNo(int row);
    // Moves to the first row whose field equals `value` (texts compared exactly); false and no
    // move when none does or the field does not exist.
    bool Locate(QStringView field, const QVariant &value);
    // Value of a field of the current row (the edit buffer while editing); invalid when the
    // field does not exist or the dataset is empty.
    QVariant FieldByName(QStringView name) const;
    // Editing the current row: Edit opens a buffer, SetFieldValue writes into it, Post stores
    // it (one rowChanged), Cancel drops it. SetFieldValue outside an edit opens the buffer
    // itself; moving the cursor posts a pending edit first. An unknown field name or a value
    // that does not fit the field raises (see above) and leaves the buffer as it was.
    void Edit();
    void SetFieldValue(QStringView name, const QVariant &value);
    void Post();
    void Cancel();
    bool isEditing() const;

    // ---- controls ------------------------------------------------------------------------------
    // Calls nest; EnableControls without a matching DisableControls does nothing. When the last
    // one ends: one dataReset if rows, fields or formats changed meanwhile, then one
    // currentChanged if the cursor moved.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    // Approximate bytes held by the rows (for the benchmarks).
    qint64 memoryUsage() const;

signals:
    void dataReset();
    void rowChanged(int row);
    void rowsInserted(int first, int last);
    // Emitted just before rows go (not while controls are disabled), so that views can still
    // read them; rowsRemoved follows once they are gone.
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void currentChanged(int row);
    void displayFormatChanged(int field);

private:
    // Emit now, or remember for EnableControls while controls are disabled.
    void notifyReset();
    void notifyCurrentMoved(int before);
    void postPendingEdit();

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Gives every plain floating-point field the money display format "#,###,##0.00"; currency,
// fixed decimal and integer fields keep theirs. Values are not changed.
void FloatAlanlariBicimle(LocalDataset &dataset);

} // namespace dorava
