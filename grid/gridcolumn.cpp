/*
 * Supplies ready-made value lists, a second colour set and the builders of column definitions.
 * Each value list pairs a cell value with a description and an SVG resource path, where an empty
 * path means no picture. GridDrawCell's helpers let a custom draw hook read its row from the
 * dataset and pick the fill the grid itself would use. The column builders start from
 * GridColumn::field or set the members directly. wrapped and centred return changed copies, so
 * they chain onto any builder.
 */
#include "grid/gridcolumn.h"

#include "dataset/localdataset.h"

namespace dorava {

QList<ValueListItem> durumValueList()
{
    // Values 0 to 5 in order, each with its own icon resource.
    return {
        {0, QStringLiteral("Yok"), QStringLiteral(":/grid/icons/durum0.svg")},
        {1, QStringLiteral("Var"), QStringLiteral(":/grid/icons/durum1.svg")},
        {2, QStringLiteral("Telefon Açınız"), QStringLiteral(":/grid/icons/durum2.svg")},
        {3, QStringLiteral("Yolda"), QStringLiteral(":/grid/icons/durum3.svg")},
        {4, QStringLiteral("Özel Sipariş"), QStringLiteral(":/grid/icons/durum4.svg")},
        {5, QStringLiteral("Tedarik Sürecinde"), QStringLiteral(":/grid/icons/durum5.svg")},
    };
}

QList<ValueListItem> evetHayirValueList(bool iconForNo)
{
    return {
        {1, QStringLiteral("Evet"), QStringLiteral(":/grid/icons/evet.svg")},
        {0, QStringLiteral("Hayır"),
         iconForNo ? QStringLiteral(":/grid/icons/hayir.svg") : QString()},
    };
}

QList<ValueListItem> resimValueList()
{
    return {
        {1, QStringLiteral("Var"), QStringLiteral(":/grid/icons/resim.svg")},
        {0, QStringLiteral("Yok"), QString()},
    };
}

GridStyle GridStyle::vs2010()
{
    // Members not set here (text, searchHighlight, focus) keep their defaults from GridStyle.
    GridStyle s;
    s.contentOdd = QColor(255, 255, 255);
    s.contentEven = QColor(233, 238, 247);
    s.selection = QColor(255, 227, 149);
    s.selectionText = QColor(0, 0, 0);
    s.gridLine = QColor(143, 170, 220);
    s.header = QColor(214, 223, 239);
    s.headerText = QColor(21, 66, 139);
    s.groupRow = QColor(221, 231, 246);
    s.footer = QColor(214, 223, 239);
    return s;
}

QVariant GridDrawCell::value(QStringView field) const
{
    // A cell handed over without a dataset yields an invalid value instead of a lookup.
    if (!dataset)
        return {};
    const int f = dataset->fieldIndex(field);
    return f >= 0 ? dataset->value(sourceRow, f) : QVariant();
}

double GridDrawCell::number(QStringView field) const
{
    if (!dataset)
        return 0;
    const int f = dataset->fieldIndex(field);
    // An unknown field and a real zero both give 0; a caller that must tell them apart should use
    // value().
    return f >= 0 ? dataset->number(sourceRow, f) : 0;
}

QColor GridDrawCell::background() const
{
    // A null style pointer falls back to the default colours.
    const GridStyle s = style ? *style : GridStyle();
    if (selected)
        return s.selection;
    // visualIndex 0 is the first row, so indices 0, 2, 4 get contentOdd and 1, 3, 5 get
    // contentEven, matching the delegate's own fill.
    return visualIndex % 2 == 0 ? s.contentOdd : s.contentEven;
}

GridColumn GridColumn::field(const QString &fieldName, const QString &caption, int weight,
                             ColumnVisibility visibility)
{
    GridColumn c;
    // Name and field name are the same, so a bound column is found by its field name.
    c.name = fieldName;
    c.fieldName = fieldName;
    c.caption = caption;
    c.weight = weight;
    c.visibility = visibility;
    return c;
}

GridColumn GridColumn::number(const QString &fieldName, const QString &caption, int weight,
                              ColumnVisibility visibility)
{
    // Reuses field so that only the alignment differs.
    GridColumn c = field(fieldName, caption, weight, visibility);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

GridColumn GridColumn::icons(const QString &fieldName, const QString &caption, int weight,
                             const QList<ValueListItem> &list, ColumnVisibility visibility)
{
    GridColumn c = field(fieldName, caption, weight, visibility);
    c.presentation = ColumnPresentation::ValueList;
    c.valueList = list;
    c.alignment = Qt::AlignCenter;
    return c;
}

GridColumn GridColumn::unbound(const QString &name, const QString &caption, int weight,
                               GridDrawFunction draw, GridTextFunction text)
{
    GridColumn c;
    // fieldName stays empty, which is what isUnbound tests.
    c.name = name;
    c.caption = caption;
    c.weight = weight;
    c.draw = std::move(draw);
    c.text = std::move(text);
    // Without a text function the column has no text to list, so it gets no filter button.
    c.filterable = bool(c.text);
    return c;
}

GridColumn GridColumn::wrapped() const
{
    // Works on a copy; e.g. GridColumn::number(...).centred().wrapped() changes only the returned
    // column.
    GridColumn c = *this;
    c.wordWrap = true;
    return c;
}

GridColumn GridColumn::centred() const
{
    GridColumn c = *this;
    c.alignment = Qt::AlignCenter;
    return c;
}

} // namespace dorava
