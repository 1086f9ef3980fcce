// The demo server driven over HTTP as the client drives it: the envelope of the protocol, the
// login record, search, the basket and order submission, statement and documents, back orders,
// reports, feeds, the web site, faults on demand and concurrent clients.

#include "tests/support/serverprocess.h"

#include "session/marshal.h"

#include <QBuffer>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <httplib.h>

using namespace dorava::test;

namespace {

// Machine id that initTestCase enrols with --enroll. A BuyukGetir login with it yields the test
// dealer's record, so loginRecordPerMachine can compare BILGISAYARID to it and faultsOnDemand can
// log in again after a reset.
const QString kMachine = QStringLiteral("TEST-PC-42");

// Stream-returning operations answer with a length and an array of byte values, such as
// [3,[37,80,68]] for "%PD". Element 1 is read as that array and each value is cut to one char. If
// element 1 is missing or not an array, toArray() is empty and so is the result. Callers compare
// element 0 with the size of what comes back.
QByteArray streamBytes(const QJsonArray &result)
{
    QByteArray out;
    for (const QJsonValue &v : result.at(1).toArray())
        out.append(char(v.toInt()));
    return out;
}

// Dates go to the report operations as whole day counts from 30 December 1899, with no time of
// day. For example, 31 December 1899 gives 1.0 and 1 January 1900 gives 2.0.
double dayNumber(const QDate &d)
{
    return double(QDate(1899, 12, 30).daysTo(d));
}

} // namespace

// All slots share one server process and one database, and QtTest runs the private slots in the
// order they are declared. Baskets, orders, back-order edits and faults left by one test are
// therefore still there in the next. That is why the basket tests clear the basket first and why
// faultsOnDemand ends with a reset.
class TestDemoServer : public QObject {
    Q_OBJECT

private:
    // Started once in initTestCase. The credentials given to setCredentials there are the ones
    // used by result, call and table whenever no other user is passed.
    ServerProcess server;
    TSonucBilgisi dealer;      // the enrolled dealer (type 3)
    TSonucBilgisi salesperson; // the seeded salesperson, acting for the dealer's account
    // Passed as the last argument to make a call as the salesperson instead of as the default
    // dealer.
    Credentials seller;        // the salesperson's name and password

    // Asks BuyukGetir for the record of a machine id. If the first result element cannot be
    // unmarshalled, TSonucBilgisi::Create() is returned instead, so callers read fields such as
    // Varmi rather than handle an empty optional.
    TSonucBilgisi login(const QString &machine)
    {
        // The first two calls in initTestCase run before setCredentials, so here the request goes
        // out with whatever credentials ServerProcess has at that point.
        const QJsonArray r = server.result(QStringLiteral("BuyukGetir"), {machine});
        return dorava::unmarshalSonucBilgisi(r.at(0)).value_or(TSonucBilgisi::Create());
    }

    // Calls as the dealer unless another user is given.
    DbxTableView table(const QString &op, const QJsonArray &params, const Credentials &who = {})
    {
        // An empty user name means the default credentials, which are the dealer's once
        // initTestCase has run.
        const QJsonArray r =
            who.user.isEmpty() ? server.result(op, params) : server.result(op, params, who);
        // Reads the first result element as a table. A read problem is only logged, not failed, so
        // the caller's own checks on rows and columns report the failure with a clearer message.
        DbxTableView t = DbxTableView::read(r.at(0));
        if (!t.problem.isEmpty())
            qWarning("%s: %s", qPrintable(op), qPrintable(t.problem));
        return t;
    }

    // Builds the 14-parameter list shared by SepetEkle2 and SepetGuncelle2. In order: the login
    // record, its account, the item, two fixed letters, the quantity, 20 (the VAT rate), the unit
    // price, the first discount, the record's Sirano, `tenth`, the second discount and two zeros.
    // `tenth` is 0 when adding and is the basket line's SIRANO when updating.
    QJsonArray basketParams(const TSonucBilgisi &who, int stokno, double miktar, double fiyat,
                            double ind1, double ind2, int tenth)
    {
        return {recordJson(who),
                who.CARINO,
                stokno,
                QStringLiteral("B"),
                QStringLiteral("A"),
                miktar,
                20,
                fiyat,
                ind1,
                who.Sirano,
                tenth,
                ind2,
                0,
                0};
    }

private slots:
    // Starts the server with 400 seeded items and enrols kMachine as dealer TESTBAYI (password
    // 5678, type 3). It then logs in as that dealer and as the seeded salesperson machine
    // SATICI-PC-0001.
    void initTestCase()
    {
        QString error;
        // The error text from start is printed when the server cannot be started, and every later
        // test depends on it.
        QVERIFY2(
            server.start({QStringLiteral("--items"), QStringLiteral("400"),
                          QStringLiteral("--enroll"), kMachine, QStringLiteral("--user"),
                          QStringLiteral("TESTBAYI"), QStringLiteral("--password"),
                          QStringLiteral("5678"), QStringLiteral("--type"), QStringLiteral("3")},
                         &error),
            qPrintable(error));
        dealer = login(kMachine);
        QVERIFY(dealer.Varmi);
        salesperson = login(QStringLiteral("SATICI-PC-0001"));
        QCOMPARE(salesperson.MusteriTipi, 1);
        // The server sends 0 as a salesperson's account. Pointing it at the dealer's account makes
        // basketParams(salesperson, ...) and `seller` calls act on the dealer's basket.
        salesperson.CARINO = dealer.CARINO;
        server.setCredentials(Credentials::of(dealer));
        seller = Credentials::of(salesperson);
    }

    // The DataSnap-style handshake is a GET with no body and no credentials. It must answer a
    // result array holding exactly one string.
    void handshakeAnswersPlatformName()
    {
        const HttpAnswer a = server.get(QStringLiteral("/datasnap/rest/DSAdmin/GetPlatformName/"));
        QCOMPARE(a.status, 200);
        const QJsonArray r = a.json().value(QStringLiteral("result")).toArray();
        QCOMPARE(r.size(), 1);
        QVERIFY(r.at(0).isString());
    }

