// The salesperson tools without a window: the report file and how it is saved, the values a
// report request carries, the account card and the account number a choice acts on, and the
// declared tables of the reports window.
#include "dataset/localdataset.h"
#include "remote/akisal.h"
#include "sales/carikarti.h"
#include "sales/raporlar.h"
#include "sales/raporveri.h"
#include "session/formats.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace dorava;

namespace {

QStringList dosyalar(const QString &klasor)
{
    // Lists every regular file in the folder, hidden ones included, sorted by name, so a leftover
    // temporary file of any name, a dot file too, shows up in the comparison with the single
    // expected report.
    return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty expected content instead of failing here.
QByteArray oku(const QString &dosya)
{
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open ends only this helper, not the calling test, though QtTest still records the
// failure.
void yaz(const QString &dosya, const QByteArray &icerik)
{
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

// A stream that breaks down after its first block.
class KopanAkis : public TStream {
public:
    // Positioning is ignored; the stream has no content to seek in.
    void SetPosition(qint64) override {}
    // The first call fills the whole requested block with 'x' and reports it as read, so
    // RaporKaydet gets one block before the second call throws.
    qint64 Read(char *buffer, qint64 count) override
    {
        if (m_okundu)
            throw std::runtime_error("connection reset");
        m_okundu = true;
        std::fill_n(buffer, count, 'x');
        return count;
    }

private:
    bool m_okundu = false;
};

// An account list as the server sends it: CARINO, the card's fields, balance and state. A row
// of nulls (every cell empty) stands for an account the server knows nothing more of.
struct Cari {
    std::optional<QString> carino; // as text in the server's table, so any cell can be tried
    bool bos = false;              // every card cell null
};

void carilerDoldur(LocalDataset &ds, const QList<Cari> &cariler)
{
    const QStringList metinler{
        "CARINO", "CARIKOD", "CARIADI", "YETKILI", "OZELKOD",      "ANAGRUP", "ALTGRUP",
        "ADRES1", "ADRES2",  "ILCE",    "IL",      "VERGIDAIRESI", "VERGINO", "TEL1",
        "TEL2",   "FAX1",    "FAX2",    "GSM",     "EMAIL",        "INDIRIM", "DURUM"};
    QList<FieldDef> alanlar;
    for (const QString &m : metinler)
        alanlar << FieldDef(m, FieldType::Text, 40);
    alanlar << FieldDef(QStringLiteral("VADE"), FieldType::Integer)
            << FieldDef(QStringLiteral("TLBAKIYE"), FieldType::Float);
    // 23 fields: the 21 text columns, then VADE and TLBAKIYE, whose column indexes are
    // metinler.size() and metinler.size() + 1.
    ds.beginFill(alanlar, int(cariler.size()));
    for (int r = 0; r < cariler.size(); ++r) {
        // CARINO is column 0 and is filled even for an empty row, so a row can carry an account
        // number while every card cell is null; a missing number gives a null cell.
        if (cariler[r].carino)
            ds.fillText(r, 0, *cariler[r].carino);
        else
            ds.fillNull(r, 0);
        // Each other text cell holds its column name followed by the row index, e.g. row 1 of ILCE
        // is "ILCE1", which is what cardOfARow expects.
        for (int f = 1; f < metinler.size(); ++f) {
            if (cariler[r].bos)
                ds.fillNull(r, f);
            else
                ds.fillText(r, f, QString(metinler[f] + QString::number(r)));
        }
        if (cariler[r].bos) {
            ds.fillNull(r, int(metinler.size()));
            ds.fillNull(r, int(metinler.size()) + 1);
        } else {
            // Every filled row has the same term of 60 and the same negative balance, so the
            // expected values in cardOfARow do not depend on the row.
            ds.fillInteger(r, int(metinler.size()), 60);
            ds.fillNumber(r, int(metinler.size()) + 1, -1234567.891);
        }
    }
    ds.endFill();
}

// Looks up a card value by its label; an absent label yields "<yok>", a text no card value equals,
// so a missing label makes the comparison fail instead of passing as empty.
QString kart(const QList<KartDegeri> &degerler, const char *etiket)
{
    for (const KartDegeri &d : degerler)
        if (qstrcmp(d.etiket, etiket) == 0)
            return d.deger;
    return QStringLiteral("<yok>");
}

} // namespace

class TestSalesCore : public QObject {
    Q_OBJECT
private slots:
    void reportFileName_data();
    void reportFileName();
    void reportSavedOnlyWhenWhole_data();
    void reportSavedOnlyWhenWhole();
    void reportThatBreaksOffLeavesNoFile();
    void reportFolderThatCannotBeWritten();
    void requestValues();
    void cardOfARow();
    void cardOfARowWithoutData();
    void cardShowsNumbersAsTheGridDoes();
    void accountNumberOfARow_data();
    void accountNumberOfARow();
    void basketCounterText();
    void reportTableKeepsDeclaredFields();
    void reportTextFieldsShowWhatTheServersFieldsShow();
    void reportTableRefusesValuesThatDoNotFit_data();
    void reportTableRefusesValuesThatDoNotFit();
};

void TestSalesCore::reportFileName_data()
{
    QTest::addColumn<int>("raporno");
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("ad");
    // The name is "rapor" plus the sum of report number and account number: 6 + 1 gives
    // rapor7.pdf, the same name as report 7 for account 0.
    QTest::newRow("summary of account 1") << 6 << 1 << "rapor7.pdf";
    QTest::newRow("table of no account shares the name") << 7 << 0 << "rapor7.pdf";
    QTest::newRow("all accounts' dues") << 6 << 0 << "rapor6.pdf";
    // 7 + 2147483647 = 2147483654 is beyond the int range, so the expected name shows the sum is
    // not taken in int.
    QTest::newRow("large numbers do not wrap") << 7 << 2147483647 << "rapor2147483654.pdf";
}

void TestSalesCore::reportFileName()
{
    QFETCH(int, raporno);
    QFETCH(int, carino);
    QFETCH(QString, ad);
    // The folder is joined to the name with a single slash.
    QCOMPARE(RaporDosyasi(QStringLiteral("/belgeler"), raporno, carino),
             QStringLiteral("/belgeler/") + ad);
}

void TestSalesCore::reportSavedOnlyWhenWhole_data()
{
    QTest::addColumn<int>("gelen");        // bytes the stream holds
    QTest::addColumn<qint64>("duyurulan"); // bytes the server announced
    QTest::addColumn<bool>("kaydedilir");
    QTest::addColumn<QString>("hata");
    // Text that every failure from a length mismatch must contain.
    const QString eksik = QStringLiteral("eksik geldi");
    QTest::newRow("whole") << 5000 << qint64(5000) << true << QString();
    QTest::newRow("two whole blocks end with an empty read")
        << 2048 << qint64(2048) << true << QString();
    // With an announced length of zero nothing is saved, even though the stream is empty too and
    // so matches it.
    QTest::newRow("nothing announced")
        << 0 << qint64(0) << false << QStringLiteral("belge gelmedi");
    QTest::newRow("shorter than announced") << 4000 << qint64(5000) << false << eksik;
    QTest::newRow("longer than announced") << 5000 << qint64(4000) << false << eksik;
    // A negative announced length is refused as a mismatch whatever the stream holds.
    QTest::newRow("a negative length") << 100 << qint64(-1) << false << eksik;
}

void TestSalesCore::reportSavedOnlyWhenWhole()
{
    QFETCH(int, gelen);
    QFETCH(qint64, duyurulan);
    QFETCH(bool, kaydedilir);
    QFETCH(QString, hata);

    QTemporaryDir klasor;
    // Report 6 of account 1, so the file is rapor7.pdf, the one name dosyalar must find at the
    // end.
    const QString dosya = RaporDosyasi(klasor.path(), 6, 1);
    // A report of another account, fetched earlier under the same name.
    yaz(dosya, "%PDF eski rapor");
    // Appending gelen bytes and then cutting back to gelen leaves exactly gelen bytes starting
    // with the PDF header; for 4000 the stream holds "%PDF-1.4 " followed by 3991 'r'.
    QByteArray pdf = "%PDF-1.4 ";
    pdf.append(QByteArray(gelen, 'r'));
    pdf.truncate(gelen);
    ByteStream akis(pdf);
    const RaporSonucu sonuc = RaporKaydet(akis, duyurulan, dosya);

    QCOMPARE(sonuc.kaydedildi, kaydedilir);
    // On a refusal the earlier file must still hold its old bytes, so it may be replaced only once
    // the new report is known to be whole.
    QCOMPARE(oku(dosya), kaydedilir ? pdf : QByteArray("%PDF eski rapor"));
    if (!kaydedilir)
        QVERIFY2(sonuc.hata.contains(hata), qPrintable(sonuc.hata));
    // No temporary file stays behind.
    QCOMPARE(dosyalar(klasor.path()), QStringList{QStringLiteral("rapor7.pdf")});
}

void TestSalesCore::reportThatBreaksOffLeavesNoFile()
{
    QTemporaryDir klasor;
    const QString dosya = RaporDosyasi(klasor.path(), 7, 5);
    KopanAkis akis;
    // 4096 bytes are announced; the stream throws on its second read, and the test expects
    // RaporKaydet to return that failure as a result.
    const RaporSonucu sonuc = RaporKaydet(akis, 4096, dosya);
    QVERIFY(!sonuc.kaydedildi);
    QVERIFY(!sonuc.hata.isEmpty());
    // The target did not exist before, so after the failure the folder must be empty: neither a
    // partial report nor a temporary file.
    QVERIFY(dosyalar(klasor.path()).isEmpty());
}

void TestSalesCore::reportFolderThatCannotBeWritten()
{
    QTemporaryDir klasor;
    // The subfolder "yok" is never created, so no file can be opened for writing inside it.
    const QString dosya = QDir(klasor.path()).filePath(QStringLiteral("yok/rapor6.pdf"));
    ByteStream akis(QByteArray("%PDF-1.4"));
    // Eight announced bytes match the eight-byte stream, so only the write can fail.
    const RaporSonucu sonuc = RaporKaydet(akis, 8, dosya);
    QVERIFY(!sonuc.kaydedildi);
    QVERIFY2(sonuc.hata.startsWith(QStringLiteral("Rapor kaydedilemedi")), qPrintable(sonuc.hata));
    QVERIFY(!QFile::exists(dosya));
}

void TestSalesCore::requestValues()
{
    // Whole days since 30.12.1899, whatever the time of day was when the date was picked.
    QCOMPARE(GunNumarasi(QDate(1899, 12, 30)), 0.0);
    // 1900 is not a leap year: 2 days to 1 January, plus 31 for January and 28 for February, gives
    // 61.
    QCOMPARE(GunNumarasi(QDate(1900, 3, 1)), 61.0);
    QCOMPARE(GunNumarasi(QDate(2026, 5, 14)), 46156.0);

    TSonucBilgisi bilgi = TSonucBilgisi::Create();
    bilgi.ADI = QStringLiteral("SATICI");
    // Every customer type other than 1 gives "." instead of a salesperson's name.
    for (int tip : {0, 2, 3, 4}) {
        bilgi.MusteriTipi = tip;
        QCOMPARE(TopluAlacakSaticisi(bilgi), QStringLiteral("."));
    }
    bilgi.MusteriTipi = 1;
    // Type 1 gives the record's own ADI.
    QCOMPARE(TopluAlacakSaticisi(bilgi), QStringLiteral("SATICI"));
}

void TestSalesCore::cardOfARow()
{
    LocalDataset ds;
    // Two rows with account numbers "1" and "2"; the card is built from row 1, so every text ends
    // in 1.
    carilerDoldur(ds, {{QStringLiteral("1")}, {QStringLiteral("2")}});
    const QList<KartDegeri> k = CariKarti(ds, 1);
    QCOMPARE(kart(k, "carikod"), QStringLiteral("CARIKOD1"));
    QCOMPARE(kart(k, "cariadi"), QStringLiteral("CARIADI1"));
    QCOMPARE(kart(k, "adres2"), QStringLiteral("ADRES21"));
    // Two cells joined with "/": district and city here, tax office and tax number below.
    QCOMPARE(kart(k, "ilce"), QStringLiteral("ILCE1/IL1"));
    QCOMPARE(kart(k, "vergi"), QStringLiteral("VERGIDAIRESI1/VERGINO1"));
    QCOMPARE(kart(k, "telefon2"), QStringLiteral("TEL21"));
    QCOMPARE(kart(k, "fax1"), QStringLiteral("FAX11"));
    QCOMPARE(kart(k, "vade"), QStringLiteral("60"));
    // The balance in the money format, then a space and the DURUM cell.
    QCOMPARE(kart(k, "bakiye"),
             FormatFloat(kMoneyFormat, -1234567.891) + QStringLiteral(" DURUM1"));
    // Every value label of the card, in the card's order.
    QStringList etiketler;
    for (const KartDegeri &d : k)
        etiketler << QString::fromLatin1(d.etiket);
    // The label list also fixes the card's order; adding or reordering a value means updating this
    // list.
    QCOMPARE(etiketler,
             (QStringList{"carikod", "cariadi", "yetkili", "ozelkod", "anagrup", "altgrup",
                          "adres1", "adres2", "ilce", "vergi", "telefon1", "telefon2", "fax1",
                          "fax2", "gsm", "email", "indirim", "vade", "bakiye"}));
}

// The card is read by the user: a number in it looks as the list's grid shows it, not in the
// notation of files and the wire.
void TestSalesCore::cardShowsNumbersAsTheGridDoes()
{
    const QLocale once;
    // The default locale is process-wide; the guard restores it even when a comparison fails and
    // returns early, so later tests do not run in Turkish.
    const auto geri = qScopeGuard([&] { QLocale::setDefault(once); });
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    LocalDataset ds;
    // INDIRIM is a float column carrying kMoneyFormat as its display format; VADE is an integer
    // column.
    ds.beginFill({{QStringLiteral("INDIRIM"), FieldType::Float, 0, 0, kMoneyFormat},
                  {QStringLiteral("VADE"), FieldType::Integer}},
                 1);
    ds.fillNumber(0, 0, 12.5);
    ds.fillInteger(0, 1, 60);
    ds.endFill();
    const QList<KartDegeri> k = CariKarti(ds, 0);
    // Turkish separators and two decimals, as the money format shows 12.5, not "12.5".
    QCOMPARE(kart(k, "indirim"), QStringLiteral("12,50"));
    QCOMPARE(kart(k, "vade"), QStringLiteral("60"));
}

void TestSalesCore::cardOfARowWithoutData()
{
    // Null in every cell, and a list without the card's columns at all: empty texts, never
    // "0" or a stray separator beyond the two the card joins with.
    LocalDataset bos;
    // One row with a null account number and every card cell null.
    carilerDoldur(bos, {{std::nullopt, true}});
    LocalDataset yalin;
    // A list with only CARINO, so every card column is missing altogether.
    yalin.beginFill({{QStringLiteral("CARINO"), FieldType::Integer}}, 1);
    yalin.fillInteger(0, 0, 5);
    yalin.endFill();
    for (LocalDataset *ds : {&bos, &yalin}) {
        for (const KartDegeri &d : CariKarti(*ds, 0)) {
            // The two joined values come out as the bare separator; all others must be empty.
            const QString beklenen =
                qstrcmp(d.etiket, "ilce") == 0 || qstrcmp(d.etiket, "vergi") == 0
                    ? QStringLiteral("/")
                    : QString();
            QCOMPARE(d.deger, beklenen);
        }
    }
}

void TestSalesCore::accountNumberOfARow_data()
{
    QTest::addColumn<QVariant>("hucre"); // invalid: null
    QTest::addColumn<int>("carino");
    QTest::newRow("positive") << QVariant(QStringLiteral("17")) << 17;
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 0;
    // Only positive numbers count as an account; zero and negatives give 0.
    QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << 0;
    QTest::newRow("null") << QVariant() << 0;
    QTest::newRow("empty text") << QVariant(QString()) << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("12A")) << 0;
    QTest::newRow("a fraction") << QVariant(QStringLiteral("3.5")) << 0;
    // 4294967297 does not fit 32 bits, so it gives 0 instead of some truncated number.
    QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("4294967297")) << 0;
}

void TestSalesCore::accountNumberOfARow()
{
    QFETCH(QVariant, hucre);
    QFETCH(int, carino);
    LocalDataset ds;
    // An invalid QVariant stands for a null cell; any other value is stored as text, the empty
    // QString included.
    carilerDoldur(ds, {{hucre.isValid() ? std::optional(hucre.toString()) : std::nullopt}});
    QCOMPARE(SatirCariNo(ds, 0), carino);
    // Rows outside the list have no account.
    QCOMPARE(SatirCariNo(ds, -1), 0);
    QCOMPARE(SatirCariNo(ds, 1), 0);

    // A numeric CARINO column, as the server sends it.
    LocalDataset sayisal;
    // The same rule holds for a numeric column: 41 is taken, -41 gives 0.
    sayisal.beginFill({{QStringLiteral("CARINO"), FieldType::Float}}, 2);
    sayisal.fillNumber(0, 0, 41);
    sayisal.fillNumber(1, 0, -41);
    sayisal.endFill();
    QCOMPARE(SatirCariNo(sayisal, 0), 41);
    QCOMPARE(SatirCariNo(sayisal, 1), 0);
}

void TestSalesCore::basketCounterText()
{
    // Zero and negative counts show nothing on the button instead of "0".
    QCOMPARE(SepetSayisiYazisi(0), QString());
    QCOMPARE(SepetSayisiYazisi(-3), QString());
    QCOMPARE(SepetSayisiYazisi(1), QStringLiteral("1"));
    QCOMPARE(SepetSayisiYazisi(250), QStringLiteral("250"));
}

void TestSalesCore::reportTableKeepsDeclaredFields()
{
    // The server's table: fields in another order and case, one left out (KUR), one more
    // (EXTRA), TARIH as a date-time, IDNO as an integer, a null amount.
    LocalDataset sunucu;
    // "tutar" in lower case is matched to the declared TUTAR, so matching ignores case.
    sunucu.beginFill({{QStringLiteral("tutar"), FieldType::Float},
                      {QStringLiteral("SATICIADI"), FieldType::Text, 20},
                      {QStringLiteral("IDNO"), FieldType::Integer},
                      {QStringLiteral("TARIH"), FieldType::DateTime},
                      {QStringLiteral("EXTRA"), FieldType::Text, 5},
                      {QStringLiteral("VERENIDNO"), FieldType::Text, 5}},
                     2);
    sunucu.fillNumber(0, 0, 1180.5);
    sunucu.fillText(0, 1, u"AYŞE \"ŞEF\" DEMİR'İN");
    sunucu.fillInteger(0, 2, 77);
    sunucu.fillDateTime(0, 3, QDate(2026, 5, 2), QTime(14, 30));
    sunucu.fillText(0, 4, u"x");
    // VERENIDNO arrives as text with spaces around it; the declared table reads it as the integer
    // 12.
    sunucu.fillText(0, 5, u" 12 ");
    sunucu.fillNull(1, 0);
    sunucu.fillText(1, 1, u"MEHMET KAYA");
    sunucu.fillInteger(1, 2, 78);
    sunucu.fillDateTime(1, 3, QDate(2026, 5, 3), QTime(9, 0));
    sunucu.fillText(1, 4, u"y");
    sunucu.fillNull(1, 5);
    sunucu.endFill();

    // The result has the declared fields in the declared order, types and sizes, whatever the
    // server sent: EXTRA is dropped, KUR is added as null.
    const std::unique_ptr<LocalDataset> t = TanimliTabloyaAktar(siparisAlanlari(), sunucu);
    QCOMPARE(t->fieldCount(), 17);
    QStringList adlar;
    for (int f = 0; f < t->fieldCount(); ++f)
        adlar << t->field(f).name;
    QCOMPARE(adlar, (QStringList{"SATICIADI", "IDNO", "CARINO", "TARIH", "KUR", "KURTL",
                                 "VERENIDNO", "KARGO", "TESLIM", "VEREN", "CARIKOD", "CARIADI",
                                 "DURUM", "KARGOADI", "VERGI", "NETTUTAR", "TUTAR"}));
    // CARIADI is not in the server's table, yet it gets the declared size of 100.
    QCOMPARE(t->field(t->fieldIndex(u"CARIADI")).size, 100);
    // The server's date-time becomes a date, dropping the 14:30.
    QCOMPARE(t->field(t->fieldIndex(u"TARIH")).type, FieldType::Date);
    QCOMPARE(t->RecordCount(), 2);
    QCOMPARE(t->text(0, 0), QStringLiteral("AYŞE \"ŞEF\" DEMİR'İN"));
    // The integer 77 comes back as the double 77.0, the value type of the declared IDNO.
    QCOMPARE(t->value(0, t->fieldIndex(u"IDNO")), QVariant(77.0));
    QCOMPARE(t->value(0, t->fieldIndex(u"TARIH")), QVariant(QDate(2026, 5, 2)));
    QCOMPARE(t->value(0, t->fieldIndex(u"VERENIDNO")), QVariant(12));
    QVERIFY(t->isNull(1, t->fieldIndex(u"VERENIDNO")));
    QVERIFY(t->isNull(0, t->fieldIndex(u"KUR")));
    QVERIFY(t->isNull(1, t->fieldIndex(u"TUTAR")));
    // Money fields show with the money format.
    QCOMPARE(t->field(t->fieldIndex(u"TUTAR")).displayFormat, kMoneyFormat);
    QCOMPARE(t->displayText(0, t->fieldIndex(u"TUTAR")), FormatFloat(kMoneyFormat, 1180.5));

    // An empty answer gives the declared fields without rows.
    LocalDataset hic;
    // The empty dataset was never filled, yet the declared table still has its 8 fields and no
    // rows.
    const std::unique_ptr<LocalDataset> s = TanimliTabloyaAktar(stokAlanlari(), hic);
    QCOMPARE(s->fieldCount(), 8);
    QCOMPARE(s->RecordCount(), 0);
}

void TestSalesCore::reportTextFieldsShowWhatTheServersFieldsShow()
{
    // Text columns of the report that the server sent as numbers or dates: the grid shows them
    // as it would show the server's own fields, in the user's locale.
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    // Restored by the guard above even when a comparison fails.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    LocalDataset sunucu;
    sunucu.beginFill({{QStringLiteral("KOD"), FieldType::Float},
                      {QStringLiteral("DEPARTMAN"), FieldType::Date},
                      {QStringLiteral("BARKOD"), FieldType::Float, 0, 0, kMoneyFormat},
                      {QStringLiteral("ADI"), FieldType::Text, 20}},
                     1);
    sunucu.fillNumber(0, 0, 2.5);
    sunucu.fillDate(0, 1, QDate(2026, 5, 2));
    sunucu.fillNumber(0, 2, 1500.5);
    sunucu.fillText(0, 3, u"Debriyaj 1.5");
    sunucu.endFill();

    const std::unique_ptr<LocalDataset> t = TanimliTabloyaAktar(stokAlanlari(), sunucu);
    // A float 2.5 in a text column reads "2,5" with the Turkish decimal comma.
    QCOMPARE(t->text(0, t->fieldIndex(u"KOD")), QStringLiteral("2,5"));
    // The date in the Turkish short format, the day without a leading zero.
    QCOMPARE(t->text(0, t->fieldIndex(u"DEPARTMAN")), QStringLiteral("2.05.2026"));
    // The server column's money display format is kept: 1500.5 reads "1.500,50".
    QCOMPARE(t->text(0, t->fieldIndex(u"BARKOD")), QStringLiteral("1.500,50"));
    // A text cell is copied unchanged; its "1.5" is not read as a number.
    QCOMPARE(t->text(0, t->fieldIndex(u"ADI")), QStringLiteral("Debriyaj 1.5"));
}

void TestSalesCore::reportTableRefusesValuesThatDoNotFit_data()
{
    QTest::addColumn<QString>("alan");
    QTest::addColumn<QString>("deger");
    QTest::newRow("text for an amount") << "TUTAR"
                                        << "çok";
    QTest::newRow("text for a date") << "TARIH"
                                     << "dün";
    QTest::newRow("fraction for an integer") << "CARINO"
                                             << "4.5";
    QTest::newRow("beyond an integer") << "CARINO"
                                       << "99999999999";
}

void TestSalesCore::reportTableRefusesValuesThatDoNotFit()
{
    QFETCH(QString, alan);
    QFETCH(QString, deger);
    LocalDataset sunucu;
    // The offending value always arrives as text, in a column named as the field under test.
    sunucu.beginFill({{alan, FieldType::Text, 20}}, 3);
    sunucu.fillNull(0, 0);
    sunucu.fillNull(1, 0);
    // Two null rows come first, so the error must point at the third row.
    sunucu.fillText(2, 0, deger);
    sunucu.endFill();
    try {
        // The conversion must throw on the value that does not fit its declared type; QFAIL runs
        // only if it returns.
        TanimliTabloyaAktar(siparisAlanlari(), sunucu);
        QFAIL("accepted");
    } catch (const std::runtime_error &e) {
        const QString metin = QString::fromUtf8(e.what());
        // The message names the field and the row counted from 1, "3. satır".
        QVERIFY2(metin.contains(alan) && metin.contains(QStringLiteral("3. satır")),
                 qPrintable(metin));
    }
}

QTEST_GUILESS_MAIN(TestSalesCore)
#include "test_salescore.moc"
