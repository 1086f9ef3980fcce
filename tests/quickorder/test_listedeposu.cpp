// The saved order lists: the SQLite store shared by every copy of the program, the files it puts
// aside, and lists written to and read from .csv / .xlsx files. No display, no server.

#include "quickorder/listedeposu.h"
#include "quickorder/listedosyasi.h"
#include "quickorder/siparislistesi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <cmath>
#include <latch>
#include <limits>

using namespace dorava;

namespace {

// Reads the whole file, giving an empty array when it cannot be opened, so a missing file and an
// empty file look the same here; callers check for non-empty to know a file was really written.
QByteArray oku(const QString &dosya)
{
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first, so whatever was in the file before is fully replaced. A failed open records a
// test failure and returns from this helper only; the calling test keeps running.
void yaz(const QString &dosya, const QByteArray &veri)
{
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
}

// Runs SQL straight on a file, as another program (or a newer version of this one) would.
void sqlCalistir(const QString &dosya, const QStringList &komutlar)
{
    // A random connection name keeps this raw connection apart from the named connections Qt keeps
    // for other callers, including earlier calls of this helper.
    const QString ad =
        QStringLiteral("test-ham-") + QString::number(QRandomGenerator::global()->generate());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(dosya);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &k : komutlar)
            QVERIFY2(q.exec(k), qPrintable(k));
        // Releases the last statement before closing, so the connection is idle when it is removed
        // below.
        q.finish();
        db.close();
    }
    // This runs only after the inner block has destroyed the QSqlDatabase and QSqlQuery objects;
    // removing a connection that is still referenced would leave it in use.
    QSqlDatabase::removeDatabase(ad);
}

// Names of the user's lists in the order listeler() returns them, so the comparisons below also
// check that order.
QStringList adlar(ListeDeposu &depo)
{
    QStringList out;
    for (const ListeBasligi &b : depo.listeler())
        out << b.ad;
    return out;
}

// A list that does not exist or is not the caller's yields an empty list, just like a list with no
// lines; tests that must tell these apart call liste() directly.
QList<ListeKalemi> satirlariAl(ListeDeposu &depo, qint64 id)
{
    const std::optional<KayitliListe> l = depo.liste(id);
    return l ? l->kalemler : QList<ListeKalemi>();
}

} // namespace

// Each slot makes its own QTemporaryDir, so no store file is shared between slots; the _data slots
// feed rows to the slot of the same name.
class TestListeDeposu : public QObject {
    Q_OBJECT

private slots:
    void ikinciKopyaDegisiklikleriGorur();
    void kullanicilarAyri();
    void adKurallari_data();
    void adKurallari();
    void bosAdSiradakiNumara();
    void kalemDenetimi_data();
    void kalemDenetimi();
    void eklemeSiniri();
    void yenidenAcilincaKalir();
    void bozukDosyaKenaraAlinir_data();
    void bozukDosyaKenaraAlinir();
    void bosDosyaYeniDepodur();
    void yazilamayanKlasor();
    void izinsizKlasor();
    void ikiKopyaAyniAndaYazar();
    void dosyaGidisDonus_data();
    void dosyaGidisDonus();
    void dosyaUzantisiReddedilir();
    void dosyadakiHataliSatirlar_data();
    void dosyadakiHataliSatirlar();
};

