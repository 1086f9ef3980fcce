/*
 * Fills a LocalDataset with one generated stock record per StokSatiri, with all the columns the
 * stock grid binds. Columns are declared as the integers, then the texts, then the floats, and
 * each record is written with a running column index `f` in that same order, so the three lists
 * and the fill loops must change together. The four prices come from the caller's rows; every
 * other value is derived from the row index.
 */
#pragma once
// A small generated stock list with every field the stock grid binds.

#include "dataset/localdataset.h"

#include <QStringList>

namespace dorava::test {

// The only per-row input: the LISTEFIYAT1, KAMPFIYAT, NETFIYAT and KDVDAHIL values of one record.
struct StokSatiri {
    double listeFiyat;
    double kampFiyat;
    double netFiyat;
    double kdvDahil;
};

inline void stokDoldur(LocalDataset &ds, const QList<StokSatiri> &rows)
{
    const QStringList metinler = {
        "OEM1",       "OEM2",      "OEM3",        "OEM4",     "OEMNO", "ADI",
        "BARKOD",     "FINISHKOD", "URETICIKODU", "DIGERADI", "MARKA", "MODEL",
        "ANAGRUP",    "OZELKOD",   "BIRIM",       "DPKOD",    "PKOD",  "BARKOD_BARKODNO",
        "INDIRIMYAZI"};
    // The order here is the order of the five fillInteger calls below; adding or moving a name
    // shifts every later column.
    const QStringList tamsayilar = {"STOK_STOKNO", "DURUM", "RESIM", "Y", "K"};
    const QStringList sayilar = {
        "KALAN",    "ALINANSIPARIS", "VERILENSIPARIS", "KDV",  "FIYAT", "LISTEFIYAT1", "KAMPFIYAT",
        "NETFIYAT", "KDVDAHIL",      "IND1",           "IND2", "IND3",  "IND4"};
    QList<FieldDef> fields;
    for (const QString &f : tamsayilar)
        fields << FieldDef(f, FieldType::Integer);
    for (const QString &f : metinler)
        fields << FieldDef(f, FieldType::Text, 40);
    for (const QString &f : sayilar)
        fields << FieldDef(f, FieldType::Float);
    ds.beginFill(fields, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        int f = 0;
        // Row 2 gets STOK_STOKNO 1002, DURUM 2, RESIM 0 and Y 0; K is 1 only where the row's
        // kampFiyat is above zero.
        ds.fillInteger(r, f++, 1000 + r);
        ds.fillInteger(r, f++, r % 6);
        ds.fillInteger(r, f++, r % 2);
        ds.fillInteger(r, f++, r % 2);
        ds.fillInteger(r, f++, rows[r].kampFiyat > 0 ? 1 : 0);
        // Each text is its column name and the row, e.g. "ADI-3" on row 3, so every text cell is
        // distinct.
        for (const QString &name : metinler)
            ds.fillText(r, f++, QString(name + QStringLiteral("-") + QString::number(r)));
        for (const QString &name : sayilar) {
            // Float columns without a given price hold r + 1, e.g. KALAN 1 on row 0; none is zero.
            double v = r + 1;
            if (name == QLatin1String("LISTEFIYAT1"))
                v = rows[r].listeFiyat;
            else if (name == QLatin1String("KAMPFIYAT"))
                v = rows[r].kampFiyat;
            else if (name == QLatin1String("NETFIYAT"))
                v = rows[r].netFiyat;
            else if (name == QLatin1String("KDVDAHIL"))
                v = rows[r].kdvDahil;
            ds.fillNumber(r, f++, v);
        }
    }
    ds.endFill();
    // Runs on the finished fill, after endFill.
    FloatAlanlariBicimle(ds);
}

} // namespace dorava::test
