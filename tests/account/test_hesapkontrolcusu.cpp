// The account's controller against the demo server (a child process with a fresh database), with
// no window: what each call sends and what its answer means — the lists of the record's account,
// an invoice's header and totals (a service invoice without stock lines included), an order's
// footer, the back-order changes and whether they took, the card-payment receipt — and how a
// server error and a server that is not there come back. What a change did to the server is
// checked over a connection of its own.
#include "account/hesapkontrolcusu.h"

#include "dataset/localdataset.h"
#include "remote/remoteerror.h"
#include "remote/servermethods.h"
#include "session/formats.h"
#include "session/settings.h"
#include "tests/support/girislioturum.h"
#include "tests/support/serverprocess.h"
#include "ui/sessioncontext.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace dorava;
using namespace dorava::test;

namespace {

const QString kMachine = QStringLiteral("HESAP-PC-1");
const DemoKullanicisi kKullanici{kMachine};
constexpr int kCari = 1;                  // the demo dealer's account
constexpr int kFatura = 100001;           // the demo dealer's first invoice, with stock lines
constexpr int kHizmetFaturasi = 199001;   // the demo dealer's service invoice: totals, no lines
constexpr int kSanalPosTahsilat = 500001; // the demo dealer's first collection: a card payment
constexpr int kYok = 987654;              // a document number the server does not know

int alan(const LocalDataset &ds, const char *name)
{
    const int f = ds.fieldIndex(QString::fromLatin1(name));
    if (f < 0)
        throw std::runtime_error(std::string("no field ") + name);
    return f;
}

// Every cell of `ds` as text, row by row: two lists are the same when these are.
QStringList hucreler(const LocalDataset &ds)
{
    QStringList out;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QStringList row;
        for (int f = 0; f < ds.fieldCount(); ++f)
            row << ds.text(r, f);
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// What a list call gave: its cells, or the server's error text.
QStringList cevap(const std::function<DatasetResult()> &cagri)
{
    try {
        return hucreler(*cagri());
    } catch (const ServerError &e) {
        return {QStringLiteral("hata: ") + e.message()};
    }
}

// The back-order balances by line number.
QMap<int, double> kalanlar(const LocalDataset &ds)
{
    QMap<int, double> out;
    for (int r = 0; r < ds.RecordCount(); ++r)
        out.insert(int(ds.integer(r, alan(ds, "SIRANO"))), ds.number(r, alan(ds, "KALAN")));
    return out;
}

// A small dataset made here, for the rules that read rows.
std::unique_ptr<LocalDataset> tablo(const QList<FieldDef> &alanlar,
                                    const QList<QList<QVariant>> &satirlar)
{
    auto ds = std::make_unique<LocalDataset>();
    ds->beginFill(alanlar, int(satirlar.size()));
    for (int r = 0; r < satirlar.size(); ++r)
        for (int f = 0; f < satirlar[r].size(); ++f) {
            const QVariant &v = satirlar[r][f];
            if (!v.isValid())
                continue; // null
            if (alanlar[f].type == FieldType::Text)
                ds->fillText(r, f, v.toString());
            else if (alanlar[f].type == FieldType::Integer)
                ds->fillInteger(r, f, v.toLongLong());
            else
                ds->fillNumber(r, f, v.toDouble());
        }
    ds->endFill();
    return ds;
}

// How a call failed; empty when it went through.
template <class T> CallOutcome hatasi(const Sonuc<T> &s)
{
    if (const CallFailure *h = hataMi(s))
        return *h;
    return std::nullopt;
}

template <class T> T deger(Sonuc<T> s)
{
    if (const CallFailure *h = hataMi(s))
        throw std::runtime_error(h->text.toStdString());
    return std::move(std::get<T>(s));
}

} // namespace

class TestHesapKontrolcusu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void listsAreOfTheRecordsAccount_data();
    void listsAreOfTheRecordsAccount();
    void invoiceHeaderAndTotals_data();
    void invoiceHeaderAndTotals();
    void totalsTheServerDidNotSendStayEmpty();
    void orderFooter();
    void collectionRowsAndReceiptNumber();
    void receiptIsSavedWhole();
    void receiptThatDoesNotArriveWholeKeepsTheEarlierFile_data();
    void receiptThatDoesNotArriveWholeKeepsTheEarlierFile();
    void balanceChangeAndDeleteReachTheServer();
    void priceChangeTakesOrIsRefused();
    void lineWithoutItsNumbersIsNotSent();
    void paymentBalanceText();
    void statementWithTheAccountsPaymentTerm();
    void serverErrorComesBackWithItsText_data();
    void serverErrorComesBackWithItsText();
    void unreachableServer();

private:
    // A second program's connection, opened: for what the server holds.
    std::unique_ptr<RemoteConnection> ayri(const QString &user = QStringLiteral("DEMO"));
    // A list call run as a page runs it: on a connection of its own with `kayit`.
    DatasetResult listele(const ListeCagrisi &cagri, const TSonucBilgisi &kayit);
    // The controller as a detail window makes it: on `m_pencere`, opened `acilis`.
    HesapKontrolcusu pencereKontrolu(BaglantiAcilisi acilis = BaglantiAcilisi::Tekrarli)
    {
        return HesapKontrolcusu(CagriKaynagi(*m_pencere, acilis, m_kayit));
    }

