// The data grid: fitting, column chooser, filter and footer, search, sorting, grouping, the busy
// state, custom drawing and the export read back with libfreexl.

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridhelpers.h"
#include "grid/gridmodel.h"
#include "session/formats.h"
#include "tests/grid/gridfixture.h"
#include "tests/support/zonescope.h"
#include "tests/xls/freexlreader.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace dorava;
using dorava::test::FreeXlReader;
using dorava::test::ZoneScope;

namespace {

// Counts paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returns false, so the paint event still reaches the widget; the filter only counts it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Three visible weighted columns and some hidden ones, for the fitting arithmetic.
QList<GridColumn> basketColumns()
{
    // Visible weights add up to 4 (1 + 1 + 2); STOK_STOKNO carries weight 3 but is NotOffered and
    // hidden, so fitting has to leave it out.
    return {GridColumn::field(QStringLiteral("OEM1"), QStringLiteral("Oem1"), 1),
            GridColumn::field(QStringLiteral("ADI"), QStringLiteral("Açıklama"), 1),
            GridColumn::field(QStringLiteral("STOK_STOKNO"), QString(), 3,
                              ColumnVisibility::NotOffered),
            GridColumn::field(QStringLiteral("MARKA"), QStringLiteral("Marka"), 2)};
}

// Each character goes as a key event with Key_unknown and the character as its text, so letters
// such as "ş" with no Qt key code still reach the grid's incremental search.
void sendText(QWidget *w, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

// Widget tests of DataGrid on the fixture's generated stock data; most build the grid with
// stockGrid, some show it and read pixels from grabbed images, and the export tests read written
// .xls files back.
class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void proportionalFitting_data();
    void proportionalFitting();
    void screenRuleChoosesBestFitOnNarrowScreens();
    void columnChooserOffersOnlyOfferedColumns();
    void visibilityChanges_data();
    void visibilityChanges();
    void filterCombinesColumnsAndFooterFollows();
    void filterDropDownAppliesTicks();
    void incrementalSearchJumpsAndHighlights();
    void sortingByHeaderAndSwitchingItOff();
    void dateTimesOnClockChanges();
    void groupingWithGroupFooters();
    void dropOnGroupPanelGroups();
    void headerAndRowHeights();
    void autoRowHeightFitsRichText();
    void richTextPicturesOnlyFromTheColumn();
    void busyStateDetachesWithoutSignalsOrPaints();
    void customDrawGetsRowValuesAndColours();
    void focusedRowIsReported();
    void exportWritesWhatTheGridShows();
    void exportFileNameRule_data();
    void exportFileNameRule();
    void exportCancelAndErrors();
};

// The unit is the width left after a margin, divided by the sum of the visible weights and rounded
// down; the rows fit a 30-pixel margin, e.g. (1030 − 30) / 4 = 250 and (1000 − 30) / 4 = 242.5,
// which becomes 242.
void TestDataGrid::proportionalFitting_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("weights"); // of OEM1, ADI, MARKA
    QTest::addColumn<int>("unit");
    QTest::newRow("1030 px, weights 1 1 2") << 1030 << QList<int>{1, 1, 2} << 250;
    QTest::newRow("remainder dropped") << 1000 << QList<int>{1, 1, 2} << 242;
    // A zero weight drops out of the sum: (530 − 30) / 2 = 250 for each weighted column, and the
    // zero-weight column gets 0.
    QTest::newRow("weight 0 gets nothing") << 530 << QList<int>{0, 1, 1} << 250;
    // Less width than the margin gives a unit of 0 rather than a negative width.
    QTest::newRow("narrower than the margin") << 20 << QList<int>{1, 1, 1} << 0;
}

void TestDataGrid::proportionalFitting()
{
    QFETCH(int, width);
    QFETCH(QList<int>, weights);
    QFETCH(int, unit);
    LocalDataset ds;
    test::fillStock(ds, 5);
    DataGrid grid;
    QList<GridColumn> cols = basketColumns();
    cols[0].weight = weights[0];
    cols[1].weight = weights[1];
    cols[3].weight = weights[2];
    grid.setColumns(cols);
    grid.setDataset(&ds);
    grid.setColumnWidth(2, 77); // hidden: neither counted nor changed
    // A 1920-pixel screen is wide, so the screen rule picks proportional fitting here.
    KolonlariSigdir(grid, width, true, 1920);
    QCOMPARE(grid.columnWidth(0), weights[0] * unit);
    QCOMPARE(grid.columnWidth(1), weights[1] * unit);
    QCOMPARE(grid.columnWidth(3), weights[2] * unit);
    // Showing the hidden column afterwards reveals the 77 pixels set before the fit, untouched.
    grid.setColumnVisible(2, true);
    QCOMPARE(grid.columnWidth(2), 77);
    grid.setColumnVisible(2, false);
    // fitProportional returns the unit it used, the same one KolonlariSigdir applied above.
    QCOMPARE(grid.fitProportional(width), unit);
}

void TestDataGrid::screenRuleChoosesBestFitOnNarrowScreens()
{
    LocalDataset ds;
    test::fillStock(ds, 50);
    DataGrid grid;
    grid.setColumns(basketColumns());
    grid.setDataset(&ds);

    // 1153 is wide: proportional.
    KolonlariSigdir(grid, 1030, true, 1153);
    QCOMPARE(grid.columnWidth(1), 250);
    QCOMPARE(grid.columnWidth(3), 500);

    // 1152 is narrow: best fit, widths follow the content.
    KolonlariSigdir(grid, 1030, true, 1152);
    // Best fit measures with the view's font; among 50 rows the longest ADI text is row 48's,
    // since only rows divisible by 4 get the longer "Şanzıman dişlisi" prefix.
    const QFontMetrics fm(grid.view()->font());
    const int longest = fm.horizontalAdvance(QStringLiteral("Şanzıman dişlisi 48"));
    // Up to 40 pixels of padding over the text width is allowed.
    QVERIFY2(grid.columnWidth(1) >= longest && grid.columnWidth(1) < longest + 40,
             qPrintable(QString::number(grid.columnWidth(1))));
    // MARKA's short values give it less than the 250 pixels it had from the proportional fit.
    QVERIFY(grid.columnWidth(3) < 250);

    // Without the screen rule the width of the screen does not matter.
    KolonlariSigdir(grid, 1030, false, 800);
    QCOMPARE(grid.columnWidth(0), 250);

    // All visible weights 0: widths stay.
    QList<GridColumn> zero = basketColumns();
    for (GridColumn &c : zero)
        c.weight = 0;
    grid.setColumns(zero);
    // With every weight at 0 there is nothing to divide by, and the fit leaves the manual width of
    // 123 alone.
    grid.setColumnWidth(0, 123);
    KolonlariSigdir(grid, 1030, true, 1920);
    QCOMPARE(grid.columnWidth(0), 123);
}

