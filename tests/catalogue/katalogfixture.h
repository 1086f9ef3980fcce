#pragma once
// The real main window logged in against the demo server, and what the catalogue and basket
// tests do with it as a user would: type into the search box, double-click a row. The server's
// state is checked over a connection of its own (Sunucu), never through the window.

#include "app/mainwindow.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridmodel.h"
#include "remote/connection.h"
#include "remote/servermethods.h"
#include "tests/support/ekrangoruntusu.h"
#include "tests/support/findchild.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/recordingplatform.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace dorava::test {

// The row of `ds` whose `field` holds `value`; -1 when none does.
inline int satirBul(const LocalDataset &ds, QStringView field, double value)
{
    const int f = ds.fieldIndex(field);
    for (int r = 0; f >= 0 && r < ds.RecordCount(); ++r) {
        if (ds.number(r, f) == value)
            return r;
    }
    return -1;
}

inline double deger(const LocalDataset &ds, int row, QStringView field)
{
    return ds.number(row, ds.fieldIndex(field));
}

// Types `text` into `box` key by key (Turkish letters too) and presses Enter.
inline void aramaYap(QWidget *box, const QString &text)
{
    box->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, c, Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_Return);
}

// Where the cell of dataset row `row` in the column `column` is on the grid's viewport.
inline QPoint hucre(DataGrid *grid, int row, QStringView column)
{
    const QModelIndex index = grid->model()->indexOfSourceRow(row, grid->columnIndex(column));
    grid->view()->scrollTo(index);
    return grid->view()->visualRect(index).center();
}

// A user's double-click on that cell (the click before it focuses the row and column).
inline void ciftTikla(DataGrid *grid, int row, QStringView column)
{
    const QPoint p = hucre(grid, row, column);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, p);
}

inline QString ekranDosyasi(const QString &ad)
{
    return ekranGoruntusuYolu(ad);
}

} // namespace dorava::test
