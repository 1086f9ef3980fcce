#pragma once
// What the main window changes by the customer type after a successful login: the salesperson
// controls and quantity columns for types 1 and 2, the basket's availability column for type 3,
// the campaign tab and campaign columns for type 4.

#include <functional>

class QAction;
class QWidget;

namespace dorava {

class DataGrid;

// The parts of the main window the set-up touches. Null members are skipped.
struct MusteriTipiHedefleri {
    DataGrid *stokGrid = nullptr;       // cxGrid1DBTableView1
    DataGrid *sepetGrid = nullptr;      // cxGrid2
    DataGrid *yenilerGrid = nullptr;    // cxGrid6
    DataGrid *kampanyaliGrid = nullptr; // cxkampanyali
    QWidget *musteritus = nullptr;      // "Başka Cari Seç"
    QAction *raporlarOgesi = nullptr;   // menu item "Raporlar"
    // Takes the tab "Kampanyalı Stoklar" (skampanyali) out of the tab row.
    std::function<void()> kampanyaliSekmesiniKaldir;
};

// Applies the set-up for `musteriTipi` on top of the window's design state (musteritus and
// raporlarOgesi hidden; KALAN, ALINANSIPARIS, VERILENSIPARIS hidden and not offered). A shown
// column is made visible and offered in the column chooser; a removed one invisible and left out of
// it. Types other than 1 to 4 change nothing.
void MusteriTipiAyarla(int musteriTipi, const MusteriTipiHedefleri &hedefler);

} // namespace dorava
