#pragma once
// GridModel: the item model behind DataGrid. It reads a LocalDataset directly (typed reads, no
// per-cell allocation) and adds what the grid shows on top of it: the configured columns, the
// header filters, the sort order, grouping into a tree of group rows with group footers, and
// the footer summaries. The dataset's rows are never copied; the model keeps one list of row
// numbers in display order and rebuilds it in one pass (one model reset) when the data, the
// filter, the sort or the grouping change.

#include "grid/gridcolumn.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace dorava {

class LocalDataset;

class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        RowKindRole = Qt::UserRole + 1, // RowKind as int
        SourceRowRole,                  // dataset row of a data row, -1 otherwise
        IconRole,                       // resource path of the value-list picture
        CheckRole,                      // bool, check-box columns
        GroupLevelRole,                 // nesting level of a group row (0 = outermost)
    };
    enum class RowKind { Data, Group, GroupFooter };

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // ---- configuration ------------------------------------------------------------------------
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return columns_; }
    GridColumn &columnRef(int column) { return columns_[column]; }
    // Column by its name (field name or unbound name), case-insensitive; -1 when none.
    int columnIndex(QStringView name) const;
    // Field of a column in the attached dataset, -1 for unbound or unknown fields.
    int fieldOf(int column) const;

    // nullptr detaches: the model is empty and listens to nothing.
    void setDataset(LocalDataset *dataset);
    LocalDataset *dataset() const { return dataset_; }

    void setSummaries(const QList<GridSummary> &summaries);
    void setGroupSummaries(const QList<GridSummary> &summaries);
    void setGroupFootersVisible(bool on);
    bool groupFootersVisible() const { return groupFooters_; }

    // ---- filter -------------------------------------------------------------------------------
    // Keeps only rows whose text in `column` is one of `allowed`; an empty set removes the
    // column's filter.
    void setFilter(int column, const QSet<QString> &allowed);
    void clearFilter();
    bool hasFilter(int column) const { return filters_.contains(column); }
    bool isFiltered() const { return !filters_.isEmpty(); }
    QSet<QString> filter(int column) const { return filters_.value(column); }
    // Distinct texts of `column` among the rows that the other columns' filters let through,
    // in ascending order.
    QStringList distinctValues(int column) const;

    // ---- sort and grouping -----------------------------------------------------------------
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void clearSort();
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setGroupColumns(const QList<int> &columns);
    const QList<int> &groupColumns() const { return groupColumns_; }

    // ---- rows ---------------------------------------------------------------------------------
    // Data rows (dataset row numbers) in display order, all groups expanded.
    const std::vector<int> &displayRows() const { return rows_; }
    int displayRowCount() const { return int(rows_.size()); }
    // Position of a dataset row in displayRows, -1 when filtered out or unknown.
    int displayPosition(int sourceRow) const;
    int sourceRow(const QModelIndex &index) const;
    RowKind rowKind(const QModelIndex &index) const;
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;
    // What a cell shows as text: value-list description, formatted number, dataset text.
    QString cellText(int sourceRow, int column) const;
    // Footer text under `column` ("" when it carries no summary).
    QString footerText(int column) const;
    // The footer's summaries under `column` as a screen reader says them: a count as "116
    // satır", a sum with its column's caption as "Miktar toplamı: 12,00".
    QStringList footerReadableTexts(int column) const;
    // Re-reads everything (after changes the dataset did not signal).
    void refresh();

    // ---- QAbstractItemModel -----------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;

signals:
    void summariesChanged();

private:
    struct Node;
    struct SortKey;
    void rebuild();
    void rebuildRows();
    // Field of every column in the attached dataset.
    void resolveFields();
    void collectRows(int count);
    void sortRows();
    bool readSortKey(SortKey &key, int column, Qt::SortOrder order) const;
    void buildGroups();
    bool passesFilters(int row, int skipColumn) const;
    const ValueListItem *valueListItem(int sourceRow, int column) const;
    Node *nodeOf(const QModelIndex &index) const;
    int tagOf(const QModelIndex &index) const;
    QString summaryText(const GridSummary &s, int first, int last) const;
    QString readableSummary(const GridSummary &s, int first, int last) const;
    // What a screen reader reads for a data cell where the drawing says more than the cell's
    // text (a tick, rich text); empty where the text itself is what is shown.
    QString accessibleCellText(int sourceRow, int column) const;
    QString groupFooterText(const Node *node, int column) const;
    QString groupRowText(const Node *node) const;
    QVariant groupRowData(const Node *node, int role) const;
    QVariant groupFooterData(const Node *node, int column, int role) const;
    QVariant cellData(int row, int column, int role) const;
    void onRowChanged(int row);

    QList<GridColumn> columns_;
    QList<int> fieldIndex_; // per column, in the attached dataset
    LocalDataset *dataset_ = nullptr;
    QList<GridSummary> summaries_;
    QList<GridSummary> groupSummaries_;
    bool groupFooters_ = false;
    QHash<int, QSet<QString>> filters_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QList<int> groupColumns_;

    std::vector<int> rows_;     // display order
    std::vector<int> position_; // dataset row -> index in rows_, -1 when absent
    std::unique_ptr<Node> root_;
    QList<QMetaObject::Connection> connections_;
    mutable QHash<int, QString> footerCache_; // footer texts by column, until the rows change
};

} // namespace dorava
