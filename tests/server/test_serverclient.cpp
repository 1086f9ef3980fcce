// The demo server driven through the client's own remote layer (RemoteConnection and
// TServerMethods1Client), the way the windows call it: every answer must read back cleanly, and
// every fault the control routes produce must reach the caller as the right kind of error.

#include "tests/support/serverprocess.h"

#include "remote/akisal.h"
#include "remote/codec.h"
#include "remote/connection.h"
#include "remote/remoteerror.h"
#include "remote/servermethods.h"

#include <QDate>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace dorava;
using dorava::test::ServerProcess;

namespace {

// Runs one demo server for the whole suite, started with an enrolled machine, user and password,
// and builds one RemoteConnection to it in initTestCase. Each slot reopens that connection through
// open() and wraps it in a TServerMethods1Client, the way the client windows do. The slots share
// the session record filled from the first slot's BuyukGetir answer, so loginSearchBasketAndOrder
// must run before the others read session.CARINO or session.Sirano; QtTest runs private slots in
// the order they are declared. The fault, login, handshake and idle routes of the server's control
// interface change its behaviour, and reset restores it.
const QString kMachine = QStringLiteral("CLIENT-PC-7");

QVariant cell(const LocalDataset &ds, const char *field, int row)
{
    const int f = ds.fieldIndex(QString::fromLatin1(field));
    return f < 0 ? QVariant() : ds.value(row, f);
}

// Today as a count of days since 30 December 1899, the form passed below as report date bounds;
// for example 31 December 1899 gives 1 and 1 January 1900 gives 2.
double today()
{
    return double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

} // namespace

class TestServerClient : public QObject {
    Q_OBJECT

private:
    // Started once in initTestCase and shared by every slot; control calls made in one slot stay
    // in effect until the server is told otherwise.
    ServerProcess server;
    // Built in initTestCase, once the server has started and its port is known.
    std::unique_ptr<RemoteConnection> connection;
    // Empty until loginSearchBasketAndOrder copies the BuyukGetir answer into it; every later slot
    // takes its account number and Sirano from here.
    TSonucBilgisi session;

    // Closes before opening so each slot begins with its own Open, whatever state the previous
    // slot left the shared connection in.
    RemoteConnection &open()
    {
        connection->Close();
        connection->Open();
        return *connection;
    }

private slots:
    // The enrolled machine, user and password passed here are the values loginSearchBasketAndOrder
    // expects BuyukGetir to report back.
    void initTestCase()
    {
        // Receives the reason when the server fails to start, shown by QVERIFY2.
        QString error;
        QVERIFY2(
            server.start({QStringLiteral("--items"), QStringLiteral("300"),
                          QStringLiteral("--enroll"), kMachine, QStringLiteral("--user"),
                          QStringLiteral("ISTEMCI"), QStringLiteral("--password"),
                          QStringLiteral("9999"), QStringLiteral("--type"), QStringLiteral("3")},
                         &error),
            qPrintable(error));
        // Loopback at the port the server reported, with the same user and password it was started
        // with; 5 s to connect and 30 s for each call.
        ConnectionSettings settings;
        settings.HostName = QStringLiteral("127.0.0.1");
        settings.Port = server.port();
        settings.ConnectTimeout = 5000;
        settings.CommunicationTimeout = 30000;
        settings.UserName = QStringLiteral("ISTEMCI");
        settings.Password = QStringLiteral("9999");
        connection = std::make_unique<RemoteConnection>(settings);
    }

