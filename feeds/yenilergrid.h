#pragma once
// The grids of the new-items tab (cxGrid6, view cxGridDBTableView5) and of the campaign tab
// (cxkampanyali, view cxGridDBTableViewkampanyali): columns, fonts, rows, footer and the fitting
// of their columns (their pages run it whenever a grid is resized).

#include "grid/datagrid.h"
#include "grid/gridcolumn.h"

namespace dorava {

QList<GridColumn> yenilerKolonlari();
QList<GridColumn> kampanyaliKolonlari();

// Configure the grids (Tahoma 13 px for new items; Arial 11 px with every text cell
// word-wrapped for campaign items), rows and header 40 high, whole-row selection, incremental
// search, filter buttons, no group box, the row count under "Oem1", the VS2010 colours. Neither
// binds a dataset.
void YenilerGridAyarla(DataGrid &grid);
void KampanyaliGridAyarla(DataGrid &grid);

// Refit the columns by their weights under the screen-dependent rule. The new-items grid refits
// always, the campaign grid only while it is enabled (not during a load). `screenWidth` < 0
// takes the grid's screen.
void yenilerKolonlariniSigdir(DataGrid &grid, int screenWidth = -1);
void kampanyaliKolonlariniSigdir(DataGrid &grid, int screenWidth = -1);

} // namespace dorava
