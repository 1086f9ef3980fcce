/*
 * The item model behind DataGrid shows a LocalDataset's rows through its columns, with filtering,
 * sorting, grouping on several levels, group footers and summaries. A change of columns, filters,
 * sort, grouping, group summaries or dataset runs rebuildRows. It resolves each column's field,
 * collects the rows that pass the filters into rows_ and sorts them. It then records each dataset
 * row's display position in position_ and splits the sorted range into a tree of Nodes. Each model
 * index carries a Node pointer plus a two-bit tag for group row, data row or footer, so index,
 * parent and data decode it all from internalId.
 */
#include "grid/gridmodel.h"

#include "dataset/localdataset.h"
#include "session/formats.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <numeric>

namespace dorava {

namespace {
// Index tags kept in the low bits of a node pointer (nodes are at least 8-byte aligned).
constexpr quintptr kTagGroup = 0;  // the index is the group row of the node
// A data-row index points at the leaf node holding it; its row number is an offset from that
// node's first.
constexpr quintptr kTagData = 1;   // a data row directly under the node
constexpr quintptr kTagFooter = 2; // the group footer row of the node
// Clearing these bits from internalId gives back the Node pointer.
constexpr quintptr kTagMask = 3;

const QCollator &turkishCollator()
{
    // Built once and shared by sorting and distinctValues; it compares case-insensitively under
    // the Turkish locale.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

bool isTextKey(FieldType t)
{
    // Only plain text fields sort by collation; every other type sorts by the number sortNumber
    // gives.
    return t == FieldType::Text;
}

// The number a non-text field sorts by. Dates and times by the wall clock, not as an instant: no
// time zone may reorder (or, in a daylight-saving gap, lose) what the server sent.
inline double sortNumber(const LocalDataset &ds, FieldType type, int row, int field)
{
    switch (type) {
    case FieldType::Date:
        return double(ds.value(row, field).toDate().toJulianDay());
    case FieldType::Time:
        return double(ds.value(row, field).toTime().msecsSinceStartOfDay());
    case FieldType::DateTime: {
        const QDateTime v = ds.value(row, field).toDateTime();
        // The Julian day times the milliseconds in a day, plus the time of day, gives one rising
        // number; for example one second after midnight is 1000 above midnight of the same day.
        return double(v.date().toJulianDay()) * 86400000.0 +
               double(v.time().msecsSinceStartOfDay());
    }
    default:
        return ds.number(row, field);
    }
}
} // namespace

struct GridModel::Node {
    Node *parent = nullptr;
    int indexInParent = 0;
    // -1 for the root; group nodes count from 0 at the outermost grouping column.
    int level = -1;
    // A half-open range [first, last), so last - first is the group's row count.
    int first = 0; // range in rows_
    int last = 0;
    // The index of the column this node's rows share a value in; -1 for the root.
    int column = -1; // grouping column
    QString keyText;
    std::vector<std::unique_ptr<Node>> children;
    // Per-column footer text, filled on demand by groupFooterText and mutable so that const lookup
    // can fill it; it goes away with the node on each rebuild.
    mutable QHash<int, QString> footerCache;