// Two store objects on one file stand for two running copies of the program. The "alt/" folder
// does not exist yet, so opening is expected to create it.
void TestListeDeposu::ikinciKopyaDegisiklikleriGorur()
{
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("alt/listeler.sqlite"));
    ListeDeposu a(dosya, QStringLiteral("bayi1"));
    ListeDeposu b(dosya, QStringLiteral("bayi1"));
    QVERIFY2(a.acik(), qPrintable(a.hata()));
    QVERIFY2(b.acik(), qPrintable(b.hata()));
    QVERIFY(a.acilisNotu().isEmpty());

    const QList<ListeKalemi> ilk{{QStringLiteral("04152-YZZA1"), 2, QStringLiteral("yağ")},
                                 {QStringLiteral("ŞĞÜ-100"), 5, QString()}};
    qint64 id = 0;
    // An empty string means success. The name is trimmed, so "  Haftalık  " is stored as
    // "Haftalık", and the new id comes back through the pointer.
    QCOMPARE(a.olustur(QStringLiteral("  Haftalık  "), ilk, &id), QString());
    QVERIFY(id > 0);
    QCOMPARE(adlar(b), QStringList{QStringLiteral("Haftalık")});
    QCOMPARE(b.listeler().value(0).kalemSayisi, 2);
    // The change time must be set as soon as the list is made, and it must be visible to the other
    // copy.
    QVERIFY(b.listeler().value(0).degisti.isValid());
    QCOMPARE(satirlariAl(b, id), ilk);

    QCOMPARE(a.yenidenAdlandir(id, QStringLiteral("Aylık")), QString());
    QCOMPARE(adlar(b), QStringList{QStringLiteral("Aylık")});

    qint64 kopya = 0;
    // The copy is made through b from a list a created, and a then sees both names.
    QCOMPARE(b.kopyala(id, QStringLiteral("Aylık kopya"), &kopya), QString());
    QCOMPARE(adlar(a), (QStringList{QStringLiteral("Aylık"), QStringLiteral("Aylık kopya")}));
    QCOMPARE(satirlariAl(a, kopya), ilk);

    // Replacing the lines of one list leaves its copy alone.
    const QList<ListeKalemi> yeni{{QStringLiteral("ABC-1"), 1, QStringLiteral("x")}};
    // kalemleriYaz replaces all lines of the list. The copy made above must keep its own lines, so
    // copying duplicated the rows rather than sharing them.
    QCOMPARE(a.kalemleriYaz(id, yeni), QString());
    QCOMPARE(satirlariAl(b, id), yeni);
    QCOMPARE(satirlariAl(b, kopya), ilk);

    // Appending: codes written another way are one code; quantities add, notes are kept.
    QCOMPARE(b.kalemleriEkle(kopya, {{QStringLiteral("04152 yzza1"), 3, QStringLiteral("acil")},
                                     {QStringLiteral("YENİ-7"), 4, QString()},
                                     {QStringLiteral("yeni.7"), 1, QString()}}),
             QString());
    // Worked merge: "04152 yzza1" matches "04152-YZZA1", so 2+3 gives 5 and the notes join as
    // "yağ; acil". "YENİ-7" and "yeni.7" merge into one line, 4+1 gives 5, and the first spelling
    // is kept.
    const QList<ListeKalemi> birlesik{
        {QStringLiteral("04152-YZZA1"), 5, QStringLiteral("yağ; acil")},
        {QStringLiteral("ŞĞÜ-100"), 5, QString()},
        {QStringLiteral("YENİ-7"), 5, QString()}};
    QCOMPARE(satirlariAl(a, kopya), birlesik);

    QCOMPARE(a.sil(id), QString());
    QVERIFY(!b.liste(id));
    QCOMPARE(adlar(b), QStringList{QStringLiteral("Aylık kopya")});
    // The other copy's later change to the deleted list is refused, not lost silently.
    QVERIFY(b.kalemleriEkle(id, yeni).contains(QStringLiteral("bulunamadı")));
    // After a deletes the list, every later change from b must fail with "bulunamadı" rather than
    // recreate the list or do nothing silently.
    QVERIFY(b.yenidenAdlandir(id, QStringLiteral("X")).contains(QStringLiteral("bulunamadı")));
    // Deleting an already deleted id is also an error, not a quiet success.
    QVERIFY(!b.sil(id).isEmpty());
}

// Same file, different user names: lists belong to one user. Every operation b tries on a's id
// must be refused, and a's list must stay as it was.
void TestListeDeposu::kullanicilarAyri()
{
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("listeler.sqlite"));
    ListeDeposu a(dosya, QStringLiteral("bayi1"));
    ListeDeposu b(dosya, QStringLiteral("plasiyer"));
    qint64 id = 0;
    QCOMPARE(a.olustur(QStringLiteral("Benim"), {{QStringLiteral("ABC-1"), 1, {}}}, &id),
             QString());
    QVERIFY(b.listeler().isEmpty());
    QVERIFY(!b.liste(id));
    QVERIFY(!b.sil(id).isEmpty());
    QVERIFY(!b.yenidenAdlandir(id, QStringLiteral("Onun")).isEmpty());
    QVERIFY(!b.kalemleriYaz(id, {}).isEmpty());
    QVERIFY(!b.kalemleriEkle(id, {{QStringLiteral("XYZ-9"), 1, {}}}).isEmpty());
    QVERIFY(!b.kopyala(id, QStringLiteral("Çalıntı")).isEmpty());
    QCOMPARE(satirlariAl(a, id).size(), 1);
    QCOMPARE(adlar(a), QStringList{QStringLiteral("Benim")});
}

