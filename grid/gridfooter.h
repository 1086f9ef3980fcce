#pragma once
// Private to grid/: the footer row under DataGrid's rows, with the summaries under their columns.
// Assistive technology reads it as a footer whose name is its summaries in words ("116 satır,
// Tutar toplamı: 1.234,00"), told again whenever they change.

#include <QWidget>

namespace dorava {

class DataGrid;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid);

    QSize sizeHint() const override { return QSize(100, fontMetrics().height() + 10); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The summaries of the visible columns, in their order, as a screen reader says them.
    QString readableText() const;
    // Repaints and tells assistive technology that the summaries changed.
    void summariesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *grid_;
};

} // namespace dorava