void TestDataGrid::columnChooserOffersOnlyOfferedColumns()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 3);
    // The caller owns the menu the grid creates.
    std::unique_ptr<QMenu> menu(grid.createColumnChooserMenu());
    QStringList texts;
    QAction *tarih = nullptr;
    for (QAction *a : menu->actions()) {
        texts << a->text();
        QVERIFY(a->isCheckable());
        if (a->text() == QStringLiteral("Tarih"))
            tarih = a;
    }
    // STOK_STOKNO and DPKOD are hidden and not offered; hidden offered columns are listed.
    QCOMPARE(texts, (QStringList{QStringLiteral("Durum"), QStringLiteral("Oem1"),
                                 QStringLiteral("Açıklama"), QStringLiteral("Marka"),
                                 QStringLiteral("Miktar"), QStringLiteral("Liste Fiyatı"),
                                 QStringLiteral("Tarih"), QStringLiteral("Yeni"),
                                 QStringLiteral("Fiyat Bilgisi")}));
    QVERIFY(tarih && !tarih->isChecked());
    const int tarihColumn = grid.columnIndex(u"TARIH");
    QVERIFY(!grid.isColumnVisible(tarihColumn));
    // Ticking the menu action shows the column at once, with no further call.
    tarih->setChecked(true);
    QVERIFY(grid.isColumnVisible(tarihColumn));

    // A column taken out of the offer later disappears from the chooser too.
    grid.setColumnOffered(u"MARKA", false);
    // The menu is a snapshot, so it is built again to see the new offer.
    menu.reset(grid.createColumnChooserMenu());
    for (QAction *a : menu->actions())
        QVERIFY(a->text() != QStringLiteral("Marka"));
    // A caption left empty shows the field name in the header.
    QCOMPARE(grid.model()->headerData(grid.columnIndex(u"DPKOD"), Qt::Horizontal).toString(),
             QStringLiteral("DPKOD"));
}

// Each way of changing a column's visibility, from each starting kind: what the grid then
// shows, what the chooser lists, and whether the change is announced (only when the column
// appears or disappears).
void TestDataGrid::visibilityChanges_data()
{
    using V = ColumnVisibility;
    QTest::addColumn<V>("from");
    QTest::addColumn<QString>("change");
    QTest::addColumn<V>("to");
    // The spy expects either no signal or exactly one signal carrying (column 3, visible flag).
    QTest::addColumn<int>("announced"); // -1 none, else the visible flag announced

    const QList<std::pair<const char *, V>> kinds = {{"Shown", V::Shown},
                                                     {"Hidden", V::Hidden},
                                                     {"NotOffered", V::NotOffered},
                                                     {"AlwaysShown", V::AlwaysShown}};
    const auto visible = [](V v) { return v == V::Shown || v == V::AlwaysShown; };
    // All 16 pairs of kinds set directly: the signal comes only when being visible changes, e.g.
    // Hidden to Shown announces 1, while Shown to AlwaysShown announces nothing.
    for (const auto &[fromName, from] : kinds)
        for (const auto &[toName, to] : kinds)
            QTest::addRow("%s to %s", fromName, toName)
                << from << QString::fromLatin1(toName) << to
                << (visible(from) == visible(to) ? -1 : int(visible(to)));

    // Showing or hiding keeps the chooser's offer; offering keeps what is shown.
    QTest::newRow("show a not offered one") << V::NotOffered << "visible" << V::AlwaysShown << 1;
    QTest::newRow("hide a fixed one") << V::AlwaysShown << "invisible" << V::NotOffered << 0;
    QTest::newRow("show a hidden one") << V::Hidden << "visible" << V::Shown << 1;
    QTest::newRow("hide a shown one") << V::Shown << "invisible" << V::Hidden << 0;
    QTest::newRow("withdraw a shown one") << V::Shown << "not offered" << V::AlwaysShown << -1;
    QTest::newRow("withdraw a hidden one") << V::Hidden << "not offered" << V::NotOffered << -1;
    QTest::newRow("offer a not offered one") << V::NotOffered << "offered" << V::Hidden << -1;
}

void TestDataGrid::visibilityChanges()
{
    QFETCH(ColumnVisibility, from);
    QFETCH(QString, change);
    QFETCH(ColumnVisibility, to);
    QFETCH(int, announced);
    QList<GridColumn> cols = basketColumns();
    // Only MARKA, column 3, starts in the kind under test.
    cols[3].visibility = from;
    DataGrid grid;
    grid.setColumns(cols);
    QSignalSpy spy(&grid, &DataGrid::columnVisibilityChanged);

    const QHash<QString, ColumnVisibility> kinds = {
        {QStringLiteral("Shown"), ColumnVisibility::Shown},
        {QStringLiteral("Hidden"), ColumnVisibility::Hidden},
        {QStringLiteral("NotOffered"), ColumnVisibility::NotOffered},
        {QStringLiteral("AlwaysShown"), ColumnVisibility::AlwaysShown}};
    // A change that names a kind sets it directly; "visible" or "invisible" goes through
    // setColumnVisible; anything else goes through setColumnOffered. The lower-case "marka" still
    // finds MARKA.
    if (kinds.contains(change))
        grid.setColumnVisibility(u"marka", kinds.value(change));
    else if (change.endsWith(QLatin1String("visible")))
        grid.setColumnVisible(u"marka", change == QLatin1String("visible"));
    else
        grid.setColumnOffered(u"marka", change == QLatin1String("offered"));

    const GridColumn &marka = grid.column(3);
    QCOMPARE(marka.visibility, to);
    const bool shown = to == ColumnVisibility::Shown || to == ColumnVisibility::AlwaysShown;
    QCOMPARE(grid.isColumnVisible(3), shown);
    QCOMPARE(grid.visibleColumns().contains(3), shown);
    std::unique_ptr<QMenu> menu(grid.createColumnChooserMenu());
    QAction *offer = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Marka"))
            offer = a;
    // Only Shown and Hidden are offered, so only they appear in the chooser, checked when shown.
    QCOMPARE(offer != nullptr, to == ColumnVisibility::Shown || to == ColumnVisibility::Hidden);
    if (offer)
        QCOMPARE(offer->isChecked(), shown);
    QCOMPARE(spy.size(), announced < 0 ? 0 : 1);
    if (announced >= 0)
        QCOMPARE(spy.first(), (QVariantList{3, bool(announced)}));

    // A name the grid does not have changes nothing.
    grid.setColumnVisibility(u"YOK", ColumnVisibility::Hidden);
    QCOMPARE(grid.column(3).visibility, to);
}

