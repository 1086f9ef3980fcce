#pragma once
// The grid helpers every window shares: fitting the columns to the grid's width
// (KolonlariSigdir) and the export behind every "Excel Kaydet" button (ExcelKaydet).

#include "xls/xlswriter.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace dorava {

class DataGrid;

// Screens wider than this get the proportional layout under the screen-dependent rule.
inline constexpr int kGenisEkranSiniri = 1152;

// Fits the visible columns to `gridWidth`. With `ekranaGore` (the screen-dependent rule) a
// screen wider than 1152 pixels gets the proportional layout (unit = integer part of
// (gridWidth - 30) / sum of the visible weights, width = weight x unit) and a narrower one a best
// fit of every column; without it the proportional layout is always used. Weights adding up to 0
// change nothing. `screenWidth` < 0 takes the width of the grid's screen.
void KolonlariSigdir(DataGrid &grid, int gridWidth, bool ekranaGore, int screenWidth = -1);

// The grid as the export writes it: the grouping columns first, then the visible columns in
// their order, the rows in the grid's order (filter applied, every group expanded). Value-list
// columns give their descriptions; floating-point fields get the money number format.
class GridSheetSource : public xls::SheetSource {
public:
    explicit GridSheetSource(const DataGrid &grid);
    int columnCount() const override { return int(columns_.size()); }
    QString caption(int column) const override;
    xls::ColumnFormat format(int column) const override;
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int column) const override;

private:
    const DataGrid &grid_;
    QList<int> columns_;
    QList<int> rows_;
};

// The chosen file name with its extension replaced by ".xls" (appended when it has none).
QString excelDosyaAdi(const QString &chosen);

// Asks for a file name (empty = cancelled).
using KayitDialogu = std::function<QString()>;

// The save dialog of an "Excel Kaydet" button: filter "Excel (*.xls*)", asks before it
// overwrites nothing (the export overwrites), not native so tests can drive it.
QFileDialog *ExcelKayitDialoguOlustur(QWidget *parent);

// What an export came to: the file written, or why nothing was (a Turkish text naming the
// file); both empty when the user cancelled.
struct ExcelKaydetSonucu {
    QString dosya;
    QString hata;
};

// Runs `dialog`; on a chosen name exports `grid` into it (extension rule above). A grid busy
// with a load is refused before the dialog runs. Never throws: the caller shows `hata`.
ExcelKaydetSonucu ExcelKaydet(const KayitDialogu &dialog, const DataGrid &grid);
ExcelKaydetSonucu ExcelKaydet(QFileDialog &dialog, const DataGrid &grid);

} // namespace dorava