// Each row names the user who looks the name up, the name itself, and the text the refusal must
// contain.
void TestListeDeposu::adKurallari_data()
{
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<QString>("ad");
    QTest::addColumn<QString>("hata"); // a part of the refusal; empty when the name is taken

    const QString bayi = QStringLiteral("bayi1");
    QTest::newRow("boş") << bayi << QString() << QStringLiteral("boş olamaz");
    QTest::newRow("yalnız boşluk")
        << bayi << QStringLiteral(" \t ") << QStringLiteral("boş olamaz");
    // 101 letters are refused and 100 accepted, so the limit is inclusive. It is counted in
    // characters, and a non-ASCII letter is used so that a byte count would come out larger.
    QTest::newRow("101 karakter") << bayi << QString(101, u'ş') << QStringLiteral("en çok 100");
    QTest::newRow("100 karakter") << bayi << QString(100, u'ş') << QString();
    // The duplicate rows expect Turkish-aware, case-blind, trimmed comparison. Both "İSTANBUL" and
    // the dotless-I "ISTANBUL" must match the seeded "istanbul", and "ÇANAKKALE" must match
    // "çanakkale".
    QTest::newRow("aynı ad") << bayi << QStringLiteral("istanbul") << QStringLiteral("zaten var");
    QTest::newRow("Türkçe büyük harf")
        << bayi << QStringLiteral("İSTANBUL") << QStringLiteral("zaten var");
    QTest::newRow("noktasız I") << bayi << QStringLiteral("ISTANBUL")
                                << QStringLiteral("zaten var");
    QTest::newRow("boşluklu") << bayi << QStringLiteral("  İstanbul ")
                              << QStringLiteral("zaten var");
    QTest::newRow("başka harfler")
        << bayi << QStringLiteral("ÇANAKKALE") << QStringLiteral("zaten var");
    // The same name under another user is not a duplicate.
    QTest::newRow("başka kullanıcı")
        << QStringLiteral("bayi2") << QStringLiteral("İSTANBUL") << QString();
    // Only the whole name counts, so "İstanbul 2" is free.
    QTest::newRow("benzer ama başka") << bayi << QStringLiteral("İstanbul 2") << QString();
}

// The owner seeds three lists: two names to collide with and "Diğer", whose id is used to test
// rename and copy against each row's name.
void TestListeDeposu::adKurallari()
{
    QFETCH(QString, kullanici);
    QFETCH(QString, ad);
    QFETCH(QString, hata);
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("listeler.sqlite"));
    ListeDeposu sahip(dosya, QStringLiteral("bayi1"));
    qint64 baska = 0;
    QCOMPARE(sahip.olustur(QStringLiteral("istanbul"), {}), QString());
    QCOMPARE(sahip.olustur(QStringLiteral("çanakkale"), {}), QString());
    QCOMPARE(sahip.olustur(QStringLiteral("Diğer"), {}, &baska), QString());

    // Each way a name comes in follows the same rules, and a name refused as taken finds the
    // list it was taken for ("Listeye Kaydet" then adds to that list).
    ListeDeposu depo(dosya, kullanici);
    // bul must find a list exactly when olustur refuses the name as taken. The two checks are
    // compared so they cannot drift apart.
    const qint64 bulunan = depo.bul(ad);
    const QString olustur = depo.olustur(ad, {});
    QCOMPARE(bulunan != 0, olustur.contains(QStringLiteral("zaten var")));
    QVERIFY2(hata.isEmpty() ? olustur.isEmpty() : olustur.contains(hata), qPrintable(olustur));
    // Rename and copy are tried only for the owner, because "Diğer" belongs to bayi1; for bayi2
    // they would fail as not found whatever the name.
    if (kullanici == u"bayi1") {
        const QString adlandir = depo.yenidenAdlandir(baska, ad);
        const QString kopya = depo.kopyala(baska, ad);
        // When the row expects acceptance, olustur at the line above has just taken the name, so
        // renaming or copying to it must now fail as a duplicate.
        if (hata.isEmpty()) {
            // Taken by the list just made: the rename and the copy are refused as duplicates.
            QVERIFY(adlandir.contains(QStringLiteral("zaten var")));
            QVERIFY(kopya.contains(QStringLiteral("zaten var")));
        } else {
            QVERIFY2(adlandir.contains(hata), qPrintable(adlandir));
            QVERIFY2(kopya.contains(hata), qPrintable(kopya));
        }
    }
    // A refusal changes nothing.
    QCOMPARE(sahip.listeler().size(), 3 + (hata.isEmpty() && kullanici == u"bayi1" ? 1 : 0));
}

// bosAd returns the trimmed name if it is free. Otherwise it appends " (n)" with the next free
// number, and "taken" uses the same case-blind match, so "HAFTALIK" blocks "Haftalık".
void TestListeDeposu::bosAdSiradakiNumara()
{
    QTemporaryDir klasor;
    ListeDeposu depo(klasor.filePath(QStringLiteral("l.sqlite")), QStringLiteral("bayi1"));
    QCOMPARE(depo.bosAd(QStringLiteral(" Haftalık ")), QStringLiteral("Haftalık"));
    QCOMPARE(depo.olustur(QStringLiteral("HAFTALIK"), {}), QString());
    QCOMPARE(depo.bosAd(QStringLiteral("Haftalık")), QStringLiteral("Haftalık (2)"));
    QCOMPARE(depo.olustur(QStringLiteral("haftalık (2)"), {}), QString());
    QCOMPARE(depo.bosAd(QStringLiteral("Haftalık")), QStringLiteral("Haftalık (3)"));
    // A long name is shortened so the number still fits, and the result is accepted.
    const QString uzun(100, u'ğ');
    QCOMPARE(depo.olustur(uzun, {}), QString());
    const QString bos = depo.bosAd(uzun);
    // Worked number: a 100-letter name is taken, so the suggestion keeps 96 letters plus " (2)" to
    // stay at the 100-character limit that olustur accepts.
    QCOMPARE(bos.size(), 100);
    QVERIFY(bos.endsWith(QStringLiteral(" (2)")));
    QCOMPARE(depo.olustur(bos, {}), QString());
}

