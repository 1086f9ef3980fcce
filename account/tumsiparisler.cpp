/*
 * Builds the order-movements window: one list page set up as the Hareketler order-line grid, whose
 * dataset is kept as bakiyesepet, plus Excel Kaydet and Kapat buttons. SiparisHareketleriGoster
 * creates it through ayrintiPenceresiAc with a cloned connection and a snapshot of the session. It
 * then runs the steps in order: columns by customer type, the fetch, and sizing only when the
 * fetch succeeded.
 */
#include "account/tumsiparisler.h"

#include "account/siparissatirkolonlari.h"
#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "ui/sessioncontext.h"
#include "ui/ayrintiacici.h"

#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dorava {

Ttumsiparisler::Ttumsiparisler(std::unique_ptr<RemoteConnection> bagim, const TSonucBilgisi &bilgi,
                               int stokno, QWidget *owner)
    : DetailWindow(std::move(bagim), BaglantiAcilisi::Duz, bilgi, owner), m_stokno(stokno)
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));

    m_satirlar = addListPage(QStringLiteral("Sipariş Hareketleri"));
    bakiyesepet = m_satirlar->dataset();
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));
    DataGrid &grid = *m_satirlar->grid();
    grid.setObjectName(QStringLiteral("cxGrid1"));
    SiparisSatirGridiAyarla(grid, SiparisSatirGridi::Hareketler);
    // The columns share the grid's width out among themselves.
    grid.setAutoWidth(true);

    // Excel Kaydet is added before Kapat, and the tab order below follows the same sequence after
    // the grid.
    auto *excelDugmesi = addButton(QStringLiteral("Excel Kaydet"), "Button2");
    auto *kapatDugmesi = addButton(QStringLiteral("Kapat"), "Button1");
    for (QPushButton *b : {excelDugmesi, kapatDugmesi})
        b->setMinimumSize(120, 36);
    connect(kapatDugmesi, &QPushButton::clicked, this, &Ttumsiparisler::KapatClick);
    connect(excelDugmesi, &QPushButton::clicked, this, &Ttumsiparisler::ExcelKaydetClick);
    setTabOrder(&grid, excelDugmesi);
    setTabOrder(excelDugmesi, kapatDugmesi);
}

Ttumsiparisler::~Ttumsiparisler() = default;

void Ttumsiparisler::KullaniciyaGoreAyarla()
{
    DataGrid &grid = *m_satirlar->grid();
    // Customer types 1 and 2 get the on-hand column, which is NotOffered by default. Type 3 loses
    // the status icons entirely. Any other type keeps the designed columns.
    const int tip = bilgi().MusteriTipi;
    if (tip == 1 || tip == 2)
        kolonuAc(grid, u"ELDEKI");
    if (tip == 3)
        kolonuKapat(grid, u"DURUM");
}

bool Ttumsiparisler::Getir()
{
    // Fetches the movements of m_stokno and fills the page in one step; the result decides whether
    // the window is shown.
    return sayfayiDoldur(m_satirlar, m_kontrol.tumSiparisler(m_stokno));
}

void Ttumsiparisler::Goster()
{
    // Without a screen the window is 800x600 at (50,50). Otherwise it is inset from the screen,
    // with a floor of 480x360. For example, a 1920x1080 screen gives 1820x930, placed 50 pixels in
    // from the screen's corner.
    QRect alan(50, 50, 800, 600);
    if (QScreen *ekran = screen()) {
        const QRect ekranAlani = ekran->geometry();
        alan = QRect(ekranAlani.left() + 50, ekranAlani.top() + 50,
                     qMax(480, ekranAlani.width() - 100), qMax(360, ekranAlani.height() - 150));
    }
    resize(alan.size());
    move(alan.topLeft());
}

const LocalDataset &Ttumsiparisler::satirlar() const
{
    return *bakiyesepet;
}

void Ttumsiparisler::KapatClick()
{
    close();
}

void Ttumsiparisler::ExcelKaydetClick()
{
    m_satirlar->excelKaydet();
}

void SiparisHareketleriGoster(SessionContext &oturum, int stokno, QWidget *owner)
{
    ayrintiPenceresiAc<Ttumsiparisler>(
        owner,
        [](Ttumsiparisler &pencere) {
            pencere.KullaniciyaGoreAyarla();
            // Returning false after a failed fetch keeps the window from being shown.
            if (!pencere.Getir())
                return false;
            pencere.Goster();
            return true;
        },
        oturum.clone(), oturum.snapshot(), stokno);
}

} // namespace dorava
