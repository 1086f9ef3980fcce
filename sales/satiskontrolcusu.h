#pragma once
// SatisKontrolcusu: what the salesperson's windows ask the server and what its answers mean,
// without a display. The account chooser gets its counters, its account lists, the record a
// choice gives the session and its PDF reports here; the reports window its two report lists.
//
// The calls go where the window's `CagriKaynagi` says: the chooser's on the main connection
// opened once (no retries) with its copy of the session record, the reports window's on its own
// connection opened with retries.

#include "dataset/localdataset.h"
#include "sales/raporlar.h"
#include "session/sessionrecord.h"
#include "ui/cagri.h"

#include <QDate>
#include <QFuture>
#include <QString>

#include <optional>

namespace dorava {

// One PDF report as the server is asked for it.
struct RaporIstegi {
    int raporno = 0;
    int carino = 0;
    QDate tarih1;
    QDate tarih2;
    QString saticiadi;
    int idno = 0; // the session record's Sirano
};

// A report as it was fetched: saved as `dosya`, or not (with the text for the user).
struct AlinanRapor {
    QString dosya;
    bool kaydedildi = false;
    QString hata;
};

class SatisKontrolcusu {
public:
    explicit SatisKontrolcusu(CagriKaynagi kaynak);

    // The number of accounts with items in their basket.
    QFuture<Sonuc<int>> sepetSayisi() const;
    // The order counters of the state buttons. They are asked with a blank record (the server
    // counts what the user may see); an answer without counters counts as all zero.
    QFuture<Sonuc<TTusSonuclari>> tusSonuclari() const;

    // The accounts found by `aranan` (name, code, city or contact), and those with orders in
    // state `n` (1 basket, 2 received, 3 approved, 4 seen, 5 partly prepared, 6 prepared,
    // 7 shipped). Money columns come in the money format.
    ListeCagrisi cariAra(const QString &aranan) const;
    ListeCagrisi cariSepetListesi(int n) const;

    // The record the session gets when the salesperson chooses `row` of the account list:
    // `kayit` with the row's CARINO, CARIKOD and CARIADI. Nothing when there is no such row or
    // its account number is not positive (SatirCariNo): then nothing is chosen.
    static std::optional<TSonucBilgisi> secilenKayit(const TSonucBilgisi &kayit,
                                                     const LocalDataset &cariler, int row);

    // The chooser's reports, from the session record `oturum` as it is when they are asked for.
    // One account's summary on one day.
    static RaporIstegi cariOzeti(const TSonucBilgisi &oturum, int carino, const QDate &gun,
                                 const QString &satici);
    // The purchase and sales table of the session's account (not the focused row's) with the
    // focused row's salesperson, between two days as picked.
    static RaporIstegi alisSatisTablosu(const TSonucBilgisi &oturum, const QDate &tarih1,
                                        const QDate &tarih2, const QString &satici);
    // The dues of every account the user may see, on one day (TopluAlacakSaticisi).
    static RaporIstegi topluAlacakVadeleri(const TSonucBilgisi &oturum, const QDate &gun);

    // Fetches the report and saves it in `klasor` under its name (RaporDosyasi, RaporKaydet). A
    // failed call is the failure; a report that did not arrive whole comes back not saved, with
    // the text for the user, and an earlier file of the same name stays untouched.
    QFuture<Sonuc<AlinanRapor>> raporAl(const RaporIstegi &istek, const QString &klasor) const;

    // The reports window's lists between two days, sent as they are (also an end before the
    // start), in the window's declared tables (siparisAlanlari, stokAlanlari).
    ListeCagrisi alinanSiparisler(const QDate &tarih1, const QDate &tarih2) const;
    ListeCagrisi satilanStoklar(const QDate &tarih1, const QDate &tarih2) const;

private:
    CagriKaynagi m_kaynak;
};

} // namespace dorava
