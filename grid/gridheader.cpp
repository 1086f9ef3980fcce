/*
 * A horizontal header for DataGrid that paints every section itself and adds two mouse gestures.
 * paintSection draws the background, grid lines, an optional filter triangle (filled while the
 * model filters that column), the sort arrow and the word-wrapped caption. A left press on the
 * filter glyph opens the grid's filter popup in place of the usual header handling. Any other left
 * press records the section and position, and mouseMoveEvent turns a long enough move into a QDrag
 * carrying the column name when dragToGroup is on. dragging_ then makes mouseReleaseEvent swallow
 * the release that ends the drag.
 */
#include "grid/gridheader.h"

#include "grid/datagrid.h"
#include "grid/gridinternal.h"
#include "grid/gridmodel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace dorava {

GridHeader::GridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Zero or less keeps the height the style gives.
    if (fixedHeight > 0)
        s.setHeight(fixedHeight);
    return s;
}

QRect GridHeader::filterGlyphRect(const QRect &section) const
{
    // A kFilterGlyph square 4 pixels in from the section's right edge and centred vertically.
    // mousePressEvent tests the same box, grown by 2 on each side, so drawing and clicking agree.
    return QRect(section.right() - kFilterGlyph - 4, section.center().y() - kFilterGlyph / 2,
                 kFilterGlyph, kFilterGlyph);
}

bool GridHeader::hasFilterButton(int logical) const
{
    // Needs the grid's filter buttons switched on and a filterable column; the range check also
    // covers the -1 that logicalIndexAt returns off any section.
    return grid_->filterButtons_ && logical >= 0 && logical < grid_->columnCount() &&
           grid_->column(logical).filterable;
}

void GridHeader::paintSection(QPainter *p, const QRect &rect, int logical) const
{
    if (!rect.isValid())
        return;
    const GridStyle &st = grid_->style_;
    p->save();
    p->fillRect(rect, st.header);
    p->setPen(st.gridLine);
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    QRect textRect = rect.adjusted(kCellMargin, 2, -kCellMargin, -2);
    if (hasFilterButton(logical)) {
        // Keeps the caption out from under the filter glyph; the sort arrow below is placed
        // against this narrowed rect, so it sits just left of the glyph.
        textRect.setRight(textRect.right() - kFilterGlyph - 2);
        const QRect g = filterGlyphRect(rect);
        const bool active = grid_->model_->hasFilter(logical);
        QPolygon tri;
        tri << QPoint(g.left() + 1, g.top() + 3) << QPoint(g.right() - 1, g.top() + 3)
            << QPoint(g.center().x(), g.bottom() - 2);
        p->setPen(active ? QColor(20, 90, 200) : QColor(120, 130, 150));
        p->setBrush(active ? QColor(20, 90, 200) : Qt::NoBrush);
        p->drawPolygon(tri);
        p->setBrush(Qt::NoBrush);
    }
    if (isSortIndicatorShown() && sortIndicatorSection() == logical) {
        // An 8 by 5 triangle at the caption rect's right end, its point up for ascending and down
        // for descending.
        const int x = textRect.right() - 8;
        const int y = rect.top() + 4;
        QPolygon arrow;
        if (sortIndicatorOrder() == Qt::AscendingOrder)
            arrow << QPoint(x, y + 5) << QPoint(x + 8, y + 5) << QPoint(x + 4, y);
        else
            arrow << QPoint(x, y) << QPoint(x + 8, y) << QPoint(x + 4, y + 5);
        p->setPen(Qt::NoPen);
        p->setBrush(st.headerText);
        p->drawPolygon(arrow);
        p->setBrush(Qt::NoBrush);
    }
    p->setPen(st.headerText);
    p->setFont(font());
    p->drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap,
                model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString());
    p->restore();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int logical = logicalIndexAt(pos);
    // Each press starts with no pending drag, so state left from an earlier gesture cannot turn
    // this one into a drag.
    dragging_ = false;
    pressSection_ = -1;
    if (event->button() == Qt::LeftButton && hasFilterButton(logical)) {
        // Built from the viewport position so it matches the rect paintSection was given. The
        // press is accepted and not passed on, so a click on the glyph neither sorts nor arms a
        // drag.
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height());
        if (filterGlyphRect(section).adjusted(-2, -2, 2, 2).contains(pos)) {
            grid_->showFilterPopup(logical);
            event->accept();
            return;
        }
    }
    // A split cursor means the press is on a section border for resizing; leaving pressSection_ at
    // -1 keeps a resize from being taken as a group drag.
    if (event->button() == Qt::LeftButton && cursor().shape() != Qt::SplitHCursor) {
        pressSection_ = logical;
        pressPos_ = pos;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    // A drag starts only once the pointer has moved more than the platform's drag distance from
    // the press. pressSection_ is cleared first, so one press gives at most one drag.
    if (dragToGroup && pressSection_ >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPos_).manhattanLength() >
            QApplication::startDragDistance()) {
        const int section = pressSection_;
        pressSection_ = -1;
        dragging_ = true;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(kColumnMime), grid_->column(section).name.toUtf8());
        drag->setMimeData(mime);
        // exec runs the drag until it is dropped or cancelled, and this move event is not handed
        // to QHeaderView.
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    pressSection_ = -1;
    // The release that ends a group drag is consumed here and not handed to QHeaderView, so it is
    // not also handled as the end of a header click.
    if (dragging_) {
        dragging_ = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace dorava
