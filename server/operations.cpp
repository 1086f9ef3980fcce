#include "server/operations.h"

#include "server/faults.h"
#include "server/gif.h"
#include "server/money.h"
#include "server/pdf.h"
#include "server/store.h"
#include "server/tablewriter.h"

#include "session/formats.h"
#include "session/marshal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dorava::server {

// ---------------------------------------------------------------------------------------------
// Arguments and results

QString Call::text(int i) const
{
    return m_params.at(i).toString();
}
int Call::integer(int i) const
{
    return int(m_params.at(i).toDouble());
}
double Call::number(int i) const
{
    return m_params.at(i).toDouble();
}

std::optional<TSonucBilgisi> Call::optionalRecord(int i) const
{
    return unmarshalSonucBilgisi(m_params.at(i));
}

TSonucBilgisi Call::record(int i) const
{
    std::optional<TSonucBilgisi> r = optionalRecord(i);
    if (!r)
        throw OpError(QStringLiteral("Oturum bilgisi gönderilmedi"));
    return *r;
}

QDate dateFromDayNumber(double day)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(day)));
}

double dayNumberFromDate(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

namespace {

QJsonArray resultOf(const QJsonValue &v)
{
    return QJsonArray{v};
}
QJsonArray resultTable(const DbxTable &t)
{
    return QJsonArray{t.toJson()};
}

QJsonArray resultStream(const QByteArray &bytes)
{
    QJsonArray data;
    for (char c : bytes)
        data.append(int(uchar(c)));
    return QJsonArray{double(bytes.size()), data};
}

template <class Record> QJsonArray resultRecord(const std::optional<Record> &record)
{
    if (!record)
        return QJsonArray{QJsonValue::Null};
    return QJsonArray{QJsonDocument::fromJson(marshal(*record)).object()};
}

const char *const kStatusText[] = {"",           "Sepette",    "Alındı",
                                   "Onaylandı",  "Görüldü",    "Parçalı Hazırlandı",
                                   "Hazırlandı", "Sevk Edildi"};

QString statusText(int code)
{
    return code >= 1 && code <= 7 ? QString::fromUtf8(kStatusText[code]) : QString();
}

// A LIKE pattern that finds `text` anywhere, the text's own wildcards taken literally.
QString likePattern(const QString &text)
{
    return QString(QLatin1Char('%') + likeEscape(text) + QLatin1Char('%'));
}

bool validRate(double r)
{
    return std::isfinite(r) && r >= 0 && r <= 100;
}
bool validQuantity(double q)
{
    return std::isfinite(q) && q > 0 && q <= 100000;
}
bool validPrice(double p)
{
    return std::isfinite(p) && p >= 0 && p <= 1e9;
}

// ---------------------------------------------------------------------------------------------
// Who is calling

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
User userOf(const Store &store, const TSonucBilgisi &b)
{
    User u;
    QSqlQuery q =
        store.exec(QStringLiteral("SELECT sirano, musteritipi, carino, saticino, adi FROM "
                                  "kullanici WHERE sirano=?"),
                   {b.Sirano});
    if (q.next()) {
        u.known = true;
        u.sirano = q.value(0).toInt();
        u.type = q.value(1).toInt();
        u.carino = q.value(2).toInt();
        u.saticino = q.value(3).toInt();
        u.adi = q.value(4).toString();
    } else {
        u.type = b.MusteriTipi;
    }
    return u;
}

// The movement number (STOKHAR_NO) of an order line: the distributor numbers stock movements
// apart from order lines, so the two numbers differ and a change must name both.
constexpr int kMovementBase = 700000;

bool isSalesperson(const User &u)
{
    return u.type == 1 || u.type == 2;
}

// The account condition of the accounts a user may see (alias c for cari).
QPair<QString, QVariantList> visibleAccounts(const User &u)
{
    if (!u.known)
        return {QStringLiteral("0"), {}};
    if (u.type == 2)
        return {QStringLiteral("1"), {}};
    if (u.type == 1)
        return {QStringLiteral("c.saticino=?"), {u.saticino}};
    return {QStringLiteral("c.carino=?"), {u.carino}};
}

// A dealer may only act on the account of its own; salespersons on any account.
bool mayUseAccount(const User &u, int carino)
{
    return !u.known || isSalesperson(u) || u.carino == carino;
}

struct Discounts {
    double ind[4] = {0, 0, 0, 0};
};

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

const QString kStockSelect = QStringLiteral(
    "SELECT s.*, EXISTS(SELECT 1 FROM resim r WHERE r.stokno=s.stokno) AS resimvar,"
    " (SELECT COALESCE(SUM(l.miktar - l.teslimedilen - l.iptal), 0) FROM siparissatir l"
    "  WHERE l.stokno=s.stokno) AS alinan FROM stok s");

QList<DbxColumn> stockColumns(bool campaignTab)
{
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

// One catalogue row as the dealer sees it: its discounts, or the campaign price (which is net).
void addStockRow(DbxTable &t, const QSqlQuery &q, const Discounts &d, int type, bool campaignTab)
{
    const QSqlRecord rec = q.record();
    auto v = [&](const char *name) { return q.value(rec.indexOf(QLatin1String(name))); };
    const double list = v("fiyat").toDouble();
    const double kamp = v("kampfiyat").toDouble();
    const bool campaign = kamp > 0 && type != 4;
    const double kdv = v("kdv").toDouble();
    double ind[4] = {0, 0, 0, 0};
    if (!campaign) {
        for (int i = 0; i < 4; ++i)
            ind[i] = d.ind[i];
    }
    const double fiyat = campaign ? kamp : list;
    const double net = Yuvarla(IndirimHesapla(fiyat, ind[0], ind[1], ind[2], ind[3]));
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
    if (campaignTab)
        row.append(list);
    t.addRow(row);
}

// The catalogue item as a dealer of `carino` would add it to the basket.
struct PricedItem {
    bool found = false;
    QString barkod, adi;
    double fiyat = 0, kdv = 0;
    double ind[4] = {0, 0, 0, 0};
    int k = 0;
};

PricedItem pricedItem(const Store &store, int stokno, int carino, int type)
{
    PricedItem p;
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT barkod, adi, fiyat, kampfiyat, kdv FROM stok WHERE stokno=?"),
        {stokno});
    if (!q.next())
        return p;
    p.found = true;
    p.barkod = q.value(0).toString();
    p.adi = q.value(1).toString();
    const double kamp = q.value(3).toDouble();
    p.kdv = q.value(4).toDouble();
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

// ---------------------------------------------------------------------------------------------
// Login

QJsonArray BuyukGetir(const OperationContext &ctx, const Call &call)
{
    const QString id = call.text(0);
    const LoginOverride forced = ctx.faults.login();
    if (forced.nullRecord)
        return resultRecord(std::optional<TSonucBilgisi>());
    TSonucBilgisi r = TSonucBilgisi::Create();
    r.BILGISAYARID = id;
    r.Version = ctx.settings.version;
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT u.sirano, u.adi, u.sifre, u.mail, u.musteritipi, u.aktif, u.carino, u.saticino,"
            " c.cariadi, c.carikod, c.saticino FROM bilgisayar b JOIN kullanici u ON"
            " u.sirano=b.sirano LEFT JOIN cari c ON c.carino=u.carino WHERE b.bilgisayarid=?"),
        {id});
    if (!id.isEmpty() && q.next()) {
        r.Varmi = true;
        r.Sirano = q.value(0).toInt();
        r.ADI = q.value(1).toString();
        r.SIFRE = q.value(2).toString();
        r.Kullanicimail = q.value(3).toString();
        r.MusteriTipi = q.value(4).toInt();
        r.AKTIF = q.value(5).toInt();
        const bool dealer = r.MusteriTipi >= 3;
        if (dealer) {
            r.CARINO = q.value(6).toInt();
            r.CariAdi = q.value(8).toString();
            r.carikod = q.value(9).toString();
        }
        // Dealers see the salesperson of their account; salespersons themselves.
        r.SaticiNo = dealer ? q.value(10).toInt() : q.value(7).toInt();
        QSqlQuery s = ctx.store.exec(
            QStringLiteral("SELECT adi, telefon, mail FROM satici WHERE saticino=?"), {r.SaticiNo});
        if (s.next()) {
            r.SaticiAdi = s.value(0).toString();
            r.SaticiTelefon = s.value(1).toString();
            r.SaticiMail = s.value(2).toString();
        }
    }
    if (forced.varmi)
        r.Varmi = *forced.varmi;
    if (forced.aktif)
        r.AKTIF = *forced.aktif;
    if (forced.version)
        r.Version = *forced.version;
    return resultRecord(std::optional<TSonucBilgisi>(r));
}

// ---------------------------------------------------------------------------------------------
// Catalogue

QJsonArray StokAraGetir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(1);
    const User u = userOf(ctx.store, b);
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
    const int carino = u.known && !isSalesperson(u) ? u.carino : b.CARINO;
    const Discounts d = dealerDiscounts(ctx.store, carino);
    while (q.next())
        addStockRow(t, q, d, u.type, false);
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
    DbxTable t(stockColumns(false));
    QSqlQuery q = ctx.store.exec(kStockSelect + QStringLiteral(" WHERE s.yeni=1 ORDER BY s.adi"));
    const Discounts d = dealerDiscounts(ctx.store, carino);
    while (q.next())
        addStockRow(t, q, d, 3, false);
    return resultTable(t);
}

