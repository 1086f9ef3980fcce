#pragma once
// The stock tab (sstoklistesi): the catalogue grid over the dataset `stok`, filled by a search.
// Its columns follow the main window's width: wide windows show the price columns, narrow ones
// the drawn "Fiyat Bilgisi" cell in tall rows.

#include "ui/listpage.h"

namespace dorava {

class StokSayfasi : public ListPage {
    Q_OBJECT
public:
    explicit StokSayfasi(QWidget *parent = nullptr);

    // Empties the list (another dealer account was chosen); the caption's count becomes 0.
    void temizle();

protected:
    // The layout by the window's width; left alone while a search fills the list.
    void layoutColumns() override;
};

} // namespace dorava
