/*
 * Paints the strip beside the grid's view: a header-coloured background, a line under each visible
 * row, and an arrow on the row that holds the view's current index. Each paint walks the viewport
 * from top to bottom with indexAt and visualRect, so the strip shows the rows as they stood when
 * it was last painted.
 */
#include "grid/rowindicator.h"

#include "grid/datagrid.h"

#include <QPainter>
#include <QTreeView>

namespace dorava {

RowIndicator::RowIndicator(DataGrid *grid) : QWidget(grid), grid_(grid)
{
    setObjectName(QStringLiteral("satirGostergesi"));
    // It repeats, as a picture, which row is the focused one; the table tells that itself.
    setAccessibleName(QStringLiteral("Seçili satır göstergesi"));
    setFixedWidth(16);
}

void RowIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const GridStyle &st = grid_->gridStyle();
    p.fillRect(rect(), st.header);
    QTreeView *view = grid_->view();
    // Converts view coordinates to this widget's coordinates. For example, if the viewport's
    // origin is at y 60 in the grid and this strip sits at y 20, then top is 40, and a row at
    // viewport y 0 is drawn at 40.
    const int top = view->viewport()->mapTo(grid_, QPoint(0, 0)).y() - y();
    const QModelIndex current = view->currentIndex();
    p.setPen(st.gridLine);
    p.drawLine(rect().topRight(), rect().bottomRight());
    for (int y = 0; y < view->viewport()->height();) {
        const QModelIndex index = view->indexAt(QPoint(view->viewport()->width() / 2, y));
        if (!index.isValid())
            break;
        const QRect r = view->visualRect(index);
        const QRect cell(0, top + r.top(), width() - 1, r.height());
        p.setPen(st.gridLine);
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        // Matches on row and parent rather than on the index itself, because the probe index comes
        // from the viewport's middle column while the current index may be in any column.
        if (current.isValid() && index.row() == current.row() &&
            index.parent() == current.parent()) {
            const QPoint c = cell.center();
            QPolygon arrow;
            arrow << QPoint(c.x() - 3, c.y() - 5) << QPoint(c.x() - 3, c.y() + 5)
                  << QPoint(c.x() + 3, c.y());
            p.setPen(Qt::NoPen);
            p.setBrush(st.headerText);
            p.drawPolygon(arrow);
            p.setBrush(Qt::NoBrush);
        }
        // Jumps to just below the row found, and by at least one pixel, so a zero-height row
        // cannot stall the loop.
        y = qMax(y + 1, r.bottom() + 1);
    }
}

} // namespace dorava
