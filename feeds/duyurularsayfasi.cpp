#include "feeds/duyurularsayfasi.h"

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "session/settings.h"
#include "ui/busyindicator.h"
#include "ui/pencere.h"

#include <QShowEvent>
#include <QTreeView>

namespace dorava {

namespace {

QList<GridColumn> duyuruKolonlari(const WebResimleri &resimler)
{
    using enum ColumnVisibility;
    // The only column: it cannot be hidden, or the tab would show nothing.
    GridColumn duyuru =
        GridColumn::field(QStringLiteral("DUYURU"), QStringLiteral("Duyurular"), 1, AlwaysShown);
    duyuru.presentation = ColumnPresentation::RichText;
    duyuru.wordWrap = true;
    duyuru.filterable = false;
    duyuru.alignment = Qt::AlignLeft | Qt::AlignTop;
    duyuru.image = [&resimler](const QString &src) { return resimler.value(src); };
    GridColumn baslik =
        GridColumn::field(QStringLiteral("BASLIK"), QStringLiteral("Başlık"), 1, NotOffered);
    baslik.filterable = false;
    return {duyuru, baslik};
}

} // namespace

WebResimleri DuyuruResimleriniAl(const LocalDataset &rows, const QUrl &webRoot)
{
    const int field = rows.fieldIndex(u"DUYURU");
    if (field < 0)
        return {};
    QStringList adlar;
    for (int row = 0; row < rows.RecordCount(); ++row)
        for (const QString &ad : HtmlResimAdlari(rows.text(row, field)))
            if (!adlar.contains(ad))
                adlar << ad;
    return WebResimleriniAl(webRoot, adlar);
}

DuyurularSayfasi::DuyurularSayfasi(SessionContext &oturum, QWidget *parent)
    : ListPage(QStringLiteral("Duyurular"), oturum, parent), m_kontrol(CagriKaynagi(oturum))
{
    setObjectName(QStringLiteral("sTabSheetduyuru"));
    dataset()->setObjectName(QStringLiteral("duyurular"));
    busyIndicator()->setObjectName(QStringLiteral("gifduyuru"));
    // The distributor's announcements are the same whichever account is chosen.
    setHesabaBagli(false);

    DataGrid &g = *grid();
    g.setObjectName(QStringLiteral("cxGridduyuru"));
    g.setColumns(duyuruKolonlari(m_resimler));
    g.setGridFont(pikselYaziTipi(QStringLiteral("Arial"), 11));
    g.setGridStyle(GridStyle::vs2010());
    g.setHeaderHeight(40);
    g.setRowSelect(true);
    g.setShowFocusRect(false);
    g.setFilterButtonsVisible(false);
    g.setGroupPanelVisible(false);
    g.setFooterVisible(false);
    g.setIncrementalSearch(false);
    g.setAutoWidth(true);
    g.setAutoRowHeight(true);
}

bool DuyurularSayfasi::sTabSheetduyuruShow()
{
    if (isLoading())
        return false;
    auto gelen = std::make_shared<WebResimleri>();
    const QUrl webRoot(programSettings().webRoot);
    const bool started = load(m_kontrol.duyurular([gelen, webRoot](const LocalDataset &rows) {
        *gelen = DuyuruResimleriniAl(rows, webRoot);
    }));
    if (started)
        m_gelen = std::move(gelen);
    return started;
}

void DuyurularSayfasi::afterLoad(const CallOutcome &outcome)
{
    // The pictures belong to the rows that came with them; a failed load keeps both as they
    // were.
    if (!outcome && m_gelen)
        m_resimler = std::move(*m_gelen);
    m_gelen.reset();
    // The rows were laid out before the pictures came: their heights are measured again.
    grid()->view()->doItemsLayout();
}

} // namespace dorava