    // Walks one order from start to finish on a single connection: login record, search, basket
    // edits, order, then the order's lines and footer, each step using values read from the step
    // before.
    void loginSearchBasketAndOrder()
    {
        TServerMethods1Client c(open());
        // After Open, the connection must report a non-empty platform name.
        QVERIFY(!connection->PlatformName().isEmpty());
        // The answer is an optional: nullopt or a record whose Varmi is false would mean the
        // machine is not known, and the rest of the suite cannot run.
        const std::optional<TSonucBilgisi> login = c.BuyukGetir(kMachine);
        QVERIFY(login && login->Varmi);
        // Copied into the member so the later slots work on the same account.
        session.Kopyala(*login);
        QCOMPARE(session.ADI, QStringLiteral("ISTEMCI"));
        QCOMPARE(session.SIFRE, QStringLiteral("9999"));
        QCOMPARE(session.Version, 12);
        QVERIFY(session.CARINO > 0);

        // Each call that takes the session is given KopyaVer(session) rather than the member
        // itself.
        const DatasetResult stock = c.StokAraGetir(QStringLiteral("FREN"), KopyaVer(session));
        QVERIFY(stock->RecordCount() > 0);
        QVERIFY(stock->fieldIndex(u"IND1") >= 0);
        // The first search row supplies the item, price, VAT and discount columns for the basket
        // line below.
        const int stokno = cell(*stock, "STOK_STOKNO", 0).toInt();

        // Empties the basket first so the counts that follow (two lines, then one after the order)
        // depend only on this slot's additions; 1 is the success answer.
        QCOMPARE(c.SepetHepsiniSil(KopyaVer(session)), 1);
        // Adds the first search row with quantity 2, passing its own price, VAT and four discount
        // values so the net amount can be recomputed below.
        QCOMPARE(
            c.SepetEkle2(KopyaVer(session), session.CARINO, stokno,
                         cell(*stock, "BARKOD", 0).toString(), cell(*stock, "ADI", 0).toString(), 2,
                         cell(*stock, "KDV", 0).toDouble(), cell(*stock, "FIYAT", 0).toDouble(),
                         cell(*stock, "IND1", 0).toDouble(), session.Sirano,
                         cell(*stock, "K", 0).toInt(), cell(*stock, "IND2", 0).toDouble(),
                         cell(*stock, "IND3", 0).toDouble(), cell(*stock, "IND4", 0).toDouble()),
            1);
        // A second line for item stokno + 1, with no barcode or name, quantity 1, 20 in the VAT
        // position and zero price and discounts.
        QCOMPARE(c.SepetEkle2(KopyaVer(session), session.CARINO, stokno + 1, QString(), QString(),
                              1, 20, 0, 0, session.Sirano, 0, 0, 0, 0),
                 1);
        // Both lines must be listed, in the order they were added, since row 0 is read as the
        // first line.
        DatasetResult basket = c.SepetVer2(session.CARINO);
        QCOMPARE(basket->RecordCount(), 2);
        // The line's net amount: price x quantity after the four discounts, then rounded.
        double net = cell(*stock, "FIYAT", 0).toDouble() * 2;
        // The discounts compound, each applied to what is left after the previous one: price 100
        // and quantity 2 give 200, then discounts of 10 and 5 give 200 − 20 = 180 and 180 − 9 =
        // 171.
        for (const char *f : {"IND1", "IND2", "IND3", "IND4"})
            net -= net * cell(*stock, f, 0).toDouble() / 100;
        // A difference under 0.0051 accepts rounding to cents, at most 0.005 off, with a little
        // room for floating-point error.
        QVERIFY(std::abs(cell(*basket, "NETTUTAR", 0).toDouble() - net) < 0.0051);
        // The SIRANO values name each basket line for the update, selection and delete calls
        // below.
        const int first = cell(*basket, "SIRANO", 0).toInt();
        const int second = cell(*basket, "SIRANO", 1).toInt();
        // Raises the first line to quantity 4; the order's detail row later must show exactly this
        // quantity.
        QCOMPARE(c.SepetGuncelle2(KopyaVer(session), session.CARINO, 0, QString(), QString(), 4, 20,
                                  0, 0, session.Sirano, first, 0, 0, 0),
                 1);
        // With the second line's selection set to 0, only the first line is ordered: the basket
        // afterwards holds just the second line. A selection value of 7 is refused with a
        // ServerError.
        c.SepetSecimGuncelle(second, 0);
        QVERIFY_THROWS_EXCEPTION(ServerError, c.SepetSecimGuncelle(second, 7));

        // The delivery list needs at least two rows because row 1 is used for the order.
        const DatasetResult teslim = c.TeslimVer();
        const DatasetResult kargo = c.KargoVer();
        QVERIFY(teslim->RecordCount() > 1 && kargo->RecordCount() > 0);
        // The first column of the first cargo row is the type passed both to KargolarVer and to
        // the order.
        const int kargoTur = int(kargo->integer(0, 0));
        const DatasetResult firms = c.KargolarVer(kargoTur);
        QVERIFY(firms->RecordCount() > 0);
        // The note sent here must come back unchanged in the order footer read below.
        QVERIFY(c.SiparisKaydet(KopyaVer(session), session.CARINO, int(teslim->integer(1, 0)),
                                kargoTur, QStringLiteral("İstemci notu"), session.Sirano,
                                int(cell(*firms, "SIRANO", 0).toInt())));
        basket = c.SepetVer2(session.CARINO);
        QCOMPARE(basket->RecordCount(), 1);
        QCOMPARE(cell(*basket, "SIRANO", 0).toInt(), second);

        // Row 0 is taken as the order just placed; it must have a single line with quantity 4 from
        // the update.
        const DatasetResult orders = c.OncekiSiparisler(session.CARINO);
        const int idno = cell(*orders, "IDNO", 0).toInt();
        const DatasetResult lines = c.SiparisAyrintisi2(session.CARINO, idno);
        QCOMPARE(lines->RecordCount(), 1);
        QCOMPARE(cell(*lines, "MIKTAR", 0).toDouble(), 4.0);
        const std::optional<TSiparisDipAyrinti> footer = c.SiparisAytintisiDip(0, idno);
        QVERIFY(footer);
        QCOMPARE(footer->SizinMesaj, QStringLiteral("İstemci notu"));
        // Deletes the line left in the basket by the order; 1 is the success answer.
        QCOMPARE(c.SepetSatirSil(KopyaVer(session), second, QStringLiteral("x")), 1);
    }

