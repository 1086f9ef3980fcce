/*
 * Sizes and paints every cell of the grid's view, reading the grid's private state (style, model,
 * row height, search) as its friend. paint picks the path by row kind: group rows and group
 * footers are one band each. Data cells go to the column's draw hook when it has one, otherwise to
 * the painter for its presentation. Every cell then gets its grid lines, the optional dotted focus
 * rectangle and the outline of the focused row. Rich text is laid out twice with the same document
 * class, once to measure in sizeHint and once to draw. That class fetches every picture only
 * through the column's image hook.
 */
#include "grid/griddelegate.h"

#include "grid/datagrid.h"
#include "grid/gridheader.h"
#include "grid/gridinternal.h"
#include "grid/gridmodel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTreeView>

#include <cmath>

namespace dorava {

namespace {

// A rich-text cell's document. Left to itself a QTextDocument reads every picture the text
// names from the local file system (a "src" of "/home/..." or "file:..."), and Qt's picture
// handler falls back to the file when the document gives nothing. Every resource therefore
// comes from the column's picture source, and whatever that does not give is a transparent
// pixel, so no fallback ever runs.
class RichTextDocument : public QTextDocument {
public:
    // Keeps a reference to the column, so a document must not outlive it; both uses here are
    // locals within one call.
    RichTextDocument(const GridColumn &column, const QFont &font, const QString &html)
        : column_(column)
    {
        setDefaultFont(font);
        setDocumentMargin(2);
        // The font is set first so that text without its own font takes it.
        setHtml(html);
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Style sheets and anything else that is not a picture: an empty text.
        if (type != QTextDocument::ImageResource)
            return QVariant(QString());
        QImage image;
        if (column_.image)
            image = column_.image(name.toString());
        // A picture the hook does not give becomes a one-pixel transparent image, so the document
        // always has an image in hand.
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        // Storing the image as the document's resource means the same name is not asked for again
        // within this document.
        addResource(type, name, image);
        return image;
    }

private:
    const GridColumn &column_;
};

} // namespace

GridDelegate::GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Group and footer rows, and every row without autoRowHeight, keep the fixed rowHeight_.
    int height = grid_->rowHeight_;
    if (grid_->autoRowHeight_ && grid_->model_->rowKind(index) == GridModel::RowKind::Data) {
        // The tallest wrapped cell of the row decides.
        const int row = grid_->model_->sourceRow(index);
        for (int c : grid_->visibleColumns()) {
            const GridColumn &col = grid_->column(c);
            if (!col.wordWrap && col.presentation != ColumnPresentation::RichText)
                continue;
            // The text width excludes the cell margin on both sides, as in painting; it is never
            // taken below 10.
            const int width = grid_->header_->sectionSize(c) - 2 * kCellMargin;
            const QFont font = col.font ? *col.font : option.font;
            const QString text = grid_->model_->cellText(row, c);
            int h;
            if (col.presentation == ColumnPresentation::RichText) {
                RichTextDocument doc(col, font, text);
                doc.setTextWidth(qMax(10, width));
                h = int(std::ceil(doc.size().height()));
            } else {
                // A very tall box lets the wrapped text take all the height it needs.
                h = QFontMetrics(font)
                        .boundingRect(QRect(0, 0, qMax(10, width), 100000),
                                      int(col.alignment) | Qt::TextWordWrap, text)
                        .height();
            }
            // 6 pixels of padding; e.g. rowHeight 24 and three wrapped lines of 16 give max(24, 48
            // + 6) = 54.
            height = qMax(height, h + 6);
        }
    }
    // Only the height varies; the width part is a fixed 60.
    return QSize(60, height);
}

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const GridStyle &st = grid_->style_;
    const GridModel *model = grid_->model_;
    const auto kind = model->rowKind(index);
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (kind == GridModel::RowKind::Group) {
        QFont f = option.font;
        f.setBold(true);
        // A selected group row takes the selection colour; its text stays in the normal text
        // colour.
        paintGroupBand(p, option, index, selected ? st.selection : st.groupRow, f, Qt::AlignLeft);
        return;
    }
    if (kind == GridModel::RowKind::GroupFooter) {
        QFont f = option.font;
        f.setItalic(true);
        paintGroupBand(p, option, index, st.footer, f, Qt::AlignRight);
        return;
    }

    // Saved because the content painters change font and pen; restored at the end for the next
    // cell.
    p->save();
    const GridColumn &c = grid_->column(index.column());
    const int row = model->sourceRow(index);
    // A draw hook takes precedence over the presentation, and the cell is not filled first: the
    // hook paints its own background, e.g. with GridDrawCell::background.
    if (c.draw) {
        paintCustomCell(p, option, index, c, row, selected);
    } else {
        p->fillRect(r, selected ? st.selection
                                : (index.row() % 2 == 0 ? st.contentOdd : st.contentEven));
        switch (c.presentation) {
        case ColumnPresentation::ValueList:
            paintValueListIcon(p, r, index, c);
            break;
        case ColumnPresentation::CheckBox:
            paintCheckBox(p, option, index);
            break;
        case ColumnPresentation::Text:
            paintText(p, option, index, c, row, selected);
            break;
        case ColumnPresentation::RichText:
            paintRichText(p, option, index, c, selected);
            break;
        }
    }
    // Only the right and bottom edges are drawn, so neighbouring cells share a single line.
    p->setPen(st.gridLine);
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    if (showFocusRect && (option.state & QStyle::State_HasFocus)) {
        QPen pen(QColor(60, 60, 60));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Drawn last so the focus outline lies over the grid lines.
    paintRowFocus(p, option, index);
    p->restore();
}

