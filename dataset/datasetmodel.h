#pragma once
// DatasetModel: a read-only table model over a LocalDataset, the bridge between the client's
// datasets and Qt's item views (one column per field, one row per record).
//
// - DisplayRole: the cell's displayText (display format, locale); EditRole and RawValueRole:
//   the stored value (LocalDataset::value, invalid for null). Numeric fields align right.
// - Horizontal header: the field name. Vertical header: the row number from 1.
// - The model follows the dataset's signals: dataReset -> one model reset, rowChanged ->
//   dataChanged of that row, rowsInserted/rowsAboutToBeRemoved/rowsRemoved -> the same for the
//   model, displayFormatChanged -> dataChanged of that column. A wholesale fill or a change made
//   while the dataset's controls are disabled therefore costs one reset, never one signal per row.
// - setDataset(nullptr) detaches (the grid is detached while a background load fills the
//   dataset on a worker thread); attaching again shows the dataset as it is then. Attach only a
//   dataset that is used on the model's thread.

#include "dataset/localdataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>

namespace dorava {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        // The stored value of a cell, as LocalDataset::value gives it (invalid for null).
        RawValueRole = Qt::UserRole + 1,
    };

    explicit DatasetModel(QObject *parent = nullptr);
    explicit DatasetModel(LocalDataset *dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    // Attaches `dataset` (nullptr detaches) with exactly one model reset.
    void setDataset(LocalDataset *dataset);
    LocalDataset *dataset() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void onDataReset();
    void onRowChanged(int row);
    void onRowsInserted(int first, int last);
    void onRowsAboutToBeRemoved(int first, int last);
    void onRowsRemoved(int first, int last);
    void onDisplayFormatChanged(int field);
    void onDatasetDestroyed();
    void disconnectDataset();
    void takeSizes();

    QPointer<LocalDataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    // The shape the views were last told about. The dataset reports changes after making them,
    // so the model answers with these counts until it has announced the change itself.
    int m_rows = 0;
    int m_columns = 0;
    bool m_removing = false; // between rowsAboutToBeRemoved and rowsRemoved
};

} // namespace dorava