QJsonArray KampanyaliVer2(const OperationContext &ctx, const Call &call)
{
    const int carino = call.integer(0);
    const int type = call.integer(1);
    DbxTable t(stockColumns(true));
    if (type == 4) // type 4 dealers get no campaign prices
        return resultTable(t);
    QSqlQuery q =
        ctx.store.exec(kStockSelect + QStringLiteral(" WHERE s.kampfiyat>0 ORDER BY s.adi"));
    const Discounts d = dealerDiscounts(ctx.store, carino);
    while (q.next())
        addStockRow(t, q, d, type, true);
    return resultTable(t);
}

// ---------------------------------------------------------------------------------------------
// Basket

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
    TSonucBilgisi b;
    int carino, stokno;
    double miktar, fiyat;
    double ind[4];
    int verenid, tenth;
};

BasketInput basketInput(const Call &call)
{
    return {call.record(0),  call.integer(1),
            call.integer(2), call.number(5),
            call.number(7),  {call.number(8), call.number(11), call.number(12), call.number(13)},
            call.integer(9), call.integer(10)};
}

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

QJsonArray SepetEkle2(const OperationContext &ctx, const Call &call)
{
    const BasketInput in = basketInput(call);
    const User u = userOf(ctx.store, in.b);
    if (!basketInputValid(in) || !accountExists(ctx.store, in.carino) ||
        !mayUseAccount(u, in.carino))
        return resultOf(0);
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
                   {in.carino, in.stokno, item.barkod, item.adi, item.k, in.verenid,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    const int sirano = ctx.store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    storeLineAmounts(ctx.store, sirano, in.miktar, item.fiyat, item.ind, item.kdv);
    tx.commit();
    return resultOf(1);
}

QJsonArray SepetGuncelle2(const OperationContext &ctx, const Call &call)
{
    const BasketInput in = basketInput(call);
    const int sepetSirano = in.tenth;
    const User u = userOf(ctx.store, in.b);
    if (!basketInputValid(in) || !mayUseAccount(u, in.carino))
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

QJsonArray SepetVer2(const OperationContext &ctx, const Call &call)
{
    DbxTable t({integer("SIRANO"),      integer("STOKNO"),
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
                integer("DURUM"),       num("KALAN")});
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
            "SELECT l.*, s.marka, s.finishkod, s.model, s.oemno, s.oem1, s.oem2, s.oem3, s.oem4,"
            " s.ureticikodu, s.digeradi, s.dpkod, s.anagrup, s.ozelkod, s.pkod, s.durum,"
            " s.kalan, u.adi AS veren, c.carikod, c.cariadi FROM sepet l"
            " LEFT JOIN stok s ON s.stokno=l.stokno LEFT JOIN kullanici u ON u.sirano=l.verenid"
            " LEFT JOIN cari c ON c.carino=l.carino WHERE l.carino=? ORDER BY l.sirano"),
        {call.integer(0)});
    const QSqlRecord rec = q.record();
    while (q.next()) {
        auto v = [&](const char *n) { return q.value(rec.indexOf(QLatin1String(n))); };
        const double ind[4] = {v("ind1").toDouble(), v("ind2").toDouble(), v("ind3").toDouble(),
                               v("ind4").toDouble()};
        const QDateTime when =
            QDateTime::fromString(v("tarih").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        t.addRow({v("sirano"),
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
                  when.time().toString(QStringLiteral("HH:mm")),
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
                  v("kalan")});
    }
    return resultTable(t);
}

QJsonArray SepetSecimGuncelle(const OperationContext &ctx, const Call &call)
{
    const int secim = call.integer(1);
    if (secim != 0 && secim != 1)
        throw OpError(QStringLiteral("Geçersiz seçim değeri: %1").arg(secim));
    QSqlQuery q = ctx.store.exec(QStringLiteral("UPDATE sepet SET sec=? WHERE sirano=?"),
                                 {secim, call.integer(0)});
    if (q.numRowsAffected() < 1)
        throw OpError(QStringLiteral("Sepet satırı bulunamadı: %1").arg(call.integer(0)));
    return {};
}

QJsonArray SepetSatirSil(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    if (!mayUseAccount(userOf(ctx.store, b), b.CARINO))
        return resultOf(0);
    QSqlQuery q = ctx.store.exec(QStringLiteral("DELETE FROM sepet WHERE sirano=? AND carino=?"),
                                 {call.integer(1), b.CARINO});
    return resultOf(q.numRowsAffected() > 0 ? 1 : 0);
}

QJsonArray SepetHepsiniSil(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    if (b.CARINO <= 0 || !mayUseAccount(userOf(ctx.store, b), b.CARINO))
        return resultOf(0);
    ctx.store.exec(QStringLiteral("DELETE FROM sepet WHERE carino=?"), {b.CARINO});
    return resultOf(1);
}

QJsonArray twoColumnList(const Store &store, const QString &sql)
{
    DbxTable t({integer("SIRANO"), txt("ADI", 50)});
    QSqlQuery q = store.exec(sql);
    t.addRowsFrom(q);
    return resultTable(t);
}

QJsonArray TeslimVer(const OperationContext &ctx, const Call &)
{
    return twoColumnList(ctx.store,
                         QStringLiteral("SELECT id AS SIRANO, adi AS ADI FROM teslim ORDER BY id"));
}

QJsonArray KargoVer(const OperationContext &ctx, const Call &)
{
    return twoColumnList(
        ctx.store, QStringLiteral("SELECT id AS SIRANO, adi AS ADI FROM kargotur ORDER BY id"));
}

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

QJsonArray SiparisKaydet(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    const int carino = call.integer(1);
    const int teslim = call.integer(2);
    const int kargo = call.integer(3);
    const QString aciklama = call.text(4);
    const int verenid = call.integer(5);
    const int firma = call.integer(6);
    const User u = userOf(ctx.store, b);
    if (!mayUseAccount(u, carino) || !accountExists(ctx.store, carino))
        return resultOf(false);
    const bool choicesValid =
        ctx.store.scalar(QStringLiteral("SELECT COUNT(*) FROM teslim WHERE id=?"), {teslim})
                .toInt() == 1 &&
        ctx.store
                .scalar(QStringLiteral("SELECT COUNT(*) FROM kargofirma WHERE sirano=? AND tur=?"),
                        {firma, kargo})
                .toInt() == 1;
    if (!choicesValid)
        return resultOf(false);

    WriteTransaction tx(ctx.store);
    const int selected =
        ctx.store
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino=? AND sec=1"), {carino})
            .toInt();
    if (selected == 0)
        return resultOf(false);
    ctx.store.exec(QStringLiteral("INSERT INTO siparis(carino, tarih, teslimid, kargoturid,"
                                  " kargofirmaid, aciklama, verenid, durum, bizimmesaj, saticinotu)"
                                  " VALUES(?,?,?,?,?,?,?,2,'','')"),
                   {carino,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    teslim, kargo, firma, aciklama, verenid});
    const int idno = ctx.store.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    ctx.store.exec(
        QStringLiteral(
            "INSERT INTO siparissatir(idno, stokno, barkod, stokadi, miktar, teslimedilen,"
            " iptal, ilkfiyat, birimfiyat, ind1, ind2, ind3, ind4, kdv, tutar,"
            " indirimtutar, netbirimfiyat, nettutar, vergitutari)"
            " SELECT ?, stokno, barkod, stokadi, miktar, 0, 0, birimfiyat, birimfiyat,"
            " ind1, ind2, ind3, ind4, kdv, tutar, indirimtutar, netbirimfiyat, nettutar,"
            " vergitutari FROM sepet WHERE carino=? AND sec=1 ORDER BY sirano"),
        {idno, carino});
    ctx.store.exec(QStringLiteral("DELETE FROM sepet WHERE carino=? AND sec=1"), {carino});
    tx.commit();
    return resultOf(true);
}

// ---------------------------------------------------------------------------------------------
// Orders

QJsonArray OncekiSiparisler(const OperationContext &ctx, const Call &call)
{
    DbxTable t({integer("CARINO"), integer("IDNO"), dateTime("TARIH"), txt("KUR", 5), num("KURTL"),
                integer("VERENIDNO"), txt("KARGO", 50), txt("TESLIM", 50), txt("VEREN", 50),
                txt("CARIKOD", 25), txt("CARIADI", 100), num("VERGI"), num("NETTUTAR"),
                num("TUTAR"), txt("DURUM", 50), txt("KARGOADI", 50), txt("VERENINNOTU", 500),
                txt("ALANNOTU", 500)});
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
    const QSqlRecord rec = q.record();
    while (q.next()) {
        QVariantList row;
        for (const DbxColumn &c : t.columns()) {
            if (c.name == QLatin1String("TUTAR"))
                row << Yuvarla(q.value(QStringLiteral("NETTUTAR")).toDouble() +
                               q.value(QStringLiteral("VERGI")).toDouble());
            else if (c.name == QLatin1String("DURUM"))
                row << statusText(q.value(QStringLiteral("durum")).toInt());
            else
                row << q.value(rec.indexOf(c.name));
        }
        t.addRow(row);
    }
    return resultTable(t);
}

// Lines of orders: the order detail, the back orders and the order movements share them.
QJsonArray orderLines(const Store &store, const QString &where, const QVariantList &binds)
{
    DbxTable t({dateTime("VERILISTARIHI"),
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
                txt("SIPARISDURUMU", 50)});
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
    const QSqlRecord rec = q.record();
    while (q.next()) {
        auto v = [&](const char *n) { return q.value(rec.indexOf(QLatin1String(n))); };
        const double ind[4] = {v("ind1").toDouble(), v("ind2").toDouble(), v("ind3").toDouble(),
                               v("ind4").toDouble()};
        const double kalan =
            v("miktar").toDouble() - v("teslimedilen").toDouble() - v("iptal").toDouble();
        const QString saat = v("otarih").toString().mid(11, 5);
        t.addRow({v("otarih"),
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
                  statusText(v("odurum").toInt())});
    }
    return resultTable(t);
}

QJsonArray SiparisAyrintisi2(const OperationContext &ctx, const Call &call)
{
    return orderLines(ctx.store, QStringLiteral("o.carino=? AND o.idno=?"),
                      {call.integer(0), call.integer(1)});
}

QJsonArray SiparisAytintisiDip(const OperationContext &ctx, const Call &call)
{
    const int carino = call.integer(0);
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT o.aciklama, o.durum, u.adi, kf.adi, o.bizimmesaj, te.adi, kt.adi,"
                       " o.saticinotu FROM siparis o LEFT JOIN kullanici u ON u.sirano=o.verenid"
                       " LEFT JOIN kargofirma kf ON kf.sirano=o.kargofirmaid LEFT JOIN teslim te"
                       " ON te.id=o.teslimid LEFT JOIN kargotur kt ON kt.id=o.kargoturid"
                       " WHERE o.idno=? AND (?=0 OR o.carino=?)"),
        {call.integer(1), carino, carino});
    if (!q.next())
        return resultRecord(std::optional<TSiparisDipAyrinti>());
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
    return orderLines(ctx.store,
                      QStringLiteral("o.carino=? AND l.miktar - l.teslimedilen - l.iptal > 0"),
                      {call.integer(0)});
}

