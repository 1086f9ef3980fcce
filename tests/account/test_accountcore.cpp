// The account's arithmetic and texts without a window: the running balance and its marks, which
// window a statement row opens, the payment page's address, the receipt file, and the notes and
// quantities under an order.
#include "account/bakiyedegisimi.h"
#include "account/dekont.h"
#include "account/ekstre.h"
#include "account/genislikpayi.h"
#include "account/sanalposadresi.h"
#include "account/siparisdip.h"
#include "dataset/localdataset.h"
#include "remote/akisal.h"
#include "session/webhelpers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <optional>

using namespace dorava;

namespace {

using Tutar = std::optional<double>; // empty: the server sent null

// One statement row: an empty optional makes ekstreDoldur write a null cell instead of a number.
struct Hareket {
    Tutar borc;
    Tutar alacak;
};

// A statement in the server's shape, with stale balances and marks in it, rows in the given
// order (dates deliberately not ascending: the balance follows the rows, not the dates).
void ekstreDoldur(LocalDataset &ds, const QList<Hareket> &hareketler)
{
    // Eleven columns; the fill calls below address them by these indices, from 0 for CARINO to 10
    // for ACIKLAMA.
    ds.beginFill({{QStringLiteral("CARINO"), FieldType::Integer},
                  {QStringLiteral("TARIH"), FieldType::Date},
                  {QStringLiteral("TURADI"), FieldType::Text, 30},
                  {QStringLiteral("EVRAK"), FieldType::Text, 30},
                  {QStringLiteral("BORC"), FieldType::Float},
                  {QStringLiteral("ALACAK"), FieldType::Float},
                  {QStringLiteral("KUR"), FieldType::Text, 5},
                  {QStringLiteral("BAKIYE"), FieldType::Float},
                  {QStringLiteral("D"), FieldType::Text, 1},
                  {QStringLiteral("IDNO"), FieldType::Integer},
                  {QStringLiteral("ACIKLAMA"), FieldType::Text, 100}},
                 int(hareketler.size()));
    for (int r = 0; r < hareketler.size(); ++r) {
        ds.fillInteger(r, 0, 1);
        // Even rows move r days forward from the base date and odd rows move r days back, so row 1
        // is earlier than row 0.
        ds.fillDate(r, 1, QDate(2026, 3, 1).addDays(r % 2 ? -r : r));
        ds.fillText(r, 2, u"Satış Faturası");
        ds.fillText(r, 3, QString::number(1000 + r));
        if (hareketler[r].borc)
            ds.fillNumber(r, 4, *hareketler[r].borc);
        else
            ds.fillNull(r, 4);
        if (hareketler[r].alacak)
            ds.fillNumber(r, 5, *hareketler[r].alacak);
        else
            ds.fillNull(r, 5);
        ds.fillText(r, 6, u"TL");
        // A stale BAKIYE of 999 and mark "X" that the calculation has to overwrite on every row.
        ds.fillNumber(r, 7, 999.0);
        ds.fillText(r, 8, u"X");
        ds.fillInteger(r, 9, 100 + r);
        ds.fillText(r, 10, u"");
    }
    ds.endFill();
}

// Lists the folder's plain and hidden files, sorted by name, so a leftover temporary file would
// show up in the comparison.
QStringList dosyalar(const QString &klasor)
{
    return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Each slot named with _data fills the rows for the slot of the same name, which then runs once
// per row.
class TestAccountCore : public QObject {
    Q_OBJECT
private slots:
    void runningBalance_data();
    void runningBalance();
    void balanceWritesOnceForViews();
    void statementOfWrongShapeIsLeftAlone_data();
    void statementOfWrongShapeIsLeftAlone();
    void wholeNumberBalanceColumnTakesFractions();
    void changedValueAtShownPrecision_data();
    void changedValueAtShownPrecision();
    void documentKind_data();
    void documentKind();
    void paymentAddress_data();
    void paymentAddress();
    void receiptFile_data();
    void receiptFile();
    void receiptFolderNotWritable();
    void columnWidths_data();
    void columnWidths();
    void distributorNoteWithSellerNote_data();
    void distributorNoteWithSellerNote();
    void quantityText_data();
    void quantityText();
};

void TestAccountCore::runningBalance_data()
{
    QTest::addColumn<QList<Hareket>>("hareketler");
    QTest::addColumn<QList<double>>("bakiyeler");
    QTest::addColumn<QStringList>("isaretler");

    // Trace: 100 gives 100 and "B", 100 - 150 gives -50 and "A", -50 + 50 gives exactly 0 and a
    // blank. The mark shows the sign of the balance.
    QTest::newRow("debit, credit, back to zero")
        << QList<Hareket>{{100.0, 0.0}, {0.0, 150.0}, {50.0, 0.0}} << QList<double>{100, -50, 0}
        << QStringList{"B", "A", " "};
    // 0.1 + 0.2 - 0.3 is not 0 in binary: it shows as 0,00 but keeps its mark.
    QTest::newRow("accumulated rest is marked")
        << QList<Hareket>{{0.1, 0.0}, {0.2, 0.0}, {0.0, 0.3}}
        << QList<double>{0.1, 0.1 + 0.2, 0.1 + 0.2 - 0.3} << QStringList{"B", "B", "B"};
    // 1e15 - 1e15 is exactly 0 (blank); a credit of 0.005 gives -0.005 ("A"); a debit of -0.005
    // adds to it, giving -0.01.
    QTest::newRow("huge and tiny amounts")
        << QList<Hareket>{{1e15, 0.0}, {0.0, 1e15}, {0.0, 0.005}, {-0.005, 0.0}}
        << QList<double>{1e15, 0, -0.005, -0.01} << QStringList{"B", " ", "A", "A"};
    // A null debit or credit counts as 0: 0, then +100, then 100 again for the all-null row, then
    // 100 - 40 = 60.
    QTest::newRow("empty amounts count as zero")
        << QList<Hareket>{{std::nullopt, 0.0}, {100.0, std::nullopt}, {{}, {}}, {0.0, 40.0}}
        << QList<double>{0, 100, 100, 60} << QStringList{" ", "B", "B", "B"};
    // An empty statement must also return no error and leave no rows.
    QTest::newRow("no rows") << QList<Hareket>{} << QList<double>{} << QStringList{};
}

void TestAccountCore::runningBalance()
{
    QFETCH(QList<Hareket>, hareketler);
    QFETCH(QList<double>, bakiyeler);
    QFETCH(QStringList, isaretler);
    LocalDataset ds;
    ekstreDoldur(ds, hareketler);
    if (!hareketler.isEmpty())
        ds.setRecNo(int(hareketler.size()) - 1);

    // An empty text means the calculation succeeded.
    QCOMPARE(EkstreBakiyeHesapla(ds), QString());

    QCOMPARE(ds.RecordCount(), int(bakiyeler.size()));
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QCOMPARE(ds.number(r, ds.fieldIndex(u"BAKIYE")), bakiyeler[r]);
        QCOMPARE(ds.text(r, ds.fieldIndex(u"D")), isaretler[r]);
    }
    // After the pass the current record is row 0, or -1 when there are no rows.
    QCOMPARE(ds.RecNo(), ds.IsEmpty() ? -1 : 0);
}

void TestAccountCore::balanceWritesOnceForViews()
{
    // A grid following 100 000 row changes one by one would take seconds: the pass must show
    // up as one reset.
    LocalDataset ds;
    // Each row adds 10 - 3 = 7, so row 499 holds 500 × 7 = 3500.
    ekstreDoldur(ds, QList<Hareket>(500, Hareket{10.0, 3.0}));
    QSignalSpy resets(&ds, &LocalDataset::dataReset);
    QSignalSpy rowChanges(&ds, &LocalDataset::rowChanged);
    QCOMPARE(EkstreBakiyeHesapla(ds), QString());
    // Exactly one dataReset and no rowChanged shows that the balances were written in one batch.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(rowChanges.count(), 0);
    QCOMPARE(ds.number(499, ds.fieldIndex(u"BAKIYE")), 3500.0);
}

// Each row either drops a field or gives it a new type, and gives the text the returned error must
// contain.
void TestAccountCore::statementOfWrongShapeIsLeftAlone_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("type"); // the field's new type; -1 drops it
    QTest::addColumn<QString>("reason");
    QTest::newRow("no BAKIYE") << "BAKIYE" << -1 << "BAKIYE alanı yok";
    QTest::newRow("no D") << "D" << -1 << "D alanı yok";
    QTest::newRow("no ALACAK") << "ALACAK" << -1 << "ALACAK alanı yok";
    QTest::newRow("text BAKIYE") << "BAKIYE" << int(FieldType::Text) << "BAKIYE alanı sayı değil";
    QTest::newRow("numeric D") << "D" << int(FieldType::Integer) << "D alanı metin değil";
    QTest::newRow("text BORC") << "BORC" << int(FieldType::Text) << "BORC alanı sayı değil";
}

