#pragma once
// The search box above the tab pages: what is typed becomes upper case, and Turkish letters are
// typed as their plain Latin letters (the catalogue's codes and names are kept that way).

#include <QLineEdit>

namespace dorava {

// The letter that a typed character becomes before upper-casing: ğ->g, ü->u, ş->s, ö->o, ç->c
// (and their capitals), İ and ı -> I. Other characters stay.
QChar aramaHarfi(QChar typed);

class AramaKutusu : public QLineEdit {
    Q_OBJECT
public:
    explicit AramaKutusu(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace dorava
