#pragma once
// Private to grid/: draws DataGrid's cells (text with the search highlight, value-list pictures,
// check boxes, rich text, custom-drawn columns, group rows and group footers) and gives the row
// heights, measured per row when the grid grows rows to their text.

#include <QStyledItemDelegate>

namespace dorava {

class DataGrid;
struct GridColumn;

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid);

    bool showFocusRect = true;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // While the grid has the keyboard focus its current row is outlined, so the focus can be
    // seen (the row's selection colour alone looks the same with and without it).
    void paintRowFocus(QPainter *p, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const;
    // A group row or a group footer: one line of text across the row.
    void paintGroupBand(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                        const QColor &fill, const QFont &font, Qt::Alignment alignment) const;
    void paintCustomCell(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                         const GridColumn &c, int row, bool selected) const;
    void paintValueListIcon(QPainter *p, const QRect &r, const QModelIndex &index,
                            const GridColumn &c) const;
    void paintCheckBox(QPainter *p, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const;
    void paintText(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                   const GridColumn &c, int row, bool selected) const;
    void paintRichText(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                       const GridColumn &c, bool selected) const;

    DataGrid *grid_;
};

} // namespace dorava
