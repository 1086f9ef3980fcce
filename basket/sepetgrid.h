#pragma once
// The basket grid of the basket tab (cxGrid2, view cxGridDBTableView1): its columns, footer and
// the fitting of its columns (the page runs it whenever the grid is resized).

#include "grid/datagrid.h"
#include "grid/gridcolumn.h"

namespace dorava {

// The basket grid's columns: the shown ones in their order, then the hidden ones the column
// chooser offers, then the hidden ones it does not.
QList<GridColumn> sepetKolonlari();

// Configures `grid` as the basket grid: columns, Tahoma 13 px, header and rows 40 high, no focus
// rectangle, incremental search, filter buttons, footer with the line count under
// "Sipariş Tarihi" and the sums of "Miktar" and "Net Tutar". Does not bind a dataset.
void SepetGridAyarla(DataGrid &grid);

// Refits the columns by their weights under the screen-dependent rule, while the grid is enabled
// (a grid disabled for a load is left alone). `screenWidth` < 0 takes the grid's screen.
void sepetSutunlariniYerlestir(DataGrid &grid, int screenWidth = -1);

} // namespace dorava
