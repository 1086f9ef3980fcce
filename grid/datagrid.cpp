#include "grid/datagrid.h"

#include "dataset/localdataset.h"
#include "grid/gridmodel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

static void initGridResources()
{
    Q_INIT_RESOURCE(grid);
}

namespace dorava {

namespace {
const char *const kColumnMime = "application/x-dorava-grid-column";
constexpr int kCellMargin = 4;
constexpr int kFilterGlyph = 12;

// Case-insensitive comparison that treats the Turkish I's alike (a user typing "i" finds
// "İ", "I" and "ı" too).
QString foldForSearch(QStringView s)
{
    QString out = s.toString().toCaseFolded();
    for (QChar &ch : out) {
        if (ch == QChar(0x0131) || ch == QChar(0x0130)) // ı, İ
            ch = QLatin1Char('i');
    }
    out.remove(QChar(0x0307)); // the dot that folding leaves of İ
    return out;
}

QPixmap iconPixmap(const QString &path, int size)
{
    static QHash<QString, QPixmap> cache;
    const QString key = path + QLatin1Char('@') + QString::number(size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter p(&pm);
        renderer.render(&p);
    }
    cache.insert(key, pm);
    return pm;
}
// The view draws its own focus frame (or none): the platform style's frame over the current row
// would tint the row and the search highlight.
class NoFocusFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};
} // namespace

// ---- view -----------------------------------------------------------------------------------

class GridView : public QTreeView {
public:
    explicit GridView(DataGrid *grid) : QTreeView(grid), grid_(grid) {}
    void keyboardSearch(const QString &search) override { grid_->incrementalSearch(search); }
    void relayout() { updateGeometries(); }
    void relayoutRows() { scheduleDelayedItemsLayout(); }

protected:
    // The indentation in front of grouped rows: the row's own background and, on group rows, an
    // arrow that shows whether the group is open.
    void drawBranches(QPainter *p, const QRect &rect, const QModelIndex &index) const override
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
        const QRect last(rect.right() - indentation() + 1, rect.top(), indentation(),
                         rect.height());
        const QPoint c = last.center();
        QPolygon arrow;
        if (isExpanded(index))
            arrow << QPoint(c.x() - size / 2, c.y() - size / 4)
                  << QPoint(c.x() + size / 2, c.y() - size / 4)
                  << QPoint(c.x(), c.y() + size / 4 + 1);
        else
            arrow << QPoint(c.x() - size / 4, c.y() - size / 2)
                  << QPoint(c.x() - size / 4, c.y() + size / 2)
                  << QPoint(c.x() + size / 4 + 1, c.y());
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(st.headerText);
        p->drawPolygon(arrow);
        p->restore();
    }

    void keyPressEvent(QKeyEvent *event) override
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
    void mousePressEvent(QMouseEvent *event) override
    {
        grid_->clearSearch();
        QTreeView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QTreeView::mouseDoubleClickEvent(event);
        const QModelIndex index = indexAt(event->position().toPoint());
        const int row = grid_->model_->sourceRow(index);
        if (row >= 0 && event->button() == Qt::LeftButton)
            emit grid_->rowDoubleClicked(row);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            setCurrentIndex(index);
        emit grid_->contextMenuRequested(event->globalPos());
        if (grid_->popup_)
            grid_->popup_->popup(event->globalPos());
        event->accept();
    }

private:
    DataGrid *grid_;
};

// ---- header ---------------------------------------------------------------------------------

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(DataGrid *grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

    int fixedHeight = 0;
    bool dragToGroup = false;

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (fixedHeight > 0)
            s.setHeight(fixedHeight);
        return s;
    }

    QRect filterGlyphRect(const QRect &section) const
    {
        return QRect(section.right() - kFilterGlyph - 4, section.center().y() - kFilterGlyph / 2,
                     kFilterGlyph, kFilterGlyph);
    }
    bool hasFilterButton(int logical) const
    {
        return grid_->filterButtons_ && logical >= 0 && logical < grid_->columnCount() &&
               grid_->column(logical).filterable;
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logical) const override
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

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        const int logical = logicalIndexAt(pos);
        dragging_ = false;
        pressSection_ = -1;
        if (event->button() == Qt::LeftButton && hasFilterButton(logical)) {
            const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical),
                                height());
            if (filterGlyphRect(section).adjusted(-2, -2, 2, 2).contains(pos)) {
                grid_->showFilterPopup(logical);
                event->accept();
                return;
            }
        }
        if (event->button() == Qt::LeftButton && cursor().shape() != Qt::SplitHCursor) {
            pressSection_ = logical;
            pressPos_ = pos;
        }
        QHeaderView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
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
            drag->exec(Qt::MoveAction);
            return;
        }
        QHeaderView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        pressSection_ = -1;
        if (dragging_) {
            dragging_ = false;
            event->accept();
            return;
        }
        QHeaderView::mouseReleaseEvent(event);
    }