    // Scans the account statement for the first invoice row and the first receipt row with a
    // card-payment record, checks each document kind once, and requires both to be found.
    void statementDocumentsAndReceipts()
    {
        TServerMethods1Client c(open());
        const DatasetResult e = c.CariEkstreVer(session.CARINO);
        for (const char *f : {"BORC", "ALACAK", "BAKIYE", "D", "TURADI", "IDNO"})
            QVERIFY2(e->fieldIndex(QString::fromLatin1(f)) >= 0, f);
        // Flags so each kind is checked only once, however many statement rows match it.
        bool invoice = false, receipt = false;
        for (int row = 0; row < e->RecordCount(); ++row) {
            const QString type = cell(*e, "TURADI", row).toString();
            const int id = cell(*e, "IDNO", row).toInt();
            // Any type text containing "Fatura" counts as an invoice, while a receipt must equal
            // "Tahsilat" exactly.
            if (!invoice && type.contains(QStringLiteral("Fatura"))) {
                QVERIFY(c.FaturaGetir(session.CARINO, id)->RecordCount() > 0);
                // Exactly one footer row per invoice.
                QCOMPARE(c.FaturaAltGetir(id)->RecordCount(), 1);
                invoice = true;
            }
            if (!receipt && type == QStringLiteral("Tahsilat")) {
                QCOMPARE(c.Tahsilat(id)->RecordCount(), 1);
                // A value of 0 or less means this payment has no card-payment record, so the loop
                // moves on to the next receipt row.
                const int sirano = c.SanalposSiranoVer(id);
                if (sirano > 0) {
                    qint64 boy = 0;
                    // boy receives the stream's announced length, and AkisAl must read it into
                    // bytes.
                    ByteStream pdf = c.SAnalPosPdfVer(sirano, boy);
                    QByteArray bytes;
                    QVERIFY(AkisAl(pdf, boy, bytes));
                    // The bytes must begin with the PDF file signature.
                    QVERIFY(bytes.startsWith("%PDF"));
                    receipt = true;
                }
            }
        }
        QVERIFY(invoice && receipt);
        // The account state text must not be empty.
        QVERIFY(!c.CariDurumVer(session.CARINO).isEmpty());
    }