QJsonArray TumSiparislerVer(const OperationContext &ctx, const Call &call)
{
    const int stokno = call.integer(1);
    return orderLines(ctx.store, QStringLiteral("o.carino=? AND (?=0 OR l.stokno=?)"),
                      {call.integer(0), stokno, stokno});
}

// The back-order line named by its line number and movement number, on the caller's account.
struct BackOrderLine {
    bool found = false;
    double miktar = 0, teslim = 0, fiyat = 0, kdv = 0;
    double ind[4] = {0, 0, 0, 0};
};

BackOrderLine backOrderLine(const Store &store, const TSonucBilgisi &k, int sirano, int hareket)
{
    BackOrderLine line;
    if (hareket != sirano + kMovementBase || !mayUseAccount(userOf(store, k), k.CARINO))
        return line;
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
    const TSonucBilgisi k = call.record(0);
    WriteTransaction tx(ctx.store);
    const BackOrderLine l = backOrderLine(ctx.store, k, call.integer(2), call.integer(3));
    if (!l.found)
        return resultOf(0);
    ctx.store.exec(QStringLiteral("UPDATE siparissatir SET iptal=? WHERE sirano=?"),
                   {l.miktar - l.teslim, call.integer(2)});
    tx.commit();
    return resultOf(1);
}