private:
    DataGrid *grid_;
    int pressSection_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
};

// ---- cells ----------------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    bool showFocusRect = true;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        int height = grid_->rowHeight_;
        if (grid_->autoRowHeight_ && grid_->model_->rowKind(index) == GridModel::RowKind::Data) {
            // The tallest wrapped cell of the row decides.
            const int row = grid_->model_->sourceRow(index);
            for (int c : grid_->visibleColumns()) {
                const GridColumn &col = grid_->column(c);
                if (!col.wordWrap && col.presentation != ColumnPresentation::RichText)
                    continue;
                const int width = grid_->header_->sectionSize(c) - 2 * kCellMargin;
                const QFont font = col.font ? *col.font : option.font;
                const QString text = grid_->model_->cellText(row, c);
                int h;
                if (col.presentation == ColumnPresentation::RichText) {
                    QTextDocument doc;
                    doc.setDefaultFont(font);
                    doc.setDocumentMargin(2);
                    doc.setHtml(text);
                    doc.setTextWidth(qMax(10, width));
                    h = int(std::ceil(doc.size().height()));
                } else {
                    h = QFontMetrics(font)
                            .boundingRect(QRect(0, 0, qMax(10, width), 100000),
                                          int(col.alignment) | Qt::TextWordWrap, text)
                            .height();
                }
                height = qMax(height, h + 6);
            }
        }
        return QSize(60, height);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const GridStyle &st = grid_->style_;
        const GridModel *model = grid_->model_;
        const auto kind = model->rowKind(index);
        const QRect r = option.rect;
        p->save();
        if (kind == GridModel::RowKind::Group) {
            p->fillRect(r, (option.state & QStyle::State_Selected) ? st.selection : st.groupRow);
            QFont f = option.font;
            f.setBold(true);
            p->setFont(f);
            p->setPen(st.text);
            p->drawText(r.adjusted(kCellMargin, 0, -kCellMargin, 0),
                        Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
            p->setPen(st.gridLine);
            p->drawLine(r.bottomLeft(), r.bottomRight());
            p->restore();
            return;
        }
        if (kind == GridModel::RowKind::GroupFooter) {
            p->fillRect(r, st.footer);
            QFont f = option.font;
            f.setItalic(true);
            p->setFont(f);
            p->setPen(st.text);
            p->drawText(r.adjusted(kCellMargin, 0, -kCellMargin, 0),
                        Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
            p->setPen(st.gridLine);
            p->drawLine(r.bottomLeft(), r.bottomRight());
            p->restore();
            return;
        }

        const int column = index.column();
        const GridColumn &c = grid_->column(column);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor bg =
            selected ? st.selection : (index.row() % 2 == 0 ? st.contentOdd : st.contentEven);
        const int row = model->sourceRow(index);
        if (c.draw) {
            GridDrawCell cell;
            cell.rect = r;
            cell.dataset = model->dataset();
            cell.sourceRow = row;
            cell.visualIndex = index.row();
            cell.selected = selected;
            cell.style = &st;
            cell.font = c.font ? *c.font : option.font;
            p->setFont(cell.font);
            c.draw(*p, cell);
        } else {
            p->fillRect(r, bg);
            switch (c.presentation) {
            case ColumnPresentation::ValueList: {
                const QString icon = index.data(GridModel::IconRole).toString();
                if (!icon.isEmpty()) {
                    const int size = qMax(8, qMin(r.height() - 6, 22));
                    const QRect target = QStyle::alignedRect(
                        Qt::LeftToRight, c.alignment, QSize(size, size), r.adjusted(2, 2, -2, -2));
                    p->drawPixmap(target, iconPixmap(icon, size));
                }
                break;
            }
            case ColumnPresentation::CheckBox: {
                QStyleOptionViewItem opt(option);
                opt.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), r);
                opt.state = QStyle::State_Enabled |
                            (index.data(GridModel::CheckRole).toBool() ? QStyle::State_On
                                                                       : QStyle::State_Off);
                const QWidget *w = option.widget;
                QStyle *style = w ? w->style() : QApplication::style();
                style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, p, w);
                break;
            }
            case ColumnPresentation::Text:
                paintText(p, option, index, c, row, selected);
                break;
            case ColumnPresentation::RichText: {
                QTextDocument doc;
                doc.setDefaultFont(c.font ? *c.font : option.font);
                doc.setDocumentMargin(2);
                doc.setHtml(index.data().toString());
                doc.setTextWidth(qMax(10, r.width() - 2 * kCellMargin));
                const int h = int(std::ceil(doc.size().height()));
                const int top =
                    (c.alignment & Qt::AlignVCenter) ? qMax(0, (r.height() - h) / 2) : 2;
                p->translate(r.left() + kCellMargin, r.top() + top);
                QAbstractTextDocumentLayout::PaintContext ctx;
                ctx.palette.setColor(QPalette::Text, selected ? st.selectionText : st.text);
                ctx.clip = QRectF(0, 0, r.width() - 2 * kCellMargin, r.height() - top);
                doc.documentLayout()->draw(p, ctx);
                break;
            }
            }
        }
        p->setPen(st.gridLine);
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        if (showFocusRect && (option.state & QStyle::State_HasFocus)) {
            QPen pen(QColor(60, 60, 60));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    void paintText(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                   const GridColumn &c, int row, bool selected) const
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
        if (!grid_->search_.isEmpty() && row == grid_->searchRow_ &&
            index.column() == grid_->focusedColumn()) {
            // The matched start of the text gets the search highlight.
            const int n = qMin(int(grid_->search_.size()), int(text.size()));
            const QRect whole = QStyle::alignedRect(
                Qt::LeftToRight, c.alignment,
                QSize(qMin(fm.horizontalAdvance(text), box.width()), fm.height()), box);
            const QRect hl(whole.left(), whole.top(), fm.horizontalAdvance(text.left(n)),
                           fm.height());
            p->fillRect(hl.intersected(box), st.searchHighlight);
        }
        p->setPen(selected ? st.selectionText : st.text);
        p->drawText(box, flags, text);
    }

    DataGrid *grid_;
};

