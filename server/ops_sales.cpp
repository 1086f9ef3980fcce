// Salesperson tools: customer lists and counters, reports.
#include "server/ops_common.h"

namespace dorava::server::ops {

namespace {

// Column layout of every account list. accountRow must return its values in exactly this order and
// count.
QList<DbxColumn> accountListColumns()
{
    return {integer("CARINO"),
            txt("CARIKOD", 25),
            txt("CARIADI", 100),
            txt("SATICISI", 50),
            num("TLBAKIYE"),
            txt("DURUM", 10),
            integer("SEPET"),
            integer("ALINDI"),
            integer("ONAYLANDI"),
            integer("GORULDU"),
            integer("HAZIRLANDI"),
            integer("PARCALIHAZIRLANDI"),
            txt("OZELKOD", 20),
            txt("KOD1", 20),
            txt("KOD2", 20),
            txt("KOD3", 20),
            txt("KOD4", 20),
            txt("KOD5", 20),
            txt("TEL1", 20),
            txt("TEL2", 20),
            txt("ILCE", 30),
            txt("IL", 30),
            txt("GSM", 20),
            txt("YETKILI", 50),
            txt("INDIRIM", 20),
            integer("VADE"),
            integer("VADEKONTROLGUN"),
            integer("VADEKONTROLAY"),
            txt("VERGIDAIRESI", 50),
            txt("VERGINO", 20),
            txt("ADRES1", 100),
            txt("ADRES2", 100),
            txt("ANAGRUP", 30),
            txt("ALTGRUP", 30),
            txt("FAX1", 20),
            txt("FAX2", 20),
            txt("EMAIL", 60)};
}

// The accounts the caller may see, with their salesperson, balance, basket lines and orders by
// status; `visible` is the caller's condition, `extraWhere` the list's own.
QString accountListSql(const QString &visible, const QString &extraWhere)
{
    // Builds a correlated count of the account's orders in one status. The status is formatted
    // into the text rather than bound, so the only binds are those of visible and extraWhere, in
    // that order.
    auto count = [](int status) {
        return QStringLiteral("(SELECT COUNT(*) FROM siparis o WHERE o.carino=c.carino AND"
                              " o.durum=%1)")
            .arg(status);
    };
    // Status 6 is counted as hazirlandi and 5 as parcali, the same pairing TusSonuclariVer uses.
    // The balance is kBalanceSql rounded to two decimals, and sepetsay counts basket lines. Both
    // fragments are pasted into the SQL text.
    return QStringLiteral("SELECT c.*, sa.adi AS saticisi, ROUND(") + kBalanceSql +
           QStringLiteral(", 2) AS bakiye, (SELECT COUNT(*) FROM sepet l WHERE l.carino=c.carino)"
                          " AS sepetsay, ") +
           count(2) + QStringLiteral(" AS alindi, ") + count(3) +
           QStringLiteral(" AS onaylandi, ") + count(4) + QStringLiteral(" AS goruldu, ") +
           count(6) + QStringLiteral(" AS hazirlandi, ") + count(5) +
           QStringLiteral(" AS parcali FROM cari c LEFT JOIN satici sa ON sa.saticino=c.saticino"
                          " WHERE ") +
           visible + QStringLiteral(" AND ") + extraWhere + QStringLiteral(" ORDER BY c.cariadi");
}

// An account's values, in the order of accountListColumns().
QVariantList accountRow(const QueryColumns &v)
{
    // An account without any balance yet (no opening balance recorded) has none to show.
    const bool bakiyeYok = v("bakiye").isNull();
    // A null balance reads as 0 here, so it also gets an empty DURUM text.
    const double bakiye = v("bakiye").toDouble();
    const double ind[4] = {v("ind1").toDouble(), v("ind2").toDouble(), v("ind3").toDouble(),
                           v("ind4").toDouble()};
    // DURUM marks a positive balance "(B)", a negative one "(A)", and zero or no balance with an
    // empty string; for example, 150.5 shows "(B)". INDIRIM is the text of the account's four
    // discount rates.
    return {v("carino"),
            v("carikod"),
            v("cariadi"),
            v("saticisi"),
            bakiyeYok ? QVariant() : QVariant(bakiye),
            bakiye > 0   ? QStringLiteral("(B)")
            : bakiye < 0 ? QStringLiteral("(A)")
                         : QString(),
            v("sepetsay"),
            v("alindi"),
            v("onaylandi"),
            v("goruldu"),
            v("hazirlandi"),
            v("parcali"),
            v("ozelkod"),
            v("kod1"),
            v("kod2"),
            v("kod3"),
            v("kod4"),
            v("kod5"),
            v("tel1"),
            v("tel2"),
            v("ilce"),
            v("il"),
            v("gsm"),
            v("yetkili"),
            indirimYazi(ind),
            v("vade"),
            v("vadekontrolgun"),
            v("vadekontrolay"),
            v("vergidairesi"),
            v("vergino"),
            v("adres1"),
            v("adres2"),
            v("anagrup"),
            v("altgrup"),
            v("fax1"),
            v("fax2"),
            v("email")};
}

} // namespace

QJsonArray accountList(const Store &store, const User &u, const QString &extraWhere,
                       const QVariantList &extraBinds)
{
    DbxTable t(accountListColumns());
    // The caller's condition comes with its own binds. extraBinds are appended after them because
    // extraWhere follows visible in the SQL.
    const auto [visible, binds] = visibleAccounts(u);
    QSqlQuery q = store.exec(accountListSql(visible, extraWhere), binds + extraBinds);
    const QueryColumns v(q);
    while (q.next())
        t.addRow(accountRow(v));
    return resultTable(t);
}

QJsonArray CariAra(const OperationContext &ctx, const Call &call)
{
    // Searches the caller's visible accounts by the words of parameter 1.
    const User &u = callerOf(ctx, call.record(0));
    // Seeded with "1", so a search with no words lists every visible account.
    QStringList conditions{QStringLiteral("1")};
    QVariantList binds;
    // The text is folded by foldForSearch and split on runs of whitespace, with empty pieces
    // dropped.
    const QStringList words =
        foldForSearch(call.text(1))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Only the first 8 words count. Each one adds a LIKE on c.ara, and all of them must match.
    for (const QString &w : words.mid(0, 8)) {
        // A word over 200 characters gives the list with condition "0": the columns with no rows.
        if (w.size() > 200)
            return accountList(ctx.store, u, QStringLiteral("0"), {});
        // The ESCAPE clause makes backslash the escape character for the pattern that likePattern
        // builds.
        conditions << QStringLiteral("c.ara LIKE ? ESCAPE '\\'");
        binds << likePattern(w);
    }
    return accountList(ctx.store, u, conditions.join(QStringLiteral(" AND ")), binds);
}

QJsonArray CariSepetVer(const OperationContext &ctx, const Call &call)
{
    const User &u = callerOf(ctx, call.record(0));
    // Parameter 1 picks the list. A value of 1 gives accounts with any basket line, 2 to 7 gives
    // accounts with at least one order in that status, and anything else gives an empty list.
    const int n = call.integer(1);
    if (n == 1)
        return accountList(ctx.store, u,
                           QStringLiteral("EXISTS(SELECT 1 FROM sepet l WHERE l.carino=c.carino)"),
                           {});
    if (n >= 2 && n <= 7)
        return accountList(ctx.store, u,
                           QStringLiteral("EXISTS(SELECT 1 FROM siparis o WHERE o.carino=c.carino"
                                          " AND o.durum=?)"),
                           {n});
    return accountList(ctx.store, u, QStringLiteral("0"), {});
}

// Counts visible accounts having at least one basket line rather than the lines themselves; an
// account with three lines counts 1.
QJsonArray SepetSayisi(const OperationContext &ctx, const Call &call)
{
    const User &u = callerOf(ctx, call.record(0));
    const auto [visible, binds] = visibleAccounts(u);
    return resultOf(ctx.store
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM cari c WHERE ") + visible +
                                    QStringLiteral(" AND EXISTS(SELECT 1 FROM sepet l WHERE"
                                                   " l.carino=c.carino)"),
                                binds)
                        .toInt());
}

