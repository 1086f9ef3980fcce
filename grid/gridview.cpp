/*
 * The tree view inside a DataGrid paints each row's branch area in the grid's colours and draws an
 * arrow on group rows. It turns keys and mouse input into the grid's incremental search, row
 * activation, filter drop-down, sort and context menu, and leaves everything else to QTreeView. It
 * reads the grid's style_, model_, search_ and popup_ directly and reports back through the grid's
 * signals. Cursor keys, a mouse press and Enter activation all end the running search before the
 * tree view acts.
 */
#include "grid/gridview.h"

#include "grid/datagrid.h"
#include "grid/gridmodel.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace dorava {

GridView::GridView(DataGrid *grid) : QTreeView(grid), grid_(grid) {}

void GridView::keyboardSearch(const QString &search)
{
    // Typed text goes to the grid's incremental search in place of QTreeView's built-in one.
    grid_->incrementalSearch(search);
}

void GridView::drawBranches(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const GridStyle &st = grid_->style_;
    const auto kind = grid_->model_->rowKind(index);
    // Data rows get the odd-row content colour, group rows the group colour, and group footers the
    // footer colour, across the whole indentation.
    const QColor bg = kind == GridModel::RowKind::Data    ? st.contentOdd
                      : kind == GridModel::RowKind::Group ? st.groupRow
                                                          : st.footer;
    p->fillRect(rect, bg);
    if (kind != GridModel::RowKind::Group)
        return;
    // The arrow sits in the last indentation step, next to the row's own text. For example, with
    // an indentation of 20 and rect.right() of 59, the box spans x 40 to 59 and the 8-pixel arrow
    // centres near x 49.
    const int size = 8;
    const QRect last(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    const QPoint c = last.center();
    QPolygon arrow;
    // An expanded group points down; a collapsed one points right.
    if (isExpanded(index))
        arrow << QPoint(c.x() - size / 2, c.y() - size / 4)
              << QPoint(c.x() + size / 2, c.y() - size / 4) << QPoint(c.x(), c.y() + size / 4 + 1);
    else
        arrow << QPoint(c.x() - size / 4, c.y() - size / 2)
              << QPoint(c.x() - size / 4, c.y() + size / 2) << QPoint(c.x() + size / 4 + 1, c.y());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(st.headerText);
    p->drawPolygon(arrow);
    p->restore();
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Grid shortcuts are tried first, and only keys they decline reach the search handling and the
    // tree view.
    if (keyboardAction(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Backspace is consumed only if it shortened the search; otherwise the tree view gets it.
        if (grid_->searchBackspace()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape clears an active search; with no search it is passed on, so the window can still
        // use it.
        if (!grid_->search_.isEmpty()) {
            grid_->clearSearch();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Moving the cursor ends the search, but the key still navigates.
        grid_->clearSearch();
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

bool GridView::keyboardAction(QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt are compared, so a keypad Enter still counts as having no modifier.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (mods != Qt::NoModifier || !current.isValid())
            return false;
        if (grid_->model_->rowKind(current) == GridModel::RowKind::Group) {
            // Enter toggles a group row, using column 0 as the row's expansion index.
            setExpanded(current.siblingAtColumn(0), !isExpanded(current.siblingAtColumn(0)));
            return true;
        }
        // Enter does what a double-click does, where the grid's owner gave the double-click a
        // meaning; otherwise it goes on to the window (its default button, say).
        const int row = grid_->model_->sourceRow(current);
        if (row < 0 || !grid_->rowActivationWanted())
            return false;
        grid_->clearSearch();
        emit grid_->rowDoubleClicked(row);
        return true;
    }
    case Qt::Key_Down:
        // Alt+Down opens the focused column's filter drop-down, as it opens a combo box.
        if (mods != Qt::AltModifier)
            return false;
        return grid_->showKeyboardFilter();
    case Qt::Key_F10: {
        // Shift+F10 is the menu key of keyboards without one.
        if (mods != Qt::ShiftModifier)
            return false;
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(),
                               viewport()->mapToGlobal(QPoint()));
        // A synthesized keyboard event makes the menu open under the current cell.
        contextMenuEvent(&menu);
        return true;
    }
    case Qt::Key_Up:
        // Alt+Up sorts by the focused column, as a click on its header does.
        if (mods != Qt::AltModifier)
            return false;
        return grid_->sortByFocusedColumn();
    default:
        return false;
    }
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    grid_->clearSearch();
    QTreeView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Group and footer rows give a negative source row, so only data rows report a double-click.
    const int row = grid_->model_->sourceRow(index);
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit grid_->rowDoubleClicked(row);
}

void GridView::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint globalPos = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key (or Shift+F10) opens the menu at the focused row, not wherever the
        // mouse happens to be.
        const QRect cell = visualRect(currentIndex());
        const QPoint at =
            cell.isValid() ? QPoint(cell.left() + 8, cell.bottom()) : viewport()->rect().topLeft();
        globalPos = viewport()->mapToGlobal(at);
    } else {
        const QModelIndex index = indexAt(event->pos());
        // A right-click first makes the clicked cell current, so the menu acts on it.
        if (index.isValid())
            setCurrentIndex(index);
    }
    emit grid_->contextMenuRequested(globalPos);
    // Listeners hear the request before the grid's own popup menu, if one is set, is shown.
    if (grid_->popup_)
        grid_->popup_->popup(globalPos);
    event->accept();
}

} // namespace dorava