// ---- row indicator --------------------------------------------------------------------------

// A narrow column left of the rows that marks the focused row.
class RowIndicator : public QWidget {
public:
    explicit RowIndicator(DataGrid *grid) : QWidget(grid), grid_(grid)
    {
        setObjectName(QStringLiteral("satirGostergesi"));
        setFixedWidth(16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const GridStyle &st = grid_->gridStyle();
        p.fillRect(rect(), st.header);
        QTreeView *view = grid_->view();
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
            y = qMax(y + 1, r.bottom() + 1);
        }
    }

private:
    DataGrid *grid_;
};

// ---- footer ---------------------------------------------------------------------------------

class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid *grid) : QWidget(grid), grid_(grid) {}

    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 10); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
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
            p.drawText(cell.adjusted(kCellMargin, 0, -kCellMargin, 0), align | Qt::AlignVCenter,
                       text);
        }
    }

private:
    DataGrid *grid_;
};

// ---- group panel ----------------------------------------------------------------------------

class GroupPanel : public QWidget {
public:
    explicit GroupPanel(DataGrid *grid) : QWidget(grid), grid_(grid)
    {
        setObjectName(QStringLiteral("grupPaneli"));
        setAcceptDrops(true);
        setAutoFillBackground(true);
        layout_ = new QHBoxLayout(this);
        layout_->setContentsMargins(6, 4, 6, 4);
        hint_ = new QLabel(QStringLiteral("Gruplamak için bir sütun başlığını buraya sürükleyin"),
                           this);
        hint_->setStyleSheet(QStringLiteral("color: #6a7890;"));
        layout_->addWidget(hint_);
        layout_->addStretch(1);
        setMinimumHeight(34);
    }

    void refresh()
    {
        for (QToolButton *b : chips_) {
            // A chip may be the sender of the click that brought us here: detach it now,
            // delete it later.
            b->hide();
            b->setParent(nullptr);
            b->deleteLater();
        }
        chips_.clear();
        const QStringList names = grid_->groupColumns();
        hint_->setVisible(names.isEmpty());
        int at = 0;
        for (const QString &name : names) {
            const int c = grid_->columnIndex(name);
            auto *b = new QToolButton(this);
            b->setText(grid_->column(c).headerText() + QStringLiteral("  ✕"));
            b->setToolTip(QStringLiteral("Gruplamayı kaldır"));
            b->setObjectName(QStringLiteral("grup_") + name);
            connect(b, &QToolButton::clicked, grid_, [g = grid_, name] { g->ungroup(name); });
            layout_->insertWidget(at++, b);
            b->show();
            chips_.append(b);
        }
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kColumnMime)))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QString name =
            QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kColumnMime)));
        grid_->groupBy(name);
        event->acceptProposedAction();
    }

