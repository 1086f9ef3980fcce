#pragma once
// The session record that travels with most remote operations, and the two small result
// records of the order footer and the order-status counters. All three are plain values: a copy
// is independent of its source, so a record handed to a background call can never be changed
// under it by the user-interface thread.
//
// The member names are the public property names of the wire classes; the wire storage name of
// each is "F" + the member name (see session/marshal.h). The member order is the wire order.

#include <QString>

struct TSonucBilgisi {
    QString BILGISAYARID;        // machine identifier, the login key
    QString SaticiMail;          // salesperson's e-mail
    int Sirano = 0;              // the user's record number on the server (the placer of orders)
    QString CariAdi;             // dealer account name
    QString SIFRE;               // the user's password as the server holds it
    int SaticiNo = 0;            // salesperson number
    int CARINO = 0;              // dealer account number
    int AKTIF = 0;               // 1 when the user may log in
    QString Kullanicimail;       // the user's e-mail
    QString ADI;                 // user name
    QString SaticiTelefon;       // salesperson's phone
    QString carikod;             // dealer account code
    bool Varmi = false;          // true when the server knows this computer
    QString SaticiAdi;           // salesperson's name
    QString BilgiSayarAdi;       // computer name
    QString Disip;               // external address
    QString Icip;                // internal address
    QString BilgisayarKullanici; // operating-system user name
    int MusteriTipi = 1;         // customer type 1 to 4
    int Version = 1;             // program version the server expects

    // A new record: texts empty, numbers 0, not known, customer type 1, version 1.
    static TSonucBilgisi Create();
    // Copies all twenty fields from `source`; nothing of `source` is referenced afterwards.
    void Kopyala(const TSonucBilgisi &source);

    bool operator==(const TSonucBilgisi &) const = default;
};

// The footer of one order.
struct TSiparisDipAyrinti {
    QString SizinMesaj;  // the dealer's note on the order
    QString Durumu;      // order status text
    QString Veren;       // who placed the order
    QString Kargo;       // cargo company
    QString BizimMesaj;  // the distributor's note
    QString TeslimCinsi; // delivery kind
    QString KargoCinsi;  // cargo kind
    QString SaticiNotu;  // the salesperson's note

    static TSiparisDipAyrinti Create();
    void Kopyala(const TSiparisDipAyrinti &source);

    bool operator==(const TSiparisDipAyrinti &) const = default;
};

// Order counters by status, for the account chooser's buttons.
struct TTusSonuclari {
    int Alindi = 0;            // newly received
    int Onaylandi = 0;         // approved
    int ParcaliHazirlandi = 0; // partly prepared
    int SevkEdildi = 0;        // dispatched
    int Hazirlandi = 0;        // prepared
    int Goruldu = 0;           // seen

    static TTusSonuclari Create();
    void Kopyala(const TTusSonuclari &source);

    bool operator==(const TTusSonuclari &) const = default;
};

// The records also answer to their qualified names, for code that spells everything of the
// program's own with `dorava::`.
namespace dorava {
using ::TSiparisDipAyrinti;
using ::TSonucBilgisi;
using ::TTusSonuclari;
} // namespace dorava
