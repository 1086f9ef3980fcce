/*
 * Implements DataGrid, a composite widget: a GridView tree with a GridHeader shows a GridModel
 * over a LocalDataset, with a GroupPanel above, an optional RowIndicator to the left and a
 * GridFooter below. Column definitions live in the model, and the grid copies their visibility
 * onto header sections; grouping, filtering, sorting and summaries are requested from here and
 * carried out by the model. Around each model reset the focused source row and column are saved
 * and then restored. beginBusy and endBusy detach the dataset and freeze painting during a load,
 * and beginUpdate and endUpdate nest through a counter, so every begin needs its end.
 */
#include "grid/datagrid.h"

#include "dataset/localdataset.h"
#include "grid/filterpopup.h"
#include "grid/griddelegate.h"
#include "grid/gridfooter.h"
#include "grid/gridheader.h"
#include "grid/gridinternal.h"
#include "grid/gridmodel.h"
#include "grid/gridview.h"
#include "grid/grouppanel.h"
#include "grid/rowindicator.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMetaMethod>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this file-level function,
// which the constructor runs first.
static void initGridResources()
{
    Q_INIT_RESOURCE(grid);
}

namespace dorava {

namespace {
// Changes one flag and keeps the other: offered and visible is Shown, offered and hidden is
// Hidden, not offered and visible is AlwaysShown, not offered and hidden is NotOffered.
ColumnVisibility visibilityOf(bool visible, bool offered)
{
    if (offered)
        return visible ? ColumnVisibility::Shown : ColumnVisibility::Hidden;
    return visible ? ColumnVisibility::AlwaysShown : ColumnVisibility::NotOffered;
}
} // namespace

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
    // QWidget::setStyle does not take ownership, so the style is parented to the grid in order to
    // be deleted with it.
    viewStyle->setParent(this);
    view_->setStyle(viewStyle);
    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setRootIsDecorated(false);
    view_->setIndentation(0);
    // Expanding stays possible for the group rows that setGroupColumns creates; the root
    // decoration stays off until grouping turns it on.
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
    // A minimum of zero lets fitProportional and setColumnWidth shrink a section to 0 pixels, for
    // example a column whose weight is 0.
    header_->setMinimumSectionSize(0);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setSortIndicatorShown(false);
    // A right-click on the header opens the column chooser through showColumnChooser.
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

    // saveFocus must run before the reset and afterReset after it; the row saved is a source row,
    // so it can be found again even after sorting or filtering moves it.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::saveFocus);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::afterReset);
    connect(model_, &GridModel::summariesChanged, footer_, &GridFooter::summariesChanged);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataGrid::onCurrentChanged);
    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(header_, &QHeaderView::customContextMenuRequested, this, &DataGrid::showColumnChooser);
    connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    // With automatic row height, rows are laid out again when a column's width changes, because
    // wrapped text needs a different height at a new width.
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
    // The focused row is outlined across all its cells; the view itself repaints only the
    // current cells when the whole row is not selected.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!view_->allColumnsShowFocus())
            view_->viewport()->update();
    });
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
    model_->setColumns(columns); // also drops filters, sorting and grouping
    view_->setRootIsDecorated(false);
    view_->setIndentation(0);
    header_->setSortIndicatorShown(false);
    // The first width is the weight times 60 with a floor of 40: weight 2 gives 120 pixels, weight
    // 0 gives 40.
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

void DataGrid::setColumnVisibility(int column, ColumnVisibility visibility)
{
    if (column < 0 || column >= columnCount())
        return;
    // The previous state is read before the change so that only a real change of visibility
    // touches the header and emits the signal.
    GridColumn &c = model_->columnRef(column);
    const bool wasVisible = c.visible();
    c.visibility = visibility;
    // A change of the chooser alone shows nothing new.
    if (c.visible() == wasVisible)
        return;
    applyColumnVisibility();
    emit columnVisibilityChanged(column, c.visible());
}

