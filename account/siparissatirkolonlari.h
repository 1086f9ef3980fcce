#pragma once
// The order-line grids of the order detail, the back-order balances and the order movements:
// the same server fields, each grid with a few columns of its own, and the same grid options.

#include "grid/gridcolumn.h"
#include "ui/listpage.h"

#include <QHash>
#include <QList>

namespace dorava {

class DataGrid;

enum class SiparisSatirGridi {
    Ayrinti,    // the lines of one order
    Bakiye,     // the open balances: adds the list price, on-hand quantity, availability, ...
    Hareketler, // the order movements of an item: the rate instead of the rate text
};

// The columns of `gridi` in their order, with their weights and visibility as designed for a
// dealer; the windows then open up columns by user type.
QList<GridColumn> siparisSatirKolonlari(SiparisSatirGridi gridi);

// Columns, fonts, 40-pixel rows and headers, incremental search, filter buttons, no grouping
// box, and the footer: the line count under "Sipariş Tarihi", the sums of "Miktar" and
// "Kalan Bakiye".
void SiparisSatirGridiAyarla(DataGrid &grid, SiparisSatirGridi gridi);

// Shows `column` and lets the user hide and show it again, or hides it for good.
void kolonuAc(DataGrid &grid, QStringView column);
void kolonuKapat(DataGrid &grid, QStringView column);

// The order lines of the order and back-order windows. The shown columns share the grid's
// width out from their best (content) widths, measured after each load, so the amounts stay
// whole and the descriptions give way when the window is narrow. With `ekranaGore` a screen
// 1152 pixels wide or narrower gets a plain best fit instead (and a scroll bar).
class SiparisSatirSayfasi : public ListPage {
    Q_OBJECT
public:
    SiparisSatirSayfasi(const QString &title, bool ekranaGore, QWidget *parent);

    // Measures every shown column, then fits them.
    void enIyiGenislikler();

protected:
    void afterLoad(const CallOutcome &outcome) override;
    void layoutColumns() override;

private:
    bool m_ekranaGore;
    QHash<int, int> m_enIyi;
};

} // namespace dorava
