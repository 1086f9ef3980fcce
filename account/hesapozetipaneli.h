#pragma once
// "Hesap Özeti": the account's debt by age above its statement. The open debt of each age band
// as a bar chart and as figures in Turkish money format, the open and overdue totals (the
// overdue one in the warning colour while there is any), the oldest overdue document, a credit
// balance when the account has one, and the payment term the ageing used. A band's bar or figure
// filters the statement to that band's documents; pressed again, the filter goes. "Excel Kaydet"
// writes the ageing and the open documents into a workbook, "PDF Kaydet" a one-page summary for
// a visit.

#include "account/yaslandirma.h"

#include <QGroupBox>

#include <optional>

class QChartView;
class QBarSet;
class QLabel;
class QPushButton;

namespace dorava {

// Found by its objectName "hesapozeti"; the band buttons by "dilim0" .. "dilim4", the chart by
// "yaslandirmaGrafigi", the figures by "toplamAcik", "vadesiGecmis", "enEskiGecikmis",
// "alacakFazlasi", "vadeBilgisi".
class HesapOzetiPaneli : public QGroupBox {
    Q_OBJECT
public:
    explicit HesapOzetiPaneli(QWidget *parent = nullptr);

    // Shows `yas` for account `cariAdi`; `vadeBilinir` false says the payment term could not be
    // read, so every debt was taken as due on its own date. The band filter is lifted.
    void goster(const Yaslandirma &yas, const QString &cariAdi, bool vadeBilinir);
    // No statement (never loaded, or the account changed): every figure empty.
    void temizle();

    const Yaslandirma &yaslandirma() const { return m_yas; }
    std::optional<YasDilimi> seciliDilim() const { return m_secili; }

    // A band as the user picks it (its bar or its figure); the band already picked lifts the
    // filter. A band with nothing open picks nothing.
    void dilimSec(YasDilimi dilim);

    // The buttons' work, for the keyboard and tests: ask for a file and write it; a failure is
    // shown. Returns the file written (empty when cancelled or failed).
    QString excelKaydet();
    QString pdfKaydet();

signals:
    // The band whose documents the statement should show; none: show every row.
    void filtreDegisti(std::optional<dorava::YasDilimi> dilim);

private:
    void grafigiKur();
    void rakamlariKur();
    void secimiGoster();

    Yaslandirma m_yas;
    QString m_cariAdi;
    bool m_dolu = false;
    std::optional<YasDilimi> m_secili;

    QChartView *m_grafik = nullptr;
    QBarSet *m_cubuklar = nullptr;
    QPushButton *m_dilimler[kDilimSayisi] = {};
    QLabel *m_toplamAcik = nullptr;
    QLabel *m_vadesiGecmis = nullptr;
    QLabel *m_enEskiGecikmis = nullptr;
    QLabel *m_alacakFazlasi = nullptr;
    QLabel *m_vadeBilgisi = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_pdf = nullptr;
};

} // namespace dorava