void GridDelegate::paintGroupBand(QPainter *p, const QStyleOptionViewItem &option,
                                  const QModelIndex &index, const QColor &fill, const QFont &font,
                                  Qt::Alignment alignment) const
{
    const GridStyle &st = grid_->style_;
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, fill);
    p->setFont(font);
    p->setPen(st.text);
    p->drawText(r.adjusted(kCellMargin, 0, -kCellMargin, 0), alignment | Qt::AlignVCenter,
                index.data().toString());
    p->setPen(st.gridLine);
    p->drawLine(r.bottomLeft(), r.bottomRight());
    // Group bands get the focused-row outline too, so keyboard focus on a group row is visible.
    paintRowFocus(p, option, index);
    p->restore();
}

void GridDelegate::paintCustomCell(QPainter *p, const QStyleOptionViewItem &option,
                                   const QModelIndex &index, const GridColumn &c, int row,
                                   bool selected) const
{
    GridDrawCell cell;
    cell.rect = option.rect;
    cell.dataset = grid_->model_->dataset();
    cell.sourceRow = row;
    cell.visualIndex = index.row();
    cell.selected = selected;
    // The pointer is to the grid's own style and is only meaningful during the draw call.
    cell.style = &grid_->style_;
    cell.font = c.font ? *c.font : option.font;
    p->setFont(cell.font);
    c.draw(*p, cell);
}

void GridDelegate::paintValueListIcon(QPainter *p, const QRect &r, const QModelIndex &index,
                                      const GridColumn &c) const
{
    const QString icon = index.data(GridModel::IconRole).toString();
    // An empty icon role (e.g. a value missing from the list, or an entry without a picture) draws
    // nothing over the fill.
    if (icon.isEmpty())
        return;
    // Clamped between 8 and 22 pixels; e.g. a 24-high row gives 18, a 40-high row 22, a 10-high
    // row 8.
    const int size = qMax(8, qMin(r.height() - 6, 22));
    const QRect target = QStyle::alignedRect(Qt::LeftToRight, c.alignment, QSize(size, size),
                                             r.adjusted(2, 2, -2, -2));
    p->drawPixmap(target, iconPixmap(icon, size));
}

void GridDelegate::paintCheckBox(QPainter *p, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    // Always a centred 16 by 16 box, whatever the column's alignment.
    opt.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), option.rect);
    opt.state = QStyle::State_Enabled |
                (index.data(GridModel::CheckRole).toBool() ? QStyle::State_On : QStyle::State_Off);
    const QWidget *w = option.widget;
    // Falls back to the application style when the option names no widget.
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, p, w);
}

