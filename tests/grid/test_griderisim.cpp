// The data grid as a screen reader and a keyboard user meet it: the footer read as counts and
// sums in words, cells read as they are drawn, and the mouse's actions on rows and headers
// reached by keys.

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridmodel.h"
#include "session/formats.h"
#include "tests/grid/gridfixture.h"
#include "tests/support/erisimdenetimi.h"

#include <QAccessibleTableInterface>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

// The text a screen reader reads for the cell at the view's row `row`, model column `column`.
QString cellName(DataGrid &grid, int row, int column)
{
    // The placeholder strings make a failed QCOMPARE show which lookup came back empty, instead of
    // dereferencing a null interface.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid.view());
    if (!table || !table->tableInterface())
        return QStringLiteral("<no table>");
    // Rows here are view rows, so group and footer rows count too; that is why the group footer
    // test asks for row 11.
    QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

// Gives the expected Miktar sum, taking row r's quantity as r % 10 + 1 and adding every step-th
// row from 0. For example, miktarSum(12, 6) adds rows 0 and 6: 1 + 7 = 8.
double miktarSum(int rows, int step = 1)
{
    double sum = 0;
    for (int r = 0; r < rows; r += step)
        sum += r % 10 + 1;
    return sum;
}

} // namespace

class TestGridErisim : public QObject {
    Q_OBJECT
private slots:
    void footerReadsCountAndSums();
    void cellsReadAsDrawn_data();
    void cellsReadAsDrawn();
    void groupFooterCellsReadInWords();
    void enterOpensTheRowOrGoesOnToTheWindow();
    void enterOpensAndClosesAGroup();
    void altDownFiltersTheFocusedColumnByKeys();
    void altUpSortsByTheFocusedColumn();
    void menuKeyOpensThePopupAtTheFocusedRow();
};

void TestGridErisim::footerReadsCountAndSums()
{
    LocalDataset ds;
    DataGrid grid;
    stockGrid(grid, ds, 116);
    grid.setFooterVisible(true);
    // The Count on OEM1 is read as "N satır" and the Sum on MIKTAR as "Miktar toplamı: " plus the
    // kMoneyFormat value, joined by ", ".
    grid.setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}},
                             {QStringLiteral("MIKTAR"), SummaryKind::Sum, {}}});
    grid.view()->setAccessibleName(QStringLiteral("Stok Listesi"));
    QVERIFY(showGrid(grid, {900, 400}));

    QWidget *footer = grid.footerWidget();
    QCOMPARE(okunanRol(footer), QAccessible::Footer);
    QCOMPARE(okunanAd(footer), QStringLiteral("116 satır, Miktar toplamı: ") +
                                   FormatFloat(kMoneyFormat, miktarSum(116)));

    // A filter changes the summaries; the reader is told and reads the new ones.
    ErisimOlaylari olaylar;
    // The expected sum takes rows 0, 6, …, 114 as the BOSCH rows; that is 20 of the 116, the "20
    // satır" read below.
    grid.setColumnFilter(u"MARKA", {QStringLiteral("BOSCH")});
    // The recorder is created before the filter so it catches the NameChanged. The check is at
    // least one because one filter change may raise several.
    QVERIFY(olaylar.sayi(footer, QAccessible::NameChanged) >= 1);
    QCOMPARE(okunanAd(footer), QStringLiteral("20 satır, Miktar toplamı: ") +
                                   FormatFloat(kMoneyFormat, miktarSum(116, 6)));

    // Only what is shown is read: a hidden column takes its sum with it.
    grid.setColumnVisible(u"MIKTAR", false);
    // The Count stays because OEM1 is still shown; only the hidden MIKTAR's part drops out of the
    // name.
    QCOMPARE(okunanAd(footer), QStringLiteral("20 satır"));
    // The failure message lists each control with no accessible name, followed by the whole
    // accessibility tree, so the offender can be located.
    const QStringList adsiz = adsizKontroller(&grid);
    QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join(u'\n') + u'\n' + erisimAgaci(&grid)));
}

void TestGridErisim::cellsReadAsDrawn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // Availability is drawn as an icon only: its value list's description is what is read.
    QTest::newRow("availability on the way") << "DURUM" << 3 << "Yolda";
    QTest::newRow("availability none") << "DURUM" << 0 << "Yok";
    QTest::newRow("yes icon") << "Y" << 1 << "Evet";
    QTest::newRow("no icon") << "Y" << 2 << "Hayır";
    QTest::newRow("tick drawn") << "TICK" << 1 << "Evet";
    QTest::newRow("no tick drawn") << "TICK" << 2 << "Hayır";
    QTest::newRow("rich text without tags") << "NOTE" << 0 << "Kampanya %10 indirim";
    QTest::newRow("plain text as it is") << "MARKA" << 1 << "ÇELİK";
}

