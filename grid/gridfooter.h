#pragma once
// Private to grid/: the footer row under DataGrid's rows, with the summaries under their columns.

#include <QWidget>

namespace dorava {

class DataGrid;

class GridFooter : public QWidget {
public:
    explicit GridFooter(DataGrid *grid);

    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 10); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *grid_;
};

} // namespace dorava
