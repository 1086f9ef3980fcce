#pragma once
// Column definitions of the data grid: what a window configures in code for each column.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QPainter;

namespace dorava {

class LocalDataset;

// One entry of a value list: the cell's value, the description shown as tooltip (and used by
// the filter and the export), and the picture drawn instead of the value (a resource path of an
// SVG; empty draws nothing).
struct ValueListItem {
    QVariant value;
    QString description;
    QString icon;
};

// Availability codes 0..5 with their descriptions and icons.
QList<ValueListItem> durumValueList();
// 0 "Hayır" / 1 "Evet" with no / yes icons; `iconForNo` false draws nothing for 0.
QList<ValueListItem> evetHayirValueList(bool iconForNo = true);
// Picture flag: 1 "Var" with a picture icon, 0 "Yok" with nothing.
QList<ValueListItem> resimValueList();

// The colours of the grid's current style, handed to custom drawing.
struct GridStyle {
    QColor contentOdd{255, 255, 255};
    QColor contentEven{240, 245, 252};
    QColor selection{51, 153, 255};
    QColor selectionText{255, 255, 255};
    QColor text{0, 0, 0};
    QColor gridLine{208, 215, 229};
    QColor header{235, 240, 248};
    QColor headerText{30, 40, 60};
    QColor groupRow{225, 232, 245};
    QColor footer{235, 240, 248};
    QColor searchHighlight{255, 210, 80};
    QColor focus{240, 138, 36}; // the outline of the focused row while the grid has the focus
    static GridStyle vs2010();
};

// What a custom-drawn cell gets: where to draw, the row's values and the state colours.
struct GridDrawCell {
    QRect rect;
    const LocalDataset *dataset = nullptr;
    int sourceRow = -1;  // the row of the dataset
    int visualIndex = 0; // position of the row in the view (odd/even by this)
    bool selected = false;
    const GridStyle *style = nullptr;
    QFont font;

    // The row's value of `field` (invalid when the field does not exist).
    QVariant value(QStringView field) const;
    double number(QStringView field) const;
    // The fill colour this cell would get from the grid: selection, odd or even.
    QColor background() const;
};

using GridDrawFunction = std::function<void(QPainter &painter, const GridDrawCell &cell)>;
// Text of an unbound column for search, filter and export.
using GridTextFunction = std::function<QString(const LocalDataset &dataset, int sourceRow)>;
// A picture a rich-text cell names (`src` as the text writes it, relative or not); a null image
// draws nothing.
using GridImageFunction = std::function<QImage(const QString &src)>;

// Whether a column is shown and whether the column chooser lists it (the user shows and hides
// the listed ones there).
enum class ColumnVisibility {
    Shown,       // visible; the chooser offers it
    Hidden,      // invisible; the chooser offers it
    NotOffered,  // invisible and left out of the chooser
    AlwaysShown, // visible and left out of the chooser, so the user cannot hide it
};

enum class ColumnPresentation {
    Text,
    ValueList, // the picture of the value list, description as tooltip
    CheckBox,  // 1 / true ticked, anything else not
    RichText,  // the text is HTML (fonts, colours, links, pictures), word-wrapped
};

struct GridColumn {
    QString name;      // how code refers to the column: the field name, or the unbound
                       // column's own name
    QString fieldName; // empty for an unbound column
    QString caption;   // empty: the header shows the field name
    int weight = 1;    // share in the proportional fitting; 0 gets no share
    ColumnVisibility visibility = ColumnVisibility::Shown;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    std::optional<QFont> font;
    QString displayFormat; // FormatFloat pattern; empty: the dataset's own display text
    ColumnPresentation presentation = ColumnPresentation::Text;
    QList<ValueListItem> valueList;
    bool filterable = true; // filter button in the header
    GridDrawFunction draw;  // unbound column: draws the cell
    GridTextFunction text;  // unbound column: text for search, filter and export
    // Rich text: where its pictures (and background pictures) come from. Without it no picture
    // is loaded at all, so a text from the server can never make the grid read a local file.
    GridImageFunction image;

    // Convenience constructors for the common kinds.
    static GridColumn field(const QString &fieldName, const QString &caption, int weight,
                            ColumnVisibility visibility = ColumnVisibility::Shown);
    // A field column aligned right, as every quantity and money column of the program.
    static GridColumn number(const QString &fieldName, const QString &caption, int weight,
                             ColumnVisibility visibility = ColumnVisibility::Shown);
    static GridColumn icons(const QString &fieldName, const QString &caption, int weight,
                            const QList<ValueListItem> &list,
                            ColumnVisibility visibility = ColumnVisibility::Shown);
    static GridColumn unbound(const QString &name, const QString &caption, int weight,
                              GridDrawFunction draw, GridTextFunction text = {});

    // Chainable changes for the column tables: the text wraps within the cell; the content sits
    // in the middle of the cell, both ways.
    GridColumn wrapped() const;
    GridColumn centred() const;

    // Wanted on screen (a grouping column leaves the rows anyway: DataGrid::isColumnVisible
    // tells what the grid shows).
    bool visible() const
    {
        return visibility == ColumnVisibility::Shown || visibility == ColumnVisibility::AlwaysShown;
    }
    // Listed in the column chooser.
    bool offered() const
    {
        return visibility == ColumnVisibility::Shown || visibility == ColumnVisibility::Hidden;
    }
    // The text the header shows.
    QString headerText() const { return caption.isEmpty() ? fieldName : caption; }
    bool isUnbound() const { return fieldName.isEmpty(); }
};

enum class SummaryKind { Count, Sum };

// A footer (or group footer) summary under a column.
struct GridSummary {
    QString column; // field name of the column the summary stands under (and sums)
    SummaryKind kind = SummaryKind::Sum;
    QString format; // empty: counts plain, sums with the money format "#,###,##0.00"
};

} // namespace dorava
