#pragma once
// Private to grid/: the band above DataGrid that takes dragged headers to group by them and shows
// a chip per grouping column, a click on which ungroups it.

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace dorava {

class DataGrid;

class GroupPanel : public QWidget {
public:
    explicit GroupPanel(DataGrid *grid);

    // Rebuilds the chips from the grid's grouping columns.
    void refresh();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DataGrid *grid_;
    QHBoxLayout *layout_;
    QLabel *hint_;
    QList<QToolButton *> chips_;
};

} // namespace dorava
