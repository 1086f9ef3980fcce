/*
 * Keeps each user's saved order lists in one SQLite file, and reads and writes lists as CSV or
 * XLSX files. The constructor opens the file under its own connection name, classifies it with
 * `denetle`, moves a foreign or broken file aside, and builds the schema with `semaKur`. Only
 * after that is `acik` true, and every public method returns early while it is false. Every change
 * runs through `Ic::degistir`: one BEGIN IMMEDIATE transaction, committed when the callback
 * returns an empty string and rolled back when it returns a reason. List names are compared
 * through `adAnahtari`, whose result is stored as `adkey` under a per-user unique index.
 */
#include "quickorder/listedeposu.h"

#include "platform/platform.h"
#include "quickorder/kodeslestir.h"
#include "quickorder/listedosyasi.h"
#include "quickorder/siparislistesi.h"

#include <zip.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <list>
#include <system_error>

namespace dorava {

namespace {

// "DRSL" in the file's header: the store's own files are told apart from any other SQLite file.
constexpr qint64 kUygulamaKimligi = 0x4452534C;
// Written to `user_version`; a file carrying a higher number is classed as foreign by `denetle`
// and is set aside by the constructor.
constexpr int kSemaSurumu = 1;
// Counted in QString units of the trimmed name.
constexpr int kEnFazlaAdUzunlugu = 100;

// Gives each store a distinct Qt connection name, so two stores alive at once never share or
// replace each other's connection; it is atomic so stores built on different threads still get
// different numbers.
std::atomic<int> g_baglantiSayaci{0};

// A name folded for comparison. Turkish has two i's: İ/i and I/ı. Users type either (a keyboard
// without Turkish letters gives "ISTANBUL" for "İSTANBUL"), so all four fold to one letter, and
// two names a reader would take for the same list cannot both exist.
QString adAnahtari(const QString &ad)
{
    QString s = ad.trimmed().normalized(QString::NormalizationForm_C);
    for (QChar &c : s) {
        if (c == QChar(0x0130) || c == u'I' || c == QChar(0x0131))
            c = u'i';
    }
    s = s.toCaseFolded();
    s.remove(QChar(0x0307)); // the dot of a decomposed İ
    return s;
}

QString adiDenetle(const QString &ad)
{
    // Checked on the trimmed name, which is the form that gets stored.
    const QString a = ad.trimmed();
    if (a.isEmpty())
        return QStringLiteral("Liste adı boş olamaz.");
    if (a.size() > kEnFazlaAdUzunlugu)
        return QStringLiteral("Liste adı en çok %1 karakter olabilir (%2 karakter yazıldı).")
            .arg(kEnFazlaAdUzunlugu)
            .arg(a.size());
    return {};
}

bool miktarGecerli(double m)
{
    // Only whole numbers from 1 to `kEnFazlaMiktar` pass; NaN and infinities fail `isfinite`, and
    // a value like 2.5 fails the floor test.
    return std::isfinite(m) && m == std::floor(m) && m >= 1 && m <= kEnFazlaMiktar;
}

QString satirSiniri(qsizetype n)
{
    return QStringLiteral("Bir listede en çok %1 satır olabilir; bu listede %2 satır olurdu.")
        .arg(SayiMetni(kEnFazlaListeSatiri), SayiMetni(n));
}

QString bulunamadi()
{
    return QStringLiteral("Liste bulunamadı; başka bir pencerede silinmiş olabilir.");
}

QString simdi()
{
    // Stored as UTC text with milliseconds; readers parse it in the same format and convert it to
    // local time.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

struct ListeDeposu::Ic {
    QString dosya;
    // Every query filters on this, so users sharing one file see only their own lists.
    QString kullanici;
    QString baglanti;
    // The reason the store is unusable, returned by the change methods while `acik` is false;
    // `listeler` and `liste` also set it when a read fails.
    QString hata;
    // Set only when a broken file was moved aside; the store still opens on a fresh file.
    QString acilisNotu;
    bool acik = false;
    QSqlError sonHata; // the last statement SQLite refused

    // `false` fetches the connection without opening it; only `ac` and the constructor's reopen
    // after `kenaraAl` open it.
    QSqlDatabase db() const { return QSqlDatabase::database(baglanti, false); }

    // Runs one statement; false with `hata` set when SQLite refuses it.
    bool calistir(QSqlQuery &q, const QString &sql, const QVariantList &degerler = {})
    {
        // Results are read once, in order, with `next()`, so no backward scrolling is needed.
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : degerler)
                q.addBindValue(v);
            ok = q.exec();
        }
        // `sonHata` changes only on a refusal, so `veritabaniHatasi` reports the most recent one.
        if (!ok)
            sonHata = q.lastError();
        return ok;
    }

    QString veritabaniHatasi() const
    {
        return QStringLiteral("Sipariş listeleri dosyası kullanılamadı (%1): %2")
            .arg(QDir::toNativeSeparators(dosya), sonHata.text());
    }

    bool ac();
    enum class Durum { Gecerli, Yabanci, Hata };
    Durum denetle();
    bool semaKur();
    bool kenaraAl();

    // One change: BEGIN IMMEDIATE, `is`, COMMIT. Two copies writing at once take turns (the
    // second waits up to the busy timeout); a refusal leaves the file as it was.
    QString degistir(const std::function<QString(QSqlQuery &)> &is);