private:
    DataGrid *grid_;
    QHBoxLayout *layout_;
    QLabel *hint_;
    QList<QToolButton *> chips_;
};

// ---- filter drop-down -----------------------------------------------------------------------

namespace {
const QString kAllText = QStringLiteral("(Tümü)");
const QString kEmptyText = QStringLiteral("(Boş)");

class FilterPopup : public QFrame {
public:
    FilterPopup(DataGrid *grid, int column) : QFrame(grid, Qt::Popup), grid_(grid), column_(column)
    {
        setObjectName(QStringLiteral("filtrePenceresi"));
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("filtreListesi"));
        list_->setUniformItemSizes(true);
        layout->addWidget(list_);

        const QStringList values = grid->model()->distinctValues(column);
        const bool filtered = grid->model()->hasFilter(column);
        const QSet<QString> allowed = grid->model()->filter(column);
        auto *all = new QListWidgetItem(kAllText, list_);
        all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        for (const QString &v : values) {
            auto *item = new QListWidgetItem(v.isEmpty() ? kEmptyText : v, list_);
            item->setData(Qt::UserRole, v);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(!filtered || allowed.contains(v) ? Qt::Checked : Qt::Unchecked);
        }
        syncAll();
        connect(list_, &QListWidget::itemChanged, this, &FilterPopup::onItemChanged);
        const int rows = qMin(int(list_->count()), 15);
        resize(qMax(200, grid->header()->sectionSize(column)),
               rows * (list_->fontMetrics().height() + 6) + 12);
    }

private:
    void syncAll()
    {
        int checked = 0;
        for (int i = 1; i < list_->count(); ++i)
            checked += list_->item(i)->checkState() == Qt::Checked;
        const int total = list_->count() - 1;
        const QSignalBlocker block(list_);
        list_->item(0)->setCheckState(checked == total ? Qt::Checked
                                      : checked == 0   ? Qt::Unchecked
                                                       : Qt::PartiallyChecked);
    }
    void onItemChanged(QListWidgetItem *item)
    {
        if (item == list_->item(0)) {
            const Qt::CheckState state =
                item->checkState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
            const QSignalBlocker block(list_);
            item->setCheckState(state);
            for (int i = 1; i < list_->count(); ++i)
                list_->item(i)->setCheckState(state);
        } else {
            syncAll();
        }
        // All or none ticked means no condition on this column.
        QSet<QString> allowed;
        int total = list_->count() - 1;
        for (int i = 1; i < list_->count(); ++i)
            if (list_->item(i)->checkState() == Qt::Checked)
                allowed.insert(list_->item(i)->data(Qt::UserRole).toString());
        if (int(allowed.size()) == total)
            allowed.clear();
        grid_->model()->setFilter(column_, allowed);
        grid_->header()->viewport()->update();
    }

    DataGrid *grid_;
    int column_;
    QListWidget *list_;
};
} // namespace

// ---- DataGrid -------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    initGridResources();
    model_ = new GridModel(this);
    view_ = new GridView(this);
    view_->setObjectName(QStringLiteral("gridView"));
    header_ = new GridHeader(this);
    view_->setHeader(header_);
    // Created after the view so that it is destroyed after it.
    auto *viewStyle = new NoFocusFrameStyle;
    viewStyle->setParent(this);
    view_->setStyle(viewStyle);
    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setRootIsDecorated(false);
    view_->setIndentation(0);
    view_->setItemsExpandable(true);
    view_->setExpandsOnDoubleClick(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setAllColumnsShowFocus(true);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setAnimated(false);
    header_->setSectionsMovable(false);
    header_->setSectionsClickable(true);
    header_->setStretchLastSection(false);
    header_->setMinimumSectionSize(0);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setSortIndicatorShown(false);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    delegate_ = new GridDelegate(this);
    view_->setItemDelegate(delegate_);
    footer_ = new GridFooter(this);
    footer_->setObjectName(QStringLiteral("gridFooter"));
    groupPanel_ = new GroupPanel(this);
    groupPanel_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupPanel_);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    indicator_ = new RowIndicator(this);
    indicator_->hide();
    middle->addWidget(indicator_);
    middle->addWidget(view_, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(footer_);

    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::saveFocus);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
    connect(model_, &GridModel::summariesChanged, footer_, qOverload<>(&QWidget::update));
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataGrid::onCurrentChanged);
    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(header_, &QHeaderView::customContextMenuRequested, this, &DataGrid::showColumnChooser);
    connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        if (autoRowHeight_)
            view_->relayoutRows();
    });
    connect(header_, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, indicator_,
            qOverload<>(&QWidget::update));
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, indicator_,
            qOverload<>(&QWidget::update));
    connect(view_, &QTreeView::expanded, indicator_, qOverload<>(&QWidget::update));
    connect(view_, &QTreeView::collapsed, indicator_, qOverload<>(&QWidget::update));
}

