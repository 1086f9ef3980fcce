#pragma once
// DataGrid: the one read-only data grid of the client, shown over a LocalDataset and configured
// in code by a list of GridColumn.
//
// Contract
// - Columns: bound to a field by name or unbound with a draw hook; caption (empty shows the
//   field name), weight for the proportional fitting, visibility and whether the column chooser
//   offers it (ColumnVisibility), alignment, word wrap, font, number format, value lists drawn
//   as pictures with the description as tooltip, check boxes.
// - Read-only. Focused row (as dataset row) and focused column are reported; double-click and
//   popup menu hooks; keyboard navigation; incremental search by typing (the match is
//   highlighted); a filter drop-down in every header (distinct values with check boxes and
//   "(Tümü)", combined across columns); the column chooser in the header's context menu; sorting
//   by header click (can be switched off); grouping with expandable group rows, group footers
//   and a group panel that takes dragged headers; a footer row with counts and sums that follows
//   the filter.
// - Fitting: fitProportional (unit = integer part of (width - 30) / sum of visible weights) and
//   bestFit (content and header); KolonlariSigdir in grid/gridhelpers.h picks between them.
// - Busy state: beginBusy detaches the grid from its dataset and disables it, so a background
//   load can fill the dataset without a single repaint or model signal; endBusy re-attaches
//   (one model reset).
// - Scale: the view uses uniform row heights and the model keeps one index list, so painting
//   costs the visible rows only; sorting and filtering are one pass over the rows.

#include "grid/gridcolumn.h"

#include <QPointer>
#include <QWidget>

class QHeaderView;
class QMenu;
class QTreeView;

namespace dorava {

class GridModel;
class LocalDataset;
class GridView;
class GridHeader;
class GridFooter;
class GroupPanel;
class GridDelegate;
class RowIndicator;

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // ---- columns ------------------------------------------------------------------------------
    void setColumns(const QList<GridColumn> &columns);
    int columnCount() const;
    const GridColumn &column(int index) const;
    // Index of the column by name (field name or unbound name), case-insensitive; -1 if none.
    int columnIndex(QStringView name) const;
    // Shows or hides a column and puts it in or out of the column chooser; emits
    // columnVisibilityChanged when the column appears or disappears.
    void setColumnVisibility(int column, ColumnVisibility visibility);
    void setColumnVisibility(QStringView name, ColumnVisibility visibility);
    // Shows or hides a column; whether the chooser offers it stays.
    void setColumnVisible(int column, bool visible);
    void setColumnVisible(QStringView name, bool visible);
    // On screen now: wanted visible and not grouping.
    bool isColumnVisible(int column) const;
    // Puts a column in or out of the column chooser; whether it is shown stays.
    void setColumnOffered(QStringView name, bool offered);
    void setColumnCaption(QStringView name, const QString &caption);
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    // Visible columns in the order they are shown.
    QList<int> visibleColumns() const;

    // ---- data ---------------------------------------------------------------------------------
    void setDataset(LocalDataset *dataset);
    LocalDataset *dataset() const;
    // Detach and disable for a background load; endBusy re-attaches the same dataset (none when
    // it was destroyed meanwhile).
    void beginBusy();
    void endBusy();
    bool isBusy() const { return busy_; }
    // Suspends repaints (nested); the last endUpdate repaints once.
    void beginUpdate();
    void endUpdate();

    // ---- appearance and behaviour -------------------------------------------------------------
    void setRowSelect(bool wholeRow);
    void setShowFocusRect(bool on);
    void setSortingEnabled(bool on);
    bool isSortingEnabled() const { return sortingEnabled_; }
    void setFilterButtonsVisible(bool on);
    void setIncrementalSearch(bool on);
    void setHeaderHeight(int height);
    int headerHeight() const;
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    void setGridFont(const QFont &font);
    void setHeaderFont(const QFont &font);
    void setGridStyle(const GridStyle &style);
    const GridStyle &gridStyle() const { return style_; }
    // Columns share out the grid's width by themselves (no fitting calls needed).
    void setAutoWidth(bool on);
    // Each row grows to show the whole text of its word-wrapped and rich-text cells (at least
    // rowHeight high). Costs a measurement per row laid out: meant for short lists.
    void setAutoRowHeight(bool on);
    // A narrow column left of the rows that marks the focused row.
    void setRowIndicatorVisible(bool on);
    bool autoRowHeight() const { return autoRowHeight_; }