    // Back orders, reports, the ticker, banner and picture streams and the listing calls, all on
    // the account from the first slot.
    void backOrdersReportsAndFeeds()
    {
        TServerMethods1Client c(open());
        const DatasetResult b = c.BakiyelerVer2(session.CARINO);
        QVERIFY(b->RecordCount() > 0);
        // The first back-order row gives the line and stock-movement numbers for the three change
        // calls.
        const int line = cell(*b, "SIRANO", 0).toInt();
        const int move = cell(*b, "STOKHAR_NO", 0).toInt();
        // The first two changes answer 1 while the price change, with the same arguments plus 5
        // and 5, answers 0.
        QCOMPARE(c.BakiyeDegistir(KopyaVer(session), 0, line, move, 1, 1, QString()), 1);
        QCOMPARE(c.BakiyeDuzenle(KopyaVer(session), 0, line, move, 1, 1, QString()), 1);
        QCOMPARE(c.BakiyeFiyatDegistir(KopyaVer(session), 0, line, move, 1, 1, QString(), 5, 5), 0);
        QVERIFY(c.TumSiparislerVer(session.CARINO, 0)->RecordCount() > 0);

        qint64 size = 0;
        // A report over the last 300 days up to today, as day numbers; size receives the stream's
        // length for AkisAl.
        ByteStream report = c.RaporGetir(7, 7, session.Sirano, session.CARINO, QStringLiteral("."),
                                         today() - 300, today(), size);
        QByteArray pdf;
        QVERIFY(AkisAl(report, size, pdf));
        // The same 300-day range must produce at least one row in each of the two report listings.
        QVERIFY(c.RaporAlinanSiparisler(KopyaVer(session), today() - 300, today())->RecordCount() >
                0);
        QVERIFY(
            c.RaporEnCokSatilanStoklar(KopyaVer(session), today() - 300, today())->RecordCount() >
            0);
        // An empty search string yields exactly one row.
        QVERIFY(c.CariAra(KopyaVer(session), QString())->RecordCount() == 1);
        // Given a new record from TSonucBilgisi::Create() rather than the session, the result must
        // still be true; the null fault in the next slot makes it false.
        QVERIFY(c.TusSonuclariVer(std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create())));

        QVERIFY(!c.KayanYaziGetir().trimmed().isEmpty());
        // size is reused: each stream call overwrites it with its own stream's length.
        ByteStream banner = c.BannerResimVer(size);
        QByteArray gif;
        QVERIFY(AkisAl(banner, size, gif));
        // The banner must begin with the GIF89a signature.
        QVERIFY(gif.startsWith("GIF89a"));
        // The balloon dataset has exactly five fields.
        QCOMPARE(c.BalonGetir(KopyaVer(session))->fieldCount(), 5);
        QVERIFY(c.DuyuruVer()->RecordCount() > 0);
        QVERIFY(c.YenilerVer2(session.CARINO)->RecordCount() > 0);
        // The customer type comes from the login record.
        QVERIFY(c.KampanyaliVer2(session.CARINO, session.MusteriTipi)->RecordCount() > 0);
        // Only that picture 1 reads in full is checked; its bytes are not inspected.
        ByteStream picture = c.ResimVer5(1, size);
        QByteArray jpeg;
        QVERIFY(AkisAl(picture, size, jpeg));
    }