void TestDataGrid::filterCombinesColumnsAndFooterFollows()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 600);
    grid.setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}},
                             {QStringLiteral("FIYAT"), SummaryKind::Sum, {}},
                             {QStringLiteral("MIKTAR"), SummaryKind::Sum, {}}});

    // Recomputes the expected count and sums from the generator's formulas for every kept row:
    // FIYAT is 10.5 + r and MIKTAR is r % 10 + 1.
    auto expected = [&](auto keep) {
        int count = 0;
        double fiyat = 0, miktar = 0;
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (keep(r)) {
                ++count;
                fiyat += 10.5 + r;
                miktar += r % 10 + 1;
            }
        return std::make_tuple(count, fiyat, miktar);
    };
    auto check = [&](auto keep) {
        const auto [count, fiyat, miktar] = expected(keep);
        QCOMPARE(grid.displayRowCount(), count);
        QCOMPARE(grid.footerText(u"OEM1"), QString::number(count));
        QCOMPARE(grid.footerText(u"FIYAT"), FormatFloat(kMoneyFormat, fiyat));
        QCOMPARE(grid.footerText(u"MIKTAR"), FormatFloat(kMoneyFormat, miktar));
    };
    check([](int) { return true; });
    // ADI has no footer summary, so its footer text is empty.
    QCOMPARE(grid.footerText(u"ADI"), QString());

    grid.setColumnFilter(u"MARKA", {QStringLiteral("BOSCH"), QStringLiteral("Şahin")});
    // BOSCH and Şahin are brands 0 and 4 of six, so rows with r % 6 of 0 or 4 remain; values
    // within one column are ORed.
    check([](int r) { return r % 6 == 0 || r % 6 == 4; });
    // The other column's drop-down offers only what the first filter lets through; value-list
    // columns offer their descriptions.
    QCOMPARE(grid.distinctValues(u"DURUM"),
             (QStringList{QStringLiteral("Özel Sipariş"), QStringLiteral("Yok")}));
    grid.setColumnFilter(u"DURUM", {QStringLiteral("Yok")});
    check([](int r) { return r % 6 == 0; });
    // Filters on different columns AND together: MIKTAR "1" needs r % 10 == 0, which leaves rows
    // 0, 30, 60 and so on out of 600.
    grid.setColumnFilter(u"MIKTAR", {QStringLiteral("1")});
    check([](int r) { return r % 6 == 0 && r % 10 == 0; });
    QVERIFY(grid.isFiltered());

    grid.clearFilter();
    QVERIFY(!grid.isFiltered());
    check([](int) { return true; });
}

void TestDataGrid::filterDropDownAppliesTicks()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 60);
    QVERIFY(test::showGrid(grid, {900, 400}));

    const int marka = grid.columnIndex(u"MARKA");
    // A QPointer, so the test sees null if the popup deletes itself.
    QPointer<QWidget> popup = grid.showFilterPopup(marka);
    QVERIFY(popup);
    auto *list = popup->findChild<QListWidget *>(QStringLiteral("filtreListesi"));
    QVERIFY(list);
    QCOMPARE(list->item(0)->text(), QStringLiteral("(Tümü)"));
    // Sorted the Turkish way: Ç after B, Ş after S, ı before V.
    QStringList shown;
    for (int i = 1; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, (QStringList{QStringLiteral("BOSCH"), QStringLiteral("ÇELİK"),
                                 QStringLiteral("ıspartalı"), QStringLiteral("SACHS"),
                                 QStringLiteral("Şahin"), QStringLiteral("Valeo")}));
    // Unticking "(Tümü)" unticks everything, and an empty selection filters nothing.
    list->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(grid.displayRowCount(), 60); // none ticked: no condition
    // Item 2 is ÇELİK, one brand of six, so 10 of the 60 rows remain.
    list->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(grid.displayRowCount(), 10);
    QCOMPARE(list->item(0)->checkState(), Qt::PartiallyChecked);
    QCOMPARE(grid.filterValues(u"MARKA"), QStringList{QStringLiteral("ÇELİK")});
    // Ticking "(Tümü)" again ticks every value, which is the same as having no filter.
    list->item(0)->setCheckState(Qt::Checked);
    QCOMPARE(grid.displayRowCount(), 60);
    QVERIFY(!grid.isFiltered());
    popup->close();
}

void TestDataGrid::incrementalSearchJumpsAndHighlights()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 40);
    QVERIFY(test::showGrid(grid, {900, 400}));
    QWidget *view = grid.view();
    view->setFocus();
    grid.setFocusedColumn(grid.columnIndex(u"ADI"));
    // The search starts from the focused row, so rows 0 to 1 come before the start point.
    grid.setFocusedRow(1);

    // From row 1 the next "Şanzıman" row is row 4 (every fourth row); typed in lower case.
    sendText(view, QStringLiteral("şan"));
    QCOMPARE(grid.focusedRow(), 4);
    QCOMPARE(grid.searchText(), QStringLiteral("şan"));
    // The highlight is painted in the search colour in the matched cell only.
    const QImage shot = grid.view()->viewport()->grab().toImage();
    auto highlighted = [&](int row) {
        // Column 2 is ADI (Açıklama) in the stock columns; the lambda counts pixels exactly in the
        // search colour inside that row's cell.
        const QRect cell = grid.view()->visualRect(grid.model()->indexOfSourceRow(row, 2));
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                n += shot.pixel(x, y) == grid.gridStyle().searchHighlight.rgb();
        return n;
    };
    QVERIFY2(highlighted(4) > 30, qPrintable(QString::number(highlighted(4))));
    // Row 8 also begins with "Şanzıman", but only the current match is highlighted.
    QCOMPARE(highlighted(8), 0);

    // A character that matches nothing is not taken.
    sendText(view, QStringLiteral("x"));
    QCOMPARE(grid.searchText(), QStringLiteral("şan"));
    QCOMPARE(grid.focusedRow(), 4);
    // More text narrows on: "Şanzıman dişlisi 2" first matches row 20.
    sendText(view, QStringLiteral("zıman dişlisi 2"));
    QCOMPARE(grid.focusedRow(), 20);
    // Backspace shortens the search text but does not move back to an earlier match.
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(grid.searchText(), QStringLiteral("şanzıman dişlisi "));
    QCOMPARE(grid.focusedRow(), 20);
    // Dotted and dotless I match alike: "FREN" typed with a capital I variant is not needed,
    // but "İ" finds "i".
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(grid.searchText(), QString());
    // After Escape the focus is still on row 20 and the search goes forward, so "Fren balatası 3"
    // at row 3 is passed over and row 30 is the first match.
    sendText(view, QStringLiteral("FREN BALATASİ 3"));
    QCOMPARE(grid.focusedRow(), 30);
    // Navigation ends the search; the next search starts from the new row and wraps around.
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(grid.searchText(), QString());
    QCOMPARE(grid.focusedRow(), 31);
    // No row from 32 to 39 starts with "Şanzıman dişlisi 0", so the search wraps to row 0.
    sendText(view, QStringLiteral("şanzıman dişlisi 0"));
    QCOMPARE(grid.focusedRow(), 0);
}

