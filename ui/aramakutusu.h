#pragma once
// The search box above the tab pages: what is typed becomes upper case, and Turkish letters are
// typed as their plain Latin letters (the catalogue's codes and names are kept that way).

#include "ui/aramaharfi.h"

#include <QLineEdit>

namespace dorava {

class AramaKutusu : public QLineEdit {
    Q_OBJECT
public:
    explicit AramaKutusu(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace dorava
