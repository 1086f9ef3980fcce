// LocalDataset as a whole: its fields, rows added and removed, the hand-over of one dataset's
// rows to another, and the signals held back while controls are disabled.

#include "dataset/localdataset.h"
#include "dataset/localdataset_p.h"

#include "session/formats.h"

namespace dorava {

using namespace dataset_detail;

namespace {

// Maps each field type to one of four storage kinds. Integer, LargeInt, Date, Time and DateTime
// reach the final return, so they all share Int storage; dates and times are kept there as whole
// numbers.
Storage storageOf(FieldType t)
{
    switch (t) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return Storage::Real;
    case FieldType::Boolean:
        return Storage::Bool;
    case FieldType::Text:
        return Storage::Text;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        break;
    }
    return Storage::Int;
}

// A default FieldDef (Text type, empty name) that lives for the whole program, so field() can
// return a reference even for an index outside the table.
const FieldDef &noField()
{
    static const FieldDef none;
    return none;
}

} // namespace

bool isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

// Throws before touching any state, so a negative count leaves the dataset as it was. Otherwise it
// replaces the fields, gives each column the storage of its field's type and `rowCount` rows,
// drops any edit in progress and puts the cursor back at the start through toFirst.
void LocalDataset::Impl::build(const QList<FieldDef> &defs, int rowCount)
{
    if (rowCount < 0)
        throw std::out_of_range("Satır sayısı negatif olamaz.");
    fields = defs;
    columns.clear();
    columns.resize(size_t(defs.size()));
    for (qsizetype i = 0; i < defs.size(); ++i) {
        columns[size_t(i)].storage = storageOf(defs[i].type);
        columns[size_t(i)].resize(size_t(rowCount));
    }
    rows = rowCount;
    editRow = -1;
    buffer.clear();
    toFirst();
}

LocalDataset::LocalDataset(QObject *parent) : QObject(parent), d(std::make_unique<Impl>()) {}

LocalDataset::~LocalDataset() = default;

// ---- signals, deferred while controls are disabled ----------------------------------------

void LocalDataset::notifyReset()
{
    // While controls are disabled, only the flag is set; EnableControls emits the one dataReset
    // later.
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit dataReset();
}

// ---- structure --------------------------------------------------------------------------------

void LocalDataset::setFields(const QList<FieldDef> &fields)
{
    d->build(fields, 0);
    notifyReset();
}

int LocalDataset::fieldCount() const
{
    return int(d->fields.size());
}

const FieldDef &LocalDataset::field(int index) const
{
    if (index < 0 || index >= d->fields.size())
        return noField();
    return d->fields[index];
}

