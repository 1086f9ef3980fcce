// grid-demo: a window that shows the data grid with all its features on a generated stock list.
// Run it by hand (`build-dir/tests/grid/grid-demo [rows]`); with --smoke it builds the window,
// paints it once and exits (ctest runs it that way).

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridhelpers.h"
#include "tests/grid/gridfixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace dorava;

// Builds the demo window around a DataGrid that shows generated stock rows, wires its signals to a
// status label and a row of buttons, and either runs until closed or, with --smoke, paints once
// and quits.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    // Any argument that parses as a positive integer sets the row count, and the last one wins;
    // "--smoke" and the program path parse to 0 and are skipped.
    int rows = 20000;
    for (const QString &a : app.arguments())
        if (a.toInt() > 0)
            rows = a.toInt();

    // ds is declared before window, so it is destroyed after the window and the grid inside it.
    LocalDataset ds;
    test::fillStock(ds, rows);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Izgara Denemesi"));
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    QList<GridColumn> columns = test::stockColumns();
    // The price-information column is Hidden in the fixture's column list; the demo turns it on.
    columns.last().visibility = ColumnVisibility::Shown;
    grid->setColumns(columns);
    grid->setDataset(&ds);
    grid->setHeaderHeight(40);
    grid->setRowHeight(40);
    grid->setGridFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    grid->setGridStyle(GridStyle::vs2010());
    grid->setGroupPanelVisible(true);
    grid->setRowIndicatorVisible(true);
    grid->setGroupFootersVisible(true);
    grid->setFooterSummaries({{QStringLiteral("OEM1"), SummaryKind::Count, {}},
                              {QStringLiteral("FIYAT"), SummaryKind::Sum, {}},
                              {QStringLiteral("MIKTAR"), SummaryKind::Sum, {}}});
    grid->setGroupSummaries({{QStringLiteral("FIYAT"), SummaryKind::Sum, {}},
                             {QStringLiteral("OEM1"), SummaryKind::Count, {}}});
    layout->addWidget(grid, 1);

    auto *status = new QLabel(&window);
    // ds is captured by reference; a row below 0 means no row has focus, and column 3 is the ADI
    // field filled by fillStock.
    QObject::connect(grid, &DataGrid::focusedRowChanged, status, [=, &ds](int row) {
        status->setText(row < 0 ? QStringLiteral("Seçili satır yok")
                                : QStringLiteral("Satır %1: %2").arg(row).arg(ds.text(row, 3)));
    });
    // Shows the STOK_STOKNO of the focused row alongside the row number the signal carried.
    QObject::connect(grid, &DataGrid::rowDoubleClicked, &window, [&](int row) {
        QMessageBox::information(&window, QStringLiteral("Bilgi"),
                                 QStringLiteral("Çift tıklanan stok: %1")
                                         .arg(grid->focusedValue(u"STOK_STOKNO").toInt()) +
                                     QStringLiteral(" (satır %1)").arg(row));
    });
    auto *popup = new QMenu(&window);
    popup->addAction(QStringLiteral("Filtreyi Temizle"), grid, &DataGrid::clearFilter);
    popup->addAction(QStringLiteral("Hepsini Daralt"), grid, &DataGrid::collapseAll);
    popup->addAction(QStringLiteral("Hepsini Genişlet"), grid, &DataGrid::expandAll);
    grid->setPopupMenu(popup);
    // Refits the columns on every resize, using the screen rule, so a narrow screen gets best-fit
    // widths instead of proportional ones.
    QObject::connect(grid, &DataGrid::resized, grid,
                     [grid] { KolonlariSigdir(*grid, grid->width(), true); });

    auto *buttons = new QHBoxLayout;
    // Generic lambda: each call adds one button whose click runs `slot`, with the window as
    // context, so the connection ends when the window does.
    auto addButton = [&](const QString &text, auto slot) {
        auto *b = new QPushButton(text, &window);
        QObject::connect(b, &QPushButton::clicked, &window, slot);
        buttons->addWidget(b);
    };
    addButton(QStringLiteral("Excel Kaydet"), [&] {
        // The dialog is owned here and deleted when the handler returns.
        std::unique_ptr<QFileDialog> dialog(ExcelKayitDialoguOlustur(&window));
        const ExcelKaydetSonucu sonuc = ExcelKaydet(*dialog, *grid);
        // A non-empty `hata` is an error message; an empty `dosya` with no error means the user
        // cancelled, and then nothing is reported.
        if (!sonuc.hata.isEmpty())
            QMessageBox::critical(&window, QStringLiteral("Hata"), sonuc.hata);
        else if (!sonuc.dosya.isEmpty())
            status->setText(sonuc.dosya + QStringLiteral(" kaydedildi"));
    });
    addButton(QStringLiteral("Kolonları Sığdır"), [&] { grid->fitProportional(grid->width()); });
    addButton(QStringLiteral("En Uygun Genişlik"), [&] { grid->bestFit(); });
    addButton(QStringLiteral("Markaya Göre Grupla"), [&] { grid->groupBy(u"MARKA"); });
    addButton(QStringLiteral("Grupları Kaldır"), [&] { grid->setGroupColumns({}); });
    addButton(QStringLiteral("Yeniden Yükle"), [&] {
        // A background load: the grid is detached and disabled while a worker fills the list.
        grid->beginBusy();
        status->setText(QStringLiteral("Yükleniyor..."));
        // The worker refills ds off the GUI thread while the grid is detached by beginBusy; ds is
        // captured by reference and rows by value.
        QThread *worker = QThread::create([&ds, rows] {
            QThread::msleep(500);
            test::fillStock(ds, rows);
        });
        // With grid as context, this runs on the GUI thread after the worker ends: endBusy
        // reattaches the refilled dataset, and the thread object is deleted later.
        QObject::connect(worker, &QThread::finished, grid, [grid, worker, status] {
            worker->deleteLater();
            grid->endBusy();
            status->setText(QStringLiteral("%1 satır").arg(grid->displayRowCount()));
        });
        worker->start();
    });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    window.resize(1280, 800);
    window.show();
    if (smoke) {
        // A zero-delay timer runs once the event loop has started, after show(); it groups and
        // filters, renders the window into an image without a screen, and quits so that exec()
        // returns.
        QTimer::singleShot(0, &window, [&] {
            grid->groupBy(u"MARKA");
            // DURUM is filtered by its value-list descriptions, not by the stored integers.
            grid->setColumnFilter(u"DURUM", {QStringLiteral("Var"), QStringLiteral("Yolda")});
            QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
            window.render(&image);
            // GRID_DEMO_SHOT=file.png keeps the picture for a look without a screen.
            if (qEnvironmentVariableIsSet("GRID_DEMO_SHOT"))
                image.save(qEnvironmentVariable("GRID_DEMO_SHOT"));
            app.quit();
        });
    }
    return app.exec();
}
