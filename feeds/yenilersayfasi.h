#pragma once
// The new-items tab (syeniler, dataset `YENILER`) and the campaign tab (skampanyali, dataset
// `kampstok`): items the distributor promotes. Each showing of a tab loads its list for the
// session's account in the background; afterwards the main window writes the row count into
// the tab caption ("12=Yeni Stoklar", "5=Kampanyalı"). The grids refit by the screen-dependent
// rule when resized.
//
// A double-click or Enter on a row reports the row (satirSecildi); putting the item into the
// basket is the basket's business and is wired by the main window.

#include "feeds/beslemekontrolcusu.h"
#include "ui/listpage.h"

namespace dorava {

// What the two tabs share: loading when shown, and the row choice.
class TanitimSayfasi : public ListPage {
    Q_OBJECT
public:
    TanitimSayfasi(const QString &title, SessionContext &oturum, QWidget *parent = nullptr);

signals:
    // A row was double-clicked, or Enter pressed on the focused row: `row` is the dataset row.
    void satirSecildi(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // On a small screen the columns are fitted to their content: the new rows refit them.
    void afterLoad(const CallOutcome &outcome) override;

    BeslemeKontrolcusu m_kontrol;
};

// Found by its objectName "syeniler" (tests, tools).
class YenilerSayfasi : public TanitimSayfasi {
    Q_OBJECT
public:
    explicit YenilerSayfasi(SessionContext &oturum, QWidget *parent = nullptr);
    // The tab's show event: starts the load. False while the previous one still runs.
    bool syenilerShow();

protected:
    void gosterildi() override { syenilerShow(); }
    void layoutColumns() override;
};

// Found by its objectName "skampanyali" (tests, tools).
class KampanyaliSayfasi : public TanitimSayfasi {
    Q_OBJECT
public:
    explicit KampanyaliSayfasi(SessionContext &oturum, QWidget *parent = nullptr);
    bool skampanyaliShow();

protected:
    void gosterildi() override { skampanyaliShow(); }
    void layoutColumns() override;
};

} // namespace dorava