    bool isLeaf() const { return children.empty(); }
};

GridModel::GridModel(QObject *parent) : QAbstractItemModel(parent), root_(std::make_unique<Node>())
{}

GridModel::~GridModel() = default;

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    // Unnamed columns take their field name, so columnIndex can find them by it.
    for (GridColumn &c : columns_)
        if (c.name.isEmpty())
            c.name = c.fieldName;
    // Filters, sort and grouping refer to column indexes, so they are reset along with the
    // columns.
    filters_.clear();
    sortColumn_ = -1;
    groupColumns_.clear();
    rebuildRows();
    endResetModel();
    emit summariesChanged();
}

int GridModel::columnIndex(QStringView name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GridModel::fieldOf(int column) const
{
    return column >= 0 && column < fieldIndex_.size() ? fieldIndex_[column] : -1;
}

void GridModel::setDataset(LocalDataset *dataset)
{
    // The old connections are cut first, so signals from a previous dataset stop reaching this
    // model.
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    dataset_ = dataset;
    if (dataset_) {
        // Structural and format changes rebuild everything, while one changed row goes to
        // onRowChanged, which can avoid a reset. The dataset's destruction detaches the model, so
        // it stops holding a pointer to a deleted dataset.
        connections_ << connect(dataset_, &LocalDataset::dataReset, this, &GridModel::rebuild)
                     << connect(dataset_, &LocalDataset::rowChanged, this, &GridModel::onRowChanged)
                     << connect(dataset_, &LocalDataset::rowsInserted, this, &GridModel::rebuild)
                     << connect(dataset_, &LocalDataset::rowsRemoved, this, &GridModel::rebuild)
                     << connect(dataset_, &LocalDataset::displayFormatChanged, this,
                                &GridModel::rebuild)
                     << connect(dataset_, &QObject::destroyed, this,
                                [this] { setDataset(nullptr); });
    }
    rebuild();
}

void GridModel::refresh()
{
    rebuild();
}

void GridModel::setSummaries(const QList<GridSummary> &summaries)
{
    summaries_ = summaries;
    // Only the grand totals are cached here, so a new list needs no model reset. Group footers use
    // groupSummaries_ and keep their own caches.
    footerCache_.clear();
    emit summariesChanged();
}

void GridModel::setGroupSummaries(const QList<GridSummary> &summaries)
{
    groupSummaries_ = summaries;
    // Group footer texts live in the nodes, so a full rebuild replaces them.
    rebuild();
}

void GridModel::setGroupFootersVisible(bool on)
{
    if (groupFooters_ == on)
        return;
    groupFooters_ = on;
    rebuild();
}

void GridModel::setFilter(int column, const QSet<QString> &allowed)
{
    if (column < 0 || column >= columns_.size())
        return;
    // An empty allowed set removes the column's filter rather than hiding every row.
    if (allowed.isEmpty())
        filters_.remove(column);
    else
        filters_.insert(column, allowed);
    rebuild();
}

void GridModel::clearFilter()
{
    if (filters_.isEmpty())
        return;
    filters_.clear();
    rebuild();
}

QStringList GridModel::distinctValues(int column) const
{
    QStringList out;
    if (!dataset_ || column < 0 || column >= columns_.size())
        return out;
    QSet<QString> seen;
    const int n = dataset_->RecordCount();
    for (int r = 0; r < n; ++r) {
        // Every filter except this column's own applies, so the list offers what the other filters
        // leave, including values this column's filter hides now.
        if (!passesFilters(r, column))
            continue;
        QString t = cellText(r, column);
        if (!seen.contains(t)) {
            seen.insert(t);
            // Duplicates are dropped as they are met, so each shown text appears once.
            out.append(std::move(t));
        }
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return turkishCollator().compare(a, b) < 0;
    });
    return out;
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    // An out-of-range column turns sorting off rather than being kept.
    if (column < 0 || column >= columns_.size())
        column = -1;
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
}

void GridModel::clearSort()
{
    if (sortColumn_ < 0)
        return;
    sortColumn_ = -1;
    rebuild();
}

void GridModel::setGroupColumns(const QList<int> &columns)
{
    QList<int> valid;
    // Out-of-range and repeated columns are dropped; a repeat keeps the place of its first
    // occurrence.
    for (int c : columns)
        if (c >= 0 && c < columns_.size() && !valid.contains(c))
            valid.append(c);
    groupColumns_ = valid;
    rebuild();
}

int GridModel::displayPosition(int sourceRow) const
{
    // -1 for rows outside the dataset and for rows the filters took out.
    return sourceRow >= 0 && size_t(sourceRow) < position_.size() ? position_[size_t(sourceRow)]
                                                                  : -1;
}

bool GridModel::passesFilters(int row, int skipColumn) const
{
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        // A skipColumn of -1 skips nothing, since no filter has that key.
        if (it.key() == skipColumn)
            continue;
        // Filters hold shown texts, the same ones distinctValues lists, so a row passes when its
        // shown text is among the allowed ones.
        if (!it.value().contains(cellText(row, it.key())))
            return false;
    }
    return true;
}