    // The list `id` of this user inside a transaction; false when it is not there.
    bool listeVar(QSqlQuery &q, qint64 id, bool *ok);
    QString adBos(QSqlQuery &q, const QString &ad, qint64 haric);
    // A new, empty list of the user named `ad` (the name checked first); its id in *id.
    QString listeEkle(QSqlQuery &q, const QString &ad, qint64 *id);
    // Replaces every line of list `id`, numbering `sira` from 0 in list order, then stamps
    // `degisti`.
    QString kalemleriKoy(QSqlQuery &q, qint64 id, const QList<ListeKalemi> &kalemler);
    // Appends the lines in stored order; returns false when the SELECT is refused.
    bool kalemleriAl(QSqlQuery &q, qint64 id, QList<ListeKalemi> *kalemler);
    bool dokun(QSqlQuery &q, qint64 id);
};

bool ListeDeposu::Ic::ac()
{
    // The busy timeout makes a statement wait up to 5000 ms for a lock held by another copy before
    // it fails.
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), baglanti);
    d.setDatabaseName(dosya);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!d.open()) {
        sonHata = d.lastError();
        return false;
    }
    return true;
}

// Whether the open file is a store of ours (or an empty one that becomes one).
ListeDeposu::Ic::Durum ListeDeposu::Ic::denetle()
{
    QSqlQuery q(db());
    const auto yabanciMi = [this] {
        // SQLITE_NOTADB, SQLITE_CORRUPT: the bytes are not a database, or a broken one. Anything
        // else (busy, no permission, disk full) says nothing about the file and puts nothing aside.
        const QString kod = sonHata.nativeErrorCode();
        return kod == u"26" || kod == u"11" ? Durum::Yabanci : Durum::Hata;
    };
    if (!calistir(q, QStringLiteral("PRAGMA busy_timeout=5000")))
        return yabanciMi();
    if (!calistir(q, QStringLiteral("PRAGMA application_id")) || !q.next())
        return yabanciMi();
    const qint64 kimlik = q.value(0).toLongLong();
    if (!calistir(q, QStringLiteral("PRAGMA user_version")) || !q.next())
        return yabanciMi();
    const int surum = q.value(0).toInt();
    // Both marks at zero: either a brand-new empty file or a SQLite file that set neither mark;
    // the table count tells them apart.
    if (kimlik == 0 && surum == 0) {
        // Nothing in it at all is a new file; tables of someone else's are not ours to touch.
        if (!calistir(q, QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            return yabanciMi();
        return q.value(0).toInt() == 0 ? Durum::Gecerli : Durum::Yabanci;
    }
    // Another program's id, or a schema number newer than `kSemaSurumu`, makes the file foreign.
    if (kimlik != kUygulamaKimligi || surum > kSemaSurumu)
        return Durum::Yabanci;
    // `quick_check` returns a single row "ok" for a sound file; any other first row reports a
    // problem.
    if (!calistir(q, QStringLiteral("PRAGMA quick_check")) || !q.next())
        return yabanciMi();
    return q.value(0).toString() == u"ok" ? Durum::Gecerli : Durum::Yabanci;
}

bool ListeDeposu::Ic::semaKur()
{
    QSqlQuery q(db());
    // WAL lets readers go on while one copy writes; `foreign_keys` is a per-connection setting in
    // SQLite, so it is turned on at every opening for kalem's ON DELETE CASCADE to apply.
    if (!calistir(q, QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !calistir(q, QStringLiteral("PRAGMA foreign_keys=ON")))
        return false;
    q.finish();
    // The write lock is taken up front, so two copies setting up the same file run one after the
    // other; IF NOT EXISTS makes the second setup change nothing.
    if (!calistir(q, QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    static const char *const kurulum[] = {
        "CREATE TABLE IF NOT EXISTS meta(anahtar TEXT PRIMARY KEY, deger TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS liste(id INTEGER PRIMARY KEY, kullanici TEXT NOT NULL,"
        " ad TEXT NOT NULL, adkey TEXT NOT NULL, degisti TEXT NOT NULL)",
        "CREATE UNIQUE INDEX IF NOT EXISTS liste_ad ON liste(kullanici, adkey)",
        "CREATE TABLE IF NOT EXISTS kalem(liste_id INTEGER NOT NULL REFERENCES liste(id)"
        " ON DELETE CASCADE, sira INTEGER NOT NULL, kod TEXT NOT NULL, miktar REAL NOT NULL,"
        " notu TEXT NOT NULL DEFAULT '')",
        "CREATE INDEX IF NOT EXISTS kalem_liste ON kalem(liste_id, sira)",
    };
    bool ok = true;
    // `ok &&` stops at the first refused statement, whose error stays in `sonHata`.
    for (const char *sql : kurulum)
        ok = ok && calistir(q, QString::fromLatin1(sql));
    ok = ok && calistir(q,
                        QStringLiteral("INSERT OR REPLACE INTO meta(anahtar, deger) VALUES "
                                       "('surum', ?), ('uygulama', ?)"),
                        {QString::number(kSemaSurumu), QString::number(kUygulamaKimligi)});
    // Both marks are written in the same transaction as the tables, so they are committed or
    // rolled back together.
    ok = ok && calistir(q, QStringLiteral("PRAGMA application_id=%1").arg(kUygulamaKimligi));
    ok = ok && calistir(q, QStringLiteral("PRAGMA user_version=%1").arg(kSemaSurumu));
    if (ok && calistir(q, QStringLiteral("COMMIT")))
        return true;
    // Kept so that the ROLLBACK's own outcome does not replace the error that caused it.
    const QSqlError ilk = sonHata;
    calistir(q, QStringLiteral("ROLLBACK"));
    sonHata = ilk;
    return false;
}

// Moves the file (and its journal files) aside under a name that says when; the connection
// must be closed.
bool ListeDeposu::Ic::kenaraAl()
{
    // The stamp is local time to the second; when that name or its -wal file already exists, "-2",
    // "-3", … is appended until a free name is found.
    const QString damga = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString yeni = dosya + QStringLiteral(".bozuk-") + damga;
    for (int i = 2; QFile::exists(yeni) || QFile::exists(yeni + QStringLiteral("-wal")); ++i)
        yeni = dosya + QStringLiteral(".bozuk-") + damga + u'-' + QString::number(i);
    QFile f(dosya);
    // Only the main file's rename decides success; the journal files follow without checks.
    if (!f.rename(yeni)) {
        hata = QStringLiteral("Sipariş listeleri dosyası bozuk ve kenara alınamadı (%1): %2")
                   .arg(QDir::toNativeSeparators(dosya), f.errorString());
        return false;
    }
    // Moves the journal files along, so the new store at the old path does not find the old
    // journal beside it.
    for (const QString &ek : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(dosya + ek))
            QFile::rename(dosya + ek, yeni + ek);
    }
    acilisNotu = QStringLiteral("Sipariş listeleri dosyası bozuk olduğu için kenara alındı: %1. "
                                "Yeni, boş bir liste dosyası başlatıldı.")
                     .arg(QDir::toNativeSeparators(yeni));
    return true;
}

QString ListeDeposu::Ic::degistir(const std::function<QString(QSqlQuery &)> &is)
{
    // A store that never opened returns its opening error.
    if (!acik)
        return hata;
    QSqlQuery q(db());
    if (!calistir(q, QStringLiteral("BEGIN IMMEDIATE"))) {
        // These two result codes mean another connection still held the file when the busy timeout
        // ran out; the user is told to retry instead of seeing SQLite's text.
        if (sonHata.nativeErrorCode() == u"5" || sonHata.nativeErrorCode() == u"6")
            return QStringLiteral("Sipariş listeleri dosyası başka bir pencerede kullanılıyor; "
                                  "biraz sonra yeniden deneyin.");
        return veritabaniHatasi();
    }
    // An empty string from `is` means success; any text is the message for the user and causes a
    // rollback.
    QString sonuc = is(q);
    // A refused COMMIT is reported and rolled back like any other failure.
    if (sonuc.isEmpty() && !calistir(q, QStringLiteral("COMMIT")))
        sonuc = veritabaniHatasi();
    if (!sonuc.isEmpty()) {
        // `q`'s statement is finished, and the ROLLBACK runs on a separate query.
        q.finish();
        QSqlQuery geri(db());
        calistir(geri, QStringLiteral("ROLLBACK"));
    }
    return sonuc;
}

// `*ok` false means the SELECT was refused; `*ok` true with a false result means no list of this
// user has that id. Callers use this to choose between `bulunamadi` and a database error.
bool ListeDeposu::Ic::listeVar(QSqlQuery &q, qint64 id, bool *ok)
{
    *ok = calistir(q, QStringLiteral("SELECT 1 FROM liste WHERE id = ? AND kullanici = ?"),
                   {id, kullanici});
    return *ok && q.next();
}

// Empty when `ad` is free among this user's lists (but for list `haric`), else why not.
QString ListeDeposu::Ic::adBos(QSqlQuery &q, const QString &ad, qint64 haric)
{
    const QString neden = adiDenetle(ad);
    if (!neden.isEmpty())
        return neden;
    // Compares folded keys, so "ISTANBUL" is refused when "İstanbul" exists; the message quotes
    // the stored name so the user sees which list clashes.
    if (!calistir(q,
                  QStringLiteral("SELECT ad FROM liste WHERE kullanici = ? AND adkey = ? AND "
                                 "id <> ?"),
                  {kullanici, adAnahtari(ad), haric}))
        return veritabaniHatasi();
    if (q.next())
        return QStringLiteral("\"%1\" adında bir liste zaten var; başka bir ad yazın.")
            .arg(q.value(0).toString());
    return {};
}

QString ListeDeposu::Ic::listeEkle(QSqlQuery &q, const QString &ad, qint64 *id)
{
    // -1 leaves no list out of the comparison.
    const QString h = adBos(q, ad, -1);
    if (!h.isEmpty())
        return h;
    // The name is stored trimmed as typed, and its folded key goes to `adkey` for the unique
    // index.
    if (!calistir(q,
                  QStringLiteral("INSERT INTO liste(kullanici, ad, adkey, degisti) "
                                 "VALUES (?, ?, ?, ?)"),
                  {kullanici, ad.trimmed(), adAnahtari(ad), simdi()}))
        return veritabaniHatasi();
    *id = q.lastInsertId().toLongLong();
    return {};
}

QString ListeDeposu::Ic::kalemleriKoy(QSqlQuery &q, qint64 id, const QList<ListeKalemi> &kalemler)
{
    // Deletes all lines and reinserts them, so `sira` always runs 0 to n-1 with no gaps.
    if (!calistir(q, QStringLiteral("DELETE FROM kalem WHERE liste_id = ?"), {id}))
        return veritabaniHatasi();
    q.setForwardOnly(true);
    // Prepared once and executed for each line with new values bound.
    if (!q.prepare(QStringLiteral(
            "INSERT INTO kalem(liste_id, sira, kod, miktar, notu) VALUES (?, ?, ?, ?, ?)"))) {
        sonHata = q.lastError();
        return veritabaniHatasi();
    }
    for (int i = 0; i < kalemler.size(); ++i) {
        const ListeKalemi &k = kalemler.at(i);
        q.bindValue(0, id);
        q.bindValue(1, i);
        q.bindValue(2, k.kod.trimmed());
        q.bindValue(3, k.miktar);
        // The notu column is NOT NULL, so the null value would be refused.
        q.bindValue(4, k.not_.isNull() ? QStringLiteral("") : k.not_); // a null one binds NULL
        if (!q.exec()) {
            sonHata = q.lastError();
            return veritabaniHatasi();
        }
    }
    return dokun(q, id) ? QString() : veritabaniHatasi();
}

bool ListeDeposu::Ic::kalemleriAl(QSqlQuery &q, qint64 id, QList<ListeKalemi> *kalemler)
{
    // `rowid` orders lines that share a `sira` by insertion.
    if (!calistir(q,
                  QStringLiteral("SELECT kod, miktar, notu FROM kalem WHERE liste_id = ? "
                                 "ORDER BY sira, rowid"),
                  {id}))
        return false;
    while (q.next())
        kalemler->append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString()});
    return true;
}

bool ListeDeposu::Ic::dokun(QSqlQuery &q, qint64 id)
{
    return calistir(q, QStringLiteral("UPDATE liste SET degisti = ? WHERE id = ?"), {simdi(), id});
}

QString ListeDeposu::varsayilanDosya()
{
    // Falls back to the home folder when the platform gives no app-data folder.
    QString klasor = platform().localAppDataFolder();
    if (klasor.isEmpty())
        klasor = QDir::homePath();
    return klasor + QStringLiteral("/DORAVA/siparis-listeleri.sqlite");
}

ListeDeposu::ListeDeposu(const QString &dosya, const QString &kullanici) : d(std::make_unique<Ic>())
{
    d->dosya = dosya;
    d->kullanici = kullanici;
    // The running counter makes this connection name unique within the process.
    d->baglanti = QStringLiteral("dorava-listeler-%1").arg(++g_baglantiSayaci);

    const QString klasor = QFileInfo(dosya).absolutePath();
    // Why the store cannot be used; a folder without write permission said in plain words.
    const auto basarisiz = [&] {
        const QFileInfo f(dosya), k(klasor);
        // The folder is checked first, because SQLite also creates journal files beside the
        // database file.
        if (k.isDir() && !k.isWritable())
            d->hata = QStringLiteral("Sipariş listeleri dosyası açılamadı: %1 klasörüne yazma "
                                     "izni yok.")
                          .arg(QDir::toNativeSeparators(klasor));
        else if (f.exists() && !f.isWritable())
            d->hata = QStringLiteral("Sipariş listeleri dosyası açılamadı: %1 dosyasına yazma "
                                     "izni yok.")
                          .arg(QDir::toNativeSeparators(dosya));
        else
            d->hata = d->veritabaniHatasi();
    };
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(klasor)) {
        d->hata = QStringLiteral("Sipariş listeleri klasörü oluşturulamadı: %1")
                      .arg(QDir::toNativeSeparators(klasor));
        return;
    }
    if (!d->ac()) {
        basarisiz();
        return;
    }
    switch (d->denetle()) {
    case Ic::Durum::Gecerli:
        break;
    // On a plain failure (busy, permissions) the file is left where it is.
    case Ic::Durum::Hata:
        basarisiz();
        return;
    case Ic::Durum::Yabanci: {
        // `kenaraAl` needs the connection closed before it renames the file.
        d->db().close();
        if (!d->kenaraAl())
            return;
        // Reopens the same connection name, which now points at a new, empty file at the old path.
        QSqlDatabase db = d->db();
        if (!db.open()) {
            d->sonHata = db.lastError();
            basarisiz();
            return;
        }
        break;
    }
    }
    if (!d->semaKur()) {
        basarisiz();
        return;
    }
    d->acik = true;
}

ListeDeposu::~ListeDeposu()
{
    {
        // Inner scope: the QSqlDatabase handle has to be gone before `removeDatabase`, which
        // otherwise warns that the connection is still in use.
        QSqlDatabase db = d->db();
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(d->baglanti);
}

bool ListeDeposu::acik() const
{
    return d->acik;
}

QString ListeDeposu::hata() const
{
    return d->hata;
}

QString ListeDeposu::acilisNotu() const
{
    return d->acilisNotu;
}

QString ListeDeposu::dosya() const
{
    return d->dosya;
}

QList<ListeBasligi> ListeDeposu::listeler()
{
    QList<ListeBasligi> out;
    if (!d->acik)
        return out;
    QSqlQuery q(d->db());
    // The subquery counts each list's lines without loading them.
    if (!d->calistir(q,
                     QStringLiteral("SELECT l.id, l.ad, l.degisti, (SELECT count(*) FROM kalem k "
                                    "WHERE k.liste_id = l.id) FROM liste l WHERE l.kullanici = ?"),
                     {d->kullanici})) {
        d->hata = d->veritabaniHatasi();
        return out;
    }
    while (q.next()) {
        ListeBasligi b;
        b.id = q.value(0).toLongLong();
        b.ad = q.value(1).toString();
        b.degisti = QDateTime::fromString(q.value(2).toString(), Qt::ISODateWithMs).toLocalTime();
        b.kalemSayisi = q.value(3).toInt();
        out << b;
    }
    // Turkish, case-insensitive, numeric collation puts "Liste 2" before "Liste 10"; `stable_sort`
    // keeps SQLite's row order for names that compare equal.
    QCollator sira{QLocale(QLocale::Turkish, QLocale::Turkey)};
    sira.setCaseSensitivity(Qt::CaseInsensitive);
    sira.setNumericMode(true);
    std::stable_sort(out.begin(), out.end(), [&](const ListeBasligi &a, const ListeBasligi &b) {
        return sira.compare(a.ad, b.ad) < 0;
    });
    return out;
}

qint64 ListeDeposu::bul(const QString &ad)
{
    // 0 is returned when the store is closed, the query is refused, or no list has that folded
    // name.
    if (!d->acik)
        return 0;
    QSqlQuery q(d->db());
    if (!d->calistir(q,
                     QStringLiteral("SELECT id FROM liste WHERE kullanici = ? AND adkey = ?"),
                     {d->kullanici, adAnahtari(ad)}) ||
        !q.next())
        return 0;
    return q.value(0).toLongLong();
}

std::optional<KayitliListe> ListeDeposu::liste(qint64 id)
{
    if (!d->acik)
        return std::nullopt;
    QSqlQuery q(d->db());
    // One read transaction: the title and the lines are of the same moment.
    if (!d->calistir(q, QStringLiteral("BEGIN"))) {
        d->hata = d->veritabaniHatasi();
        return std::nullopt;
    }
    std::optional<KayitliListe> out;
    if (d->calistir(q,
                    QStringLiteral("SELECT ad, degisti FROM liste WHERE id = ? AND kullanici = ?"),
                    {id, d->kullanici}) &&
        q.next()) {
        KayitliListe l;
        l.baslik.id = id;
        l.baslik.ad = q.value(0).toString();
        l.baslik.degisti =
            QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs).toLocalTime();
        // When the lines cannot be read, the found title is dropped and the result stays empty.
        if (d->kalemleriAl(q, id, &l.kalemler)) {
            l.baslik.kalemSayisi = int(l.kalemler.size());
            out = std::move(l);
        }
    }
    q.finish();
    // Ends the read transaction even when nothing was found; its outcome is ignored.
    d->calistir(q, QStringLiteral("COMMIT"));
    return out;
}

namespace {

// Lines a whole list is written with: each line's rules, then the list's length.
QString yazilacaklariDenetle(const QList<ListeKalemi> &kalemler)
{
    // The line rules run first, so a bad line is reported before the length limit.
    const QString neden = kalemleriDenetle(kalemler);
    if (neden.isEmpty() && kalemler.size() > kEnFazlaListeSatiri)
        return satirSiniri(kalemler.size());
    return neden;
}

} // namespace

QString ListeDeposu::olustur(const QString &ad, const QList<ListeKalemi> &kalemler, qint64 *yeniId)
{
    if (!d->acik)
        return d->hata;
    if (const QString neden = yazilacaklariDenetle(kalemler); !neden.isEmpty())
        return neden;
    return d->degistir([&](QSqlQuery &q) {
        qint64 id = 0;
        QString h = d->listeEkle(q, ad, &id);
        if (!h.isEmpty())
            return h;
        h = d->kalemleriKoy(q, id, kalemler);
        // `yeniId` may be null, and it is written only on success.
        if (h.isEmpty() && yeniId)
            *yeniId = id;
        return h;
    });
}

QString ListeDeposu::yenidenAdlandir(qint64 id, const QString &yeniAd)
{
    // There is no `acik` check here; `degistir` returns the opening error when the store is
    // closed.
    return d->degistir([&](QSqlQuery &q) {
        bool ok = false;
        if (!d->listeVar(q, id, &ok))
            return ok ? bulunamadi() : d->veritabaniHatasi();
        // Excluding `id` lets a list be renamed to its own name in a different case.
        const QString h = d->adBos(q, yeniAd, id);
        if (!h.isEmpty())
            return h;
        // Filters on id only; `listeVar` has already confirmed the owner inside this transaction.
        if (!d->calistir(q,
                         QStringLiteral("UPDATE liste SET ad = ?, adkey = ?, degisti = ? "
                                        "WHERE id = ?"),
                         {yeniAd.trimmed(), adAnahtari(yeniAd), simdi(), id}))
            return d->veritabaniHatasi();
        return QString();
    });
}

QString ListeDeposu::kopyala(qint64 id, const QString &yeniAd, qint64 *yeniId)
{
    return d->degistir([&](QSqlQuery &q) {
        bool ok = false;
        if (!d->listeVar(q, id, &ok))
            return ok ? bulunamadi() : d->veritabaniHatasi();
        qint64 yeni = 0;
        const QString h = d->listeEkle(q, yeniAd, &yeni);
        if (!h.isEmpty())
            return h;
        // Lines are copied with their `sira`, in one statement, under the new list's id.
        if (!d->calistir(q,
                         QStringLiteral("INSERT INTO kalem(liste_id, sira, kod, miktar, notu) "
                                        "SELECT ?, sira, kod, miktar, notu FROM kalem "
                                        "WHERE liste_id = ?"),
                         {yeni, id}))
            return d->veritabaniHatasi();
        if (yeniId)
            *yeniId = yeni;
        return QString();
    });
}

QString ListeDeposu::sil(qint64 id)
{
    return d->degistir([&](QSqlQuery &q) {
        if (!d->calistir(q, QStringLiteral("DELETE FROM liste WHERE id = ? AND kullanici = ?"),
                         {id, d->kullanici}))
            return d->veritabaniHatasi();
        // No row affected means the list is absent or belongs to another user; its lines go
        // through ON DELETE CASCADE.
        return q.numRowsAffected() > 0 ? QString() : bulunamadi();
    });
}

QString ListeDeposu::kalemleriYaz(qint64 id, const QList<ListeKalemi> &kalemler)
{
    if (!d->acik)
        return d->hata;
    if (const QString neden = yazilacaklariDenetle(kalemler); !neden.isEmpty())
        return neden;
    return d->degistir([&](QSqlQuery &q) {
        bool ok = false;
        if (!d->listeVar(q, id, &ok))
            return ok ? bulunamadi() : d->veritabaniHatasi();
        return d->kalemleriKoy(q, id, kalemler);
    });
}

QString ListeDeposu::kalemleriEkle(qint64 id, const QList<ListeKalemi> &kalemler)
{
    if (!d->acik)
        return d->hata;
    // Only the line rules are checked here; the length limit applies after merging, since merged
    // codes add no lines.
    const QString neden = kalemleriDenetle(kalemler);
    if (!neden.isEmpty())
        return neden;
    // Read, merged and written back inside one write transaction: another copy adding to the
    // same list at the same time waits, so neither loses the other's quantities.
    return d->degistir([&](QSqlQuery &q) {
        bool ok = false;
        if (!d->listeVar(q, id, &ok))
            return ok ? bulunamadi() : d->veritabaniHatasi();
        QList<ListeKalemi> hepsi;
        if (!d->kalemleriAl(q, id, &hepsi))
            return d->veritabaniHatasi();
        // Maps each normalised code to its index in `hepsi`.
        QHash<QString, int> yer;
        // Backwards, so a code the list already holds twice adds to its first line.
        for (int i = int(hepsi.size()) - 1; i >= 0; --i)
            yer.insert(KodNormallestir(hepsi.at(i).kod), i);
        for (int i = 0; i < kalemler.size(); ++i) {
            const ListeKalemi &k = kalemler.at(i);
            const QString anahtar = KodNormallestir(k.kod);
            const auto var = yer.constFind(anahtar);
            if (var == yer.cend()) {
                // The new code is recorded too, so a later line with the same code in this input
                // merges into it.
                yer.insert(anahtar, int(hepsi.size()));
                hepsi << ListeKalemi{k.kod.trimmed(), k.miktar, k.not_};
                continue;
            }
            ListeKalemi &eski = hepsi[*var];
            const double toplam = eski.miktar + k.miktar;
            // A sum over the limit aborts the whole addition, and `degistir` rolls everything
            // back.
            if (toplam > kEnFazlaMiktar)
                return QStringLiteral("%1. satır: %2 listede zaten var; miktarlar birleşince %3 "
                                      "oluyor, en çok %4 olabilir.")
                    .arg(i + 1)
                    .arg(k.kod.trimmed(), SayiMetni(qint64(toplam)), SayiMetni(kEnFazlaMiktar));
            eski.miktar = toplam;
            const QString yeniNot = k.not_.trimmed();
            // A new note is appended after "; " unless the old note already contains it; an empty
            // old note is replaced. For example, "acil" plus "acil" stays "acil".
            if (!yeniNot.isEmpty() && !eski.not_.contains(yeniNot))
                eski.not_ = eski.not_.trimmed().isEmpty()
                                ? k.not_
                                : eski.not_ + QStringLiteral("; ") + k.not_;
        }
        // The merged list is checked against the line limit before it is written.
        if (hepsi.size() > kEnFazlaListeSatiri)
            return satirSiniri(hepsi.size());
        // Rewrites the whole merged list in one go.
        return d->kalemleriKoy(q, id, hepsi);
    });
}

QString ListeDeposu::bosAd(const QString &istenen)
{
    QString kok = istenen.trimmed();
    if (kok.isEmpty())
        kok = QStringLiteral("Liste");
    // Holds the folded keys of the user's names; when the store is closed or the query fails it
    // stays empty and the plain name is returned.
    QSet<QString> alinan;
    if (d->acik) {
        QSqlQuery q(d->db());
        if (d->calistir(q, QStringLiteral("SELECT adkey FROM liste WHERE kullanici = ?"),
                        {d->kullanici})) {
            while (q.next())
                alinan.insert(q.value(0).toString());
        }
    }
    // n = 1 tries the name as given, then " (2)", " (3)", …: with "Liste" taken the result is
    // "Liste (2)".
    for (int n = 1;; ++n) {
        const QString ek = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        // Shortened so that the number still fits the name's limit.
        const QString aday = kok.left(kEnFazlaAdUzunlugu - ek.size()).trimmed() + ek;
        if (!alinan.contains(adAnahtari(aday)))
            return aday;
    }
}

// Reports only the first failing line, numbered from 1.
QString kalemleriDenetle(const QList<ListeKalemi> &kalemler)
{
    for (int i = 0; i < kalemler.size(); ++i) {
        const ListeKalemi &k = kalemler.at(i);
        const QString kod = k.kod.trimmed();
        QString neden;
        // A code of separators only normalises to empty and counts as an empty code.
        if (kod.isEmpty() || KodNormallestir(kod).isEmpty())
            neden = QStringLiteral("Parça kodu boş.");
        else if (kod.size() > kEnFazlaKodUzunlugu)
            neden = QStringLiteral("Parça kodu çok uzun (%1 karakter, en çok %2).")
                        .arg(kod.size())
                        .arg(kEnFazlaKodUzunlugu);
        else if (!miktarGecerli(k.miktar))
            neden = QStringLiteral("Miktar 1 ile %1 arasında bir tam sayı olmalı.")
                        .arg(SayiMetni(kEnFazlaMiktar));
        if (!neden.isEmpty())
            return QStringLiteral("%1. satır: %2").arg(i + 1).arg(neden);
    }
    return {};
}

namespace {

QString csvAlani(QString s)
{
    // The quick order reads a file line by line: a line break inside a note would split it.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(u'\n', u' ');
    s.replace(u'\r', u' ');
    // A field containing ';', '"' or a tab, or with edge spaces, is quoted with its inner quotes
    // doubled: a"b becomes "a""b".
    if (s.contains(u';') || s.contains(u'"') || s.contains(u'\t') || s != s.trimmed()) {
        s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    return s;
}

QString miktarMetni(double m)
{
    // Whole numbers print with no decimals (3.0 gives "3"); the 1e15 bound keeps the qint64
    // conversion exact, and any other value prints with 15 significant digits.
    return std::isfinite(m) && m == std::floor(m) && std::fabs(m) < 1e15
               ? QString::number(qint64(m))
               : QString::number(m, 'g', 15);
}

QString yazilamadi(const QString &dosya, const QString &neden)
{
    return QStringLiteral("Liste dosyaya yazılamadı (%1): %2")
        .arg(QDir::toNativeSeparators(dosya), neden);
}

QString csvYaz(const QString &dosya, const QList<ListeKalemi> &kalemler)
{
    // A BOM marks the text as UTF-8, and the header and every line end in CRLF, with ';' between
    // fields.
    QString metin = QStringLiteral("\uFEFFParça No;Adet;Not\r\n");
    for (const ListeKalemi &k : kalemler)
        metin += csvAlani(k.kod) + u';' + miktarMetni(k.miktar) + u';' + csvAlani(k.not_) +
                 QStringLiteral("\r\n");
    // QSaveFile writes to a temporary file and replaces the target on `commit`, so a failure
    // leaves the old file as it was.
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly))
        return yazilamadi(dosya, f.errorString());
    f.write(metin.toUtf8());
    if (!f.commit())
        return yazilamadi(dosya, f.errorString());
    return {};
}

// Characters XML 1.0 cannot carry (control characters, lone surrogates) left out.
QString xmlMetni(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A valid surrogate pair is kept whole; a lone surrogate is dropped by the check below.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF ||
            (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            continue;
        out += c;
    }
    return out;
}

QByteArray sayfaXml(const QList<ListeKalemi> &kalemler)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(
        QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeStartElement(QStringLiteral("sheetData"));
    int satir = 0;
    const auto metinHucresi = [&](QChar sutun, const QString &metin) {
        w.writeStartElement(QStringLiteral("c"));
        // The cell reference is the column letter followed by the row number, e.g. "A1".
        w.writeAttribute(QStringLiteral("r"), sutun + QString::number(satir));
        // Inline strings keep the text in the sheet itself, so no shared-strings part is needed.
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        w.writeStartElement(QStringLiteral("is"));
        w.writeStartElement(QStringLiteral("t"));
        // `preserve` keeps leading and trailing spaces in the cell.
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(xmlMetni(metin));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    };
    const auto satirBasla = [&] {
        w.writeStartElement(QStringLiteral("row"));
        // Row numbers start at 1 and are incremented before use: the header is row 1 and the first
        // line is row 2.
        w.writeAttribute(QStringLiteral("r"), QString::number(++satir));
    };
    satirBasla();
    metinHucresi(u'A', QStringLiteral("Parça No"));
    metinHucresi(u'B', QStringLiteral("Adet"));
    metinHucresi(u'C', QStringLiteral("Not"));
    w.writeEndElement();
    for (const ListeKalemi &k : kalemler) {
        satirBasla();
        // A code stays text, so a code of digits keeps its leading zeros.
        metinHucresi(u'A', k.kod);
        // The quantity cell has no `t` attribute, so its `v` value is read as a number.
        w.writeStartElement(QStringLiteral("c"));
        w.writeAttribute(QStringLiteral("r"), QStringLiteral("B") + QString::number(satir));
        w.writeTextElement(QStringLiteral("v"), miktarMetni(k.miktar));
        w.writeEndElement();
        // An empty note writes no C cell for that row.
        if (!k.not_.isEmpty())
            metinHucresi(u'C', k.not_);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QString xlsxYaz(const QString &dosya, const QList<ListeKalemi> &kalemler)
{
    const QString klasor = QFileInfo(dosya).absolutePath();
    // The temporary file sits in the target's folder so the final rename stays on one file system;
    // QTemporaryFile fills in the XXXXXX part.
    QTemporaryFile gecici(klasor + QStringLiteral("/.liste-XXXXXX.xlsx"));
    if (!gecici.open())
        return yazilamadi(dosya, gecici.errorString());
    const QString geciciAd = gecici.fileName();
    // Closed so libzip can open it by name; QTemporaryFile still deletes it on destruction until
    // auto-remove is turned off.
    gecici.close();

    // libzip reads the parts when the archive is closed: they live until then.
    std::list<QByteArray> parcalar;
    const QList<std::pair<const char *, QByteArray>> icerik{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Liste\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
         "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sayfaXml(kalemler)},
    };

    int hataKodu = 0;
    // ZIP_TRUNCATE is needed because QTemporaryFile has already created the file.
    zip_t *zip =
        zip_open(QFile::encodeName(geciciAd).constData(), ZIP_CREATE | ZIP_TRUNCATE, &hataKodu);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, hataKodu);
        const QString neden = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return yazilamadi(dosya, neden);
    }
    for (const auto &[ad, veri] : icerik) {
        parcalar.push_back(veri);
        const QByteArray &v = parcalar.back();
        // The last argument 0 tells libzip not to free the buffer, which `parcalar` owns.
        zip_source_t *kaynak = zip_source_buffer(zip, v.constData(), zip_uint64_t(v.size()), 0);
        if (!kaynak || zip_file_add(zip, ad, kaynak, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            const QString neden = QString::fromUtf8(zip_strerror(zip));
            if (kaynak)
                zip_source_free(kaynak);
            // Drops the archive without writing it; the temporary file is then removed by
            // QTemporaryFile.
            zip_discard(zip);
            return yazilamadi(dosya, neden);
        }
    }
    // The archive is written here; when that fails it is still open, so it is discarded.
    if (zip_close(zip) < 0) {
        const QString neden = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return yazilamadi(dosya, neden);
    }
    // Replaces the old file in one step where the system can (a reader sees the old or the new
    // file, never half of one).
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(geciciAd.toStdU16String()),
                            std::filesystem::path(dosya.toStdU16String()), ec);
    if (ec)
        return yazilamadi(dosya, QString::fromLocal8Bit(ec.message()));
    // The temporary name no longer exists after the rename, so the destructor is told not to
    // remove it.
    gecici.setAutoRemove(false);
    return {};
}

// Whether a header cell names the note column.
bool notBasligi(const QVariant &hucre)
{
    // Matched through `adAnahtari`, so "NOT", "Not", "Açıklama", "AÇIKLAMA" and "aciklama" all
    // count as the note header.
    const QString h = adAnahtari(HucreMetni(hucre));
    return h == u"not" || h == adAnahtari(QStringLiteral("Açıklama")) || h == u"aciklama";
}

} // namespace