// Each row puts a good line first and the tested line second, so the refusal must name the second
// line as "2. satır" with 1-based numbering.
void TestListeDeposu::kalemDenetimi_data()
{
    QTest::addColumn<QList<ListeKalemi>>("kalemler");
    QTest::addColumn<QString>("hata"); // the start of the refusal; empty when all are good

    const ListeKalemi iyi{QStringLiteral("ABC-1"), 1, QString()};
    const auto ikinci = [&](const QString &kod, double m) {
        return QList<ListeKalemi>{iyi, {kod, m, QString()}};
    };
    // The largest code length and the largest quantity are themselves accepted; both limits are
    // inclusive.
    QTest::newRow("iyi") << ikinci(QString(kEnFazlaKodUzunlugu, u'Ş'), kEnFazlaMiktar) << QString();
    QTest::newRow("boş kod") << ikinci(QString(), 1) << QStringLiteral("2. satır: Parça kodu boş");
    QTest::newRow("boşluk kod") << ikinci(QStringLiteral("  "), 1)
                                << QStringLiteral("2. satır: Parça kodu boş");
    QTest::newRow("uzun kod") << ikinci(QString(kEnFazlaKodUzunlugu + 1, u'A'), 1)
                              << QStringLiteral("2. satır: Parça kodu çok uzun");
    QTest::newRow("sıfır") << ikinci(QStringLiteral("X-1"), 0)
                           << QStringLiteral("2. satır: Miktar");
    QTest::newRow("eksi") << ikinci(QStringLiteral("X-1"), -3)
                          << QStringLiteral("2. satır: Miktar");
    // Quantities must be whole numbers; NaN and the value one above the maximum are refused as
    // well.
    QTest::newRow("kesirli") << ikinci(QStringLiteral("X-1"), 1.5)
                             << QStringLiteral("2. satır: Miktar");
    QTest::newRow("fazla") << ikinci(QStringLiteral("X-1"), kEnFazlaMiktar + 1)
                           << QStringLiteral("2. satır: Miktar");
    QTest::newRow("NaN") << ikinci(QStringLiteral("X-1"), std::numeric_limits<double>::quiet_NaN())
                         << QStringLiteral("2. satır: Miktar");
}

void TestListeDeposu::kalemDenetimi()
{
    QFETCH(QList<ListeKalemi>, kalemler);
    QFETCH(QString, hata);
    // The standalone check is compared by prefix only, because the text after the line number may
    // vary.
    const QString neden = kalemleriDenetle(kalemler);
    QVERIFY2(hata.isEmpty() ? neden.isEmpty() : neden.startsWith(hata), qPrintable(neden));

    // The store takes the lines by the same check, and a refusal leaves nothing behind.
    QTemporaryDir klasor;
    ListeDeposu depo(klasor.filePath(QStringLiteral("l.sqlite")), QStringLiteral("bayi1"));
    qint64 id = 0;
    QCOMPARE(depo.olustur(QStringLiteral("Var"), {{QStringLiteral("ESKİ-1"), 1, {}}}, &id),
             QString());
    QCOMPARE(depo.olustur(QStringLiteral("Yeni"), kalemler).isEmpty(), hata.isEmpty());
    QCOMPARE(depo.kalemleriEkle(id, kalemler).isEmpty(), hata.isEmpty());
    if (!hata.isEmpty()) {
        // kalemleriYaz must return exactly the standalone check's message, which shows the store
        // uses the same check.
        QCOMPARE(depo.kalemleriYaz(id, kalemler), neden);
        // A refused create leaves no "Yeni" list, and a refused add or write leaves the existing
        // list with its single line.
        QCOMPARE(adlar(depo), QStringList{QStringLiteral("Var")});
        QCOMPARE(satirlariAl(depo, id).size(), 1);
    }
}