void TestAccountCore::statementOfWrongShapeIsLeftAlone()
{
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(QString, reason);
    QList<FieldDef> fields{{QStringLiteral("BORC"), FieldType::Float},
                           {QStringLiteral("ALACAK"), FieldType::Float},
                           {QStringLiteral("BAKIYE"), FieldType::Float},
                           {QStringLiteral("D"), FieldType::Text, 1},
                           {QStringLiteral("IDNO"), FieldType::Integer}};
    // Finds the named field; removing it shifts the later indices, so the loop stops at once.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name != field)
            continue;
        if (type < 0)
            fields.removeAt(i);
        else
            fields[i].type = FieldType(type);
        break;
    }
    LocalDataset ds;
    ds.beginFill(fields, 2);
    for (int r = 0; r < 2; ++r) {
        // Each cell is filled according to its field's type, because the shape differs from row to
        // row.
        for (int f = 0; f < ds.fieldCount(); ++f) {
            if (ds.field(f).type == FieldType::Text)
                ds.fillText(r, f, u"7");
            else
                ds.fillNumber(r, f, 7);
        }
    }
    ds.endFill();

    const QString hata = EkstreBakiyeHesapla(ds);
    // QVERIFY2 prints the actual error text when the expected reason is missing.
    QVERIFY2(hata.contains(reason), qPrintable(hata));
    // Nothing half written: every cell still holds what came.
    for (int r = 0; r < 2; ++r)
        for (int f = 0; f < ds.fieldCount(); ++f)
            QCOMPARE(ds.text(r, f), QStringLiteral("7"));
}