    ServerProcess m_server;
    std::unique_ptr<GirisliOturum> m_giris;
    SessionContext *m_oturum = nullptr;
    std::unique_ptr<RemoteConnection> m_pencere;
    TSonucBilgisi m_kayit;
    QTemporaryDir m_klasor;
};

void TestHesapKontrolcusu::initTestCase()
{
    QString error;
    QVERIFY2(oturumTestiniHazirla(m_server, kKullanici, &error), qPrintable(error));
    m_giris = std::make_unique<GirisliOturum>(m_server.port(), kKullanici);
    QVERIFY(m_giris->girdi);
    m_oturum = &m_giris->oturum;
    m_pencere = m_oturum->clone();
    m_kayit = m_oturum->snapshot();
    QCOMPARE(m_kayit.CARINO, kCari);
}

void TestHesapKontrolcusu::init()
{
    QCOMPARE(m_server.control(QStringLiteral("reset"), {}).status, 200);
}

std::unique_ptr<RemoteConnection> TestHesapKontrolcusu::ayri(const QString &user)
{
    auto c = m_oturum->clone();
    c->Params.UserName = user;
    c->Open();
    return c;
}

DatasetResult TestHesapKontrolcusu::listele(const ListeCagrisi &cagri, const TSonucBilgisi &kayit)
{
    auto con = ayri();
    TServerMethods1Client c(*con);
    return cagri(c, kayit);
}

// Each list is the one operation's answer for the account of the record it is run with, never
// another account's.
void TestHesapKontrolcusu::listsAreOfTheRecordsAccount_data()
{
    QTest::addColumn<QString>("liste");
    QTest::newRow("statement") << "ekstre";
    QTest::newRow("previous orders") << "onceki";
    QTest::newRow("order lines") << "siparis";
    QTest::newRow("back-orders") << "bakiye";
    QTest::newRow("movements of every item") << "tum";
    QTest::newRow("invoice lines") << "fatura";
}

void TestHesapKontrolcusu::listsAreOfTheRecordsAccount()
{
    QFETCH(QString, liste);
    const HesapKontrolcusu k = pencereKontrolu();
    auto con = ayri();
    TServerMethods1Client c(*con);
    // An order of the account, for its lines.
    const DatasetResult onceki = c.OncekiSiparisler(kCari);
    QVERIFY(onceki->RecordCount() > 0);
    const int siparis = int(onceki->integer(0, alan(*onceki, "IDNO")));

    ListeCagrisi cagri;
    std::function<DatasetResult(int carino)> dogrudan;
    if (liste == "ekstre") {
        cagri = k.cariEkstre();
        dogrudan = [&](int carino) { return c.CariEkstreVer(carino); };
    } else if (liste == "onceki") {
        cagri = k.oncekiSiparisler();
        dogrudan = [&](int carino) { return c.OncekiSiparisler(carino); };
    } else if (liste == "siparis") {
        cagri = k.siparisSatirlari(siparis);
        dogrudan = [&](int carino) { return c.SiparisAyrintisi2(carino, siparis); };
    } else if (liste == "bakiye") {
        cagri = k.bakiyeler();
        dogrudan = [&](int carino) { return c.BakiyelerVer2(carino); };
    } else if (liste == "tum") {
        cagri = k.tumSiparisler(0);
        dogrudan = [&](int carino) { return c.TumSiparislerVer(carino, 0); };
    } else {
        cagri = k.faturaSatirlari(kFatura);
        dogrudan = [&](int carino) { return c.FaturaGetir(carino, kFatura); };
    }

    const DatasetResult gelen = listele(cagri, m_kayit);
    const DatasetResult beklenen = dogrudan(kCari);
    QVERIFY(beklenen->RecordCount() > 0);
    QCOMPARE(hucreler(*gelen), hucreler(*beklenen));

    // Another account in the record: that account's answer (here the server's refusal to show
    // a dealer another dealer's account).
    TSonucBilgisi baska = m_kayit;
    baska.CARINO = 2;
    QCOMPARE(cevap([&] { return listele(cagri, baska); }), cevap([&] { return dogrudan(2); }));
}

