#pragma once
// The basket tab (ssepet): the basket grid over the dataset `sepet`, refitted by the
// screen-dependent rule whenever it is resized and not loading. It is the basket the catalogue's
// item window looks into and reloads.

#include "catalogue/sepeteekle.h"
#include "ui/listpage.h"

namespace dorava {

class SepetSayfasi : public ListPage, public SepetHedefi {
    Q_OBJECT
public:
    explicit SepetSayfasi(QWidget *parent = nullptr);

    LocalDataset &sepetSatirlari() override { return *dataset(); }
    bool sepetAcik() const override { return m_acik; }

public slots:
    // Loads the basket of the session's current account on a clone of the main connection,
    // now; the caption becomes "N=Sepet". A failure is shown and the basket stays as it was.
    bool SepetYukle() override;

protected:
    void layoutColumns() override;

private:
    bool m_acik = false;
};

} // namespace dorava
