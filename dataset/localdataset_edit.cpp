// Editing LocalDataset's current row: the fields read by name, and the edit buffer that Edit
// opens, SetFieldValue writes into, Post stores and Cancel drops.

#include "dataset/localdataset.h"
#include "dataset/localdataset_p.h"

namespace dorava {

using namespace dataset_detail;

QVariant LocalDataset::FieldByName(QStringView name) const
{
    const int f = fieldIndex(name);
    if (f < 0 || d->rows == 0)
        return {};
    if (d->editRow >= 0)
        return d->buffer.value(f);
    return d->cell(d->cursor, f);
}

void LocalDataset::Edit()
{
    if (d->editRow >= 0 || d->rows == 0)
        return;
    d->editRow = d->cursor;
    d->buffer.clear();
    d->buffer.reserve(d->fields.size());
    d->written.assign(size_t(d->fields.size()), false);
    for (int f = 0; f < d->fields.size(); ++f)
        d->buffer.append(d->cell(d->cursor, f));
}

void LocalDataset::SetFieldValue(QStringView name, const QVariant &value)
{
    const int f = fieldIndex(name);
    if (f < 0)
        fail(QStringLiteral("\"%1\" adında bir alan yok.").arg(name));
    if (d->rows == 0)
        fail(QStringLiteral("Boş tabloda \"%1\" alanına değer yazılamaz.").arg(name));
    // Check the value against the field now, so a bad value is reported where it was written
    // and Post never fails half-way. A scratch one-row column does the conversion.
    Impl scratch;
    scratch.build({d->fields[f]}, 1);
    scratch.putVariant(0, 0, value);
    if (d->editRow < 0)
        Edit();
    d->buffer[f] = scratch.cell(0, 0);
    d->written[size_t(f)] = true;
}

void LocalDataset::Post()
{
    if (d->editRow < 0)
        return;
    const int row = d->editRow;
    const QList<QVariant> buffer = std::move(d->buffer);
    const std::vector<bool> written = std::move(d->written);
    d->editRow = -1;
    d->buffer.clear();
    d->written.clear();
    // Only the written fields: rewriting the others would only churn the text pools.
    for (int f = 0; f < buffer.size() && f < d->fields.size(); ++f) {
        if (written[size_t(f)])
            d->putVariant(row, f, buffer[f]);
    }
    if (d->disableCount > 0)
        d->pendingReset = true;
    else
        emit rowChanged(row);
}

void LocalDataset::Cancel()
{
    d->editRow = -1;
    d->buffer.clear();
}

bool LocalDataset::isEditing() const
{
    return d->editRow >= 0;
}

} // namespace dorava
