#pragma once
// Thizlisiparis ("Hızlı Sipariş"): a whole part list into the basket at once. The dealer pastes
// lines of code and quantity (or opens a .csv, .txt, .xls or .xlsx file); the window reads them
// (siparislistesi.h), looks every code up on the server several at a time (kodcozucu.h) with a
// progress bar and "İptal", and shows a preview: per line the code as given, the quantity, the
// matched item (description, brand, availability, net price, line total) and its state:
//
//   "Bulundu"                one item has this code: it will be added;
//   "Birden fazla eşleşme"   several items have it: the dealer picks one in "Eşleşen ürün"
//                            (a double-click on the row opens the choice); until then it is
//                            not sent;
//   "Bulunamadı"             no item has it;
//   "Sepette var"            the item is in the basket already: its line will be changed to
//                            this quantity (SepetGuncelle2), not added twice;
//   "Hatalı satır"           the line itself is wrong (quantity 0, text, fractional; code too
//                            long or too short), with the reason in "Not";
//   "Sorgulanamadı"          the search failed (a server that stopped answering), with why.
//
// "Sepete Ekle" asks once and then sends the ticked lines ("Ekle"; a double-click on that cell
// or Space on the row toggles it) with the same calls and parameters as the item window
// (SepetEkle2 / SepetGuncelle2: the dealer's own prices and rates), in the background, and the
// basket is reloaded once (sepetDegisti). Each line shows its result; a line the server did not
// take stays ticked to try again, and a line that was stored is never sent again, however often
// the button is pressed. A call that got no answer in time is looked for in the basket: found,
// it counts as done; not found, the line is "Belirsiz" (the server may still carry it out) and
// is not sent again unless the dealer ticks it anew. "Excel Kaydet" exports the preview;
// "Listeye Kaydet" keeps the preview's codes and quantities in one of the user's order lists.
//
// "Okuyucu ile Ekle" takes a barcode scanner that types like a keyboard: each Enter is one scan,
// and the field is empty again at once so that the next scan never waits for a lookup. A code
// that is already a line adds 1 to it; a new code becomes a line of 1 that is looked up like a
// pasted one, and when it turns out to be an item that has a line already (its OEM number after
// its part code, say) the two become one line, where the item was scanned first. Scans that come
// faster than the lookups wait in order; a code nothing has gives a short sound. "*12" makes
// the last scanned line 12. The label beside the field says what the last scan did.
//
// The window works on a connection of its own (a clone of the main connection) and a copy of the
// session record, like every detail window; what it asks of the server, and what the answers
// mean, is HizliSiparisKontrolcusu's, whose every call clones that connection again.

#include "quickorder/hizlisipariskontrolcusu.h"
#include "quickorder/kodcozucu.h"
#include "quickorder/listedeposu.h"
#include "quickorder/siparislistesi.h"
#include "ui/detailwindow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace dorava {

// One line to order: a code and a quantity (an order's line, a list from elsewhere).
struct HizliSiparisSatiri {
    QString kod;
    double miktar = 0;
};

// Found by its objectName "hizlisiparis" (tests, tools).
class Thizlisiparis : public DetailWindow {
    Q_OBJECT
public:
    // The line's state, as the "Sonuç" column shows it.
    enum class Durum {
        Hatali,
        Bekliyor,
        Bulundu,
        BirdenFazla,
        Bulunamadi,
        SepetteVar,
        Sorgulanamadi,
        Iptal,
        Eklendi,
        Degistirildi,
        Eklenemedi,
        Belirsiz,
    };
    static QString durumMetni(Durum d);

    Thizlisiparis(std::unique_ptr<RemoteConnection> baglanti, const TSonucBilgisi &bilgi,
                  QWidget *owner);
    ~Thizlisiparis() override;

