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

bool SepetSayfasi::SepetYukle()
{
    if (!context())
        return false;
    std::unique_ptr<RemoteConnection> klon = context()->clone();
    const bool geldi = loadNow(*klon, BaglantiAcilisi::Tekrarli, context()->snapshot(),
                               [](TServerMethods1Client &client, const TSonucBilgisi &bilgi) {
                                   DatasetResult rows = client.SepetVer2(bilgi.CARINO);
                                   FloatAlanlariBicimle(*rows);
                                   return rows;
                               });
    if (geldi)
        m_acik = true;
    return geldi;
}

void SepetSayfasi::layoutColumns()
{
    cxGrid2Resize(*grid());
}

} // namespace dorava