void TestHesapKontrolcusu::invoiceHeaderAndTotals_data()
{
    QTest::addColumn<int>("idno");
    QTest::newRow("sales invoice with stock lines") << kFatura;
    QTest::newRow("service invoice without stock lines") << kHizmetFaturasi;
    QTest::newRow("invoice the server no longer knows") << kYok;
}

void TestHesapKontrolcusu::invoiceHeaderAndTotals()
{
    QFETCH(int, idno);
    const HesapKontrolcusu k = pencereKontrolu();
    const DatasetResult satirlar = listele(k.faturaSatirlari(idno), m_kayit);
    const DatasetResult alt = deger(k.faturaAlt(idno).takeResult());

    auto con = ayri();
    TServerMethods1Client c(*con);
    QCOMPARE(hucreler(*alt), hucreler(*c.FaturaAltGetir(idno)));

    // What the statement row says of the document, for a header without lines.
    const EvrakBasligi baslik{QStringLiteral("01.10.2026"), QStringLiteral("Hizmet Faturası"),
                              QStringLiteral("DRV2026199001")};
    const FaturaBilgileri b = HesapKontrolcusu::faturaBilgileri(*satirlar, *alt, baslik);
    if (idno == kYok) {
        QVERIFY(HesapKontrolcusu::evrakYok(*satirlar, *alt));
        return;
    }
    QVERIFY(!HesapKontrolcusu::evrakYok(*satirlar, *alt));
    QCOMPARE(alt->RecordCount(), 1);
    auto toplam = [&](const char *f) {
        return FormatFloat(kMoneyFormat, alt->number(0, alan(*alt, f)));
    };
    QCOMPARE(b.araToplam, toplam("TOPLAM"));
    QCOMPARE(b.indirim, toplam("TOPLAMINDIRIM"));
    QCOMPARE(b.netTutar, toplam("MATRAH"));
    QCOMPARE(b.vergi, toplam("KDVTUTAR"));
    QCOMPARE(b.genelToplam, toplam("KDVDAHIL"));

    if (idno == kHizmetFaturasi) {
        QCOMPARE(satirlar->RecordCount(), 0);
        QCOMPARE(b.tarih, baslik.tarih);
        QCOMPARE(b.evrakCinsi, baslik.evrakCinsi);
        QCOMPARE(b.evrakNo, baslik.evrakNo);
        QVERIFY(b.saticiAdi.isEmpty() && b.vadeGun.isEmpty());
        QCOMPARE(b.genelToplam, FormatFloat(kMoneyFormat, 1800));
        return;
    }
    // The header from the last line, as the line shows it.
    const int son = satirlar->RecordCount() - 1;
    QVERIFY(son >= 0);
    auto hucre = [&](const char *f) { return satirlar->displayText(son, alan(*satirlar, f)); };
    QCOMPARE(b.tarih, hucre("STOKHAR_HAREKETTARIHI"));
    QCOMPARE(b.evrakCinsi, hucre("STOKHAR_HAREKETTIPI2"));
    QCOMPARE(b.saticiAdi, hucre("SATICIADI"));
    QCOMPARE(b.evrakNo, hucre("EVRAKNO"));
    QCOMPARE(b.vadeGun, hucre("STOKHAR_VADE"));
    QVERIFY(!b.saticiAdi.isEmpty() && !b.vadeGun.isEmpty());
}

