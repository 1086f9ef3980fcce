// Orders: delivery and cargo choices, order submission, previous orders and their
// detail, back orders and their changes, order movements.
#include "server/ops_common.h"

namespace dorava::server::ops {

// Runs a fixed query and returns it as a two-column table. The query must yield an integer and a
// text of up to 50 characters, which the callers supply by aliasing their columns as SIRANO and
// ADI.
QJsonArray twoColumnList(const Store &store, const QString &sql)
{
    DbxTable t({integer("SIRANO"), txt("ADI", 50)});
    QSqlQuery q = store.exec(sql);
    t.addRowsFrom(q);
    return resultTable(t);
}

// Delivery choices, ordered by id. SiparisKaydet accepts an order only when its delivery id
// appears here exactly once.
QJsonArray TeslimVer(const OperationContext &ctx, const Call &)
{
    return twoColumnList(ctx.store,
                         QStringLiteral("SELECT id AS SIRANO, adi AS ADI FROM teslim ORDER BY id"));
}

// Cargo types, ordered by id. The id chosen here is what SiparisKaydet and KargolarVer match
// against kargofirma.tur.
QJsonArray KargoVer(const OperationContext &ctx, const Call &)
{
    return twoColumnList(
        ctx.store, QStringLiteral("SELECT id AS SIRANO, adi AS ADI FROM kargotur ORDER BY id"));
}

// Cargo firms of one cargo type, given as parameter 0. A type with no firms yields an empty table
// that still carries its four columns.
QJsonArray KargolarVer(const OperationContext &ctx, const Call &call)
{
    DbxTable t({integer("SIRANO"), txt("ADI", 50), txt("UYARI", 250), integer("TUR")});
    QSqlQuery q =
        ctx.store.exec(QStringLiteral("SELECT sirano AS SIRANO, adi AS ADI, uyari AS UYARI,"
                                      " tur AS TUR FROM kargofirma WHERE tur=? ORDER BY sirano"),
                       {call.integer(0)});
    t.addRowsFrom(q);
    return resultTable(t);
}

// Turns the account's selected basket lines into one order. Record 0 names the caller, 1 the
// account, 2 the delivery, 3 the cargo type, 4 the note and 6 the cargo firm. It returns false
// when a choice is invalid or nothing is selected, and true once the order and its lines are
// committed.
QJsonArray SiparisKaydet(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    const int carino = call.integer(1);
    const int teslim = call.integer(2);
    const int kargo = call.integer(3);
    const QString aciklama = call.text(4);
    const int firma = call.integer(6);
    // The order is placed by the caller, whoever the record or the parameter names.
    const int verenid = callerOf(ctx, b).sirano;
    // The account check runs before the choices and the basket are read.
    requireAccount(ctx, carino);
    // Both choices must exist: the delivery id once in teslim, and the firm under the chosen cargo
    // type. For example, firm 5 of type 2 with kargo 3 gives a count of 0, and the call returns
    // false without writing.
    const bool choicesValid =
        ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM teslim WHERE id=?"), {teslim})
                .toInt() == 1 &&
        ctx.store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM kargofirma WHERE sirano=? AND tur=?"),
                        {firma, kargo})
                .toInt() == 1;
    if (!choicesValid)
        return resultOf(false);

    // The count, both inserts and the basket delete run inside one WriteTransaction that is
    // committed only at the end. Each early return leaves before that commit.
    WriteTransaction tx(ctx.store);
    const int selected =
        ctx.store
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino=? AND sec=1"), {carino})
            .toInt();
    // An empty selection returns false before any order row is written.
    if (selected == 0)
        return resultOf(false);
    // New orders start with status 2, the status TusSonuclariVer counts as Alindi, and with an
    // empty seller message and seller note. The stamp is written as yyyy-MM-dd HH:mm:ss, which
    // orderLineRow later slices for the time.
    ctx.store.exec(QStringLiteral("INSERT INTO siparis(carino, tarih, teslimid, kargoturid,"
                                  " kargofirmaid, aciklama, verenid, durum, bizimmesaj, saticinotu)"
                                  " VALUES(?,?,?,?,?,?,?,2,'','')"),
                   {carino,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    teslim, kargo, firma, aciklama, verenid});
    // Reads the id of the order row inserted just above. This must come right after that INSERT,
    // because any later insert would change last_insert_rowid.
    const int idno = ctx.store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    // Copies each selected basket line into the new order in basket order. Delivered and cancelled
    // quantities start at 0, and the basket unit price fills both ilkfiyat and birimfiyat.
    ctx.store.exec(
        QStringLiteral(
            "INSERT INTO siparissatir(idno, stokno, barkod, stokadi, miktar, teslimedilen,"
            " iptal, ilkfiyat, birimfiyat, ind1, ind2, ind3, ind4, kdv, tutar,"
            " indirimtutar, netbirimfiyat, nettutar, vergitutari)"
            " SELECT ?, stokno, barkod, stokadi, miktar, 0, 0, birimfiyat, birimfiyat,"
            " ind1, ind2, ind3, ind4, kdv, tutar, indirimtutar, netbirimfiyat, nettutar,"
            " vergitutari FROM sepet WHERE carino=? AND sec=1 ORDER BY sirano"),
        {idno, carino});
    // Only the copied lines leave the basket; lines with sec other than 1 stay for a later order.
    ctx.store.exec(QStringLiteral("DELETE FROM sepet WHERE carino=? AND sec=1"), {carino});
    tx.commit();
    return resultOf(true);
}