void TestDataGrid::sortingByHeaderAndSwitchingItOff()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 12);
    QVERIFY(test::showGrid(grid, {900, 300}));
    auto firstTexts = [&](int column, int n) {
        QStringList out;
        const QList<int> rows = grid.displayRows();
        for (int i = 0; i < n; ++i)
            out << grid.cellText(rows[i], column);
        return out;
    };
    const int marka = grid.columnIndex(u"MARKA");
    auto clickHeader = [&](int column) {
        // Clicks 10 pixels inside the section's left edge, at half the header height.
        const int x = grid.header()->sectionViewportPosition(column) + 10;
        QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {},
                          QPoint(x, grid.header()->height() / 2));
    };
    clickHeader(marka);
    // 12 rows hold each brand twice; the order is Turkish collation: Ç after B, dotless ı before
    // S, Ş after S.
    QCOMPARE(firstTexts(marka, 12),
             (QStringList{"BOSCH", "BOSCH", "ÇELİK", "ÇELİK", "ıspartalı", "ıspartalı", "SACHS",
                          "SACHS", "Şahin", "Şahin", "Valeo", "Valeo"}));
    // Equal keys keep the dataset's order.
    QCOMPARE(grid.displayRows().mid(0, 2), (QList<int>{0, 6}));
    // A second click on the same header reverses the order.
    clickHeader(marka);
    QCOMPARE(firstTexts(marka, 2), (QStringList{"Valeo", "Valeo"}));
    // Numbers sort as numbers.
    grid.sortBy(u"FIYAT", Qt::DescendingOrder);
    // FIYAT is 10.5 + r, so row 11 holds the largest price; as text, "21.5" would sort after
    // "110.5".
    QCOMPARE(grid.displayRows().first(), 11);

    grid.setSortingEnabled(false); // back to the server's order, and clicks do nothing
    QCOMPARE(grid.displayRows(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    clickHeader(marka);
    // With sorting off, a header click leaves the order as it is.
    QCOMPARE(grid.displayRows().first(), 0);
}

// São Paulo skipped the hour from midnight on 4 November 2018 and repeated the hour before
// midnight on 17 February 2018: the grid sorts, shows, filters and exports the wall clocks as the
// server sent them.
void TestDataGrid::dateTimesOnClockChanges()
{
    const ZoneScope zone("America/Sao_Paulo");
    QVERIFY2(zone.ok(), qPrintable(zone.problem()));
    // Proves the zone really took effect: local time 00:30 on that day does not exist.
    QVERIFY(!QDateTime(QDate(2018, 11, 4), QTime(0, 30)).isValid()); // skipped here
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    // The Turkish default locale gives the "d.MM.yyyy HH:mm:ss" text checked below.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    const std::pair<QDate, QTime> stamps[] = {
        {QDate(2018, 11, 4), QTime(1, 10)},  {QDate(2018, 11, 4), QTime(0, 30)},
        {QDate(2018, 11, 3), QTime(23, 30)}, {QDate(2018, 2, 17), QTime(23, 50)},
        {QDate(2018, 2, 17), QTime(23, 10)},
    };
    LocalDataset ds;
    ds.beginFill({{QStringLiteral("NO"), FieldType::Integer},
                  {QStringLiteral("ZAMAN"), FieldType::DateTime}},
                 5);
    for (int r = 0; r < 5; ++r) {
        ds.fillInteger(r, 0, r);
        ds.fillDateTime(r, 1, stamps[r].first, stamps[r].second);
    }
    ds.endFill();
    DataGrid grid;
    grid.setColumns({GridColumn::field(QStringLiteral("NO"), QStringLiteral("No"), 1),
                     GridColumn::field(QStringLiteral("ZAMAN"), QStringLiteral("Zaman"), 2)});
    grid.setDataset(&ds);
    const int zaman = grid.columnIndex(u"ZAMAN");

    grid.sortBy(u"ZAMAN");
    // Ascending by wall clock: the two February evening times, then 3 November 23:30, the skipped
    // 00:30, and 01:10.
    QCOMPARE(grid.displayRows(), (QList<int>{4, 3, 2, 1, 0}));
    QCOMPARE(grid.cellText(1, zaman), QStringLiteral("4.11.2018 00:30:00"));
    // The skipped time is shown as sent, and a filter on that text matches it.
    grid.setColumnFilter(u"ZAMAN", {QStringLiteral("4.11.2018 00:30:00")});
    QCOMPARE(grid.displayRows(), QList<int>{1});

    QTemporaryDir dir;
    // This ExcelKaydet overload takes a callable that supplies the file name in place of a dialog;
    // .dosya is the path that was written.
    const QString written =
        ExcelKaydet([&] { return dir.filePath(QStringLiteral("zaman.xls")); }, grid).dosya;
    FreeXlReader x(written);
    QVERIFY(x.ok() && x.select(0));
    // After the header and with only row 1 left by the filter, sheet cell (1, 1) is that row's
    // ZAMAN, stored as a date-time, not as text.
    QCOMPARE(x.cell(1, 1).kind, test::XlsCell::DateTime);
    QCOMPARE(x.text(1, 1), QStringLiteral("2018-11-04 00:30:00"));
}