QJsonArray TusSonuclariVer(const OperationContext &ctx, const Call &)
{
    // The chooser sends a blank record: the counters cover every account the caller may see.
    TTusSonuclari r = TTusSonuclari::Create();
    // The caller is taken from the context rather than the record. Orders are joined to their
    // account so that the visibility condition applies.
    const auto [visible, binds] = visibleAccounts(caller(ctx));
    QSqlQuery q =
        ctx.store.exec(QStringLiteral("SELECT o.durum, COUNT(*) FROM siparis o JOIN cari c"
                                      " ON c.carino=o.carino WHERE ") +
                           visible + QStringLiteral(" GROUP BY o.durum"),
                       binds);
    // Statuses 2 to 7 fill one counter each and any other status is skipped. A status with no
    // orders keeps the value that Create gives.
    while (q.next()) {
        const int n = q.value(1).toInt();
        switch (q.value(0).toInt()) {
        case 2:
            r.Alindi = n;
            break;
        case 3:
            r.Onaylandi = n;
            break;
        case 4:
            r.Goruldu = n;
            break;
        case 5:
            r.ParcaliHazirlandi = n;
            break;
        case 6:
            r.Hazirlandi = n;
            break;
        case 7:
            r.SevkEdildi = n;
            break;
        }
    }
    return resultRecord(std::optional<TTusSonuclari>(r));
}