// Lists the account's orders one row per order, newest first, with ties broken by the higher order
// number.
QJsonArray OncekiSiparisler(const OperationContext &ctx, const Call &call)
{
    requireAccount(ctx, call.integer(0));
    DbxTable t({integer("CARINO"), integer("IDNO"), dateTime("TARIH"), txt("KUR", 5), num("KURTL"),
                integer("VERENIDNO"), txt("KARGO", 50), txt("TESLIM", 50), txt("VEREN", 50),
                txt("CARIKOD", 25), txt("CARIADI", 100), num("VERGI"), num("NETTUTAR"),
                num("TUTAR"), txt("DURUM", 50), txt("KARGOADI", 50), txt("VERENINNOTU", 500),
                txt("ALANNOTU", 500)});
    // Currency is fixed to TL at rate 1.0. Tax and net totals are summed from the order's lines in
    // subqueries, where COALESCE gives 0 for an order without lines. durum is selected without an
    // alias, so it is read below as lower-case "durum".
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT o.carino AS CARINO, o.idno AS IDNO, o.tarih AS TARIH, 'TL' AS KUR, 1.0 AS "
            "KURTL,"
            " o.verenid AS VERENIDNO, kt.adi AS KARGO, te.adi AS TESLIM, u.adi AS VEREN,"
            " c.carikod AS CARIKOD, c.cariadi AS CARIADI,"
            " (SELECT COALESCE(SUM(vergitutari),0) FROM siparissatir l WHERE l.idno=o.idno) AS "
            "VERGI,"
            " (SELECT COALESCE(SUM(nettutar),0) FROM siparissatir l WHERE l.idno=o.idno) AS "
            "NETTUTAR,"
            " o.durum, kf.adi AS KARGOADI, o.aciklama AS VERENINNOTU, o.bizimmesaj AS ALANNOTU"
            " FROM siparis o LEFT JOIN kargotur kt ON kt.id=o.kargoturid LEFT JOIN teslim te ON"
            " te.id=o.teslimid LEFT JOIN kullanici u ON u.sirano=o.verenid LEFT JOIN cari c ON"
            " c.carino=o.carino LEFT JOIN kargofirma kf ON kf.sirano=o.kargofirmaid"
            " WHERE o.carino=? ORDER BY o.tarih DESC, o.idno DESC"),
        {call.integer(0)});
    const QueryColumns v(q);
    // Values are added in the column order declared above. TUTAR is computed here as Yuvarla(net +
    // tax), so net 100 and tax 18 give 118, and DURUM is the status number turned into text.
    while (q.next()) {
        t.addRow({v("CARINO"), v("IDNO"), v("TARIH"), v("KUR"), v("KURTL"), v("VERENIDNO"),
                  v("KARGO"), v("TESLIM"), v("VEREN"), v("CARIKOD"), v("CARIADI"), v("VERGI"),
                  v("NETTUTAR"), Yuvarla(v("NETTUTAR").toDouble() + v("VERGI").toDouble()),
                  statusText(v("durum").toInt()), v("KARGOADI"), v("VERENINNOTU"), v("ALANNOTU")});
    }
    return resultTable(t);
}