// A total that is null, not a number, or missing is left empty rather than shown as 0,00; the
// last totals row counts.
void TestHesapKontrolcusu::totalsTheServerDidNotSendStayEmpty()
{
    const auto satirlar = tablo({FieldDef(QStringLiteral("EVRAKNO"), FieldType::Text, 20)}, {});
    const auto alt =
        tablo({FieldDef(QStringLiteral("TOPLAM"), FieldType::Float),
               FieldDef(QStringLiteral("TOPLAMINDIRIM"), FieldType::Float),
               FieldDef(QStringLiteral("MATRAH"), FieldType::Text, 20),
               FieldDef(QStringLiteral("KDVDAHIL"), FieldType::Float)},
              {{1, 1, QStringLiteral("1"), 1}, {1500.5, QVariant(), QStringLiteral("x"), 0}});
    const FaturaBilgileri b = HesapKontrolcusu::faturaBilgileri(*satirlar, *alt, {});
    QCOMPARE(b.araToplam, FormatFloat(kMoneyFormat, 1500.5));
    QCOMPARE(b.indirim, QString());
    QCOMPARE(b.netTutar, QString());
    QCOMPARE(b.vergi, QString());
    QCOMPARE(b.genelToplam, FormatFloat(kMoneyFormat, 0));
}

void TestHesapKontrolcusu::orderFooter()
{
    const HesapKontrolcusu k = pencereKontrolu();
    auto con = ayri();
    TServerMethods1Client c(*con);
    const DatasetResult onceki = c.OncekiSiparisler(kCari);
    QVERIFY(onceki->RecordCount() > 0);
    const int idno = int(onceki->integer(0, alan(*onceki, "IDNO")));

    const SiparisDipBilgisi dip = deger(k.siparisDip(idno).takeResult());
    const std::optional<TSiparisDipAyrinti> sunucuda = c.SiparisAytintisiDip(0, idno);
    QVERIFY(sunucuda);
    QVERIFY(dip.var);
    QCOMPARE(dip.dip, *sunucuda);
    QVERIFY(!dip.dip.Durumu.isEmpty());
    const DatasetResult satirlar = listele(k.siparisSatirlari(idno), m_kayit);
    QVERIFY(!HesapKontrolcusu::siparisYok(*satirlar, dip));

    // An order the server no longer knows: no footer, every field empty; with no lines either,
    // the order is gone. Lines without a footer still make an order to show.
    const SiparisDipBilgisi yok = deger(k.siparisDip(kYok).takeResult());
    QVERIFY(!yok.var);
    QCOMPARE(yok.dip, TSiparisDipAyrinti::Create());
    const DatasetResult bos = listele(k.siparisSatirlari(kYok), m_kayit);
    QVERIFY(HesapKontrolcusu::siparisYok(*bos, yok));
    QVERIFY(!HesapKontrolcusu::siparisYok(*satirlar, yok));
}

void TestHesapKontrolcusu::collectionRowsAndReceiptNumber()
{
    const HesapKontrolcusu k = pencereKontrolu();
    auto con = ayri();
    TServerMethods1Client c(*con);

    const TahsilatCagrisi kartla = k.tahsilat(kSanalPosTahsilat);
    QCOMPARE(*kartla.dekontNo, 0); // nothing until the call has run
    const DatasetResult satirlar = listele(kartla.satirlar, m_kayit);
    QCOMPARE(hucreler(*satirlar), hucreler(*c.Tahsilat(kSanalPosTahsilat)));
    QVERIFY(satirlar->RecordCount() > 0);
    QCOMPARE(*kartla.dekontNo, c.SanalposSiranoVer(kSanalPosTahsilat));
    QVERIFY(*kartla.dekontNo > 0);

    // The advance payment by bank transfer has no receipt.
    const TahsilatCagrisi havale = k.tahsilat(599001);
    QVERIFY(listele(havale.satirlar, m_kayit)->RecordCount() > 0);
    QCOMPARE(*havale.dekontNo, 0);
}