// Fills one list to exactly kEnFazlaListeSatiri lines, named K-0, K-1, and so on, each with
// quantity 1.
void TestListeDeposu::eklemeSiniri()
{
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("l.sqlite"));
    ListeDeposu depo(dosya, QStringLiteral("bayi1"));
    QList<ListeKalemi> tam;
    for (int i = 0; i < kEnFazlaListeSatiri; ++i)
        tam << ListeKalemi{QStringLiteral("K-%1").arg(i), 1, {}};
    qint64 id = 0;
    QCOMPARE(depo.olustur(QStringLiteral("Dolu"), tam, &id), QString());
    QCOMPARE(depo.listeler().value(0).kalemSayisi, kEnFazlaListeSatiri);

    // Lines for codes already there still fit; one line more does not.
    QCOMPARE(depo.kalemleriEkle(id, {{QStringLiteral("k 5"), 2, {}}}), QString());
    // "k 5" merged into "K-5" above without adding a line. A new code would be one line past the
    // limit; the message spells that limit as 10.000.
    QVERIFY(depo.kalemleriEkle(id, {{QStringLiteral("YENİ-1"), 1, {}}})
                .contains(QStringLiteral("en çok 10.000 satır")));
    // Creating or rewriting with one line over the limit is refused too, not only appending.
    QVERIFY(!depo.olustur(QStringLiteral("Fazla"),
                          tam + QList<ListeKalemi>{{QStringLiteral("Y-1"), 1, {}}})
                 .isEmpty());
    QVERIFY(
        !depo.kalemleriYaz(id, tam + QList<ListeKalemi>{{QStringLiteral("Y-1"), 1, {}}}).isEmpty());

    // A merge past the largest quantity is refused whole: the other lines are not added either.
    const QString fazla =
        depo.kalemleriEkle(id, {{QStringLiteral("L-1"), 1, {}}, {QStringLiteral("K-5"), 9998, {}}});
    // Worked number: K-5 holds 1+2 = 3 after the merge above, and 3+9998 = 10001 is over the
    // largest quantity. The refusal names the batch's second line and shows the sum as "10.001".
    QVERIFY2(fazla.startsWith(QStringLiteral("2. satır:")) &&
                 fazla.contains(QStringLiteral("10.001")),
             qPrintable(fazla));
    const QList<ListeKalemi> son = satirlariAl(depo, id);
    QCOMPARE(son.size(), kEnFazlaListeSatiri);
    // Lines keep their order, so index 5 is K-5, still at 3. The refused batch changed nothing,
    // and L-1 was not added.
    QCOMPARE(son.at(5), (ListeKalemi{QStringLiteral("K-5"), 3, {}}));
}

// The first store is destroyed in its own block before the second opens, so everything checked
// here must come from the file.
void TestListeDeposu::yenidenAcilincaKalir()
{
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("l.sqlite"));
    const QList<ListeKalemi> satirlar{{QStringLiteral("Çİ-9"), 7, QStringLiteral("not; \"x\"")},
                                      {QStringLiteral("AB-2"), 1, QString()}};
    qint64 id = 0;
    QDateTime degisti;
    {
        ListeDeposu depo(dosya, QStringLiteral("bayi1"));
        QCOMPARE(depo.olustur(QStringLiteral("Şubat"), satirlar, &id), QString());
        degisti = depo.listeler().value(0).degisti;
    }
    ListeDeposu depo(dosya, QStringLiteral("bayi1"));
    QVERIFY(depo.acik());
    QVERIFY(depo.acilisNotu().isEmpty());
    QCOMPARE(adlar(depo), QStringList{QStringLiteral("Şubat")});
    QCOMPARE(satirlariAl(depo, id), satirlar);
    // The change time must read back equal after reopening, so it is stored with the precision
    // QDateTime compares at.
    QCOMPARE(depo.listeler().value(0).degisti, degisti);
    QVERIFY(qAbs(degisti.secsTo(QDateTime::currentDateTime())) < 60);
    // varsayilanDosya is static and fixes both the file name and the folder it sits in.
    QCOMPARE(QFileInfo(ListeDeposu::varsayilanDosya()).fileName(),
             QStringLiteral("siparis-listeleri.sqlite"));
    QVERIFY(ListeDeposu::varsayilanDosya().endsWith(
        QStringLiteral("/DORAVA/siparis-listeleri.sqlite")));
}

void TestListeDeposu::bozukDosyaKenaraAlinir_data()
{
    QTest::addColumn<int>("tur");
    QTest::newRow("rastgele baytlar") << 0;
    QTest::newRow("metin dosyası") << 1;
    QTest::newRow("başka programın SQLite dosyası") << 2;
    QTest::newRow("yeni sürümün deposu") << 3;
    QTest::newRow("bozuk sayfalı depo") << 4;
}

