// dorava-call against the HTTP stub: arguments into requests, results onto stdout and into
// files, and the exit code of every kind of failure.
#include "session/marshal.h"
#include "tests/remote/stubserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace dorava;
using namespace dorava::test;

namespace {

// exitCode stays -1 when the tool did not exit normally, for example after a crash or after being
// killed on timeout.
struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(DORAVA_CALL_PATH), args);
    // After 60 s the tool is killed. Output is read either way and decoded as UTF-8.
    if (!p.waitForFinished(60000))
        p.kill();
    Run r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList hostArgs(const StubServer &stub)
{
    // These options can be placed anywhere in the argument list. optionsAnywhereOnTheCommandLine
    // relies on that.
    return {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
            QString::number(stub.port())};
}

// A three-column table answer. Its second row has a comma and quotes in ADI and a null FIYAT,
// which the text, CSV and XLS outputs must each handle.
const QByteArray kTable =
    R"({"result":[{"table":[["STOKNO",6,0,0,0,4,0,0,false,false,0,false,false],)"
    R"(["ADI",26,1,0,0,100,0,0,true,false,0,false,false],)"
    R"(["FIYAT",7,2,0,0,8,0,0,true,false,0,false,false]],)"
    R"("STOKNO":[101,2],"ADI":["YAĞ FİLTRESİ","Fren, \u0022ön\u0022"],"FIYAT":[245.5,null]}]})";

QJsonArray parametersOf(const StubRequest &r)
{
    // Returns an empty array when the body is not a JSON object or has no _parameters.
    return QJsonDocument::fromJson(r.body).object().value(QLatin1String("_parameters")).toArray();
}

} // namespace

// Declared so that StubReply can be a QTest data column.
Q_DECLARE_METATYPE(dorava::test::StubReply)

class TestDoravaCall : public QObject {
    Q_OBJECT
private slots:
    void exitCodesAndOutput_data();
    void exitCodesAndOutput();
    void argumentsAndSessionOnTheWire();
    void tableAsTextCsvAndXls();
    void streamWrittenOnlyWhenTheLengthAgrees();
    void checkReportsTheAttempts();
    void optionsAnywhereOnTheCommandLine_data();
    void optionsAnywhereOnTheCommandLine();
    void credentialsTimeoutAndHttps();
};

void TestDoravaCall::exitCodesAndOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<StubReply>("reply");
    QTest::addColumn<int>("exitCode");
    // These rows expect exit codes 0 for success, 2 for a bad command line, 4 for an error sent by
    // the server and 5 for an answer that cannot be read.
    QTest::addColumn<QString>("out"); // expected stdout (exact) or, for failures, part of stderr

    const StubReply none{200, R"({"result":[]})"};
    QTest::newRow("integer result")
        << QStringList{"SepetSayisi"} << StubReply{200, R"({"result":[42]})"} << 0 << "42\n";
    // A text result is printed as a JSON string, with its inner quotes escaped.
    QTest::newRow("text result as JSON")
        << QStringList{"CariDurumVer", "77"} << StubReply{200, R"({"result":["Borç \"120\""]})"}
        << 0 << "\"Borç \\\"120\\\"\"\n";
    QTest::newRow("boolean result")
        << QStringList{"SiparisKaydet", "1", "2", "3", "\"not\"", "5", "6"}
        << StubReply{200, R"({"result":[true]})"} << 0 << "true\n";
    QTest::newRow("absent object") << QStringList{"SiparisAytintisiDip", "1", "2"}
                                   << StubReply{200, R"({"result":[null]})"} << 0 << "null\n";
    // The expected line comes from marshal itself, so the test checks that an object is printed in
    // marshal's form, whatever that form is.
    QTest::newRow("object as JSON")
        << QStringList{"TusSonuclariVer"}
        << StubReply{200,
                     R"({"result":[{"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FAlindi":2}}]})"}
        << 0
        << QString::fromUtf8(marshal([] {
               TTusSonuclari t = TTusSonuclari::Create();
               t.Alindi = 2;
               return t;
           }())) +
               "\n";
    QTest::newRow("procedure") << QStringList{"SepetSecimGuncelle", "5", "1"} << none << 0 << "";
    QTest::newRow("server error") << QStringList{"SepetSayisi"}
                                  << StubReply{500, R"({"error":"Sepet kilitli"})"} << 4
                                  << "Sepet kilitli";
    // A text where an integer result is expected makes the answer unreadable, giving exit 5.
    QTest::newRow("protocol error")
        << QStringList{"SepetSayisi"} << StubReply{200, R"({"result":["x"]})"} << 5
        << "SepetSayisi işleminin yanıtı okunamadı";
    QTest::newRow("unknown operation")
        << QStringList{"SepetSay"} << none << 2 << "bilinmeyen işlem";
    QTest::newRow("too few arguments")
        << QStringList{"KargolarVer"} << none << 2 << "KargolarVer 1 argüman bekliyor, 0 verildi";
    // Text arguments must be given as JSON strings, so an unquoted FIL is refused before anything
    // is sent.
    QTest::newRow("text not in JSON form") << QStringList{"StokAraGetir", "FIL"} << none << 2
                                           << "kod parametresi için metin bekleniyordu";
    QTest::newRow("fraction for an integer") << QStringList{"KargolarVer", "1.5"} << none << 2
                                             << "gn parametresi için tamsayı bekleniyordu";
    QTest::newRow("text for a double")
        << QStringList{"RaporGetir", "1", "2", "3", "4", "\"x\"", "\"2024\"", "1"} << none << 2
        << "tarih1 parametresi için sayı bekleniyordu";
    // --out applies to stream results, so using it with a table operation is a command-line error.
    QTest::newRow("--out for a table")
        << QStringList{"--out", "x.pdf", "DuyuruVer"} << none << 2 << "--out";
}

