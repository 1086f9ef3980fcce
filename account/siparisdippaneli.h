#pragma once
// The bottom panel of the order windows (the order detail and the back-order balances): from
// left to right the group "Sipariş Bilgileri" (status, delivery kind, cargo kind, cargo, who
// placed the order), the dealer's message "Mesajınız:" and the distributor's note "Siparişi
// Alanın Notu:" side by side at equal width, the group "Tutar" with the five totals, and the
// buttons "Kapat" (Button1) and "Excel Kaydet" (Button2) stacked on the right. The windows
// decide what the buttons do.

#include "basket/sepethesap.h"
#include "session/sessionrecord.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace dorava {

// Found by its objectName "SiparisDipPaneli" (tests, tools).
class SiparisDipPaneli : public QWidget {
    Q_OBJECT
public:
    explicit SiparisDipPaneli(QWidget *parent = nullptr);

    // The footer record into the labels and the two notes. With `saticiNotuyla` the
    // salesperson's note is added under the distributor's note (the order detail does, the
    // back-order window does not).
    void DipGoster(const TSiparisDipAyrinti &dip, bool saticiNotuyla);
    // The five totals; the grand total with at least two integer digits.
    void ToplamGoster(const SepetToplami &toplam);

    QPushButton *kapatDugmesi() const { return m_kapatDugmesi; }
    QPushButton *excelDugmesi() const { return m_excelDugmesi; }
    // A button of the window's own under the two ("Tekrar Sipariş" of the order detail).
    QPushButton *dugmeEkle(const QString &text, const char *name);

private:
    QLabel *_sipdurun = nullptr;
    QLabel *_teslimcinsi = nullptr;
    QLabel *_kargocinsi = nullptr;
    QLabel *_kargo = nullptr;
    QLabel *_veren = nullptr;
    QPlainTextEdit *_sizin = nullptr;
    QPlainTextEdit *_bizim = nullptr;
    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;
    QPushButton *m_kapatDugmesi = nullptr;
    QPushButton *m_excelDugmesi = nullptr;
    QVBoxLayout *m_dugmeler = nullptr;
};

} // namespace dorava
