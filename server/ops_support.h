#pragma once
// What the operation files share: result builders, who is calling and which accounts they may
// use, input checks, catalogue rows and prices, the balance expression. Each ops_*.cpp holds the
// operations of one part of the business; operations.cpp lists them with their parameters.

#include "server/operations.h"
#include "server/store.h"
#include "server/tablewriter.h"

#include "session/marshal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QSqlQuery>
#include <QVariantList>

#include <optional>

namespace dorava::server::ops {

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

struct User {
    bool known = false;
    int sirano = 0;
    int type = 0;
    int carino = 0;
    int saticino = 0;
    QString adi;
};

// The user behind a session record, by its record number. A record the server does not know
// keeps only what it says about itself and sees no account.
User userOf(const Store &store, const TSonucBilgisi &b);

// The movement number (STOKHAR_NO) of an order line: the distributor numbers stock movements
// apart from order lines, so the two numbers differ and a change must name both.
constexpr int kMovementBase = 700000;

bool isSalesperson(const User &u);

// The account condition of the accounts a user may see (alias c for cari).
QPair<QString, QVariantList> visibleAccounts(const User &u);

// A dealer may only act on the account of its own; salespersons on any account.
bool mayUseAccount(const User &u, int carino);

struct Discounts {
    double ind[4] = {0, 0, 0, 0};
};

Discounts dealerDiscounts(const Store &store, int carino);
bool accountExists(const Store &store, int carino);

// The catalogue's SELECT with the picture flag and the ordered quantity (alias s for stok).
extern const QString kStockSelect;
QList<DbxColumn> stockColumns(bool campaignTab);
// One catalogue row as the dealer sees it: its discounts, or the campaign price (which is net).
void addStockRow(DbxTable &t, const QSqlQuery &q, const Discounts &d, int type, bool campaignTab);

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