// Turns a day number into a QDate. A non-finite value or one outside 0 to 2958465 throws OpError
// naming the parameter, such as "tarih1".
QDate checkedDate(double day, const char *name)
{
    if (!std::isfinite(day) || day < 0 || day > 2958465)
        throw OpError(QStringLiteral("Geçersiz tarih (%1)").arg(QLatin1String(name)));
    return dateFromDayNumber(day);
}

// Gives one date when both are the same day, otherwise "from - to", each as dd.MM.yyyy.
QString dateRangeText(const QDate &a, const QDate &b)
{
    return a == b ? a.toString(QStringLiteral("dd.MM.yyyy"))
                  : a.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                        b.toString(QStringLiteral("dd.MM.yyyy"));
}

// Builds a PDF summary of one account as of day: header details and the balance, then its orders
// up to that day. An unknown account yields an empty byte array instead of a PDF.
QByteArray accountSummaryReport(const Store &store, int carino, const QDate &day,
                                const QString &satici)
{
    QSqlQuery c = store.exec(QStringLiteral("SELECT c.carikod, c.cariadi, c.yetkili, c.il,"
                                            " c.vade, ROUND(") +
                                 kBalanceSql + QStringLiteral(", 2) FROM cari c WHERE c.carino=?"),
                             {carino});
    if (!c.next())
        return {};
    PdfDocument doc;
    doc.title = QStringLiteral("CARİ ÖZETİ");
    doc.subtitle = QStringLiteral("Rapor tarihi: ") + day.toString(QStringLiteral("dd.MM.yyyy"));
    doc.info = {
        {QStringLiteral("Cari:"),
         c.value(0).toString() + QStringLiteral(" - ") + c.value(1).toString()},
        {QStringLiteral("Yetkili:"), c.value(2).toString()},
        {QStringLiteral("İl:"), c.value(3).toString()},
        {QStringLiteral("Vade (Gün):"), c.value(4).toString()},
        {QStringLiteral("Satıcı:"), satici},
        {QStringLiteral("Bakiye:"), turkishMoney(c.value(5).toDouble()) + QStringLiteral(" TL")}};
    doc.headers = {QStringLiteral("Tarih"), QStringLiteral("Sipariş No"), QStringLiteral("Durum"),
                   QStringLiteral("Kalem"), QStringLiteral("Net Tutar")};
    doc.widths = {3, 2, 3, 1, 3};
    doc.rightAligned = {1, 3, 4};
    // Lists orders dated on or before the report day, compared as ISO dates, newest first and at
    // most 200. The left join keeps orders without lines; they show 0 lines and a net of 0, since
    // the null sum reads as 0.
    QSqlQuery o = store.exec(
        QStringLiteral("SELECT o.tarih, o.idno, o.durum, COUNT(l.sirano), SUM(l.nettutar) FROM"
                       " siparis o LEFT JOIN siparissatir l ON l.idno=o.idno WHERE o.carino=? AND"
                       " date(o.tarih)<=? GROUP BY o.idno ORDER BY o.tarih DESC LIMIT 200"),
        {carino, day.toString(Qt::ISODate)});
    while (o.next())
        doc.rows.append({o.value(0).toString().left(10), o.value(1).toString(),
                         statusText(o.value(2).toInt()), o.value(3).toString(),
                         turkishMoney(o.value(4).toDouble())});
    // The footer counts the rows listed, so it never exceeds 200.
    doc.footer = {QStringLiteral("Toplam %1 sipariş listelenmiştir.").arg(doc.rows.size())};
    return renderPdf(doc);
}

