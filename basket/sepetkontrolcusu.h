#pragma once
// The basket's server work: what the basket page reads and changes on the server, and what the
// answers mean. No widget: the page asks, waits and shows the outcome.
#include "dataset/localdataset.h"
#include "ui/cagri.h"

#include <QFuture>
#include <QList>

#include <memory>
#include <variant>

namespace dorava {

// The delivery states and the shipping kinds the order offers (two-column server lists).
struct TeslimVeKargo {
    std::shared_ptr<LocalDataset> teslimler;
    std::shared_ptr<LocalDataset> kargolar;
};

// Marking every line: the first `kaydedilen` lines were stored; when the call failed, the line
// at index `kaydedilen` keeps its old mark and the lines after it were not touched.
struct IsaretlemeSonucu {
    int kaydedilen = 0;
    CallOutcome hata;
};

// What the user chose for an order.
struct SiparisSecimi {
    int teslim = 0;    // the delivery state's identifier
    int kargo = 0;     // the shipping kind's identifier
    int kargoyeni = 0; // the shipping company's SIRANO
    QString aciklama;
};

struct SiparisGonderildi {};
// The server answered and did not take the order.
struct SiparisReddedildi {};
using SiparisSonucu = std::variant<SiparisGonderildi, SiparisReddedildi, CallFailure>;

class SepetKontrolcusu {
public:
    explicit SepetKontrolcusu(CagriKaynagi kaynak);

    // The account's basket lines (SepetVer2), money fields in the money format.
    ListeCagrisi sepet() const;
    // Marks one line as chosen for the order (1) or not (0).
    QFuture<CallOutcome> secimKaydet(int sirano, int secim) const;
    // Marks the lines `siranolar`, in order, one call each on one connection; stops at the first
    // failure.
    QFuture<IsaretlemeSonucu> hepsiniIsaretle(QList<int> siranolar, int secim) const;
    QFuture<CallOutcome> satirSil(int sirano, const QString &aciklama) const;
    QFuture<CallOutcome> hepsiniSil() const;
    QFuture<Sonuc<TeslimVeKargo>> teslimVeKargo() const;
    // The shipping companies of a shipping kind.
    QFuture<Sonuc<std::shared_ptr<LocalDataset>>> kargoFirmalari(int kargoTuru) const;
    // Places the order of the chosen lines for the record's account and its salesperson.
    QFuture<SiparisSonucu> siparisGonder(const SiparisSecimi &secim) const;

private:
    CagriKaynagi m_kaynak;
};

} // namespace dorava
