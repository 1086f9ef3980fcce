#include "feeds/yenilersayfasi.h"

#include "dataset/localdataset.h"
#include "feeds/yenilergrid.h"
#include "grid/datagrid.h"
#include "ui/busyindicator.h"

namespace dorava {

YenilerSayfasi::YenilerSayfasi(QWidget *parent) : ListPage(QStringLiteral("Yeni Stoklar"), parent)
{
    setObjectName(QStringLiteral("syeniler"));
    dataset()->setObjectName(QStringLiteral("YENILER"));
    YenilerGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifyeniler"));
}

void YenilerSayfasi::layoutColumns()
{
    cxGrid6Resize(*grid());
}

KampanyaliSayfasi::KampanyaliSayfasi(QWidget *parent)
    : ListPage(QStringLiteral("Kampanyalı"), parent)
{
    setObjectName(QStringLiteral("skampanyali"));
    dataset()->setObjectName(QStringLiteral("kampstok"));
    KampanyaliGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifkampanyali"));
}

void KampanyaliSayfasi::layoutColumns()
{
    cxkampanyaliResize(*grid());
}

} // namespace dorava
