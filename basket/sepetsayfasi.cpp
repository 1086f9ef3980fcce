#include "basket/sepetsayfasi.h"

#include "basket/sepetgrid.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"

namespace dorava {

SepetSayfasi::SepetSayfasi(QWidget *parent) : ListPage(QStringLiteral("Sepet"), parent)
{
    setObjectName(QStringLiteral("ssepet"));
    dataset()->setObjectName(QStringLiteral("sepet"));
    SepetGridAyarla(*grid());
}

void SepetSayfasi::layoutColumns()
{
    cxGrid2Resize(*grid());
}

} // namespace dorava
