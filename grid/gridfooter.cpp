/*
 * Paints DataGrid's footer strip and exposes it to assistive technology. Each shown column's
 * footer text from the grid's model is drawn in a box lined up with that column's header section,
 * shifted by the viewport's offset so it follows horizontal scrolling. The first footer built
 * installs an accessibility factory once. That factory gives screen readers a footer interface
 * whose name falls back to readableText(). summariesChanged() repaints and raises a name-change
 * event so the new name is read again.
 */
#include "grid/gridfooter.h"

#include "grid/datagrid.h"
#include "grid/gridinternal.h"
#include "grid/gridmodel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

namespace dorava {

namespace {

// Uses the Footer role and replaces only the Name text, and only while no accessible name has been
// set on the widget.
class GridFooterAccessible : public QAccessibleWidget {
public:
    explicit GridFooterAccessible(GridFooter *footer)
        : QAccessibleWidget(footer, QAccessible::Footer)
    {}
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins; only an empty one is replaced by the
        // summaries in words.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<GridFooter *>(widget())->readableText();
        return QAccessibleWidget::text(t);
    }
};

// Matches on the class name Qt's meta-object reports, so it answers only for GridFooter widgets
// and returns null for any other object, leaving those to other factories or the defaults.
QAccessibleInterface *gridFooterAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("dorava::GridFooter") && object && object->isWidgetType())
        return new GridFooterAccessible(static_cast<GridFooter *>(object));
    return nullptr;
}

} // namespace

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), grid_(grid)
{
    // A function-local static runs the lambda once per process, so however many footers are built
    // the factory is installed a single time.
    static const bool registered = [] {
        QAccessible::installFactory(gridFooterAccessible);
        return true;
    }();
    Q_UNUSED(registered);
}

QString GridFooter::readableText() const
{
    QStringList parts;
    // Only visible columns count, in the order visibleColumns() gives, and each may add several
    // summaries.
    for (int c : grid_->visibleColumns())
        parts << grid_->model_->footerReadableTexts(c);
    return parts.join(QStringLiteral(", "));
}

void GridFooter::summariesChanged()
{
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const GridStyle &st = grid_->style_;
    p.fillRect(rect(), st.footer);
    p.setPen(st.gridLine);
    p.drawLine(rect().topLeft(), rect().topRight());
    QTreeView *view = grid_->view();
    QHeaderView *header = grid_->header();
    // The horizontal distance from the footer's left edge to the viewport's left edge, in grid
    // coordinates. Header section positions are relative to the viewport, so adding it lines the
    // cells up with the columns, also when scrolled. For example, with the viewport at x 20 in the
    // grid and the footer at x 0, a section at 100 is drawn at 120.
    const int offset = view->viewport()->mapTo(grid_, QPoint(0, 0)).x() - x();
    for (int c = 0; c < grid_->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString text = grid_->model_->footerText(c);
        // Columns without a summary get no box at all, not an empty one.
        if (text.isEmpty())
            continue;
        const QRect cell(header->sectionViewportPosition(c) + offset, 2, header->sectionSize(c),
                         height() - 4);
        p.setPen(st.gridLine);
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        p.setPen(st.text);
        // Centred columns keep centred summaries; every other alignment, left included, is drawn
        // right-aligned.
        const Qt::Alignment align =
            (grid_->column(c).alignment & Qt::AlignHCenter) ? Qt::AlignHCenter : Qt::AlignRight;
        p.drawText(cell.adjusted(kCellMargin, 0, -kCellMargin, 0), align | Qt::AlignVCenter, text);
    }
}

} // namespace dorava
