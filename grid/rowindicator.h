#pragma once
// Private to grid/: the narrow column left of DataGrid's rows that marks the focused row.

#include <QWidget>

namespace dorava {

class DataGrid;

class RowIndicator : public QWidget {
public:
    explicit RowIndicator(DataGrid *grid);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *grid_;
};

} // namespace dorava
