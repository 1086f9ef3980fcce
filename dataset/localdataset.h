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
// - Threads: a dataset is used by one thread at a time. A background load may fill it on a
//   worker thread while no view is attached (the grid is detached during loads).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>

#include <memory>

namespace dorava {

enum class FieldType {
    Integer,  // 32-bit
    LargeInt, // 64-bit
    Float,    // double; shown with the money format by FloatAlanlariBicimle
    Currency, // double with a format of its own
    Bcd,      // fixed decimal with `scale` decimals (held as double)
    Boolean,
    Text,     // `size` is the declared width
    Date,
    Time,
    DateTime,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;          // text width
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
    void setDisplayFormat(int field, const QString &format);

    // ---- values by row index (independent of the cursor) ------------------------------------
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    bool isNull(int row, int field) const;
    // Null gives an invalid QVariant. Integer/LargeInt -> qlonglong or int, Float/Currency/Bcd
    // -> double, Boolean -> bool, Text -> QString, Date -> QDate, Time -> QTime,
    // DateTime -> QDateTime.
    QVariant value(int row, int field) const;
    // Fast typed reads; a null cell reads as 0 / false / empty.
    double number(int row, int field) const;   // any numeric or boolean field
    qint64 integer(int row, int field) const;  // any numeric or boolean field (truncated)
    QString text(int row, int field) const;    // plain text of any field, no display format
    // What a grid cell shows: numbers through the field's display format (FormatFloat under
    // the default QLocale), dates in the locale's short format, booleans as "True"/"False",
    // null as an empty text.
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
    void fillDateTime(int row, int field, const QDateTime &v);
    void endFill();
    // Replaces this dataset's fields and rows by those of `other` (which is left empty).
    void assignFrom(LocalDataset &other);

    // ---- cursor -------------------------------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const; // past the last row (or empty)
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
    // it (one rowChanged), Cancel drops it.
    void Edit();
    void SetFieldValue(QStringView name, const QVariant &value);
    void Post();
    void Cancel();
    bool isEditing() const;

    // ---- controls ------------------------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

    // Approximate bytes held by the rows (for the benchmarks).
    qint64 memoryUsage() const;

signals:
    void dataReset();
    void rowChanged(int row);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void currentChanged(int row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Gives every plain floating-point field the money display format "#,###,##0.00"; currency,
// fixed decimal and integer fields keep theirs. Values are not changed.
void FloatAlanlariBicimle(LocalDataset &dataset);

} // namespace dorava