// A server that sends BAKIYE as whole numbers (it only reserves the column) gets its running
// balance written all the same, cents included; the other columns stay as they came.
void TestAccountCore::wholeNumberBalanceColumnTakesFractions()
{
    // Builds a copy of a normal statement in which BAKIYE is an Integer column of zeros, copying
    // every other cell by its type.
    LocalDataset ds;
    ekstreDoldur(ds, {{100.25, 0.0}, {0.0, 150.5}, {50.25, 0.0}});
    QList<FieldDef> alanlar;
    for (int f = 0; f < ds.fieldCount(); ++f)
        alanlar << ds.field(f);
    const int bakiye = ds.fieldIndex(u"BAKIYE");
    alanlar[bakiye].type = FieldType::Integer;
    LocalDataset tam;
    tam.beginFill(alanlar, ds.RecordCount());
    for (int r = 0; r < ds.RecordCount(); ++r) {
        for (int f = 0; f < ds.fieldCount(); ++f) {
            if (f == bakiye)
                tam.fillInteger(r, f, 0);
            else if (ds.field(f).type == FieldType::Text)
                tam.fillText(r, f, ds.textView(r, f));
            else if (ds.field(f).type == FieldType::Date)
                tam.fillDate(r, f, ds.value(r, f).toDate());
            else if (ds.field(f).type == FieldType::Integer)
                tam.fillInteger(r, f, ds.integer(r, f));
            else
                tam.fillNumber(r, f, ds.number(r, f));
        }
    }
    tam.endFill();

    // Trace: 100.25, then 100.25 - 150.5 = -50.25, then -50.25 + 50.25 = 0; the cents must survive
    // even though the column arrived whole.
    QCOMPARE(EkstreHazirla(tam), QString());
    const QList<double> beklenen{100.25, -50.25, 0};
    const QStringList isaretler{"B", "A", " "};
    for (int r = 0; r < tam.RecordCount(); ++r) {
        QCOMPARE(tam.number(r, tam.fieldIndex(u"BAKIYE")), beklenen[r]);
        QCOMPARE(tam.text(r, tam.fieldIndex(u"D")), isaretler[r]);
        QCOMPARE(tam.value(r, tam.fieldIndex(u"TARIH")), ds.value(r, ds.fieldIndex(u"TARIH")));
        QCOMPARE(tam.text(r, tam.fieldIndex(u"EVRAK")), ds.text(r, ds.fieldIndex(u"EVRAK")));
        QCOMPARE(tam.integer(r, tam.fieldIndex(u"IDNO")), ds.integer(r, ds.fieldIndex(u"IDNO")));
    }
    // The balance column comes back as Float with a two-decimal display format.
    QCOMPARE(tam.field(tam.fieldIndex(u"BAKIYE")).type, FieldType::Float);
    QCOMPARE(tam.field(tam.fieldIndex(u"BAKIYE")).displayFormat, QStringLiteral("#,###,##0.00"));
}

