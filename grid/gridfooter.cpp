#include "grid/gridfooter.h"

#include "grid/datagrid.h"
#include "grid/gridinternal.h"
#include "grid/gridmodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

namespace dorava {

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), grid_(grid) {}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const GridStyle &st = grid_->style_;
    p.fillRect(rect(), st.footer);
    p.setPen(st.gridLine);
    p.drawLine(rect().topLeft(), rect().topRight());
    QTreeView *view = grid_->view();
    QHeaderView *header = grid_->header();
    const int offset = view->viewport()->mapTo(grid_, QPoint(0, 0)).x() - x();
    for (int c = 0; c < grid_->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString text = grid_->model_->footerText(c);
        if (text.isEmpty())
            continue;
        const QRect cell(header->sectionViewportPosition(c) + offset, 2, header->sectionSize(c),
                         height() - 4);
        p.setPen(st.gridLine);
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        p.setPen(st.text);
        const Qt::Alignment align =
            (grid_->column(c).alignment & Qt::AlignHCenter) ? Qt::AlignHCenter : Qt::AlignRight;
        p.drawText(cell.adjusted(kCellMargin, 0, -kCellMargin, 0), align | Qt::AlignVCenter, text);
    }
}

} // namespace dorava
