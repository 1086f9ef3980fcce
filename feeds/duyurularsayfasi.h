#pragma once
// The announcements tab (sTabSheetduyuru, grid cxGridduyuru over the dataset `duyurular`):
// the distributor's announcements as rich text, one row each, every row as tall as its whole
// text. Each showing of the tab reloads the list; the tab caption is left alone (the start-up
// count writes it).
//
// The texts come from the server. They are drawn with Qt's rich text, which runs no script;
// their pictures come from the distributor's web site only, fetched with the list, and
// whatever else a text names (a local file, another host) draws nothing.

#include "feeds/beslemekontrolcusu.h"
#include "feeds/webresimleri.h"
#include "ui/listpage.h"

#include <memory>

namespace dorava {

class DuyurularSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit DuyurularSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    // The tab's show event: loads the announcements and their pictures in the background.
    // False while the previous load still runs.
    bool sTabSheetduyuruShow();

    // The pictures of the announcements shown, by the name their text gives them.
    const WebResimleri &resimler() const { return m_resimler; }

protected:
    void gosterildi() override { sTabSheetduyuruShow(); }
    void afterLoad(const CallOutcome &outcome) override;

private:
    BeslemeKontrolcusu m_kontrol;
    WebResimleri m_resimler;
    // Filled by the running load on its worker, taken over when it has ended.
    std::shared_ptr<WebResimleri> m_gelen;
};

// The pictures the texts of the announcements `rows` name, from the web site `webRoot`; runs on
// the worker.
WebResimleri DuyuruResimleriniAl(const LocalDataset &rows, const QUrl &webRoot);

} // namespace dorava
