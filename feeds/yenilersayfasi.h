#pragma once
// The new-items tab (syeniler, dataset `YENILER`) and the campaign tab (skampanyali, dataset
// `kampstok`): promoted items of the distributor, refitted by the screen-dependent rule when
// resized.

#include "ui/listpage.h"

namespace dorava {

class YenilerSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit YenilerSayfasi(QWidget *parent = nullptr);

protected:
    void layoutColumns() override;
};

class KampanyaliSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit KampanyaliSayfasi(QWidget *parent = nullptr);

protected:
    void layoutColumns() override;
};

} // namespace dorava