void DataGrid::setColumnVisibility(QStringView name, ColumnVisibility visibility)
{
    setColumnVisibility(columnIndex(name), visibility);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    // Keeps the column's offered flag and changes only whether it is visible.
    if (column >= 0 && column < columnCount())
        setColumnVisibility(column, visibilityOf(visible, this->column(column).offered()));
}

void DataGrid::setColumnVisible(QStringView name, bool visible)
{
    setColumnVisible(columnIndex(name), visible);
}

bool DataGrid::isColumnVisible(int column) const
{
    // Reads the header rather than the definition, so a grouped column reports hidden even when
    // its definition is visible.
    return column >= 0 && column < columnCount() && !header_->isSectionHidden(column);
}

void DataGrid::setColumnOffered(QStringView name, bool offered)
{
    const int c = columnIndex(name);
    // Keeps the current visibility and changes only whether the chooser offers the column.
    if (c >= 0)
        setColumnVisibility(c, visibilityOf(column(c).visible(), offered));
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
    // Walks the sections in visual order, so the list follows their order on screen.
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
    for (int i = 0; i < columnCount(); ++i)
        view_->setColumnHidden(i, !column(i).visible() || grouped.contains(i));
    // The footer is told again because its summaries sit under the visible sections.
    footer_->summariesChanged();
}

// ---- data -----------------------------------------------------------------------------------

void DataGrid::setDataset(LocalDataset *dataset)
{
    // During a load the new dataset is only held; endBusy attaches it to the model.
    if (busy_) {
        busyDataset_ = dataset;
        return;
    }
    model_->setDataset(dataset);
}

LocalDataset *DataGrid::dataset() const
{
    // While busy, this returns the held dataset, so callers see the same pointer as before the
    // load began.
    return busy_ ? busyDataset_.data() : model_->dataset();
}

void DataGrid::beginBusy()
{
    // A second beginBusy does nothing, and a single endBusy ends the busy state.
    if (busy_)
        return;
    busyDataset_ = model_->dataset();
    // The model stops listening before the load, so the dataset can be refilled without the grid
    // reacting to each row; the beginUpdate call below is balanced by endBusy's endUpdate.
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
    // Nested calls only count: after two begins and one end, painting stays off until the count is
    // back at 0.
    if (updateDepth_++ == 0)
        setUpdatesEnabled(false);
}

void DataGrid::endUpdate()
{
    // An extra endUpdate does nothing, so the counter never goes below zero.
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
    // Whole-row selection also draws the focus across every cell of the row.
    view_->setAllColumnsShowFocus(wholeRow);
}

void DataGrid::setShowFocusRect(bool on)
{
    delegate_->showFocusRect = on;
    view_->viewport()->update();
}

void DataGrid::setSortingEnabled(bool on)
{
    // Turning sorting off also drops the current sort, and header clicks are then ignored by
    // onHeaderClicked.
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
    // Switching the feature either way throws away any text typed so far.
    clearSearch();
}

void DataGrid::setHeaderHeight(int height)
{
    header_->fixedHeight = height;
    header_->updateGeometry();
    // The view is laid out again so the rows start below the header's new height.
    view_->relayout();
}

int DataGrid::headerHeight() const
{
    return header_->sizeHint().height();
}

void DataGrid::setRowHeight(int height)
{
    // Heights below 8 are raised to 8: setRowHeight(4) gives 8-pixel rows.
    rowHeight_ = qMax(8, height);
    view_->doItemsLayout();
}

void DataGrid::setGridFont(const QFont &font)
{
    view_->setFont(font);
    // The footer shares the cell font so its summaries line up with the cells above them.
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
    // Rows stop being uniform because each row's height may differ.
    view_->setUniformRowHeights(!on);
    view_->doItemsLayout();
}