// A change of a back-order line took when the reloaded value is the one asked for as the window
// shows it: a server that keeps cents or whole units rounds what it was sent.
void TestAccountCore::changedValueAtShownPrecision_data()
{
    // The server's value, the requested value, and whether the change counts as taken at the
    // precision the window shows.
    QTest::addColumn<double>("sunucuda");
    QTest::addColumn<double>("istenen");
    QTest::addColumn<bool>("ayni");
    QTest::newRow("exact") << 12.5 << 12.5 << true;
    // 12.345 sits halfway between 12.34 and 12.35, so the rows accept either rounding, while 12.36
    // is a cent beyond both.
    QTest::newRow("rounded up to the cent") << 12.35 << 12.345 << true;
    QTest::newRow("rounded down to the cent") << 12.34 << 12.345 << true;
    QTest::newRow("large price rounded") << 1234567.89 << 1234567.885 << true;
    QTest::newRow("a cent apart") << 12.36 << 12.345 << false;
    QTest::newRow("unchanged old value") << 10.0 << 12.0 << false;
    QTest::newRow("binary rest of a sum") << 0.1 + 0.2 << 0.3 << true;
    // NaN never matches, even against a normal number.
    QTest::newRow("not a number") << qQNaN() << 1.0 << false;
}

void TestAccountCore::changedValueAtShownPrecision()
{
    QFETCH(double, sunucuda);
    QFETCH(double, istenen);
    // QTEST compares the result with the "ayni" column of the current row.
    QTEST(IstenenDegerMi(sunucuda, istenen), "ayni");
}

// The rows expect an exact, case-sensitive match of the trimmed name for collections and payments,
// and a case-sensitive "Faturası" anywhere in the name for invoices.
void TestAccountCore::documentKind_data()
{
    QTest::addColumn<QString>("turAdi");
    QTest::addColumn<int>("tur");
    QTest::newRow("collection") << "Tahsilat" << int(kEvrakTahsilat);
    QTest::newRow("payment") << "Tediye" << int(kEvrakTahsilat);
    QTest::newRow("padded by a fixed-width column") << "  Tahsilat   " << int(kEvrakTahsilat);
    QTest::newRow("sales invoice") << "Satış Faturası" << int(kEvrakFatura);
    QTest::newRow("return invoice") << "İade Faturası" << int(kEvrakFatura);
    QTest::newRow("invoice anywhere") << "Alış Faturası (Toptan)" << int(kEvrakFatura);
    QTest::newRow("collection in capitals") << "TAHSİLAT" << int(kEvrakYok);
    QTest::newRow("collection in small letters") << "tahsilat" << int(kEvrakYok);
    QTest::newRow("merely contains collection") << "Tahsilat İptali" << int(kEvrakYok);
    QTest::newRow("invoice in small letters") << "Satış faturası" << int(kEvrakYok);
    QTest::newRow("opening balance") << "Devir" << int(kEvrakYok);
    QTest::newRow("empty") << "" << int(kEvrakYok);
}