    // Fills the preview from `satirlar` and looks their codes up, as if the dealer had pasted
    // them: the entry for a reorder, which hands in the codes and quantities of a past order so
    // that the dealer confirms them at today's prices. Lines are checked and merged as a pasted
    // list is (a quantity of 0 shows as "Hatalı satır", the same code twice becomes one line).
    void SiparisSatirlariniYukle(const QList<HizliSiparisSatiri> &satirlar);

    // The pasted text ("Listeyi Oku").
    void ListeyiOku();
    // "Dosya Aç...": asks for a file and reads it.
    void DosyaAc();
    // Reads `dosya` into the preview; a file that cannot be read is shown with its reason.
    bool DosyaOku(const QString &dosya);
    // "İptal": stops the lookups (codes not yet looked up become "İptal edildi") or the adding
    // after the line being sent.
    void Iptal();
    // "Sepete Ekle".
    void SepeteEkle();
    // "Listeye Kaydet": the lines of listeKalemleri() into one of the user's order lists.
    void ListeyeKaydet();
    // One entry of "Okuyucu ile Ekle" as the scanner's Enter hands it over: a code, or "*N" for
    // the quantity of the last scanned line. While lines are being sent it waits its turn.
    void Okut(const QString &metin);

    // The preview's lines as an order list keeps them: the code as given and the quantity of
    // every line except wrong ones and those whose quantity went into another line.
    QList<ListeKalemi> listeKalemleri() const;

    // A lookup or the adding is running.
    bool mesgul() const;
    int satirSayisi() const { return int(m_kalemler.size()); }
    Durum satirDurumu(int i) const;
    ListPage *onizleme() const { return m_onizleme; }

    // How long one call (a search, a line sent) may take before its line is called unanswered
    // (ms). An unanswered line that was sent is checked against the basket and, when it is not
    // there, left "Belirsiz": never sent again unless the dealer ticks it anew.
    static int cevapZamanAsimi();
    static void setCevapZamanAsimi(int ms);

signals:
    // The basket on the server changed (or may have): the basket tab reloads once.
    void sepetDegisti();

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One line of the preview with everything the window knows of it.
    struct Kalem {
        ListeSatiri satir;
        Durum durum = Durum::Bekliyor;
        QList<Aday> adaylar;
        int secilen = -1; // index into adaylar
        bool ekle = false;
        bool gonderildi = false; // stored on the server: never sent again
        QString mesaj;
        // The basket line that holds the chosen item, when there is one.
        bool sepette = false;
        SepetSatiri sepetSatiri;
        StokKalemi sepetKalemi;
        double sepetMiktari = 0;
        QString normal;          // the code written the way codes are compared
        int kimlik = 0;          // the line's own number; indices move when a merged line goes
        bool birlesti = false;   // its quantity went into another line of the same item
        int bekleyenOkuma = 0;   // scans counted into it while its lookup was on its way
        QStringList digerKodlar; // other codes of the same item scanned into this line

        const Aday *aday() const
        {
            return secilen >= 0 && secilen < adaylar.size() ? &adaylar[secilen] : nullptr;
        }
        bool gonderilebilir() const
        {
            return !gonderildi && aday() &&
                   (durum == Durum::Bulundu || durum == Durum::SepetteVar ||
                    durum == Durum::Eklenemedi || durum == Durum::Belirsiz);
        }
    };

    // The ticked lines that can be sent, as the calls that send them.
    struct Gonderilecekler {
        QList<SepetGonderimi> gonderimler;
        QList<int> kalemler; // the line of each sending
        int eklenecek = 0;
        int degisecek = 0;
    };

