// The account: statement, invoices, collections, online-payment receipts, balance.
#include "server/ops_common.h"

namespace dorava::server::ops {

// Builds an account's statement from three row sources joined by UNION ALL: one carried-over
// opening row, one row per invoice with its total, and one row per collection or payment. The
// outer ORDER BY sorts on sira first, and sira is 0 only for the opening row, so that row always
// comes first whatever its date. After sira, rows sort by date and then by IDNO.
QJsonArray CariEkstreVer(const OperationContext &ctx, const Call &call)
{
    // The query supplies every column except KUR, BAKIYE and D. The loop fills those with the
    // constants "TL", 0.0 and a single space for every row.
    DbxTable t({integer("CARINO"), date("TARIH"), txt("TURADI", 30), txt("EVRAK", 30), num("BORC"),
                num("ALACAK"), txt("KUR", 5), num("BAKIYE"), txt("D", 1), integer("IDNO"),
                txt("ACIKLAMA", 100)});
    // The account number is bound three times below, once for each branch of the union.
    const int carino = call.integer(0);
    requireAccount(ctx, carino);
    // The opening row is dated one day before the account's earliest invoice, or one day before
    // now when the account has none. A positive devir goes to BORC. A negative one goes to ALACAK
    // as its absolute value, so devir -250 gives BORC 0 and ALACAK 250. Invoice totals are
    // SUM(nettutar + vergi) per invoice, rounded to 2 decimals. The inner JOIN drops invoices that
    // have no lines. Returns ('İade Faturası') go to the credit side. For collections, only
    // 'Tediye' is a debit and every other type is a credit. In SQLite, cins || ' - ' || aciklama
    // is NULL if either part is NULL.
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT * FROM ("
            " SELECT c.carino AS CARINO, date(COALESCE((SELECT MIN(tarih) FROM fatura WHERE"
            "  carino=c.carino), datetime('now')), '-1 day') AS TARIH, 'Devir' AS TURADI,"
            "  'DEVİR' AS EVRAK, CASE WHEN c.devir>0 THEN c.devir ELSE 0 END AS BORC,"
            "  CASE WHEN c.devir<0 THEN -c.devir ELSE 0 END AS ALACAK, 0 AS IDNO,"
            "  'Önceki dönemden devir' AS ACIKLAMA, 0 AS sira FROM cari c WHERE c.carino=?"
            " UNION ALL"
            " SELECT f.carino, f.tarih, f.tur, f.evrakno,"
            "  CASE WHEN f.tur='İade Faturası' THEN 0 ELSE t.toplam END,"
            "  CASE WHEN f.tur='İade Faturası' THEN t.toplam ELSE 0 END, f.idno,"
            "  COALESCE(NULLIF(f.aciklama,''), f.tur || ' ' || f.evrakno), 1"
            "  FROM fatura f JOIN (SELECT idno, ROUND(SUM(nettutar + vergi), 2) AS toplam FROM"
            "  faturasatir GROUP BY idno) t ON t.idno=f.idno WHERE f.carino=?"
            " UNION ALL"
            " SELECT carino, tarih, tur, evrakno, CASE WHEN tur='Tediye' THEN tutar ELSE 0 END,"
            "  CASE WHEN tur='Tediye' THEN 0 ELSE tutar END, idno, cins || ' - ' || aciklama, 1"
            "  FROM tahsilat WHERE carino=?"
            ") ORDER BY sira, TARIH, IDNO"),
        {carino, carino, carino});
    while (q.next()) {
        // Query columns 0–5 fill CARINO through BAKIYE's neighbours, and the three constants take
        // KUR, BAKIYE and D. Query column 6 is IDNO and column 7 is ACIKLAMA. The outer SELECT *
        // also returns sira as column 8, which is not copied.
        t.addRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                  QStringLiteral("TL"), 0.0, QStringLiteral(" "), q.value(6), q.value(7)});
    }
    return resultTable(t);
}