void TestAccountCore::documentKind()
{
    QFETCH(QString, turAdi);
    QFETCH(int, tur);
    QCOMPARE(EvrakTuruBul(turAdi), tur);
}

// The expected address is the root with a "/" ensured, then "vezneform.html", then carino, a fixed
// "sube=MERKEZ", the name and the balance.
void TestAccountCore::paymentAddress_data()
{
    QTest::addColumn<QString>("kok");
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("cariAdi");
    QTest::addColumn<QString>("bakiye");
    QTest::addColumn<QString>("adres");

    QTest::newRow("Turkish name with blanks")
        << "https://odeme.dorava.com.tr/" << 1 << "ÖZTÜRK OTO YEDEK PARÇA"
        << "12345.67"
        << "https://odeme.dorava.com.tr/vezneform.html?carino=1&sube=MERKEZ&firmasi="
           "%C3%96ZT%C3%9CRK%20OTO%20YEDEK%20PAR%C3%87A&bakiye=12345.67";
    QTest::newRow("host without a trailing slash, balance with a comma")
        << "https://odeme.example.com" << 42 << "Şahin Oto"
        << "-1.234,56"
        << "https://odeme.example.com/vezneform.html?carino=42&sube=MERKEZ&firmasi="
           "%C5%9Eahin%20Oto&bakiye=-1.234,56";
    // Trace of the name: "&" becomes %26, "#" %23, "%" %25, '"' %22, "=" %3D and "+" %2B, while
    // "'" stays as written.
    QTest::newRow("separators and quotes in the name")
        << "http://127.0.0.1:8080/" << 7 << "Kaya & Oğulları #1 %50 \"Oto\" 'Yedek' a=b+c"
        << "0.00"
        << "http://127.0.0.1:8080/vezneform.html?carino=7&sube=MERKEZ&firmasi="
           "Kaya%20%26%20O%C4%9Fullar%C4%B1%20%231%20%2550%20%22Oto%22%20'Yedek'%20a%3Db%2Bc"
           "&bakiye=0.00";
}

