// The salesperson's controller against the demo server, without a window: the chooser's account
// lists and counters, the record a choice gives the session, its PDF reports, the reports
// window's lists, and how a server error and a server nobody answers on come back. What the
// server holds is read over a second connection of the same user.
#include "tests/support/girislioturum.h"
#include "tests/support/serverprocess.h"

#include "dataset/localdataset.h"
#include "remote/servermethods.h"
#include "sales/raporveri.h"
#include "sales/satiskontrolcusu.h"
#include "session/formats.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

// Machine, user and password of the demo salesperson; kKullanici is passed both to the server
// setup and to the connection settings.
const QString kMachine = QStringLiteral("SATIS-PC-1");
const QString kUser = QStringLiteral("SATICI");
const QString kPassword = QStringLiteral("1234");
const DemoKullanicisi kKullanici{kMachine, kUser, kPassword, 1};
constexpr int kIlkCari = 1; // an account of the salesperson with orders

// A port nobody listens on.
int kapaliPort()
{
    // Opens a listener on a free local port and reads its number; the server closes when it goes
    // out of scope on return, so nobody listens there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QList<int> carinolar(const LocalDataset &ds)
{
    QList<int> list;
    // Account numbers in row order, so two lists compare equal only with the same rows in the same
    // order.
    const int f = ds.fieldIndex(u"CARINO");
    for (int r = 0; r < ds.RecordCount(); ++r)
        list << int(ds.integer(r, f));
    return list;
}

QStringList alanAdlari(const LocalDataset &ds)
{
    QStringList adlar;
    for (int f = 0; f < ds.fieldCount(); ++f)
        adlar << ds.field(f).name;
    return adlar;
}

QStringList alanAdlari(const QList<FieldDef> &alanlar)
{
    QStringList adlar;
    for (const FieldDef &a : alanlar)
        adlar << a.name;
    return adlar;
}

// A list call run the way a page runs it, on a connection of `kaynak`.
Sonuc<DatasetResult> listeAl(const CagriKaynagi &kaynak, const ListeCagrisi &liste)
{
    // The call is started on the source, the test blocks until it finishes, then takes the single
    // result out of the future.
    QFuture<Sonuc<DatasetResult>> f = kaynak.calistir<DatasetResult>(liste);
    f.waitForFinished();
    return f.takeResult();
}

// Whether a PDF carries `baslik` as its document title (written as UTF-16, high byte first).
bool pdfBasligi(const QByteArray &pdf, const QString &baslik)
{
    // Each character becomes its high then its low byte, e.g. 'C' (U+0043) gives 0x00 0x43.
    QByteArray utf16;
    for (QChar c : baslik)
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    // Only the header and the presence of the title bytes are checked, not where the title stands
    // in the file.
    return pdf.startsWith("%PDF") && pdf.contains(utf16);
}

QByteArray oku(const QString &dosya)
{
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Lets RaporIstegi be a column of the test data tables and be read with QFETCH.
Q_DECLARE_METATYPE(dorava::RaporIstegi)

class TestSatisKontrolcusu : public QObject {
    Q_OBJECT

private:
    // Demo server process, shared by all tests and reset before each one by init.
    ServerProcess m_server;
    // Main connection; every controller, report source and second connection is made from it.
    std::unique_ptr<RemoteConnection> m_baglanti;
    // The login record fetched once in initTestCase; tests copy it before changing fields.
    TSonucBilgisi m_kayit;
    // Report folder shared by all tests, so report files of earlier tests remain in it.
    QTemporaryDir m_belgeler;

    // The chooser's way: the main connection opened once, the window's record.
    SatisKontrolcusu secici() const
    {
        // A plain open (Duz), the way the chooser's tests use the controller.
        return SatisKontrolcusu(CagriKaynagi(*m_baglanti, BaglantiAcilisi::Duz, m_kayit));
    }
    // The reports window's way: its own connection opened with retries.
    CagriKaynagi raporKaynagi() const
    {
        // Same connection and record, opened with retries (Tekrarli); list calls built by either
        // controller are run on it.
        return CagriKaynagi(*m_baglanti, BaglantiAcilisi::Tekrarli, m_kayit);
    }
    // A second connection of the same user, for what the server holds.
    std::unique_ptr<RemoteConnection> ayri() const
    {
        // A clone opened on its own, so direct client calls do not go over the controller's
        // connection.
        auto c = m_baglanti->Clone();
        c->Open();
        return c;
    }
    void hata(const QString &islem, const QString &mod, const QString &mesaj = QString())
    {
        // Asks the server, through its control interface, to fail the named operation in the given
        // mode with the given message, limited by the times value of 1; init resets it before the
        // next test.
        QCOMPARE(m_server
                     .control(QStringLiteral("fault"), {{QStringLiteral("operation"), islem},
                                                        {QStringLiteral("mode"), mod},
                                                        {QStringLiteral("message"), mesaj},
                                                        {QStringLiteral("times"), 1}})
                     .status,
                 200);
    }

private slots:
    void initTestCase()
    {
        // Turkish is the default locale for the whole run, which the expected display texts rely
        // on.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QString error;
        QVERIFY2(oturumTestiniHazirla(m_server, kKullanici, &error), qPrintable(error));
        m_baglanti =
            std::make_unique<RemoteConnection>(baglantiAyarlari(m_server.port(), kKullanici));
        auto c = ayri();
        TServerMethods1Client client(*c);
        // The record comes from the server over a second connection and is copied into m_kayit.
        const std::optional<TSonucBilgisi> giris = client.BuyukGetir(kMachine);
        QVERIFY(giris && giris->Varmi);
        m_kayit.Kopyala(*giris);
        // Type 1 is what makes the dues report ask by the user's name, as reportsOfTheChooser
        // expects.
        QCOMPARE(m_kayit.MusteriTipi, 1);
        QVERIFY(m_belgeler.isValid());
    }

    // Resets the server before each test, clearing any fault injected by hata.
    void init() { QCOMPARE(m_server.control(QStringLiteral("reset"), {}).status, 200); }

    // The counters on the buttons are the server's: the accounts with a basket, and the orders
    // by state; an answer without counters shows zeros.
    void countersOfTheStateButtons()
    {
        auto c = ayri();
        TServerMethods1Client client(*c);
        // Expected values come straight from the server over a second connection; the controller
        // must give the same.
        const int sepet = client.SepetSayisi(KopyaVer(m_kayit));
        const std::optional<TTusSonuclari> tus =
            client.TusSonuclariVer(std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create()));
        QVERIFY(tus);
        QVERIFY2(sepet > 0 && tus->Alindi > 0 && tus->SevkEdildi > 0, "the demo has them all");

        const SatisKontrolcusu k = secici();
        const Sonuc<int> sepetSonucu = k.sepetSayisi().result();
        QVERIFY(!hataMi(sepetSonucu));
        QCOMPARE(std::get<int>(sepetSonucu), sepet);
        const Sonuc<TTusSonuclari> tusSonucu = k.tusSonuclari().result();
        QVERIFY(!hataMi(tusSonucu));
        QCOMPARE(std::get<TTusSonuclari>(tusSonucu), *tus);

        // In the null mode the server sends no counters; the controller gives the default
        // counters, not a failure.
        hata(QStringLiteral("TusSonuclariVer"), QStringLiteral("null"));
        const Sonuc<TTusSonuclari> bos = k.tusSonuclari().result();
        QVERIFY(!hataMi(bos));
        QCOMPARE(std::get<TTusSonuclari>(bos), TTusSonuclari::Create());
    }

    void accountLists_data()
    {
        // 0 runs a search for aranan; 1 to 7 list the accounts in that state.
        QTest::addColumn<int>("durum"); // 0: a search
        QTest::addColumn<QString>("aranan");
        QTest::newRow("every account") << 0 << QString();
        QTest::newRow("nothing found") << 0 << QStringLiteral("BÖYLEBİRCARİYOK");
        for (int n = 1; n <= 7; ++n)
            QTest::newRow(qPrintable(QStringLiteral("state %1").arg(n))) << n << QString();
    }

    // The lists are the server's, in its order, with money in the money format.
    void accountLists()
    {
        QFETCH(int, durum);
        QFETCH(QString, aranan);
        auto c = ayri();
        TServerMethods1Client client(*c);
        // The same list fetched directly, for comparison.
        const DatasetResult beklenen = durum == 0 ? client.CariAra(KopyaVer(m_kayit), aranan)
                                                  : client.CariSepetVer(KopyaVer(m_kayit), durum);
        const SatisKontrolcusu k = secici();
        const Sonuc<DatasetResult> sonuc =
            listeAl(raporKaynagi(), durum == 0 ? k.cariAra(aranan) : k.cariSepetListesi(durum));
        QVERIFY(!hataMi(sonuc));
        const LocalDataset &cariler = *std::get<DatasetResult>(sonuc);
        // Same account numbers in the same order as the server's own list.
        QCOMPARE(carinolar(cariler), carinolar(*beklenen));
        if (aranan.isEmpty())
            QVERIFY2(cariler.RecordCount() > 0, "the demo has accounts in every state");
        // Each non-null balance must display as the money format shows the server's number.
        const int f = cariler.fieldIndex(u"TLBAKIYE");
        for (int r = 0; r < cariler.RecordCount(); ++r) {
            if (!cariler.isNull(r, f))
                QCOMPARE(cariler.displayText(r, f),
                         FormatFloat(kMoneyFormat, beklenen->number(r, f)));
        }
    }

    // A chosen row gives the session its account number, code and name and keeps the rest of
    // the record; a row without a positive account number gives nothing.
    void choosingAnAccount()
    {
        // Every account, so kIlkCari is certain to be in the list.
        const Sonuc<DatasetResult> sonuc = listeAl(raporKaynagi(), secici().cariAra(QString()));
        QVERIFY(!hataMi(sonuc));
        const LocalDataset &cariler = *std::get<DatasetResult>(sonuc);
        const int row = carinolar(cariler).indexOf(kIlkCari);
        QVERIFY(row >= 0);
        TSonucBilgisi kayit = m_kayit;
        // Cleared, so the number in the result can only come from the row.
        kayit.CARINO = 0;
        const std::optional<TSonucBilgisi> secilen =
            SatisKontrolcusu::secilenKayit(kayit, cariler, row);
        QVERIFY(secilen);
        TSonucBilgisi beklenen = kayit;
        beklenen.CARINO = kIlkCari;
        beklenen.carikod = cariler.text(row, cariler.fieldIndex(u"CARIKOD"));
        beklenen.CariAdi = cariler.text(row, cariler.fieldIndex(u"CARIADI"));
        QVERIFY(!beklenen.carikod.isEmpty() && !beklenen.CariAdi.isEmpty());
        // The whole record is compared, so any other field changed by the choice would fail the
        // test.
        QVERIFY(*secilen == beklenen);

        // Rows before the first and past the last give no record.
        QVERIFY(!SatisKontrolcusu::secilenKayit(kayit, cariler, -1));
        QVERIFY(!SatisKontrolcusu::secilenKayit(kayit, cariler, cariler.RecordCount()));
        // Row 0 holds account number 0 and row 1 a null one; both have a code and a name, yet
        // neither gives a record.
        LocalDataset sifir;
        sifir.beginFill({FieldDef(QStringLiteral("CARINO"), FieldType::Integer),
                         FieldDef(QStringLiteral("CARIKOD"), FieldType::Text, 25),
                         FieldDef(QStringLiteral("CARIADI"), FieldType::Text, 100)},
                        2);
        sifir.fillInteger(0, 0, 0);
        sifir.fillText(0, 1, QStringLiteral("K0"));
        sifir.fillText(0, 2, QStringLiteral("SIFIR"));
        sifir.fillNull(1, 0);
        sifir.fillText(1, 1, QStringLiteral("K1"));
        sifir.fillText(1, 2, QStringLiteral("BOS"));
        sifir.endFill();
        QVERIFY(!SatisKontrolcusu::secilenKayit(kayit, sifir, 0));
        QVERIFY(!SatisKontrolcusu::secilenKayit(kayit, sifir, 1));
    }

    void reportsOfTheChooser_data()
    {
        const QDate gun = QDate::currentDate();
        // Sirano 77 is expected back as each request's idno.
        TSonucBilgisi oturum = m_kayit;
        oturum.CARINO = kIlkCari;
        oturum.Sirano = 77;
        QTest::addColumn<RaporIstegi>("istek");
        QTest::addColumn<RaporIstegi>("beklenen");
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("baslik");
        // Report 6 for account 5, so the file is rapor11.pdf, 6 + 5.
        QTest::newRow("account summary")
            << SatisKontrolcusu::cariOzeti(oturum, 5, gun, QStringLiteral("AHMET"))
            << RaporIstegi{6, 5, gun, gun, QStringLiteral("AHMET"), 77} << "rapor11.pdf"
            << "CARİ ÖZETİ";
        // The session's account, not the focused row's; the days as picked.
        QTest::newRow("purchase and sales table")
            << SatisKontrolcusu::alisSatisTablosu(oturum, gun.addDays(-10), gun.addDays(-40),
                                                  QStringLiteral("AHMET"))
            << RaporIstegi{7, kIlkCari, gun.addDays(-10), gun.addDays(-40), QStringLiteral("AHMET"),
                           77}
            << "rapor8.pdf"
            << "CARİ ALIŞ SATIŞ TABLOSU";
        // A salesperson of type 1 asks for their own accounts by their name.
        QTest::newRow("dues of every account")
            << SatisKontrolcusu::topluAlacakVadeleri(oturum, gun)
            << RaporIstegi{6, 0, gun, gun, kUser, 77} << "rapor6.pdf"
            << "CARİ TOPLU ALACAK VADELERİ";
    }

    // What each report asks for, and the report saved under its name.
    void reportsOfTheChooser()
    {
        QFETCH(RaporIstegi, istek);
        QFETCH(RaporIstegi, beklenen);
        QFETCH(QString, dosya);
        QFETCH(QString, baslik);
        // Fields are compared one by one, so a failure names the field that differs.
        QCOMPARE(istek.raporno, beklenen.raporno);
        QCOMPARE(istek.carino, beklenen.carino);
        QCOMPARE(istek.tarih1, beklenen.tarih1);
        QCOMPARE(istek.tarih2, beklenen.tarih2);
        QCOMPARE(istek.saticiadi, beklenen.saticiadi);
        QCOMPARE(istek.idno, beklenen.idno);

        // The report is fetched and saved into the shared folder; a call failure stops the row
        // with that failure's text.
        const Sonuc<AlinanRapor> sonuc = secici().raporAl(istek, m_belgeler.path()).result();
        if (const CallFailure *h = hataMi(sonuc))
            QFAIL(qPrintable(h->text));
        const AlinanRapor &rapor = std::get<AlinanRapor>(sonuc);
        QVERIFY2(rapor.kaydedildi, qPrintable(rapor.hata));
        QCOMPARE(rapor.dosya, QDir(m_belgeler.path()).filePath(dosya));
        // The saved file must be a PDF whose title is the report's name.
        QVERIFY(pdfBasligi(oku(rapor.dosya), baslik));
    }

    void reportThatDoesNotArrive_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<int>("tur"); // -1: the call went through, the report did not
        QTest::addColumn<QString>("metin");
        // In the length mode the call succeeds but the report is refused as incomplete.
        QTest::newRow("shorter than announced") << "length" << -1 << "eksik geldi";
        QTest::newRow("no stream at all") << "null" << int(FailureKind::Protocol) << "okunamadı";
        QTest::newRow("server error")
            << "error" << int(FailureKind::Server) << "Rapor motoru meşgul";
    }

    // A report that does not arrive whole is not saved, an earlier one of the same name stays.
    void reportThatDoesNotArrive()
    {
        QFETCH(QString, mod);
        QFETCH(int, tur);
        QFETCH(QString, metin);
        // The summary of account 1 below is saved as rapor7.pdf, report 6 + account 1, so this
        // older file is the one at stake.
        const QString dosya = QDir(m_belgeler.path()).filePath(QStringLiteral("rapor7.pdf"));
        {
            QFile eski(dosya);
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("%PDF eski rapor");
        }
        // One failure of RaporGetir in the row's mode; the message is what the error mode sends
        // back.
        hata(QStringLiteral("RaporGetir"), mod, QStringLiteral("Rapor motoru meşgul"));
        const Sonuc<AlinanRapor> sonuc =
            secici()
                .raporAl(SatisKontrolcusu::cariOzeti(m_kayit, kIlkCari, QDate::currentDate(), {}),
                         m_belgeler.path())
                .result();
        // The call went through but the report was not saved; its error tells why.
        if (tur < 0) {
            QVERIFY(!hataMi(sonuc));
            const AlinanRapor &rapor = std::get<AlinanRapor>(sonuc);
            QVERIFY(!rapor.kaydedildi);
            QVERIFY2(rapor.hata.contains(metin), qPrintable(rapor.hata));
        } else {
            const CallFailure *h = hataMi(sonuc);
            QVERIFY(h);
            QCOMPARE(int(h->kind), tur);
            QVERIFY2(h->text.contains(metin), qPrintable(h->text));
        }
        // In every mode the old file keeps its content, and no other file with rapor7 in its name
        // is left.
        QCOMPARE(oku(dosya), QByteArray("%PDF eski rapor"));
        QCOMPARE(QDir(m_belgeler.path()).entryList(QDir::Files | QDir::Hidden).filter("rapor7"),
                 QStringList{QStringLiteral("rapor7.pdf")});
    }

    void reportLists_data()
    {
        QTest::addColumn<bool>("siparis");
        QTest::addColumn<int>("bas"); // days before today
        QTest::addColumn<int>("son");
        QTest::newRow("received orders") << true << 30 << 0;
        // An end before the start is passed as is and gives an empty list.
        QTest::newRow("received orders, end before start") << true << 0 << 30;
        QTest::newRow("sold stock items") << false << 30 << 0;
    }

    // The reports window's lists: the server's rows in the window's declared fields, between
    // the days as picked.
    void reportLists()
    {
        QFETCH(bool, siparis);
        QFETCH(int, bas);
        QFETCH(int, son);
        const QDate d1 = QDate::currentDate().addDays(-bas),
                    d2 = QDate::currentDate().addDays(-son);
        auto c = ayri();
        TServerMethods1Client client(*c);
        // The direct call takes the days as day numbers, the controller takes dates.
        const double g1 = GunNumarasi(d1), g2 = GunNumarasi(d2);
        const DatasetResult beklenen =
            siparis ? client.RaporAlinanSiparisler(KopyaVer(m_kayit), g1, g2)
                    : client.RaporEnCokSatilanStoklar(KopyaVer(m_kayit), g1, g2);
        // A controller built on the reports window's source, as that window builds it.
        const SatisKontrolcusu k(raporKaynagi());
        const Sonuc<DatasetResult> sonuc = listeAl(
            raporKaynagi(), siparis ? k.alinanSiparisler(d1, d2) : k.satilanStoklar(d1, d2));
        if (const CallFailure *h = hataMi(sonuc))
            QFAIL(qPrintable(h->text));
        const LocalDataset &tablo = *std::get<DatasetResult>(sonuc);
        // The columns are exactly the declared ones, in the declared order.
        QCOMPARE(alanAdlari(tablo), alanAdlari(siparis ? siparisAlanlari() : stokAlanlari()));
        QCOMPARE(tablo.RecordCount(), beklenen->RecordCount());
        // An end date before the start gives no rows; otherwise the demo has rows in the last 30
        // days.
        if (d2 < d1)
            QCOMPARE(tablo.RecordCount(), 0);
        else
            QVERIFY2(tablo.RecordCount() > 0, "the demo has orders this month");
        const int t = tablo.fieldIndex(u"TUTAR");
        // Amounts are compared row by row, in the server's order.
        for (int r = 0; r < tablo.RecordCount(); ++r)
            QCOMPARE(tablo.number(r, t), beklenen->number(r, beklenen->fieldIndex(u"TUTAR")));
    }

    void serverError_data()
    {
        QTest::addColumn<QString>("islem");
        QTest::newRow("basket count") << "SepetSayisi";
        QTest::newRow("counters") << "TusSonuclariVer";
        QTest::newRow("account search") << "CariAra";
        QTest::newRow("accounts by state") << "CariSepetVer";
        QTest::newRow("received orders") << "RaporAlinanSiparisler";
        QTest::newRow("sold stock items") << "RaporEnCokSatilanStoklar";
    }

    // The server's own text reaches the caller as a server failure.
    void serverError()
    {
        QFETCH(QString, islem);
        const QString mesaj = QStringLiteral("Satış servisi şu an kapalı");
        // One call of the operation fails with this server text.
        hata(islem, QStringLiteral("error"), mesaj);
        const SatisKontrolcusu k = secici();
        const QDate gun = QDate::currentDate();
        // Stays empty unless a call fails, so an operation that succeeds fails the QVERIFY below.
        CallOutcome sonuc;
        // Each list call is run on the reports window's source.
        auto liste = [&](const ListeCagrisi &l) {
            const Sonuc<DatasetResult> s = listeAl(raporKaynagi(), l);
            if (const CallFailure *h = hataMi(s))
                sonuc = *h;
        };
        if (islem == QLatin1String("SepetSayisi")) {
            const Sonuc<int> s = k.sepetSayisi().result();
            if (const CallFailure *h = hataMi(s))
                sonuc = *h;
        } else if (islem == QLatin1String("TusSonuclariVer")) {
            const Sonuc<TTusSonuclari> s = k.tusSonuclari().result();
            if (const CallFailure *h = hataMi(s))
                sonuc = *h;
        } else if (islem == QLatin1String("CariAra")) {
            liste(k.cariAra(QString()));
        } else if (islem == QLatin1String("CariSepetVer")) {
            // State 2; any of the states 1 to 7 goes through CariSepetVer.
            liste(k.cariSepetListesi(2));
        } else if (islem == QLatin1String("RaporAlinanSiparisler")) {
            liste(k.alinanSiparisler(gun, gun));
        } else {
            liste(k.satilanStoklar(gun, gun));
        }
        // A failure must have come back, of the server kind, carrying the injected text.
        QVERIFY(sonuc);
        QCOMPARE(int(sonuc->kind), int(FailureKind::Server));
        QVERIFY2(sonuc->text.contains(mesaj), qPrintable(sonuc->text));
    }

    // Nobody answers: the chooser's single open reports the connection's own failure, the
    // reports window's retries end in the usual message; no report file is written.
    void unreachableServer()
    {
        // A connection of the same user to the closed port.
        RemoteConnection kapali(baglantiAyarlari(kapaliPort(), kKullanici));
        const SatisKontrolcusu k(CagriKaynagi(kapali, BaglantiAcilisi::Duz, m_kayit));
        const Sonuc<int> sepet = k.sepetSayisi().result();
        const CallFailure *h = hataMi(sepet);
        QVERIFY(h);
        // The single plain open reports a connection failure with its own text.
        QCOMPARE(int(h->kind), int(FailureKind::Connection));
        QVERIFY(!h->text.isEmpty());
        QVERIFY(hataMi(k.tusSonuclari().result()));

        QTemporaryDir bos;
        // The report cannot be fetched, and the empty folder must stay empty.
        const Sonuc<AlinanRapor> rapor =
            k.raporAl(SatisKontrolcusu::topluAlacakVadeleri(m_kayit, QDate::currentDate()),
                      bos.path())
                .result();
        QVERIFY(hataMi(rapor));
        QVERIFY(QDir(bos.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // The reports window's retrying source over the same closed connection.
        const CagriKaynagi raporlar(kapali, BaglantiAcilisi::Tekrarli, m_kayit);
        const QDate gun = QDate::currentDate();
        const Sonuc<DatasetResult> liste =
            listeAl(raporlar, SatisKontrolcusu(raporlar).alinanSiparisler(gun, gun));
        const CallFailure *lh = hataMi(liste);
        QVERIFY(lh);
        // After its retries the failure is of the unreachable kind with the fixed
        // kBaglantiKurulamiyor message.
        QCOMPARE(int(lh->kind), int(FailureKind::Unreachable));
        QCOMPARE(lh->text, kBaglantiKurulamiyor);
    }
};

QTEST_GUILESS_MAIN(TestSatisKontrolcusu)
#include "test_satiskontrolcusu.moc"
