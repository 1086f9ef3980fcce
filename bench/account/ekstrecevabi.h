#pragma once
// The server's answer to CariEkstreVer for a statement of `rows` movements, as the benchmarks of
// the account decode it: the statement's eleven columns, a day of forty movements after another
// from 2020-01-01, sales and payments mixed, amounts from a fixed random sequence (the same
// answer in every run).

#include <QByteArray>
#include <QDate>
#include <QRandomGenerator>

#include <iterator>

namespace dorava::bench {

// The statement's columns as the server declares them: name, DBX type code, size.
struct Kolon {
    const char *name;
    int code;
    int size;
};
inline const Kolon kKolonlar[] = {
    {"CARINO", 6, 4}, {"TARIH", 2, 4},  {"TURADI", 26, 30},    {"EVRAK", 26, 30},
    {"BORC", 7, 8},   {"ALACAK", 7, 8}, {"KUR", 26, 5},        {"BAKIYE", 7, 8},
    {"D", 26, 1},     {"IDNO", 6, 4},   {"ACIKLAMA", 26, 100},
};

inline const char *const kTurler[] = {"Satış Faturası", "Tahsilat", "İade Faturası", "Tediye"};

inline QByteArray makeStatementAnswer(int rows)
{
    QRandomGenerator rng(2026);
    QByteArray out;
    out.reserve(qsizetype(rows) * 160);
    out += "{\"result\":[{\"table\":[";
    for (int c = 0; c < int(std::size(kKolonlar)); ++c) {
        if (c)
            out += ',';
        out += "[\"" + QByteArray(kKolonlar[c].name) + "\"," +
               QByteArray::number(kKolonlar[c].code) + ',' + QByteArray::number(c) + ",0,2," +
               QByteArray::number(kKolonlar[c].size) + ",0,0,true,false,0,false,false]";
    }
    out += ']';
    for (int c = 0; c < int(std::size(kKolonlar)); ++c) {
        out += ",\"" + QByteArray(kKolonlar[c].name) + "\":[";
        for (int r = 0; r < rows; ++r) {
            if (r)
                out += ',';
            const int tur = (r * 7 + 3) % 4;
            const bool borc = tur == 0 || tur == 3;
            switch (c) {
            case 0:
                out += '1';
                break;
            case 1:
                out +=
                    '"' + QDate(2020, 1, 1).addDays(r / 40).toString(Qt::ISODate).toLatin1() + '"';
                break;
            case 2:
                out += '"' + QByteArray(kTurler[tur]) + '"';
                break;
            case 3:
                out += "\"DRV" + QByteArray::number(2026000000 + r) + '"';
                break;
            case 4:
                out += borc ? QByteArray::number(rng.bounded(5000000) / 100.0, 'g', 12) : "0";
                break;
            case 5:
                out += borc ? "0" : QByteArray::number(rng.bounded(5000000) / 100.0, 'g', 12);
                break;
            case 6:
                out += "\"TL\"";
                break;
            case 7:
                out += '0';
                break;
            case 8:
                out += "\" \"";
                break;
            case 9:
                out += QByteArray::number(100000 + r);
                break;
            default:
                out += '"' + QByteArray(kTurler[tur]) + " DRV" +
                       QByteArray::number(2026000000 + r) + '"';
            }
        }
        out += ']';
    }
    out += "}]}";
    return out;
}

} // namespace dorava::bench