const ValueListItem *GridModel::valueListItem(int sourceRow, int column) const
{
    const GridColumn &c = columns_[column];
    const int f = fieldOf(column);
    // No item for a column without a field or value list, or for a null value.
    if (f < 0 || c.valueList.isEmpty() || dataset_->isNull(sourceRow, f))
        return nullptr;
    const FieldDef &def = dataset_->field(f);
    // Numeric and boolean fields match on the number, so an item value of 1 matches a stored 1.0;
    // other types must match the text exactly.
    if (isNumericType(def.type) || def.type == FieldType::Boolean) {
        const double v = dataset_->number(sourceRow, f);
        for (const ValueListItem &item : c.valueList)
            if (item.value.toDouble() == v)
                return &item;
        return nullptr;
    }
    const QString v = dataset_->text(sourceRow, f);
    for (const ValueListItem &item : c.valueList)
        if (item.value.toString() == v)
            return &item;
    return nullptr;
}

QString GridModel::cellText(int sourceRow, int column) const
{
    if (!dataset_ || column < 0 || column >= columns_.size())
        return {};
    const GridColumn &c = columns_[column];
    // An unbound column takes its text from the column's callback, or shows nothing without one.
    if (c.isUnbound())
        return c.text ? c.text(*dataset_, sourceRow) : QString();
    const int f = fieldOf(column);
    if (f < 0)
        return {};
    if (!c.valueList.isEmpty()) {
        const ValueListItem *item = valueListItem(sourceRow, column);
        // A value with no matching item shows the dataset's own display text.
        return item ? item->description : dataset_->displayText(sourceRow, f);
    }
    // A display format applies only to numeric fields, and a null shows as empty rather than as a
    // formatted zero.
    if (!c.displayFormat.isEmpty() && isNumericType(dataset_->field(f).type)) {
        if (dataset_->isNull(sourceRow, f))
            return {};
        return FormatFloat(c.displayFormat, dataset_->number(sourceRow, f));
    }
    return dataset_->displayText(sourceRow, f);
}

QString GridModel::accessibleCellText(int sourceRow, int column) const
{
    const GridColumn &c = columns_[column];
    switch (c.presentation) {
    case ColumnPresentation::CheckBox: {
        const int f = fieldOf(column);
        // Any non-null, non-zero number counts as ticked.
        const bool ticked =
            f >= 0 && !dataset_->isNull(sourceRow, f) && dataset_->number(sourceRow, f) != 0;
        return ticked ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    }
    case ColumnPresentation::RichText:
        // Markup is reduced to plain text with runs of whitespace collapsed.
        return QTextDocumentFragment::fromHtml(cellText(sourceRow, column))
            .toPlainText()
            .simplified();
    case ColumnPresentation::Text:
    case ColumnPresentation::ValueList:
        // Text and value-list columns give an empty text here, which cellData turns into an empty
        // QVariant.
        break;
    }
    return {};
}

// ---- rebuilding -----------------------------------------------------------------------------

struct GridModel::SortKey {
    // true compares the collator keys in texts; false compares numbers. Only the matching vector
    // is filled.
    bool text = false;
    bool descending = false;
    std::vector<double> numbers;
    std::vector<QCollatorSortKey> texts;
    // 1 where the row's value is null; indexes follow rows_.
    std::vector<char> nulls;

    int compare(size_t a, size_t b) const
    {
        int r;
        // A null sorts before any value and two nulls tie; for example nulls[a]=1 and nulls[b]=0
        // give 0 - 1 = -1. Descending negates this too, so nulls go last.
        if (nulls[a] || nulls[b])
            r = int(nulls[b] == 0) - int(nulls[a] == 0); // nulls first
        else if (text)
            r = texts[a].compare(texts[b]);
        else
            r = numbers[a] < numbers[b] ? -1 : (numbers[b] < numbers[a] ? 1 : 0);
        return descending ? -r : r;
    }
};

void GridModel::rebuild()
{
    beginResetModel();
    rebuildRows();
    endResetModel();
    // Sent after every rebuild, since each one can change the totals.
    emit summariesChanged();
}