    // ---- footer and grouping ---------------------------------------------------------------
    void setFooterVisible(bool on);
    void setFooterSummaries(const QList<GridSummary> &summaries);
    QString footerText(QStringView column) const;
    void setGroupFootersVisible(bool on);
    void setGroupSummaries(const QList<GridSummary> &summaries);
    void setGroupPanelVisible(bool on);
    // Groups by these columns, outermost first (the grouped columns leave the column list while
    // they group, as their values head the group rows).
    void setGroupColumns(const QStringList &names);
    QStringList groupColumns() const;
    void groupBy(QStringView name);
    void ungroup(QStringView name);
    void expandAll();
    void collapseAll();

    // ---- filter and sort --------------------------------------------------------------------
    void setColumnFilter(QStringView column, const QStringList &values);
    void clearFilter();
    bool isFiltered() const;
    QStringList filterValues(QStringView column) const;
    // Distinct texts the filter drop-down of `column` offers.
    QStringList distinctValues(QStringView column) const;
    void sortBy(QStringView column, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();
    // Opens the filter drop-down of `column` under its header; returns it (for tests).
    QWidget *showFilterPopup(int column);
    // The column chooser as shown by the header's context menu (caller owns the menu).
    QMenu *createColumnChooserMenu(QWidget *parent = nullptr);

    // ---- fitting --------------------------------------------------------------------------------
    // unit = integer part of (gridWidth - 30) / sum of the visible columns' weights; every visible
    // column gets weight x unit. Returns the unit, or -1 (nothing changed) when the weights add
    // up to 0.
    int fitProportional(int gridWidth);
    // Sizes every visible column to its content and header.
    void bestFit();

    // ---- rows and focus ---------------------------------------------------------------------
    int displayRowCount() const;
    // Data rows (dataset rows) in display order, groups expanded.
    QList<int> displayRows() const;
    int focusedRow() const; // dataset row, -1 when no data row is focused
    int focusedColumn() const;
    void setFocusedRow(int sourceRow);
    void setFocusedColumn(int column);
    // Value of `field` in the focused row (invalid when none).
    QVariant focusedValue(QStringView field) const;
    QString cellText(int sourceRow, int column) const;
    // What incremental search has collected so far.
    QString searchText() const { return search_; }
    void clearSearch();

    void setPopupMenu(QMenu *menu);

    // The parts, for windows that need more and for tests.
    QTreeView *view() const;
    QHeaderView *header() const;
    QWidget *footerWidget() const;
    QWidget *groupPanel() const;
    GridModel *model() const { return model_; }

signals:
    void focusedRowChanged(int sourceRow);
    void focusedColumnChanged(int column);
    void rowDoubleClicked(int sourceRow);
    void contextMenuRequested(const QPoint &globalPos);
    void resized();
    void columnVisibilityChanged(int column, bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GridView;
    friend class GridHeader;
    friend class GridDelegate;
    friend class GridFooter;
    void applyColumnVisibility();
    void incrementalSearch(const QString &typed);
    bool searchBackspace();
    bool findFrom(int startPos, const QString &text);
    void onCurrentChanged();
    void afterReset();
    void saveFocus();
    void updateSpans();
    void showColumnChooser(const QPoint &pos);
    void onHeaderClicked(int section);
    // Whether the owner gave a row's double-click a meaning (Enter then does the same).
    bool rowActivationWanted() const;
    // The keyboard's ways to the focused column's filter drop-down and sorting; false when the
    // grid offers neither for it.
    bool showKeyboardFilter();
    bool sortByFocusedColumn();

    GridModel *model_;
    GridView *view_;
    GridHeader *header_;
    GridFooter *footer_;
    GroupPanel *groupPanel_;
    RowIndicator *indicator_;
    GridDelegate *delegate_;
    // Guarded: the dataset may be destroyed while the grid is detached from it.
    QPointer<LocalDataset> busyDataset_;
    bool busy_ = false;
    int updateDepth_ = 0;
    bool sortingEnabled_ = true;
    bool filterButtons_ = true;
    bool incrementalSearch_ = true;
    bool autoWidth_ = false;
    bool autoRowHeight_ = false;
    int rowHeight_ = 24;
    GridStyle style_;
    QString search_;
    int searchRow_ = -1; // dataset row of the highlighted match
    int savedFocusRow_ = -1;
    int savedFocusColumn_ = -1;
    int lastReportedRow_ = -2;
    int lastReportedColumn_ = -2;
    QMenu *popup_ = nullptr;
};

} // namespace dorava