int LocalDataset::fieldIndex(QStringView name) const
{
    for (qsizetype i = 0; i < d->fields.size(); ++i) {
        // The first match wins, so with two fields whose names differ only in case, the later one
        // is never found by name.
        if (QStringView(d->fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void LocalDataset::setDisplayFormat(int field, const QString &format)
{
    if (field < 0 || field >= d->fields.size())
        throw std::out_of_range(
            QStringLiteral("Geçersiz alan numarası: %1").arg(field).toStdString());
    // An unchanged format emits nothing.
    if (d->fields[field].displayFormat == format)
        return;
    d->fields[field].displayFormat = format;
    // While controls are disabled, a format change is folded into the pending reset, since
    // EnableControls emits only dataReset and currentChanged.
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit displayFormatChanged(field);
}

// ---- rows ---------------------------------------------------------------------------------------

int LocalDataset::appendRow()
{
    // Row indices are int, so the count must stay below INT_MAX before the post-increment below.
    if (d->rows == std::numeric_limits<int>::max())
        throw std::length_error("Tabloya daha fazla satır eklenemez.");
    for (Column &c : d->columns)
        c.appendNull();
    // The post-increment returns the old count, which is the new row's index: with 3 rows, this
    // returns 3 and the count becomes 4.
    const int row = d->rows++;
    // A negative cursor means no row was current. The first appended row becomes current with Bof
    // set, but no currentChanged is emitted here.
    if (d->cursor < 0) {
        d->cursor = 0;
        d->bof = true;
        d->eof = false;
    }
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit rowsInserted(row, row);
    return row;
}

void LocalDataset::removeRow(int row)
{
    if (row < 0 || row >= d->rows)
        throw std::out_of_range(
            QStringLiteral("Geçersiz satır numarası: %1").arg(row).toStdString());
    // Views are told before anything changes, so they can still read the row; nothing is sent
    // while controls are disabled.
    if (d->disableCount == 0)
        emit rowsAboutToBeRemoved(row, row);
    // Keeps the edit aimed at the same record. Removing the edited row drops its buffer, and
    // removing an earlier row moves the edit row down by one.
    if (d->editRow == row) {
        d->editRow = -1;
        d->buffer.clear();
    } else if (d->editRow > row) {
        --d->editRow;
    }
    for (Column &c : d->columns)
        c.erase(size_t(row));
    --d->rows;
    const int before = d->cursor;
    // With 5 rows and the cursor on 3, removing row 1 moves it to 2. Removing row 4 while on row 4
    // leaves 4 rows, so the cursor drops to 3. Removing row 3 while on row 3 keeps index 3, which
    // now holds the next record.
    if (d->rows == 0)
        d->toFirst();
    else if (d->cursor > row || d->cursor >= d->rows)
        --d->cursor;
    if (d->disableCount > 0) {
        d->pendingReset = true;
    } else {
        emit rowsRemoved(row, row);
        // before == row covers the case where the index stays the same but now names a different
        // record. When controls are disabled, only the reset is remembered.
        if (before != d->cursor || before == row)
            emit currentChanged(d->cursor);
    }
}

void LocalDataset::Empty()
{
    d->build(d->fields, 0);
    notifyReset();
}

void LocalDataset::assignFrom(LocalDataset &other)
{
    // Without this guard, moving this dataset's own fields out and then rebuilding `other` would
    // empty it.
    if (&other == this)
        return;
    d->fields = std::move(other.d->fields);
    d->columns = std::move(other.d->columns);
    d->rows = other.d->rows;
    d->editRow = -1;
    d->buffer.clear();
    d->toFirst();
    // Rebuilds `other` after the move, so that its fields, columns and row count agree again: none
    // of each.
    other.d->build({}, 0);
    notifyReset();
    // Each dataset's reset follows its own disable count; this one's is sent first.
    if (other.d->disableCount > 0)
        other.d->pendingReset = true;
    else
        emit other.dataReset();
}

// ---- controls ---------------------------------------------------------------------------------

void LocalDataset::DisableControls()
{
    ++d->disableCount;
}

void LocalDataset::EnableControls()
{
    // An EnableControls without a matching DisableControls leaves the counter at zero.
    if (d->disableCount == 0)
        return;
    if (--d->disableCount > 0)
        return;
    // The flags are read and cleared before anything is emitted. A slot that disables and changes
    // the dataset again then records its own pending signals.
    const bool reset = d->pendingReset;
    const bool current = d->pendingCurrent;
    d->pendingReset = false;
    d->pendingCurrent = false;
    // The reset comes first, so views are rebuilt before they learn the current row from RecNo.
    if (reset)
        emit dataReset();
    if (current)
        emit currentChanged(RecNo());
}

bool LocalDataset::ControlsDisabled() const
{
    return d->disableCount > 0;
}

qint64 LocalDataset::memoryUsage() const
{
    qint64 total = 0;
    // Only the column storage is counted, not the field definitions or the edit buffer.
    for (const Column &c : d->columns)
        total += c.bytes();
    return total;
}

void FloatAlanlariBicimle(LocalDataset &dataset)
{
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        // Only Float fields match; Currency and Bcd keep whatever format they have.
        if (dataset.field(i).type == FieldType::Float)
            dataset.setDisplayFormat(i, kMoneyFormat);
    }
}

} // namespace dorava