void TestAccountCore::paymentAddress()
{
    QFETCH(QString, kok);
    QFETCH(int, carino);
    QFETCH(QString, cariAdi);
    QFETCH(QString, bakiye);
    QFETCH(QString, adres);

    const QString built = SanalposAdresi(kok, carino, cariAdi, bakiye);
    QCOMPARE(built, adres);

    // What the page reads back: exactly the four keys, each value as it went in.
    const QUrl url(built, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    QCOMPARE(url.path(), QStringLiteral("/vezneform.html"));
    const QUrlQuery query(url);
    // Four items means the encoded "&" in a name did not split it into another item.
    QCOMPARE(query.queryItems().size(), 4);
    QCOMPARE(query.queryItemValue(QStringLiteral("carino"), QUrl::FullyDecoded),
             QString::number(carino));
    QCOMPARE(query.queryItemValue(QStringLiteral("sube"), QUrl::FullyDecoded), u"MERKEZ");
    QCOMPARE(query.queryItemValue(QStringLiteral("firmasi"), QUrl::FullyDecoded), cariAdi);
    QCOMPARE(query.queryItemValue(QStringLiteral("bakiye"), QUrl::FullyDecoded), bakiye);

    // A name without "&" and "=" is encoded exactly as the whole address would be.
    if (!cariAdi.contains(QLatin1Char('&')) && !cariAdi.contains(QLatin1Char('='))) {
        // The trailing "/" is dropped because the text added next starts with "/vezneform.html".
        const QString host = kok.endsWith(QLatin1Char('/')) ? kok.chopped(1) : kok;
        QCOMPARE(built, UrlKodla(host + "/vezneform.html?carino=" + QString::number(carino) +
                                 "&sube=MERKEZ&firmasi=" + cariAdi + "&bakiye=" + bakiye));
    }
}

// Only a stream that holds exactly the announced number of bytes, and more than zero, may be
// saved.
void TestAccountCore::receiptFile_data()
{
    QTest::addColumn<int>("size");   // bytes the stream holds
    QTest::addColumn<qint64>("boy"); // bytes announced
    QTest::addColumn<bool>("saved");
    QTest::newRow("whole receipt") << 3000 << qint64(3000) << true;
    QTest::newRow("multiple of the block size") << 2048 << qint64(2048) << true;
    QTest::newRow("nothing announced") << 3000 << qint64(0) << false;
    QTest::newRow("empty stream") << 0 << qint64(0) << false;
    QTest::newRow("shorter than announced") << 3000 << qint64(3007) << false;
    QTest::newRow("longer than announced") << 3000 << qint64(2993) << false;
}

// An older receipt already sits at the target: a failed save must leave it as it was, and a
// successful one must replace it.
void TestAccountCore::receiptFile()
{
    QFETCH(int, size);
    QFETCH(qint64, boy);
    QFETCH(bool, saved);
    QTemporaryDir klasor;
    QVERIFY(klasor.isValid());
    const QString dosya = DekontDosyasi(klasor.path(), 9001);
    QCOMPARE(QFileInfo(dosya).fileName(), QStringLiteral("sanalposodeme9001.pdf"));

    // The receipt of an earlier click.
    const QByteArray eski("%PDF-1.4 eski dekont");
    {
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(eski);
    }
    QByteArray yeni("%PDF-1.4\n");
    while (yeni.size() < size)
        yeni += char('a' + yeni.size() % 26);
    yeni.truncate(size);
    ByteStream akis(yeni);

    const DekontSonucu sonuc = DekontKaydet(akis, boy, dosya);
    QCOMPARE(sonuc.kaydedildi, saved);
    // The error text is empty exactly when the receipt was saved.
    QCOMPARE(sonuc.hata.isEmpty(), saved);
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), saved ? yeni : eski);
    // No temporary file stays behind.
    QCOMPARE(dosyalar(klasor.path()), QStringList{QStringLiteral("sanalposodeme9001.pdf")});
}