void GridModel::rebuildRows()
{
    // Clearing the grand-total cache and replacing the root also drops every node's footer cache.
    footerCache_.clear();
    rows_.clear();
    position_.clear();
    root_ = std::make_unique<Node>();
    // Runs before the dataset check, so without a dataset every column maps to field -1.
    resolveFields();
    if (!dataset_)
        return;
    const int n = dataset_->RecordCount();
    collectRows(n);
    sortRows();
    // Every dataset row starts at -1 and only collected rows get a position; for example rows_ =
    // {4, 1} sets position_[4] = 0 and position_[1] = 1.
    position_.assign(size_t(n), -1);
    for (size_t i = 0; i < rows_.size(); ++i)
        position_[size_t(rows_[i])] = int(i);
    root_->first = 0;
    root_->last = int(rows_.size());
    buildGroups();
}

void GridModel::resolveFields()
{
    fieldIndex_.clear();
    for (const GridColumn &c : columns_)
        fieldIndex_.append(dataset_ && !c.fieldName.isEmpty() ? dataset_->fieldIndex(c.fieldName)
                                                              : -1);
}

// The dataset's rows that pass the filters, in dataset order.
void GridModel::collectRows(int count)
{
    rows_.reserve(size_t(count));
    if (filters_.isEmpty()) {
        rows_.resize(size_t(count));
        std::iota(rows_.begin(), rows_.end(), 0);
    } else {
        // A skipColumn of -1 makes every filter apply.
        for (int r = 0; r < count; ++r)
            if (passesFilters(r, -1))
                rows_.push_back(r);
    }
}

// Sorts the rows by the grouping columns (ascending) first, then the sort column. The keys are
// read once per row; the sort itself compares only them.
void GridModel::sortRows()
{
    QList<QPair<int, Qt::SortOrder>> order;
    // Grouping columns always ascend. The sort column comes last, and only when it is not a
    // grouping column; if it is one, its requested direction is ignored.
    for (int g : groupColumns_)
        order.append({g, Qt::AscendingOrder});
    if (sortColumn_ >= 0 && !groupColumns_.contains(sortColumn_))
        order.append({sortColumn_, sortOrder_});
    std::vector<SortKey> keys;
    for (const auto &[column, dir] : order) {
        SortKey key;
        // An unbound column without a text callback adds no key.
        if (readSortKey(key, column, dir))
            keys.push_back(std::move(key));
    }
    if (keys.empty())
        return;
    // Sorting a permutation of positions keeps the keys indexed by the old rows_ positions.
    // stable_sort keeps dataset order among rows whose keys all tie.
    std::vector<size_t> perm(rows_.size());
    std::iota(perm.begin(), perm.end(), size_t(0));
    std::stable_sort(perm.begin(), perm.end(), [&](size_t a, size_t b) {
        for (const SortKey &k : keys) {
            const int r = k.compare(a, b);
            if (r != 0)
                return r < 0;
        }
        return false;
    });
    std::vector<int> sorted(rows_.size());
    // Applies the permutation: the i-th sorted row is the old rows_ entry at perm[i].
    for (size_t i = 0; i < perm.size(); ++i)
        sorted[i] = rows_[perm[i]];
    rows_.swap(sorted);
}

// The sort key of `column` for every row in rows_; false for an unbound column that gives no
// text (it does not take part in the order).
bool GridModel::readSortKey(SortKey &key, int column, Qt::SortOrder order) const
{
    key.descending = order == Qt::DescendingOrder;
    const GridColumn &c = columns_[column];
    const int f = fieldOf(column);
    const size_t count = rows_.size();
    // Unbound columns never mark a null, so every row is compared by its text.
    key.nulls.resize(count, 0);
    if (f < 0) {
        if (!c.text)
            return false;
        key.text = true;
        key.texts.reserve(count);
        for (size_t i = 0; i < count; ++i)
            key.texts.push_back(turkishCollator().sortKey(c.text(*dataset_, rows_[i])));
        return true;
    }
    const FieldType type = dataset_->field(f).type;
    key.text = isTextKey(type);
    if (key.text) {
        key.texts.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const int r = rows_[i];
            // A null row still gets an entry below, so the vectors stay aligned with rows_;
            // compare checks the null flag before the key.
            key.nulls[i] = dataset_->isNull(r, f) ? 1 : 0;
            key.texts.push_back(turkishCollator().sortKey(dataset_->textView(r, f).toString()));
        }
    } else {
        key.numbers.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const int r = rows_[i];
            key.nulls[i] = dataset_->isNull(r, f) ? 1 : 0;
            key.numbers[i] = sortNumber(*dataset_, type, r, f);
        }
    }
    return true;
}