void TestHesapKontrolcusu::receiptIsSavedWhole()
{
    auto con = ayri();
    TServerMethods1Client c(*con);
    const int sirano = c.SanalposSiranoVer(kSanalPosTahsilat);
    QVERIFY(sirano > 0);
    const QString dosya = DekontDosyasi(m_klasor.path(), sirano);
    QFile::remove(dosya);

    const DekontSonucu sonuc = deger(pencereKontrolu().dekontuKaydet(sirano, dosya).takeResult());
    QVERIFY2(sonuc.kaydedildi, qPrintable(sonuc.hata));
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    qint64 boy = 0;
    c.SAnalPosPdfVer(sirano, boy);
    QCOMPARE(qint64(pdf.size()), boy);
}

void TestHesapKontrolcusu::receiptThatDoesNotArriveWholeKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("cagriHatasi"); // the call failed (else: the file was refused)
    QTest::addColumn<QString>("metin");
    QTest::newRow("announced length off") << "length" << false << "Dekont sunucudan eksik geldi";
    QTest::newRow("no receipt in the answer") << "null" << true << "yanıtı okunamadı";
    QTest::newRow("server error") << "error" << true << "Dekont üretilemedi";
}

void TestHesapKontrolcusu::receiptThatDoesNotArriveWholeKeepsTheEarlierFile()
{
    QFETCH(QString, mode);
    QFETCH(bool, cagriHatasi);
    QFETCH(QString, metin);
    const QString dosya = DekontDosyasi(m_klasor.path(), 9001);
    const QByteArray eski("%PDF-1.4 earlier receipt");
    {
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(eski);
    }
    m_server.control(
        QStringLiteral("fault"),
        {{"operation", "SAnalPosPdfVer"}, {"mode", mode}, {"message", "Dekont üretilemedi"}});
    const Sonuc<DekontSonucu> s = pencereKontrolu().dekontuKaydet(9001, dosya).takeResult();
    if (cagriHatasi) {
        const CallFailure *h = hataMi(s);
        QVERIFY(h);
        QVERIFY2(h->text.contains(metin), qPrintable(h->text));
    } else {
        QVERIFY(!hataMi(s));
        const DekontSonucu &sonuc = std::get<DekontSonucu>(s);
        QVERIFY(!sonuc.kaydedildi);
        QVERIFY2(sonuc.hata.contains(metin), qPrintable(sonuc.hata));
    }
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), eski);
    QCOMPARE(QDir(m_klasor.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(dosya).fileName()});
}

void TestHesapKontrolcusu::balanceChangeAndDeleteReachTheServer()
{
    // The back-order window opens its connection plainly.
    const HesapKontrolcusu k = pencereKontrolu(BaglantiAcilisi::Duz);
    auto con = ayri();
    TServerMethods1Client c(*con);
    const DatasetResult once = listele(k.bakiyeler(), m_kayit);
    QVERIFY(once->RecordCount() > 1);

    const std::optional<BakiyeSatiri> satir = HesapKontrolcusu::bakiyeSatiri(*once, 0);
    QVERIFY(satir);
    QCOMPARE(satir->sirano, int(once->integer(0, alan(*once, "SIRANO"))));
    QCOMPARE(satir->hareketNo, int(once->integer(0, alan(*once, "STOKHAR_NO"))));
    QCOMPARE(satir->stokno, int(once->integer(0, alan(*once, "STOK_STOKNO"))));
    QCOMPARE(satir->kalan, once->number(0, alan(*once, "KALAN")));
    QCOMPARE(satir->barkod, once->text(0, alan(*once, "BARKOD")));

    const int yeni = int(satir->kalan) + 2;
    QVERIFY(!HesapKontrolcusu::bakiyeDegistiMi(*once, *satir, yeni));
    const CallOutcome degisti = k.bakiyeyiDegistir(*satir, yeni).result();
    QVERIFY2(!degisti, qPrintable(degisti ? degisti->text : QString()));
    const DatasetResult sonra = c.BakiyelerVer2(kCari);
    QCOMPARE(kalanlar(*sonra).value(satir->sirano), double(yeni));
    QVERIFY(HesapKontrolcusu::bakiyeDegistiMi(*sonra, *satir, yeni));
    // Another line's balance is untouched.
    QMap<int, double> digerleri = kalanlar(*once);
    digerleri.remove(satir->sirano);
    QMap<int, double> simdi = kalanlar(*sonra);
    simdi.remove(satir->sirano);
    QCOMPARE(simdi, digerleri);

    // Deleting the balance takes the line out of the open balances.
    const std::optional<BakiyeSatiri> silinecek = HesapKontrolcusu::bakiyeSatiri(*sonra, 1);
    QVERIFY(silinecek);
    QVERIFY(!k.bakiyeyiSil(*silinecek).result());
    const DatasetResult silindi = c.BakiyelerVer2(kCari);
    QVERIFY(!kalanlar(*silindi).contains(silinecek->sirano));
    QCOMPARE(silindi->RecordCount(), sonra->RecordCount() - 1);
    // A line that is gone did not take a change asked of it.
    QVERIFY(!HesapKontrolcusu::bakiyeDegistiMi(*silindi, *silinecek, int(silinecek->kalan)));
}