void TestDataGrid::groupingWithGroupFooters()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 60);
    grid.setGroupPanelVisible(true);
    grid.setGroupFootersVisible(true);
    grid.setGroupSummaries({{QStringLiteral("FIYAT"), SummaryKind::Sum, {}},
                            {QStringLiteral("OEM1"), SummaryKind::Count, {}}});
    grid.setFooterSummaries({{QStringLiteral("FIYAT"), SummaryKind::Sum, {}}});
    QVERIFY(test::showGrid(grid, {900, 600}));

    grid.groupBy(u"MARKA");
    const int marka = grid.columnIndex(u"MARKA");
    // The grouped column is hidden from the columns and reappears when it is ungrouped.
    QVERIFY(!grid.isColumnVisible(marka)); // its values head the groups
    QVERIFY(grid.groupPanel()->findChild<QWidget *>(QStringLiteral("grup_MARKA")));
    QAbstractItemModel *m = grid.model();
    // Six brands give six top-level group rows.
    QCOMPARE(m->rowCount(), 6);
    const QModelIndex bosch = m->index(0, 0);
    // Each of the six brands covers 10 of the 60 rows.
    QCOMPARE(bosch.data().toString(), QStringLiteral("Marka : BOSCH (10)"));
    QCOMPARE(m->rowCount(bosch), 11); // ten rows and the group footer
    const int fiyat = grid.columnIndex(u"FIYAT");
    double sum = 0;
    // BOSCH rows are 0, 6, …, 54: 10 × 10.5 + 270 = 375.
    for (int r = 0; r < 60; r += 6)
        sum += 10.5 + r;
    const QModelIndex footer = m->index(10, fiyat, bosch);
    QCOMPARE(footer.data(GridModel::RowKindRole).toInt(), int(GridModel::RowKind::GroupFooter));
    QCOMPARE(footer.data().toString(), FormatFloat(kMoneyFormat, sum));
    QCOMPARE(m->index(10, grid.columnIndex(u"OEM1"), bosch).data().toString(),
             QStringLiteral("10"));
    // Inside a group, rows keep the dataset's order: the second BOSCH row is source row 6.
    QCOMPARE(grid.model()->sourceRow(m->index(1, 0, bosch)), 6);

    // Nested grouping; collapse all collapses every level.
    grid.groupBy(u"Y");
    const QModelIndex inner = m->index(0, 0, m->index(0, 0));
    // All BOSCH rows are even, and Y is r % 2, so the only inner group is "Hayır" with all 10
    // rows.
    QCOMPARE(inner.data().toString(), QStringLiteral("Yeni : Hayır (10)"));
    grid.collapseAll();
    QVERIFY(!grid.view()->isExpanded(m->index(0, 0)));
    QVERIFY(!grid.view()->isExpanded(inner));
    // Expanding the outer group leaves the inner one collapsed.
    grid.view()->expand(m->index(0, 0));
    QVERIFY(!grid.view()->isExpanded(m->index(0, 0, m->index(0, 0))));

    // Export and footers still cover all rows, in group order.
    QCOMPARE(grid.footerText(u"FIYAT"), FormatFloat(kMoneyFormat, 60 * 10.5 + 59 * 60 / 2));
    QCOMPARE(grid.displayRows().mid(0, 3), (QList<int>{0, 6, 12}));

    // A filter keeps the grouping; ungrouping brings the column back.
    grid.setColumnFilter(u"DURUM", {QStringLiteral("Var")});
    // DURUM is r % 6, as is the brand, so DURUM 1 ("Var") keeps exactly the brand at index 1.
    QCOMPARE(m->rowCount(), 1); // only ÇELİK has DURUM 1 (rows 1, 7, ...)
    grid.ungroup(u"Y");
    grid.ungroup(u"MARKA");
    QVERIFY(grid.isColumnVisible(marka));
    // Ungrouped, the same filter leaves 10 flat rows: 1, 7, …, 55.
    QCOMPARE(m->rowCount(), 10);
    QVERIFY(!grid.groupPanel()->findChild<QWidget *>(QStringLiteral("grup_MARKA")));
}

void TestDataGrid::dropOnGroupPanelGroups()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 12);
    grid.setGroupPanelVisible(true);
    QVERIFY(test::showGrid(grid, {900, 400}));

    // What a header dragged onto the panel delivers.
    QMimeData mime;
    // The field name travels as the payload of the grid's own MIME type.
    mime.setData(QStringLiteral("application/x-dorava-grid-column"), QByteArray("MARKA"));
    QWidget *panel = grid.groupPanel();
    const QPoint at = panel->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &drop);
    QCOMPARE(grid.groupColumns(), QStringList{QStringLiteral("MARKA")});
    QCOMPARE(grid.model()->rowCount(), 6);

    // Other drags are refused; the chip's button removes the grouping.
    QMimeData text;
    text.setText(QStringLiteral("MARKA"));
    QDragEnterEvent other(at, Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The event is marked unaccepted before sending, so only the panel could set it to accepted.
    other.setAccepted(false);
    QApplication::sendEvent(panel, &other);
    QVERIFY(!other.isAccepted());
    auto *chip = panel->findChild<QAbstractButton *>(QStringLiteral("grup_MARKA"));
    QVERIFY(chip);
    // The chip is the button named "grup_MARKA"; clicking it removes that grouping and brings back
    // the flat 12 rows.
    chip->click();
    QVERIFY(grid.groupColumns().isEmpty());
    QCOMPARE(grid.model()->rowCount(), 12);
}

void TestDataGrid::headerAndRowHeights()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 12);
    QVERIFY(test::showGrid(grid, {900, 600}));
    for (int h : {40, 100}) {
        grid.setHeaderHeight(h);
        grid.setRowHeight(h);
        QCoreApplication::processEvents();
        QCOMPARE(grid.header()->height(), h);
        // A cell's height equals the set row height.
        QCOMPARE(grid.view()->visualRect(grid.model()->indexOfSourceRow(1, 1)).height(), h);
        // The viewport begins exactly where the header ends, so the header leaves no gap and no
        // overlap.
        QCOMPARE(grid.view()->viewport()->mapTo(&grid, QPoint(0, 0)).y(),
                 grid.header()->mapTo(&grid, QPoint(0, h)).y());
    }

    // The row indicator marks the focused row beside it.
    grid.setRowHeight(40);
    grid.setRowIndicatorVisible(true);
    grid.setFocusedRow(2);
    QCoreApplication::processEvents();
    auto *indicator = grid.findChild<QWidget *>(QStringLiteral("satirGostergesi"));
    QVERIFY(indicator && indicator->isVisible());
    const QImage shot = indicator->grab().toImage();
    const QRect row = grid.view()->visualRect(grid.model()->indexOfSourceRow(2, 1));
    // Maps the centre of row 2 from viewport coordinates into the indicator's coordinates.
    const int y = indicator->mapFromGlobal(grid.view()->viewport()->mapToGlobal(row.center())).y();
    // The indicator draws its mark in the header text colour at the focused row; 40 pixels lower,
    // on row 3, there is none.
    QCOMPARE(shot.pixel(indicator->width() / 2, y), grid.gridStyle().headerText.rgb());
    QVERIFY(shot.pixel(indicator->width() / 2, y + 40) != grid.gridStyle().headerText.rgb());
}

