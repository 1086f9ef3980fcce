// The safe reads of a row's field by name that the features use to take server lists apart.

#include "dataset/alanoku.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace dorava {

namespace {

// The field's index; -1 when the list has no such field. A UTF-16 name is matched in place,
// a narrow one ("SIRANO") through a copy.
int alanNo(const LocalDataset &ds, QAnyStringView field)
{
    return field.visit([&ds](auto ad) {
        if constexpr (std::is_same_v<decltype(ad), QStringView>)
            return ds.fieldIndex(ad);
        else
            return ds.fieldIndex(ad.toString());
    });
}

} // namespace

double sayi(const LocalDataset &ds, int row, QAnyStringView field)
{
    const int f = alanNo(ds, field);
    return f < 0 || ds.isNull(row, f) ? 0.0 : ds.number(row, f);
}

int tamsayi(const LocalDataset &ds, int row, QAnyStringView field)
{
    const int f = alanNo(ds, field);
    return f < 0 || ds.isNull(row, f) ? 0 : int(ds.integer(row, f));
}

int yuvarlakTamsayi(const LocalDataset &ds, int row, QAnyStringView field)
{
    const double v = sayi(ds, row, field);
    if (!std::isfinite(v))
        return 0;
    return int(qBound(double(std::numeric_limits<int>::min()), std::round(v),
                      double(std::numeric_limits<int>::max())));
}

QString metin(const LocalDataset &ds, int row, QAnyStringView field)
{
    const int f = alanNo(ds, field);
    return f >= 0 ? ds.displayText(row, f) : QString();
}

QString ham(const LocalDataset &ds, int row, QAnyStringView field)
{
    const int f = alanNo(ds, field);
    return f < 0 || ds.isNull(row, f) ? QString() : ds.text(row, f);
}

QString metinVeyaSayi(const LocalDataset &ds, int row, QAnyStringView field,
                      QString (*sayiYazisi)(double))
{
    const int f = alanNo(ds, field);
    if (f < 0 || ds.isNull(row, f))
        return {};
    if (isNumericType(ds.field(f).type))
        return sayiYazisi(ds.number(row, f));
    return ds.text(row, f);
}

bool dolu(const LocalDataset &ds, int row, QAnyStringView field)
{
    const int f = alanNo(ds, field);
    return f >= 0 && !ds.isNull(row, f);
}

bool sayiVar(const LocalDataset &ds, int row, QAnyStringView field)
{
    const int f = alanNo(ds, field);
    return f >= 0 && !ds.isNull(row, f) && isNumericType(ds.field(f).type);
}

} // namespace dorava