DataGrid::~DataGrid()
{
    // The model must stop listening before the dataset or the view go away.
    model_->setDataset(nullptr);
}

// ---- columns --------------------------------------------------------------------------------

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    visible_.clear();
    for (const GridColumn &c : columns)
        visible_.append(c.visible);
    model_->setColumns(columns); // also drops filters, sorting and grouping
    view_->setRootIsDecorated(false);
    view_->setIndentation(0);
    header_->setSortIndicatorShown(false);
    for (int i = 0; i < columns.size(); ++i)
        header_->resizeSection(i, qMax(40, columns[i].weight * 60));
    applyColumnVisibility();
    groupPanel_->refresh();
}

int DataGrid::columnCount() const
{
    return int(model_->columns().size());
}

const GridColumn &DataGrid::column(int index) const
{
    return model_->columns()[index];
}

int DataGrid::columnIndex(QStringView name) const
{
    return model_->columnIndex(name);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= visible_.size() || visible_[column] == visible)
        return;
    visible_[column] = visible;
    model_->columnRef(column).visible = visible;
    applyColumnVisibility();
    emit columnVisibilityChanged(column, visible);
}

void DataGrid::setColumnVisible(QStringView name, bool visible)
{
    setColumnVisible(columnIndex(name), visible);
}

bool DataGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && !header_->isSectionHidden(column);
}

void DataGrid::setColumnOffered(QStringView name, bool offered)
{
    const int c = columnIndex(name);
    if (c >= 0)
        model_->columnRef(c).offered = offered;
}

void DataGrid::setColumnCaption(QStringView name, const QString &caption)
{
    const int c = columnIndex(name);
    if (c < 0)
        return;
    model_->columnRef(c).caption = caption;
    header_->viewport()->update();
}

void DataGrid::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < columnCount())
        header_->resizeSection(column, qMax(0, width));
}

int DataGrid::columnWidth(int column) const
{
    return header_->sectionSize(column);
}

QList<int> DataGrid::visibleColumns() const
{
    QList<int> out;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (!header_->isSectionHidden(logical))
            out.append(logical);
    }
    return out;
}

void DataGrid::applyColumnVisibility()
{
    const QList<int> &grouped = model_->groupColumns();
    for (int i = 0; i < visible_.size(); ++i)
        view_->setColumnHidden(i, !visible_[i] || grouped.contains(i));
    footer_->update();
}

// ---- data -----------------------------------------------------------------------------------

void DataGrid::setDataset(LocalDataset *dataset)
{
    if (busy_) {
        busyDataset_ = dataset;
        return;
    }
    model_->setDataset(dataset);
}

LocalDataset *DataGrid::dataset() const
{
    return busy_ ? busyDataset_.data() : model_->dataset();
}

void DataGrid::beginBusy()
{
    if (busy_)
        return;
    busyDataset_ = model_->dataset();
    model_->setDataset(nullptr);
    busy_ = true;
    setEnabled(false);
    beginUpdate();
}

void DataGrid::endBusy()
{
    if (!busy_)
        return;
    busy_ = false;
    LocalDataset *ds = busyDataset_;
    busyDataset_ = nullptr;
    model_->setDataset(ds);
    setEnabled(true);
    endUpdate();
}

void DataGrid::beginUpdate()
{
    if (updateDepth_++ == 0)
        setUpdatesEnabled(false);
}

void DataGrid::endUpdate()
{
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0) {
        setUpdatesEnabled(true);
        footer_->update();
    }
}

// ---- appearance -----------------------------------------------------------------------------

void DataGrid::setRowSelect(bool wholeRow)
{
    view_->setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows
                                         : QAbstractItemView::SelectItems);
    view_->setAllColumnsShowFocus(wholeRow);
}

void DataGrid::setShowFocusRect(bool on)
{
    delegate_->showFocusRect = on;
    view_->viewport()->update();
}

void DataGrid::setSortingEnabled(bool on)
{
    sortingEnabled_ = on;
    if (!on) {
        model_->clearSort();
        header_->setSortIndicatorShown(false);
    }
}