void TestListeDeposu::bozukDosyaKenaraAlinir()
{
    QFETCH(int, tur);
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("l.sqlite"));
    switch (tur) {
    case 0: {
        // A fixed seed gives the same 50000 bytes on every run.
        QByteArray b(50000, '\0');
        QRandomGenerator r(7);
        for (char &c : b)
            c = char(r.bounded(256));
        yaz(dosya, b);
        break;
    }
    case 1:
        yaz(dosya, "Parça No;Adet\r\nABC-1;2\r\n");
        break;
    case 2:
        // This is a valid SQLite file, but it lacks the store's own tables.
        sqlCalistir(dosya, {QStringLiteral("CREATE TABLE musteri(ad TEXT)"),
                            QStringLiteral("INSERT INTO musteri VALUES ('Ahmet')")});
        break;
    case 3:
    case 4: {
        {
            // A real store is written and closed. 2000 lines with 40-character notes make the file
            // larger than the 40000 bytes that case 4 overwrites.
            ListeDeposu eski(dosya, QStringLiteral("bayi1"));
            QList<ListeKalemi> cok;
            for (int i = 0; i < 2000; ++i)
                cok << ListeKalemi{QStringLiteral("KOD-%1").arg(i), 1, QString(40, u'n')};
            QCOMPARE(eski.olustur(QStringLiteral("Eski"), cok), QString());
        }
        if (tur == 3) {
            // Sets a schema version the store is expected not to accept, so it must set the file
            // aside rather than use it.
            sqlCalistir(dosya, {QStringLiteral("PRAGMA user_version=2")});
        } else {
            // Pages of the lines overwritten: the header is intact, the content is not.
            QByteArray b = oku(dosya);
            QVERIFY(b.size() > 40000);
            // Bytes 20000 to 39999 are set to one fixed value. The file's start stays intact, so
            // it still looks like SQLite until its pages are read.
            for (qsizetype i = 20000; i < 40000; ++i)
                b[i] = char(0xA5);
            yaz(dosya, b);
        }
        break;
    }
    }
    // No write-ahead file may remain, so all content is in the main file and the byte comparison
    // below covers it.
    QVERIFY(!QFile::exists(dosya + QStringLiteral("-wal")));
    const QByteArray onceki = oku(dosya);
    QVERIFY(!onceki.isEmpty());

    ListeDeposu depo(dosya, QStringLiteral("bayi1"));
    QVERIFY2(depo.acik(), qPrintable(depo.hata()));
    // Exactly one file must be set aside, named with eight date digits and six time digits. Its
    // bytes must equal the original, so it was moved or copied unchanged.
    const QStringList kenarda =
        QDir(klasor.path()).entryList({QStringLiteral("l.sqlite.bozuk-*")}, QDir::Files);
    QCOMPARE(kenarda.size(), 1);
    const QString yeniAd = klasor.filePath(kenarda.first());
    QVERIFY(QRegularExpression(QStringLiteral("^l\\.sqlite\\.bozuk-\\d{8}-\\d{6}$"))
                .match(kenarda.first())
                .hasMatch());
    QCOMPARE(oku(yeniAd), onceki);
    // The note must carry the set-aside path in native separators so the user can find the file.
    QVERIFY2(depo.acilisNotu().contains(QDir::toNativeSeparators(yeniAd)) &&
                 depo.acilisNotu().contains(QStringLiteral("kenara alındı")),
             qPrintable(depo.acilisNotu()));

    // The fresh store works and is a store the next opening accepts.
    QVERIFY(depo.listeler().isEmpty());
    QCOMPARE(depo.olustur(QStringLiteral("Yeni"), {{QStringLiteral("ABC-1"), 2, {}}}), QString());
    // Reopening gives an empty note, so the fresh store is accepted and not set aside again.
    ListeDeposu sonra(dosya, QStringLiteral("bayi1"));
    QVERIFY(sonra.acilisNotu().isEmpty());
    QCOMPARE(adlar(sonra), QStringList{QStringLiteral("Yeni")});
}

// A zero-byte file is treated as a new store: no note and no set-aside file.
void TestListeDeposu::bosDosyaYeniDepodur()
{
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("l.sqlite"));
    yaz(dosya, QByteArray());
    ListeDeposu depo(dosya, QStringLiteral("bayi1"));
    QVERIFY(depo.acik());
    QVERIFY(depo.acilisNotu().isEmpty());
    QCOMPARE(depo.olustur(QStringLiteral("A"), {}), QString());
    QCOMPARE(QDir(klasor.path()).entryList({QStringLiteral("*bozuk*")}, QDir::Files),
             QStringList());
}

// A plain file sits where a folder is needed, so creating the folder fails whatever the
// permissions. Every call then returns hata(), and every read returns nothing.
void TestListeDeposu::yazilamayanKlasor()
{
    QTemporaryDir klasor;
    // A file stands where the folder should be: no one can make it, not even root.
    yaz(klasor.filePath(QStringLiteral("dosya")), "x");
    {
        ListeDeposu depo(klasor.filePath(QStringLiteral("dosya/DORAVA/l.sqlite")),
                         QStringLiteral("bayi1"));
        QVERIFY(!depo.acik());
        QVERIFY2(depo.hata().contains(QStringLiteral("oluşturulamadı")), qPrintable(depo.hata()));
        QVERIFY(depo.listeler().isEmpty());
        QVERIFY(!depo.liste(1));
        QCOMPARE(depo.olustur(QStringLiteral("A"), {}), depo.hata());
        QCOMPARE(depo.kalemleriEkle(1, {{QStringLiteral("ABC"), 1, {}}}), depo.hata());
        QCOMPARE(depo.sil(1), depo.hata());
    }
}

