#include "ui/listpage.h"

#include "dataset/localdataset.h"
#include "grid/datagrid.h"
#include "grid/gridhelpers.h"
#include "ui/busyindicator.h"
#include "ui/erisilebilirlik.h"
#include "ui/errorreport.h"
#include "ui/sekmegosterimi.h"
#include "ui/sessioncontext.h"
#include "ui/showfailure.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace dorava {

ListPage::ListPage(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);

    // The indicator sits in a row of its own above the grid until an owner takes it; hidden, the
    // row takes no room.
    m_busyRow = new QHBoxLayout;
    m_busyRow->setContentsMargins(0, 0, 0, 0);
    m_busy = new BusyIndicator(this);
    m_busy->setVisible(false);
    m_busyRow->addWidget(m_busy);
    m_busyRow->addStretch(1);
    m_layout->addLayout(m_busyRow);

    m_dataset = new LocalDataset(this);
    m_grid = new DataGrid(this);
    m_grid->setDataset(m_dataset);
    m_layout->addWidget(m_grid, 1);
    setTitle(title);

    connect(m_grid, &DataGrid::resized, this, [this] {
        if (!m_loading)
            layoutColumns();
    });
}

ListPage::~ListPage()
{
    // The children go after this, the dataset before the grid; the emptied grid would report a
    // new focused row to listeners that, when the page goes with its window, are already
    // partly destroyed. A grid being taken down has nothing to tell.
    m_grid->blockSignals(true);
}

void ListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sekmeGosteriminiBildir(this, event, [this] { gosterildi(); });
}

BusyIndicator *ListPage::takeBusyIndicator()
{
    m_busyRow->removeWidget(m_busy);
    return m_busy;
}

void ListPage::setTitle(const QString &title)
{
    // The busy indicator is named after the title unless the page gave it a word of its own
    // ("Stok aranıyor").
    const QString oldBusyName = m_title + QStringLiteral(" yükleniyor");
    m_title = title;
    gridiAdlandir(m_grid, title);
    if (m_busy && (m_busy->accessibleName().isEmpty() || m_busy->accessibleName() == oldBusyName))
        mesgulGostergesiniAdlandir(m_busy, title + QStringLiteral(" yükleniyor"));
}

QString ListPage::caption() const
{
    return QString::number(m_dataset->RecordCount()) + QLatin1Char('=') + m_title;
}

ListPage::ListPage(const QString &title, SessionContext &oturum, QWidget *parent)
    : ListPage(title, parent)
{
    m_context = &oturum;
    connect(m_context, &SessionContext::accountChanged, this, [this] { hesapDegisti(); });
}

void ListPage::hesapDegisti()
{
    // Nothing to take back (the account of the login, say): the caption stays as it is.
    if (!m_hesabaBagli || m_dataset->RecordCount() == 0)
        return;
    m_dataset->Empty();
    emit countChanged(0);
}

void ListPage::setFetch(Fetch fetch)
{
    m_fetch = std::move(fetch);
}

bool ListPage::reload()
{
    return load(m_fetch);
}

bool ListPage::load(Fetch fetch)
{
    if (!m_context || !fetch)
        return false;
    return load(m_context->bagc(), m_context->snapshot(), std::move(fetch));
}

bool ListPage::load(const RemoteConnection &connection, const TSonucBilgisi &record, Fetch fetch)
{
    if (m_loading || !fetch)
        return false;
    QPointer<ListPage> self(this);
    // The account this load is for: the context's as the load starts.
    QPointer<SessionContext> context(m_hesabaBagli ? m_context.data() : nullptr);
    const int generation = context ? context->accountGeneration() : 0;
    const bool started = m_loader.load(
        connection, *m_dataset,
        [fetch = std::move(fetch), record](TServerMethods1Client &client) {
            return fetch(client, record);
        },
        [self](const CallOutcome &outcome, TabLoader::Result result) {
            if (!self)
                return;
            if (result == TabLoader::Result::Dropped)
                self->finishDropped();
            else
                self->finish(outcome);
        },
        [context, generation] { return !context || context->accountGeneration() == generation; });
    if (started)
        begin();
    return started;
}

bool ListPage::loadNow(const RemoteConnection &connection, BaglantiAcilisi acilis,
                       const TSonucBilgisi &record, Fetch fetch)
{
    if (m_loading || !fetch)
        return false;
    begin();
    DatasetResult rows;
    const CallOutcome outcome = foregroundCall(
        connection, acilis, [&](TServerMethods1Client &client) { rows = fetch(client, record); },
        false);
    if (rows && !outcome)
        m_dataset->assignFrom(*rows);
    finish(outcome);
    return !outcome;
}

void ListPage::begin()
{
    m_loading = true;
    m_busy->setVisible(true);
    m_grid->beginBusy();
    beforeLoad();
    emit busyChanged(true);
}

void ListPage::endBusy()
{
    m_grid->endBusy();
    m_busy->setVisible(false);
    m_loading = false;
    emit busyChanged(false);
}

void ListPage::finish(const CallOutcome &outcome)
{
    beforeAttach(outcome);
    endBusy();
    afterLoad(outcome);
    if (outcome)
        showLoadFailure(*outcome);
    emit countChanged(m_dataset->RecordCount());
    if (outcome)
        emit loadFailed(*outcome);
    else
        emit loaded();
}

void ListPage::finishDropped()
{
    endBusy();
    afterDrop();
    emit countChanged(m_dataset->RecordCount());
    // The user looks at this list: it is loaded again, for the account chosen now.
    if (isVisible())
        gosterildi();
}

void ListPage::showLoadFailure(const CallFailure &failure)
{
    showFailure(failure);
}

QString ListPage::excelKaydet()
{
    std::unique_ptr<QFileDialog> dialog(ExcelKayitDialoguOlustur(this));
    const ExcelKaydetSonucu sonuc = ExcelKaydet(*dialog, *m_grid);
    if (!sonuc.hata.isEmpty())
        ReportError(sonuc.hata);
    return sonuc.dosya;
}

} // namespace dorava