void DataGrid::setFilterButtonsVisible(bool on)
{
    filterButtons_ = on;
    header_->viewport()->update();
}

void DataGrid::setIncrementalSearch(bool on)
{
    incrementalSearch_ = on;
    clearSearch();
}

void DataGrid::setHeaderHeight(int height)
{
    header_->fixedHeight = height;
    header_->updateGeometry();
    view_->relayout();
}

int DataGrid::headerHeight() const
{
    return header_->sizeHint().height();
}

void DataGrid::setRowHeight(int height)
{
    rowHeight_ = qMax(8, height);
    view_->doItemsLayout();
}

void DataGrid::setGridFont(const QFont &font)
{
    view_->setFont(font);
    footer_->setFont(font);
    footer_->updateGeometry();
}

void DataGrid::setHeaderFont(const QFont &font)
{
    header_->setFont(font);
    view_->relayout();
}

void DataGrid::setGridStyle(const GridStyle &style)
{
    style_ = style;
    update();
    view_->viewport()->update();
}

void DataGrid::setRowIndicatorVisible(bool on)
{
    indicator_->setVisible(on);
}

void DataGrid::setAutoRowHeight(bool on)
{
    autoRowHeight_ = on;
    view_->setUniformRowHeights(!on);
    view_->doItemsLayout();
}

