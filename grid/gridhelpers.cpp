/*
 * Grid tasks the windows share: fitting the columns and exporting the grid to an Excel file.
 * KolonlariSigdir picks the grid's proportional fit or its best fit from the screen width.
 * GridSheetSource takes the column order and display rows of a DataGrid once, when it is built,
 * and serves captions, formats and values from them to xls::writeWorkbook. ExcelKaydet refuses a
 * busy grid, asks for a name, forces the .xls extension and writes the file. It turns any
 * std::exception into an error text.
 */
#include "grid/gridhelpers.h"

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridmodel.h"
#include "xls/datasetsheet.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

#include <stdexcept>

namespace dorava {

void KolonlariSigdir(DataGrid &grid, int gridWidth, bool ekranaGore, int screenWidth)
{
    // The grid's own screen is used first, then the primary screen. With neither, the width is 0,
    // which counts as narrow and gives a best fit under the screen-dependent rule.
    if (screenWidth < 0) {
        const QScreen *screen = grid.screen() ? grid.screen() : QGuiApplication::primaryScreen();
        screenWidth = screen ? screen->geometry().width() : 0;
    }
    // A width of exactly 1152 is not wider than kGenisEkranSiniri, so it gets the best fit.
    if (!ekranaGore || screenWidth > kGenisEkranSiniri) {
        grid.fitProportional(gridWidth);
        return;
    }
    grid.bestFit();
}

GridSheetSource::GridSheetSource(const DataGrid &grid) : grid_(grid)
{
    // Grouping columns come first, in grouping order; the contains check below keeps a grouping
    // column that is also visible from being written twice.
    for (const QString &name : grid.groupColumns())
        columns_.append(grid.columnIndex(name));
    for (int c : grid.visibleColumns()) {
        const GridColumn &col = grid.column(c);
        // A drawn column without a text has nothing to write.
        if (col.isUnbound() && !col.text)
            continue;
        if (!columns_.contains(c))
            columns_.append(c);
    }
    // The row list is copied once here, so the sheet shows the grid as it was when the source was
    // built.
    rows_ = grid.displayRows();
}

QString GridSheetSource::caption(int column) const
{
    return grid_.column(columns_[column]).headerText();
}

xls::ColumnFormat GridSheetSource::format(int column) const
{
    const LocalDataset *ds = grid_.dataset();
    const int f = grid_.model()->fieldOf(columns_[column]);
    // Columns without a field, and a grid without a dataset, export with the general format.
    if (!ds || f < 0)
        return xls::ColumnFormat::General;
    return xls::columnFormatOf(ds->field(f).type);
}

QVariant GridSheetSource::value(int row, int column) const
{
    const int c = columns_[column];
    const GridColumn &col = grid_.column(c);
    const LocalDataset *ds = grid_.dataset();
    const int sourceRow = rows_[row];
    const int f = grid_.model()->fieldOf(c);
    if (!ds)
        return {};
    // Columns without a field and value-list columns export the text the grid shows; the other
    // bound columns export the raw dataset value, so the column format applies to it.
    if (f < 0 || !col.valueList.isEmpty())
        return grid_.cellText(sourceRow, c);
    return ds->value(sourceRow, f);
}

QString excelDosyaAdi(const QString &chosen)
{
    // The extension is removed only when the last dot comes after the last separator of either
    // kind, so a dot in a folder name stays: "C:/a.b/list" becomes "C:/a.b/list.xls" and
    // "list.xlsx" becomes "list.xls".
    const qsizetype slash =
        qMax(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    QString base = chosen;
    if (dot > slash)
        base.truncate(dot);
    return base + QStringLiteral(".xls");
}

QFileDialog *ExcelKayitDialoguOlustur(QWidget *parent)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("Excel (*.xls*)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setWindowTitle(QStringLiteral("Farklı Kaydet"));
    return dialog;
}

ExcelKaydetSonucu ExcelKaydet(const KayitDialogu &dialog, const DataGrid &grid)
{
    // A grid busy with a load is detached from its rows: exporting now would write an empty
    // list and call it saved.
    if (grid.isBusy())
        return {{},
                QStringLiteral("Liste yükleniyor; yükleme bitince Excel'e kaydetmeyi tekrar "
                               "deneyin.")};
    // An empty callable counts as a cancelled dialog.
    const QString chosen = dialog ? dialog() : QString();
    if (chosen.isEmpty())
        return {};
    const QString fileName = excelDosyaAdi(chosen);
    try {
        // Built inside the try, so a failure while reading the grid is reported the same way as a
        // failure while writing.
        const GridSheetSource source(grid);
        xls::writeWorkbook(fileName, source);
    } catch (const std::exception &e) {
        return {{}, QString::fromUtf8(e.what())};
    }
    return {fileName, {}};
}

ExcelKaydetSonucu ExcelKaydet(QFileDialog &dialog, const DataGrid &grid)
{
    return ExcelKaydet(
        [&dialog]() -> QString {
            // A rejected dialog or an empty selection yields the empty name that ExcelKaydet takes
            // as cancellation.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            return dialog.selectedFiles().constFirst();
        },
        grid);
}

} // namespace dorava