void TestDataGrid::autoRowHeightFitsRichText()
{
    // An announcement list: one rich-text column filling the grid, rows as tall as their text.
    LocalDataset ds;
    ds.beginFill(
        {{QStringLiteral("DUYURU"), FieldType::Text}, {QStringLiteral("BASLIK"), FieldType::Text}},
        2);
    ds.fillText(0, 0, QStringLiteral("<b>Kısa</b> duyuru"));
    ds.fillText(1, 0,
                QStringLiteral("<p>Satır 1</p><p>Satır 2</p><p>Satır 3</p><p>Satır 4</p>"
                               "<p><font color=\"red\">Satır 5</font></p>"));
    ds.endFill();
    DataGrid grid;
    GridColumn duyuru = GridColumn::field(QStringLiteral("DUYURU"), QStringLiteral("Duyurular"), 1);
    duyuru.presentation = ColumnPresentation::RichText;
    // BASLIK is NotOffered and hidden, leaving DUYURU as the only visible column.
    grid.setColumns({duyuru, GridColumn::field(QStringLiteral("BASLIK"), QStringLiteral("Başlık"),
                                               1, ColumnVisibility::NotOffered)});
    grid.setDataset(&ds);
    grid.setAutoWidth(true);
    grid.setAutoRowHeight(true);
    QVERIFY(test::showGrid(grid, {600, 500}));
    const int shortRow = grid.view()->visualRect(grid.model()->indexOfSourceRow(0, 0)).height();
    const int longRow = grid.view()->visualRect(grid.model()->indexOfSourceRow(1, 0)).height();
    // A one-line row stays within 10 pixels of the normal row height.
    QVERIFY(shortRow >= grid.rowHeight() && shortRow < grid.rowHeight() + 10);
    // Five paragraphs need at least five lines of the view's font.
    QVERIFY2(longRow >= 5 * grid.view()->fontMetrics().height(),
             qPrintable(QString::number(longRow)));
    QVERIFY(grid.columnWidth(0) > 500); // the only column fills the width
    // The markup is drawn, not shown: no "<b>" in the picture's text, and red is used.
    const QImage shot = grid.view()->viewport()->grab().toImage();
    const QRect cell = grid.view()->visualRect(grid.model()->indexOfSourceRow(1, 0));
    bool red = false;
    // Scans the long row's cell for a strongly red pixel, which comes from the `<font
    // color="red">` markup.
    for (int y = cell.top(); y <= cell.bottom() && !red; ++y)
        for (int x = cell.left(); x <= cell.right() && !red; ++x) {
            const QColor c = shot.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    QVERIFY(red);
    // The cell's own grid lines stay on its edges after the text is drawn.
    const QColor line = grid.gridStyle().gridLine;
    // Grid lines are checked on the cell's bottom edge and right edge after the rich text has been
    // drawn.
    QCOMPARE(shot.pixelColor(cell.center().x(), cell.bottom()), line);
    QCOMPARE(shot.pixelColor(cell.right(), cell.center().y()), line);
}

void TestDataGrid::richTextPicturesOnlyFromTheColumn()
{
    // A tall picture on disk, named by the text in every way a text can name a file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.png"));
    QImage tall(40, 300, QImage::Format_RGB32);
    tall.fill(Qt::red);
    QVERIFY(tall.save(path));
    const QString fileUrl = QUrl::fromLocalFile(path).toString();
    LocalDataset ds;
    ds.beginFill({{QStringLiteral("DUYURU"), FieldType::Text}}, 4);
    // Rows 0 to 2 name the file by plain path, by file URL and as a table background; row 3 uses a
    // relative name that only the column's image source knows.
    ds.fillText(0, 0, QStringLiteral("<img src=\"%1\">").arg(path));
    ds.fillText(1, 0, QStringLiteral("<img src=\"%1\">").arg(fileUrl));
    ds.fillText(2, 0,
                QStringLiteral("<table background=\"%1\"><tr><td>x</td></tr></table>").arg(path));
    ds.fillText(3, 0, QStringLiteral("<img src=\"site/resim.png\">"));
    ds.endFill();

    GridColumn duyuru = GridColumn::field(QStringLiteral("DUYURU"), QStringLiteral("Duyurular"), 1);
    duyuru.presentation = ColumnPresentation::RichText;
    QStringList asked;
    QImage fromSite(60, 120, QImage::Format_RGB32);
    fromSite.fill(Qt::blue);
    // Records each name it is asked for; for any name except "site/resim.png" it returns an empty
    // image, so nothing is drawn for it.
    duyuru.image = [&](const QString &src) {
        asked << src;
        return src == QStringLiteral("site/resim.png") ? fromSite : QImage();
    };
    DataGrid grid;
    grid.setColumns({duyuru});
    grid.setDataset(&ds);
    grid.setAutoWidth(true);
    grid.setAutoRowHeight(true);
    QVERIFY(test::showGrid(grid, {600, 700}));
    auto height = [&](int row) {
        return grid.view()->visualRect(grid.model()->indexOfSourceRow(row, 0)).height();
    };
    // The files were not read: those rows keep the plain row height, and the column's source
    // was asked for each name. The picture it gives is laid out and drawn.
    for (int row = 0; row < 3; ++row)
        QVERIFY2(height(row) < 100, qPrintable(QString::number(height(row))));
    QVERIFY(asked.contains(path));
    QVERIFY(asked.contains(fileUrl));
    // Row 3 grows to hold the 120-pixel image the source returned.
    QVERIFY(height(3) >= 120);
    const QImage shot = grid.view()->viewport()->grab().toImage();
    const QRect cell = grid.view()->visualRect(grid.model()->indexOfSourceRow(3, 0));
    // (30, 60) lies inside the 60×120 blue image drawn at the cell's top-left.
    QCOMPARE(shot.pixelColor(cell.left() + 30, cell.top() + 60), QColor(Qt::blue));

    // Without a source no picture is loaded at all.
    duyuru.image = {};
    grid.setColumns({duyuru});
    QCoreApplication::processEvents();
    QVERIFY(height(0) < 100);
    QVERIFY(height(3) < 100);
}

void TestDataGrid::busyStateDetachesWithoutSignalsOrPaints()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 10);
    QVERIFY(test::showGrid(grid, {900, 400}));
    QCoreApplication::processEvents();

    // While busy, the grid is disabled and shows no rows, but it keeps the dataset pointer for
    // endBusy.
    grid.beginBusy();
    QVERIFY(!grid.isEnabled());
    QCOMPARE(grid.dataset(), &ds);
    QCOMPARE(grid.displayRowCount(), 0);
    PaintCounter counter;
    grid.view()->viewport()->installEventFilter(&counter);
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);

    // A load the way a background task does it, row by row and wholesale.
    const int stokno = ds.fieldIndex(u"STOK_STOKNO");
    // First rows are added one at a time, then fillStock refills the whole dataset with 2000 rows.
    for (int i = 0; i < 500; ++i) {
        const int r = ds.appendRow();
        ds.setValue(r, stokno, 5000 + i);
    }
    test::fillStock(ds, 2000);
    // Lets queued signals and paint events arrive before they are counted.
    QCoreApplication::processEvents();
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(counter.paints, 0);

    // endBusy reattaches with a single model reset, shows all 2000 rows and focuses row 0.
    grid.endBusy();
    QVERIFY(grid.isEnabled());
    QCOMPARE(resets.count(), 1);
    QCOMPARE(grid.displayRowCount(), 2000);
    QCOMPARE(grid.focusedRow(), 0);
    grid.view()->viewport()->removeEventFilter(&counter);

    // A dataset that goes away during the load (its window closes) is not re-attached.
    auto *gone = new LocalDataset;
    test::fillStock(*gone, 3);
    grid.setDataset(gone);
    grid.beginBusy();
    // Deleting the dataset while the grid is busy makes the grid's pointer null.
    delete gone;
    QCOMPARE(grid.dataset(), nullptr);
    grid.endBusy();
    // endBusy then has nothing to attach, and the grid stays empty.
    QCOMPARE(grid.dataset(), nullptr);
    QCOMPARE(grid.displayRowCount(), 0);
}

