#pragma once
// The basket tab (ssepet): the dealer account's basket as the server keeps it, in the grid over
// the dataset `sepet`. The user ticks the lines to order ("Seç", stored on the server at once),
// changes or deletes lines, chooses a delivery option, a cargo type and a cargo company, may
// write a note, and sends the ticked lines as an order with "Gönder". The totals under the grid
// are those of the ticked lines.
//
// The screen never claims more than the server holds: a tick the server did not store is taken
// back, a delete is reported as done only when the reloaded basket no longer holds the line,
// and an order is sent at most once per confirmation.
//
// It is also the basket the catalogue's item window looks into and reloads (SepetHedefi).

#include "basket/sepethesap.h"
#include "basket/sepetkontrolcusu.h"
#include "catalogue/sepeteekle.h"
#include "quickorder/listedeposu.h"
#include "ui/listpage.h"

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

namespace dorava {

class RadyoGrubu;

class SepetSayfasi : public ListPage, public SepetHedefi {
    Q_OBJECT
public:
    explicit SepetSayfasi(SessionContext &oturum, QWidget *parent = nullptr);

    LocalDataset &sepetSatirlari() override { return *dataset(); }
    bool sepetAcik() const override { return m_acik; }

    // The cargo companies of the chosen cargo type.
    LocalDataset *kargo() const { return m_kargo; }
    // The totals the labels show now.
    const SepetToplami &toplamlar() const { return m_toplam; }
    // The basket lines' popup menu (objectName "PopupMenu1").
    QMenu *satirMenusu() const { return m_popup; }

    // Stores one line's mark on the server. The failure, if any, has been shown.
    CallOutcome SecimKaydet(int sirano, int secim);
    // Sends the ticked lines as an order; true when the server took it. One message tells the
    // outcome: sent; not sent (the basket stays as it was); or, when the answer did not come
    // back, that the order may have been placed (the basket is read again and the previous
    // orders are asked for, so that the same lines are not sent twice).
    bool SiparisGonder(const SiparisSecimi &secim);
    // The confirmation's information line on debt more than 30 days overdue, read from the
    // account's statement now (waiting visibly); empty when there is none or it cannot be read.
    QString gecikmisBorcUyarisi();

signals:
    // The previous orders should be shown (an order whose answer did not come back).
    void oncekiSiparislerIstendi();
    // The keyboard should go back to the search box ("Hepsini Seç", "Seçimleri Kaldır").
    void aramaKutusuIstendi();

public slots:
    // Loads the basket of the session's current account on a clone of the main connection,
    // now; the caption becomes "N=Sepet" and the totals follow. A failure is shown and the
    // basket stays as it was.
    bool SepetYukle() override;
    // Each time the tab is shown: the basket, then the delivery and cargo lists.
    void ssepetShow();
    void SepetHesapla();
    // "Satır Değiştir" and the double-click: the "Seç" cell toggles the mark, any other cell
    // opens the item window for the line.
    void satiriDegistir();
    void satiraCiftTiklandi();
    void satiriSil();
    void sepetiSil();
    void hepsiniSec(); // "Hepsini Seç"
    void secimleriKaldir(); // "Seçimleri Kaldır"
    void TeslimKargoDoldur();
    void boxkargoClick();
    void KargoFirmalariGetir(int gn);
    void kargocomboChange();
    void gonder(); // "Gönder"
    void excelKaydetTiklandi(); // "Excel Kaydet"
    // "Listeye Kaydet": the ticked lines (their part code, quantity and note) into one of the
    // user's order lists.
    void listeyeKaydet();
    QList<ListeKalemi> seciliKalemler() const;

protected:
    void layoutColumns() override;
    void gosterildi() override;
    void showLoadFailure(const CallFailure &failure) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *dugmeCubugunuKur();
    QWidget *altPaneliKur();
    QWidget *kargoGrubunuKur(QWidget *panel);
    QWidget *mesajGrubunuKur(QWidget *panel);
    QLayout *toplamlariKur(QWidget *grup);
    QLayout *gonderDugmeleriniKur(QWidget *panel);
    // Flips the mark of dataset row `row` and stores it; the screen follows the server.
    void secimiDegistir(int row);
    // Marks every line with `secim`, one call per line on one connection.
    void hepsiniIsaretle(int secim);
    int odaktakiSirano() const;
    bool seciliSatirVar() const;
    void SiparisGonderilemedi(const CallFailure &failure);

    bool m_acik = false;
    bool m_gonderiliyor = false;
    bool m_sessizYukle = false;
    SepetKontrolcusu m_kontrol;
    SepetToplami m_toplam;
    LocalDataset *m_kargo = nullptr;

    QMenu *m_popup = nullptr;
    QAction *degistirEylemi = nullptr;
    QAction *silEylemi = nullptr;
    QAction *hepsiniSilEylemi = nullptr;
    QPushButton *hepsiniSecDugmesi = nullptr;
    QPushButton *secimleriKaldirDugmesi = nullptr;
    RadyoGrubu *teslimbox = nullptr;
    RadyoGrubu *boxkargo = nullptr;
    QComboBox *kargocombo = nullptr;
    QLabel *uyarikargo = nullptr;
    QPlainTextEdit *aciklamagir = nullptr;
    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;
    QPushButton *gonderDugmesi = nullptr;
    QPushButton *listeyeKaydetDugmesi = nullptr;
    QPushButton *excelDugmesi = nullptr;
};

} // namespace dorava
