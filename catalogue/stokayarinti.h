#pragma once
// Tstokayarinti: the modal item window ("Sepete Ekle") in which the user decides the quantity of
// one item before it goes into the basket, or changes a basket line. It shows the item's codes,
// its pictures (the one the opener fetched from the application server, and over it the web
// site's, downloaded by TAsyncResim), the unit price and, computed as the user types, the
// discount amount, the VAT-inclusive unit price and the line total. Salespersons may change the
// unit price and the four discount rates too.
//
// The window talks to no server (but for its web picture). The opener fills it (Doldur), shows
// it, and after OK reads the quantity text, the unit price and the rates.

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace dorava {

class AdetKutusu;
class ParaKutusu;
class ResimKutusu;
class TAsyncResim;

// What the opener writes into the window.
struct StokKalemi {
    QString barkod, adi, marka, finishkod, model;
    double kdvoran = 0;    // VAT rate in percent
    double birimfiyat = 0; // unit price before discounts
    double indirim[4] = {0, 0, 0, 0};
    double adet = 1; // a stored basket quantity need not be whole: shown as it is
    QString fiyatBasligi = QStringLiteral("Fiyat:");     // fiyatEtiketi
    QString indirimBasligi = QStringLiteral("İndirim:"); // indirimoran
    bool duzenlenebilir = false; // unit price and rates editable (salespersons)
    bool indirimPaneli = false;  // the rate panel oranPaneli is shown
};

// Found by its objectName "stokayarinti" (tests, tools).
class Tstokayarinti : public QDialog {
    Q_OBJECT
public:
    // Creates the window for the item `_stokno` (Ac).
    Tstokayarinti(QWidget *owner, int _stokno);
    ~Tstokayarinti() override;

    int stokno() const { return m_stokno; }
    void Doldur(const StokKalemi &kalem);

    // What the user decided (read after OK): the quantity as typed, and, once the window has
    // accepted it, as a number.
    QString adetMetni() const;
    int adetDegeri() const;
    double birimFiyat() const;
    double indirimOrani(int i) const; // i = 0..3

    // The picture control the opener fills from the application server.
    ResimKutusu *sunucuResmi() const { return m_sunucuResmi; }
    TAsyncResim *webResmi() const { return m_asyncResim; }

    // The web site's picture address of an item: plain HTTP on the web root's host,
    // "resimgoster.ashx?id=" and the stock number.
    static QString resimAdresi(const QString &webRoot, int stokno);

    // Recomputes the discount amount, the VAT-inclusive unit price and the total.
    void Hesapla();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *bilgiBandiniKur();
    QWidget *resimAlaniniKur();
    QWidget *girisBandiniKur();
    QWidget *oranPaneliniKur(QWidget *bant);
    QWidget *degerPaneliniKur(QWidget *bant);
    QLayout *dugmeleriKur(QWidget *bant);
    void sinyalleriBagla();
    void sekmeSirasiniKur();
    void FormShow();
    void siparisEkle();
    void vazgec();
    // The entries are good enough to send; otherwise says what is wrong and focuses it.
    bool girdilerGecerli();

    int m_stokno = 0;
    double kdvoran = 0;
    bool m_gosterildi = false;

    QLabel *barkod = nullptr;
    QLabel *adi = nullptr;
    QLabel *finishkod = nullptr;
    QLabel *marka = nullptr;
    QLabel *model = nullptr;
    ResimKutusu *m_sunucuResmi = nullptr;
    TAsyncResim *m_asyncResim = nullptr;
    QWidget *oranPaneli = nullptr;
    ParaKutusu *edindirim[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget *degerPaneli = nullptr;
    AdetKutusu *adet = nullptr;
    QLabel *fiyatEtiketi = nullptr;
    ParaKutusu *birimfiyat = nullptr;
    QLabel *indirimoran = nullptr;
    ParaKutusu *indtutar = nullptr;
    ParaKutusu *kdvdahiltutar = nullptr;
    ParaKutusu *geneltutar = nullptr;
    QPushButton *ekleDugmesi = nullptr;
    QPushButton *vazgecDugmesi = nullptr;
};

} // namespace dorava
