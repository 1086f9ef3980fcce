#pragma once
// ListPage: a page that shows one server list in a data grid. It owns the grid, the dataset
// the grid shows, the loader that fills it and a busy indicator, and offers reload and export.
// Tab pages and detail windows are built on it; a page of the program is a small subclass that
// configures the grid, gives the fetch and adds its own handlers.
//
//     auto *page = new ListPage(QStringLiteral("Duyurular"), oturum, parent);
//     page->grid()->setColumns(...);
//     page->setFetch(beslemeler.duyurular()); // a controller's list call (ui/cagri.h)
//     page->reload();
//
// A load: the busy indicator shows and the grid is detached and disabled (no repaint, no model
// signal while the rows arrive); the call runs on a worker, either in the background or, for a
// window that needs its rows before it goes on, while the window waits visibly (loadNow, on a
// clone of the window's own connection); then the rows replace the dataset's, the grid is
// re-attached and enabled, the indicator hidden, the page's afterLoad runs, and a failure is
// shown once (showFailure). Owners hear of it through the signals: busy, the new count for the
// "N=Title" caption, a good load, a failure with its kind.
//
// A background load belongs to the dealer account it was started for. When a salesperson
// chooses another account meanwhile, its answer is dropped unseen (the indicator stops, the grid
// comes back as it was, no message) and a page that is on screen loads again for the new
// account: rows priced for one account must never be shown, or ordered from, under another.
// When the account changes, a page also empties its list (hesapDegisti).

#include "remote/servermethods.h"
#include "ui/busyindicator.h"
#include "ui/cagri.h"
#include "ui/callfailure.h"
#include "ui/foregroundcall.h"
#include "ui/sessioncontext.h"
#include "ui/tabloader.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace dorava {

class DataGrid;
class LocalDataset;

class ListPage : public QWidget {
    Q_OBJECT
public:
    // The fetch gets the call object on an open connection and a copy of the session record.
    // What fills the page: a controller's list call (ui/cagri.h).
    using Fetch = ListeCagrisi;

    // A page of a detail window: it loads on the window's own connection (loadNow, or load with
    // a connection and a record).
    explicit ListPage(const QString &title, QWidget *parent = nullptr);
    // A page of the main window: background loads get their connection (a clone of the main
    // one) and record (a copy of the live one) from `oturum`, and the page follows its account
    // changes. The context outlives the page's work (the main window owns both).
    ListPage(const QString &title, SessionContext &oturum, QWidget *parent = nullptr);
    ~ListPage() override;

    DataGrid *grid() const { return m_grid; }
    LocalDataset *dataset() const { return m_dataset; }
    BusyIndicator *busyIndicator() const { return m_busy; }
    // Takes the busy indicator out of the page's own row, for the owner to place it (the main
    // window shows its tabs' indicators in the search bar). It stays the page's.
    BusyIndicator *takeBusyIndicator();

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The caption with the count: "116=Stok Listesi". A page whose list is not there at all
    // (never loaded, cleared, failed) may show its bare title instead.
    virtual QString caption() const;

    // The session context of a main-window page; null for a page of a detail window (and once
    // the main window is being taken down).
    SessionContext *context() const { return m_context; }
    // The session context of a page made with one (a main-window page).
    SessionContext &oturum() const { return *m_context; }
    void setFetch(Fetch fetch);

    // Background load with the page's fetch. False (nothing happens) while a load runs.
    bool reload();
    // Background load with `fetch` (a search with its text, say).
    bool load(Fetch fetch);
    // Background load on a clone of `connection` with a copy of `record`.
    bool load(const RemoteConnection &connection, const TSonucBilgisi &record, Fetch fetch);
    // Foreground load on a window's connection, opened the given way and closed after the
    // call. Blocks until done; true when the rows arrived.
    bool loadNow(const RemoteConnection &connection, BaglantiAcilisi acilis, const TSonucBilgisi &record,
                 Fetch fetch);
    bool isLoading() const { return m_loading; }

    // "Excel Kaydet": asks for a file and writes the grid into it; a failure is shown. Returns
    // the file written, empty when cancelled or failed.
    QString excelKaydet();

signals:
    void busyChanged(bool busy);
    void countChanged(int count);
    void loaded();
    void loadFailed(const dorava::CallFailure &failure);

protected:
    // The page's own steps around a load (the stock page locks its search box, say).
    virtual void beforeLoad() {}
    // Runs when the load has ended, before the grid is re-attached: a pass over the new rows
    // (or the old ones, after a failure) that no view has to follow row by row.
    virtual void beforeAttach(const CallOutcome &outcome) { Q_UNUSED(outcome); }
    // Runs after the rows are in and the grid is enabled again, before a failure is shown.
    virtual void afterLoad(const CallOutcome &outcome) { Q_UNUSED(outcome); }
    // The page was shown as a tab (see ui/sekmegosterimi.h): list tabs reload here.
    virtual void gosterildi() {}
    // The dealer account changed: the rows of the account before, if any, are emptied (the
    // count goes to 0). A page whose list belongs to no account keeps it.
    virtual void hesapDegisti();
    // A list that is the same for every account (the announcements) is neither emptied nor
    // dropped when the account changes.
    void setHesabaBagli(bool bagli) { m_hesabaBagli = bagli; }
    // A load's answer was dropped because the account changed meanwhile; the grid is back and
    // enabled, the rows are those from before the load.
    virtual void afterDrop() {}
    void showEvent(QShowEvent *event) override;

    // Fits the columns; called when the grid is resized while no load runs.
    virtual void layoutColumns() {}
    // Shows a failed load to the user (once, after afterLoad); showFailure unless the page has
    // a message of its own.
    virtual void showLoadFailure(const CallFailure &failure);

    QVBoxLayout *pageLayout() const { return m_layout; }

private:
    void begin();
    void finish(const CallOutcome &outcome);
    void finishDropped();
    void endBusy();

    QString m_title;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_busyRow = nullptr;
    DataGrid *m_grid = nullptr;
    LocalDataset *m_dataset = nullptr;
    QPointer<BusyIndicator> m_busy;
    QPointer<SessionContext> m_context;
    Fetch m_fetch;
    TabLoader m_loader;
    bool m_loading = false;
    bool m_hesabaBagli = true;
};

} // namespace dorava