namespace {

// Column layout shared by every order-line list. orderLineRow must return its values in exactly
// this order and count.
QList<DbxColumn> orderLineColumns()
{
    return {dateTime("VERILISTARIHI"),
            integer("SIRANO"),
            integer("SIPARISNO"),
            integer("CARINO"),
            date("TARIH"),
            integer("AKTAR"),
            integer("STOKNO"),
            txt("BARKOD", 30),
            txt("FINISHKOD", 20),
            txt("OEMNO", 30),
            txt("STOKADI", 100),
            num("MIKTAR"),
            num("BIRIMFIYAT"),
            num("ILKFIYAT"),
            num("TUTAR"),
            txt("INDIRIMYAZI", 30),
            num("INDIRIMORANI1"),
            num("INDIRIMORANI2"),
            num("INDIRIMORANI3"),
            num("INDIRIMORANI4"),
            num("INDIRIMTUTAR"),
            num("NETBIRIMFIYAT"),
            num("KDV"),
            num("VERGITUTARI"),
            num("NETTUTAR"),
            txt("KUR", 5),
            num("KURTL"),
            integer("VERENIDNO"),
            integer("TESLIMID"),
            integer("KARGOID"),
            integer("IDNO"),
            integer("VERENSIRANO"),
            txt("SAAT", 8),
            txt("ACIKLAMA", 100),
            txt("VEREN", 50),
            txt("CARIKOD", 25),
            txt("CARIADI", 100),
            txt("OEM1", 30),
            txt("OEM2", 30),
            txt("OEM3", 30),
            txt("OEM4", 30),
            txt("DIGERADI", 100),
            txt("DPKOD", 20),
            txt("PKOD", 20),
            integer("STOK_STOKNO"),
            txt("URETICIKODU", 30),
            txt("MARKA", 30),
            txt("MODEL", 50),
            txt("ANAGRUP", 30),
            txt("OZELKOD", 10),
            txt("TESLIM", 50),
            txt("KARGO", 50),
            num("TESLIMEDILEN"),
            num("KALAN"),
            integer("STOKHAR_NO"),
            txt("ELDEKI", 20),
            integer("DURUM"),
            num("ALINANSIPARIS"),
            num("VERILENSIPARIS"),
            txt("SIPARISDURUMU", 50)};
}

// A line's values, in the order of orderLineColumns().
QVariantList orderLineRow(const QueryColumns &v)
{
    // The four discount rates feed both the INDIRIMYAZI text and the four rate columns.
    const double ind[4] = {v("ind1").toDouble(), v("ind2").toDouble(), v("ind3").toDouble(),
                           v("ind4").toDouble()};
    // The open quantity is ordered minus delivered minus cancelled; for example, 10 ordered, 4
    // delivered and 1 cancelled leave 5. It is shown clamped at 0, in KALAN and again in
    // ALINANSIPARIS.
    const double kalan =
        v("miktar").toDouble() - v("teslimedilen").toDouble() - v("iptal").toDouble();
    // Characters 11 to 15 of the order stamp: the HH:mm part of the yyyy-MM-dd HH:mm:ss text that
    // SiparisKaydet writes.
    const QString saat = v("otarih").toString().mid(11, 5);
    // Several columns repeat one source: otarih fills VERILISTARIHI and TARIH, idno fills
    // SIPARISNO and IDNO, verenid fills VERENIDNO and VERENSIRANO, stokadi fills STOKADI and
    // ACIKLAMA, and stokno fills STOKNO and STOK_STOKNO. AKTAR is always 0. STOKHAR_NO is the line
    // number plus kMovementBase, the movement number that backOrderLine accepts back.
    return {v("otarih"),
            v("sirano"),
            v("idno"),
            v("carino"),
            v("otarih"),
            0,
            v("stokno"),
            v("barkod"),
            v("finishkod"),
            v("oemno"),
            v("stokadi"),
            v("miktar"),
            v("birimfiyat"),
            v("ilkfiyat"),
            v("tutar"),
            indirimYazi(ind),
            ind[0],
            ind[1],
            ind[2],
            ind[3],
            v("indirimtutar"),
            v("netbirimfiyat"),
            v("kdv"),
            v("vergitutari"),
            v("nettutar"),
            QStringLiteral("TL"),
            1.0,
            v("verenid"),
            v("teslimid"),
            v("kargoturid"),
            v("idno"),
            v("verenid"),
            saat,
            v("stokadi"),
            v("veren"),
            v("carikod"),
            v("cariadi"),
            v("oem1"),
            v("oem2"),
            v("oem3"),
            v("oem4"),
            v("digeradi"),
            v("dpkod"),
            v("pkod"),
            v("stokno"),
            v("ureticikodu"),
            v("marka"),
            v("model"),
            v("anagrup"),
            v("ozelkod"),
            v("teslimadi"),
            v("kargoadi"),
            v("teslimedilen"),
            qMax(0.0, kalan),
            v("sirano").toInt() + kMovementBase,
            QString::number(v("eldeki").toDouble()),
            v("sdurum"),
            qMax(0.0, kalan),
            v("verilensiparis"),
            statusText(v("odurum").toInt())};
}

} // namespace