namespace {

// The columns of an invoice's lines, as the distributor's stock movements name them.
QList<DbxColumn> invoiceLineColumns()
{
    // Every name here also appears as an alias in invoiceLinesSql(), so the two lists must change
    // together.
    const QStringList numbers{"STOKHAR_MIKTAR",
                              "STOKHAR_TLBIRIMFIYATI",
                              "STOKHAR_TLTUTAR",
                              "STOKHAR_INDIRIM1",
                              "STOKHAR_INDIRIM2",
                              "KDV",
                              "STOKHAR_TOPLAMINDIRIM",
                              "STOKHAR_TOPLAMMASRAF",
                              "STOKHAR_NETTLBIRIMFIYATI",
                              "STOKHAR_NETTLTUTAR",
                              "STOKHAR_TLVERGI",
                              "STOKHAR_INDIRIM3",
                              "STOKHAR_INDIRIM4",
                              "STOKHAR_INDIRIM5",
                              "STOKHAR_INDIRIM6",
                              "STOKHAR_INDIRIM7",
                              "STOKHAR_INDIRIM8",
                              "STOKHAR_DOVIZBIRIMFIYATI",
                              "STOKHAR_DOVIZVERGI",
                              "STOKHAR_DOVIZTUTAR",
                              "STOKHAR_MASRAF1",
                              "STOKHAR_MASRAF2",
                              "STOKHAR_DOVIZTOPLAMINDIRIM",
                              "STOKHAR_DOVIZTOPLAMMASRAF",
                              "STOKHAR_NETDOVIZBIRIMFIYATI",
                              "STOKHAR_NETDOVIZTUTAR",
                              "STOKHAR_KURTL"};
    const QStringList texts{"OEMNO",          "STOKADI",
                            "FINISHKOD",      "MARKA",
                            "MODEL",          "ANAGRUP",
                            "BIRIM",          "OZELKOD",
                            "BARKOD",         "STOKHAR_HAREKETTIPI2",
                            "EVRAKNO",        "IRSALIYEEVRAKNO",
                            "SATIRACIKLMASI", "STOKHAR_SAAT",
                            "SIPARISEVRAKNO", "IRSALIYETIP2",
                            "STOKHAR_PARTI",  "STOKHAR_BEDEN",
                            "STOKHAR_RENK",   "SATICIADI",
                            "SIPARISTIPI",    "STOKCARIKOD",
                            "KUR_KURSIMGE",   "URETICIKODU",
                            "DPKOD",          "ENADI",
                            "PKOD",           "BELGENO"};
    // Text columns come first and all get width 100, then the numeric columns, then the dates and
    // integers.
    QList<DbxColumn> cols;
    for (const QString &n : texts)
        cols << txt(n, 100);
    for (const QString &n : numbers)
        cols << num(n);
    cols << date("STOKHAR_HAREKETTARIHI") << date("STOKHAR_IRSTARIHI") << date("SIPARISTARIHI")
         << integer("STOKHAR_VADE") << integer("IRSALIYETIPINO") << integer("SUBE_NO")
         << integer("STOKHAR_CARINO") << integer("IDNO");
    return cols;
}

// The stock lines of one invoice (bound: account, invoice), each value under its column's name.
QString invoiceLinesSql()
{
    // Each row is one invoice line that has a stock item; the l.stokno IS NOT NULL test skips
    // service and expense lines. The LEFT JOINs keep a line even when its stock, account or
    // salesperson row is missing; those fields are then NULL. STOKHAR_SAAT takes characters 12–16
    // of a "yyyy-MM-dd HH:mm:ss" value, which is HH:mm. The net unit price is nettutar / miktar
    // rounded to 2 decimals, so 90 / 4 gives 22.5. SQLite returns NULL for a quantity of 0. The
    // currency fields are fixed at 0 and the rate at 1.
    return QStringLiteral(
        "SELECT s.oemno AS OEMNO, s.adi AS STOKADI, s.finishkod AS FINISHKOD, s.marka AS MARKA,"
        " s.model AS MODEL, s.anagrup AS ANAGRUP, s.birim AS BIRIM, s.ozelkod AS OZELKOD,"
        " s.barkod AS BARKOD, f.tur AS STOKHAR_HAREKETTIPI2, f.evrakno AS EVRAKNO,"
        " f.irsaliyeno AS IRSALIYEEVRAKNO, '' AS SATIRACIKLMASI,"
        " substr(f.tarih, 12, 5) AS STOKHAR_SAAT, '' AS SIPARISEVRAKNO,"
        " 'Satış İrsaliyesi' AS IRSALIYETIP2, '' AS STOKHAR_PARTI, '' AS STOKHAR_BEDEN,"
        " '' AS STOKHAR_RENK, sa.adi AS SATICIADI, '' AS SIPARISTIPI, c.carikod AS STOKCARIKOD,"
        " 'TL' AS KUR_KURSIMGE, s.ureticikodu AS URETICIKODU, s.dpkod AS DPKOD,"
        " s.digeradi AS ENADI, s.pkod AS PKOD, f.evrakno AS BELGENO,"
        " l.miktar AS STOKHAR_MIKTAR, l.birimfiyat AS STOKHAR_TLBIRIMFIYATI,"
        " l.tutar AS STOKHAR_TLTUTAR, l.ind1 AS STOKHAR_INDIRIM1, l.ind2 AS STOKHAR_INDIRIM2,"
        " l.kdv AS KDV, l.indirimtutar AS STOKHAR_TOPLAMINDIRIM, 0 AS STOKHAR_TOPLAMMASRAF,"
        " ROUND(l.nettutar / l.miktar, 2) AS STOKHAR_NETTLBIRIMFIYATI,"
        " l.nettutar AS STOKHAR_NETTLTUTAR, l.vergi AS STOKHAR_TLVERGI,"
        " 0 AS STOKHAR_INDIRIM3, 0 AS STOKHAR_INDIRIM4, 0 AS STOKHAR_INDIRIM5,"
        " 0 AS STOKHAR_INDIRIM6, 0 AS STOKHAR_INDIRIM7, 0 AS STOKHAR_INDIRIM8,"
        " 0 AS STOKHAR_DOVIZBIRIMFIYATI, 0 AS STOKHAR_DOVIZVERGI, 0 AS STOKHAR_DOVIZTUTAR,"
        " 0 AS STOKHAR_MASRAF1, 0 AS STOKHAR_MASRAF2, 0 AS STOKHAR_DOVIZTOPLAMINDIRIM,"
        " 0 AS STOKHAR_DOVIZTOPLAMMASRAF, 0 AS STOKHAR_NETDOVIZBIRIMFIYATI,"
        " 0 AS STOKHAR_NETDOVIZTUTAR, 1 AS STOKHAR_KURTL, f.tarih AS STOKHAR_HAREKETTARIHI,"
        " f.tarih AS STOKHAR_IRSTARIHI, NULL AS SIPARISTARIHI, f.vade AS STOKHAR_VADE,"
        " 1 AS IRSALIYETIPINO, 1 AS SUBE_NO, f.carino AS STOKHAR_CARINO, f.idno AS IDNO"
        " FROM faturasatir l JOIN fatura f ON f.idno=l.idno LEFT JOIN stok s ON"
        " s.stokno=l.stokno LEFT JOIN cari c ON c.carino=f.carino LEFT JOIN satici sa ON"
        " sa.saticino=f.saticino WHERE f.carino=? AND f.idno=? AND l.stokno IS NOT NULL"
        " ORDER BY l.sirano");
}

} // namespace

