/*
 * Wraps the demo server's SQLite file behind a Store that keeps only the path, while each thread
 * gets its own connection from db(), which exec() and scalar() use for every statement. Because of
 * this a single const Store can be shared by all worker threads. initialise() switches the file to
 * WAL and, when the stok table is missing, creates the schema from kSchema and seeds it inside one
 * WriteTransaction. enroll() registers a machine for a user inside its own write transaction.
 * WriteTransaction sends BEGIN IMMEDIATE, COMMIT and ROLLBACK through the store, so they reach the
 * calling thread's connection. The fold, code and escape helpers produce the normalised forms that
 * search queries compare against.
 */
#include "server/store.h"

#include "server/seed.h"

#include <QFileInfo>
#include <QSqlError>
#include <QThread>

#include <atomic>

namespace dorava::server {

namespace {

// Applied in order on a fresh database, each index after its table, all in one transaction;
// initialise tests only for stok, which is enough because the list is committed whole or not at
// all.
const char *const kSchema[] = {
    "CREATE TABLE ayar(anahtar TEXT PRIMARY KEY, deger TEXT)",
    "CREATE TABLE satici(saticino INTEGER PRIMARY KEY, adi TEXT, telefon TEXT, mail TEXT)",
    "CREATE TABLE cari(carino INTEGER PRIMARY KEY, carikod TEXT UNIQUE, cariadi TEXT, ara TEXT,"
    " yetkili TEXT, ozelkod TEXT, anagrup TEXT, altgrup TEXT, kod1 TEXT, kod2 TEXT, kod3 TEXT,"
    " kod4 TEXT, kod5 TEXT, adres1 TEXT, adres2 TEXT, ilce TEXT, il TEXT, vergidairesi TEXT,"
    " vergino TEXT, tel1 TEXT, tel2 TEXT, fax1 TEXT, fax2 TEXT, gsm TEXT, email TEXT,"
    " ind1 REAL, ind2 REAL, ind3 REAL, ind4 REAL, vade INTEGER, vadekontrolgun INTEGER,"
    " vadekontrolay INTEGER, saticino INTEGER, devir REAL DEFAULT 0)",
    "CREATE TABLE kullanici(sirano INTEGER PRIMARY KEY, adi TEXT UNIQUE, sifre TEXT, mail TEXT,"
    " musteritipi INTEGER, aktif INTEGER, carino INTEGER, saticino INTEGER)",
    "CREATE TABLE bilgisayar(bilgisayarid TEXT PRIMARY KEY, sirano INTEGER)",
    "CREATE TABLE stok(stokno INTEGER PRIMARY KEY, barkod TEXT, adi TEXT, digeradi TEXT,"
    " oem1 TEXT, oem2 TEXT, oem3 TEXT, oem4 TEXT, oemno TEXT, finishkod TEXT, ureticikodu TEXT,"
    " marka TEXT, model TEXT, anagrup TEXT, ozelkod TEXT, birim TEXT, barkodno TEXT, dpkod TEXT,"
    " pkod TEXT, kdv REAL, fiyat REAL, kampfiyat REAL, durum INTEGER, yeni INTEGER, kalan REAL,"
    " verilensiparis REAL, ara TEXT, arakod TEXT)",
    "CREATE TABLE resim(stokno INTEGER PRIMARY KEY, jpeg BLOB)",
    "CREATE TABLE sepet(sirano INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER, stokno INTEGER,"
    " barkod TEXT, stokadi TEXT, miktar REAL, birimfiyat REAL, ind1 REAL, ind2 REAL, ind3 REAL,"
    " ind4 REAL, kdv REAL, k INTEGER, tutar REAL, indirimtutar REAL, netbirimfiyat REAL,"
    " nettutar REAL, vergitutari REAL, sec INTEGER DEFAULT 0, verenid INTEGER, tarih TEXT)",
    "CREATE INDEX sepet_cari ON sepet(carino)",
    "CREATE TABLE teslim(id INTEGER PRIMARY KEY, adi TEXT)",
    "CREATE TABLE kargotur(id INTEGER PRIMARY KEY, adi TEXT)",
    "CREATE TABLE kargofirma(sirano INTEGER PRIMARY KEY, tur INTEGER, adi TEXT, uyari TEXT)",
    "CREATE TABLE siparis(idno INTEGER PRIMARY KEY AUTOINCREMENT, carino INTEGER, tarih TEXT,"
    " teslimid INTEGER, kargoturid INTEGER, kargofirmaid INTEGER, aciklama TEXT, verenid INTEGER,"
    " durum INTEGER, bizimmesaj TEXT, saticinotu TEXT)",
    "CREATE INDEX siparis_cari ON siparis(carino)",
    "CREATE TABLE siparissatir(sirano INTEGER PRIMARY KEY AUTOINCREMENT, idno INTEGER,"
    " stokno INTEGER, barkod TEXT, stokadi TEXT, miktar REAL, teslimedilen REAL DEFAULT 0,"
    " iptal REAL DEFAULT 0, ilkfiyat REAL, birimfiyat REAL, ind1 REAL, ind2 REAL, ind3 REAL,"
    " ind4 REAL, kdv REAL, tutar REAL, indirimtutar REAL, netbirimfiyat REAL, nettutar REAL,"
    " vergitutari REAL)",
    "CREATE INDEX siparissatir_sip ON siparissatir(idno)",
    "CREATE INDEX siparissatir_stok ON siparissatir(stokno)",
    "CREATE TABLE fatura(idno INTEGER PRIMARY KEY, carino INTEGER, tarih TEXT, evrakno TEXT,"
    " tur TEXT, saticino INTEGER, vade INTEGER, irsaliyeno TEXT, siparisidno INTEGER,"
    " aciklama TEXT)",
    "CREATE INDEX fatura_cari ON fatura(carino)",
    "CREATE TABLE faturasatir(sirano INTEGER PRIMARY KEY AUTOINCREMENT, idno INTEGER,"
    " stokno INTEGER, miktar REAL, birimfiyat REAL, ind1 REAL, ind2 REAL, kdv REAL, tutar REAL,"
    " indirimtutar REAL, nettutar REAL, vergi REAL)",
    "CREATE INDEX faturasatir_fat ON faturasatir(idno)",
    "CREATE TABLE tahsilat(idno INTEGER PRIMARY KEY, carino INTEGER, tarih TEXT, tur TEXT,"
    " cins TEXT, vade TEXT, evrakno TEXT, ref TEXT, tutar REAL, aciklama TEXT,"
    " sanalposno INTEGER DEFAULT 0)",
    "CREATE INDEX tahsilat_cari ON tahsilat(carino)",
    "CREATE TABLE sanalpos(sirano INTEGER PRIMARY KEY, tahsilatidno INTEGER, kartsahibi TEXT,"
    " kartno TEXT, banka TEXT, taksit INTEGER, onaykodu TEXT, tarih TEXT, tutar REAL)",
    "CREATE TABLE duyuru(id INTEGER PRIMARY KEY, baslik TEXT, duyuru TEXT, tarih TEXT)",
};

// Qt connection names are process-wide, so each connection from any thread takes the next number
// to stay unique; atomic because db() runs on several threads at once.
std::atomic<int> g_connectionSerial{0};

// Owns this thread's connection; removes it when the thread ends.
struct ThreadConnection {
    QString name;
    ~ThreadConnection()
    {
        if (name.isEmpty())
            return;
        {
            // The handle lives in its own block so it is gone before removeDatabase; Qt warns when
            // a connection is removed while a handle to it still exists.
            QSqlDatabase d = QSqlDatabase::database(name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

thread_local ThreadConnection t_connection;
thread_local QString t_connectionPath;

} // namespace

Store::Store(QString path) : m_path(std::move(path)) {}

// Reuses the thread's connection when it was opened on this store's path; otherwise the old one is
// closed and removed first, so a thread holds at most one connection. Using Store("a.db") and then
// Store("b.db") on one thread drops a's connection and opens a new one for b; returning to a opens
// yet another.
QSqlDatabase Store::db() const
{
    if (!t_connection.name.isEmpty() && t_connectionPath == m_path)
        return QSqlDatabase::database(t_connection.name, false);
    if (!t_connection.name.isEmpty()) {
        {
            QSqlDatabase old = QSqlDatabase::database(t_connection.name, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(t_connection.name);
    }
    // For example "dorava-server-3" for the third connection opened in the process.
    const QString name = QStringLiteral("dorava-server-%1").arg(++g_connectionSerial);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(m_path);
    // A connection waits up to 10000 ms for a lock held by another thread before a statement fails
    // as busy.
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!d.open())
        throw OpError(QStringLiteral("Veritabanı açılamadı: ") + d.lastError().text());
    // Runs once per new connection, because SQLite keeps this setting per connection and not in
    // the file.
    QSqlQuery(d).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Recorded only after a successful open; a failed open throws before reaching this point.
    t_connection.name = name;
    t_connectionPath = m_path;
    return d;
}

QSqlQuery Store::exec(const QString &sql, const QVariantList &binds) const
{
    // Forward-only lets the driver step through rows without keeping earlier ones. Values bind to
    // the ? placeholders in list order, and the returned query belongs to this thread's
    // connection.
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw OpError(QStringLiteral("Veritabanı hatası: ") + q.lastError().text());
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw OpError(QStringLiteral("Veritabanı hatası: ") + q.lastError().text());
    return q;
}

QVariant Store::scalar(const QString &sql, const QVariantList &binds,
                       const QVariant &fallback) const
{
    QSqlQuery q = exec(sql, binds);
    // An aggregate such as MIN over an empty table still returns one row holding NULL, so the
    // fallback applies only when no row comes back at all.
    return q.next() ? q.value(0) : fallback;
}

bool Store::initialise(int items, QString *error)
{
    try {
        // Set outside the transaction, since SQLite cannot change the journal mode inside one; WAL
        // stays recorded in the file, so repeating it on a later start changes nothing.
        QSqlQuery(db()).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        const bool hasSchema =
            scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='stok'")).toInt() >
            0;
        if (hasSchema)
            return true;
        // If any schema statement or the seed throws, the transaction's destructor rolls
        // everything back, so the next start finds no stok table and tries again.
        WriteTransaction tx(*this);
        for (const char *sql : kSchema)
            exec(QString::fromLatin1(sql));
        seedDatabase(*this, items);
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

void Store::enroll(const QString &machineId, const QString &user, const QString &password,
                   int type) const
{
    // Checked before taking the write lock, so bad input never blocks other writers.
    if (machineId.trimmed().isEmpty() || user.trimmed().isEmpty())
        throw OpError(QStringLiteral("Bilgisayar kimliği ve kullanıcı adı boş olamaz"));
    if (type < 1 || type > 4)
        throw OpError(QStringLiteral("Müşteri tipi 1 ile 4 arasında olmalı"));
    WriteTransaction tx(*this);
    const QVariant existing =
        scalar(QStringLiteral("SELECT sirano FROM kullanici WHERE adi=?"), {user});
    // Dealers act for an account of their own, salespersons for a salesperson number.
    const int carino =
        type >= 3 ? scalar(QStringLiteral("SELECT MIN(carino) FROM cari")).toInt() : 0;
    // Every new user gets the lowest salesperson number; an existing user's saticino is never
    // changed here.
    const int saticino = scalar(QStringLiteral("SELECT MIN(saticino) FROM satici")).toInt();
    int sirano = 0;
    if (existing.isValid()) {
        sirano = existing.toInt();
        // Re-enrolling also reactivates a user that had been deactivated.
        exec(QStringLiteral("UPDATE kullanici SET sifre=?, musteritipi=?, aktif=1 WHERE sirano=?"),
             {password, type, sirano});
        // Keep an account the user already has; give one to a dealer that has none.
        exec(QStringLiteral("UPDATE kullanici SET carino=? WHERE sirano=? AND ?>=3 AND "
                            "COALESCE(carino,0)=0"),
             {carino, sirano, type});
    } else {
        // The mail comes from the lower-cased user name, so "BAYI1" gets
        // "bayi1@dorava-demo.com.tr".
        exec(QStringLiteral("INSERT INTO kullanici(adi, sifre, mail, musteritipi, aktif, carino,"
                            " saticino) VALUES(?,?,?,?,1,?,?)"),
             {user, password, QString(user.toLower() + QStringLiteral("@dorava-demo.com.tr")), type,
              carino, saticino});
        // Runs on the same thread connection inside the same transaction, so it returns the row
        // just inserted.
        sirano = scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // A machine id already registered moves to this user: each machine maps to one user, while a
    // user may have several machines.
    exec(QStringLiteral("INSERT OR REPLACE INTO bilgisayar(bilgisayarid, sirano) VALUES(?,?)"),
         {machineId, sirano});
    tx.commit();
}

// If another writer holds the lock past the busy timeout this throws; the constructor then fails,
// so no transaction exists and the destructor does not run.
WriteTransaction::WriteTransaction(const Store &store) : m_store(store)
{
    m_store.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction()
{
    // Rollback errors are swallowed because a throw from a destructor during stack unwinding would
    // end the program.
    if (!m_done) {
        try {
            m_store.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void WriteTransaction::commit()
{
    // m_done is set only after COMMIT succeeds, so a failed COMMIT still gets its ROLLBACK from
    // the destructor.
    m_store.exec(QStringLiteral("COMMIT"));
    m_done = true;
}

QString foldForSearch(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One output character per UTF-16 unit, so the lengths match: "yağ filtresi" becomes "YAG
    // FILTRESI"; other characters are upper-cased by QChar::toUpper.
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x011F: // ğ
        case 0x011E:
            out += QLatin1Char('G');
            break;
        case 0x0131: // ı
        case 0x0130: // İ
        case u'i':
            out += QLatin1Char('I');
            break;
        case 0x015F: // ş
        case 0x015E:
            out += QLatin1Char('S');
            break;
        case 0x00F6: // ö
        case 0x00D6:
            out += QLatin1Char('O');
            break;
        case 0x00FC: // ü
        case 0x00DC:
            out += QLatin1Char('U');
            break;
        case 0x00E7: // ç
        case 0x00C7:
            out += QLatin1Char('C');
            break;
        default:
            out += c.toUpper();
        }
    }
    return out;
}

QString codeForSearch(const QString &text)
{
    QString out;
    // Folding comes first, so "04152-yzza1" becomes "04152YZZA1"; punctuation-only or empty input
    // gives an empty string.
    for (QChar c : foldForSearch(text)) {
        if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

QString likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // "50%_x" becomes "50\%\_x"; callers add their own % wildcards only after escaping.
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace dorava::server
