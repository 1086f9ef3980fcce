/*
 * Shows a LocalDataset to Qt views as a flat, read-only table model. The model caches the row and
 * column counts in m_rows and m_columns and changes them only inside the begin/end calls Qt
 * requires, driven by the dataset's signals. Any change it cannot map exactly to an insert or a
 * removal falls back to a full reset. m_removing carries a removal from rowsAboutToBeRemoved to
 * rowsRemoved. The dataset's destruction leaves an empty model with no pointer to it.
 */
#include "dataset/datasetmodel.h"

namespace dorava {

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

DatasetModel::DatasetModel(LocalDataset *dataset, QObject *parent) : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

DatasetModel::~DatasetModel()
{
    disconnectDataset();
}

void DatasetModel::disconnectDataset()
{
    // std::as_const keeps the range-for from detaching the shared list.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
}

void DatasetModel::takeSizes()
{
    m_rows = m_dataset ? m_dataset->RecordCount() : 0;
    m_columns = m_dataset ? m_dataset->fieldCount() : 0;
}

void DatasetModel::setDataset(LocalDataset *dataset)
{
    // The reset starts before the old connections go, so no dataset signal can reach the model
    // halfway through the switch.
    beginResetModel();
    disconnectDataset();
    m_dataset = dataset;
    if (dataset) {
        // The connections are kept so that a later setDataset or the destructor drops exactly
        // these and no others.
        m_connections = {
            connect(dataset, &LocalDataset::dataReset, this, &DatasetModel::onDataReset),
            connect(dataset, &LocalDataset::rowChanged, this, &DatasetModel::onRowChanged),
            connect(dataset, &LocalDataset::rowsInserted, this, &DatasetModel::onRowsInserted),
            connect(dataset, &LocalDataset::rowsAboutToBeRemoved, this,
                    &DatasetModel::onRowsAboutToBeRemoved),
            connect(dataset, &LocalDataset::rowsRemoved, this, &DatasetModel::onRowsRemoved),
            connect(dataset, &LocalDataset::displayFormatChanged, this,
                    &DatasetModel::onDisplayFormatChanged),
            connect(dataset, &QObject::destroyed, this, &DatasetModel::onDatasetDestroyed),
        };
    }
    takeSizes();
    endResetModel();
}

LocalDataset *DatasetModel::dataset() const
{
    return m_dataset;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Bounds are checked against the cached counts, not the dataset's live ones, so views never
    // read past what they were told.
    if (!m_dataset || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_dataset->displayText(index.row(), index.column());
    case Qt::EditRole:
    case RawValueRole:
        // Edit and raw roles give the stored value, while the display role gives the formatted
        // text.
        return m_dataset->value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (isNumericType(m_dataset->field(index.column()).type))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (!m_dataset || section < 0 || section >= m_columns)
            return {};
        if (role == Qt::DisplayRole)
            return m_dataset->field(section).name;
        return {};
    }
    if (section < 0 || section >= m_rows)
        return {};
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // There is no ItemIsEditable, so views cannot edit cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> DatasetModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    // Publishes RawValueRole under the name "rawValue" for views that look roles up by name.
    names.insert(RawValueRole, QByteArrayLiteral("rawValue"));
    return names;
}

void DatasetModel::onDataReset()
{
    // A removal still open is closed first, so the begin/end calls stay paired before the reset
    // starts.
    if (m_removing) {
        m_removing = false;
        endRemoveRows();
    }
    beginResetModel();
    takeSizes();
    endResetModel();
}

void DatasetModel::onRowChanged(int row)
{
    if (row < 0 || row >= m_rows || m_columns == 0)
        return;
    // A changed row is reported as changed in every column.
    emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

void DatasetModel::onRowsInserted(int first, int last)
{
    // Only appends and inserts that fit the rows the views know; anything else is a reset.
    if (first < 0 || last < first || first > m_rows || !m_dataset ||
        m_rows + (last - first + 1) != m_dataset->RecordCount()) {
        // For example, with 5 rows cached and 7 in the dataset, inserting 5..6 appends (5 + 2 =
        // 7), but 6..7 would leave a gap and resets.
        onDataReset();
        return;
    }
    beginInsertRows(QModelIndex(), first, last);
    m_rows += last - first + 1;
    endInsertRows();
}

void DatasetModel::onRowsAboutToBeRemoved(int first, int last)
{
    if (m_removing || first < 0 || last < first || last >= m_rows)
        return; // onRowsRemoved falls back to a reset
    beginRemoveRows(QModelIndex(), first, last);
    m_removing = true;
}

void DatasetModel::onRowsRemoved(int first, int last)
{
    if (!m_removing) {
        onDataReset();
        return;
    }
    m_removing = false;
    // For example, removing 2..4 from 10 cached rows leaves 7, which is then checked against the
    // dataset.
    m_rows -= last - first + 1;
    endRemoveRows();
    // If the dataset's count still disagrees, the views are resynchronised by a reset.
    if (m_dataset && m_rows != m_dataset->RecordCount())
        onDataReset();
}

void DatasetModel::onDisplayFormatChanged(int field)
{
    // A format change alters only the shown text, so only DisplayRole of that one column is
    // reported.
    if (field < 0 || field >= m_columns || m_rows == 0)
        return;
    emit dataChanged(index(0, field), index(m_rows - 1, field), {Qt::DisplayRole});
}

void DatasetModel::onDatasetDestroyed()
{
    beginResetModel();
    m_removing = false;
    // The sender is being destroyed, so the handles are only forgotten, not disconnected.
    m_connections.clear();
    m_dataset = nullptr;
    takeSizes();
    endResetModel();
}

} // namespace dorava