void DataGrid::setAutoWidth(bool on)
{
    autoWidth_ = on;
    header_->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

// ---- footer and grouping --------------------------------------------------------------------

void DataGrid::setFooterVisible(bool on)
{
    footer_->setVisible(on);
}

void DataGrid::setFooterSummaries(const QList<GridSummary> &summaries)
{
    model_->setSummaries(summaries);
}

QString DataGrid::footerText(QStringView column) const
{
    return model_->footerText(columnIndex(column));
}

void DataGrid::setGroupFootersVisible(bool on)
{
    model_->setGroupFootersVisible(on);
}

void DataGrid::setGroupSummaries(const QList<GridSummary> &summaries)
{
    model_->setGroupSummaries(summaries);
}

void DataGrid::setGroupPanelVisible(bool on)
{
    groupPanel_->setVisible(on);
    header_->dragToGroup = on;
    groupPanel_->refresh();
}

void DataGrid::setGroupColumns(const QStringList &names)
{
    QList<int> columns;
    for (const QString &n : names) {
        const int c = columnIndex(n);
        if (c >= 0)
            columns.append(c);
    }
    model_->setGroupColumns(columns);
    const bool grouped = !model_->groupColumns().isEmpty();
    view_->setRootIsDecorated(grouped);
    view_->setIndentation(grouped ? 16 : 0);
    applyColumnVisibility();
    groupPanel_->refresh();
}

QStringList DataGrid::groupColumns() const
{
    QStringList out;
    for (int c : model_->groupColumns())
        out.append(column(c).name);
    return out;
}

void DataGrid::groupBy(QStringView name)
{
    const int c = columnIndex(name);
    if (c < 0)
        return;
    QStringList names = groupColumns();
    if (names.contains(column(c).name))
        return;
    names.append(column(c).name);
    setGroupColumns(names);
}

void DataGrid::ungroup(QStringView name)
{
    QStringList names = groupColumns();
    names.removeIf([&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
    setGroupColumns(names);
}

void DataGrid::expandAll()
{
    view_->expandAll();
}

void DataGrid::collapseAll()
{
    view_->collapseAll();
}

// ---- filter and sort ------------------------------------------------------------------------

void DataGrid::setColumnFilter(QStringView column, const QStringList &values)
{
    const int c = columnIndex(column);
    if (c < 0)
        return;
    model_->setFilter(c, QSet<QString>(values.begin(), values.end()));
    header_->viewport()->update();
}

void DataGrid::clearFilter()
{
    model_->clearFilter();
    header_->viewport()->update();
}

bool DataGrid::isFiltered() const
{
    return model_->isFiltered();
}

QStringList DataGrid::filterValues(QStringView column) const
{
    const QSet<QString> values = model_->filter(columnIndex(column));
    QStringList out(values.begin(), values.end());
    out.sort();
    return out;
}

QStringList DataGrid::distinctValues(QStringView column) const
{
    return model_->distinctValues(columnIndex(column));
}

void DataGrid::sortBy(QStringView column, Qt::SortOrder order)
{
    const int c = columnIndex(column);
    if (c < 0)
        return;
    model_->sort(c, order);
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(c, order);
}

void DataGrid::clearSort()
{
    model_->clearSort();
    header_->setSortIndicatorShown(false);
}

void DataGrid::onHeaderClicked(int section)
{
    if (!sortingEnabled_ || section < 0)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (model_->sortColumn() == section && model_->sortOrder() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    model_->sort(section, order);
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(section, order);
}

QWidget *DataGrid::showFilterPopup(int column)
{
    if (column < 0 || column >= columnCount() || !this->column(column).filterable)
        return nullptr;
    auto *popup = new FilterPopup(this, column);
    const QPoint at =
        header_->mapToGlobal(QPoint(header_->sectionViewportPosition(column), header_->height()));
    popup->move(at);
    popup->show();
    return popup;
}

QMenu *DataGrid::createColumnChooserMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent ? parent : this);
    menu->setObjectName(QStringLiteral("kolonSecici"));
    const QList<int> &grouped = model_->groupColumns();
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn &c = column(i);
        if (!c.offered || grouped.contains(i))
            continue;
        QAction *a = menu->addAction(c.headerText());
        a->setCheckable(true);
        a->setChecked(visible_.value(i));
        a->setData(i);
        connect(a, &QAction::toggled, this, [this, i](bool on) { setColumnVisible(i, on); });
    }
    return menu;
}

void DataGrid::showColumnChooser(const QPoint &pos)
{
    QMenu *menu = createColumnChooserMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(header_->mapToGlobal(pos));
}

// ---- fitting --------------------------------------------------------------------------------

int DataGrid::fitProportional(int gridWidth)
{
    const QList<int> columns = visibleColumns();
    int sum = 0;
    for (int c : columns)
        sum += qMax(0, column(c).weight);
    if (sum == 0)
        return -1;
    const int unit = qMax(0, int(std::floor(double(gridWidth - 30) / double(sum))));
    beginUpdate();
    for (int c : columns)
        header_->resizeSection(c, qMax(0, column(c).weight) * unit);
    endUpdate();
    return unit;
}

void DataGrid::bestFit()
{
    const QFontMetrics headerFm(header_->font());
    const std::vector<int> &rows = model_->displayRows();
    beginUpdate();
    for (int c : visibleColumns()) {
        const GridColumn &col = column(c);
        int width = headerFm.horizontalAdvance(col.headerText()) + 2 * kCellMargin + 8;
        if (filterButtons_ && col.filterable)
            width += kFilterGlyph + 6;
        if (col.draw) {
            width = qMax(width, header_->sectionSize(c));
        } else if (col.presentation == ColumnPresentation::ValueList ||
                   col.presentation == ColumnPresentation::CheckBox) {
            width = qMax(width, 30);
        } else {
            // Measure the longest texts only: the character count picks the candidates, so
            // the cost stays one pass over the rows.
            const QFontMetrics fm(col.font ? *col.font : view_->font());
            constexpr int kCandidates = 16;
            std::vector<std::pair<int, int>> longest; // (length, row)
            for (int r : rows) {
                const int len = int(model_->cellText(r, c).size());
                if (int(longest.size()) < kCandidates) {
                    longest.emplace_back(len, r);
                    std::push_heap(longest.begin(), longest.end(), std::greater<>());
                } else if (len > longest.front().first) {
                    std::pop_heap(longest.begin(), longest.end(), std::greater<>());
                    longest.back() = {len, r};
                    std::push_heap(longest.begin(), longest.end(), std::greater<>());
                }
            }
            for (const auto &[len, r] : longest)
                width =
                    qMax(width, fm.horizontalAdvance(model_->cellText(r, c)) + 2 * kCellMargin + 4);
        }
        header_->resizeSection(c, width);
    }
    endUpdate();
}

// ---- rows and focus -------------------------------------------------------------------------

int DataGrid::displayRowCount() const
{
    return model_->displayRowCount();
}

QList<int> DataGrid::displayRows() const
{
    const std::vector<int> &rows = model_->displayRows();
    return QList<int>(rows.begin(), rows.end());
}

int DataGrid::focusedRow() const
{
    return model_->sourceRow(view_->currentIndex());
}

int DataGrid::focusedColumn() const
{
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && !header_->isSectionHidden(current.column()))
        return current.column();
    const QList<int> visible = visibleColumns();
    return visible.isEmpty() ? -1 : visible.first();
}

void DataGrid::setFocusedRow(int sourceRow)
{
    int column = focusedColumn();
    const QModelIndex index = model_->indexOfSourceRow(sourceRow, qMax(0, column));
    if (index.isValid()) {
        view_->setCurrentIndex(index);
        view_->scrollTo(index);
    }
}

