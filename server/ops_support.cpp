/*
 * Helpers that every operation shares. It wraps results as JSON arrays, finds the calling user and
 * the accounts that user may touch, and checks numeric input. It also builds catalogue table rows
 * with dealer or campaign prices and holds SQL fragments for the stock query and an account's
 * balance. The access checks build on each other: caller throws when there is no user,
 * mayUseAccount decides by user type, and requireAccount and requireOwner turn a refusal into
 * ForbiddenError. Catalogue rows come from running kStockSelect and passing the query to
 * addStockRows. Its values must stay in the column order of stockColumns.
 */
#include "server/ops_support.h"

#include "server/money.h"

#include "session/formats.h"

#include <cmath>

namespace dorava::server::ops {

// Wraps a single value as the one-element array that an operation answers.
QJsonArray resultOf(const QJsonValue &v)
{
    return QJsonArray{v};
}
// A one-element result that holds the table in its JSON form.
QJsonArray resultTable(const DbxTable &t)
{
    return QJsonArray{t.toJson()};
}

// Gives a result of two elements: the byte count as a number, then one integer per byte. Each
// integer is 0..255 because every char goes through uchar first, so "AB" gives [2, [65, 66]].
QJsonArray resultStream(const QByteArray &bytes)
{
    QJsonArray data;
    for (char c : bytes)
        data.append(int(uchar(c)));
    return QJsonArray{double(bytes.size()), data};
}

// Index 0 is a placeholder so that status codes index the table directly; statusText reads only
// 1..7.
const char *const kStatusText[] = {"",           "Sepette",    "Alındı",
                                   "Onaylandı",  "Görüldü",    "Parçalı Hazırlandı",
                                   "Hazırlandı", "Sevk Edildi"};

QString statusText(int code)
{
    // Any code outside 1..7, 0 included, gives an empty string.
    return code >= 1 && code <= 7 ? QString::fromUtf8(kStatusText[code]) : QString();
}

// A LIKE pattern that finds `text` anywhere, the text's own wildcards taken literally.
QString likePattern(const QString &text)
{
    return QString(QLatin1Char('%') + likeEscape(text) + QLatin1Char('%'));
}

// NaN and infinities fail std::isfinite first; a rate passes from 0 to 100, both ends included.
bool validRate(double r)
{
    return std::isfinite(r) && r >= 0 && r <= 100;
}
// Unlike rates and prices, zero is refused: a quantity must be above 0 and at most 100000.
bool validQuantity(double q)
{
    return std::isfinite(q) && q > 0 && q <= 100000;
}
// Accepts prices from 0 up to 1e9, both ends included.
bool validPrice(double p)
{
    return std::isfinite(p) && p >= 0 && p <= 1e9;
}

// ---------------------------------------------------------------------------------------------
// Who is calling

const User &caller(const OperationContext &ctx)
{
    // Without an authenticated caller, every check built on this one throws before it touches the
    // store.
    if (!ctx.caller)
        throw ForbiddenError(QString::fromUtf8(kKimlikYok));
    return *ctx.caller;
}

const User &callerOf(const OperationContext &ctx, const TSonucBilgisi &record)
{
    const User &u = caller(ctx);
    // The record's Sirano must equal the caller's sirano; a record with any other number is
    // refused even when the caller is authenticated.
    if (record.Sirano != u.sirano)
        throw ForbiddenError(QStringLiteral("Oturum bilgisi bu kullanıcıya ait değil"));
    return u;
}

bool isSalesperson(const User &u)
{
    // Types 1 and 2 count as salespeople; types 3 and 4, and any other value, do not.
    return u.type == 1 || u.type == 2;
}

// Answers a SQL condition and its bound values. Type 2 gets the always-true "1" with nothing to
// bind, type 1 is limited by its saticino, and every other type by its own carino.
QPair<QString, QVariantList> visibleAccounts(const User &u)
{
    if (u.type == 2)
        return {QStringLiteral("1"), {}};
    if (u.type == 1)
        return {QStringLiteral("c.saticino=?"), {u.saticino}};
    return {QStringLiteral("c.carino=?"), {u.carino}};
}

// Types 3 and 4 may use only their own account, type 2 any account that exists, and type 1 any
// account whose saticino is its own. Every other type is refused.
bool mayUseAccount(const Store &store, const User &u, int carino)
{
    if (u.type == 3 || u.type == 4)
        return carino == u.carino;
    if (u.type == 2)
        return accountExists(store, carino);
    if (u.type == 1)
        return store
                   .scalar(
                       QStringLiteral("SELECT COUNT(*) FROM cari WHERE carino=? AND saticino=?"),
                       {carino, u.saticino})
                   .toInt() > 0;
    return false;
}

void requireAccount(const OperationContext &ctx, int carino)
{
    // caller throws first when there is no user, so mayUseAccount always receives one.
    if (!mayUseAccount(ctx.store, caller(ctx), carino))
        throw ForbiddenError(QString::fromUtf8(kCariYetkiYok));
}

void requireOwner(const OperationContext &ctx, const QString &sql, int id)
{
    const QVariant owner = ctx.store.scalar(sql, {id});
    // An invalid QVariant means the query found no row, and that case passes; a found owner must
    // pass requireAccount.
    if (owner.isValid())
        requireAccount(ctx, owner.toInt());
}

// An account that is missing leaves all four discounts at 0.
Discounts dealerDiscounts(const Store &store, int carino)
{
    Discounts d;
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM cari WHERE carino=?"), {carino});
    if (q.next()) {
        for (int i = 0; i < 4; ++i)
            d.ind[i] = q.value(i).toDouble();
    }
    return d;
}

bool accountExists(const Store &store, int carino)
{
    return store.scalar(QStringLiteral("SELECT COUNT(*) FROM cari WHERE carino=?"), {carino})
               .toInt() > 0;
}

// ---------------------------------------------------------------------------------------------
// Catalogue rows

extern const QString kStockSelect;
// alinan is the still-open ordered quantity over all order lines of the item: ordered minus
// delivered minus cancelled, or 0 when the item has no lines. resimvar tells whether a picture row
// exists.
const QString kStockSelect = QStringLiteral(
    "SELECT s.*, EXISTS(SELECT 1 FROM resim r WHERE r.stokno=s.stokno) AS resimvar,"
    " (SELECT COALESCE(SUM(l.miktar - l.teslimedilen - l.iptal), 0) FROM siparissatir l"
    "  WHERE l.stokno=s.stokno) AS alinan FROM stok s");

QList<DbxColumn> stockColumns(bool campaignTab)
{
    // These columns are in the order of the values that addStockRow appends, so a column added,
    // moved or removed must change both.
    QList<DbxColumn> c{integer("STOK_STOKNO"),
                       integer("DURUM"),
                       txt("BARKOD", 30),
                       txt("ADI", 100),
                       txt("OEM1", 30),
                       txt("OEM2", 30),
                       txt("OEM3", 30),
                       txt("OEM4", 30),
                       txt("OEMNO", 30),
                       txt("FINISHKOD", 20),
                       txt("URETICIKODU", 30),
                       txt("DIGERADI", 100),
                       txt("MARKA", 30),
                       txt("MODEL", 50),
                       txt("ANAGRUP", 30),
                       txt("OZELKOD", 10),
                       txt("BIRIM", 10),
                       txt("BARKOD_BARKODNO", 20),
                       txt("DPKOD", 20),
                       txt("PKOD", 20),
                       integer("RESIM"),
                       num("KALAN"),
                       num("ALINANSIPARIS"),
                       num("VERILENSIPARIS"),
                       num("KDV"),
                       num("FIYAT"),
                       num("LISTEFIYAT1"),
                       num("KAMPFIYAT"),
                       num("NETFIYAT"),
                       num("KDVDAHIL"),
                       txt("INDIRIMYAZI", 30),
                       num("IND1"),
                       num("IND2"),
                       num("IND3"),
                       num("IND4"),
                       num("INDIRIM"),
                       integer("Y"),
                       integer("K")};
    if (campaignTab)
        c.append(num("ESKIFIYAT"));
    return c;
}

namespace {

void addStockRow(DbxTable &t, const QueryColumns &v, const Discounts &d, int type, bool campaignTab)
{
    const double list = v("fiyat").toDouble();
    const double kamp = v("kampfiyat").toDouble();
    // Type 4 never gets campaign prices. For other types, a kampfiyat above 0 replaces the list
    // price and the discounts stay 0.
    const bool campaign = kamp > 0 && type != 4;
    const double kdv = v("kdv").toDouble();
    double ind[4] = {0, 0, 0, 0};
    if (!campaign) {
        for (int i = 0; i < 4; ++i)
            ind[i] = d.ind[i];
    }
    const double fiyat = campaign ? kamp : list;
    // The net price comes from IndirimHesapla with the four discounts and is rounded by Yuvarla.
    const double net = Yuvarla(IndirimHesapla(fiyat, ind[0], ind[1], ind[2], ind[3]));
    // The values follow stockColumns order. KDVDAHIL is net times 1 + kdv/100, so net 100 with kdv
    // 20 gives 120, and K is 1 only for a campaign price.
    QVariantList row{v("stokno"),
                     v("durum"),
                     v("barkod"),
                     v("adi"),
                     v("oem1"),
                     v("oem2"),
                     v("oem3"),
                     v("oem4"),
                     v("oemno"),
                     v("finishkod"),
                     v("ureticikodu"),
                     v("digeradi"),
                     v("marka"),
                     v("model"),
                     v("anagrup"),
                     v("ozelkod"),
                     v("birim"),
                     v("barkodno"),
                     v("dpkod"),
                     v("pkod"),
                     v("resimvar"),
                     v("kalan"),
                     v("alinan"),
                     v("verilensiparis"),
                     kdv,
                     fiyat,
                     list,
                     campaign ? kamp : 0.0,
                     net,
                     Yuvarla(net * (1 + kdv / 100)),
                     campaign ? QStringLiteral("Net Fiyat") : indirimYazi(ind),
                     ind[0],
                     ind[1],
                     ind[2],
                     ind[3],
                     ind[0],
                     v("yeni"),
                     campaign ? 1 : 0};
    // ESKIFIYAT appears only on the campaign tab and keeps the list price next to the campaign
    // price.
    if (campaignTab)
        row.append(list);
    t.addRow(row);
}

} // namespace

void addStockRows(DbxTable &t, QSqlQuery &q, const Discounts &d, int type, bool campaignTab)
{
    // The column index cache is built once per query and reused for every row.
    const QueryColumns v(q);
    while (q.next())
        addStockRow(t, v, d, type, campaignTab);
}

PricedItem pricedItem(const Store &store, int stokno, int carino, int type)
{
    PricedItem p;
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT barkod, adi, fiyat, kampfiyat, kdv FROM stok WHERE stokno=?"),
        {stokno});
    // An unknown stokno answers found false and leaves every other field at its default.
    if (!q.next())
        return p;
    p.found = true;
    p.barkod = q.value(0).toString();
    p.adi = q.value(1).toString();
    const double kamp = q.value(3).toDouble();
    p.kdv = q.value(4).toDouble();
    // Follows the catalogue row rule. A campaign price sets k to 1 and leaves the discounts at 0;
    // otherwise the item gets the list price and the account's discounts.
    if (kamp > 0 && type != 4) {
        p.fiyat = kamp;
        p.k = 1;
    } else {
        p.fiyat = q.value(2).toDouble();
        const Discounts d = dealerDiscounts(store, carino);
        for (int i = 0; i < 4; ++i)
            p.ind[i] = d.ind[i];
    }
    return p;
}

extern const QString kBalanceSql;
// The balance is devir, plus invoice lines (net plus VAT, negated for "İade Faturası"), minus
// collections, where "Tediye" rows are negated. For example, devir 1000, one invoice of 600 and
// one collection of 300 give 1300. COALESCE counts 0 for an account that has no invoices or no
// collections.
const QString kBalanceSql = QStringLiteral(
    "(c.devir + COALESCE((SELECT SUM(CASE WHEN f.tur='İade Faturası' THEN -1 ELSE 1 END *"
    " (fs.nettutar + fs.vergi)) FROM fatura f JOIN faturasatir fs ON fs.idno=f.idno"
    " WHERE f.carino=c.carino), 0) - COALESCE((SELECT SUM(CASE WHEN t.tur='Tediye' THEN -t.tutar"
    " ELSE t.tutar END) FROM tahsilat t WHERE t.carino=c.carino), 0))");

} // namespace dorava::server::ops
