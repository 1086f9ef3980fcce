#pragma once
// Private to grid/: the header row of DataGrid. It draws the captions, the sort arrow and a filter
// button per section, opens the filter drop-down and, while the group panel is shown, lets a
// section be dragged onto it.

#include <QHeaderView>

namespace dorava {

class DataGrid;

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(DataGrid *grid);

    int fixedHeight = 0;      // > 0 overrides the height the style would give
    bool dragToGroup = false; // sections can be dragged onto the group panel

    QSize sizeHint() const override;

    // Where the filter button of the section at `section` (viewport coordinates) is drawn.
    QRect filterGlyphRect(const QRect &section) const;
    bool hasFilterButton(int logical) const;

protected:
    void paintSection(QPainter *p, const QRect &rect, int logical) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DataGrid *grid_;
    int pressSection_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
};

} // namespace dorava