// The account is checked first. The query then binds both the account and the invoice id, so an
// invoice belonging to another account yields an empty table.
QJsonArray FaturaGetir(const OperationContext &ctx, const Call &call)
{
    requireAccount(ctx, call.integer(0));
    DbxTable t(invoiceLineColumns());
    QSqlQuery q = ctx.store.exec(invoiceLinesSql(), {call.integer(0), call.integer(1)});
    t.addRowsFrom(q);
    return resultTable(t);
}

QJsonArray FaturaAltGetir(const OperationContext &ctx, const Call &call)
{
    requireOwner(ctx, QStringLiteral("SELECT carino FROM fatura WHERE idno=?"), call.integer(0));
    DbxTable t(
        {num("TOPLAM"), num("TOPLAMINDIRIM"), num("MATRAH"), num("KDVTUTAR"), num("KDVDAHIL")});
    // Every line counts, the stock lines and those of no item (a service, an expense) alike.
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT ROUND(SUM(tutar),2) AS TOPLAM, ROUND(SUM(indirimtutar),2) AS"
                       " TOPLAMINDIRIM, ROUND(SUM(nettutar),2) AS MATRAH, ROUND(SUM(vergi),2) AS"
                       " KDVTUTAR, ROUND(SUM(nettutar) + SUM(vergi),2) AS KDVDAHIL FROM"
                       " faturasatir WHERE idno=? GROUP BY idno"),
        {call.integer(0)});
    t.addRowsFrom(q);
    return resultTable(t);
}