    void listeAlaniniKur();
    void islemSatiriniKur();
    void onizlemeyiKur();
    void eslesmeSatiriniKur();
    void dugmeleriBagla();
    void sekmeSirasiniKur();
    void listeyiKur(const ListeSonucu &liste);
    void cozumuBaslat();
    void sonuclariAl();
    void sonucuUygula(const KodSonucu &s);
    void cozumBitti();
    void secimiUygula(int i, int aday);
    void ekleDegistir(int i);
    void satiriYaz(int i);
    void ozetiYaz();
    void dugmeleriAyarla();
    void odakDegisti(int row);
    void eslesmeSecildi(int index);
    void satirCiftTiklandi(int row);
    Gonderilecekler gonderilecekleriTopla() const;
    void gonderimiBaslat(QList<SepetGonderimi> gonderimler, const QList<int> &kalemler);
    void gonderimSonuclariniYaz(const QList<GonderimSonucu> &sonuclar, const QList<int> &kalemler,
                                const QList<SepetGonderimi> &gonderimler);
    // What a line shows once its sending has come back.
    void kalemSonucunuYaz(Kalem &k, const GonderimSonucu &g, const SepetGonderimi &gonderim);
    // A line's state from the answer of its lookup, whichever lookup asked.
    void kodSonucunuYaz(int i, const KodSonucu &s);

    void okuyucuSatiriniKur();
    void okuyucuGirdisi();
    void kodOkut(const QString &kod);
    void sonOkunanMiktari(const QString &metin);
    // The line a scan of `normal` adds 1 to, or -1 when it needs a line of its own.
    int okumaHedefi(const QString &normal) const;
    // The first line of item `stokno` that more of it can still go into, or -1.
    int canliSatir(int stokno) const;
    static bool canli(const Kalem &k);
    int kalemIndeksi(int kimlik) const;
    void okumaAramasiniBaslat();
    void okumaSonuclariniAl();
    void okumaSonucunuUygula(const KodSonucu &s);
    void okumaBitti();
    // Puts line `i` and another line of its item together where the item came first; returns
    // the line that stays.
    int ayniUrunuBirlestir(int i);
    void miktarDegisti(int i);
    void satiriSil(int i);
    void okumaDurumunuYaz(int i);
    void okumaUyarisi(const QString &metin);

    HizliSiparisKontrolcusu m_kontrol;
    QList<Kalem> m_kalemler;
    std::unique_ptr<LocalDataset> m_sepet; // the basket as the lookups found it
    std::unique_ptr<KodCozucu> m_cozucu;
    QList<int> m_arananlar; // the lines of the running lookup, by the lookup's order
    int m_cozulen = 0;
    int m_nesil = 0; // a new list or a cancel makes older answers stale
    bool m_sepetOkunuyor = false;
    bool m_ekleniyor = false;
    std::shared_ptr<std::atomic<bool>> m_eklemeIptal;
    int m_sonKimlik = 0;
    int m_sonSatirNo = 0;
    int m_sonOkunan = 0;         // kimlik of the line the last scan went into
    QStringList m_okumaKuyrugu;  // scans held while lines are being sent
    QList<int> m_okumaBekleyen;  // scanned lines waiting for a lookup, by kimlik
    QList<int> m_okumaArananlar; // the lines of the running scan lookup, by kimlik
    int m_okumaCozulen = 0;
    std::unique_ptr<KodCozucu> m_okumaCozucu;
    bool m_okumaSepetOkunuyor = false;

    QPlainTextEdit *listeedit = nullptr;
    QPushButton *okutus = nullptr;
    QPushButton *dosyatus = nullptr;
    QPushButton *iptaltus = nullptr;
    QProgressBar *ilerleme = nullptr;
    QLabel *ozetlbl = nullptr;
    QComboBox *eslesmecombo = nullptr;
    ListPage *m_onizleme = nullptr;
    QLineEdit *okuyucuedit = nullptr;
    QLabel *okuyucudurum = nullptr;
    QPushButton *exceltus = nullptr;
    QPushButton *listeyekaydettus = nullptr;
    QPushButton *sepeteekletus = nullptr;
    QPushButton *kapattus = nullptr;
    QTimer *m_zamanlayici = nullptr;
    QTimer *m_okumaZamanlayici = nullptr;
};

} // namespace dorava