void TestGridErisim::cellsReadAsDrawn()
{
    QFETCH(QString, column);
    QFETCH(int, row);
    QFETCH(QString, expected);
    LocalDataset ds;
    fillStock(ds, 12);
    QList<GridColumn> columns = stockColumns();
    // This column reads field Y like the Y column but draws it as a checkbox. It is renamed TICK
    // so that columnIndex finds this copy and not the icon column.
    GridColumn tick = GridColumn::field(QStringLiteral("Y"), QStringLiteral("Seç"), 1);
    tick.name = QStringLiteral("TICK");
    tick.presentation = ColumnPresentation::CheckBox;
    columns << tick;
    // The unbound column returns the same marked-up string for every row; as RichText it must be
    // read with its tags gone and &nbsp; read as a space.
    GridColumn note = GridColumn::unbound(
        QStringLiteral("NOTE"), QStringLiteral("Not"), 2, {}, [](const LocalDataset &, int) {
            return QStringLiteral("<b>Kampanya</b> <font color=red>%10</font>&nbsp;indirim");
        });
    note.presentation = ColumnPresentation::RichText;
    columns << note;
    DataGrid grid;
    grid.setColumns(columns);
    grid.setDataset(&ds);
    QVERIFY(showGrid(grid, {1200, 500}));
    const int c = grid.columnIndex(column);
    // A name missing from the columns gives -1, which would make cellAt return no cell.
    QVERIFY(c >= 0);
    QCOMPARE(cellName(grid, row, c), expected);
}

void TestGridErisim::groupFooterCellsReadInWords()
{
    LocalDataset ds;
    DataGrid grid;
    stockGrid(grid, ds, 60);
    grid.setGroupFootersVisible(true);
    grid.setGroupSummaries({{QStringLiteral("FIYAT"), SummaryKind::Sum, {}},
                            {QStringLiteral("OEM1"), SummaryKind::Count, {}}});
    QVERIFY(showGrid(grid, {900, 600}));
    grid.groupBy(u"MARKA");
    double sum = 0;
    // These are BOSCH's ten rows, r = 0, 6, …, 54, priced 10.5 + r: 10 × 10.5 + 270 = 375.
    for (int r = 0; r < 60; r += 6)
        sum += 10.5 + r;
    // View rows: the BOSCH group, its ten rows, its footer.
    QCOMPARE(cellName(grid, 11, grid.columnIndex(u"FIYAT")),
             QStringLiteral("Liste Fiyatı toplamı: ") + FormatFloat(kMoneyFormat, sum));
    // View row 0 is the group header, rows 1 to 10 are its records and row 11 is the group footer.
    QCOMPARE(cellName(grid, 11, grid.columnIndex(u"OEM1")), QStringLiteral("10 satır"));
}

