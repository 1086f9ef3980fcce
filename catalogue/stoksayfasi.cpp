#include "catalogue/stoksayfasi.h"

#include "catalogue/stokgrid.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/busyindicator.h"

namespace dorava {

StokSayfasi::StokSayfasi(QWidget *parent) : ListPage(QStringLiteral("Stok Listesi"), parent)
{
    setObjectName(QStringLiteral("sstoklistesi"));
    dataset()->setObjectName(QStringLiteral("stok"));
    StokGridAyarla(*grid());
    busyIndicator()->setObjectName(QStringLiteral("gifstokara"));
    busyIndicator()->setAccessibleName(QStringLiteral("Stok aranıyor"));
}

void StokSayfasi::temizle()
{
    dataset()->Empty();
    emit countChanged(0);
}

void StokSayfasi::layoutColumns()
{
    if (!isLoading())
        StokKolonlariAyarla(*grid(), window()->width());
}

} // namespace dorava