void DataGrid::setFocusedColumn(int column)
{
    const QModelIndex current = view_->currentIndex();
    if (column < 0 || column >= columnCount())
        return;
    if (current.isValid())
        view_->setCurrentIndex(current.sibling(current.row(), column));
}

QVariant DataGrid::focusedValue(QStringView field) const
{
    LocalDataset *ds = model_->dataset();
    const int row = focusedRow();
    if (!ds || row < 0)
        return {};
    const int f = ds->fieldIndex(field);
    return f >= 0 ? ds->value(row, f) : QVariant();
}

QString DataGrid::cellText(int sourceRow, int column) const
{
    return model_->cellText(sourceRow, column);
}

void DataGrid::setPopupMenu(QMenu *menu)
{
    popup_ = menu;
}

QTreeView *DataGrid::view() const
{
    return view_;
}
QHeaderView *DataGrid::header() const
{
    return header_;
}
QWidget *DataGrid::footerWidget() const
{
    return footer_;
}
QWidget *DataGrid::groupPanel() const
{
    return groupPanel_;
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void DataGrid::saveFocus()
{
    savedFocusRow_ = focusedRow();
    const QModelIndex current = view_->currentIndex();
    savedFocusColumn_ = current.isValid() ? current.column() : -1;
}

void DataGrid::afterReset()
{
    applyColumnVisibility();
    if (!model_->groupColumns().isEmpty()) {
        updateSpans();
        view_->expandAll();
    }
    const int column = savedFocusColumn_ >= 0 ? savedFocusColumn_ : qMax(0, focusedColumn());
    QModelIndex index;
    if (savedFocusRow_ >= 0)
        index = model_->indexOfSourceRow(savedFocusRow_, column);
    if (!index.isValid() && model_->displayRowCount() > 0)
        index = model_->indexOfSourceRow(model_->displayRows().front(), column);
    if (index.isValid())
        view_->setCurrentIndex(index);
    searchRow_ = -1;
    search_.clear();
    onCurrentChanged();
    footer_->update();
    indicator_->update();
}

void DataGrid::updateSpans()
{
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        const int n = model_->rowCount(parent);
        for (int r = 0; r < n; ++r) {
            const QModelIndex i = model_->index(r, 0, parent);
            if (model_->rowKind(i) != GridModel::RowKind::Group)
                return; // the rest are data rows or the footer
            view_->setFirstColumnSpanned(r, parent, true);
            walk(i);
        }
    };
    walk(QModelIndex());
}

void DataGrid::onCurrentChanged()
{
    const int row = focusedRow();
    const QModelIndex current = view_->currentIndex();
    const int column = current.isValid() ? current.column() : -1;
    if (row != lastReportedRow_) {
        lastReportedRow_ = row;
        emit focusedRowChanged(row);
    }
    if (column != lastReportedColumn_) {
        lastReportedColumn_ = column;
        emit focusedColumnChanged(column);
    }
}

// ---- incremental search ---------------------------------------------------------------------

void DataGrid::clearSearch()
{
    if (search_.isEmpty() && searchRow_ < 0)
        return;
    search_.clear();
    searchRow_ = -1;
    view_->viewport()->update();
}

bool DataGrid::findFrom(int startPos, const QString &text)
{
    const std::vector<int> &rows = model_->displayRows();
    const int n = int(rows.size());
    const int column = focusedColumn();
    if (n == 0 || column < 0)
        return false;
    const QString needle = foldForSearch(text);
    for (int i = 0; i < n; ++i) {
        const int row = rows[size_t((startPos + i) % n)];
        if (foldForSearch(model_->cellText(row, column)).startsWith(needle)) {
            searchRow_ = row;
            const QModelIndex index = model_->indexOfSourceRow(row, column);
            view_->setCurrentIndex(index);
            view_->scrollTo(index);
            view_->viewport()->update();
            return true;
        }
    }
    return false;
}

void DataGrid::incrementalSearch(const QString &typed)
{
    if (!incrementalSearch_ || typed.isEmpty())
        return;
    const QString candidate = search_ + typed;
    const int start = qMax(0, model_->displayPosition(focusedRow()));
    // A character that matches nothing is not taken, so a typo keeps the row found so far.
    if (findFrom(start, candidate))
        search_ = candidate;
}

bool DataGrid::searchBackspace()
{
    if (search_.isEmpty())
        return false;
    search_.chop(1);
    if (search_.isEmpty()) {
        clearSearch();
        return true;
    }
    findFrom(qMax(0, model_->displayPosition(focusedRow())), search_);
    return true;
}

} // namespace dorava