QString listeyiDosyayaYaz(const QString &dosya, const QList<ListeKalemi> &kalemler)
{
    // The extension is compared case-insensitively, so "LISTE.CSV" is written as CSV.
    const QString uzanti = QFileInfo(dosya).suffix().toLower();
    if (uzanti == u"csv")
        return csvYaz(dosya, kalemler);
    if (uzanti == u"xlsx")
        return xlsxYaz(dosya, kalemler);
    return QStringLiteral("Liste yalnızca .csv ya da .xlsx dosyasına yazılır (%1).")
        .arg(QDir::toNativeSeparators(dosya));
}

ListeOkumasi listeyiDosyadanOku(const QString &dosya)
{
    ListeOkumasi out;
    const QString ad = QFileInfo(dosya).fileName();
    ListeDosyasi okunan = ListeDosyasiOku(dosya);
    if (!okunan.hata.isEmpty()) {
        out.hata = QStringLiteral("%1 okunamadı: %2").arg(ad, okunan.hata);
        return out;
    }
    QList<QVariantList> &satirlar = okunan.satirlar;
    int ilk = 0;
    const auto bos = [](const QVariantList &s) {
        for (const QVariant &v : s) {
            if (!HucreMetni(v).isEmpty())
                return false;
        }
        return true;
    };
    // Leading empty rows are skipped to find the header row.
    while (ilk < satirlar.size() && bos(satirlar.at(ilk)))
        ++ilk;
    int notSutunu = -1;
    if (ilk < satirlar.size()) {
        const QVariantList &baslik = satirlar.at(ilk);
        // The first column that names the note is used.
        for (int i = 0; i < baslik.size() && notSutunu < 0; ++i) {
            if (notBasligi(baslik.at(i)))
                notSutunu = i;
        }
    }
    ListeSonucu sonuc = HucreleriCoz(satirlar);
    // Reparsed only when the note header was found but `HucreleriCoz` did not skip that row as a
    // header.
    if (notSutunu >= 0 && !sonuc.baslikAtlandi) {
        // A header naming only the note ("Ürün;Kaç;Not") is still a header, not a line; emptied
        // rather than removed so the line numbers stay those of the file.
        satirlar[ilk].clear();
        sonuc = HucreleriCoz(satirlar);
    }
    if (!sonuc.hata.isEmpty()) {
        out.hata = QStringLiteral("%1 okunamadı: %2").arg(ad, sonuc.hata);
        return out;
    }
    const auto notu = [&](int satirNo) {
        // `satirNo` counts file rows from 1; a number outside the rows gives no note.
        if (notSutunu < 0 || satirNo < 1 || satirNo > satirlar.size())
            return QString();
        return HucreMetni(satirlar.at(satirNo - 1).value(notSutunu));
    };
    for (const ListeSatiri &s : sonuc.satirlar) {
        // A faulty line becomes a warning and the rest are still read.
        if (!s.hata.isEmpty()) {
            out.uyarilar << QStringLiteral("%1. satır: %2").arg(s.satirNo).arg(s.hata);
            continue;
        }
        QStringList notlar;
        // The notes of the rows merged into this line are gathered, each distinct text once, and
        // joined with "; ".
        for (const int n : QList<int>{s.satirNo} + s.birlesen) {
            const QString t = notu(n);
            if (!t.isEmpty() && !notlar.contains(t))
                notlar << t;
        }
        out.kalemler << ListeKalemi{s.kod, s.miktar, notlar.join(QStringLiteral("; "))};
    }
    // This error is set only when there are neither lines nor warnings; a file with only bad lines
    // returns just its warnings.
    if (out.kalemler.isEmpty() && out.uyarilar.isEmpty())
        out.hata = QStringLiteral("%1 içinde liste satırı yok.").arg(ad);
    return out;
}

} // namespace dorava
