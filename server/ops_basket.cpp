// The basket: adding, changing, listing, selecting and deleting lines.
#include "server/ops_common.h"

namespace dorava::server::ops {

// Recomputes the line's amounts through lineAmounts and overwrites the inputs and every derived
// amount column of the row with that sirano. The row must already exist, and the account is not
// checked here.
void storeLineAmounts(const Store &store, int sirano, double miktar, double fiyat,
                      const double (&ind)[4], double kdv)
{
    const LineAmounts a = lineAmounts(miktar, fiyat, ind, kdv);
    store.exec(QStringLiteral("UPDATE sepet SET miktar=?, birimfiyat=?, ind1=?, ind2=?, ind3=?,"
                              " ind4=?, kdv=?, tutar=?, indirimtutar=?, netbirimfiyat=?,"
                              " nettutar=?, vergitutari=? WHERE sirano=?"),
               {miktar, fiyat, ind[0], ind[1], ind[2], ind[3], kdv, a.tutar, a.indirimTutar,
                a.netBirimFiyat, a.netTutar, a.vergiTutari, sirano});
}

// Parameters 0..13 of SepetEkle2 and SepetGuncelle2 share their positions.
struct BasketInput {
    // The caller's session record, which callerOf resolves to a user.
    TSonucBilgisi b;
    int carino, stokno;
    double miktar, fiyat;
    // The four discount rates, taken from parameters 8, 11, 12 and 13.
    double ind[4];
    // tenth is parameter 10. SepetGuncelle2 reads it as the sirano of the basket line to change.
    int verenid, tenth;
};

// The aggregate initialiser follows the field order. Parameters 3, 4 and 6 are not read.
BasketInput basketInput(const Call &call)
{
    return {call.record(0),  call.integer(1),
            call.integer(2), call.number(5),
            call.number(7),  {call.number(8), call.number(11), call.number(12), call.number(13)},
            call.integer(9), call.integer(10)};
}

// The price is validated even for callers whose price is replaced by the catalogue's later, and a
// single bad rate rejects the whole input.
bool basketInputValid(const BasketInput &in)
{
    if (!validQuantity(in.miktar) || !validPrice(in.fiyat))
        return false;
    for (double r : in.ind) {
        if (!validRate(r))
            return false;
    }
    return true;
}

// Returns 0 for invalid input or an unknown item, and 1 once the line is stored. The insert, the
// last_insert_rowid read and the amount update all run inside one write transaction. The id is
// read right after the insert so that it refers to the row just added. New lines start with sec=1,
// and verenid is stored as the caller's own sirano.
QJsonArray SepetEkle2(const OperationContext &ctx, const Call &call)
{
    const BasketInput in = basketInput(call);
    const User &u = callerOf(ctx, in.b);
    requireAccount(ctx, in.carino);
    if (!basketInputValid(in))
        return resultOf(0);
    // The item is priced for the caller's user type and this account. Its price, discounts, kdv
    // and k come from there.
    PricedItem item = pricedItem(ctx.store, in.stokno, in.carino, u.type);
    if (!item.found)
        return resultOf(0);
    // Salespersons may give their own price and discounts; dealers get the catalogue's.
    if (isSalesperson(u)) {
        item.fiyat = in.fiyat;
        for (int i = 0; i < 4; ++i)
            item.ind[i] = in.ind[i];
    }
    WriteTransaction tx(ctx.store);
    ctx.store.exec(QStringLiteral("INSERT INTO sepet(carino, stokno, barkod, stokadi, k, sec,"
                                  " verenid, tarih) VALUES(?,?,?,?,?,1,?,?)"),
                   {in.carino, in.stokno, item.barkod, item.adi, item.k, u.sirano,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    const int sirano = ctx.store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    storeLineAmounts(ctx.store, sirano, in.miktar, item.fiyat, item.ind, item.kdv);
    tx.commit();
    return resultOf(1);
}

// The line is matched by both its sirano and the account, so a line of another account returns 0.
// The stored kdv is always kept. A caller who is not a salesperson also keeps the stored price and
// discounts, so only the quantity changes.
QJsonArray SepetGuncelle2(const OperationContext &ctx, const Call &call)
{
    const BasketInput in = basketInput(call);
    const int sepetSirano = in.tenth;
    const User &u = callerOf(ctx, in.b);
    requireAccount(ctx, in.carino);
    if (!basketInputValid(in))
        return resultOf(0);
    WriteTransaction tx(ctx.store);
    QSqlQuery q =
        ctx.store.exec(QStringLiteral("SELECT birimfiyat, ind1, ind2, ind3, ind4, kdv FROM"
                                      " sepet WHERE sirano=? AND carino=?"),
                       {sepetSirano, in.carino});
    if (!q.next())
        return resultOf(0);
    double fiyat = q.value(0).toDouble();
    double ind[4] = {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                     q.value(4).toDouble()};
    const double kdv = q.value(5).toDouble();
    // Releases the read statement before the same table is written to.
    q.finish();
    if (isSalesperson(u)) {
        fiyat = in.fiyat;
        for (int i = 0; i < 4; ++i)
            ind[i] = in.ind[i];
    }
    storeLineAmounts(ctx.store, sepetSirano, in.miktar, fiyat, ind, kdv);
    tx.commit();
    return resultOf(1);
}

namespace {

// The order here must match the values basketRow returns, position by position.
QList<DbxColumn> basketColumns()
{
    return {integer("SIRANO"),      integer("STOKNO"),
            integer("SEC"),         dateTime("VERILISTARIHI"),
            integer("SIPARISNO"),   integer("CARINO"),
            date("TARIH"),          integer("AKTAR"),
            txt("BARKOD", 30),      txt("STOKADI", 100),
            txt("MARKA", 30),       txt("FINISHKOD", 20),
            txt("MODEL", 50),       txt("OEMNO", 30),
            num("MIKTAR"),          num("BIRIMFIYAT"),
            num("INDIRIMORANI1"),   num("INDIRIMORANI2"),
            num("INDIRIMORANI3"),   num("INDIRIMORANI4"),
            txt("INDIRIMYAZI", 30), num("KDV"),
            num("TUTAR"),           num("INDIRIMTUTAR"),
            num("NETBIRIMFIYAT"),   num("VERGITUTARI"),
            num("NETTUTAR"),        txt("KUR", 5),
            num("KURTL"),           integer("VERENIDNO"),
            txt("SAAT", 8),         integer("TESLIMID"),
            integer("KARGOID"),     txt("ACIKLAMA", 100),
            integer("IDNO"),        integer("VERENSIRANO"),
            txt("VEREN", 50),       txt("CARIKOD", 25),
            txt("CARIADI", 100),    txt("OEM1", 30),
            txt("OEM2", 30),        txt("OEM3", 30),
            txt("OEM4", 30),        integer("STOK_STOKNO"),
            txt("URETICIKODU", 30), txt("DIGERADI", 100),
            txt("DPKOD", 20),       txt("ANAGRUP", 30),
            txt("OZELKOD", 10),     txt("PKOD", 20),
            integer("DURUM"),       num("KALAN")};
}

// A basket line's values, in the order of basketColumns().
QVariantList basketRow(const QueryColumns &v)
{
    // The rates are read once because INDIRIMORANI1–4 and the discount text both use them.
    const double ind[4] = {v("ind1").toDouble(), v("ind2").toDouble(), v("ind3").toDouble(),
                           v("ind4").toDouble()};
    // The time of day as stored; no time zone is involved (or consulted, row by row).
    const QTime when =
        QTime::fromString(v("tarih").toString().mid(11, 8), QStringLiteral("HH:mm:ss"));
    // Stored tarih fills both VERILISTARIHI and TARIH. SIPARISNO and AKTAR are 0. When k > 0 the
    // discount text reads "Net Fiyat". SAAT is HH:mm and is empty when the stored time does not
    // parse. IDNO repeats sirano, VERENIDNO and VERENSIRANO both repeat verenid, and STOK_STOKNO
    // repeats stokno.
    return {v("sirano"),
            v("stokno"),
            v("sec"),
            v("tarih"),
            0,
            v("carino"),
            v("tarih"),
            0,
            v("barkod"),
            v("stokadi"),
            v("marka"),
            v("finishkod"),
            v("model"),
            v("oemno"),
            v("miktar"),
            v("birimfiyat"),
            ind[0],
            ind[1],
            ind[2],
            ind[3],
            v("k").toInt() > 0 ? QStringLiteral("Net Fiyat") : indirimYazi(ind),
            v("kdv"),
            v("tutar"),
            v("indirimtutar"),
            v("netbirimfiyat"),
            v("vergitutari"),
            v("nettutar"),
            QStringLiteral("TL"),
            1.0,
            v("verenid"),
            when.toString(QStringLiteral("HH:mm")),
            0,
            0,
            QString(),
            v("sirano"),
            v("verenid"),
            v("veren"),
            v("carikod"),
            v("cariadi"),
            v("oem1"),
            v("oem2"),
            v("oem3"),
            v("oem4"),
            v("stokno"),
            v("ureticikodu"),
            v("digeradi"),
            v("dpkod"),
            v("anagrup"),
            v("ozelkod"),
            v("pkod"),
            v("durum"),
            v("kalan")};
}

} // namespace

// Lists every line of the account in insertion order. Because of the LEFT JOINs, a line whose
// stock item, user or account row is missing still appears, with those fields NULL.
QJsonArray SepetVer2(const OperationContext &ctx, const Call &call)
{
    requireAccount(ctx, call.integer(0));
    DbxTable t(basketColumns());
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT l.*, s.marka, s.finishkod, s.model, s.oemno, s.oem1, s.oem2, s.oem3, s.oem4,"
            " s.ureticikodu, s.digeradi, s.dpkod, s.anagrup, s.ozelkod, s.pkod, s.durum,"
            " s.kalan, u.adi AS veren, c.carikod, c.cariadi FROM sepet l"
            " LEFT JOIN stok s ON s.stokno=l.stokno LEFT JOIN kullanici u ON u.sirano=l.verenid"
            " LEFT JOIN cari c ON c.carino=l.carino WHERE l.carino=? ORDER BY l.sirano"),
        {call.integer(0)});
    const QueryColumns v(q);
    while (q.next())
        t.addRow(basketRow(v));
    return resultTable(t);
}

// The account is checked only when the line exists. For an unknown line, the UPDATE affects no
// rows and raises the not-found error. Any value other than 0 or 1 is rejected before anything is
// written.
QJsonArray SepetSecimGuncelle(const OperationContext &ctx, const Call &call)
{
    const int secim = call.integer(1);
    const QVariant account = ctx.store.scalar(
        QStringLiteral("SELECT carino FROM sepet WHERE sirano=?"), {call.integer(0)});
    if (account.isValid())
        requireAccount(ctx, account.toInt());
    if (secim != 0 && secim != 1)
        throw OpError(QStringLiteral("Geçersiz seçim değeri: %1").arg(secim));
    QSqlQuery q = ctx.store.exec(QStringLiteral("UPDATE sepet SET sec=? WHERE sirano=?"),
                                 {secim, call.integer(0)});
    if (q.numRowsAffected() < 1)
        throw OpError(QStringLiteral("Sepet satırı bulunamadı: %1").arg(call.integer(0)));
    return {};
}

// Deletes only when the line belongs to the account in the caller's record. Returns 1 if a row
// went and 0 for an unknown line or one belonging to another account.
QJsonArray SepetSatirSil(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    callerOf(ctx, b);
    requireAccount(ctx, b.CARINO);
    QSqlQuery q = ctx.store.exec(QStringLiteral("DELETE FROM sepet WHERE sirano=? AND carino=?"),
                                 {call.integer(1), b.CARINO});
    return resultOf(q.numRowsAffected() > 0 ? 1 : 0);
}

QJsonArray SepetHepsiniSil(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    callerOf(ctx, b);
    if (b.CARINO <= 0) // a salesperson who has not chosen an account yet
        return resultOf(0);
    requireAccount(ctx, b.CARINO);
    // Removes every line of the account, selected or not.
    ctx.store.exec(QStringLiteral("DELETE FROM sepet WHERE carino=?"), {b.CARINO});
    return resultOf(1);
}

} // namespace dorava::server::ops