// Sets the remaining balance; a balance above what is still open raises the ordered quantity.
QJsonArray BakiyeDegistir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi k = call.record(0);
    const double bakiye = call.number(5);
    if (!std::isfinite(bakiye) || bakiye < 0 || bakiye > 100000)
        return resultOf(0);
    WriteTransaction tx(ctx.store);
    const BackOrderLine l = backOrderLine(ctx.store, k, call.integer(2), call.integer(3));
    if (!l.found)
        return resultOf(0);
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
    const double fiyat = call.number(7);
    const double ind = call.number(8);
    const User u = userOf(ctx.store, k);
    if (!validPrice(fiyat) || !validRate(ind) || (u.known && !isSalesperson(u)))
        return resultOf(0);
    WriteTransaction tx(ctx.store);
    BackOrderLine l = backOrderLine(ctx.store, k, call.integer(2), call.integer(3));
    if (!l.found)
        return resultOf(0);
    const double iptal =
        ctx.store
            .scalar(QStringLiteral("SELECT iptal FROM siparissatir WHERE sirano=?"),
                    {call.integer(2)})
            .toDouble();
    l.ind[0] = ind;
    storeOrderLine(ctx.store, call.integer(2), l.miktar, iptal, fiyat, l.ind, l.kdv);
    tx.commit();
    return resultOf(1);
}