void DataGrid::setAutoWidth(bool on)
{
    autoWidth_ = on;
    // In auto-width mode the sections stretch to fill the view and cannot be resized by hand.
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
    // Dragging a header onto the group panel is allowed only while the panel is visible.
    header_->dragToGroup = on;
    groupPanel_->refresh();
}

void DataGrid::setGroupColumns(const QStringList &names)
{
    QList<int> columns;
    for (const QString &n : names) {
        const int c = columnIndex(n);
        // Names that match no column are dropped without notice.
        if (c >= 0)
            columns.append(c);
    }
    model_->setGroupColumns(columns);
    const bool grouped = !model_->groupColumns().isEmpty();
    view_->setRootIsDecorated(grouped);
    // Grouped rows are indented by 16 pixels under their group rows; without grouping there is no
    // indent.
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
    // Grouping by a column that is already grouped changes nothing.
    if (names.contains(column(c).name))
        return;
    names.append(column(c).name);
    setGroupColumns(names);
}

void DataGrid::ungroup(QStringView name)
{
    QStringList names = groupColumns();
    // Names are compared without regard to case, so ungroup("marka") removes "MARKA".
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
    // The set has no order, so the values are sorted to give a stable list.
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
    // A click sorts ascending unless this column is already ascending: the first click sorts
    // ascending, the second descending, and the third ascending again.
    if (model_->sortColumn() == section && model_->sortOrder() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    model_->sort(section, order);
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(section, order);
}

bool DataGrid::rowActivationWanted() const
{
    // True only while something is connected to rowDoubleClicked.
    return isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowDoubleClicked));
}

bool DataGrid::showKeyboardFilter()
{
    const int c = focusedColumn();
    // A filter opens only on a column whose header shows a filter button.
    if (c < 0 || !header_->hasFilterButton(c))
        return false;
    return showFilterPopup(c) != nullptr;
}

bool DataGrid::sortByFocusedColumn()
{
    const int c = focusedColumn();
    if (!sortingEnabled_ || c < 0)
        return false;
    onHeaderClicked(c);
    return true;
}

QWidget *DataGrid::showFilterPopup(int column)
{
    if (column < 0 || column >= columnCount() || !this->column(column).filterable)
        return nullptr;
    // A new popup is made each time, parented to the grid and placed under the left edge of the
    // column's header.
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
        // Columns that are not offered and grouped columns are left out of the menu.
        if (!c.offered() || grouped.contains(i))
            continue;
        QAction *a = menu->addAction(c.headerText());
        a->setCheckable(true);
        a->setChecked(c.visible());
        a->setData(i);
        // Each toggle goes through setColumnVisible, so the column's offered flag is kept.
        connect(a, &QAction::toggled, this, [this, i](bool on) { setColumnVisible(i, on); });
    }
    return menu;
}

