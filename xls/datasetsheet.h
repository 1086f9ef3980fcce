#pragma once
// A LocalDataset as a sheet for the .xls writer: every field a column headed by its name, every
// row in dataset order, floating-point fields with the money number format. For tools and
// exports that have a dataset but no grid.

#include "dataset/localdataset.h"
#include "xls/xlswriter.h"

namespace dorava::xls {

// Floating-point fields (plain, currency, fixed decimal) carry the money number format; every
// other field writes its numbers as they are.
inline ColumnFormat columnFormatOf(FieldType type)
{
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return ColumnFormat::Money;
    default:
        return ColumnFormat::General;
    }
}

class DatasetSheetSource : public SheetSource {
public:
    explicit DatasetSheetSource(const LocalDataset &dataset) : ds_(dataset) {}
    int columnCount() const override { return ds_.fieldCount(); }
    QString caption(int column) const override { return ds_.field(column).name; }
    ColumnFormat format(int column) const override
    {
        return columnFormatOf(ds_.field(column).type);
    }
    int rowCount() const override { return ds_.RecordCount(); }
    QVariant value(int row, int column) const override { return ds_.value(row, column); }

private:
    const LocalDataset &ds_;
};

} // namespace dorava::xls
