/*
 * Applies the customer-type set-up to the main window's parts through three helpers, each of which
 * skips a null target. goster makes grid columns Shown, kaldir makes them NotOffered, and raporlar
 * toggles the reports action. MusteriTipiAyarla picks one branch by type and touches only what
 * that branch names; every other target keeps its design state.
 */
#include "catalogue/musteritipi.h"

#include "grid/datagrid.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

namespace dorava {

namespace {

void goster(DataGrid *grid, const QStringList &columns)
{
    if (!grid)
        return;
    for (const QString &name : columns)
        grid->setColumnVisibility(name, ColumnVisibility::Shown);
}

void kaldir(DataGrid *grid, const QStringList &columns)
{
    if (!grid)
        return;
    for (const QString &name : columns)
        grid->setColumnVisibility(name, ColumnVisibility::NotOffered);
}

void raporlar(QAction *oge, bool visible)
{
    if (oge)
        oge->setVisible(visible);
}

} // namespace

void MusteriTipiAyarla(int musteriTipi, const MusteriTipiHedefleri &h)
{
    // For types 1 and 2, the three item grids get all three quantity columns, but the basket grid
    // gets only KALAN.
    if (musteriTipi == 1 || musteriTipi == 2) {
        if (h.musteritus)
            h.musteritus->setVisible(true);
        const QStringList miktarlar = {QStringLiteral("KALAN"), QStringLiteral("ALINANSIPARIS"),
                                       QStringLiteral("VERILENSIPARIS")};
        goster(h.stokGrid, miktarlar);
        goster(h.yenilerGrid, miktarlar);
        goster(h.kampanyaliGrid, miktarlar);
        goster(h.sepetGrid, {QStringLiteral("KALAN")});
        raporlar(h.raporlarOgesi, true);
    } else if (musteriTipi == 3) {
        kaldir(h.sepetGrid, {QStringLiteral("DURUM")});
        raporlar(h.raporlarOgesi, false);
    } else if (musteriTipi == 4) {
        // The tab is removed through a callback, so the window decides how to take it out; an
        // unset callback is skipped.
        if (h.kampanyaliSekmesiniKaldir)
            h.kampanyaliSekmesiniKaldir();
        const QStringList kampanya = {QStringLiteral("K"), QStringLiteral("KAMPFIYAT")};
        kaldir(h.stokGrid, kampanya);
        kaldir(h.yenilerGrid, kampanya);
        raporlar(h.raporlarOgesi, false);
    }
}

} // namespace dorava