void DataGrid::showColumnChooser(const QPoint &pos)
{
    QMenu *menu = createColumnChooserMenu(this);
    // The menu deletes itself when it closes, so each right-click builds a fresh one.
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
    // Returns -1 when no visible column has a positive weight, and leaves the widths alone.
    if (sum == 0)
        return -1;
    // Keeps 30 pixels back and splits the rest into whole units: width 830 with weights summing to
    // 8 gives (830 - 30) / 8 = 100, so a weight-2 column gets 200 pixels; a grid narrower than 30
    // pixels gives 0.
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
        // The starting width is the header caption plus the cell margins on both sides and 8
        // pixels, with room added for the filter glyph.
        int width = headerFm.horizontalAdvance(col.headerText()) + 2 * kCellMargin + 8;
        if (filterButtons_ && col.filterable)
            width += kFilterGlyph + 6;
        if (col.draw) {
            // Custom-drawn columns are never made narrower than they already are.
            width = qMax(width, header_->sectionSize(c));
        } else if (col.presentation == ColumnPresentation::ValueList ||
                   col.presentation == ColumnPresentation::CheckBox) {
            width = qMax(width, 30);
        } else {
            // Measure the longest texts only: the character count picks the candidates, so
            // the cost stays one pass over the rows.
            const QFontMetrics fm(col.font ? *col.font : view_->font());
            constexpr int kCandidates = 16;
            // A min-heap ordered by length (std::greater): its front is the shortest text kept, so
            // a longer text replaces it; a text of equal length does not.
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
            // Only these kept rows are measured in pixels, at most 16 per column.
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
    // The view's current index is mapped back to a row of the dataset.
    return model_->sourceRow(view_->currentIndex());
}

int DataGrid::focusedColumn() const
{
    const QModelIndex current = view_->currentIndex();
    // When the current column is hidden, the first visible column is used; with no visible column
    // the result is -1.
    if (current.isValid() && !header_->isSectionHidden(current.column()))
        return current.column();
    const QList<int> visible = visibleColumns();
    return visible.isEmpty() ? -1 : visible.first();
}

void DataGrid::setFocusedRow(int sourceRow)
{
    int column = focusedColumn();
    // When there is no focused column, column 0 is used so that an index can still be built.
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
    // With no current index, nothing changes.
    if (current.isValid())
        view_->setCurrentIndex(current.sibling(current.row(), column));
}

QVariant DataGrid::focusedValue(QStringView field) const
{
    LocalDataset *ds = model_->dataset();
    const int row = focusedRow();
    // With no dataset or no focused row, an empty QVariant is returned; so is an unknown field
    // name.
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
    // Pages connect to this signal to fit their columns whenever the grid is resized.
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
    // After a reset the group rows span across all columns again and are opened.
    if (!model_->groupColumns().isEmpty()) {
        updateSpans();
        view_->expandAll();
    }
    // The saved column is used first; otherwise the focused column, or 0.
    const int column = savedFocusColumn_ >= 0 ? savedFocusColumn_ : qMax(0, focusedColumn());
    QModelIndex index;
    if (savedFocusRow_ >= 0)
        index = model_->indexOfSourceRow(savedFocusRow_, column);
    // When the saved row is gone, for example filtered out, the focus falls back to the first
    // displayed row.
    if (!index.isValid() && model_->displayRowCount() > 0)
        index = model_->indexOfSourceRow(model_->displayRows().front(), column);
    if (index.isValid())
        view_->setCurrentIndex(index);
    // A reset drops any search in progress.
    searchRow_ = -1;
    search_.clear();
    // Signals are emitted only for what really changed, because onCurrentChanged compares with the
    // last values it reported.
    onCurrentChanged();
    footer_->update();
    indicator_->update();
}

void DataGrid::updateSpans()
{
    // At each level the group rows come first, so the walk stops at the first row that is not a
    // group and descends into each group it finds.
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
    // Repeated current-index changes within one row emit no focusedRowChanged.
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
    // Returns early when there is nothing to clear, so there is no needless repaint.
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
    // The text typed and each cell are folded the same way before the prefix comparison.
    const QString needle = foldForSearch(text);
    for (int i = 0; i < n; ++i) {
        // The search wraps around: with start 5 and 8 rows it checks positions 5, 6, 7, 0 through
        // 4. It begins at the focused row, so a longer prefix that still matches keeps that row.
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
    // If the focused row is not among the displayed rows, the position may be negative and is
    // raised to 0, the top.
    const int start = qMax(0, model_->displayPosition(focusedRow()));
    // A character that matches nothing is not taken, so a typo keeps the row found so far.
    if (findFrom(start, candidate))
        search_ = candidate;
}

bool DataGrid::searchBackspace()
{
    if (search_.isEmpty())
        return false;
    // Removing a character searches again from the focused row with the shorter text, and an
    // emptied search is cleared entirely.
    search_.chop(1);
    if (search_.isEmpty()) {
        clearSearch();
        return true;
    }
    findFrom(qMax(0, model_->displayPosition(focusedRow())), search_);
    return true;
}

} // namespace dorava
