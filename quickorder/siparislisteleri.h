#pragma once
// Tsiparislisteleri ("Sipariş Listeleri"): the user's saved order lists. On the left the lists by
// name with their number of lines; on the right the chosen list's lines (part code, quantity,
// note), edited in place and saved at once. Lists are made new ("Yeni Liste"), from a file
// ("İçe Aktar..."), or elsewhere with "Listeye Kaydet" (the basket, an order, the quick order);
// renamed, copied, deleted after a question, and written to a file ("Dışa Aktar..."). "Sepete
// Yükle" hands the lines to the quick order, which looks every code up and shows its preview
// (found, several matches, not found, already in the basket, availability and today's net
// price for the current account) before anything is sent.
//
// The lists live in the user's own store (listedeposu.h), not on the server. The window re-reads
// it whenever it becomes active, so a change made by another copy of the program shows.

#include "quickorder/listedeposu.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace dorava {

// Found by its objectName "siparislisteleri"; the lists by "listelerliste", the lines by
// "kalemtablo", the buttons by "yenitus", "adtus", "kopyalatus", "siltus", "satirekletus"...
// (see the constructor).
class Tsiparislisteleri : public QDialog {
    Q_OBJECT
public:
    // The lists of user `kullanici` in the default store.
    Tsiparislisteleri(const QString &kullanici, QWidget *owner);
    ~Tsiparislisteleri() override;

    // The list shown on the right (0: none).
    qint64 seciliListe() const;
    // Shows list `id` (after re-reading the store).
    void listeyiSec(qint64 id);

    // The buttons' work, for the keyboard and tests.
    void yeniListe();
    void yenidenAdlandir();
    void kopyala();
    void sil();
    void satirEkle();
    void satirSil();
    void iceAktar();
    void disaAktar();
    void sepeteYukleTiklandi();

signals:
    // "Sepete Yükle": the opener runs the lines through the quick order.
    void sepeteYukle(const QList<dorava::ListeKalemi> &kalemler);

protected:
    bool event(QEvent *e) override;

private:
    void kur();
    void listeleriOku(qint64 secilecek);
    void kalemleriGoster();
    void hucreDegisti(QTableWidgetItem *hucre);
    QList<ListeKalemi> tablodakiKalemler(QString *hata) const;
    bool kaydet(const QList<ListeKalemi> &kalemler);
    void dugmeleriAyarla();
    QString adSor(const QString &baslik, const QString &onerilen);

    std::unique_ptr<ListeDeposu> m_depo;
    QList<ListeKalemi> m_kalemler; // the chosen list's lines as last saved
    bool m_dolduruluyor = false;
    bool m_notSoylendi = false; // the store's opening note is told once

    QListWidget *m_listeler = nullptr;
    QTableWidget *m_tablo = nullptr;
    QPushButton *m_yeni = nullptr;
    QPushButton *m_ad = nullptr;
    QPushButton *m_kopyala = nullptr;
    QPushButton *m_sil = nullptr;
    QPushButton *m_satirEkle = nullptr;
    QPushButton *m_satirSil = nullptr;
    QPushButton *m_ice = nullptr;
    QPushButton *m_disa = nullptr;
    QPushButton *m_yukle = nullptr;
};

} // namespace dorava