void TestListeDeposu::izinsizKlasor()
{
    QTemporaryDir klasor;
    const QString kilitli = klasor.filePath(QStringLiteral("kilitli"));
    QVERIFY(QDir().mkpath(kilitli));
    QFile::setPermissions(kilitli, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Owner read and execute without write takes effect only if the folder really became
    // unwritable; for root it does not, and the check is skipped.
    const bool izinIsler = !QFileInfo(kilitli).isWritable();
    if (izinIsler) {
        ListeDeposu depo(kilitli + QStringLiteral("/l.sqlite"), QStringLiteral("bayi1"));
        QVERIFY(!depo.acik());
        QVERIFY2(depo.hata().contains(QStringLiteral("yazma izni yok")), qPrintable(depo.hata()));
        QCOMPARE(depo.yenidenAdlandir(1, QStringLiteral("B")), depo.hata());
    }
    // Write permission is restored before QSKIP, which ends the slot, so that QTemporaryDir can
    // delete the folder.
    QFile::setPermissions(kilitli,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!izinIsler)
        QSKIP("The folder stays writable for this user (root): nothing to check.");
}

// Two writers work on one file at the same time; any error or lost update shows in the totals
// checked at the end.
void TestListeDeposu::ikiKopyaAyniAndaYazar()
{
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("l.sqlite"));
    ListeDeposu a(dosya, QStringLiteral("bayi1"));
    qint64 id = 0;
    QCOMPARE(a.olustur(QStringLiteral("Ortak"), {}, &id), QString());

    // The other copy runs in a thread of its own with its own store object, as a second program
    // would; both add to the same line, so a lost update shows in the sum.
    constexpr int kTur = 50;
    // The latch is set to 2, one for each writer, so neither starts its loop before the other is
    // ready.
    std::latch basla(2); // both start writing together, so their writes overlap
    const auto yazici = [&](const QString &ad) {
        // Each thread makes its own store, since a Qt SQL connection may only be used from the
        // thread that created it.
        ListeDeposu depo(dosya, QStringLiteral("bayi1"));
        basla.arrive_and_wait();
        QStringList hatalar;
        for (int i = 0; i < kTur; ++i) {
            // Each round adds 1 to ORT-1, then creates a list named "<writer> <round>". This is a
            // read-modify-write followed by an insert, and any error text is collected.
            QString h = depo.kalemleriEkle(id, {{QStringLiteral("ORT-1"), 1, {}}});
            if (h.isEmpty())
                h = depo.olustur(QStringLiteral("%1 %2").arg(ad).arg(i), {{ad, 1, {}}});
            if (!h.isEmpty())
                hatalar << h;
        }
        return hatalar;
    };
    // One writer runs on the global thread pool while this thread runs the other. result() waits
    // for the pooled one to finish.
    QFuture<QStringList> diger = QtConcurrent::run(yazici, QStringLiteral("Öteki"));
    const QStringList buradaki = yazici(QStringLiteral("Beriki"));
    const QStringList oradaki = diger.result();
    QCOMPARE(buradaki, QStringList());
    QCOMPARE(oradaki, QStringList());

    const QList<ListeKalemi> ortak = satirlariAl(a, id);
    QCOMPARE(ortak.size(), 1);
    // Worked number: 50 rounds from each of 2 writers give ORT-1 a quantity of 100, and 1 shared
    // list plus 100 created lists gives 101.
    QCOMPARE(ortak.first().miktar, double(2 * kTur));
    QCOMPARE(a.listeler().size(), 1 + 2 * kTur);
}

void TestListeDeposu::dosyaGidisDonus_data()
{
    QTest::addColumn<QString>("uzanti");
    QTest::newRow("csv") << QStringLiteral("csv");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
}