// A manager's price change is made; a dealer's record claiming a manager's type is answered
// without the change, which only the reloaded line tells.
void TestHesapKontrolcusu::priceChangeTakesOrIsRefused()
{
    auto mudurCon = ayri(QStringLiteral("MUDUR"));
    std::optional<TSonucBilgisi> mudur =
        TServerMethods1Client(*mudurCon).BuyukGetir(QStringLiteral("MUDUR-PC-0001"));
    QVERIFY(mudur && mudur->Varmi);
    mudur->CARINO = kCari;
    mudurCon->Close();
    const HesapKontrolcusu yonetici(CagriKaynagi(*mudurCon, BaglantiAcilisi::Duz, *mudur));

    auto con = ayri();
    TServerMethods1Client c(*con);
    const DatasetResult once = c.BakiyelerVer2(kCari);
    const BakiyeSatiri satir = HesapKontrolcusu::bakiyeSatiri(*once, 0).value();
    const double fiyat = once->number(0, alan(*once, "BIRIMFIYAT")) + 10;
    QVERIFY(!yonetici.fiyatiDegistir(satir, fiyat, 7.5).result());
    const DatasetResult sonra = c.BakiyelerVer2(kCari);
    QVERIFY(HesapKontrolcusu::fiyatDegistiMi(*sonra, satir, fiyat, 7.5));
    QVERIFY(!HesapKontrolcusu::fiyatDegistiMi(*sonra, satir, fiyat, 8));
    // Only price and discount changed: the quantities stay.
    QCOMPARE(kalanlar(*sonra), kalanlar(*once));

    TSonucBilgisi bayi = m_kayit;
    bayi.MusteriTipi = 2;
    const HesapKontrolcusu bayiKontrolu(CagriKaynagi(*m_pencere, BaglantiAcilisi::Duz, bayi));
    QVERIFY(!bayiKontrolu.fiyatiDegistir(satir, fiyat + 50, 1).result());
    const DatasetResult reddedildi = c.BakiyelerVer2(kCari);
    QVERIFY(!HesapKontrolcusu::fiyatDegistiMi(*reddedildi, satir, fiyat + 50, 1));
    QVERIFY(HesapKontrolcusu::fiyatDegistiMi(*reddedildi, satir, fiyat, 7.5));
}

// A line that lacks its line or movement number cannot be named to the server.
void TestHesapKontrolcusu::lineWithoutItsNumbersIsNotSent()
{
    const auto ds = tablo({FieldDef(QStringLiteral("SIRANO"), FieldType::Integer),
                           FieldDef(QStringLiteral("STOKHAR_NO"), FieldType::Integer),
                           FieldDef(QStringLiteral("KALAN"), FieldType::Float)},
                          {{7, 70, 3}, {QVariant(), 71, 3}, {8, QVariant(), 3}});
    QVERIFY(HesapKontrolcusu::bakiyeSatiri(*ds, 0));
    QVERIFY(!HesapKontrolcusu::bakiyeSatiri(*ds, 1));
    QVERIFY(!HesapKontrolcusu::bakiyeSatiri(*ds, 2));
    QVERIFY(!HesapKontrolcusu::bakiyeSatiri(*ds, -1));
    QVERIFY(!HesapKontrolcusu::bakiyeSatiri(*ds, 3));
    // Fields it does not have read as 0 and empty.
    QCOMPARE(HesapKontrolcusu::bakiyeSatiri(*ds, 0)->barkod, QString());
    QCOMPARE(HesapKontrolcusu::bakiyeSatiri(*ds, 0)->stokno, 0);
}

