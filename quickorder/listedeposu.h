#pragma once
// The user's saved order lists ("Sipariş Listeleri"): named lists of lines (part code, quantity,
// note) a dealer orders again and again. A list is the user's own working note, not business
// data, so it is kept on the user's computer: one SQLite file in the user's data folder, shared by
// every copy of the program the user runs. A salesperson's lists are the salesperson's, usable for
// any account chosen.
//
// Every change is one transaction, written at once; two running copies see each other's changes
// on their next read and never corrupt the file (a copy that finds the file busy waits a few
// seconds before it gives up with a message). The file carries a schema version; a file that is
// not a list store (damaged, another program's, a newer version's) is put aside under a new name,
// a fresh store starts, and the user is told where the old file is: nothing is silently lost.
//
// Every failure is a Turkish text, never an exception.

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace dorava {

// One line of a list.
struct ListeKalemi {
    QString kod;       // the part code as the user gave it
    double miktar = 1; // a whole number from 1 to kEnFazlaMiktar
    QString not_;      // the user's note on the line
    bool operator==(const ListeKalemi &) const = default;
};

// A list without its lines, as the window's list of lists shows it.
struct ListeBasligi {
    qint64 id = 0;
    QString ad;
    int kalemSayisi = 0;
    QDateTime degisti; // last change, local time
};

struct KayitliListe {
    ListeBasligi baslik;
    QList<ListeKalemi> kalemler; // in the order they were saved
};

class ListeDeposu {
public:
    // The store's file in the user's data folder (the folder of the demo database): the platform's
    // local application-data folder + "/DORAVA/siparis-listeleri.sqlite".
    static QString varsayilanDosya();

    // Opens (or creates) the store in `dosya` for user `kullanici` (the login name; lists are
    // kept per user). A damaged or foreign file is put aside as described above: acilisNotu()
    // then says so. When even a fresh store cannot be made (a folder that cannot be written),
    // acik() is false and hata() says why; every call then fails with that text.
    ListeDeposu(const QString &dosya, const QString &kullanici);
    ~ListeDeposu();
    ListeDeposu(const ListeDeposu &) = delete;
    ListeDeposu &operator=(const ListeDeposu &) = delete;

    bool acik() const;
    QString hata() const;
    // What the user should hear once after the opening (a damaged file put aside, and where);
    // empty normally.
    QString acilisNotu() const;
    QString dosya() const;

    // The user's lists by name (Turkish order); empty on a failure (hata() says why).
    QList<ListeBasligi> listeler();
    // The list the user would take `ad` for (names compared as their uniqueness is: without
    // case, the Turkish i's alike); 0 when there is none.
    qint64 bul(const QString &ad);
    // One list with its lines; none when it is not there (deleted by another copy, say).
    std::optional<KayitliListe> liste(qint64 id);

    // Each returns the empty text on success, else why not (Turkish). A name is trimmed, must not
    // be empty, at most 100 characters, and unique among the user's lists (compared without case).
    QString olustur(const QString &ad, const QList<ListeKalemi> &kalemler, qint64 *yeniId = nullptr);
    QString yenidenAdlandir(qint64 id, const QString &yeniAd);
    QString kopyala(qint64 id, const QString &yeniAd, qint64 *yeniId = nullptr);
    QString sil(qint64 id);
    // Replaces the list's lines with `kalemler` (the window's edit, saved at once).
    QString kalemleriYaz(qint64 id, const QList<ListeKalemi> &kalemler);
    // Appends `kalemler` to the list; a code already in the list gets the quantities added (the
    // codes compared as the quick order compares them: without case, blanks, dots and dashes).
    QString kalemleriEkle(qint64 id, const QList<ListeKalemi> &kalemler);

    // A name not yet taken, from `istenen`: "Haftalık", then "Haftalık (2)", "Haftalık (3)", ...
    QString bosAd(const QString &istenen);

private:
    struct Ic;
    std::unique_ptr<Ic> d;
};

// Lines checked as the store takes them: a code trimmed and not empty (at most
// kEnFazlaKodUzunlugu characters), a quantity a whole number from 1 to kEnFazlaMiktar. Empty when
// all are good; else the first problem, naming its line ("3. satır: ...").
QString kalemleriDenetle(const QList<ListeKalemi> &kalemler);

// A list to and from a file in the quick order's formats. Writing: `.csv` (UTF-8 with a byte-order
// mark, ";" separated, header "Parça No;Adet;Not") or `.xlsx` (one sheet, the same header row);
// the file is replaced only when complete. Reading: any file the quick order reads (.csv, .txt,
// .xls, .xlsx; siparislistesi.h and listedosyasi.h), the note taken from a column headed "Not"
// or "Açıklama" when there is one; lines the quick order would refuse are reported, not dropped
// silently. Empty text on success, else why not (Turkish, naming the file).
QString listeyiDosyayaYaz(const QString &dosya, const QList<ListeKalemi> &kalemler);
struct ListeOkumasi {
    QList<ListeKalemi> kalemler;
    QStringList uyarilar; // lines not taken, with why ("4. satır: ...")
    QString hata;         // the file could not be read at all
};
ListeOkumasi listeyiDosyadanOku(const QString &dosya);

} // namespace dorava