// A path whose "folder" is a plain file cannot take a new file, so the save must fail with a
// message that names the file.
void TestAccountCore::receiptFolderNotWritable()
{
    // A "folder" that is a plain file cannot take a file, not even for root.
    QTemporaryDir klasor;
    const QString dosyaKlasor = klasor.filePath(QStringLiteral("Belgelerim"));
    {
        QFile f(dosyaKlasor);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ByteStream akis(QByteArray(1500, 'x'));
    const QString dosya = DekontDosyasi(dosyaKlasor, 12);
    const DekontSonucu sonuc = DekontKaydet(akis, 1500, dosya);
    QVERIFY(!sonuc.kaydedildi);
    QVERIFY2(sonuc.hata.startsWith(QStringLiteral("Dekont kaydedilemedi: ")),
             qPrintable(sonuc.hata));
    QVERIFY(sonuc.hata.contains(QStringLiteral("sanalposodeme12.pdf")));
    // Only the blocking file is left in the temporary folder, with nothing created beside it.
    QCOMPARE(dosyalar(klasor.path()), QStringList{QStringLiteral("Belgelerim")});
}

// The rows hold the best widths, the available width and the expected widths.
void TestAccountCore::columnWidths_data()
{
    QTest::addColumn<QList<int>>("enIyi");
    QTest::addColumn<int>("alan");
    QTest::addColumn<QList<int>>("genislik");
    QTest::newRow("room to spare, shared in proportion")
        << QList<int>{100, 50, 50} << 400 << QList<int>{200, 100, 100};
    // 100 / 3 gives 33 for each column, and the last one takes the rest: 100 - 66 = 34.
    QTest::newRow("rounding rest to the last column")
        << QList<int>{10, 10, 10} << 100 << QList<int>{33, 33, 34};
    // The equal share is 400 / 4 = 100; 40 and 60 keep their widths, and the remaining 300 is
    // split 300:200 into 180 and 120.
    QTest::newRow("short of room: narrow columns keep theirs, wide ones share the rest")
        << QList<int>{300, 40, 60, 200} << 400 << QList<int>{180, 40, 60, 120};
    // 80, 90 and 90 stay below the equal share of 100 and keep their widths; the wide column gets
    // the remaining 400 - 260 = 140.
    QTest::newRow("short of room: no wide column below an equal share")
        << QList<int>{300, 80, 90, 90} << 400 << QList<int>{140, 80, 90, 90};
    QTest::newRow("no room: the narrowest usable width")
        << QList<int>{100, 100} << 30 << QList<int>{kEnDarKolon, kEnDarKolon};
    QTest::newRow("exactly fitting") << QList<int>{70, 30} << 100 << QList<int>{70, 30};
    QTest::newRow("nothing to share out") << QList<int>{} << 500 << QList<int>{};
    // A negative width leaves the best widths unchanged.
    QTest::newRow("a grid not laid out yet") << QList<int>{80, 90} << -30 << QList<int>{80, 90};
}

void TestAccountCore::columnWidths()
{
    QFETCH(QList<int>, enIyi);
    QFETCH(int, alan);
    QFETCH(QList<int>, genislik);
    QCOMPARE(GenislikleriPaylastir(enIyi, alan), genislik);
}

void TestAccountCore::distributorNoteWithSellerNote_data()
{
    QTest::addColumn<QString>("bizim");
    QTest::addColumn<QString>("satici");
    QTest::addColumn<QString>("beklenen");
    // The separator block that introduces the seller's note under the distributor's note.
    const QString blok = QStringLiteral("----------------------\nSatıcı Notu:\n");
    QTest::newRow("no seller note") << "Sevkiyat planlandı."
                                    << ""
                                    << "Sevkiyat planlandı.";
    QTest::newRow("blanks and line breaks only") << "Sevkiyat planlandı."
                                                 << " \t\r\n  "
                                                 << "Sevkiyat planlandı.";
    QTest::newRow("seller note under the note")
        << "Sevkiyat planlandı."
        << "Vade farkı yok"
        << "Sevkiyat planlandı.\n" + blok + "Vade farkı yok";
    // The note keeps its own spaces: only the test for "anything there" trims.
    QTest::newRow("seller note kept as written")
        << ""
        << "  iki satır\nnot  " << blok + "  iki satır\nnot  ";
    // A line break is added even when the note already ends in one.
    QTest::newRow("note ending in a line break") << "Birinci satır\n"
                                                 << "x"
                                                 << "Birinci satır\n" + blok + "x";
    // Markup is text: the memo shows it as it is.
    QTest::newRow("markup stays text") << "<b>kalın</b>"
                                       << "<script>x</script>"
                                       << "<b>kalın</b>\n" + blok + "<script>x</script>";
}

void TestAccountCore::distributorNoteWithSellerNote()
{
    QFETCH(QString, bizim);
    QFETCH(QString, satici);
    QFETCH(QString, beklenen);
    // Only the two fields that BizimMesajMetni is expected to read are set.
    TSiparisDipAyrinti dip = TSiparisDipAyrinti::Create();
    dip.BizimMesaj = bizim;
    dip.SaticiNotu = satici;
    QCOMPARE(BizimMesajMetni(dip), beklenen);
}

void TestAccountCore::quantityText_data()
{
    QTest::addColumn<double>("sayi");
    QTest::addColumn<QString>("metin");
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("fraction in the locale's separator") << 2.5 << "2,5";
    QTest::newRow("no grouping") << 12500.0 << "12500";
}

void TestAccountCore::quantityText()
{
    QFETCH(double, sayi);
    QFETCH(QString, metin);
    // The default locale is restored before QCOMPARE, because a failed compare returns from the
    // test and would leave the Turkish locale set for later tests.
    const QLocale onceki;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString yazilan = SayiMetni(sayi);
    QLocale::setDefault(onceki);
    QCOMPARE(yazilan, metin);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication without a GUI, which is enough for
// the signal spies.
QTEST_GUILESS_MAIN(TestAccountCore)
#include "test_accountcore.moc"