// The payment page's balance text is the one of the session's live account.
void TestHesapKontrolcusu::paymentBalanceText()
{
    const HesapKontrolcusu k{CagriKaynagi(*m_oturum)};
    auto con = ayri();
    TServerMethods1Client c(*con);
    QCOMPARE(deger(k.cariDurum().takeResult()), c.CariDurumVer(kCari));
    // Another account in the live record: that account's answer (the server's refusal to show
    // a dealer another dealer's account).
    TSonucBilgisi baska = m_kayit;
    baska.CARINO = 2;
    m_oturum->setRecord(baska);
    const Sonuc<QString> ikinci = k.cariDurum().takeResult();
    m_oturum->setRecord(m_kayit);
    QString beklenen;
    try {
        beklenen = c.CariDurumVer(2);
    } catch (const ServerError &e) {
        beklenen = e.message();
    }
    const CallOutcome hata = hatasi(ikinci);
    QCOMPARE(hata ? hata->text : std::get<QString>(ikinci), beklenen);
}

// The statement comes with the account's payment term, read from the account's own row; a term
// the server cannot tell (no such account code, the account list failing) leaves the statement as
// it is and says so with -1, and the ageing then takes every debt as due on its date.
void TestHesapKontrolcusu::statementWithTheAccountsPaymentTerm()
{
    auto con = ayri();
    TServerMethods1Client c(*con);
    const DatasetResult kart = c.CariAra(KopyaVer(m_kayit), m_kayit.carikod);
    QCOMPARE(kart->RecordCount(), 1);
    const int vade = int(kart->integer(0, alan(*kart, "VADE")));
    QVERIFY(vade > 0);
    const QStringList ekstre = hucreler(*c.CariEkstreVer(kCari));

    const HesapKontrolcusu k = pencereKontrolu();
    {
        const EkstreCagrisi cagri = k.ekstreVeVade();
        QCOMPARE(hucreler(*listele(cagri.satirlar, m_kayit)), ekstre);
        QCOMPARE(*cagri.vadeGun, vade);
    }
    {
        TSonucBilgisi bilinmeyen = m_kayit;
        bilinmeyen.carikod = QStringLiteral("999.999.9999");
        const EkstreCagrisi cagri = k.ekstreVeVade();
        QCOMPARE(hucreler(*listele(cagri.satirlar, bilinmeyen)), ekstre);
        QCOMPARE(*cagri.vadeGun, -1);
    }
    {
        m_server.control(QStringLiteral("fault"),
                         {{"operation", "CariAra"}, {"mode", "error"}, {"message", "bakım"}});
        const EkstreCagrisi cagri = k.ekstreVeVade();
        QCOMPARE(hucreler(*listele(cagri.satirlar, m_kayit)), ekstre);
        QCOMPARE(*cagri.vadeGun, -1);
    }

    // The ageing in one call: the statement's open debt, aged with no term after the failure
    // above, with the term once the account list answers again.
    const QDate bugun = QDate::currentDate();
    const Sonuc<Yaslandirma> vadesiz = k.yaslandirma(bugun).takeResult();
    QVERIFY(!hataMi(vadesiz));
    QCOMPARE(std::get<Yaslandirma>(vadesiz).vadeGun, 0);
    QCOMPARE(m_server.control(QStringLiteral("reset"), {}).status, 200);
    const Sonuc<Yaslandirma> vadeli = k.yaslandirma(bugun).takeResult();
    QVERIFY(!hataMi(vadeli));
    const Yaslandirma &y = std::get<Yaslandirma>(vadeli);
    QCOMPARE(y.vadeGun, vade);
    QCOMPARE(y.toplamAcik, std::get<Yaslandirma>(vadesiz).toplamAcik);
    QVERIFY(y.vadesiGecmis <= std::get<Yaslandirma>(vadesiz).vadesiGecmis);

    // A failed statement is the call's failure.
    m_server.control(QStringLiteral("fault"),
                     {{"operation", "CariEkstreVer"}, {"mode", "error"}, {"message", "bakım"}});
    const Sonuc<Yaslandirma> hatali = k.yaslandirma(bugun).takeResult();
    QVERIFY(hataMi(hatali));
    QCOMPARE(hataMi(hatali)->text, QStringLiteral("bakım"));
}

