/*
 * Implements the two promotion tabs on top of ListPage. The shared base forwards a double-click,
 * or Enter on the grid's view, to satirSecildi. Each subclass takes its fetch from
 * BeslemeKontrolcusu, names its page, dataset and busy indicator, and sets up its grid through the
 * yenilergrid functions. Showing a tab calls reload(), and layoutColumns hands the work to the
 * matching fitting function.
 */
#include "feeds/yenilersayfasi.h"

#include "dataset/localdataset.h"
#include "feeds/yenilergrid.h"
#include "grid/datagrid.h"
#include "ui/busyindicator.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QTreeView>

namespace dorava {

TanitimSayfasi::TanitimSayfasi(const QString &title, SessionContext &oturum, QWidget *parent)
    : ListPage(title, oturum, parent), m_kontrol(CagriKaynagi(oturum))
{
    // This connection also makes DataGrid::rowActivationWanted return true, since that only checks
    // whether rowDoubleClicked has a listener.
    connect(grid(), &DataGrid::rowDoubleClicked, this, &TanitimSayfasi::satirSecildi);
    // The filter sits on the tree view because key presses go to the view, not to the DataGrid
    // around it.
    grid()->view()->installEventFilter(this);
}

void TanitimSayfasi::afterLoad(const CallOutcome &outcome)
{
    if (!outcome)
        layoutColumns();
}

bool TanitimSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid()->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = grid()->focusedRow();
            if (row >= 0)
                emit satirSecildi(row);
            // Enter is consumed even when no row has focus, so the view never handles it itself.
            return true;
        }
    }
    return ListPage::eventFilter(watched, event);
}

YenilerSayfasi::YenilerSayfasi(SessionContext &oturum, QWidget *parent)
    : TanitimSayfasi(QStringLiteral("Yeni Stoklar"), oturum, parent)
{
    // m_kontrol was built in the base constructor from the same session, so it can already hand
    // out the fetch here.
    setFetch(m_kontrol.yeniler());
    setObjectName(QStringLiteral("syeniler"));
    dataset()->setObjectName(QStringLiteral("YENILER"));
    YenilerGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifyeniler"));
}

bool YenilerSayfasi::syenilerShow()
{
    return reload();
}

void YenilerSayfasi::layoutColumns()
{
    yenilerKolonlariniSigdir(*grid());
}

KampanyaliSayfasi::KampanyaliSayfasi(SessionContext &oturum, QWidget *parent)
    : TanitimSayfasi(QStringLiteral("Kampanyalı"), oturum, parent)
{
    setFetch(m_kontrol.kampanyalilar());
    setObjectName(QStringLiteral("skampanyali"));
    dataset()->setObjectName(QStringLiteral("kampstok"));
    KampanyaliGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifkampanyali"));
    // The count's title is short; the tab itself, and so its list, is "Kampanyalı Stoklar".
    grid()->setAccessibleName(QStringLiteral("Kampanyalı Stoklar"));
    busyIndicator()->setAccessibleName(QStringLiteral("Kampanyalı Stoklar yükleniyor"));
}

bool KampanyaliSayfasi::skampanyaliShow()
{
    return reload();
}

void KampanyaliSayfasi::layoutColumns()
{
    kampanyaliKolonlariniSigdir(*grid());
}

} // namespace dorava