// Builds a PDF of accounts with positive balances, their due dates and the total owed.
QByteArray dueDatesReport(const Store &store, const QDate &day, const QString &satici)
{
    PdfDocument doc;
    doc.title = QStringLiteral("CARİ TOPLU ALACAK VADELERİ");
    doc.subtitle = QStringLiteral("Rapor tarihi: ") + day.toString(QStringLiteral("dd.MM.yyyy"));
    // An empty name or "." means every salesperson. The flag is bound to the first ?, so (? OR
    // sa.adi=?) then passes every account.
    const bool all = satici.trimmed().isEmpty() || satici == QLatin1String(".");
    doc.info = {{QStringLiteral("Satıcı:"), all ? QStringLiteral("Tümü") : satici}};
    doc.headers = {QStringLiteral("Cari Kod"), QStringLiteral("Cari Adı"), QStringLiteral("Vade"),
                   QStringLiteral("Vade Tarihi"), QStringLiteral("Bakiye")};
    doc.widths = {2, 5, 1, 2, 2};
    doc.rightAligned = {2, 4};
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT c.carikod, c.cariadi, c.vade, ROUND(") + kBalanceSql +
            QStringLiteral(", 2) AS bakiye FROM cari c LEFT JOIN satici sa ON"
                           " sa.saticino=c.saticino WHERE (? OR sa.adi=?) ORDER BY bakiye DESC"),
        {all, satici});
    double total = 0;
    // Accounts with a zero or negative balance are skipped and left out of the total. The due date
    // is the report day plus the account's vade in days, so vade 30 puts it 30 days after the
    // report day.
    while (q.next()) {
        const double b = q.value(3).toDouble();
        if (b <= 0)
            continue;
        total += b;
        doc.rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                         day.addDays(q.value(2).toInt()).toString(QStringLiteral("dd.MM.yyyy")),
                         turkishMoney(b)});
    }
    doc.footer = {QStringLiteral("Toplam alacak: ") + turkishMoney(total) + QStringLiteral(" TL")};
    return renderPdf(doc);
}

