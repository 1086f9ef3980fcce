/*
 * Builds the band where column headers are dropped to group the grid, with a hint label followed
 * by a stretch. A drop carries a column name under kColumnMime, and dropEvent passes it to the
 * grid's groupBy. refresh rebuilds one button per name in the grid's groupColumns order, and each
 * button ungroups the name it captured. The hint shows only while there are no buttons.
 */
#include "grid/grouppanel.h"

#include "grid/datagrid.h"
#include "grid/gridinternal.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace dorava {

GroupPanel::GroupPanel(DataGrid *grid) : QWidget(grid), grid_(grid)
{
    setObjectName(QStringLiteral("grupPaneli"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(6, 4, 6, 4);
    hint_ =
        new QLabel(QStringLiteral("Gruplamak için bir sütun başlığını buraya sürükleyin"), this);
    hint_->setStyleSheet(QStringLiteral("color: #6a7890;"));
    layout_->addWidget(hint_);
    // The stretch after the hint keeps the chips packed to the left as they are inserted ahead of
    // it.
    layout_->addStretch(1);
    setMinimumHeight(34);
}

void GroupPanel::refresh()
{
    for (QToolButton *b : chips_) {
        // A chip may be the sender of the click that brought us here: detach it now,
        // delete it later.
        b->hide();
        b->setParent(nullptr);
        b->deleteLater();
    }
    chips_.clear();
    const QStringList names = grid_->groupColumns();
    hint_->setVisible(names.isEmpty());
    int at = 0;
    for (const QString &name : names) {
        const int c = grid_->columnIndex(name);
        auto *b = new QToolButton(this);
        b->setText(grid_->column(c).headerText() + QStringLiteral("  ✕"));
        b->setToolTip(QStringLiteral("Gruplamayı kaldır"));
        b->setObjectName(QStringLiteral("grup_") + name);
        connect(b, &QToolButton::clicked, grid_, [g = grid_, name] { g->ungroup(name); });
        // The chips go in at positions 0, 1, 2…, so they keep the grouping order and stay in front
        // of the hint and the stretch.
        layout_->insertWidget(at++, b);
        b->show();
        chips_.append(b);
    }
}

void GroupPanel::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags in the column format are accepted, so dropEvent sees only drags that carry a
    // column name.
    if (event->mimeData()->hasFormat(QString::fromLatin1(kColumnMime)))
        event->acceptProposedAction();
}

void GroupPanel::dropEvent(QDropEvent *event)
{
    const QString name =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kColumnMime)));
    grid_->groupBy(name);
    event->acceptProposedAction();
}

} // namespace dorava
