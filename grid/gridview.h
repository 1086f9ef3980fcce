#pragma once
// Private to grid/: the tree view inside DataGrid. It hands typed text to the grid's incremental
// search, draws the group rows' open/closed arrows, reports double-clicks and the popup menu, and
// offers by keyboard what the mouse does on rows and headers.

#include <QTreeView>

namespace dorava {

class DataGrid;

class GridView : public QTreeView {
public:
    explicit GridView(DataGrid *grid);
    void keyboardSearch(const QString &search) override;
    // Lays out the header and scroll bars again (after the header's height changed).
    void relayout() { updateGeometries(); }
    // Measures the rows again on the next layout (after a column width changed).
    void relayoutRows() { scheduleDelayedItemsLayout(); }

protected:
    // The indentation in front of grouped rows: the row's own background and, on group rows, an
    // arrow that shows whether the group is open.
    void drawBranches(QPainter *p, const QRect &rect, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The grid's own keys: Enter opens the row (as a double-click) or a group, Shift+F10 the
    // popup menu, Alt+Down the focused column's filter, Alt+Up sorts by it. True when the key
    // was used.
    bool keyboardAction(QKeyEvent *event);

    DataGrid *grid_;
};

} // namespace dorava