void TestDataGrid::customDrawGetsRowValuesAndColours()
{
    LocalDataset ds;
    test::fillStock(ds, 1000);
    DataGrid grid;
    QList<GridColumn> cols = test::stockColumns();
    // One record for each call of the draw callback.
    struct Drawn {
        int row;
        bool selected;
        QColor background;
        double fiyat;
    };
    QList<Drawn> drawn;
    const QColor marker(12, 34, 56);
    cols.last().visibility = ColumnVisibility::Shown;
    // Replaces the fixture's painter for the price-information column with one that records its
    // arguments and fills the cell with a marker colour.
    cols.last().draw = [&](QPainter &p, const GridDrawCell &cell) {
        drawn.append({cell.sourceRow, cell.selected, cell.background(), cell.number(u"FIYAT")});
        p.fillRect(cell.rect, marker);
    };
    grid.setColumns(cols);
    grid.setDataset(&ds);
    grid.setRowHeight(40);
    QVERIFY(test::showGrid(grid, {900, 400}));
    grid.setFocusedRow(1);
    // Clears what the first show drew, so only the grab below is recorded.
    drawn.clear();
    const QImage shot = grid.view()->viewport()->grab().toImage();

    // Only the visible rows are drawn, each with its own values.
    QVERIFY(!drawn.isEmpty());
    // 400 / 40 = 10 whole rows fit; 2 more allow for partly visible rows.
    QVERIFY(drawn.size() <= 400 / 40 + 2);
    const GridStyle &st = grid.gridStyle();
    for (const Drawn &d : drawn) {
        QCOMPARE(d.fiyat, 10.5 + d.row);
        QCOMPARE(d.selected, d.row == 1);
        // The focused row gets the selection colour; other rows alternate, with even source rows
        // on contentOdd and odd rows on contentEven.
        QCOMPARE(d.background,
                 d.row == 1 ? st.selection : (d.row % 2 == 0 ? st.contentOdd : st.contentEven));
    }
    const QRect cell = grid.view()->visualRect(
        grid.model()->indexOfSourceRow(2, grid.columnIndex(u"FiyatBilgisi")));
    // The grab shows what the callback drew: the marker at the centre of row 2's cell.
    QCOMPARE(shot.pixel(cell.center()), marker.rgb());
}

void TestDataGrid::focusedRowIsReported()
{
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 20);
    QVERIFY(test::showGrid(grid, {900, 500}));
    QSignalSpy rows(&grid, &DataGrid::focusedRowChanged);
    QSignalSpy columns(&grid, &DataGrid::focusedColumnChanged);
    QSignalSpy doubles(&grid, &DataGrid::rowDoubleClicked);

    const int adi = grid.columnIndex(u"ADI");
    const QRect cell = grid.view()->visualRect(grid.model()->indexOfSourceRow(3, adi));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid.focusedRow(), 3);
    QCOMPARE(grid.focusedColumn(), adi);
    QCOMPARE(rows.last().at(0).toInt(), 3);
    QCOMPARE(columns.last().at(0).toInt(), adi);
    // Row 3's STOK_STOKNO is 1000 + 3.
    QCOMPARE(grid.focusedValue(u"STOK_STOKNO").toInt(), 1003);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    QCOMPARE(rows.last().at(0).toInt(), 4);
    // Key_Down moved focus to row 4; the double click at row 3's cell reports row 3.
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.last().at(0).toInt(), 3);

    // The popup menu hook: a right click focuses the row under the mouse first.
    QSignalSpy menus(&grid, &DataGrid::contextMenuRequested);
    const QRect other = grid.view()->visualRect(grid.model()->indexOfSourceRow(7, adi));
    // A mouse-reason context menu event over row 7, with its global position mapped from the
    // viewport.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, other.center(),
                                grid.view()->viewport()->mapToGlobal(other.center()));
    QApplication::sendEvent(grid.view()->viewport(), &menuEvent);
    QCOMPARE(menus.count(), 1);
    QCOMPARE(grid.focusedRow(), 7);

    // A reload keeps no stale focus: an empty dataset reports no row.
    ds.Empty();
    QCOMPARE(grid.focusedRow(), -1);
    QCOMPARE(rows.last().at(0).toInt(), -1);
}