void GridModel::buildGroups()
{
    if (groupColumns_.isEmpty())
        return;
    // Rows are sorted by the grouping columns, so each group is a contiguous run.
    std::function<void(Node *)> split = [&](Node *node) {
        // Each call splits a node's range by the next grouping column; nodes at the last grouping
        // level stay leaves and hold the data rows.
        const int level = node->level + 1;
        if (level >= groupColumns_.size())
            return;
        const int column = groupColumns_[level];
        int start = node->first;
        while (start < node->last) {
            // Groups form by shown text, so values with the same display text, such as through a
            // value list, fall in one group when adjacent.
            const QString key = cellText(rows_[size_t(start)], column);
            int end = start + 1;
            while (end < node->last && cellText(rows_[size_t(end)], column) == key)
                ++end;
            auto child = std::make_unique<Node>();
            child->parent = node;
            // The child's index equals its place once it is pushed below, which parent() reports
            // as its row.
            child->indexInParent = int(node->children.size());
            child->level = level;
            child->first = start;
            child->last = end;
            child->column = column;
            child->keyText = key;
            split(child.get());
            node->children.push_back(std::move(child));
            start = end;
        }
    };
    split(root_.get());
}

void GridModel::onRowChanged(int row)
{
    // A changed value may move the row or take it out of the filter.
    if (!filters_.isEmpty() || sortColumn_ >= 0 || !groupColumns_.isEmpty()) {
        rebuild();
        return;
    }
    // With no sort, filter or grouping the tree is only the root, so only the grand-total cache
    // needs clearing.
    footerCache_.clear();
    const int pos = displayPosition(row);
    // A row with no display position raises no dataChanged, only the summary signal.
    if (pos >= 0 && !columns_.isEmpty())
        emit dataChanged(index(pos, 0), index(pos, int(columns_.size()) - 1));
    emit summariesChanged();
}

// ---- summaries ------------------------------------------------------------------------------

QString GridModel::summaryText(const GridSummary &s, int first, int last) const
{
    if (s.kind == SummaryKind::Count) {
        // Counts the rows in [first, last); with a format it is shown through FormatFloat like the
        // sums.
        const int count = last - first;
        return s.format.isEmpty() ? QString::number(count) : FormatFloat(s.format, count);
    }
    const int column = columnIndex(s.column);
    const int f = fieldOf(column);
    double sum = 0;
    // A column that is unbound, unknown or not numeric sums to 0, which is still formatted, with
    // kMoneyFormat when the summary has no format.
    if (f >= 0 && dataset_ && isNumericType(dataset_->field(f).type))
        for (int i = first; i < last; ++i)
            sum += dataset_->number(rows_[size_t(i)], f);
    return FormatFloat(s.format.isEmpty() ? kMoneyFormat : s.format, sum);
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= columns_.size())
        return {};
    auto it = footerCache_.constFind(column);
    if (it != footerCache_.constEnd())
        return *it;
    QStringList parts;
    for (const GridSummary &s : summaries_)
        if (columnIndex(s.column) == column)
            parts << summaryText(s, 0, int(rows_.size()));
    const QString text = parts.join(QStringLiteral("  "));
    footerCache_.insert(column, text);
    return text;
}

QString GridModel::readableSummary(const GridSummary &s, int first, int last) const
{
    const QString value = summaryText(s, first, last);
    if (s.kind == SummaryKind::Count)
        return value + QStringLiteral(" satır");
    const int column = columnIndex(s.column);
    // A summary naming an unknown column falls back to that name as written.
    const QString caption = column >= 0 ? columns_[column].headerText() : s.column;
    return caption + QStringLiteral(" toplamı: ") + value;
}