void TestListeDeposu::dosyaGidisDonus()
{
    QFETCH(QString, uzanti);
    QTemporaryDir klasor;
    // The file name has a Turkish letter and a space to exercise path handling.
    const QString dosya = klasor.filePath(QStringLiteral("Şirket listesi.") + uzanti);
    // The values hit the hard cases of both formats: semicolons, quotes, a leading quote, & and <,
    // leading zeros that must stay text, and the largest quantity.
    const QList<ListeKalemi> satirlar{
        {QStringLiteral("ÇĞİÖŞÜ-çğıöşü"), 1, QStringLiteral("sol; sağ \"tırnak\" & <etiket>")},
        {QStringLiteral("00123"), kEnFazlaMiktar, QString()},
        {QStringLiteral("A;B \"C\""), 37, QStringLiteral("İç not")},
        {QStringLiteral("04152 YZZA1"), 12, QStringLiteral("\"baştan tırnak")},
    };
    // An old file in the place is replaced as a whole.
    yaz(dosya, QByteArray(100000, 'z'));
    // The 100000-byte old file is replaced completely.
    QCOMPARE(listeyiDosyayaYaz(dosya, satirlar), QString());
    // Hidden files are counted too, so no temporary or backup file may be left beside the result.
    QCOMPARE(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const ListeOkumasi o = listeyiDosyadanOku(dosya);
    QCOMPARE(o.hata, QString());
    QCOMPARE(o.uyarilar, QStringList());
    QCOMPARE(o.kalemler, satirlar);

    // The quick order reads the same file: the header is known, every line is taken.
    const ListeDosyasi ham = ListeDosyasiOku(dosya);
    // The quick order's own reader must recognise the written header and parse all four lines.
    QCOMPARE(ham.hata, QString());
    const ListeSonucu sonuc = HucreleriCoz(ham.satirlar);
    QVERIFY(sonuc.baslikAtlandi);
    QCOMPARE(sonuc.satirlar.size(), satirlar.size());
    // The CSV must begin with these exact bytes: the leading bytes, the semicolon-separated
    // header, and a CRLF line end.
    if (uzanti == u"csv")
        QVERIFY(oku(dosya).startsWith("\xEF\xBB\xBFParça No;Adet;Not\r\n"));
}

// Only .csv and .xlsx are written; any other extension, or none at all, is refused before a file
// is created.
void TestListeDeposu::dosyaUzantisiReddedilir()
{
    QTemporaryDir klasor;
    for (const QString &ad :
         {QStringLiteral("liste.xls"), QStringLiteral("liste.txt"), QStringLiteral("liste")}) {
        const QString dosya = klasor.filePath(ad);
        const QString h = listeyiDosyayaYaz(dosya, {{QStringLiteral("ABC"), 1, {}}});
        QVERIFY2(h.contains(QStringLiteral(".csv ya da .xlsx")), qPrintable(h));
        QVERIFY(!QFile::exists(dosya));
    }
    // A missing folder yields an error naming the file, and a missing input file gives an error
    // with no lines.
    const QString h = listeyiDosyayaYaz(klasor.filePath(QStringLiteral("yok/liste.csv")), {});
    QVERIFY2(h.contains(QStringLiteral("liste.csv")), qPrintable(h));
    const ListeOkumasi o = listeyiDosyadanOku(klasor.filePath(QStringLiteral("yok.xlsx")));
    QVERIFY2(o.hata.contains(QStringLiteral("yok.xlsx")), qPrintable(o.hata));
    QVERIFY(o.kalemler.isEmpty());
}

void TestListeDeposu::dosyadakiHataliSatirlar_data()
{
    QTest::addColumn<QByteArray>("icerik");
    QTest::addColumn<QList<ListeKalemi>>("kalemler");
    QTest::addColumn<QStringList>("uyarilar");

    QTest::newRow("hatalı satırlar ve birleşen kod")
        << QByteArray("Kod;Miktar;AÇIKLAMA\n"
                      "ABC-1;2;ilk\n"
                      ";3;kodsuz\n"
                      "XYZ-9;2,5;kesirli\n"
                      "abc 1;1;ikinci\n"
                      "DEF-2;;adetsiz\n"
                      "GHI-3;sıfır;\n")
        << QList<ListeKalemi>{{QStringLiteral("ABC-1"), 3, QStringLiteral("ilk; ikinci")},
                              {QStringLiteral("DEF-2"), 1, QStringLiteral("adetsiz")}}
        << QStringList{QStringLiteral("3. satır: Kod yok"),
                       QStringLiteral("4. satır: Miktar tam sayı olmalı"),
                       QStringLiteral("7. satır: Miktar sayı değil: \"sıfır\"")};
    // A header the quick order does not know but that names the note is still a header.
    QTest::newRow("yalnız not başlığı")
        << QByteArray("Ürün;Kaç;not\nABC-1;4;dört\nDEF-2;1;\n")
        << QList<ListeKalemi>{{QStringLiteral("ABC-1"), 4, QStringLiteral("dört")},
                              {QStringLiteral("DEF-2"), 1, QString()}}
        << QStringList();
    // With no header and no separator, a space splits the code from the quantity, and a line with
    // no quantity gets 1.
    QTest::newRow("not sütunu yok") << QByteArray("ABC-1 5\nDEF-2\n")
                                    << QList<ListeKalemi>{{QStringLiteral("ABC-1"), 5, QString()},
                                                          {QStringLiteral("DEF-2"), 1, QString()}}
                                    << QStringList();
}

// Bad lines come back as warnings beside the good lines; hata must stay empty.
void TestListeDeposu::dosyadakiHataliSatirlar()
{
    QFETCH(QByteArray, icerik);
    QFETCH(QList<ListeKalemi>, kalemler);
    QFETCH(QStringList, uyarilar);
    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("liste.csv"));
    yaz(dosya, icerik);
    const ListeOkumasi o = listeyiDosyadanOku(dosya);
    QCOMPARE(o.hata, QString());
    QCOMPARE(o.kalemler, kalemler);
    QCOMPARE(o.uyarilar, uyarilar);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestListeDeposu)
#include "test_listedeposu.moc"
