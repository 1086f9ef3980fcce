#pragma once
// The catalogue grid of the stock tab (cxGrid1DBTableView1): its columns, its layout by the
// window's width and the drawn "Fiyat Bilgisi" cell.

#include "catalogue/stokhesap.h"
#include "grid/datagrid.h"
#include "grid/gridcolumn.h"

#include <QString>

class QPainter;

namespace dorava {

class LocalDataset;

// Name of the unbound price information column.
inline constexpr QStringView kFiyatBilgisiKolonu = u"cxGrid1DBTableView1FiyatBilgisi";
// Row heights of the two layouts.
inline constexpr int kStokGenisSatirYuksekligi = 40;
inline constexpr int kStokDarSatirYuksekligi = 100;

// The stock grid's columns in their order, as the grid starts (the wide layout).
QList<GridColumn> stokKolonlari();

// Configures `grid` as the stock grid: columns, fonts, header and row height, footer, search,
// filter buttons, no group box. Does not bind a dataset.
void StokGridAyarla(DataGrid &grid);

// Lays the columns out for a main window `windowWidth` pixels wide. Wide (> 1152): the four price
// columns shown, "Fiyat Bilgisi" hidden, rows 40 high; narrow: the reverse, rows 100 high, and
// after the proportional share OEM1-OEM3 get 80 pixels and "Fiyat Bilgisi" 150. The share is
// unit = integer part of (grid width - 30) / sum of the visible weights, width = weight x unit.
// A price column that has been taken out of the column chooser (the customer-type set-up does
// that to KAMPFIYAT for dealers without campaigns) is not brought back by the wide layout.
void StokKolonlariAyarla(DataGrid &grid, int windowWidth);

// Draws the price information cell: the grid's selection, odd or even colour as background,
// the text right-aligned, vertically centred and word-wrapped in the cell less 10 pixels on the
// left and on the right.
void fiyatBilgisiHucresiniCiz(QPainter &painter, const GridDrawCell &cell);

} // namespace dorava