QStringList GridModel::footerReadableTexts(int column) const
{
    QStringList out;
    if (column < 0 || column >= columns_.size())
        return out;
    for (const GridSummary &s : summaries_)
        if (columnIndex(s.column) == column)
            out << readableSummary(s, 0, int(rows_.size()));
    return out;
}

QString GridModel::groupFooterText(const Node *node, int column) const
{
    auto it = node->footerCache.constFind(column);
    if (it != node->footerCache.constEnd())
        return *it;
    QStringList parts;
    for (const GridSummary &s : groupSummaries_)
        if (columnIndex(s.column) == column)
            parts << summaryText(s, node->first, node->last);
    const QString text = parts.join(QStringLiteral("  "));
    node->footerCache.insert(column, text);
    return text;
}

QString GridModel::groupRowText(const Node *node) const
{
    const GridColumn &c = columns_[node->column];
    QString text = c.headerText() + QStringLiteral(" : ") + node->keyText;
    // The caption, the key text and the row count in brackets; a group of 3 rows ends in "(3)".
    text += QStringLiteral(" (%1)").arg(node->last - node->first);
    return text;
}

// ---- item model -----------------------------------------------------------------------------

GridModel::Node *GridModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return root_.get();
    return reinterpret_cast<Node *>(index.internalId() & ~kTagMask);
}

int GridModel::tagOf(const QModelIndex &index) const
{
    return int(index.internalId() & kTagMask);
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columns_.size())
        return {};
    Node *node = root_.get();
    if (parent.isValid()) {
        // Only group rows have children; a data or footer index as parent gives no index.
        if (tagOf(parent) != int(kTagGroup))
            return {};
        node = nodeOf(parent);
    }
    // The root has no footer row; when footers are on, each group gets one after its last row.
    const bool footer = groupFooters_ && node != root_.get();
    // An inner group lists its child groups first, then its footer at row == children count.
    if (!node->isLeaf()) {
        if (row < int(node->children.size()))
            return createIndex(row, column,
                               reinterpret_cast<quintptr>(node->children[size_t(row)].get()) |
                                   kTagGroup);
        if (footer && row == int(node->children.size()))
            return createIndex(row, column, reinterpret_cast<quintptr>(node) | kTagFooter);
        return {};
    }
    // A leaf lists its data rows as offsets from first, then its footer at row == count.
    const int count = node->last - node->first;
    if (row < count)
        return createIndex(row, column, reinterpret_cast<quintptr>(node) | kTagData);
    if (footer && row == count)
        return createIndex(row, column, reinterpret_cast<quintptr>(node) | kTagFooter);
    return {};
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    Node *node = nodeOf(child);
    // A group row's parent is its node's parent group; data and footer rows belong to the node
    // itself, so that node's group row is their parent.
    if (tagOf(child) == int(kTagGroup))
        node = node->parent;
    if (!node || node == root_.get())
        return {};
    return createIndex(node->indexInParent, 0, reinterpret_cast<quintptr>(node) | kTagGroup);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt tree views expect.
    if (parent.column() > 0)
        return 0;
    Node *node = root_.get();
    if (parent.isValid()) {
        if (tagOf(parent) != int(kTagGroup))
            return 0;
        node = nodeOf(parent);
    }
    const int footer = groupFooters_ && node != root_.get() ? 1 : 0;
    if (!node->isLeaf())
        return int(node->children.size()) + footer;
    if (node == root_.get() && !groupColumns_.isEmpty())
        return 0; // grouped, but no rows at all
    return node->last - node->first + footer;
}

bool GridModel::hasChildren(const QModelIndex &parent) const
{
    // The root has children whenever it has any row.
    if (!parent.isValid())
        return rowCount(parent) > 0;
    // Only a group row in column 0 has children.
    return parent.column() == 0 && tagOf(parent) == int(kTagGroup);
}

int GridModel::columnCount(const QModelIndex &) const
{
    return int(columns_.size());
}

int GridModel::sourceRow(const QModelIndex &index) const
{
    // Group and footer rows have no dataset row and give -1.
    if (!index.isValid() || tagOf(index) != int(kTagData))
        return -1;
    const Node *node = nodeOf(index);
    return rows_[size_t(node->first + index.row())];
}

