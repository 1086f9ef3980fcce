#pragma once
// Tbakiyedegistir ("Bakiye Değiştir"): asks for the new remaining quantity of one back-order
// line. The opener writes the item and the quantities, shows it, and after OK reads `adet`.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace dorava {

// What the opener writes into the dialog (texts as they are to be shown).
struct BakiyeBilgisi {
    QString barkod, adi, finishkod, marka, model;
    QString alinansiparis, teslimedilen, elimizde, eskibakiye;
    bool elimizdeGorunur = true;
};

class Tbakiyedegistir : public QDialog {
    Q_OBJECT
public:
    // Centred on `owner`.
    explicit Tbakiyedegistir(QWidget *owner);

    void Doldur(const BakiyeBilgisi &bilgi);
    int adet() const;
    void setAdet(int adet);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *barkod = nullptr;
    QLabel *adi = nullptr;
    QLabel *finishkod = nullptr;
    QLabel *marka = nullptr;
    QLabel *model = nullptr;
    QLabel *alinansiparis = nullptr;
    QLabel *teslimedilen = nullptr;
    QLabel *elimizdeBasligi = nullptr;
    QLabel *elimizde = nullptr;
    QLabel *eskibakiye = nullptr;
    QSpinBox *m_adet = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

} // namespace dorava
