// Feeds: announcements, ticker text, banner, badge counters.
#include "server/ops_common.h"

namespace dorava::server::ops {

// Returns all announcements, newest first. The aliases match the column names.
QJsonArray DuyuruVer(const OperationContext &ctx, const Call &)
{
    DbxTable t({txt("BASLIK", 100), txt("DUYURU", 4000), date("TARIH")});
    QSqlQuery q = ctx.store.exec(QStringLiteral("SELECT baslik AS BASLIK, duyuru AS DUYURU, tarih "
                                                "AS TARIH FROM duyuru ORDER BY tarih DESC"));
    t.addRowsFrom(q);
    return resultTable(t);
}

// An empty string is passed as the fallback for a missing setting.
QJsonArray KayanYaziGetir(const OperationContext &ctx, const Call &)
{
    return resultOf(ctx.store
                        .scalar(QStringLiteral("SELECT deger FROM ayar WHERE anahtar='kayanyazi'"),
                                {}, QString())
                        .toString());
}

// The banner is rendered on the first call and kept in function statics. The mutex makes
// concurrent first calls render it only once. An empty render is tried again on the next call.
QJsonArray BannerResimVer(const OperationContext &, const Call &)
{
    static QMutex mutex;
    static QByteArray banner;
    QMutexLocker lock(&mutex);
    if (banner.isEmpty())
        banner = renderBannerGif();
    return resultStream(banner);
}

// With CARINO 0 the account check is skipped and the basket count is taken for account 0.
QJsonArray BalonGetir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    const User &u = callerOf(ctx, b);
    if (b.CARINO != 0)
        requireAccount(ctx, b.CARINO);
    DbxTable t(
        {integer("SEPET"), integer("YENI"), integer("KAMPANYA"), integer("DUYURU"), num("BAKIYE")});
    const Store &s = ctx.store;
    const int type = u.type;
    // BAKIYE here is the total still open on the account's orders: ordered minus delivered minus
    // cancelled, over open lines only, or 0 when there are none. For example, 10 ordered, 4
    // delivered and 1 cancelled counts 5.
    t.addRow({s.scalar(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino=?"), {b.CARINO}),
              s.scalar(QStringLiteral("SELECT COUNT(*) FROM stok WHERE yeni=1")),
              type == 4 ? QVariant(0)
                        : s.scalar(QStringLiteral("SELECT COUNT(*) FROM stok WHERE kampfiyat>0")),
              s.scalar(QStringLiteral("SELECT COUNT(*) FROM duyuru")),
              s.scalar(QStringLiteral("SELECT COALESCE(SUM(l.miktar - l.teslimedilen - l.iptal), 0)"
                                      " FROM siparissatir l JOIN siparis o ON o.idno=l.idno WHERE"
                                      " o.carino=? AND l.miktar - l.teslimedilen - l.iptal > 0"),
                       {b.CARINO})});
    return resultTable(t);
}

} // namespace dorava::server::ops