void TestDoravaCall::exitCodesAndOutput()
{
    QFETCH(QStringList, args);
    QFETCH(StubReply, reply);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    StubServer stub;
    stub.enqueue(reply);
    const Run r = runTool(hostArgs(stub) + args);
    QCOMPARE(r.exitCode, exitCode);
    // On success stdout must match exactly; on failure stderr only has to contain the given text.
    if (exitCode == 0)
        QCOMPARE(r.out, out);
    else
        QVERIFY2(r.err.contains(out), qPrintable(r.err));
    // calls() leaves out the handshake, so this checks that no operation request was sent.
    if (exitCode == 2)
        QVERIFY(stub.calls().isEmpty()); // nothing is sent for a bad command line
}

void TestDoravaCall::argumentsAndSessionOnTheWire()
{
    StubServer stub;
    QTemporaryDir dir;
    TSonucBilgisi record = TSonucBilgisi::Create();
    record.CARINO = 4711;
    record.ADI = QStringLiteral("Şükrü");
    const QString sessionFile = dir.filePath(QStringLiteral("oturum.json"));
    QFile f(sessionFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(marshal(record));
    f.close();

    // The session file holds a marshalled TSonucBilgisi, which is sent as a parameter in place of
    // the default record.
    stub.enqueue(R"({"result":[7]})");
    const Run r =
        runTool(hostArgs(stub) + QStringList{"--session", sessionFile, "BakiyeFiyatDegistir", "1",
                                             "2", "3", "2.5", "-4", "\"BRK-ç\"", "99.75", "0"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("7\n"));
    const StubRequest req = stub.calls().at(0);
    // The operation name is sent inside quotes, which appear percent-encoded as %22.
    QCOMPARE(req.path, QByteArray("/datasnap/rest/TServerMethods1/%22BakiyeFiyatDegistir%22/"));
    // For this operation the record comes first, followed by the arguments in their given order.
    // "-4" is taken as an argument, not an option.
    QVERIFY(
        req.body.startsWith(QByteArray("{\"_parameters\":[" + marshal(record) + ",1,2,3,2.5,-4,")));
    const QJsonArray p = parametersOf(req);
    // 9 parameters: the record plus the eight command-line arguments.
    QCOMPARE(p.size(), 9);
    QCOMPARE(p.at(6).toString(), QStringLiteral("BRK-ç"));
    QCOMPARE(p.at(7).toDouble(), 99.75);

    // Without --session: a freshly created record.
    stub.clear();
    stub.enqueue(R"({"result":[0]})");
    QCOMPARE(runTool(hostArgs(stub) + QStringList{"SepetHepsiniSil"}).exitCode, 0);
    // Without --session, the sent record equals a freshly created TSonucBilgisi.
    QVERIFY(stub.calls().at(0).body.contains(marshal(TSonucBilgisi::Create())));

    // A session file that is no record is a usage error, and nothing is sent.
    QFile bad(dir.filePath(QStringLiteral("bozuk.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A valid object of another type is refused as a session, with exit 2.
    bad.write(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{}})");
    bad.close();
    stub.clear();
    const Run badRun =
        runTool(hostArgs(stub) + QStringList{"--session", bad.fileName(), "SepetHepsiniSil"});
    QCOMPARE(badRun.exitCode, 2);
    QVERIFY(stub.calls().isEmpty());
}

void TestDoravaCall::tableAsTextCsvAndXls()
{
    StubServer stub;
    stub.enqueue(kTable);
    const Run text = runTool(hostArgs(stub) + QStringList{"StokAraGetir", "\"FIL\""});
    QCOMPARE(text.exitCode, 0);
    // Numbers are right-aligned and text is left-aligned in columns as wide as their widest cell.
    // Null prints as blanks, and a row count closes the output.
    QCOMPARE(text.out, QStringLiteral("STOKNO  ADI           FIYAT\n"
                                      "------  ------------  -----\n"
                                      "   101  YAĞ FİLTRESİ  245.5\n"
                                      "     2  Fren, \"ön\"         \n"
                                      "(2 satır)\n"));
    const QJsonArray p = parametersOf(stub.calls().at(0));
    QCOMPARE(p.at(0).toString(), QStringLiteral("FIL"));
    // For StokAraGetir the session record follows the text argument, so the record's position
    // depends on the operation.
    QCOMPARE(p.at(1).toObject().value(QLatin1String("type")).toString(),
             QStringLiteral("baglantiu.TSonucBilgisi"));

    QTemporaryDir dir;
    stub.enqueue(kTable);
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    QCOMPARE(
        runTool(hostArgs(stub) + QStringList{"--csv", csv, "StokAraGetir", "\"FIL\""}).exitCode, 0);
    QFile c(csv);
    QVERIFY(c.open(QIODevice::ReadOnly));
    // The CSV uses commas and CRLF, quotes the field with a comma and doubles its inner quotes,
    // and leaves a null empty.
    QCOMPARE(QString::fromUtf8(c.readAll()),
             QStringLiteral(
                 "STOKNO,ADI,FIYAT\r\n101,YAĞ FİLTRESİ,245.5\r\n2,\"Fren, \"\"ön\"\"\",\r\n"));

    // The save dialog's rule: the extension becomes ".xls".
    stub.enqueue(kTable);
    const QString chosen = dir.filePath(QStringLiteral("liste.xlsx"));
    const Run xls =
        runTool(hostArgs(stub) + QStringList{"--xls", chosen, "StokAraGetir", "\"FIL\""});
    QCOMPARE(xls.exitCode, 0);
    QVERIFY(!QFile::exists(chosen));
    QFile x(dir.filePath(QStringLiteral("liste.xls")));
    QVERIFY(x.open(QIODevice::ReadOnly));
    // These eight bytes are the standard OLE2 signature, which shows the file is in the binary
    // .xls format and not just renamed.
    QVERIFY(x.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1")); // an OLE2 compound file
}

void TestDoravaCall::streamWrittenOnlyWhenTheLengthAgrees()
{
    StubServer stub;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    // The answer gives a length of 4 and four bytes, which the test expects to read back as
    // "%PDF". The file is written, and its length is printed as "boy=4".
    stub.enqueue(R"({"result":[4,[37,80,68,70]]})");
    Run r = runTool(hostArgs(stub) + QStringList{"--out", pdf, "SAnalPosPdfVer", "12"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("boy=4\n")));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("%PDF"));
    f.close();

    const QString other = dir.filePath(QStringLiteral("eksik.pdf"));
    // The length says 5 but only four bytes follow. The tool exits with 5 and no file is created.
    stub.enqueue(R"({"result":[5,[37,80,68,70]]})");
    r = runTool(hostArgs(stub) + QStringList{"--out", other, "SAnalPosPdfVer", "12"});
    QCOMPARE(r.exitCode, 5);
    QVERIFY(!QFile::exists(other));
    QVERIFY2(r.err.contains(QStringLiteral("hiçbir şey yazılmadı")), qPrintable(r.err));
}

void TestDoravaCall::checkReportsTheAttempts()
{
    StubServer stub;
    // With the stub, --check reports the host, the port and the platform name from the handshake.
    Run r = runTool(hostArgs(stub) + QStringList{"--check"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(
        r.out,
        QStringLiteral("Bağlantı açıldı: 127.0.0.1:%1, sunucu \"Dorava test\"\n").arg(stub.port()));

    r = runTool({"--host", "127.0.0.1", "--port", QString::number(closedPort()), "--check"});
    QCOMPARE(r.exitCode, 3);
    // On a closed port, all 11 attempts are reported as failed before the tool exits with 3.
    QCOMPARE(r.out.count(QStringLiteral("başarısız")), 11);
    QVERIFY(r.out.contains(QStringLiteral("Deneme 11/11 başarısız")));
    QCOMPARE(r.err.trimmed(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));

    // A plain call on a closed port is a connection error too.
    r = runTool({"--host", "127.0.0.1", "--port", QString::number(closedPort()), "KayanYaziGetir"});
    QCOMPARE(r.exitCode, 3);
}

void TestDoravaCall::optionsAnywhereOnTheCommandLine_data()
{
    // HOST expands to the stub's host options and XLS to the output path.
    QTest::addColumn<QStringList>("args"); // HOST stands for the host options, XLS for the file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("carino"); // the argument on the wire
    QTest::newRow("options first")
        << QStringList{"HOST", "--xls", "XLS", "OncekiSiparisler", "77"} << 0 << 77;
    QTest::newRow("options after the arguments")
        << QStringList{"HOST", "OncekiSiparisler", "77", "--xls", "XLS"} << 0 << 77;
    QTest::newRow("host last") << QStringList{"OncekiSiparisler", "77", "--xls", "XLS", "HOST"} << 0
                               << 77;
    QTest::newRow("negative argument, then an option")
        << QStringList{"HOST", "OncekiSiparisler", "-5", "--xls", "XLS"} << 0 << -5;
    QTest::newRow("double dash ends the options")
        << QStringList{"HOST", "--xls", "XLS", "--", "OncekiSiparisler", "-5"} << 0 << -5;
    // After "--", "--xls" is the operation's argument. As it is not a valid one, the line is
    // refused with 2.
    QTest::newRow("an option word after the double dash is an argument")
        << QStringList{"HOST", "--", "OncekiSiparisler", "--xls"} << 2 << 0;
    // An unknown option is refused even when it comes after the operation and its argument.
    QTest::newRow("unknown option after the operation")
        << QStringList{"HOST", "OncekiSiparisler", "77", "--xlsx", "XLS"} << 2 << 0;
}

void TestDoravaCall::optionsAnywhereOnTheCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(int, carino);
    StubServer stub;
    stub.enqueue(kTable);
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("siparisler.xls"));
    QStringList line;
    for (const QString &a : args) {
        if (a == QLatin1String("HOST"))
            line << hostArgs(stub);
        else
            line << (a == QLatin1String("XLS") ? xls : a);
    }
    const Run r = runTool(line);
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY(stub.calls().isEmpty());
        return;
    }
    // The only parameter sent is the argument itself. This shows that option placement did not
    // change which values reached the wire.
    QCOMPARE(parametersOf(stub.calls().at(0)), QJsonArray{carino});
    QVERIFY2(QFile::exists(xls), qPrintable(r.out + r.err));
}

void TestDoravaCall::credentialsTimeoutAndHttps()
{
    StubServer stub;
    const QStringList user{"--user", "ŞÜKRÜ", "--password", "p:1"};
    stub.enqueue(R"({"result":[3]})");
    // The credentials are given after the operation in the first run and before it in the second.
    QCOMPARE(runTool(hostArgs(stub) + QStringList{"SepetSayisi"} + user).exitCode, 0);
    stub.enqueue(R"({"result":[null]})");
    QCOMPARE(runTool(hostArgs(stub) + user + QStringList{"BuyukGetir", "\"PC\""}).exitCode, 0);
    const QList<StubRequest> all = stub.requests();
    // Only the operation call carries Basic authorization, encoded as UTF-8 user:password. A colon
    // in the password is kept as given.
    QCOMPARE(all.size(), 4); // handshake, call, handshake, login lookup
    QCOMPARE(all.at(1).header("authorization"),
             "Basic " + QStringLiteral("ŞÜKRÜ:p:1").toUtf8().toBase64());
    for (int i : {0, 2, 3})
        QVERIFY2(all.at(i).header("authorization").isEmpty(), all.at(i).path.constData());

    // The server runs the order but answers late: exit code 6, not "could not connect".
    stub.clear();
    // The handler replaces the default answering, so it answers the handshake itself. Every other
    // request sleeps 1200 ms before replying, longer than the --timeout of 300 given below.
    stub.setHandler([](const StubRequest &r) {
        if (r.path.contains("DSAdmin"))
            return StubReply{200, R"({"result":["Dorava test"]})"};
        QThread::msleep(1200);
        return StubReply{200, R"({"result":[true]})"};
    });
    const Run late = runTool(hostArgs(stub) + QStringList{"--timeout", "300", "SiparisKaydet", "1",
                                                          "2", "3", "\"not\"", "5", "6"});
    // A call that was sent but answered too late exits with 6, and the tool says the order may
    // have been carried out.
    QCOMPARE(late.exitCode, 6);
    QVERIFY2(late.err.contains(QStringLiteral("yapılmış olabilir")), qPrintable(late.err));
    // Exactly one operation request was made, so the tool did not resend the order after the
    // timeout.
    QCOMPARE(stub.calls().size(), 1); // sent once, never again

    // https against a server that speaks plain HTTP; a CA file without https.
    QCOMPARE(runTool(hostArgs(stub) + QStringList{"--https", "--connect-timeout", "2000",
                                                  "--timeout", "2000", "KayanYaziGetir"})
                 .exitCode,
             3);
    QCOMPARE(runTool(hostArgs(stub) + QStringList{"--ca", "ca.pem", "KayanYaziGetir"}).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestDoravaCall)
#include "test_dorava_call.moc"
