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
    grid_->incrementalSearch(search);
}

void GridView::drawBranches(QPainter *p, const QRect &rect, const QModelIndex &index) const
{
    const GridStyle &st = grid_->style_;
    const auto kind = grid_->model_->rowKind(index);
    const QColor bg = kind == GridModel::RowKind::Data    ? st.contentOdd
                      : kind == GridModel::RowKind::Group ? st.groupRow
                                                          : st.footer;
    p->fillRect(rect, bg);
    if (kind != GridModel::RowKind::Group)
        return;
    const int size = 8;
    const QRect last(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    const QPoint c = last.center();
    QPolygon arrow;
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
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (grid_->searchBackspace()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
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
        grid_->clearSearch();
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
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
    const int row = grid_->model_->sourceRow(index);
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit grid_->rowDoubleClicked(row);
}

void GridView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        setCurrentIndex(index);
    emit grid_->contextMenuRequested(event->globalPos());
    if (grid_->popup_)
        grid_->popup_->popup(event->globalPos());
    event->accept();
}

} // namespace dorava