// Lines of orders: the order detail, the back orders and the order movements share them.
QJsonArray orderLines(const Store &store, const QString &where, const QVariantList &binds)
{
    // The where text is pasted into the SQL as is, so callers pass fixed fragments whose ?
    // placeholders match binds in order. The inner join to siparis drops lines without an order.
    // The left joins keep a line whose stock, user, account, delivery or cargo row is missing,
    // with nulls in those columns.
    DbxTable t(orderLineColumns());
    QSqlQuery q = store.exec(
        QStringLiteral(
            "SELECT l.*, o.tarih AS otarih, o.carino, o.verenid, o.teslimid, o.kargoturid,"
            " o.durum AS odurum, u.adi AS veren, c.carikod, c.cariadi, s.oemno, s.finishkod,"
            " s.oem1, s.oem2, s.oem3, s.oem4, s.digeradi, s.dpkod, s.pkod, s.ureticikodu, s.marka,"
            " s.model, s.anagrup, s.ozelkod, s.durum AS sdurum, s.kalan AS eldeki,"
            " s.verilensiparis, te.adi AS teslimadi, kt.adi AS kargoadi"
            " FROM siparissatir l JOIN siparis o ON o.idno=l.idno LEFT JOIN stok s ON"
            " s.stokno=l.stokno LEFT JOIN kullanici u ON u.sirano=o.verenid LEFT JOIN cari c ON"
            " c.carino=o.carino LEFT JOIN teslim te ON te.id=o.teslimid LEFT JOIN kargotur kt ON"
            " kt.id=o.kargoturid WHERE ") +
            where + QStringLiteral(" ORDER BY o.tarih DESC, l.idno DESC, l.sirano"),
        binds);
    const QueryColumns v(q);
    while (q.next())
        t.addRow(orderLineRow(v));
    return resultTable(t);
}

QJsonArray SiparisAyrintisi2(const OperationContext &ctx, const Call &call)
{
    // The account's right is checked before any line is read. Parameter 1 is the order number, and
    // an order of another account matches no rows.
    requireAccount(ctx, call.integer(0));
    return orderLines(ctx.store, QStringLiteral("o.carino=? AND o.idno=?"),
                      {call.integer(0), call.integer(1)});
}

// Footer details of one order: parameter 0 is the account and parameter 1 the order number. The
// result is an empty record when the order is not found.
QJsonArray SiparisAytintisiDip(const OperationContext &ctx, const Call &call)
{
    const int carino = call.integer(0);
    // Account 0 names the order by its number alone; it must still be an order of an account
    // the caller may use.
    const QVariant account = ctx.store.scalar(
        QStringLiteral("SELECT carino FROM siparis WHERE idno=? AND (?=0 OR carino=?)"),
        {call.integer(1), carino, carino});
    // When nothing is found and an account was named, its check still runs before the empty
    // answer. With account 0 there is no account to check.
    if (!account.isValid()) {
        if (carino != 0)
            requireAccount(ctx, carino);
        return resultRecord(std::optional<TSiparisDipAyrinti>());
    }
    // The check uses the order's own account, which for account 0 is the one found above.
    requireAccount(ctx, account.toInt());
    // This uses the same filter as the lookup above, so the row read is the order just checked.
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT o.aciklama, o.durum, u.adi, kf.adi, o.bizimmesaj, te.adi, kt.adi,"
                       " o.saticinotu FROM siparis o LEFT JOIN kullanici u ON u.sirano=o.verenid"
                       " LEFT JOIN kargofirma kf ON kf.sirano=o.kargofirmaid LEFT JOIN teslim te"
                       " ON te.id=o.teslimid LEFT JOIN kargotur kt ON kt.id=o.kargoturid"
                       " WHERE o.idno=? AND (?=0 OR o.carino=?)"),
        {call.integer(1), carino, carino});
    if (!q.next())
        return resultRecord(std::optional<TSiparisDipAyrinti>());
    // Columns are read by position in SELECT order. The order note becomes SizinMesaj and the
    // status number its text, followed by the user name, cargo firm, seller message, delivery,
    // cargo type and seller note.
    TSiparisDipAyrinti d = TSiparisDipAyrinti::Create();
    d.SizinMesaj = q.value(0).toString();
    d.Durumu = statusText(q.value(1).toInt());
    d.Veren = q.value(2).toString();
    d.Kargo = q.value(3).toString();
    d.BizimMesaj = q.value(4).toString();
    d.TeslimCinsi = q.value(5).toString();
    d.KargoCinsi = q.value(6).toString();
    d.SaticiNotu = q.value(7).toString();
    return resultRecord(std::optional<TSiparisDipAyrinti>(d));
}