// Returns the one collection with the given id, after checking that the caller owns its account.
QJsonArray Tahsilat(const OperationContext &ctx, const Call &call)
{
    requireOwner(ctx, QStringLiteral("SELECT carino FROM tahsilat WHERE idno=?"), call.integer(0));
    DbxTable t({date("Tarih"), txt("Türü", 20), txt("Cins", 30), date("Vade"), num("Tutar"),
                txt("Açıklama", 100), txt("EvrakNo", 30), txt("Ref", 30), txt("Saat", 8),
                txt("Kur", 5), num("KurTL"), num("Döviz Tutar")});
    QSqlQuery q = ctx.store.exec(QStringLiteral("SELECT tarih, tur, cins, vade, tutar, aciklama,"
                                                " evrakno, ref FROM tahsilat WHERE idno=?"),
                                 {call.integer(0)});
    // Saat is mid(11, 5) of the stored timestamp, which is HH:mm. The last three columns are fixed
    // at TL, rate 1.0 and a foreign amount of 0.
    while (q.next()) {
        t.addRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                  q.value(6), q.value(7), q.value(0).toString().mid(11, 5), QStringLiteral("TL"),
                  1.0, 0.0});
    }
    return resultTable(t);
}

// The lookup is passed 0 as its third argument, and the result is read with toInt, so a NULL
// sanalposno also comes back as 0.
QJsonArray SanalposSiranoVer(const OperationContext &ctx, const Call &call)
{
    requireOwner(ctx, QStringLiteral("SELECT carino FROM tahsilat WHERE idno=?"), call.integer(0));
    return resultOf(ctx.store
                        .scalar(QStringLiteral("SELECT sanalposno FROM tahsilat WHERE idno=?"),
                                {call.integer(0)}, 0)
                        .toInt());
}

// Ownership is traced from the payment's sequence number through its collection to the account.
QJsonArray SAnalPosPdfVer(const OperationContext &ctx, const Call &call)
{
    requireOwner(ctx,
                 QStringLiteral("SELECT t.carino FROM sanalpos p JOIN tahsilat t ON"
                                " t.idno=p.tahsilatidno WHERE p.sirano=?"),
                 call.integer(0));
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT p.sirano, p.kartsahibi, p.kartno, p.banka, p.taksit, p.onaykodu,"
                       " p.tarih, p.tutar, c.cariadi, c.carikod, t.evrakno FROM sanalpos p JOIN"
                       " tahsilat t ON t.idno=p.tahsilatidno JOIN cari c ON c.carino=t.carino"
                       " WHERE p.sirano=?"),
        {call.integer(0)});
    // An unknown sequence number gives an empty stream rather than an error.
    if (!q.next())
        return resultStream({});
    PdfDocument doc;
    doc.title = QStringLiteral("SANAL POS ÖDEME DEKONTU");
    doc.subtitle = QStringLiteral("Dorava Otomotiv Yedek Parça San. ve Tic. A.Ş.");
    doc.info = {
        {QStringLiteral("Dekont No:"), q.value(0).toString()},
        {QStringLiteral("İşlem Tarihi:"), q.value(6).toString()},
        {QStringLiteral("Cari:"),
         q.value(9).toString() + QStringLiteral(" - ") + q.value(8).toString()},
        {QStringLiteral("Kart Sahibi:"), q.value(1).toString()},
        {QStringLiteral("Kart No:"), q.value(2).toString()},
        {QStringLiteral("Banka:"), q.value(3).toString()},
        {QStringLiteral("Taksit:"), q.value(4).toInt() > 1
                                        ? QStringLiteral("%1 taksit").arg(q.value(4).toInt())
                                        : QStringLiteral("Tek çekim")},
        {QStringLiteral("Onay Kodu:"), q.value(5).toString()},
        {QStringLiteral("Evrak No:"), q.value(10).toString()},
        {QStringLiteral("Tutar:"), turkishMoney(q.value(7).toDouble()) + QStringLiteral(" TL")}};
    doc.footer = {QStringLiteral("Bu dekont elektronik ortamda oluşturulmuştur; imza gerektirmez."),
                  QStringLiteral("Ödemeniz cari hesabınıza alacak olarak işlenmiştir.")};
    return resultStream(renderPdf(doc));
}

// The balance expression comes from the shared kBalanceSql and is evaluated against alias c, which
// is why the FROM clause names cari c.
QJsonArray CariDurumVer(const OperationContext &ctx, const Call &call)
{
    requireAccount(ctx, call.integer(0));
    const QVariant balance =
        ctx.store.scalar(QStringLiteral("SELECT ROUND(") + kBalanceSql +
                             QStringLiteral(", 2) FROM cari c WHERE c.carino=?"),
                         {call.integer(0)});
    // An invalid value is treated as a missing account and raised as an error rather than returned
    // as 0.
    if (!balance.isValid())
        throw OpError(QStringLiteral("Cari bulunamadı: %1").arg(call.integer(0)));
    // The balance is formatted with exactly two decimals, so 1234.5 becomes "1234.50".
    return resultOf(QString::number(balance.toDouble(), 'f', 2));
}

} // namespace dorava::server::ops
