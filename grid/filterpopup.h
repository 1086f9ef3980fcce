#pragma once
// Private to grid/: the filter drop-down of a DataGrid column: its distinct values with check
// boxes under "(Tümü)"; every tick filters the grid at once. Deletes itself when closed.

#include <QFrame>

class QListWidget;
class QListWidgetItem;

namespace dorava {

class DataGrid;

class FilterPopup : public QFrame {
public:
    FilterPopup(DataGrid *grid, int column);

private:
    // Sets "(Tümü)" from the values: ticked, unticked or partly.
    void syncAll();
    void onItemChanged(QListWidgetItem *item);

    DataGrid *grid_;
    int column_;
    QListWidget *list_;
};

} // namespace dorava
