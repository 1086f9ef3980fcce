// The catalogue: search, item pictures, new and campaign items.
#include "server/ops_common.h"

namespace dorava::server::ops {

QJsonArray StokAraGetir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(1);
    const User &u = callerOf(ctx, b);
    // Prices are shown with the discounts of the account acted for (none before a salesperson
    // has chosen one).
    const int carino = isSalesperson(u) ? b.CARINO : u.carino;
    if (carino != 0)
        requireAccount(ctx, carino);
    DbxTable t(stockColumns(false));
    const QStringList words =
        foldForSearch(call.text(0))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // No item text is that long; a longer word finds nothing (and would only strain LIKE).
    const bool overlong =
        std::any_of(words.cbegin(), words.cend(), [](const QString &w) { return w.size() > 200; });
    if (words.isEmpty() || overlong)
        return resultTable(t);
    QStringList conditions;
    QVariantList binds;
    for (const QString &w : words.mid(0, 8)) {
        const QString code = codeForSearch(w);
        if (code.isEmpty()) {
            conditions << QStringLiteral("s.ara LIKE ? ESCAPE '\\'");
            binds << likePattern(w);
        } else {
            conditions << QStringLiteral(
                "(s.ara LIKE ? ESCAPE '\\' OR s.arakod LIKE ? ESCAPE '\\')");
            binds << likePattern(w) << likePattern(code);
        }
    }
    QSqlQuery q = ctx.store.exec(kStockSelect + QStringLiteral(" WHERE ") +
                                     conditions.join(QStringLiteral(" AND ")) +
                                     QStringLiteral(" ORDER BY s.adi, s.stokno LIMIT 1000"),
                                 binds);
    const Discounts d = dealerDiscounts(ctx.store, carino);
    addStockRows(t, q, d, u.type, false);
    return resultTable(t);
}

QJsonArray ResimVer5(const OperationContext &ctx, const Call &call)
{
    const QByteArray jpeg =
        ctx.store.scalar(QStringLiteral("SELECT jpeg FROM resim WHERE stokno=?"), {call.integer(0)})
            .toByteArray();
    return resultStream(jpeg);
}

QJsonArray YenilerVer2(const OperationContext &ctx, const Call &call)
{
    const int carino = call.integer(0);
    if (carino != 0)
        requireAccount(ctx, carino);
    DbxTable t(stockColumns(false));
    QSqlQuery q = ctx.store.exec(kStockSelect + QStringLiteral(" WHERE s.yeni=1 ORDER BY s.adi"));
    const Discounts d = dealerDiscounts(ctx.store, carino);
    addStockRows(t, q, d, 3, false);
    return resultTable(t);
}

QJsonArray KampanyaliVer2(const OperationContext &ctx, const Call &call)
{
    const int carino = call.integer(0);
    if (carino != 0)
        requireAccount(ctx, carino);
    // A dealer's own type decides (type 4 sees no campaign prices); a salesperson names the
    // type of the dealer acted for.
    const User &u = caller(ctx);
    const int type = isSalesperson(u) ? call.integer(1) : u.type;
    DbxTable t(stockColumns(true));
    if (type == 4) // type 4 dealers get no campaign prices
        return resultTable(t);
    QSqlQuery q =
        ctx.store.exec(kStockSelect + QStringLiteral(" WHERE s.kampfiyat>0 ORDER BY s.adi"));
    const Discounts d = dealerDiscounts(ctx.store, carino);
    addStockRows(t, q, d, type, true);
    return resultTable(t);
}

} // namespace dorava::server::ops