// The painter stays translated to the text's origin until the caller restores it.
void GridDelegate::paintRichText(QPainter *p, const QStyleOptionViewItem &option,
                                 const QModelIndex &index, const GridColumn &c, bool selected) const
{
    const GridStyle &st = grid_->style_;
    const QRect r = option.rect;
    RichTextDocument doc(c, c.font ? *c.font : option.font, index.data().toString());
    doc.setTextWidth(qMax(10, r.width() - 2 * kCellMargin));
    const int h = int(std::ceil(doc.size().height()));
    // Vertically centred text sits in the middle of the cell; otherwise 2 pixels from the top.
    // E.g. row 40 and document 20 give top 10.
    const int top = (c.alignment & Qt::AlignVCenter) ? qMax(0, (r.height() - h) / 2) : 2;
    // The document draws from its own origin; the cell's lines after it are drawn in the
    // view's coordinates again.
    p->save();
    p->translate(r.left() + kCellMargin, r.top() + top);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, selected ? st.selectionText : st.text);
    // The clip keeps an overlong document inside its cell.
    ctx.clip = QRectF(0, 0, r.width() - 2 * kCellMargin, r.height() - top);
    doc.documentLayout()->draw(p, ctx);
    p->restore();
}

void GridDelegate::paintRowFocus(QPainter *p, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The outline shows only while the view has keyboard focus.
    if (!view || !view->hasFocus())
        return;
    const QModelIndex current = view->currentIndex();
    // Compares row and parent only, so every cell of the current row draws its part of the
    // outline.
    if (!current.isValid() || current.row() != index.row() || current.parent() != index.parent())
        return;
    const QRect r = option.rect.adjusted(0, 1, 0, -1);
    p->setPen(QPen(grid_->style_.focus, 2, Qt::SolidLine, Qt::FlatCap));
    p->setBrush(Qt::NoBrush);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    const QList<int> visible = grid_->visibleColumns();
    // A row whose first column spans the width (as group rows do) is one cell, so it takes both
    // side lines.
    const bool spanned =
        view->inherits("QTreeView") &&
        static_cast<const QTreeView *>(view)->isFirstColumnSpanned(index.row(), index.parent());
    if (!visible.isEmpty() && (index.column() == visible.first() || spanned))
        p->drawLine(r.topLeft() + QPoint(1, 0), r.bottomLeft() + QPoint(1, 0));
    if (!visible.isEmpty() && (index.column() == visible.last() || spanned))
        p->drawLine(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0));
}

void GridDelegate::paintText(QPainter *p, const QStyleOptionViewItem &option,
                             const QModelIndex &index, const GridColumn &c, int row,
                             bool selected) const
{
    const GridStyle &st = grid_->style_;
    const QFont font = c.font ? *c.font : option.font;
    p->setFont(font);
    const QFontMetrics fm(font);
    const QRect box = option.rect.adjusted(kCellMargin, 1, -kCellMargin, -1);
    QString text = index.data().toString();
    int flags = int(c.alignment);
    if (c.wordWrap)
        flags |= Qt::TextWordWrap;
    else
        text = fm.elidedText(text, Qt::ElideRight, box.width());
    // The highlight appears only in the cell of the matched row that lies in the focused column.
    if (!grid_->search_.isEmpty() && row == grid_->searchRow_ &&
        index.column() == grid_->focusedColumn()) {
        // The matched start of the text gets the search highlight.
        const int n = qMin(int(grid_->search_.size()), int(text.size()));
        const QRect whole = QStyle::alignedRect(
            Qt::LeftToRight, c.alignment,
            QSize(qMin(fm.horizontalAdvance(text), box.width()), fm.height()), box);
        // Starts where the aligned text starts and spans the typed prefix; e.g. right-aligned
        // "1250" with "12" typed shades the two leftmost digits.
        const QRect hl(whole.left(), whole.top(), fm.horizontalAdvance(text.left(n)), fm.height());
        p->fillRect(hl.intersected(box), st.searchHighlight);
    }
    p->setPen(selected ? st.selectionText : st.text);
    p->drawText(box, flags, text);
}

} // namespace dorava
