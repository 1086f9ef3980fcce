#pragma once
// Tbakiyedegistir ("Bakiye Değiştir"): asks for the new remaining quantity of one back-order
// line. The opener writes the item and the quantities, shows it, and after OK reads `adet`.

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorava {

class AdetKutusu;

// What the opener writes into the dialog (texts as they are to be shown).
struct BakiyeBilgisi {
    QString barkod, adi, finishkod, marka, model;
    QString alinansiparis, teslimedilen, elimizde, eskibakiye;
    bool elimizdeGorunur = true;
};

// Found by its objectName "bakiyedegistir" (tests, tools); "Değiştir" by "Button1", "Vazgeç"
// by "Button2".
class Tbakiyedegistir : public QDialog {
    Q_OBJECT
public:
    // Centred on `owner`.
    explicit Tbakiyedegistir(QWidget *owner);

    void Doldur(const BakiyeBilgisi &bilgi);
    // The new balance (read after OK: the dialog accepts only a whole number in its range).
    int adet() const;
    void setAdet(int adet);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "Değiştir" and Enter: the typed balance is taken as it stands, or refused with a message
    // while the dialog stays open with the text.
    void Degistir();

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
    AdetKutusu *m_adet = nullptr;
    QPushButton *degistirDugmesi = nullptr;
    QPushButton *vazgecDugmesi = nullptr;
};

} // namespace dorava