void TestDataGrid::exportWritesWhatTheGridShows()
{
    QTemporaryDir dir;
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 30);
    grid.setColumnVisible(u"TARIH", true);
    grid.setColumnVisible(u"FiyatBilgisi", true);
    grid.setColumnFilter(u"MARKA", {QStringLiteral("Şahin"), QStringLiteral("BOSCH")});
    grid.sortBy(u"FIYAT", Qt::DescendingOrder);
    grid.groupBy(u"MARKA");
    // The groups are collapsed, but the export still writes every row.
    grid.collapseAll(); // the export expands every group

    const QString chosen = dir.filePath(QStringLiteral("sepet.xlsx"));
    const QString written = ExcelKaydet([&] { return chosen; }, grid).dosya;
    // The chosen .xlsx is written as .xls, and no file is created under the name with .xlsx.
    QCOMPARE(written, dir.filePath(QStringLiteral("sepet.xls")));
    QVERIFY(!QFile::exists(chosen));

    FreeXlReader x(written);
    QVERIFY2(x.ok(), qPrintable(QString::number(x.status())));
    QVERIFY(x.select(0));
    // The grouping column first, then the visible columns in order.
    const QStringList captions = {"Marka",        "Durum", "Oem1", "Açıklama",     "Miktar",
                                  "Liste Fiyatı", "Tarih", "Yeni", "Fiyat Bilgisi"};
    // Nine columns: MARKA first as the grouping column, then the eight visible ones. STOK_STOKNO
    // and DPKOD stay hidden, and MARKA's own column is hidden by the grouping.
    QCOMPARE(x.dimensions().second, captions.size());
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(x.text(0, c), captions[c]);
    // In 30 rows BOSCH holds r % 6 == 0 and Şahin r % 6 == 4, five rows each.
    QCOMPARE(x.dimensions().first, 11u); // header + 5 BOSCH + 5 Şahin
    // BOSCH rows (0, 6, ..., 24) by price descending, then Şahin (4, 10, ..., 28).
    const QList<int> order = {24, 18, 12, 6, 0, 28, 22, 16, 10, 4};
    for (int i = 0; i < order.size(); ++i) {
        const int r = order[i];
        const unsigned row = unsigned(i + 1);
        QCOMPARE(x.text(row, 0), test::kMarkalar[r % 6]);
        QCOMPARE(x.text(row, 1), durumValueList()[r % 6].description);
        QCOMPARE(x.number(row, 4), double(r % 10 + 1));
        QCOMPARE(x.number(row, 5), 10.5 + r);
        // Dates are 2024-01-01 plus r % 365 days, which is r days for these rows, written in ISO
        // form.
        QCOMPARE(x.text(row, 6), QDate(2024, 1, 1).addDays(r).toString(Qt::ISODate));
        QCOMPARE(x.text(row, 7), r % 2 ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
        // The unbound column exports the text from its second callback, the same text the painter
        // draws.
        QCOMPARE(x.text(row, 8), test::fiyatBilgisiMetni(ds, r));
    }
}

void TestDataGrid::exportFileNameRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    // Only the extension of the last path part is replaced or added: dots in folder names are
    // ignored, and any other extension becomes .xls.
    QTest::newRow("newer format") << "/tmp/a/rapor.xlsx"
                                  << "/tmp/a/rapor.xls";
    QTest::newRow("no extension") << "/tmp/a/rapor"
                                  << "/tmp/a/rapor.xls";
    QTest::newRow("already xls") << "/tmp/a/rapor.xls"
                                 << "/tmp/a/rapor.xls";
    QTest::newRow("other extension") << "/tmp/a/rapor.txt"
                                     << "/tmp/a/rapor.xls";
    QTest::newRow("dot in folder only") << "/tmp/a.b/rapor"
                                        << "/tmp/a.b/rapor.xls";
    QTest::newRow("last extension only") << "/tmp/sipariş.2024.xlsx"
                                         << "/tmp/sipariş.2024.xls";
    QTest::newRow("windows path") << "C:\\Belgeler.x\\liste"
                                  << "C:\\Belgeler.x\\liste.xls";
}

void TestDataGrid::exportFileNameRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(excelDosyaAdi(chosen), saved);
}

void TestDataGrid::exportCancelAndErrors()
{
    QTemporaryDir dir;
    LocalDataset ds;
    DataGrid grid;
    test::stockGrid(grid, ds, 3);

    // Cancel writes nothing and is no error.
    const ExcelKaydetSonucu iptal = ExcelKaydet([] { return QString(); }, grid);
    QVERIFY(iptal.dosya.isEmpty() && iptal.hata.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());

    // A folder that does not exist: the error names the file.
    const QString bad = dir.filePath(QStringLiteral("yok/liste"));
    const ExcelKaydetSonucu yok = ExcelKaydet([&] { return bad; }, grid);
    QVERIFY(yok.dosya.isEmpty());
    // The error names the file as it would have been written, with .xls added.
    QVERIFY2(yok.hata.contains(QStringLiteral("liste.xls")), qPrintable(yok.hata));

    // While a load fills the dataset the grid is detached: an export then would write a file
    // without a single row. It is refused before the dialog asks anything, with a message, and
    // nothing is written.
    grid.beginBusy();
    bool asked = false;
    // While busy, the export is refused before the name callable runs; `asked` stays false.
    const ExcelKaydetSonucu yukleniyor = ExcelKaydet(
        [&] {
            asked = true;
            return dir.filePath(QStringLiteral("yukleniyor"));
        },
        grid);
    QVERIFY2(yukleniyor.hata.contains(QStringLiteral("yükleniyor")), qPrintable(yukleniyor.hata));
    QVERIFY(!asked);
    QVERIFY(QDir(dir.path()).isEmpty());
    grid.endBusy();

    // The real dialog: its filter, answered by the test; an existing file is overwritten.
    const QString target = dir.filePath(QStringLiteral("eski.xls"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("eski içerik");
    }
    // The real save dialog; this test owns it and gives it no parent.
    std::unique_ptr<QFileDialog> dialog(ExcelKayitDialoguOlustur(nullptr));
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Excel (*.xls*)")});
    dialog->setDirectory(dir.path());
    // Queued before ExcelKaydet is called, so it runs in the event loop that shows the dialog: it
    // selects eski.xlsx and accepts, and the .xls rule turns that into eski.xls.
    QTimer::singleShot(0, dialog.get(), [&] {
        dialog->selectFile(QStringLiteral("eski.xlsx"));
        QMetaObject::invokeMethod(dialog.get(), "accept");
    });
    QCOMPARE(ExcelKaydet(*dialog, grid).dosya, target);
    FreeXlReader x(target);
    QVERIFY(x.ok() && x.select(0));
    // The old plain-text content is replaced by a readable sheet whose first header is "Durum".
    QCOMPARE(x.text(0, 0), QStringLiteral("Durum"));
}

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