// ---------------------------------------------------------------------------------------------
// Account statement, invoices, collections

const QString kBalanceSql = QStringLiteral(
    "(c.devir + COALESCE((SELECT SUM(CASE WHEN f.tur='İade Faturası' THEN -1 ELSE 1 END *"
    " (fs.nettutar + fs.vergi)) FROM fatura f JOIN faturasatir fs ON fs.idno=f.idno"
    " WHERE f.carino=c.carino), 0) - COALESCE((SELECT SUM(CASE WHEN t.tur='Tediye' THEN -t.tutar"
    " ELSE t.tutar END) FROM tahsilat t WHERE t.carino=c.carino), 0))");

QJsonArray CariEkstreVer(const OperationContext &ctx, const Call &call)
{
    DbxTable t({integer("CARINO"), date("TARIH"), txt("TURADI", 30), txt("EVRAK", 30), num("BORC"),
                num("ALACAK"), txt("KUR", 5), num("BAKIYE"), txt("D", 1), integer("IDNO"),
                txt("ACIKLAMA", 100)});
    const int carino = call.integer(0);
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
        t.addRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                  QStringLiteral("TL"), 0.0, QStringLiteral(" "), q.value(6), q.value(7)});
    }
    return resultTable(t);
}

QJsonArray FaturaGetir(const OperationContext &ctx, const Call &call)
{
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
    QList<DbxColumn> cols;
    for (const QString &n : texts)
        cols << txt(n, 100);
    for (const QString &n : numbers)
        cols << num(n);
    cols << date("STOKHAR_HAREKETTARIHI") << date("STOKHAR_IRSTARIHI") << date("SIPARISTARIHI")
         << integer("STOKHAR_VADE") << integer("IRSALIYETIPINO") << integer("SUBE_NO")
         << integer("STOKHAR_CARINO") << integer("IDNO");
    DbxTable t(cols);
    QSqlQuery q = ctx.store.exec(
        QStringLiteral(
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
            " sa.saticino=f.saticino WHERE f.carino=? AND f.idno=? ORDER BY l.sirano"),
        {call.integer(0), call.integer(1)});
    t.addRowsFrom(q);
    return resultTable(t);
}

QJsonArray FaturaAltGetir(const OperationContext &ctx, const Call &call)
{
    DbxTable t(
        {num("TOPLAM"), num("TOPLAMINDIRIM"), num("MATRAH"), num("KDVTUTAR"), num("KDVDAHIL")});
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT ROUND(SUM(tutar),2) AS TOPLAM, ROUND(SUM(indirimtutar),2) AS"
                       " TOPLAMINDIRIM, ROUND(SUM(nettutar),2) AS MATRAH, ROUND(SUM(vergi),2) AS"
                       " KDVTUTAR, ROUND(SUM(nettutar) + SUM(vergi),2) AS KDVDAHIL FROM"
                       " faturasatir WHERE idno=? GROUP BY idno"),
        {call.integer(0)});
    t.addRowsFrom(q);
    return resultTable(t);
}

QJsonArray Tahsilat(const OperationContext &ctx, const Call &call)
{
    DbxTable t({date("Tarih"), txt("Türü", 20), txt("Cins", 30), date("Vade"), num("Tutar"),
                txt("Açıklama", 100), txt("EvrakNo", 30), txt("Ref", 30), txt("Saat", 8),
                txt("Kur", 5), num("KurTL"), num("Döviz Tutar")});
    QSqlQuery q = ctx.store.exec(QStringLiteral("SELECT tarih, tur, cins, vade, tutar, aciklama,"
                                                " evrakno, ref FROM tahsilat WHERE idno=?"),
                                 {call.integer(0)});
    while (q.next()) {
        t.addRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                  q.value(6), q.value(7), q.value(0).toString().mid(11, 5), QStringLiteral("TL"),
                  1.0, 0.0});
    }
    return resultTable(t);
}

QJsonArray SanalposSiranoVer(const OperationContext &ctx, const Call &call)
{
    return resultOf(ctx.store
                        .scalar(QStringLiteral("SELECT sanalposno FROM tahsilat WHERE idno=?"),
                                {call.integer(0)}, 0)
                        .toInt());
}