QJsonArray BakiyelerVer2(const OperationContext &ctx, const Call &call)
{
    // Back orders are the lines with a positive open quantity. BakiyeDuzenle sets that quantity to
    // 0, which drops the line from this list.
    requireAccount(ctx, call.integer(0));
    return orderLines(ctx.store,
                      QStringLiteral("o.carino=? AND l.miktar - l.teslimedilen - l.iptal > 0"),
                      {call.integer(0)});
}

QJsonArray TumSiparislerVer(const OperationContext &ctx, const Call &call)
{
    // Parameter 1 narrows the list to one stock number; 0 returns every line of every order of the
    // account.
    requireAccount(ctx, call.integer(0));
    const int stokno = call.integer(1);
    return orderLines(ctx.store, QStringLiteral("o.carino=? AND (?=0 OR l.stokno=?)"),
                      {call.integer(0), stokno, stokno});
}

// The back-order line named by its line number and movement number, on the caller's account.
struct BackOrderLine {
    // found stays false when no line matched, and every other field then keeps its 0.
    bool found = false;
    // Quantity ordered, quantity delivered, unit price and tax rate, as read from the line.
    double miktar = 0, teslim = 0, fiyat = 0, kdv = 0;
    // The line's four discount rates, in ind1 to ind4 order.
    double ind[4] = {0, 0, 0, 0};
};

// The caller's right to the record's account is checked before (checkBackOrderCaller).
BackOrderLine backOrderLine(const Store &store, const TSonucBilgisi &k, int sirano, int hareket)
{
    BackOrderLine line;
    // The movement number must equal the line number plus kMovementBase, as orderLineRow writes it
    // into STOKHAR_NO. On a mismatch no query runs and found stays false.
    if (hareket != sirano + kMovementBase)
        return line;
    // The join on the order keeps the match to the record's CARINO, so a line of another account
    // is not found.
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT l.miktar, l.teslimedilen, l.birimfiyat, l.kdv, l.ind1, l.ind2,"
                       " l.ind3, l.ind4 FROM siparissatir l JOIN siparis o ON o.idno=l.idno"
                       " WHERE l.sirano=? AND o.carino=?"),
        {sirano, k.CARINO});
    if (!q.next())
        return line;
    line.found = true;
    line.miktar = q.value(0).toDouble();
    line.teslim = q.value(1).toDouble();
    line.fiyat = q.value(2).toDouble();
    line.kdv = q.value(3).toDouble();
    for (int i = 0; i < 4; ++i)
        line.ind[i] = q.value(4 + i).toDouble();
    return line;
}

// Resolves the caller from the record and checks the right to the record's account. It returns the
// caller for further checks such as isSalesperson.
const User &checkBackOrderCaller(const OperationContext &ctx, const TSonucBilgisi &k)
{
    const User &u = callerOf(ctx, k);
    requireAccount(ctx, k.CARINO);
    return u;
}

// Rewrites a line's quantity, cancelled quantity, price and rates, with amounts recomputed by
// lineAmounts from quantity, price, rates and tax. The cancelled quantity is stored but does not
// enter that computation. The line is matched by its number alone, so callers find it through
// backOrderLine first.
void storeOrderLine(const Store &store, int sirano, double miktar, double iptal, double fiyat,
                    const double (&ind)[4], double kdv)
{
    const LineAmounts a = lineAmounts(miktar, fiyat, ind, kdv);
    store.exec(QStringLiteral("UPDATE siparissatir SET miktar=?, iptal=?, birimfiyat=?, ind1=?,"
                              " ind2=?, ind3=?, ind4=?, tutar=?, indirimtutar=?, netbirimfiyat=?,"
                              " nettutar=?, vergitutari=? WHERE sirano=?"),
               {miktar, iptal, fiyat, ind[0], ind[1], ind[2], ind[3], a.tutar, a.indirimTutar,
                a.netBirimFiyat, a.netTutar, a.vergiTutari, sirano});
}

