#pragma once
// The basket tab (ssepet): the basket grid over the dataset `sepet`, refitted by the
// screen-dependent rule whenever it is resized and not loading.

#include "ui/listpage.h"

namespace dorava {

class SepetSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit SepetSayfasi(QWidget *parent = nullptr);

protected:
    void layoutColumns() override;
};

} // namespace dorava
