#pragma once
// What the operation files share: result builders, who is calling and which accounts they may
// use, input checks, catalogue rows and prices, the balance expression. Each ops_*.cpp holds the
// operations of one part of the business; operations.cpp lists them with their parameters.

#include "server/operations.h"
#include "server/store.h"
#include "server/tablewriter.h"

#include "session/marshal.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <optional>

namespace dorava::server::ops {

// A query's values by column name. QSqlRecord::indexOf compares every field's name, case folded,
// on each call; a list of a thousand rows and forty columns spent most of its time there. This
// finds each name once per query. Names are string literals: the cache is keyed by their address.
class QueryColumns {
public:
    explicit QueryColumns(const QSqlQuery &q) : m_query(q), m_record(q.record()) {}

    template <std::size_t N> QVariant operator()(const char (&name)[N]) const
    {
        auto it = m_index.constFind(name);
        if (it == m_index.cend())
            it = m_index.insert(name, m_record.indexOf(QLatin1String(name, N - 1)));
        return *it >= 0 ? m_query.value(*it) : QVariant();
    }

private:
    const QSqlQuery &m_query;
    const QSqlRecord m_record;
    mutable QHash<const char *, int> m_index;
};

QJsonArray resultOf(const QJsonValue &v);
QJsonArray resultTable(const DbxTable &t);
QJsonArray resultStream(const QByteArray &bytes);

template <class Record> QJsonArray resultRecord(const std::optional<Record> &record)
{
    if (!record)
        return QJsonArray{QJsonValue::Null};
    return QJsonArray{QJsonDocument::fromJson(marshal(*record)).object()};
}

// The order status text of a status code (1 "Sepette" .. 7 "Sevk Edildi").
QString statusText(int code);

// A LIKE pattern that finds `text` anywhere, the text's own wildcards taken literally.
QString likePattern(const QString &text);

bool validRate(double r);
bool validQuantity(double q);
bool validPrice(double p);

// The texts of the refusals: 401 without valid credentials, 403 for an account the caller may
// not use.
inline constexpr char kKimlikYok[] = "Kimlik doğrulanamadı";
inline constexpr char kCariYetkiYok[] = "Bu cari için yetkiniz yok";

using User = Caller;

// The authenticated caller; ForbiddenError when the call has none.
const User &caller(const OperationContext &ctx);
// The caller, after checking that `record` is its own session record (a record of another user,
// or of nobody, is refused: its fields must never stand in for the users table).
const User &callerOf(const OperationContext &ctx, const TSonucBilgisi &record);

// The movement number (STOKHAR_NO) of an order line: the distributor numbers stock movements
// apart from order lines, so the two numbers differ and a change must name both.
constexpr int kMovementBase = 700000;

bool isSalesperson(const User &u);

// The account condition of the accounts a user may see (alias c for cari): a dealer its own
// account, a salesperson of type 1 the accounts assigned to them, type 2 every account.
QPair<QString, QVariantList> visibleAccounts(const User &u);
bool mayUseAccount(const Store &store, const User &u, int carino);
// ForbiddenError unless the caller may use account `carino`.
void requireAccount(const OperationContext &ctx, int carino);
// For operations that name a row by its number alone: `sql` selects the account that owns row
// `id`; that account is checked like requireAccount. A row that does not exist passes (the
// operation then finds nothing).
void requireOwner(const OperationContext &ctx, const QString &sql, int id);

struct Discounts {
    double ind[4] = {0, 0, 0, 0};
};

Discounts dealerDiscounts(const Store &store, int carino);
bool accountExists(const Store &store, int carino);

// The catalogue's SELECT with the picture flag and the ordered quantity (alias s for stok).
extern const QString kStockSelect;
QList<DbxColumn> stockColumns(bool campaignTab);
// The query's catalogue rows as the dealer sees them: its discounts, or the campaign price (which
// is net).
void addStockRows(DbxTable &t, QSqlQuery &q, const Discounts &d, int type, bool campaignTab);

// The catalogue item as a dealer of `carino` would add it to the basket.
struct PricedItem {
    bool found = false;
    QString barkod, adi;
    double fiyat = 0, kdv = 0;
    double ind[4] = {0, 0, 0, 0};
    int k = 0;
};

PricedItem pricedItem(const Store &store, int stokno, int carino, int type);

// The balance of account c: carried-over balance, invoices, returns, collections and payments.
extern const QString kBalanceSql;

using OpFunction = QJsonArray(const OperationContext &ctx, const Call &call);

// ops_login.cpp
OpFunction BuyukGetir;
// ops_catalogue.cpp
OpFunction StokAraGetir, ResimVer5, YenilerVer2, KampanyaliVer2;
// ops_basket.cpp
OpFunction SepetEkle2, SepetGuncelle2, SepetVer2, SepetSecimGuncelle, SepetSatirSil,
    SepetHepsiniSil;
// ops_orders.cpp
OpFunction TeslimVer, KargoVer, KargolarVer, SiparisKaydet, OncekiSiparisler, SiparisAyrintisi2,
    SiparisAytintisiDip, BakiyelerVer2, TumSiparislerVer, BakiyeDuzenle, BakiyeDegistir,
    BakiyeFiyatDegistir;
// ops_account.cpp
OpFunction CariEkstreVer, FaturaGetir, FaturaAltGetir, Tahsilat, SanalposSiranoVer, SAnalPosPdfVer,
    CariDurumVer;
// ops_sales.cpp
OpFunction CariAra, CariSepetVer, SepetSayisi, TusSonuclariVer, RaporGetir, RaporAlinanSiparisler,
    RaporEnCokSatilanStoklar;
// ops_feeds.cpp
OpFunction DuyuruVer, KayanYaziGetir, BannerResimVer, BalonGetir;

} // namespace dorava::server::ops