QJsonArray SAnalPosPdfVer(const OperationContext &ctx, const Call &call)
{
    QSqlQuery q = ctx.store.exec(
        QStringLiteral("SELECT p.sirano, p.kartsahibi, p.kartno, p.banka, p.taksit, p.onaykodu,"
                       " p.tarih, p.tutar, c.cariadi, c.carikod, t.evrakno FROM sanalpos p JOIN"
                       " tahsilat t ON t.idno=p.tahsilatidno JOIN cari c ON c.carino=t.carino"
                       " WHERE p.sirano=?"),
        {call.integer(0)});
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

QJsonArray CariDurumVer(const OperationContext &ctx, const Call &call)
{
    const QVariant balance =
        ctx.store.scalar(QStringLiteral("SELECT ROUND(") + kBalanceSql +
                             QStringLiteral(", 2) FROM cari c WHERE c.carino=?"),
                         {call.integer(0)});
    if (!balance.isValid())
        throw OpError(QStringLiteral("Cari bulunamadı: %1").arg(call.integer(0)));
    return resultOf(QString::number(balance.toDouble(), 'f', 2));
}

// ---------------------------------------------------------------------------------------------
// Salesperson tools

QJsonArray accountList(const Store &store, const User &u, const QString &extraWhere,
                       const QVariantList &extraBinds)
{
    DbxTable t({integer("CARINO"),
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
                txt("EMAIL", 60)});
    const auto [visible, binds] = visibleAccounts(u);
    auto count = [](int status) {
        return QStringLiteral("(SELECT COUNT(*) FROM siparis o WHERE o.carino=c.carino AND"
                              " o.durum=%1)")
            .arg(status);
    };
    QSqlQuery q = store.exec(
        QStringLiteral("SELECT c.*, sa.adi AS saticisi, ROUND(") + kBalanceSql +
            QStringLiteral(", 2) AS bakiye, (SELECT COUNT(*) FROM sepet l WHERE l.carino=c.carino)"
                           " AS sepetsay, ") +
            count(2) + QStringLiteral(" AS alindi, ") + count(3) +
            QStringLiteral(" AS onaylandi, ") + count(4) + QStringLiteral(" AS goruldu, ") +
            count(6) + QStringLiteral(" AS hazirlandi, ") + count(5) +
            QStringLiteral(" AS parcali FROM cari c LEFT JOIN satici sa ON sa.saticino=c.saticino"
                           " WHERE ") +
            visible + QStringLiteral(" AND ") + extraWhere + QStringLiteral(" ORDER BY c.cariadi"),
        binds + extraBinds);
    const QSqlRecord rec = q.record();
    while (q.next()) {
        auto v = [&](const char *n) { return q.value(rec.indexOf(QLatin1String(n))); };
        const double bakiye = v("bakiye").toDouble();
        const double ind[4] = {v("ind1").toDouble(), v("ind2").toDouble(), v("ind3").toDouble(),
                               v("ind4").toDouble()};
        t.addRow({v("carino"),
                  v("carikod"),
                  v("cariadi"),
                  v("saticisi"),
                  bakiye,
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
                  v("email")});
    }
    return resultTable(t);
}

QJsonArray CariAra(const OperationContext &ctx, const Call &call)
{
    const User u = userOf(ctx.store, call.record(0));
    QStringList conditions{QStringLiteral("1")};
    QVariantList binds;
    const QStringList words =
        foldForSearch(call.text(1))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &w : words.mid(0, 8)) {
        if (w.size() > 200)
            return accountList(ctx.store, u, QStringLiteral("0"), {});
        conditions << QStringLiteral("c.ara LIKE ? ESCAPE '\\'");
        binds << likePattern(w);
    }
    return accountList(ctx.store, u, conditions.join(QStringLiteral(" AND ")), binds);
}