void TestHesapKontrolcusu::serverErrorComesBackWithItsText_data()
{
    QTest::addColumn<QString>("islem");
    QTest::newRow("invoice totals") << "FaturaAltGetir";
    QTest::newRow("order footer") << "SiparisAytintisiDip";
    QTest::newRow("payment balance") << "CariDurumVer";
    QTest::newRow("balance change") << "BakiyeDegistir";
    QTest::newRow("balance delete") << "BakiyeDuzenle";
    QTest::newRow("price change") << "BakiyeFiyatDegistir";
}

void TestHesapKontrolcusu::serverErrorComesBackWithItsText()
{
    QFETCH(QString, islem);
    const QString mesaj = QStringLiteral("Servis bakımda, lütfen bekleyiniz");
    m_server.control(QStringLiteral("fault"),
                     {{"operation", islem}, {"mode", "error"}, {"message", mesaj}});
    const HesapKontrolcusu k = pencereKontrolu();
    const BakiyeSatiri satir{1, 1, 1, 1, 1, QString()};
    CallOutcome hata;
    if (islem == "FaturaAltGetir")
        hata = hatasi(k.faturaAlt(kFatura).takeResult());
    else if (islem == "SiparisAytintisiDip")
        hata = hatasi(k.siparisDip(1).takeResult());
    else if (islem == "CariDurumVer")
        hata = hatasi(HesapKontrolcusu(CagriKaynagi(*m_oturum)).cariDurum().takeResult());
    else if (islem == "BakiyeDegistir")
        hata = k.bakiyeyiDegistir(satir, 5).result();
    else if (islem == "BakiyeDuzenle")
        hata = k.bakiyeyiSil(satir).result();
    else
        hata = k.fiyatiDegistir(satir, 5, 1).result();
    QVERIFY(hata);
    QCOMPARE(hata->kind, FailureKind::Server);
    QCOMPARE(hata->text, mesaj);
}

// Nobody listens: a call opened with retries gives the connection message after its attempts;
// one opened plainly (the receipt, the back-order window's calls) gives its own error at once.
void TestHesapKontrolcusu::unreachableServer()
{
    ProgramSettings ayar;
    {
        QTcpServer kapali;
        QVERIFY(kapali.listen(QHostAddress::LocalHost));
        ayar.serverHost = QStringLiteral("127.0.0.1");
        ayar.serverPort = kapali.serverPort(); // closed again at the end of this block
    }
    SessionContext yok(ayar);
    yok.setRecord(m_kayit);
    const std::unique_ptr<RemoteConnection> baglanti = yok.clone();
    const HesapKontrolcusu oturumla{CagriKaynagi(yok)};
    const HesapKontrolcusu tekrarli(CagriKaynagi(*baglanti, BaglantiAcilisi::Tekrarli, m_kayit));
    const HesapKontrolcusu duz(CagriKaynagi(*baglanti, BaglantiAcilisi::Duz, m_kayit));

    auto kontrol = [](const CallOutcome &h, bool tekrarliAcilis) {
        QVERIFY(h);
        if (tekrarliAcilis) {
            QCOMPARE(h->kind, FailureKind::Unreachable);
            QCOMPARE(h->text, kBaglantiKurulamiyor);
        } else {
            QVERIFY(h->kind != FailureKind::Unreachable);
            QVERIFY(!h->text.isEmpty() && h->text != kBaglantiKurulamiyor);
        }
    };
    kontrol(hatasi(oturumla.cariDurum().takeResult()), true);
    kontrol(hatasi(tekrarli.faturaAlt(kFatura).takeResult()), true);
    kontrol(hatasi(tekrarli.siparisDip(1).takeResult()), true);
    kontrol(duz.bakiyeyiSil(BakiyeSatiri{}).result(), false);
    // The receipt opens plainly even where the window's other calls retry; nothing is saved.
    const QString dosya = m_klasor.filePath(QStringLiteral("yok.pdf"));
    kontrol(hatasi(tekrarli.dekontuKaydet(9001, dosya).takeResult()), false);
    QVERIFY(!QFile::exists(dosya));
}

QTEST_GUILESS_MAIN(TestHesapKontrolcusu)
#include "test_hesapkontrolcusu.moc"