    // Each row gives an operation, a raw body, the expected status and a piece of text that must
    // appear in the error. Envelope faults (a body that is not JSON, no _parameters) give 400 and
    // an unknown operation gives 404. Faults found by the parameter check give 500, naming the
    // operation or the parameter (carino, _aciklama, bil).
    void badRequestsGetCleanErrors_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("inError");
        QTest::newRow("unknown operation")
            << "YokBoyleBirIslem" << QByteArray("{\"_parameters\":[]}") << 404
            << "YokBoyleBirIslem";
        QTest::newRow("body not json")
            << "SepetVer2" << QByteArray("{\"_parameters\":[1") << 400 << "SepetVer2";
        QTest::newRow("no parameter array")
            << "SepetVer2" << QByteArray("{\"x\":1}") << 400 << "_parameters";
        // SepetVer2 needs one parameter, so an empty array fails the parameter check, not the
        // envelope.
        QTest::newRow("too few parameters")
            << "SepetVer2" << QByteArray("{\"_parameters\":[]}") << 500 << "SepetVer2";
        QTest::newRow("fraction for integer")
            << "SepetVer2" << QByteArray("{\"_parameters\":[1.5]}") << 500 << "carino";
        // 4294967296 is 2^32, one more than the largest unsigned 32-bit value, so it cannot pass
        // as a 32-bit integer.
        QTest::newRow("integer beyond 32 bits")
            << "SepetVer2" << QByteArray("{\"_parameters\":[4294967296]}") << 500 << "carino";
        QTest::newRow("number for text")
            << "KayanYaziGetir" << QByteArray("{\"_parameters\":[1]}") << 500 << "KayanYaziGetir";
        QTest::newRow("record of another class")
            << "SepetSayisi"
            << QByteArray("{\"_parameters\":[{\"type\":\"baglantiu.TTusSonuclari\",\"id\":1,"
                          "\"fields\":{}}]}")
            << 500 << "bil";
        // 251 characters is one over the 250-character limit that the expected error text names.
        QTest::newRow("search text over its limit")
            << "StokAraGetir"
            << QByteArray("{\"_parameters\":[\"" + QByteArray(251, 'A') + "\",null]}") << 500
            << "en fazla 250 karakter";
        // The note is the fifth SiparisKaydet parameter. 501 characters is one over a 500 limit,
        // and the error must name _aciklama.
        QTest::newRow("order note over its limit")
            << "SiparisKaydet"
            << QByteArray("{\"_parameters\":[null,1,1,1,\"" + QByteArray(501, 'x') + "\",1,1]}")
            << 500 << "_aciklama";
        QTest::newRow("record field of wrong kind")
            << "SepetSayisi"
            << QByteArray("{\"_parameters\":[{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,"
                          "\"fields\":{\"FCARINO\":\"bir\"}}]}")
            << 500 << "SepetSayisi";
    }

    // The raw body is posted as given, so broken JSON and wrong kinds reach the server unchanged.
    // The operation name goes into the path between encoded quote marks (%22).
    void badRequestsGetCleanErrors()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, inError);
        // Sent with the dealer's credentials, so the expected status comes from the request itself
        // and not from authentication.
        const HttpAnswer a = server.post(QStringLiteral("/datasnap/rest/TServerMethods1/%22") + op +
                                             QStringLiteral("%22/"),
                                         body, Credentials::of(dealer));
        QCOMPARE(a.status, status);
        const QString error = a.json().value(QStringLiteral("error")).toString();
        QVERIFY2(error.contains(inError), qPrintable(error));
        // The server is still there.
        QCOMPARE(server.call(QStringLiteral("TeslimVer"), {}).status, 200);
    }

    // The dealer record must carry exactly what initTestCase enrolled, plus the account, names and
    // Sirano the server filled in.
    void loginRecordPerMachine()
    {
        QCOMPARE(dealer.ADI, QStringLiteral("TESTBAYI"));
        QCOMPARE(dealer.SIFRE, QStringLiteral("5678"));
        QCOMPARE(dealer.AKTIF, 1);
        QCOMPARE(dealer.MusteriTipi, 3);
        QCOMPARE(dealer.Version, 12);
        QCOMPARE(dealer.BILGISAYARID, kMachine);
        QVERIFY(dealer.CARINO > 0);
        QVERIFY(!dealer.CariAdi.isEmpty());
        QVERIFY(!dealer.carikod.isEmpty());
        QVERIFY(!dealer.SaticiAdi.isEmpty());
        QVERIFY(dealer.Sirano > 0);

        QCOMPARE(salesperson.CARINO, dealer.CARINO); // set by the test; the server sends 0
        // Unknown machines still get Version 12 but no record (Varmi false). An empty machine id
        // gets no record either, and the PASIF machine comes back with AKTIF 0.
        QCOMPARE(login(QStringLiteral("SATICI-PC-0001")).CARINO, 0);
        QCOMPARE(login(QStringLiteral("PASIF-PC-0001")).AKTIF, 0);

        const TSonucBilgisi unknown = login(QStringLiteral("BILINMEYEN-PC"));
        QVERIFY(!unknown.Varmi);
        QCOMPARE(unknown.Version, 12);
        QVERIFY(!login(QString()).Varmi);
    }

    void searchFindsByNameCodeAndOem()
    {
        const DbxTableView byName = table(QStringLiteral("StokAraGetir"),
                                          {QStringLiteral("YAG FILTRESI"), recordJson(dealer)});
        QVERIFY(byName.problem.isEmpty());
        QVERIFY(byName.rows > 0);
        for (const char *col :
             {"STOK_STOKNO", "DURUM", "BARKOD", "ADI", "OEM1", "FIYAT", "NETFIYAT", "KDVDAHIL",
              "INDIRIMYAZI", "IND1", "IND4", "Y", "K", "RESIM", "KAMPFIYAT", "LISTEFIYAT1"})
            QVERIFY2(byName.has(QLatin1String(col)), col);
        for (int i = 0; i < byName.rows; ++i)
            QVERIFY(byName.at(QStringLiteral("ADI"), i)
                        .toString()
                        .contains(QStringLiteral("YAĞ FİLTRESİ")));

        // The net price is the list price after the four discounts, VAT added on top.
        for (int i = 0; i < byName.rows; ++i) {
            // Rows whose K column is nonzero are left out of the price check.
            if (byName.at(QStringLiteral("K"), i).toInt() != 0)
                continue;
            // The discounts compound, each taken from what the previous one left. For example, 100
            // with 10 and 5 gives 90 and then 85.5. The 0.006 tolerance allows rounding to cents.
            double net = byName.at(QStringLiteral("FIYAT"), i).toDouble();
            for (const char *c : {"IND1", "IND2", "IND3", "IND4"})
                net -= net * byName.at(QLatin1String(c), i).toDouble() / 100;
            QVERIFY(std::abs(byName.at(QStringLiteral("NETFIYAT"), i).toDouble() - net) < 0.006);
            QVERIFY(byName.at(QStringLiteral("IND1"), i).toDouble() > 0);
        }

        // The first hit's item is searched for again in three forms. These are its raw OEM number,
        // the OEM number with spaces and hyphens removed, and its code "DRV-" plus the number
        // zero-padded to six digits (stokno 2 gives DRV-000002). Each search must list that item
        // among its rows.
        const QString oem = byName.at(QStringLiteral("OEM1"), 0).toString();
        const int stokno = byName.at(QStringLiteral("STOK_STOKNO"), 0).toInt();
        QString oemPacked = oem;
        oemPacked.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        for (const QString &text :
             {oem, oemPacked, QStringLiteral("DRV-%1").arg(stokno, 6, 10, QLatin1Char('0'))}) {
            const DbxTableView t =
                table(QStringLiteral("StokAraGetir"), {text, recordJson(dealer)});
            bool found = false;
            for (int i = 0; i < t.rows; ++i)
                found = found || t.at(QStringLiteral("STOK_STOKNO"), i).toInt() == stokno;
            QVERIFY2(found, qPrintable(text));
        }
    }

    // Each text holds SQL quoting, LIKE wildcards, backslashes, Turkish capitals or only blanks.
    // None of the seeded names contains them, so any row would mean a character had not been taken
    // literally.
    void searchTextIsOnlyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << "' OR 1=1 --";
        QTest::newRow("percent") << "%%%";
        QTest::newRow("underscore") << "___";
        QTest::newRow("backslash") << "\\\\\\";
        QTest::newRow("turkish letters") << "ŞĞÜÇÖİ";
        QTest::newRow("blank") << "   ";
    }

    // Even with no rows the table must keep its full column layout, IND1 included.
    void searchTextIsOnlyText()
    {
        QFETCH(QString, text);
        const DbxTableView t = table(QStringLiteral("StokAraGetir"), {text, recordJson(dealer)});
        QVERIFY(t.problem.isEmpty());
        QVERIFY(t.has(QStringLiteral("IND1")));
        QCOMPARE(t.rows, 0);
    }

    // Worked numbers: 100 × 3 = 300. A 10 % discount leaves 270 and 5 % of that leaves 256.5, so
    // the discount is 43.5 and the net unit price 256.5 / 3 = 85.5. VAT at 20 % of 256.5 is 51.3.
    // After the update to 5: 500 → 450 → 427.5.
    void basketLineAmountsFollowTheItemWindow()
    {
        // Starts from an empty basket so the row counts and row indexes below are exact.
        QCOMPARE(
            server.result(QStringLiteral("SepetHepsiniSil"), {recordJson(dealer)}).at(0).toInt(),
            1);
        // A salesperson's own price and discounts: 100 x 3 with 10 % and 5 %, VAT 20.
        QCOMPARE(server
                     .result(QStringLiteral("SepetEkle2"),
                             basketParams(salesperson, 1, 3, 100, 10, 5, 0), seller)
                     .at(0)
                     .toInt(),
                 1);
        DbxTableView b = table(QStringLiteral("SepetVer2"), {dealer.CARINO});
        QCOMPARE(b.rows, 1);
        QCOMPARE(b.at(QStringLiteral("STOKNO"), 0).toInt(), 1);
        QCOMPARE(b.at(QStringLiteral("MIKTAR"), 0).toDouble(), 3.0);
        QCOMPARE(b.at(QStringLiteral("TUTAR"), 0).toDouble(), 300.0);
        QCOMPARE(b.at(QStringLiteral("INDIRIMTUTAR"), 0).toDouble(), 43.5);
        QCOMPARE(b.at(QStringLiteral("NETTUTAR"), 0).toDouble(), 256.5);
        QCOMPARE(b.at(QStringLiteral("NETBIRIMFIYAT"), 0).toDouble(), 85.5);
        QCOMPARE(b.at(QStringLiteral("VERGITUTARI"), 0).toDouble(), 51.3);
        QCOMPARE(b.at(QStringLiteral("INDIRIMYAZI"), 0).toString(), QStringLiteral("10+5"));
        // New lines come in selected (SEC 1). orderTakesExactlyTheSelectedLines relies on this
        // when it deselects only one line.
        QCOMPARE(b.at(QStringLiteral("SEC"), 0).toInt(), 1);
        const int line = b.at(QStringLiteral("SIRANO"), 0).toInt();

        // The item number is passed as 0. The line is found through the `tenth` parameter, and
        // TUTAR 500 afterwards shows the same line now has quantity 5.
        QCOMPARE(server
                     .result(QStringLiteral("SepetGuncelle2"),
                             basketParams(salesperson, 0, 5, 100, 10, 5, line), seller)
                     .at(0)
                     .toInt(),
                 1);
        b = table(QStringLiteral("SepetVer2"), {dealer.CARINO});
        QCOMPARE(b.at(QStringLiteral("TUTAR"), 0).toDouble(), 500.0);
        QCOMPARE(b.at(QStringLiteral("NETTUTAR"), 0).toDouble(), 427.5);

        // A dealer cannot set its own price: the catalogue's price and discounts are used.
        const DbxTableView item = table(QStringLiteral("StokAraGetir"),
                                        {QStringLiteral("DRV-000002"), recordJson(dealer)});
        QCOMPARE(item.rows, 1);
        // Price 0.01 and 99 % discounts are sent as the dealer. The assertions below expect the
        // catalogue's price and net price instead, and with quantity 1 the net amount equals
        // NETFIYAT.
        QCOMPARE(
            server.result(QStringLiteral("SepetEkle2"), basketParams(dealer, 2, 1, 0.01, 99, 99, 0))
                .at(0)
                .toInt(),
            1);
        b = table(QStringLiteral("SepetVer2"), {dealer.CARINO});
        QCOMPARE(b.rows, 2);
        // Row 1 is taken to be the line just added, so this relies on SepetVer2 listing lines in
        // the order they were added.
        QCOMPARE(b.at(QStringLiteral("BIRIMFIYAT"), 1).toDouble(),
                 item.at(QStringLiteral("FIYAT"), 0).toDouble());
        QCOMPARE(b.at(QStringLiteral("NETTUTAR"), 1).toDouble(),
                 item.at(QStringLiteral("NETFIYAT"), 0).toDouble());
    }

    // Each row breaks one rule: a zero or negative quantity, a first discount above 100, or an
    // item number that does not exist.
    void basketRefusesBadLines_data()
    {
        QTest::addColumn<int>("stokno");
        QTest::addColumn<double>("miktar");
        QTest::addColumn<double>("ind1");
        QTest::newRow("zero quantity") << 3 << 0.0 << 0.0;
        QTest::newRow("negative quantity") << 3 << -2.0 << 0.0;
        QTest::newRow("discount above 100") << 3 << 1.0 << 150.0;
        QTest::newRow("unknown item") << 999999 << 1.0 << 0.0;
    }

    // Sent as the salesperson, since a dealer's own price and discounts are replaced anyway. The
    // call must answer 0 and leave the basket's row count as it was.
    void basketRefusesBadLines()
    {
        QFETCH(int, stokno);
        QFETCH(double, miktar);
        QFETCH(double, ind1);
        const int before = table(QStringLiteral("SepetVer2"), {dealer.CARINO}).rows;
        QCOMPARE(server
                     .result(QStringLiteral("SepetEkle2"),
                             basketParams(salesperson, stokno, miktar, 10, ind1, 0, 0), seller)
                     .at(0)
                     .toInt(),
                 0);
        QCOMPARE(table(QStringLiteral("SepetVer2"), {dealer.CARINO}).rows, before);
    }

    // Who may touch account 4 (a seeded account of salesperson 4, not the test dealer's, not
    // SATICI's): nobody here. Each call is refused with 401 or 403 and changes nothing.
    void callsOutsideTheCallersAccountsAreRefused_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        // Each entry is "who operation status". All rows where authentication cannot succeed (no
        // or wrong credentials, an unparseable header, the inactive user PASIF) expect 401. All
        // others expect 403.
        const QStringList rows{
            "none SepetVer2 401",          "wrongpass SepetVer2 401",
            "garbage SepetVer2 401",       "inactive SepetVer2 401",
            "dealer SepetVer2 403",        "dealer CariEkstreVer 403",
            "dealer OncekiSiparisler 403", "dealer BakiyelerVer2 403",
            "dealer CariDurumVer 403",     "dealer SepetSecimGuncelle 403",
            "dealer FaturaAltGetir 403",   "dealer SiparisAytintisiDip 403",
            "forged SepetEkle2 403",       "forged SiparisKaydet 403",
            "forged BakiyeDuzenle 403",    "forged SepetHepsiniSil 403",
            "seller SepetVer2 403",        "seller SepetEkle2 403",
            "seller SiparisKaydet 403",    "seller BakiyeDuzenle 403",
            "sellerrecord SepetEkle2 403", "nocredentials SiparisKaydet 401",
        };
        // The row name is who and operation, for example "dealer SepetVer2", which keeps every row
        // name unique.
        for (const QString &row : rows) {
            const QStringList f = row.split(QLatin1Char(' '));
            QTest::newRow(qPrintable(f[0] + QLatin1Char(' ') + f[1]))
                << f[0] << f[1] << f[2].toInt();
        }
    }

    void callsOutsideTheCallersAccountsAreRefused()
    {
        QFETCH(QString, who);
        QFETCH(QString, op);
        QFETCH(int, status);
        // A second login per row. Its credentials only read account 4's data before and after the
        // call.
        const TSonucBilgisi director = login(QStringLiteral("MUDUR-PC-0001")); // sees every account
        const Credentials all = Credentials::of(director);
        // Row counts of account 4's basket, previous orders and back orders. Comparing them before
        // and after shows whether the refused call changed anything.
        auto state = [&] {
            return QList<int>{table(QStringLiteral("SepetVer2"), {4}, all).rows,
                              table(QStringLiteral("OncekiSiparisler"), {4}, all).rows,
                              table(QStringLiteral("BakiyelerVer2"), {4}, all).rows};
        };
        const DbxTableView basket = table(QStringLiteral("SepetVer2"), {4}, all);
        const DbxTableView backOrders = table(QStringLiteral("BakiyelerVer2"), {4}, all);
        const DbxTableView orders = table(QStringLiteral("OncekiSiparisler"), {4}, all);
        const DbxTableView statement = table(QStringLiteral("CariEkstreVer"), {4}, all);
        // Account 4 must hold data so there are real line, movement and order numbers to aim the
        // calls at.
        QVERIFY(basket.rows > 0 && backOrders.rows > 0 && orders.rows > 0);
        int invoice = 0;
        // The first statement row whose type contains "Fatura" gives an invoice number for
        // FaturaAltGetir.
        for (int i = 0; i < statement.rows && !invoice; ++i) {
            if (statement.at(QStringLiteral("TURADI"), i).toString().contains(u"Fatura"))
                invoice = statement.at(QStringLiteral("IDNO"), i).toInt();
        }
        QVERIFY(invoice > 0);
        const QList<int> before = state();

        // The record of the report: an unknown record number that calls itself a salesperson.
        TSonucBilgisi forged = TSonucBilgisi::Create();
        // An unknown record number claiming to be a salesperson at account 4, yet carrying the
        // dealer's name and password. It goes out with the dealer's credentials, so the server
        // must notice that the record does not belong to the authenticated user.
        forged.Sirano = 4242;
        forged.MusteriTipi = 1;
        forged.CARINO = 4;
        forged.ADI = dealer.ADI;
        forged.SIFRE = dealer.SIFRE;
        // Real records pointed at account 4. The salesperson's SATICI does not serve account 4,
        // and the dealer is not account 4.
        TSonucBilgisi sellerAt4 = salesperson;
        sellerAt4.CARINO = 4;
        TSonucBilgisi dealerAt4 = dealer;
        dealerAt4.CARINO = 4;
        // "none" and "nocredentials" both send no credentials. "sellerrecord" pairs the
        // salesperson's own record with the dealer's credentials, a mismatch of the same kind as
        // "forged".
        const QHash<QString, QPair<TSonucBilgisi, Credentials>> users{
            {"none", {dealerAt4, {}}},
            {"nocredentials", {dealerAt4, {}}},
            {"wrongpass", {dealerAt4, {dealer.ADI, QStringLiteral("0000")}}},
            {"garbage", {dealerAt4, {QStringLiteral(":::"), QStringLiteral("\xff")}}},
            {"inactive", {dealerAt4, {QStringLiteral("PASIF"), QStringLiteral("1234")}}},
            {"dealer", {dealerAt4, Credentials::of(dealer)}},
            {"forged", {forged, Credentials::of(dealer)}},
            {"seller", {sellerAt4, seller}},
            {"sellerrecord", {salesperson, Credentials::of(dealer)}},
        };
        // Every `who` in the row list is a key here. An absent key would give a
        // default-constructed pair.
        const TSonucBilgisi record = users.value(who).first;
        const Credentials creds = users.value(who).second;
        // Taken from account 4's own first basket and back-order rows, so a call that got through
        // would hit existing data and change the counts.
        const int line = basket.at(QStringLiteral("SIRANO"), 0).toInt();
        const int orderLine = backOrders.at(QStringLiteral("SIRANO"), 0).toInt();
        const int movement = backOrders.at(QStringLiteral("STOKHAR_NO"), 0).toInt();
        // SepetEkle2 asks for price 0.01 and a 100 % discount, a line only a salesperson may
        // write. That makes the refusal about the account and not about the amounts.
        const QHash<QString, QJsonArray> params{
            {"SepetVer2", {4}},
            {"CariEkstreVer", {4}},
            {"OncekiSiparisler", {4}},
            {"BakiyelerVer2", {4}},
            {"CariDurumVer", {4}},
            {"SepetSecimGuncelle", {line, 0}},
            {"FaturaAltGetir", {invoice}},
            {"SiparisAytintisiDip", {0, orders.at(QStringLiteral("IDNO"), 0).toInt()}},
            // A line at 0.01 with 100 % discount, as a salesperson may give.
            {"SepetEkle2", basketParams(record, 3, 1, 0.01, 100, 0, 0)},
            {"SiparisKaydet", {recordJson(record), 4, 1, 1, QStringLiteral("x"), 4242, 1}},
            {"BakiyeDuzenle",
             {recordJson(record), 0, orderLine, movement, 1, 1, QStringLiteral("X")}},
            {"SepetHepsiniSil", {recordJson(record)}},
        };
        // The "garbage" row always sends SepetVer2 with account 4 through post, passing its
        // malformed credentials. Every other row goes through call with the parameters above.
        const HttpAnswer a = who == QLatin1String("garbage")
                                 ? server.post(QStringLiteral("/datasnap/rest/TServerMethods1/"
                                                              "%22SepetVer2%22/"),
                                               "{\"_parameters\":[4]}", creds)
                                 : server.call(op, params.value(op), creds);
        QCOMPARE(a.status, status);
        // Three messages: 401 gets the authentication failure, a record not owned by the caller
        // gets the session mismatch, and any other 403 gets the no-permission message.
        const bool notTheirRecord =
            who == QLatin1String("forged") || who == QLatin1String("sellerrecord");
        QCOMPARE(a.json().value(QStringLiteral("error")).toString(),
                 status == 401    ? QStringLiteral("Kimlik doğrulanamadı")
                 : notTheirRecord ? QStringLiteral("Oturum bilgisi bu kullanıcıya ait değil")
                                  : QStringLiteral("Bu cari için yetkiniz yok"));
        // Equal counts show the refused call added or removed nothing in the basket, orders or
        // back orders of account 4.
        QCOMPARE(state(), before);
    }

    void orderTakesExactlyTheSelectedLines()
    {
        // The basket may still hold lines from earlier tests. Clearing it makes "three lines, one
        // deselected, two ordered" exact.
        server.result(QStringLiteral("SepetHepsiniSil"), {recordJson(dealer)});
        for (int stokno : {5, 6, 7})
            QCOMPARE(server
                         .result(QStringLiteral("SepetEkle2"),
                                 basketParams(dealer, stokno, 2, 0, 0, 0, 0))
                         .at(0)
                         .toInt(),
                     1);
        DbxTableView b = table(QStringLiteral("SepetVer2"), {dealer.CARINO});
        QCOMPARE(b.rows, 3);
        // Item 6 is the one deselected (SEC 0), so it must stay in the basket while 5 and 7 go
        // into the order.
        int keptLine = 0;
        for (int i = 0; i < b.rows; ++i) {
            if (b.at(QStringLiteral("STOKNO"), i).toInt() == 6)
                keptLine = b.at(QStringLiteral("SIRANO"), i).toInt();
        }
        QCOMPARE(server.call(QStringLiteral("SepetSecimGuncelle"), {keptLine, 0}).status, 200);
        // An unknown line number is a fault (500), not a quiet no-op.
        QCOMPARE(server.call(QStringLiteral("SepetSecimGuncelle"), {987654, 1}).status, 500);

        // Cargo firms of cargo type 2. The first one's SIRANO is the firm passed to SiparisKaydet.
        const DbxTableView firms = table(QStringLiteral("KargolarVer"), {2});
        QVERIFY(firms.rows > 0);
        const int firm = firms.at(QStringLiteral("SIRANO"), 0).toInt();
        // Turkish letters, single quotes and a percent sign must come back unchanged as
        // VERENINNOTU and SizinMesaj.
        const QString note = QStringLiteral("Öğleden önce teslim 'lütfen' %100");
        // A cargo company of another cargo type is refused.
        QCOMPARE(server
                     .result(QStringLiteral("SiparisKaydet"),
                             {recordJson(dealer), dealer.CARINO, 1, 1, note, dealer.Sirano, firm})
                     .at(0)
                     .toBool(),
                 false);
        // With 2, 2 in the third and fourth places, matching the type the firm was listed under,
        // the order goes through.
        QCOMPARE(server
                     .result(QStringLiteral("SiparisKaydet"),
                             {recordJson(dealer), dealer.CARINO, 2, 2, note, dealer.Sirano, firm})
                     .at(0)
                     .toBool(),
                 true);

        // Only the deselected line is left, so the order took the selected lines and removed them
        // from the basket.
        b = table(QStringLiteral("SepetVer2"), {dealer.CARINO});
        QCOMPARE(b.rows, 1);
        QCOMPARE(b.at(QStringLiteral("STOKNO"), 0).toInt(), 6);

        const DbxTableView orders = table(QStringLiteral("OncekiSiparisler"), {dealer.CARINO});
        QVERIFY(orders.rows > 0);
        for (const char *col : {"IDNO", "TARIH", "KARGO", "TESLIM", "VEREN", "VERGI", "NETTUTAR",
                                "TUTAR", "DURUM", "KARGOADI", "VERENINNOTU", "ALANNOTU"})
            QVERIFY2(orders.has(QLatin1String(col)), col);
        // Row 0 is taken to be the order just placed.
        const int idno = orders.at(QStringLiteral("IDNO"), 0).toInt();
        QCOMPARE(orders.at(QStringLiteral("VERENINNOTU"), 0).toString(), note);

        const DbxTableView lines =
            table(QStringLiteral("SiparisAyrintisi2"), {dealer.CARINO, idno});
        // Exactly the two selected items are in the order. They are sorted first because the row
        // order of SiparisAyrintisi2 is not fixed here. Nothing has been delivered yet, so KALAN
        // equals the ordered 2.
        QCOMPARE(lines.rows, 2);
        QList<int> items{lines.at(QStringLiteral("STOKNO"), 0).toInt(),
                         lines.at(QStringLiteral("STOKNO"), 1).toInt()};
        std::sort(items.begin(), items.end());
        QCOMPARE(items, (QList<int>{5, 7}));
        QCOMPARE(lines.at(QStringLiteral("KALAN"), 0).toDouble(), 2.0);

        // The first argument is 0. The footer must carry the note, status "Alındı", the dealer's
        // name and the cargo firm's name. An order number that does not exist gives null.
        const QJsonArray dip = server.result(QStringLiteral("SiparisAytintisiDip"), {0, idno});
        const auto footer = dorava::unmarshalSiparisDipAyrinti(dip.at(0));
        QVERIFY(footer.has_value());
        QCOMPARE(footer->SizinMesaj, note);
        QCOMPARE(footer->Durumu, QStringLiteral("Alındı"));
        QCOMPARE(footer->Veren, QStringLiteral("TESTBAYI"));
        QCOMPARE(footer->Kargo, firms.at(QStringLiteral("ADI"), 0).toString());
        QVERIFY(server.result(QStringLiteral("SiparisAytintisiDip"), {0, 99999999}).at(0).isNull());

        // Nothing selected any more: no second order.
        QCOMPARE(server.call(QStringLiteral("SepetSecimGuncelle"), {keptLine, 0}).status, 200);
        // The remaining line is deselected again, so no line is selected and the order is refused.
        QCOMPARE(server
                     .result(QStringLiteral("SiparisKaydet"),
                             {recordJson(dealer), dealer.CARINO, 2, 2, note, dealer.Sirano, firm})
                     .at(0)
                     .toBool(),
                 false);
        // SepetSatirSil answers 1 when it deletes the line and 0 when the line is already gone.
        QCOMPARE(server
                     .result(QStringLiteral("SepetSatirSil"),
                             {recordJson(dealer), keptLine, QStringLiteral("x")})
                     .at(0)
                     .toInt(),
                 1);
        QCOMPARE(server
                     .result(QStringLiteral("SepetSatirSil"),
                             {recordJson(dealer), keptLine, QStringLiteral("x")})
                     .at(0)
                     .toInt(),
                 0);
    }

    // The statement's running sum of BORC minus ALACAK must match CariDurumVer within 0.01. Each
    // collection row must match its own detail table.
    void statementInvoicesAndCollections()
    {
        const DbxTableView e = table(QStringLiteral("CariEkstreVer"), {dealer.CARINO});
        for (const char *col : {"CARINO", "TARIH", "TURADI", "EVRAK", "BORC", "ALACAK", "KUR",
                                "BAKIYE", "D", "IDNO", "ACIKLAMA"})
            QVERIFY2(e.has(QLatin1String(col)), col);
        QVERIFY(e.rows > 3);
        double balance = 0;
        int invoiceRow = -1, onlineReceipt = 0, plainCollection = -1;
        for (int i = 0; i < e.rows; ++i) {
            balance += e.at(QStringLiteral("BORC"), i).toDouble() -
                       e.at(QStringLiteral("ALACAK"), i).toDouble();
            const QString type = e.at(QStringLiteral("TURADI"), i).toString();
            const int id = e.at(QStringLiteral("IDNO"), i).toInt();
            // The first sales-invoice row is kept for the invoice checks further down.
            if (type == QStringLiteral("Satış Faturası") && invoiceRow < 0)
                invoiceRow = i;
            if (type == QStringLiteral("Tahsilat")) {
                // A collection paid online has a receipt number above zero. Any other collection
                // gets 0 or less.
                const int receipt =
                    server.result(QStringLiteral("SanalposSiranoVer"), {id}).at(0).toInt();
                if (receipt > 0)
                    onlineReceipt = receipt;
                else
                    plainCollection = i;
                const DbxTableView t = table(QStringLiteral("Tahsilat"), {id});
                QCOMPARE(t.rows, 1);
                QVERIFY(t.has(QStringLiteral("Açıklama")) && t.has(QStringLiteral("Tutar")));
                // The detail table's amount must equal the credit the statement shows for the same
                // collection.
                QCOMPARE(t.at(QStringLiteral("Tutar"), 0).toDouble(),
                         e.at(QStringLiteral("ALACAK"), i).toDouble());
            }
        }
        QVERIFY(invoiceRow >= 0);
        QVERIFY(onlineReceipt > 0);
        Q_UNUSED(plainCollection);
        // CariDurumVer returns the balance as text, so it is parsed before the comparison.
        QVERIFY(std::abs(server.result(QStringLiteral("CariDurumVer"), {dealer.CARINO})
                             .at(0)
                             .toString()
                             .toDouble() -
                         balance) < 0.01);

        const int invoice = e.at(QStringLiteral("IDNO"), invoiceRow).toInt();
        const DbxTableView lines = table(QStringLiteral("FaturaGetir"), {dealer.CARINO, invoice});
        QVERIFY(lines.rows > 0);
        for (const char *col : {"OEMNO", "STOKADI", "STOKHAR_MIKTAR", "STOKHAR_NETTLTUTAR",
                                "STOKHAR_HAREKETTARIHI", "EVRAKNO", "SATICIADI", "STOKHAR_VADE"})
            QVERIFY2(lines.has(QLatin1String(col)), col);
        // The invoice exists, but asking for it under another account number is refused.
        QCOMPARE(server.call(QStringLiteral("FaturaGetir"), {dealer.CARINO + 1, invoice}).status,
                 403);
        const DbxTableView totals = table(QStringLiteral("FaturaAltGetir"), {invoice});
        QCOMPARE(totals.rows, 1);
        // The invoice's total including VAT must equal its debit on the statement.
        QVERIFY(std::abs(totals.at(QStringLiteral("KDVDAHIL"), 0).toDouble() -
                         e.at(QStringLiteral("BORC"), invoiceRow).toDouble()) < 0.01);

        const QJsonArray pdf = server.result(QStringLiteral("SAnalPosPdfVer"), {onlineReceipt});
        const QByteArray bytes = streamBytes(pdf);
        // The declared length must equal the bytes sent, and the bytes must be a PDF. A receipt
        // number that does not exist gives length 0 and no bytes.
        QCOMPARE(qint64(pdf.at(0).toDouble()), qint64(bytes.size()));
        QVERIFY(bytes.startsWith("%PDF"));
        const QJsonArray none = server.result(QStringLiteral("SAnalPosPdfVer"), {424242});
        QCOMPARE(none.at(0).toInt(), 0);
        QCOMPARE(none.at(1).toArray().size(), 0);
        // An account outside the dealer's own gives 403 for the balance as well.
        QCOMPARE(server.call(QStringLiteral("CariDurumVer"), {987654}).status, 403);
    }

    // Works on the first back-order line of the dealer: open quantity set, raised above the order,
    // price changed, then closed. Each step is read back through TumSiparislerVer.
    void backOrderChanges()
    {
        DbxTableView b = table(QStringLiteral("BakiyelerVer2"), {dealer.CARINO});
        QVERIFY(b.rows > 0);
        for (const char *col : {"IDNO", "STOK_STOKNO", "SIRANO", "STOKHAR_NO", "MIKTAR",
                                "TESLIMEDILEN", "KALAN", "ELDEKI", "BIRIMFIYAT", "INDIRIMORANI1",
                                "TUTAR", "INDIRIMTUTAR", "BARKOD", "ACIKLAMA", "DURUM"})
            QVERIFY2(b.has(QLatin1String(col)), col);
        const int line = b.at(QStringLiteral("SIRANO"), 0).toInt();
        const int movement = b.at(QStringLiteral("STOKHAR_NO"), 0).toInt();
        const double ordered = b.at(QStringLiteral("MIKTAR"), 0).toDouble();
        const double delivered = b.at(QStringLiteral("TESLIMEDILEN"), 0).toDouble();
        // BakiyeDegistir and BakiyeDuzenle take the record, 0, the order line, its stock movement
        // number and the new open quantity twice, then "X".
        auto params = [&](const TSonucBilgisi &who, int moveNo, double balance) {
            return QJsonArray{recordJson(who),    0, line, moveNo, balance, balance,
                              QStringLiteral("X")};
        };
        auto lineNow = [&](const QString &col) -> QJsonValue {
            const DbxTableView t = table(QStringLiteral("TumSiparislerVer"), {dealer.CARINO, 0});
            for (int i = 0; i < t.rows; ++i) {
                if (t.at(QStringLiteral("SIRANO"), i).toInt() == line)
                    return t.at(col, i);
            }
            return QJsonValue::Undefined;
        };

        // The line and the movement number must belong together. The wrong movement changes
        // nothing and answers 0.
        QCOMPARE(server.result(QStringLiteral("BakiyeDegistir"), params(dealer, movement + 1, 1))
                     .at(0)
                     .toInt(),
                 0);
        // Setting the open quantity to 1 leaves the ordered quantity as it was.
        QCOMPARE(server.result(QStringLiteral("BakiyeDegistir"), params(dealer, movement, 1))
                     .at(0)
                     .toInt(),
                 1);
        QCOMPARE(lineNow(QStringLiteral("KALAN")).toDouble(), 1.0);
        QCOMPARE(lineNow(QStringLiteral("MIKTAR")).toDouble(), ordered);
        // A balance above what is open raises the ordered quantity.
        QCOMPARE(
            server.result(QStringLiteral("BakiyeDegistir"), params(dealer, movement, ordered + 4))
                .at(0)
                .toInt(),
            1);
        // The new ordered quantity is what was delivered plus the new open quantity. For example,
        // ordered 10 and delivered 3 gives a balance of 14 and MIKTAR 17.
        QCOMPARE(lineNow(QStringLiteral("MIKTAR")).toDouble(), delivered + ordered + 4);

        // The same parameters followed by a unit price of 55 and a first discount of 10. The
        // dealer's call is refused (0), and the same list with the salesperson's record and
        // credentials is accepted.
        QJsonArray price = params(dealer, movement, 1);
        price << 55.0 << 10.0;
        QCOMPARE(server.result(QStringLiteral("BakiyeFiyatDegistir"), price).at(0).toInt(), 0);
        price[0] = recordJson(salesperson);
        QCOMPARE(server.result(QStringLiteral("BakiyeFiyatDegistir"), price, seller).at(0).toInt(),
                 1);
        QCOMPARE(lineNow(QStringLiteral("BIRIMFIYAT")).toDouble(), 55.0);
        QCOMPARE(lineNow(QStringLiteral("INDIRIMORANI1")).toDouble(), 10.0);

        // An open quantity of 0 closes the line. It leaves the back-order list, while
        // TumSiparislerVer still shows it with KALAN 0.
        QCOMPARE(server.result(QStringLiteral("BakiyeDuzenle"), params(dealer, movement, 0))
                     .at(0)
                     .toInt(),
                 1);
        b = table(QStringLiteral("BakiyelerVer2"), {dealer.CARINO});
        for (int i = 0; i < b.rows; ++i)
            QVERIFY(b.at(QStringLiteral("SIRANO"), i).toInt() != line);
        QCOMPARE(lineNow(QStringLiteral("KALAN")).toDouble(), 0.0);
    }

    void salespersonToolsAndReports()
    {
        // An empty search text lists every account of the salesperson. The first word of one
        // account's name must give at least one row but fewer than all.
        const DbxTableView all =
            table(QStringLiteral("CariAra"), {recordJson(salesperson), QString()}, seller);
        QVERIFY(all.rows > 0);
        for (const char *col : {"CARINO", "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM",
                                "SEPET", "ALINDI", "YETKILI", "ADRES1", "VERGINO", "EMAIL"})
            QVERIFY2(all.has(QLatin1String(col)), col);
        const QString name = all.at(QStringLiteral("CARIADI"), 0).toString();
        const DbxTableView one =
            table(QStringLiteral("CariAra"),
                  {recordJson(salesperson), name.section(QLatin1Char(' '), 0, 0)}, seller);
        QVERIFY(one.rows >= 1 && one.rows < all.rows);
        // A dealer sees its own account only.
        const DbxTableView own = table(QStringLiteral("CariAra"), {recordJson(dealer), QString()});
        QCOMPARE(own.rows, 1);
        QCOMPARE(own.at(QStringLiteral("CARINO"), 0).toInt(), dealer.CARINO);

        // Both counts must be positive, which the salesperson's seeded demo accounts provide.
        QVERIFY(table(QStringLiteral("CariSepetVer"), {recordJson(salesperson), 2}, seller).rows >
                0);
        QVERIFY(server.result(QStringLiteral("SepetSayisi"), {recordJson(salesperson)}, seller)
                    .at(0)
                    .toInt() >= 1);
        // An empty record is sent, yet the counts must be positive, so they follow the
        // salesperson's credentials.
        const auto counters =
            dorava::unmarshalTusSonuclari(server
                                              .result(QStringLiteral("TusSonuclariVer"),
                                                      {recordJson(TSonucBilgisi::Create())}, seller)
                                              .at(0));
        QVERIFY(counters.has_value());
        QVERIFY(counters->Alindi > 0 && counters->SevkEdildi > 0);

        const double today = dayNumber(QDate::currentDate());
        // Reports 6 and 7 for the dealer's account over the last 200 days. Each stream must be a
        // PDF whose byte count matches the declared length.
        for (int report : {6, 7}) {
            const QJsonArray r = server.result(QStringLiteral("RaporGetir"),
                                               {report, report, salesperson.Sirano, dealer.CARINO,
                                                salesperson.SaticiAdi, today - 200, today},
                                               seller);
            const QByteArray pdf = streamBytes(r);
            QCOMPARE(qint64(r.at(0).toDouble()), qint64(pdf.size()));
            QVERIFY2(pdf.startsWith("%PDF"), qPrintable(QString::number(report)));
        }
        // Report 6 for account 0 over today only, with "." as the name, must still give a PDF.
        const QJsonArray allDue = server.result(
            QStringLiteral("RaporGetir"), {6, 6, 1, 0, QStringLiteral("."), today, today}, seller);
        QVERIFY(streamBytes(allDue).startsWith("%PDF"));
        // The purchase and sales table of no account in particular: a salesperson of type 1
        // gets their own accounts' table.
        const QJsonArray ownTable = server.result(
            QStringLiteral("RaporGetir"),
            {7, 7, salesperson.Sirano, 0, salesperson.SaticiAdi, today - 200, today}, seller);
        QVERIFY(streamBytes(ownTable).startsWith("%PDF"));
        // Report 99 is not a report, so the stream length is 0.
        QCOMPARE(
            server.result(QStringLiteral("RaporGetir"), {99, 99, 1, 1, QString(), today, today})
                .at(0)
                .toInt(),
            0);

        const DbxTableView orders = table(QStringLiteral("RaporAlinanSiparisler"),
                                          {recordJson(salesperson), today - 400, today}, seller);
        QVERIFY(orders.rows > 0);
        // The TARIH column must carry type code 2 in the table's type list.
        QCOMPARE(orders.types.at(orders.columns.indexOf(QStringLiteral("TARIH"))), 2);
        // A window starting ten days from now holds no orders.
        QCOMPARE(table(QStringLiteral("RaporAlinanSiparisler"),
                       {recordJson(salesperson), today + 10, today + 20}, seller)
                     .rows,
                 0);
        const DbxTableView sold = table(QStringLiteral("RaporEnCokSatilanStoklar"),
                                        {recordJson(salesperson), today - 400, today}, seller);
        QVERIFY(sold.rows > 0);
        // Only the first and last rows are compared. The first must have sold at least as much as
        // the last.
        QVERIFY(sold.at(QStringLiteral("MIKTAR"), 0).toDouble() >=
                sold.at(QStringLiteral("MIKTAR"), sold.rows - 1).toDouble());
    }

    // The demo accounts of the salesperson that show debt ageing. Credits settle the oldest
    // debts first; what stays open is banded by the days past its date plus the account's term:
    // not yet due, 1-30, 31-60, 61-90, over 90 ('1' in `openBands`: money open in that band).
    void ageingDemoAccounts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("vade");
        QTest::addColumn<QString>("openBands");
        QTest::addColumn<bool>("inCredit");
        QTest::newRow("overdue in every band")
            << QString::fromUtf8("GECİKMİŞ BORÇLU OTO") << 30 << "11111" << false;
        QTest::newRow("paid within the term")
            << QString::fromUtf8("ZAMANINDA ÖDEYEN OTO") << 60 << "10000" << false;
        QTest::newRow("paid more than owed") << "ALACAKLI OTO" << 45 << "00000" << true;
    }

    // Rebuilds the ageing from the statement and compares the result with each account's expected
    // bands. The account is found by its exact name and must have the expected term (VADE).
    void ageingDemoAccounts()
    {
        QFETCH(QString, name);
        QFETCH(int, vade);
        QFETCH(QString, openBands);
        QFETCH(bool, inCredit);
        const DbxTableView list =
            table(QStringLiteral("CariAra"), {recordJson(salesperson), name}, seller);
        QCOMPARE(list.rows, 1);
        QCOMPARE(list.at(QStringLiteral("CARIADI"), 0).toString(), name);
        QCOMPARE(list.at(QStringLiteral("VADE"), 0).toInt(), vade);

        const DbxTableView e = table(QStringLiteral("CariEkstreVer"),
                                     {list.at(QStringLiteral("CARINO"), 0).toInt()}, seller);
        QList<std::pair<QDate, double>> debts;
        double borc = 0, alacak = 0;
        for (int i = 0; i < e.rows; ++i) {
            const double b = e.at(QStringLiteral("BORC"), i).toDouble();
            borc += b;
            alacak += e.at(QStringLiteral("ALACAK"), i).toDouble();
            if (b > 0)
                debts.append(
                    {QDate::fromString(e.at(QStringLiteral("TARIH"), i).toString(), Qt::ISODate),
                     b});
        }
        QVERIFY(alacak > 0); // every one of them has paid something
        QCOMPARE(alacak > borc, inCredit);

        // Sorting by date puts the oldest debts first, so the credit is spent on them first.
        std::sort(debts.begin(), debts.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        double credit = alacak;
        double open[5] = {};
        for (const auto &[date, amount] : debts) {
            QVERIFY(date.isValid());
            const double settled = std::min(amount, credit);
            credit -= settled;
            // Days late counts from the debt's date plus the term. Band = 0 when not late,
            // otherwise min(4, (late+29)/30), so 1–30 → 1, 31–60 → 2, 61–90 → 3 and 91 or more →
            // 4. For example, a debt dated 100 days ago on a 30-day term is 70 days late: 99/30 =
            // 3, the 61–90 band.
            const qint64 late = date.addDays(vade).daysTo(QDate::currentDate());
            open[late <= 0 ? 0 : std::min<qint64>(4, (late + 29) / 30)] += amount - settled;
        }
        QString bands;
        for (double o : open)
            bands += QLatin1Char(o > 0.005 ? '1' : '0');
        QCOMPARE(bands, openBands);
    }

    void feedsAndPictures()
    {
        // The banner must be an animated GIF. Every frame is 409 × 73 and there is more than one
        // frame, and the declared length must match the bytes.
        const QJsonArray banner = server.result(QStringLiteral("BannerResimVer"), {});
        const QByteArray gif = streamBytes(banner);
        QCOMPARE(qint64(banner.at(0).toDouble()), qint64(gif.size()));
        QVERIFY(gif.startsWith("GIF89a"));
        QBuffer buf;
        buf.setData(gif);
        QImageReader reader(&buf, "gif");
        QVERIFY(reader.supportsAnimation());
        int frames = 0;
        QImage frame;
        while (reader.read(&frame)) {
            QCOMPARE(frame.size(), QSize(409, 73));
            ++frames;
        }
        QVERIFY2(frames > 1, qPrintable(reader.errorString()));

        const QJsonArray picture = server.result(QStringLiteral("ResimVer5"), {1});
        QVERIFY(QImage::fromData(streamBytes(picture), "JPEG").width() > 0);
        // An unknown item picture gives length 0.
        QCOMPARE(server.result(QStringLiteral("ResimVer5"), {999999}).at(0).toInt(), 0);

        // The ticker is HTML with links, bullet entities and colour attributes.
        const QString ticker = server.result(QStringLiteral("KayanYaziGetir"), {}).at(0).toString();
        QVERIFY(ticker.contains(QStringLiteral("<A HREF=")) &&
                ticker.contains(QStringLiteral("&bull;")) &&
                ticker.contains(QStringLiteral("COLOR=")));
        QVERIFY(table(QStringLiteral("DuyuruVer"), {}).rows > 0);
        const DbxTableView badges = table(QStringLiteral("BalonGetir"), {recordJson(dealer)});
        // One row of five columns, with type code 7 on the fifth.
        QCOMPARE(badges.rows, 1);
        QCOMPARE(badges.columns.size(), 5);
        QCOMPARE(badges.types.at(4), 7);
        QVERIFY(table(QStringLiteral("YenilerVer2"), {dealer.CARINO}).rows > 0);
        const DbxTableView camp = table(QStringLiteral("KampanyaliVer2"), {dealer.CARINO, 3});
        QVERIFY(camp.rows > 0 && camp.has(QStringLiteral("ESKIFIYAT")));
        // The dealer's own type decides, not the one it sends: type 4 sees no campaign prices.
        QCOMPARE(table(QStringLiteral("KampanyaliVer2"), {dealer.CARINO, 4}).rows, camp.rows);
        // The seeded type 4 dealer, logged in with its own credentials, sees no campaign prices
        // even when it sends type 3.
        const TSonucBilgisi type4 = login(QStringLiteral("BAYI4-PC-0001"));
        QCOMPARE(
            table(QStringLiteral("KampanyaliVer2"), {type4.CARINO, 3}, Credentials::of(type4)).rows,
            0);
        QCOMPARE(table(QStringLiteral("TeslimVer"), {}).columns.size(), 2);
        QCOMPARE(table(QStringLiteral("KargoVer"), {}).columns.size(), 2);
    }

    // Plain GET pages of the web site. A missing or non-numeric picture id and an unknown page
    // give 404.
    void webSite()
    {
        const HttpAnswer pic = server.get(QStringLiteral("/resimgoster.ashx?id=1"));
        QCOMPARE(pic.status, 200);
        QCOMPARE(pic.contentType, QByteArray("image/jpeg"));
        QCOMPARE(server.get(QStringLiteral("/resimgoster.ashx?id=999999")).status, 404);
        QCOMPARE(server.get(QStringLiteral("/resimgoster.ashx?id=abc")).status, 404);

        const HttpAnswer form = server.get(
            QStringLiteral("/formmailgonder.aspx?carino=0&kullanici=%20&id=AB%3Cscript%3E"));
        QCOMPARE(form.status, 200);
        QVERIFY(form.body.contains("AB&lt;script&gt;"));
        QVERIFY(!form.body.contains("AB<script>"));
        const HttpAnswer pay = server.get(QStringLiteral(
            "/vezneform.html?carino=1&sube=MERKEZ&firmasi=%C3%96ZKAN%20OTO&bakiye=1234.50"));
        QCOMPARE(pay.status, 200);
        // The percent-encoded UTF-8 firm name must come back decoded, and the balance must come
        // back as given.
        QVERIFY(QString::fromUtf8(pay.body).contains(QStringLiteral("ÖZKAN OTO")));
        QVERIFY(pay.body.contains("1234.50"));
        QCOMPARE(server.get(QStringLiteral("/normalmailgonder.aspx?carino=1&kullanici=DEMO&id=X"))
                     .status,
                 200);
        const HttpAnswer setup = server.get(QStringLiteral("/exe/DoravaSetup.exe"));
        QCOMPARE(setup.status, 200);
        QVERIFY(setup.body.size() > 0);
        QCOMPARE(server.get(QStringLiteral("/yok.html")).status, 404);
    }

    void faultsOnDemand()
    {
        // Sets a fault through the control endpoint: the operation, the mode, a message with
        // Turkish letters, how many calls it affects and a delay. It returns only the HTTP status
        // of that request.
        auto fault = [&](const QString &op, const QString &mode, int times = 1, int delayMs = 0) {
            return server
                .control(QStringLiteral("fault"),
                         {{QStringLiteral("operation"), op},
                          {QStringLiteral("mode"), mode},
                          {QStringLiteral("message"), QStringLiteral("Deneme hatası ğü")},
                          {QStringLiteral("times"), times},
                          {QStringLiteral("delayMs"), delayMs}})
                .status;
        };
        QCOMPARE(fault(QStringLiteral("TeslimVer"), QStringLiteral("error")), 200);
        HttpAnswer a = server.call(QStringLiteral("TeslimVer"), {});
        QCOMPARE(a.status, 500);
        QCOMPARE(a.json().value(QStringLiteral("error")).toString(),
                 QStringLiteral("Deneme hatası ğü"));
        // times 1: the fault is spent on one call, and the next call is normal again.
        QCOMPARE(server.call(QStringLiteral("TeslimVer"), {}).status, 200); // once only

        QCOMPARE(fault(QStringLiteral("TusSonuclariVer"), QStringLiteral("null")), 200);
        QVERIFY(
            server.result(QStringLiteral("TusSonuclariVer"), {QJsonValue::Null}).at(0).isNull());

        QCOMPARE(fault(QStringLiteral("BannerResimVer"), QStringLiteral("length")), 200);
        const QJsonArray wrong = server.result(QStringLiteral("BannerResimVer"), {});
        // In length mode the declared length no longer matches the bytes sent. TeslimVer returns
        // no stream, so that mode is refused for it with 400.
        QVERIFY(qint64(wrong.at(0).toDouble()) != wrong.at(1).toArray().size());
        QCOMPARE(fault(QStringLiteral("TeslimVer"), QStringLiteral("length")), 400);

        QCOMPARE(fault(QStringLiteral("DuyuruVer"), QStringLiteral("malformed")), 200);
        a = server.call(QStringLiteral("DuyuruVer"), {});
        // In malformed mode the status stays 200 but the body is not valid JSON.
        QCOMPARE(a.status, 200);
        QJsonParseError err;
        QJsonDocument::fromJson(a.body, &err);
        QVERIFY(err.error != QJsonParseError::NoError);

        QCOMPARE(
            server.control(QStringLiteral("handshake"), {{QStringLiteral("refuse"), true}}).status,
            200);
        // After refusing the handshake, the handshake answers 503.
        QCOMPARE(server.get(QStringLiteral("/datasnap/rest/DSAdmin/GetPlatformName/")).status, 503);

        QCOMPARE(server
                     .control(QStringLiteral("login"),
                              {{QStringLiteral("Varmi"), false}, {QStringLiteral("Version"), 13}})
                     .status,
                 200);
        const TSonucBilgisi forced = login(kMachine);
        QVERIFY(!forced.Varmi);
        // The forced login answer replaces the real one: no record and Version 13.
        QCOMPARE(forced.Version, 13);

        // The reset clears the handshake refusal and the forced login, so later tests see the
        // normal server again. A fault on an operation that does not exist is refused with 400.
        QCOMPARE(server.control(QStringLiteral("reset"), {}).status, 200);
        QCOMPARE(server.get(QStringLiteral("/datasnap/rest/DSAdmin/GetPlatformName/")).status, 200);
        QVERIFY(login(kMachine).Varmi);
        QCOMPARE(server
                     .control(QStringLiteral("fault"),
                              {{QStringLiteral("operation"), QStringLiteral("Yok")},
                               {QStringLiteral("mode"), QStringLiteral("error")}})
                     .status,
                 400);
    }

    void clientLeavingBeforeADelayedAnswer()
    {
        QCOMPARE(server
                     .control(QStringLiteral("fault"),
                              {{QStringLiteral("operation"), QStringLiteral("TeslimVer")},
                               {QStringLiteral("mode"), QStringLiteral("delay")},
                               {QStringLiteral("delayMs"), 500},
                               {QStringLiteral("times"), 1}})
                     .status,
                 200);
        {
            // A read timeout of 0 s 100000 µs (100 ms) is far below the 500 ms delay, so the Post
            // must fail. The block's end destroys the client and closes its socket while the
            // server is still waiting.
            httplib::Client impatient("127.0.0.1", server.port());
            impatient.set_read_timeout(0, 100000);
            QVERIFY(!impatient.Post("/datasnap/rest/TServerMethods1/%22TeslimVer%22/",
                                    "{\"_parameters\":[]}", "application/json"));
        }
        // The late answer has gone out, to a socket that is gone.
        QCOMPARE(server.control(QStringLiteral("idle"), {}).status, 200);
        // After the server writes to the closed socket, it must still answer the next call
        // normally.
        QCOMPARE(server.call(QStringLiteral("TeslimVer"), {}).status, 200);
    }

    void delayedAnswerDoesNotHoldUpOthers()
    {
        QCOMPARE(server
                     .control(QStringLiteral("fault"),
                              {{QStringLiteral("operation"), QStringLiteral("KayanYaziGetir")},
                               {QStringLiteral("mode"), QStringLiteral("delay")},
                               {QStringLiteral("delayMs"), 1500},
                               {QStringLiteral("times"), 1}})
                     .status,
                 200);
        std::atomic<qint64> slowMs{0};
        std::atomic<bool> slowDone{false};
        // The slow call records how long it took, or -1 if it did not succeed. slowDone shows
        // whether it has finished.
        std::thread slow([&] {
            QElapsedTimer t;
            t.start();
            const HttpAnswer a = server.call(QStringLiteral("KayanYaziGetir"), {});
            slowMs = a.status == 200 ? t.elapsed() : -1;
            slowDone = true;
        });
        // The 100 ms head start lets the slow call reach the server before the others.
        QThread::msleep(100);
        // Meanwhile several clients at once, as the client does at start-up.
        std::atomic<int> ok{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < 8; ++i) {
            // Eight keep-alive clients with the dealer's credentials make three calls each. Odd
            // clients call TeslimVer and even ones SepetVer2 for account 1, and a client counts
            // only if all three calls gave 200.
            clients.emplace_back([&, i] {
                httplib::Client cli("127.0.0.1", server.port());
                cli.set_keep_alive(true);
                cli.set_basic_auth(dealer.ADI.toStdString(), dealer.SIFRE.toStdString());
                bool all = true;
                for (int k = 0; k < 3; ++k) {
                    const std::string body =
                        i % 2 ? "{\"_parameters\":[]}" : "{\"_parameters\":[1]}";
                    const char *path = i % 2 ? "/datasnap/rest/TServerMethods1/%22TeslimVer%22/"
                                             : "/datasnap/rest/TServerMethods1/%22SepetVer2%22/";
                    auto res = cli.Post(path, body, "application/json");
                    all = all && res && res->status == 200;
                }
                if (all)
                    ++ok;
            });
        }
        for (std::thread &t : clients)
            t.join();
        // Read after all clients have joined but before the slow call is joined. It is true only
        // if all eight finished while the delayed answer was still pending.
        const bool othersFirst = !slowDone;
        slow.join();
        QCOMPARE(ok.load(), 8);
        QVERIFY(othersFirst);
        // 1400 rather than 1500 leaves slack for timer granularity while still proving the delay
        // was applied.
        QVERIFY2(slowMs >= 1400, qPrintable(QString::number(slowMs)));
    }
};

// Supplies main(), which creates the Qt application object and runs the test slots.
QTEST_MAIN(TestDemoServer)
#include "test_demoserver.moc"