    // Each fault kind the control route offers must reach the caller as its own outcome: a
    // ServerError with the configured message, a ProtocolError, a false result, or a stream that
    // fails to read.
    void faultsReachTheCallerAsErrors()
    {
        // Sets a fault on one operation for one call only (times 1), so each fault is used up by
        // the single call that follows it; the control route must answer 200.
        auto fault = [&](const char *op, const char *mode) {
            QCOMPARE(
                server
                    .control(QStringLiteral("fault"),
                             {{QStringLiteral("operation"), QLatin1String(op)},
                              {QStringLiteral("mode"), QLatin1String(mode)},
                              {QStringLiteral("message"), QStringLiteral("Stok servisi kapalı")},
                              {QStringLiteral("times"), 1}})
                    .status,
                200);
        };
        TServerMethods1Client c(open());
        // The error mode carries the configured message back as the ServerError's text.
        fault("StokAraGetir", "error");
        try {
            c.StokAraGetir(QStringLiteral("FREN"), KopyaVer(session));
            QFAIL("no error");
        } catch (const ServerError &e) {
            QCOMPARE(e.message(), QStringLiteral("Stok servisi kapalı"));
        }
        // A malformed answer must raise ProtocolError rather than a server or connection error.
        fault("DuyuruVer", "malformed");
        QVERIFY_THROWS_EXCEPTION(ProtocolError, c.DuyuruVer());
        // The null mode gives an empty result, not an exception.
        fault("TusSonuclariVer", "null");
        QVERIFY(!c.TusSonuclariVer(KopyaVer(session)));
        // The length fault lets the call return, but AkisAl then reports failure for the announced
        // size.
        fault("BannerResimVer", "length");
        qint64 size = 0;
        ByteStream banner = c.BannerResimVer(size);
        QByteArray gif;
        QVERIFY(!AkisAl(banner, size, gif));

        // Makes the login answer carry AKTIF 0; the reset below brings back AKTIF 1.
        QCOMPARE(server.control(QStringLiteral("login"), {{QStringLiteral("AKTIF"), 0}}).status,
                 200);
        QCOMPARE(c.BuyukGetir(kMachine)->AKTIF, 0);
        // Refused handshakes show up as ConnectionError on Open; Close first so that Open really
        // performs a new handshake.
        QCOMPARE(
            server.control(QStringLiteral("handshake"), {{QStringLiteral("refuse"), true}}).status,
            200);
        connection->Close();
        QVERIFY_THROWS_EXCEPTION(ConnectionError, connection->Open());
        // Reset undoes the login and handshake changes, so a fresh open succeeds and the login
        // reports AKTIF 1 again.
        QCOMPARE(server.control(QStringLiteral("reset"), {}).status, 200);
        TServerMethods1Client again(open());
        QCOMPARE(again.BuyukGetir(kMachine)->AKTIF, 1);
    }

    // The login lookup needs no credentials; every other call does, and a wrong password is
    // the server's refusal, not a connection problem.
    void credentialsGoWithEveryCallButTheLogin()
    {
        // The test depends on Params being read at each call: the edits below change the
        // credentials of the next call without reopening the connection.
        RemoteConnection anonymous(connection->Params);
        anonymous.Params.UserName.clear();
        anonymous.Open();
        TServerMethods1Client c(anonymous);
        // BuyukGetir succeeds with no user name set.
        QVERIFY(c.BuyukGetir(kMachine)->Varmi);
        try {
            // Without a user name, any other call is refused with this exact message.
            c.SepetVer2(session.CARINO);
            QFAIL("no error");
        } catch (const ServerError &e) {
            QCOMPARE(e.message(), QStringLiteral("Kimlik doğrulanamadı"));
        }
        anonymous.Params.UserName = QStringLiteral("ISTEMCI");
        anonymous.Params.Password = QStringLiteral("yanlış");
        // A wrong password is also a ServerError, not a connection error.
        QVERIFY_THROWS_EXCEPTION(ServerError, c.SepetVer2(session.CARINO));
        anonymous.Params.Password = QStringLiteral("9999");
        // With the right password the same client, unopened again, is answered.
        QVERIFY(c.SepetVer2(session.CARINO));
        // Another account than the user's own.
        QVERIFY_THROWS_EXCEPTION(ServerError, c.SepetVer2(session.CARINO + 3));
    }