QJsonArray CariSepetVer(const OperationContext &ctx, const Call &call)
{
    const User u = userOf(ctx.store, call.record(0));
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

QJsonArray SepetSayisi(const OperationContext &ctx, const Call &call)
{
    const User u = userOf(ctx.store, call.record(0));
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
    // The chooser sends a blank record: the counters cover every account.
    TTusSonuclari r = TTusSonuclari::Create();
    QSqlQuery q =
        ctx.store.exec(QStringLiteral("SELECT durum, COUNT(*) FROM siparis GROUP BY durum"));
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

QDate checkedDate(double day, const char *name)
{
    if (!std::isfinite(day) || day < 0 || day > 2958465)
        throw OpError(QStringLiteral("Geçersiz tarih (%1)").arg(QLatin1String(name)));
    return dateFromDayNumber(day);
}

QString dateRangeText(const QDate &a, const QDate &b)
{
    return a == b ? a.toString(QStringLiteral("dd.MM.yyyy"))
                  : a.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                        b.toString(QStringLiteral("dd.MM.yyyy"));
}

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
    QSqlQuery o = store.exec(
        QStringLiteral("SELECT o.tarih, o.idno, o.durum, COUNT(l.sirano), SUM(l.nettutar) FROM"
                       " siparis o LEFT JOIN siparissatir l ON l.idno=o.idno WHERE o.carino=? AND"
                       " date(o.tarih)<=? GROUP BY o.idno ORDER BY o.tarih DESC LIMIT 200"),
        {carino, day.toString(Qt::ISODate)});
    while (o.next())
        doc.rows.append({o.value(0).toString().left(10), o.value(1).toString(),
                         statusText(o.value(2).toInt()), o.value(3).toString(),
                         turkishMoney(o.value(4).toDouble())});
    doc.footer = {QStringLiteral("Toplam %1 sipariş listelenmiştir.").arg(doc.rows.size())};
    return renderPdf(doc);
}

QByteArray dueDatesReport(const Store &store, const QDate &day, const QString &satici)
{
    PdfDocument doc;
    doc.title = QStringLiteral("CARİ TOPLU ALACAK VADELERİ");
    doc.subtitle = QStringLiteral("Rapor tarihi: ") + day.toString(QStringLiteral("dd.MM.yyyy"));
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

QByteArray purchaseSalesReport(const Store &store, int carino, const QDate &from, const QDate &to,
                               const QString &satici)
{
    QSqlQuery c =
        store.exec(QStringLiteral("SELECT carikod, cariadi FROM cari WHERE carino=?"), {carino});
    const bool known = c.next();
    PdfDocument doc;
    doc.title = QStringLiteral("CARİ ALIŞ SATIŞ TABLOSU");
    doc.subtitle = dateRangeText(from, to);
    doc.info = {{QStringLiteral("Cari:"),
                 known ? c.value(0).toString() + QStringLiteral(" - ") + c.value(1).toString()
                       : QStringLiteral("Tüm cariler")},
                {QStringLiteral("Satıcı:"), satici}};
    doc.headers = {QStringLiteral("Ay"), QStringLiteral("Satış"), QStringLiteral("İade"),
                   QStringLiteral("Tahsilat"), QStringLiteral("Net")};
    doc.widths = {2, 3, 3, 3, 3};
    doc.rightAligned = {1, 2, 3, 4};
    QSqlQuery q = store.exec(
        QStringLiteral(
            "SELECT ay, SUM(satis), SUM(iade), SUM(tahsil) FROM ("
            " SELECT substr(f.tarih,1,7) AS ay, CASE WHEN f.tur='İade Faturası' THEN 0 ELSE"
            "  fs.nettutar + fs.vergi END AS satis, CASE WHEN f.tur='İade Faturası' THEN"
            "  fs.nettutar + fs.vergi ELSE 0 END AS iade, 0 AS tahsil FROM fatura f JOIN"
            "  faturasatir fs ON fs.idno=f.idno WHERE (?=0 OR f.carino=?) AND date(f.tarih)"
            "  BETWEEN ? AND ?"
            " UNION ALL SELECT substr(tarih,1,7), 0, 0, tutar FROM tahsilat WHERE (?=0 OR"
            "  carino=?) AND tur='Tahsilat' AND date(tarih) BETWEEN ? AND ?"
            ") GROUP BY ay ORDER BY ay"),
        {carino, carino, from.toString(Qt::ISODate), to.toString(Qt::ISODate), carino, carino,
         from.toString(Qt::ISODate), to.toString(Qt::ISODate)});
    while (q.next()) {
        const double s = q.value(1).toDouble(), i = q.value(2).toDouble(),
                     t = q.value(3).toDouble();
        doc.rows.append({q.value(0).toString(), turkishMoney(s), turkishMoney(i), turkishMoney(t),
                         turkishMoney(s - i - t)});
    }
    if (doc.rows.isEmpty())
        doc.footer = {QStringLiteral("Seçilen tarih aralığında hareket yoktur.")};
    return renderPdf(doc);
}

QJsonArray RaporGetir(const OperationContext &ctx, const Call &call)
{
    const int raporno = call.integer(0);
    const int carino = call.integer(3);
    const QString satici = call.text(4);
    const QDate from = checkedDate(call.number(5), "tarih1");
    const QDate to = checkedDate(call.number(6), "tarih2");
    QByteArray pdf;
    if (raporno == 6)
        pdf = carino > 0 ? accountSummaryReport(ctx.store, carino, from, satici)
                         : dueDatesReport(ctx.store, from, satici);
    else if (raporno == 7)
        pdf = purchaseSalesReport(ctx.store, carino, from, to, satici);
    return resultStream(pdf);
}

QJsonArray RaporAlinanSiparisler(const OperationContext &ctx, const Call &call)
{
    const User u = userOf(ctx.store, call.record(0));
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
        const double vergi = q.value(12).toDouble(), net = q.value(13).toDouble();
        t.addRow({q.value(0), q.value(1), q.value(2), q.value(3), QStringLiteral("TL"), 1.0,
                  q.value(4), q.value(5), q.value(6), q.value(7), q.value(8), q.value(9),
                  statusText(q.value(10).toInt()), q.value(11), vergi, net, Yuvarla(net + vergi)});
    }
    return resultTable(t);
}

QJsonArray RaporEnCokSatilanStoklar(const OperationContext &ctx, const Call &call)
{
    const User u = userOf(ctx.store, call.record(0));
    const QDate from = checkedDate(call.number(1), "tarih1");
    const QDate to = checkedDate(call.number(2), "tarih2");
    DbxTable t({txt("BARKOD", 50), txt("KOD", 50), txt("ADI", 100), txt("DEPARTMAN", 50),
                num("MIKTAR"), num("NETTUTAR"), num("TLVERGI"), num("TUTAR")});
    const auto [visible, binds] = visibleAccounts(u);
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

// ---------------------------------------------------------------------------------------------
// Feeds

QJsonArray DuyuruVer(const OperationContext &ctx, const Call &)
{
    DbxTable t({txt("BASLIK", 100), txt("DUYURU", 4000), date("TARIH")});
    QSqlQuery q = ctx.store.exec(QStringLiteral("SELECT baslik AS BASLIK, duyuru AS DUYURU, tarih "
                                                "AS TARIH FROM duyuru ORDER BY tarih DESC"));
    t.addRowsFrom(q);
    return resultTable(t);
}

QJsonArray KayanYaziGetir(const OperationContext &ctx, const Call &)
{
    return resultOf(ctx.store
                        .scalar(QStringLiteral("SELECT deger FROM ayar WHERE anahtar='kayanyazi'"),
                                {}, QString())
                        .toString());
}

QJsonArray BannerResimVer(const OperationContext &, const Call &)
{
    static QMutex mutex;
    static QByteArray banner;
    QMutexLocker lock(&mutex);
    if (banner.isEmpty())
        banner = renderBannerGif();
    return resultStream(banner);
}

QJsonArray BalonGetir(const OperationContext &ctx, const Call &call)
{
    const TSonucBilgisi b = call.record(0);
    const User u = userOf(ctx.store, b);
    DbxTable t(
        {integer("SEPET"), integer("YENI"), integer("KAMPANYA"), integer("DUYURU"), num("BAKIYE")});
    const Store &s = ctx.store;
    const int type = u.known ? u.type : b.MusteriTipi;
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

// ---------------------------------------------------------------------------------------------

constexpr ParamKind S = ParamKind::Text;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind D = ParamKind::Double;
constexpr ParamKind R = ParamKind::Record;

QList<Operation> buildOperations()
{
    const QList<Param> basket{{"bilgim", R},  {"carino", I},  {"stokno", I}, {"barkod", S},
                              {"stokadi", S}, {"miktar", D},  {"kdv", D},    {"fiyat", D},
                              {"ind1", D},    {"verenid", I}, {"k", I},      {"ind2", D},
                              {"ind3", D},    {"ind4", D}};
    QList<Param> basketUpdate = basket;
    basketUpdate[10] = {"_sepetsirano", I};
    const QList<Param> balance{{"k", R},    {"stokno", I}, {"sepetsirano", I}, {"siparissirano", I},
                               {"Adet", D}, {"Bakiye", D}, {"barkod", S}};
    QList<Param> balancePrice = balance;
    balancePrice << Param{"fiyat", D} << Param{"ind", D};
    using K = ResultKind;
    return {
        {"BuyukGetir", {{"idsi", S}}, K::Record, BuyukGetir},
        {"StokAraGetir", {{"kod", S}, {"bilgi", R}}, K::Table, StokAraGetir},
        {"ResimVer5", {{"stokno", I}}, K::Stream, ResimVer5},
        {"SepetEkle2", basket, K::Int, SepetEkle2},
        {"SepetGuncelle2", basketUpdate, K::Int, SepetGuncelle2},
        {"SepetVer2", {{"carino", I}}, K::Table, SepetVer2},
        {"SepetSecimGuncelle", {{"sirano", I}, {"secim", I}}, K::None, SepetSecimGuncelle},
        {"SepetSatirSil", {{"bilgi", R}, {"satirno", I}, {"aciklamam", S}}, K::Int, SepetSatirSil},
        {"SepetHepsiniSil", {{"bilgi", R}}, K::Int, SepetHepsiniSil},
        {"TeslimVer", {}, K::Table, TeslimVer},
        {"KargoVer", {}, K::Table, KargoVer},
        {"KargolarVer", {{"gn", I}}, K::Table, KargolarVer},
        {"SiparisKaydet",
         {{"BB", R},
          {"_carino", I},
          {"_teslim", I},
          {"_kargo", I},
          {"_aciklama", S},
          {"_verenid", I},
          {"_kargoyeni", I}},
         K::Bool,
         SiparisKaydet},
        {"OncekiSiparisler", {{"carino", I}}, K::Table, OncekiSiparisler},
        {"SiparisAyrintisi2", {{"carino", I}, {"idnosu", I}}, K::Table, SiparisAyrintisi2},
        {"SiparisAytintisiDip", {{"carino", I}, {"siranosu", I}}, K::Record, SiparisAytintisiDip},
        {"CariEkstreVer", {{"carino", I}}, K::Table, CariEkstreVer},
        {"FaturaGetir", {{"carino", I}, {"idnosu", I}}, K::Table, FaturaGetir},
        {"FaturaAltGetir", {{"idnosu", I}}, K::Table, FaturaAltGetir},
        {"Tahsilat", {{"idnosu", I}}, K::Table, Tahsilat},
        {"SanalposSiranoVer", {{"idnosu", I}}, K::Int, SanalposSiranoVer},
        {"SAnalPosPdfVer", {{"sirano", I}}, K::Stream, SAnalPosPdfVer},
        {"BakiyelerVer2", {{"carino", I}}, K::Table, BakiyelerVer2},
        {"BakiyeDuzenle", balance, K::Int, BakiyeDuzenle},
        {"BakiyeDegistir", balance, K::Int, BakiyeDegistir},
        {"BakiyeFiyatDegistir", balancePrice, K::Int, BakiyeFiyatDegistir},
        {"TumSiparislerVer", {{"carino", I}, {"stokno", I}}, K::Table, TumSiparislerVer},
        {"CariDurumVer", {{"carino", I}}, K::Text, CariDurumVer},
        {"CariAra", {{"bil", R}, {"aranan", S}}, K::Table, CariAra},
        {"CariSepetVer", {{"bil", R}, {"n", I}}, K::Table, CariSepetVer},
        {"SepetSayisi", {{"bil", R}}, K::Int, SepetSayisi},
        {"TusSonuclariVer", {{"bil", R}}, K::Record, TusSonuclariVer},
        {"RaporGetir",
         {{"raporno", I},
          {"bolum", I},
          {"idno", I},
          {"carino", I},
          {"saticiadi", S},
          {"tarih1", D},
          {"tarih2", D}},
         K::Stream,
         RaporGetir},
        {"RaporAlinanSiparisler",
         {{"bilgi", R}, {"tarih1", D}, {"tarih2", D}},
         K::Table,
         RaporAlinanSiparisler},
        {"RaporEnCokSatilanStoklar",
         {{"bilgi", R}, {"tarih1", D}, {"tarih2", D}},
         K::Table,
         RaporEnCokSatilanStoklar},
        {"YenilerVer2", {{"carino", I}}, K::Table, YenilerVer2},
        {"KampanyaliVer2", {{"cario", I}, {"satici", I}}, K::Table, KampanyaliVer2},
        {"DuyuruVer", {}, K::Table, DuyuruVer},
        {"KayanYaziGetir", {}, K::Text, KayanYaziGetir},
        {"BannerResimVer", {}, K::Stream, BannerResimVer},
        {"BalonGetir", {{"bil", R}}, K::Table, BalonGetir},
    };
}

} // namespace

const QList<Operation> &operations()
{
    static const QList<Operation> all = buildOperations();
    return all;
}

const Operation *findOperation(const QString &name)
{
    for (const Operation &op : operations()) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

QString checkParameters(const Operation &op, const QJsonArray &params)
{
    if (params.size() != op.params.size())
        return QStringLiteral("%1: %2 parametre bekleniyordu, %3 geldi")
            .arg(op.name)
            .arg(op.params.size())
            .arg(params.size());
    for (int i = 0; i < params.size(); ++i) {
        const Param &p = op.params[i];
        const QJsonValue v = params[i];
        const QString where =
            QStringLiteral("%1: parametre %2 (%3) ").arg(op.name).arg(i).arg(QLatin1String(p.name));
        switch (p.kind) {
        case ParamKind::Text:
            if (!v.isString())
                return where + QStringLiteral("metin olmalı");
            break;
        case ParamKind::Int: {
            const double d = v.toDouble();
            if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
                d > std::numeric_limits<int>::max())
                return where + QStringLiteral("32 bit tamsayı olmalı");
            break;
        }
        case ParamKind::Double:
            if (!v.isDouble())
                return where + QStringLiteral("sayı olmalı");
            break;
        case ParamKind::Record:
            try {
                (void)unmarshalSonucBilgisi(v);
            } catch (const MarshalError &e) {
                return where + e.message();
            }
            break;
        }
    }
    return {};
}

} // namespace dorava::server