// `saticino` > 0 keeps to that salesperson's accounts (a salesperson of type 1 asking for no
// account in particular).
QByteArray purchaseSalesReport(const Store &store, int carino, int saticino, const QDate &from,
                               const QDate &to, const QString &satici)
{
    QSqlQuery c =
        store.exec(QStringLiteral("SELECT carikod, cariadi FROM cari WHERE carino=?"), {carino});
    // known is false for carino 0 or an unknown number; the Cari line then depends on saticino.
    const bool known = c.next();
    PdfDocument doc;
    doc.title = QStringLiteral("CARİ ALIŞ SATIŞ TABLOSU");
    doc.subtitle = dateRangeText(from, to);
    doc.info = {{QStringLiteral("Cari:"),
                 known ? c.value(0).toString() + QStringLiteral(" - ") + c.value(1).toString()
                 : saticino > 0 ? QStringLiteral("Satıcının tüm carileri")
                                : QStringLiteral("Tüm cariler")},
                {QStringLiteral("Satıcı:"), satici}};
    doc.headers = {QStringLiteral("Ay"), QStringLiteral("Satış"), QStringLiteral("İade"),
                   QStringLiteral("Tahsilat"), QStringLiteral("Net")};
    doc.widths = {2, 3, 3, 3, 3};
    doc.rightAligned = {1, 2, 3, 4};
    // Monthly totals over from..to inclusive, keyed by the first 7 characters of the date. Invoice
    // lines count net plus tax as sales, or as returns when the type is 'İade Faturası', and rows
    // of type 'Tahsilat' count as collections. carino 0 and saticino 0 each drop their filter. The
    // 12 binds repeat six values for the two halves of the UNION ALL.
    QSqlQuery q = store.exec(
        QStringLiteral(
            "SELECT ay, SUM(satis), SUM(iade), SUM(tahsil) FROM ("
            " SELECT substr(f.tarih,1,7) AS ay, CASE WHEN f.tur='İade Faturası' THEN 0 ELSE"
            "  fs.nettutar + fs.vergi END AS satis, CASE WHEN f.tur='İade Faturası' THEN"
            "  fs.nettutar + fs.vergi ELSE 0 END AS iade, 0 AS tahsil FROM fatura f JOIN"
            "  faturasatir fs ON fs.idno=f.idno WHERE (?=0 OR f.carino=?) AND (?=0 OR f.carino IN"
            "  (SELECT carino FROM cari WHERE saticino=?)) AND date(f.tarih) BETWEEN ? AND ?"
            " UNION ALL SELECT substr(tarih,1,7), 0, 0, tutar FROM tahsilat WHERE (?=0 OR"
            "  carino=?) AND (?=0 OR carino IN (SELECT carino FROM cari WHERE saticino=?)) AND"
            "  tur='Tahsilat' AND date(tarih) BETWEEN ? AND ?"
            ") GROUP BY ay ORDER BY ay"),
        {carino, carino, saticino, saticino, from.toString(Qt::ISODate), to.toString(Qt::ISODate),
         carino, carino, saticino, saticino, from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    // Net per month is sales minus returns minus collections; for example, 1000, 200 and 300 give
    // 500.
    while (q.next()) {
        const double s = q.value(1).toDouble(), i = q.value(2).toDouble(),
                     t = q.value(3).toDouble();
        doc.rows.append({q.value(0).toString(), turkishMoney(s), turkishMoney(i), turkishMoney(t),
                         turkishMoney(s - i - t)});
    }
    // When no month is found, the footer says there were no movements in the range.
    if (doc.rows.isEmpty())
        doc.footer = {QStringLiteral("Seçilen tarih aralığında hareket yoktur.")};
    return renderPdf(doc);
}

// Streams report 6 or 7 as a PDF. Parameter 0 is the report number, 3 the account, 4 the
// salesperson name, and 5 and 6 the day numbers. Any other report number streams an empty byte
// array.
QJsonArray RaporGetir(const OperationContext &ctx, const Call &call)
{
    const int raporno = call.integer(0);
    const int carino = call.integer(3);
    QString satici = call.text(4);
    const User &u = caller(ctx);
    // A salesperson of type 1 who names no account gets the accounts assigned to them.
    int saticino = 0;
    // The branches are tried in order, and a named account needs only the account check. Without
    // one, a type 1 user is limited to their own salesperson, type 2 may use any name, and other
    // types are refused reports 6 and 7.
    if (carino != 0) {
        requireAccount(ctx, carino);
    } else if (u.type == 1 && raporno == 7) {
        saticino = u.saticino;
        if (saticino <= 0)
            throw ForbiddenError(QString::fromUtf8(kCariYetkiYok));
    } else if (u.type == 1 && raporno == 6) {
        // All receivables of a salesperson of type 1: only the accounts assigned to them.
        satici = ctx.store
                     .scalar(QStringLiteral("SELECT adi FROM satici WHERE saticino=?"),
                             {u.saticino}, QString())
                     .toString();
        // An empty or "." name would make dueDatesReport list every salesperson, so that case is
        // refused.
        if (satici.trimmed().isEmpty() || satici == QLatin1String("."))
            throw ForbiddenError(QString::fromUtf8(kCariYetkiYok));
    } else if (u.type != 2 && (raporno == 6 || raporno == 7)) {
        throw ForbiddenError(QString::fromUtf8(kCariYetkiYok));
    }
    // Dates are checked only after access has passed; report 6 uses only the first one.
    const QDate from = checkedDate(call.number(5), "tarih1");
    const QDate to = checkedDate(call.number(6), "tarih2");
    QByteArray pdf;
    // Report 6 with a positive account gives that account's summary. Otherwise it gives the
    // receivables of the named salesperson, or of all salespersons.
    if (raporno == 6)
        pdf = carino > 0 ? accountSummaryReport(ctx.store, carino, from, satici)
                         : dueDatesReport(ctx.store, from, satici);
    else if (raporno == 7)
        pdf = purchaseSalesReport(ctx.store, carino, saticino, from, to, satici);
    return resultStream(pdf);
}

QJsonArray RaporAlinanSiparisler(const OperationContext &ctx, const Call &call)
{
    // Lists orders of the caller's visible accounts dated from..to inclusive, ordered by
    // salesperson name and then date.
    const User &u = callerOf(ctx, call.record(0));
    const QDate from = checkedDate(call.number(1), "tarih1");
    const QDate to = checkedDate(call.number(2), "tarih2");
    DbxTable t({txt("SATICIADI", 50), num("IDNO"), integer("CARINO"), date("TARIH"), txt("KUR", 5),
                num("KURTL"), integer("VERENIDNO"), txt("KARGO", 50), txt("TESLIM", 50),
                txt("VEREN", 50), txt("CARIKOD", 25), txt("CARIADI", 100), txt("DURUM", 100),
                txt("KARGOADI", 50), num("VERGI"), num("NETTUTAR"), num("TUTAR")});
    const auto [visible, binds] = visibleAccounts(u);
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT sa.adi, o.idno, o.carino, o.tarih, o.verenid, kt.adi, te.adi, u.adi,"
            " c.carikod, c.cariadi, o.durum, kf.adi, (SELECT COALESCE(SUM(vergitutari),0) FROM"
            " siparissatir l WHERE l.idno=o.idno), (SELECT COALESCE(SUM(nettutar),0) FROM"
            " siparissatir l WHERE l.idno=o.idno) FROM siparis o JOIN cari c ON c.carino=o.carino"
            " LEFT JOIN satici sa ON sa.saticino=c.saticino LEFT JOIN kargotur kt ON"
            " kt.id=o.kargoturid LEFT JOIN teslim te ON te.id=o.teslimid LEFT JOIN kullanici u ON"
            " u.sirano=o.verenid LEFT JOIN kargofirma kf ON kf.sirano=o.kargofirmaid WHERE ") +
            visible + QStringLiteral(" AND date(o.tarih) BETWEEN ? AND ? ORDER BY sa.adi, o.tarih"),
        binds + QVariantList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    while (q.next()) {
        // Values are read by position: 12 is the summed tax and 13 the summed net. TUTAR is
        // Yuvarla(net + tax), with the currency fixed to TL at 1.0.
        const double vergi = q.value(12).toDouble(), net = q.value(13).toDouble();
        t.addRow({q.value(0), q.value(1), q.value(2), q.value(3), QStringLiteral("TL"), 1.0,
                  q.value(4), q.value(5), q.value(6), q.value(7), q.value(8), q.value(9),
                  statusText(q.value(10).toInt()), q.value(11), vergi, net, Yuvarla(net + vergi)});
    }
    return resultTable(t);
}

QJsonArray RaporEnCokSatilanStoklar(const OperationContext &ctx, const Call &call)
{
    // Ranks stocks over orders of the caller's visible accounts in the date range, counting lines
    // of orders in every status.
    const User &u = callerOf(ctx, call.record(0));
    const QDate from = checkedDate(call.number(1), "tarih1");
    const QDate to = checkedDate(call.number(2), "tarih2");
    DbxTable t({txt("BARKOD", 50), txt("KOD", 50), txt("ADI", 100), txt("DEPARTMAN", 50),
                num("MIKTAR"), num("NETTUTAR"), num("TLVERGI"), num("TUTAR")});
    const auto [visible, binds] = visibleAccounts(u);
    // The inner join to stok drops lines whose stock row is missing. Results are grouped per stock
    // number, ordered by quantity and then amount, and capped at 500 rows; the aliases are spelled
    // as the table's column names.
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT s.barkod AS BARKOD, s.ureticikodu AS KOD, s.adi AS ADI, s.anagrup"
                       " AS DEPARTMAN, SUM(l.miktar) AS MIKTAR, ROUND(SUM(l.nettutar),2) AS"
                       " NETTUTAR, ROUND(SUM(l.vergitutari),2) AS TLVERGI,"
                       " ROUND(SUM(l.nettutar + l.vergitutari),2) AS TUTAR FROM siparissatir l"
                       " JOIN siparis o ON o.idno=l.idno JOIN cari c ON c.carino=o.carino"
                       " JOIN stok s ON s.stokno=l.stokno WHERE ") +
            visible +
            QStringLiteral(" AND date(o.tarih) BETWEEN ? AND ? GROUP BY l.stokno"
                           " ORDER BY MIKTAR DESC, TUTAR DESC LIMIT 500"),
        binds + QVariantList{from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    t.addRowsFrom(q);
    return resultTable(t);
}

} // namespace dorava::server::ops