GridModel::RowKind GridModel::rowKind(const QModelIndex &index) const
{
    switch (tagOf(index)) {
    case int(kTagGroup):
        // An invalid index has internalId 0, which reads as the group tag, so it is reported as
        // Data.
        return index.isValid() ? RowKind::Group : RowKind::Data;
    case int(kTagFooter):
        return RowKind::GroupFooter;
    default:
        return RowKind::Data;
    }
}

QModelIndex GridModel::indexOfSourceRow(int sourceRow, int column) const
{
    const int pos = displayPosition(sourceRow);
    if (pos < 0 || column < 0 || column >= columns_.size())
        return {};
    Node *node = root_.get();
    // Walks down by binary search: at each level the last child whose first is not above pos holds
    // the row. For example, with children starting at 0, 5 and 9, pos 7 picks the one at 5.
    while (!node->isLeaf()) {
        auto it = std::upper_bound(
            node->children.begin(), node->children.end(), pos,
            [](int p, const std::unique_ptr<Node> &child) { return p < child->first; });
        if (it == node->children.begin())
            return {};
        node = (it - 1)->get();
    }
    return createIndex(pos - node->first, column, reinterpret_cast<quintptr>(node) | kTagData);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !dataset_)
        return {};
    const Node *node = nodeOf(index);
    switch (tagOf(index)) {
    case int(kTagGroup):
        return groupRowData(node, role);
    case int(kTagFooter):
        return groupFooterData(node, index.column(), role);
    default:
        // The data tag: the dataset row is found by the leaf's first plus the index row.
        return cellData(rows_[size_t(node->first + index.row())], index.column(), role);
    }
}

QVariant GridModel::groupRowData(const Node *node, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return groupRowText(node);
    case Qt::ToolTipRole:
        // A tool tip takes anything that looks like markup as markup; the group's value is
        // the server's text and is shown as written.
        return Qt::convertFromPlainText(groupRowText(node));
    case RowKindRole:
        return int(RowKind::Group);
    case GroupLevelRole:
        return node->level;
    case SourceRowRole:
        return -1;
    default:
        return {};
    }
}

QVariant GridModel::groupFooterData(const Node *node, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return groupFooterText(node, column);
    case Qt::AccessibleTextRole: {
        QStringList parts;
        for (const GridSummary &s : groupSummaries_)
            if (columnIndex(s.column) == column)
                parts << readableSummary(s, node->first, node->last);
        return parts.join(QStringLiteral(", "));
    }
    case RowKindRole:
        return int(RowKind::GroupFooter);
    case SourceRowRole:
        return -1;
    case Qt::TextAlignmentRole:
        // Group footer summaries are always right-aligned.
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

// A data cell; `row` is the dataset row.
QVariant GridModel::cellData(int row, int column, int role) const
{
    const GridColumn &c = columns_[column];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::EditRole: {
        const int f = fieldOf(column);
        // The raw dataset value for bound columns; unbound columns give their shown text.
        return f >= 0 ? dataset_->value(row, f) : QVariant(cellText(row, column));
    }
    case Qt::AccessibleTextRole: {
        const QString text = accessibleCellText(row, column);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::ToolTipRole:
        if (c.presentation == ColumnPresentation::ValueList) {
            const ValueListItem *item = valueListItem(row, column);
            return item ? item->description : QString();
        }
        return {};
    case IconRole: {
        const ValueListItem *item = valueListItem(row, column);
        return item ? item->icon : QString();
    }
    case CheckRole: {
        const int f = fieldOf(column);
        // The same ticked rule as accessibleCellText: non-null and non-zero.
        return f >= 0 && !dataset_->isNull(row, f) && dataset_->number(row, f) != 0;
    }
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::FontRole:
        // The column's font only when one is set; otherwise the view's font applies.
        return c.font ? QVariant(*c.font) : QVariant();
    case RowKindRole:
        return int(RowKind::Data);
    case SourceRowRole:
        return row;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].headerText();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter | Qt::TextWordWrap);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Group rows may have children; every other row is marked as never having any.
    if (tagOf(index) != int(kTagGroup))
        f |= Qt::ItemNeverHasChildren;
    return f;
}

} // namespace dorava
