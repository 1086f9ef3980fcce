#pragma once
// Tfiyatdegistir ("Fiyat Değiştir"): asks for a new unit price and discount rate of one
// back-order line and shows, as the user types, the resulting net and VAT-inclusive prices.
// The opener sets the two values, shows it, and after OK reads them.

#include <QDialog>

class QLabel;
class QPushButton;

namespace dorava {

class ParaKutusu;

// Found by its objectName "fiyatdegistir" (tests, tools); "Değiştir" by "Button1", "Vazgeç"
// by "Button2".
class Tfiyatdegistir : public QDialog {
    Q_OBJECT
public:
    // Centred on `owner`.
    explicit Tfiyatdegistir(QWidget *owner);

    void setFiyat(double fiyat);
    void setIskonto(double iskonto);
    double fiyat() const;
    double iskonto() const;

    // Writes the net and VAT-inclusive prices of what the two boxes hold.
    void NetHesapla();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Degistir();

    ParaKutusu *_fiyat = nullptr;
    ParaKutusu *_iskonto = nullptr;
    QLabel *LBLNET = nullptr;
    QLabel *LABELKDV = nullptr;
    QPushButton *degistirDugmesi = nullptr;
    QPushButton *vazgecDugmesi = nullptr;
};

} // namespace dorava
