/*
 * Builds the popup frame that filters one column of a DataGrid. The constructor reads the column's
 * distinct values and its current filter from the grid model. It lists the values as checkable
 * items under a leading "all" item (row 0), ticking every value when the column has no filter.
 * Each tick then goes to onItemChanged, which keeps row 0 in step through syncAll, rebuilds the
 * allowed set and hands it to the model's setFilter.
 */
#include "grid/filterpopup.h"

#include "grid/datagrid.h"
#include "grid/gridmodel.h"

#include <QHeaderView>
#include <QListWidget>
#include <QVBoxLayout>

namespace dorava {

namespace {
const QString kAllText = QStringLiteral("(Tümü)");
const QString kEmptyText = QStringLiteral("(Boş)");
} // namespace

FilterPopup::FilterPopup(DataGrid *grid, int column)
    : QFrame(grid, Qt::Popup), grid_(grid), column_(column)
{
    setObjectName(QStringLiteral("filtrePenceresi"));
    // Closing frees the popup, so each opening builds a fresh list from the model's current
    // values.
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
        // With no filter on the column every value starts ticked; with a filter only the values in
        // the allowed set do.
        item->setCheckState(!filtered || allowed.contains(v) ? Qt::Checked : Qt::Unchecked);
    }
    // Row 0 is set and the signal connected only afterwards, so building the ticks never reaches
    // setFilter.
    syncAll();
    connect(list_, &QListWidget::itemChanged, this, &FilterPopup::onItemChanged);
    // A keyboard user is in the list at once: arrows move, Space ticks, Esc closes.
    const QString name = grid->column(column).headerText() + QStringLiteral(" filtresi");
    setAccessibleName(name);
    list_->setAccessibleName(name);
    list_->setCurrentRow(0);
    list_->setFocus();
    // Shows at most 15 rows before scrolling; e.g. a font height of 16 and 20 values give 15 * 22
    // + 12 = 342 pixels. The width is at least 200, or the header section's width if that is
    // wider.
    const int rows = qMin(int(list_->count()), 15);
    resize(qMax(200, grid->header()->sectionSize(column)),
           rows * (list_->fontMetrics().height() + 6) + 12);
}

void FilterPopup::syncAll()
{
    int checked = 0;
    // Starts at 1 to skip the "all" item; total likewise excludes it.
    for (int i = 1; i < list_->count(); ++i)
        checked += list_->item(i)->checkState() == Qt::Checked;
    const int total = list_->count() - 1;
    const QSignalBlocker block(list_);
    // E.g. 3 of 5 values ticked gives PartiallyChecked; 0 of 0 values counts as all ticked.
    list_->item(0)->setCheckState(checked == total ? Qt::Checked
                                  : checked == 0   ? Qt::Unchecked
                                                   : Qt::PartiallyChecked);
}

void FilterPopup::onItemChanged(QListWidgetItem *item)
{
    if (item == list_->item(0)) {
        // Any state other than unticked counts as ticking all, so a click never leaves row 0
        // partial.
        const Qt::CheckState state =
            item->checkState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
        // Blocked so the per-item setCheckState calls below do not re-enter onItemChanged once per
        // row.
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
    // When none is ticked the set is already empty, so both ends reach setFilter as an empty set.
    if (int(allowed.size()) == total)
        allowed.clear();
    grid_->model()->setFilter(column_, allowed);
    grid_->header()->viewport()->update();
}

} // namespace dorava
