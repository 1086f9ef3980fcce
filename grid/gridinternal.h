#pragma once
// Private to grid/: small things the data grid's parts share (the column drag format, cell
// margins, search folding, value-list pictures, the view's style without a focus frame).

#include <QPixmap>
#include <QProxyStyle>
#include <QString>

namespace dorava {

// What a header dragged onto the group panel carries: the column's name.
inline constexpr const char *kColumnMime = "application/x-dorava-grid-column";
// Space between a cell's border and its text.
inline constexpr int kCellMargin = 4;
// Size of the filter button drawn in a header section.
inline constexpr int kFilterGlyph = 12;

// Case-insensitive comparison that treats the Turkish I's alike (a user typing "i" finds
// "İ", "I" and "ı" too).
QString foldForSearch(QStringView s);

// The SVG at `path` drawn into a `size` x `size` pixmap (transparent when it cannot be read);
// cached per path and size.
QPixmap iconPixmap(const QString &path, int size);

// The view draws its own focus frame (or none): the platform style's frame over the current row
// would tint the row and the search highlight.
class NoFocusFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};

} // namespace dorava