// Deletes the remaining balance of a back-order line.
QJsonArray BakiyeDuzenle(const OperationContext &ctx, const Call &call)
{
    // Parameter 2 is the line number and parameter 3 the movement number. It returns 0 when they
    // do not name a line of the account, and 1 after the update.
    const TSonucBilgisi k = call.record(0);
    checkBackOrderCaller(ctx, k);
    // The lookup and the update share one transaction; an unmatched line returns before commit.
    WriteTransaction tx(ctx.store);
    const BackOrderLine l = backOrderLine(ctx.store, k, call.integer(2), call.integer(3));
    if (!l.found)
        return resultOf(0);
    // Cancelled becomes ordered minus delivered, replacing any earlier cancelled amount. For
    // example, 10 ordered and 4 delivered give 6 cancelled and 0 open. The stored amounts are left
    // as they were.
    ctx.store.exec(QStringLiteral("UPDATE siparissatir SET iptal=? WHERE sirano=?"),
                   {l.miktar - l.teslim, call.integer(2)});
    tx.commit();
    return resultOf(1);
}

// Sets the remaining balance; a balance above what is still open raises the ordered quantity.
QJsonArray BakiyeDegistir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi k = call.record(0);
    checkBackOrderCaller(ctx, k);
    // Parameter 5 is the new open quantity. NaN, infinity, negatives and values above 100000
    // return 0 before any write.
    const double bakiye = call.number(5);
    if (!std::isfinite(bakiye) || bakiye < 0 || bakiye > 100000)
        return resultOf(0);
    WriteTransaction tx(ctx.store);
    const BackOrderLine l = backOrderLine(ctx.store, k, call.integer(2), call.integer(3));
    if (!l.found)
        return resultOf(0);
    // Take 10 ordered and 4 delivered, leaving 6 open. A balance of 2 keeps 10 ordered and cancels
    // 4. A balance of 9 raises the order to 13 with nothing cancelled, leaving 13 - 4 = 9 open.
    // Either way the amounts are recomputed.
    const double open = l.miktar - l.teslim;
    if (bakiye <= open)
        storeOrderLine(ctx.store, call.integer(2), l.miktar, open - bakiye, l.fiyat, l.ind, l.kdv);
    else
        storeOrderLine(ctx.store, call.integer(2), l.teslim + bakiye, 0, l.fiyat, l.ind, l.kdv);
    tx.commit();
    return resultOf(1);
}

// New unit price and first discount of a back-order line; salespersons only.
QJsonArray BakiyeFiyatDegistir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi k = call.record(0);
    // Prices and rates are kept to the cent, as the distributor's books keep them: a price
    // typed with more decimals is stored rounded.
    const double fiyat = std::round(call.number(7) * 100) / 100;
    // The discount rate, parameter 8, is rounded the same way; for example, 12.3456 becomes 12.35.
    const double ind = std::round(call.number(8) * 100) / 100;
    // Rounding happens first, so validPrice and validRate see the rounded values. The account
    // check runs before the salesperson test, and a non-salesperson gets 0.
    const User &u = checkBackOrderCaller(ctx, k);
    if (!validPrice(fiyat) || !validRate(ind) || !isSalesperson(u))
        return resultOf(0);
    WriteTransaction tx(ctx.store);
    BackOrderLine l = backOrderLine(ctx.store, k, call.integer(2), call.integer(3));
    if (!l.found)
        return resultOf(0);
    // BackOrderLine does not carry the cancelled quantity, so it is read again and kept unchanged
    // while the amounts are recomputed.
    const double iptal =
        ctx.store
            .scalar(QStringLiteral("SELECT iptal FROM siparissatir WHERE sirano=?"),
                    {call.integer(2)})
            .toDouble();
    // Only the first discount rate is replaced; the other three keep the line's values, and
    // quantity and tax stay as stored.
    l.ind[0] = ind;
    storeOrderLine(ctx.store, call.integer(2), l.miktar, iptal, fiyat, l.ind, l.kdv);
    tx.commit();
    return resultOf(1);
}

} // namespace dorava::server::ops