    // An order that the server carries out after the client has stopped waiting: a time-out,
    // not "could not connect", and the order is there when the user checks.
    void noAnswerInTimeIsNotAConnectionError()
    {
        // A basket line is added, then the order is saved on a separate connection whose answer is
        // delayed past its call budget; the order must still be saved.
        TServerMethods1Client c(open());
        const DatasetResult stock = c.StokAraGetir(QStringLiteral("FREN"), KopyaVer(session));
        // Puts one line in the basket so the delayed SiparisKaydet below has a line to order.
        QCOMPARE(c.SepetEkle2(KopyaVer(session), session.CARINO,
                              cell(*stock, "STOK_STOKNO", 0).toInt(), QString(), QString(), 1, 20,
                              0, 0, session.Sirano, 0, 0, 0, 0),
                 1);
        // The order count before, which must be one higher once the server has finished.
        const int ordersBefore = c.OncekiSiparisler(session.CARINO)->RecordCount();
        // First rows of the delivery, cargo and firm lists supply the order's arguments.
        const int teslim = int(c.TeslimVer()->integer(0, 0));
        const int kargo = int(c.KargoVer()->integer(0, 0));
        const int firma = cell(*c.KargolarVer(kargo), "SIRANO", 0).toInt();
        // A one-off 1500 ms delay on SiparisKaydet, three times the 500 ms budget set below.
        QCOMPARE(server
                     .control(QStringLiteral("fault"),
                              {{QStringLiteral("operation"), QStringLiteral("SiparisKaydet")},
                               {QStringLiteral("mode"), QStringLiteral("delay")},
                               {QStringLiteral("delayMs"), 1500},
                               {QStringLiteral("times"), 1}})
                     .status,
                 200);
        // The short budget is the call's own: the handshake before it keeps the ordinary one,
        // so a handshake slower than the call's budget (a busy machine) still opens.
        QCOMPARE(
            server.control(QStringLiteral("handshake"), {{QStringLiteral("delayMs"), 800}}).status,
            200);
        // Opened while each handshake is delayed 800 ms, still with the 30 s call time-out copied
        // from the shared settings, so Open must not throw.
        RemoteConnection impatient(connection->Params);
        QVERIFY_THROWS_NO_EXCEPTION(impatient.Open());
        // Clears the handshake delay for the connections opened later.
        QCOMPARE(server.control(QStringLiteral("handshake"), {}).status, 200);
        // Set only after Open: 800 ms would exceed this 500 ms budget, so a handshake held to it
        // would have failed.
        impatient.Params.CommunicationTimeout = 500;
        TServerMethods1Client hurried(impatient);
        try {
            hurried.SiparisKaydet(KopyaVer(session), session.CARINO, teslim, kargo,
                                  QStringLiteral("acele"), session.Sirano, firma);
            QFAIL("no error");
        } catch (const TimeoutError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("yanıt gelmedi")),
                     qPrintable(e.message()));
        } catch (const RemoteError &e) {
            QFAIL(qPrintable(QStringLiteral("not a time-out: ") + e.message()));
        }
        // After the time-out the connection reports itself not connected.
        QVERIFY(!impatient.Connected());
        // The user looks once the server has carried the order out, however long that takes.
        QCOMPARE(server.control(QStringLiteral("idle"), {}).status, 200);
        // A fresh open of the shared connection, not the timed-out one.
        TServerMethods1Client again(open());
        QCOMPARE(again.OncekiSiparisler(session.CARINO)->RecordCount(), ordersBefore + 1);

        // A refused connection stays a connection error.
        QTcpServer probe;
        // Listening on a loopback port and closing it again gives a port that was just free, so
        // the Open below meets a refused connection.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        RemoteConnection nowhere(connection->Params);
        nowhere.Params.Port = probe.serverPort();
        probe.close();
        QVERIFY_THROWS_EXCEPTION(ConnectionError, nowhere.Open());
    }

    // The client asks for compressed answers and the server compresses a search's (see
    // test_serverlimits): the rows read are those of the plain answer another client gets.
    void compressedAnswersReadLikePlainOnes()
    {
        // The client's own answer is compared field by field with a plain answer fetched without
        // the client layer and decoded by the same codec.
        TServerMethods1Client c(open());
        const DatasetResult viaClient = c.StokAraGetir(QStringLiteral("A"), KopyaVer(session));
        // A direct call with the session record and its credentials, read as received.
        const test::HttpAnswer plain = server.call(QStringLiteral("StokAraGetir"),
                                                   {QStringLiteral("A"), test::recordJson(session)},
                                                   test::Credentials::of(session));
        QCOMPARE(plain.status, 200);
        // Over 20000 bytes, large enough that the server compresses it for a client that asks.
        QVERIFY(plain.body.size() > 20000);
        // Decodes the plain body with empty headers and takes the last decoded value as the
        // dataset; std::get throws if that value holds another alternative.
        const DatasetResult expected = std::move(std::get<std::unique_ptr<LocalDataset>>(
            decodeAnswer(operation("StokAraGetir"), plain.status, {}, plain.body).back()));
        QCOMPARE(viaClient->RecordCount(), expected->RecordCount());
        QCOMPARE(viaClient->fieldCount(), expected->fieldCount());
        // Cell-by-cell equality, row by row, catches any shift of rows or fields as well as
        // changed values.
        for (int row = 0; row < expected->RecordCount(); ++row)
            for (int field = 0; field < expected->fieldCount(); ++field)
                QCOMPARE(viaClient->value(row, field), expected->value(row, field));
    }

    // https with a certificate authority made for the test: trusted through CAFile, refused
    // with a clear text without it, and a plain http client gets no answer from a TLS server.
    void encryptedConnection()
    {
        // Certificate files live in a temporary directory that is removed when it goes out of
        // scope.
        QTemporaryDir dir;
        // True only when openssl exits normally with code 0 within 20 s.
        auto openssl = [&](const QStringList &args) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral("openssl"), args);
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
                   p.exitCode() == 0;
        };
        QFile ext(dir.filePath(QStringLiteral("ext.cnf")));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        ext.close();
        // Shared key options: a new P-256 EC key written without a passphrase (-nodes).
        const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"),
                             QStringLiteral("-nodes")};
        // A self-signed authority valid for two days.
        QVERIFY(openssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                    "/CN=Dorava Test CA"}));
        // A signing request for CN=localhost with its own key.
        QVERIFY(openssl(
            QStringList{"req"} + ec +
            QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"}));
        // Signs the request with the test authority, adding the extensions from ext.cnf.
        QVERIFY(openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile",
                         "ext.cnf"}));

        // A second server, over TLS with the new certificate and key.
        ServerProcess tls;
        QString error;
        QVERIFY2(
            tls.start({QStringLiteral("--items"), QStringLiteral("20"),
                       QStringLiteral("--tls-cert"), dir.filePath(QStringLiteral("server.pem")),
                       QStringLiteral("--tls-key"), dir.filePath(QStringLiteral("server.key"))},
                      &error),
            qPrintable(error));
        // Starts from the shared settings and changes only protocol, port, credentials and the
        // authority file.
        ConnectionSettings s = connection->Params;
        s.Protocol = QStringLiteral("https");
        s.Port = tls.port();
        s.UserName = QStringLiteral("DEMO");
        s.Password = QStringLiteral("1234");
        s.CAFile = dir.filePath(QStringLiteral("ca.pem"));
        // Both host names must pass certificate checking, and both a login call and a basket call
        // must be answered over TLS.
        for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
            s.HostName = host;
            RemoteConnection trusted(s);
            trusted.Open();
            TServerMethods1Client c(trusted);
            QVERIFY(c.BuyukGetir(QStringLiteral("DEMO-PC-0001"))->Varmi);
            QVERIFY(c.SepetVer2(1)->fieldCount() > 0);
        }

        s.CAFile.clear(); // the system's store does not know the test's authority
        // Without the authority file, Open must fail with a ConnectionError whose text reports the
        // untrusted certificate.
        RemoteConnection untrusted(s);
        try {
            untrusted.Open();
            QFAIL("an untrusted certificate was accepted");
        } catch (const ConnectionError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("sertifikasına güvenilmiyor")),
                     qPrintable(e.message()));
        }
        // The authority file is restored so the only remaining fault is plain http against the TLS
        // port; 2 s time-outs keep the failing Open short.
        s.CAFile = dir.filePath(QStringLiteral("ca.pem"));
        s.Protocol = QStringLiteral("http");
        s.ConnectTimeout = 2000;
        s.CommunicationTimeout = 2000;
        RemoteConnection plain(s);
        QVERIFY_THROWS_EXCEPTION(ConnectionError, plain.Open());
    }
};

// Expands to a main() that runs every private slot of TestServerClient in order.
QTEST_MAIN(TestServerClient)
#include "test_serverclient.moc"