void TestGridErisim::enterOpensTheRowOrGoesOnToTheWindow()
{
    LocalDataset ds;
    fillStock(ds, 20);
    QDialog window;
    // The grid sits in a dialog whose default button is Ok, so a Return the grid does not take
    // presses Ok and accepts the dialog.
    auto *grid = new DataGrid(&window);
    grid->setColumns(stockColumns());
    grid->setDataset(&ds);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &window);
    connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->view()->setFocus();
    // The row is focused only after the view has focus, so the key clicks below act on row 4.
    grid->setFocusedRow(4);

    // No owner gave the double-click a meaning: Enter is the window's.
    QSignalSpy finished(&window, &QDialog::finished);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(window.result(), int(QDialog::Accepted));

    // With one, Enter opens the focused row, as the double-click does, and stays in the grid.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->view()->setFocus();
    // Nothing else is connected to rowDoubleClicked, so this spy is the receiver that makes the
    // grid keep Enter for itself in this part.
    QSignalSpy opened(grid, &DataGrid::rowDoubleClicked);
    finished.clear();
    QTest::keyClick(grid->view(), Qt::Key_Return);
    // Keypad Enter is a different key from Return; both must open the row, hence two emissions.
    QTest::keyClick(grid->view(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(opened.count(), 2);
    // The first emission's first argument is the focused row.
    QCOMPARE(opened.first().first().toInt(), 4);
    QCOMPARE(finished.count(), 0);
}

void TestGridErisim::enterOpensAndClosesAGroup()
{
    LocalDataset ds;
    DataGrid grid;
    stockGrid(grid, ds, 30);
    // The window must be active for the key clicks to reach the focused view.
    QVERIFY(showGrid(grid, {900, 500}, Until::Active));
    grid.groupBy(u"MARKA");
    // After grouping, model row 0 is the first group's header. It starts expanded, so the first
    // Return collapses it.
    const QModelIndex group = grid.model()->index(0, 0);
    grid.view()->setFocus();
    grid.view()->setCurrentIndex(group);
    QVERIFY(grid.view()->isExpanded(group));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    QVERIFY(!grid.view()->isExpanded(group));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    QVERIFY(grid.view()->isExpanded(group));
}

void TestGridErisim::altDownFiltersTheFocusedColumnByKeys()
{
    LocalDataset ds;
    DataGrid grid;
    stockGrid(grid, ds, 60);
    QVERIFY(showGrid(grid, {900, 500}, Until::Active));
    grid.view()->setFocus();
    grid.setFocusedRow(0);
    grid.setFocusedColumn(grid.columnIndex(u"MARKA"));

    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::AltModifier);
    // A QPointer is used because the drop-down deletes its list when it closes; the later isNull
    // check relies on that.
    QPointer<QListWidget> list = grid.findChild<QListWidget *>(QStringLiteral("filtreListesi"));
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), list.data());
    QCOMPARE(okunanAd(list), QStringLiteral("Marka filtresi"));
    // Down to "BOSCH", Space unticks it: the others stay.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    // Ticking takes effect at once: 60 rows less BOSCH's 10 gives 50.
    QCOMPARE(grid.displayRowCount(), 50);
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(list.isNull()); // the drop-down closed and went
    // Escape closes the drop-down but keeps the filter already applied.
    QCOMPARE(grid.displayRowCount(), 50);

    // A column without a filter button has no drop-down; the key is left alone.
    grid.setFilterButtonsVisible(false);
    // With the filter buttons hidden, Alt+Down must not build a list at all.
    QTest::keyClick(grid.view(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(grid.findChildren<QListWidget *>(QStringLiteral("filtreListesi")).size(), 0);
}

void TestGridErisim::altUpSortsByTheFocusedColumn()
{
    LocalDataset ds;
    DataGrid grid;
    stockGrid(grid, ds, 30);
    QVERIFY(showGrid(grid, {900, 500}, Until::Active));
    grid.view()->setFocus();
    grid.setFocusedRow(0);
    const int fiyat = grid.columnIndex(u"FIYAT");
    grid.setFocusedColumn(fiyat);

    // The first press sorts ascending and a second press on the same column reverses it. Row 29,
    // the highest FIYAT of the 30, then comes first.
    QTest::keyClick(grid.view(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(grid.model()->sortColumn(), fiyat);
    QCOMPARE(grid.model()->sortOrder(), Qt::AscendingOrder);
    QTest::keyClick(grid.view(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(grid.model()->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(grid.displayRows().first(), 29);

    // With sorting disabled and any sort cleared, the key must leave the sort column at -1.
    grid.setSortingEnabled(false);
    grid.clearSort();
    QTest::keyClick(grid.view(), Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(grid.model()->sortColumn(), -1);
}

void TestGridErisim::menuKeyOpensThePopupAtTheFocusedRow()
{
    LocalDataset ds;
    DataGrid grid;
    stockGrid(grid, ds, 40);
    QMenu menu;
    menu.addAction(QStringLiteral("Sepete Ekle"));
    grid.setPopupMenu(&menu);
    QVERIFY(showGrid(grid, {900, 500}, Until::Active));
    grid.view()->setFocus();
    grid.setFocusedRow(7);

    // The mouse is somewhere else entirely; the keyboard's menu opens at the row.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            grid.view()->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(grid.view()->viewport(), &event);
    QTRY_VERIFY(menu.isVisible());
    const QRect row = grid.view()->visualRect(grid.view()->currentIndex());
    const QPoint rowBottom = grid.view()->viewport()->mapToGlobal(row.bottomLeft());
    // The menu's top may sit within 2 pixels of the row's bottom edge in global coordinates.
    QVERIFY2(
        qAbs(menu.pos().y() - rowBottom.y()) <= 2,
        qPrintable(
            QStringLiteral("menu at %1, row ends at %2").arg(menu.pos().y()).arg(rowBottom.y())));
    // Opening the menu by keyboard must not move the focused row.
    QCOMPARE(grid.focusedRow(), 7);
    menu.close();
    QTRY_VERIFY(!menu.isVisible());

    // Shift+F10 does the same where the keyboard has no menu key.
    grid.setFocusedRow(2);
    // Shift+F10 is sent as a key press, not as a context menu event, and must end at the same
    // placement.
    QTest::keyClick(grid.view(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu.isVisible());
    const QRect row2 = grid.view()->visualRect(grid.view()->currentIndex());
    QVERIFY(qAbs(menu.pos().y() - grid.view()->viewport()->mapToGlobal(row2.bottomLeft()).y()) <=
            2);
    menu.close();
}

// The moc output is included here because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestGridErisim)
#include "test_griderisim.moc"
