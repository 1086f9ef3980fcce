#pragma once
// A generated stock list for the grid's tests, benchmark and demo window.

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "session/formats.h"

#include <QPainter>
#include <QtWidgets/qtestsupport_widgets.h>

namespace dorava::test {

inline const QStringList kMarkalar = {QStringLiteral("BOSCH"), QStringLiteral("ÇELİK"),
                                      QStringLiteral("Valeo"), QStringLiteral("SACHS"),
                                      QStringLiteral("Şahin"), QStringLiteral("ıspartalı")};

// Fields of a stock row; `rows` rows whose values follow from the row number.
inline void fillStock(LocalDataset &ds, int rows)
{
    const QList<FieldDef> fields = {
        {QStringLiteral("STOK_STOKNO"), FieldType::Integer},
        {QStringLiteral("DURUM"), FieldType::Integer},
        {QStringLiteral("OEM1"), FieldType::Text, 30},
        {QStringLiteral("ADI"), FieldType::Text, 60},
        {QStringLiteral("MARKA"), FieldType::Text, 20},
        {QStringLiteral("MIKTAR"), FieldType::Integer},
        {QStringLiteral("FIYAT"), FieldType::Float},
        {QStringLiteral("KAMPFIYAT"), FieldType::Float},
        {QStringLiteral("TARIH"), FieldType::Date},
        {QStringLiteral("Y"), FieldType::Integer},
        {QStringLiteral("DPKOD"), FieldType::Text, 10},
    };
    ds.beginFill(fields, rows);
    for (int r = 0; r < rows; ++r) {
        ds.fillInteger(r, 0, 1000 + r);
        ds.fillInteger(r, 1, r % 6);
        ds.fillText(r, 2,
                    QStringLiteral("OE-%1").arg((r * 7919) % 100000, 5, 10, QLatin1Char('0')));
        const QString adi =
            (r % 4 == 0 ? QStringLiteral("Şanzıman dişlisi ") : QStringLiteral("Fren balatası ")) +
            QString::number(r);
        ds.fillText(r, 3, adi);
        ds.fillText(r, 4, kMarkalar[r % kMarkalar.size()]);
        ds.fillInteger(r, 5, r % 10 + 1);
        ds.fillNumber(r, 6, 10.5 + r);
        ds.fillNumber(r, 7, r % 3 == 0 ? 9.25 + r : 0.0);
        ds.fillDate(r, 8, QDate(2024, 1, 1).addDays(r % 365));
        ds.fillInteger(r, 9, r % 2);
        ds.fillText(r, 10, QStringLiteral("DP%1").arg(r));
    }
    ds.endFill();
    FloatAlanlariBicimle(ds);
}

// The price information cell: list price, campaign price when there is one, net and VAT
// prices, right-aligned in the cell less 10 pixels each side.
inline QString fiyatBilgisiMetni(const LocalDataset &ds, int row)
{
    auto num = [&](const char *field) {
        const int f = ds.fieldIndex(QString::fromLatin1(field));
        return f >= 0 ? ds.number(row, f) : 0.0;
    };
    QString text = QStringLiteral("Liste Fiyatı: ") + FormatFloat(kMoneyFormat, num("FIYAT")) +
                   QLatin1Char('\n');
    if (num("KAMPFIYAT") > 0)
        text += QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat(kMoneyFormat, num("KAMPFIYAT")) +
                QLatin1Char('\n');
    return text;
}

inline QList<GridColumn> stockColumns()
{
    QList<GridColumn> cols;
    cols << GridColumn::icons(QStringLiteral("DURUM"), QStringLiteral("Durum"), 1,
                              durumValueList());
    GridColumn oem = GridColumn::field(QStringLiteral("OEM1"), QStringLiteral("Oem1"), 2);
    oem.wordWrap = true;
    cols << oem;
    cols << GridColumn::field(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 3);
    cols << GridColumn::field(QStringLiteral("STOK_STOKNO"), QString(), 1,
                              ColumnVisibility::NotOffered);
    cols << GridColumn::field(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2);
    GridColumn miktar = GridColumn::field(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 1);
    miktar.alignment = Qt::AlignRight | Qt::AlignVCenter;
    cols << miktar;
    GridColumn fiyat =
        GridColumn::field(QStringLiteral("FIYAT"), QStringLiteral("Liste Fiyatı"), 2);
    fiyat.alignment = Qt::AlignRight | Qt::AlignVCenter;
    cols << fiyat;
    cols << GridColumn::field(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 2,
                              ColumnVisibility::Hidden);
    cols << GridColumn::icons(QStringLiteral("Y"), QStringLiteral("Yeni"), 1, evetHayirValueList());
    cols << GridColumn::field(QStringLiteral("DPKOD"), QString(), 2, ColumnVisibility::NotOffered);
    cols << GridColumn::unbound(
        QStringLiteral("FiyatBilgisi"), QStringLiteral("Fiyat Bilgisi"), 2,
        [](QPainter &p, const GridDrawCell &cell) {
            p.fillRect(cell.rect, cell.background());
            p.setPen(cell.selected ? cell.style->selectionText : cell.style->text);
            p.drawText(cell.rect.adjusted(10, 0, -10, 0),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                       fiyatBilgisiMetni(*cell.dataset, cell.sourceRow));
        },
        [](const LocalDataset &ds, int row) { return fiyatBilgisiMetni(ds, row); });
    cols.last().visibility = ColumnVisibility::Hidden;
    return cols;
}

// `rows` generated stock rows in `ds`, shown by `grid` through the stock columns: the grid most
// of the grid's tests start from. Declare `ds` before `grid`, so that the grid goes first.
inline void stockGrid(DataGrid &grid, LocalDataset &ds, int rows)
{
    fillStock(ds, rows);
    grid.setColumns(stockColumns());
    grid.setDataset(&ds);
}

enum class Until { Exposed, Active };

// Shows `grid` at `size` and waits until the window system has exposed it, or until it is the
// active window (the one keys go to); false when that never came.
[[nodiscard]] inline bool showGrid(DataGrid &grid, QSize size, Until until = Until::Exposed)
{
    grid.resize(size);
    grid.show();
    return until == Until::Active ? QTest::qWaitForWindowActive(&grid)
                                  : QTest::qWaitForWindowExposed(&grid);
}

} // namespace dorava::test
