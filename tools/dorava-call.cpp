// dorava-call: calls one operation of the server from the command line, for support staff and
// power users who need to check a connection or pull data without the program's windows.
#include "remote/connection.h"
#include "remote/remoteerror.h"
#include "remote/servermethods.h"
#include "session/marshal.h"
#include "ui/callfailure.h"
#include "xls/datasetsheet.h"
#include "xls/xlswriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

using namespace dorava;

namespace {

// The values main returns, one for each row of the exit-code table in the help text. Usage is
// returned for bad command lines and also when an output file cannot be written or committed.
enum ExitCode { Ok = 0, Usage = 2, Connection = 3, Server = 4, Protocol = 5, Timeout = 6 };

// Printed unchanged, as UTF-8, for --help or -h. Because parse skips checkOptions for --help, this
// text can be shown without --host.
const char kHelp[] = R"(Kullanım:
  dorava-call --host SUNUCU [SEÇENEKLER] İŞLEM [ARG...] [SEÇENEKLER]
  dorava-call --host SUNUCU [--port PORT] --check
  dorava-call --list
  dorava-call --help

Sunucunun bir işlemini çağırır ve sonucunu yazar. Seçenekler komut satırının herhangi bir
yerinde olabilir; "--" seçeneklerin sonunu gösterir (ardından gelen her şey İŞLEM ve ARG'dır).
İşlemden sonraki "-5" gibi negatif sayılar argümandır.

  İŞLEM           işlemin adı (listesi: --list), ör. StokAraGetir
  ARG             işlemin nesne olmayan girdileri, sırasıyla, her biri bir JSON değeri:
                  metin '"FIL"', tamsayı 77, sayı 2.5 (tarihler gün sayısıdır)

Seçenekler:
  --host SUNUCU   sunucunun adı ya da adresi (gerekli)
  --port PORT     TCP portu (varsayılan 9090)
  --https         şifreli bağlantı: sunucunun sertifikası ve adı sistemin güvendiği
                  sertifika otoritelerine (ya da --ca dosyasına) göre doğrulanır
  --ca DOSYA      https için güvenilecek sertifika otoriteleri (PEM dosyası)
  --user AD       kullanıcı adı; BuyukGetir dışındaki işlemler bu kullanıcı adına çağrılır
  --password SİFRE  kullanıcının şifresi (verilmezse DORAVA_PASSWORD ortam değişkeni)
  --context YOL   DataSnap bağlamı (varsayılan "datasnap/")
  --timeout MS    bir istek/yanıt alışverişinin süre sınırı (varsayılan 300000)
  --connect-timeout MS  bir TCP bağlantısının süre sınırı (varsayılan 10000)
  --session DOSYA oturum kaydı (TSonucBilgisi) girdileri bu dosyadaki JSON biçiminden
                  alınır; verilmezse yeni oluşturulmuş boş bir kayıt gönderilir
  --csv DOSYA     tablo sonucunu CSV olarak yazar (UTF-8, virgülle ayrılmış, ilk satır
                  alan adları)
  --xls DOSYA     tablo sonucunu Excel (.xls) olarak yazar; dosya adının uzantısı ".xls"
                  yapılır
  --out DOSYA     akış sonucunu (resim, PDF) bu dosyaya yazar; yalnızca alınan uzunluk
                  sunucunun bildirdiğiyle aynıysa
  --check         bağlantıyı programın yaptığı gibi açar (11 deneme, 500 ms arayla) ve
                  denemeleri raporlar

Çıktı: metin, sayı ve nesne sonuçları JSON olarak, tablolar hizalı metin olarak yazılır;
akışların uzunluğu "boy=N" ya da "size=N" olarak yazılır.

Çıkış kodları:
  0  başarılı
  2  kullanım hatası (bilinmeyen işlem, yanlış sayıda ya da türde argüman, okunamayan
     ya da yazılamayan dosya)
  3  bağlantı hatası (sunucuya ulaşılamadı)
  4  sunucu hatası (sunucunun mesajı yazılır)
  5  protokol hatası (yanıt okunamadı ya da akış uzunluğu tutmadı)
  6  zaman aşımı: istek gönderildi ama süresinde yanıt gelmedi; işlem sunucuda yapılmış
     olabilir (ör. sipariş için OncekiSiparisler ile kontrol edin), yeniden göndermeden önce
     kontrol edin
)";

void out(const QString &text)
{
    // Writes the text as UTF-8 with no newline added, so callers include their own "\n". Tables
    // and results go here, to stdout, while errors go through err.
    std::fputs(text.toUtf8().constData(), stdout);
}
void err(const QString &text)
{
    // Appends the newline itself and writes to stderr, so diagnostics never mix with the result
    // data written to stdout.
    std::fputs((text + u'\n').toUtf8().constData(), stderr);
}

// Not derived from std::exception, so main needs its own catch clause for it. Every one of these
// maps to exit code 2.
struct UsageError {
    QString text;
};

struct Options {
    // Filled in place by applyOption; when an option is repeated, the last value given wins.
    ConnectionSettings settings;
    bool check = false;
    bool list = false;
    bool help = false;
    // An empty string means the option was not given. writeTable and writeStream test for
    // emptiness, not presence.
    QString session, csv, xls, out;
    QString operation;
    // The positional words after the operation name, still as raw JSON text; arguments parses them
    // against the operation's parameters.
    QStringList args;
};

int toInt(const QString &text, const QString &option)
{
    bool ok = false;
    // QString::toInt fails on non-digits and on values outside the int range, so "--port abc" and
    // "--timeout 99999999999" both end here as usage errors. The port's 1..65535 range is checked
    // later, in checkOptions.
    const int v = text.toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("%1 için bir tamsayı bekleniyordu: %2").arg(option, text)};
    return v;
}

// Sets what the option `a` (one of "--name" and "-h") says; `value` takes the option's value
// from the command line.
void applyOption(Options &o, const QString &a, const std::function<QString()> &value)
{
    // Flags such as --help, --list, --check and --https never call value(), so the word after them
    // stays a positional or another option.
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
        o.help = true;
    } else if (a == QLatin1String("--list")) {
        o.list = true;
    } else if (a == QLatin1String("--check")) {
        o.check = true;
    } else if (a == QLatin1String("--host")) {
        // value() is called only by options that take an argument. It consumes the next word even
        // when that word starts with "--", so "--password --x" sets the password to "--x".
        o.settings.HostName = value();
    } else if (a == QLatin1String("--port")) {
        o.settings.Port = toInt(value(), a);
    } else if (a == QLatin1String("--https")) {
        o.settings.Protocol = QStringLiteral("https");
    } else if (a == QLatin1String("--ca")) {
        o.settings.CAFile = value();
    } else if (a == QLatin1String("--user")) {
        o.settings.UserName = value();
    } else if (a == QLatin1String("--password")) {
        o.settings.Password = value();
    } else if (a == QLatin1String("--context")) {
        o.settings.DSContext = value();
    } else if (a == QLatin1String("--timeout")) {
        o.settings.CommunicationTimeout = toInt(value(), a);
    } else if (a == QLatin1String("--connect-timeout")) {
        o.settings.ConnectTimeout = toInt(value(), a);
    } else if (a == QLatin1String("--session")) {
        o.session = value();
    } else if (a == QLatin1String("--csv")) {
        o.csv = value();
    } else if (a == QLatin1String("--xls")) {
        o.xls = value();
    } else if (a == QLatin1String("--out")) {
        o.out = value();
    } else {
        // Any "--" word not listed above, including a misspelled option, stops parsing with a
        // usage error.
        throw UsageError{QStringLiteral("bilinmeyen seçenek: %1").arg(a)};
    }
}

// The options that do not go together, or are missing, for a call or a check.
void checkOptions(const Options &o)
{
    // A host is required even for --check. parse clears the default host name so that this test
    // fires whenever --host is absent.
    if (o.settings.HostName.isEmpty())
        throw UsageError{QStringLiteral("--host gerekli")};
    if (o.settings.Port <= 0 || o.settings.Port > 65535)
        throw UsageError{QStringLiteral("geçersiz port: %1").arg(o.settings.Port)};
    if (o.settings.CommunicationTimeout <= 0 || o.settings.ConnectTimeout <= 0)
        throw UsageError{QStringLiteral("süre sınırları 0'dan büyük olmalı")};
    // Rejects --ca without --https, because a CA file is meaningful only for the https protocol
    // that --https selects.
    if (!o.settings.CAFile.isEmpty() && o.settings.Protocol != QLatin1String("https"))
        throw UsageError{QStringLiteral("--ca yalnızca --https ile kullanılır")};
    // Exactly one of an operation name or --check must be present; giving neither or both is a
    // usage error.
    if (!o.check && o.operation.isEmpty())
        throw UsageError{QStringLiteral("bir işlem adı ya da --check gerekli")};
    if (o.check && !o.operation.isEmpty())
        throw UsageError{QStringLiteral("--check ile birlikte işlem verilmez")};
}

Options parse(const QStringList &argv)
{
    Options o;
    // Clears the settings' default host, so checkOptions can tell whether --host was actually
    // given.
    o.settings.HostName.clear();
    // --password, when given, takes the place of the environment's.
    o.settings.Password = qEnvironmentVariable("DORAVA_PASSWORD");
    // Once "--" is seen, every later word, even one like "--port", is positional.
    bool optionsEnded = false;
    QStringList positional;
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString &a = argv[i];
        // Options are "--name" (and -h) anywhere before "--"; everything else, "-5" included,
        // is the operation or one of its arguments.
        if (optionsEnded || !(a.startsWith(QLatin1String("--")) || a == QLatin1String("-h"))) {
            positional << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else {
            // The lambda advances i past the value it returns, so "--port 9091 StokAraGetir"
            // yields port 9091 and operation StokAraGetir, and the number is never taken as a
            // positional.
            applyOption(o, a, [&]() -> QString {
                if (i + 1 >= argv.size())
                    throw UsageError{QStringLiteral("%1 bir değer bekliyor").arg(a)};
                return argv[++i];
            });
        }
    }
    if (!positional.isEmpty()) {
        // The first positional word is the operation name, and the rest are its arguments in
        // order.
        o.operation = positional.takeFirst();
        o.args = positional;
    }
    // --help and --list skip validation so that they work without --host or an operation.
    if (!o.help && !o.list)
        checkOptions(o);
    return o;
}

QString paramName(const ParamSpec &p)
{
    // Parameter names are taken as Latin-1 from the spec's name view, using its explicit size, so
    // no terminator is needed.
    return QString::fromLatin1(p.name.data(), p.name.size());
}

// The operation's parameters as the help and usage errors show them.
QString signature(const OperationSpec &op)
{
    // Builds "Name(a: K; out b: K): R", with the qualified name first; the result part is left out
    // when the operation returns nothing. Each out parameter gets an "out " prefix.
    QStringList parts;
    for (std::size_t i = 0; i < op.paramCount(); ++i) {
        const ParamSpec &p = op.params[i];
        parts << (p.out ? QStringLiteral("out ") : QString()) + paramName(p) +
                     QStringLiteral(": ") + kindName(p.kind);
    }
    QString s = op.qname() + u'(' + parts.join(QStringLiteral("; ")) + u')';
    if (op.result != ValueKind::None)
        s += QStringLiteral(": ") + kindName(op.result);
    return s;
}

std::unique_ptr<TSonucBilgisi> sessionRecord(const QString &file)
{
    // When --session is absent, each call gets a freshly created record rather than a missing one.
    if (file.isEmpty())
        return std::make_unique<TSonucBilgisi>(TSonucBilgisi::Create());
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("oturum dosyası okunamadı: %1").arg(file)};
    const QByteArray text = f.readAll();
    // The record's JSON form is an object, or null for an absent record.
    QJsonParseError error;
    // Wrapping the text in brackets lets a top-level null, not just an object, parse as JSON.
    // Requiring exactly one element rejects "{} {}"-like input, and a parse error gives a
    // non-array document, which is also rejected.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    if (!doc.isArray() || doc.array().size() != 1)
        throw UsageError{QStringLiteral("oturum dosyası JSON değil: %1").arg(file)};
    try {
        const auto record = unmarshalSonucBilgisi(doc.array().at(0));
        // A JSON null gives an empty optional, which is passed on as a null pointer, meaning no
        // record is sent.
        return record ? std::make_unique<TSonucBilgisi>(*record) : nullptr;
    } catch (const MarshalError &e) {
        throw UsageError{
            QStringLiteral("oturum dosyası okunamadı (%1): %2").arg(file, e.message())};
    }
}

Arguments arguments(const OperationSpec &op, const Options &o)
{
    // Counts only the parameters the user must type: out parameters are returned by the server,
    // and session-record parameters come from --session. For example, (a: Text; s: SonucBilgisi;
    // out n: ...) needs exactly one ARG.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < op.paramCount(); ++i)
        plain += (!op.params[i].out && op.params[i].kind != ValueKind::SonucBilgisi) ? 1 : 0;
    // The count is checked before any argument is parsed, and the message ends with the signature
    // so the user can see the expected order.
    if (std::size_t(o.args.size()) != plain)
        throw UsageError{QStringLiteral("%1 %2 argüman bekliyor, %3 verildi\n  %4")
                             .arg(op.qname())
                             .arg(plain)
                             .arg(o.args.size())
                             .arg(signature(op))};
    Arguments list;
    qsizetype next = 0;
    // Walks the parameters in declaration order, so the list passed to the call matches the
    // operation's parameter order, with session records put in their own slots.
    for (std::size_t i = 0; i < op.paramCount(); ++i) {
        const ParamSpec &p = op.params[i];
        if (p.out)
            continue;
        if (p.kind == ValueKind::SonucBilgisi) {
            // The session file is read again for each session-record parameter, so every such slot
            // gets its own record.
            list.emplace_back(sessionRecord(o.session));
            continue;
        }
        const QString &text = o.args[next++];
        // The same bracket wrapping as for the session file lets bare values such as 77, 2.5 or
        // "FIL" parse. Input that fails to parse, or that holds two values such as 1,2, becomes
        // Undefined and is rejected below.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]");
        const QJsonValue v = doc.isArray() && doc.array().size() == 1
                                 ? doc.array().at(0)
                                 : QJsonValue(QJsonValue::Undefined);
        auto wrong = [&] {
            return UsageError{
                QStringLiteral("%1 parametresi için %2 bekleniyordu (JSON değeri): %3")
                    .arg(paramName(p), kindName(p.kind), text)};
        };
        switch (p.kind) {
        // Text must be a JSON string with its quotes; an unquoted FIL is not valid JSON and is
        // rejected.
        case ValueKind::Text:
            if (!v.isString())
                throw wrong();
            list.emplace_back(v.toString());
            break;
        case ValueKind::Integer: {
            const double d = v.toDouble();
            if (!v.isDouble() || d != std::trunc(d) || d < std::numeric_limits<qint32>::min() ||
                d > std::numeric_limits<qint32>::max())
                throw wrong();
            list.emplace_back(qint32(d));
            break;
        }
        case ValueKind::Double:
            if (!v.isDouble())
                throw wrong();
            list.emplace_back(v.toDouble());
            break;
        // Any other parameter kind cannot be given on the command line, so an operation that has
        // one can never be called from this tool.
        default:
            throw wrong();
        }
    }
    return list;
}

QString jsonText(const QString &s)
{
    QByteArray b;
    // The string is encoded with the same JSON string encoder the session code uses, so quotes and
    // control characters come out escaped.
    appendJsonString(b, s);
    return QString::fromUtf8(b);
}

QString numberText(double v)
{
    char buf[32];
    // std::to_chars without a precision gives the shortest text that reads back as the same
    // double, so 0.1 prints as "0.1" and not "0.10000000000000001". 32 bytes is enough for that
    // form.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, r.ptr - buf);
}

bool rightAligned(FieldType t)
{
    return isNumericType(t);
}

void printTable(const LocalDataset &ds)
{
    const int fields = ds.fieldCount();
    const int rows = ds.RecordCount();
    // Each column is as wide as the longest of its header and its cells. For a header "Ad" with
    // cells "FIL" and "X", the width is 3.
    QList<qsizetype> width(fields);
    for (int f = 0; f < fields; ++f) {
        width[f] = ds.field(f).name.size();
        for (int r = 0; r < rows; ++r)
            width[f] = std::max(width[f], ds.text(r, f).size());
    }
    auto line = [&](const std::function<QString(int)> &cell) {
        QString s;
        for (int f = 0; f < fields; ++f) {
            if (f)
                s += QStringLiteral("  ");
            const QString c = cell(f);
            // Numeric fields are right-aligned. Text is padded except in the last column, so lines
            // carry no trailing spaces.
            s += rightAligned(ds.field(f).type) ? c.rightJustified(width[f])
                                                : (f + 1 < fields ? c.leftJustified(width[f]) : c);
        }
        out(s + u'\n');
    };
    line([&](int f) { return ds.field(f).name; });
    // The separator row uses each column's width in dashes, so it lines up under the header.
    line([&](int f) { return QString(width[f], u'-'); });
    for (int r = 0; r < rows; ++r)
        line([&](int f) { return ds.text(r, f); });
    out(QStringLiteral("(%1 satır)\n").arg(rows));
}

QString csvCell(const QString &s)
{
    // Quotes a cell only when it holds a comma, a quote or a line break. Quotes inside are
    // doubled, so a"b becomes "a""b".
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

void writeCsv(const LocalDataset &ds, const QString &file)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("%1 yazılamadı: %2").arg(file, f.errorString()).toStdString());
    auto row = [&](const std::function<QString(int)> &cell) {
        QStringList cells;
        for (int c = 0; c < ds.fieldCount(); ++c)
            cells << csvCell(cell(c));
        // Each row ends with CRLF, and the header row holds the field names.
        f.write((cells.join(u',') + QStringLiteral("\r\n")).toUtf8());
    };
    row([&](int c) { return ds.field(c).name; });
    for (int r = 0; r < ds.RecordCount(); ++r)
        row([&](int c) { return ds.text(r, c); });
    if (!f.commit())
        throw std::runtime_error(
            QStringLiteral("%1 yazılamadı: %2").arg(file, f.errorString()).toStdString());
}

// The name of the workbook: the given name with its extension made ".xls".
QString xlsFileName(const QString &chosen)
{
    // Looks only at the last path component, so a dot in a directory name does not count.
    // "out/rapor.csv" becomes "out/rapor.xls", "v1.2/rapor" becomes "v1.2/rapor.xls", and "rapor"
    // becomes "rapor.xls".
    const qsizetype slash =
        qMax(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? chosen.left(dot) : chosen) + QStringLiteral(".xls");
}

void writeFile(const QString &file, const QByteArray &bytes)
{
    QSaveFile f(file);
    // A short write or a failed commit also throws, and since nothing is committed, the target
    // file keeps its old contents.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("%1 yazılamadı: %2").arg(file, f.errorString()).toStdString());
}

int check(const Options &o)
{
    RemoteConnection c(o.settings);
    // Uses the same try count and interval constants as openWithRetries' other callers. Each
    // failed attempt is reported on stdout with its number out of the total.
    const bool open = openWithRetries(c, kBaglantiDenemeSayisi, kBaglantiDenemeAraligi,
                                      [&](int attempt, const QString &e) {
                                          out(QStringLiteral("Deneme %1/%2 başarısız: %3\n")
                                                  .arg(attempt)
                                                  .arg(kBaglantiDenemeSayisi)
                                                  .arg(e));
                                      });
    if (!open) {
        // Only the final failure goes to stderr and sets exit code 3; the per-attempt lines above
        // are informational.
        err(kBaglantiKurulamiyor);
        return Connection;
    }
    // Reports the host, the port and the platform name the open connection gives, then closes the
    // connection, since --check never calls an operation.
    out(QStringLiteral("Bağlantı açıldı: %1:%2, sunucu \"%3\"\n")
            .arg(o.settings.HostName)
            .arg(o.settings.Port)
            .arg(c.PlatformName()));
    c.Close();
    return Ok;
}

// The output files asked for must suit the operation's result.
void checkOutputFiles(const OperationSpec &op, const Options &o)
{
    // This runs in run before the connection is opened, so an unsuitable --out, --csv or --xls
    // fails with no request sent to the server.
    if (!o.out.isEmpty() && op.result != ValueKind::Stream)
        throw UsageError{QStringLiteral("--out yalnızca akış döndüren işlemlerde kullanılır")};
    if ((!o.csv.isEmpty() || !o.xls.isEmpty()) && op.result != ValueKind::Table &&
        op.result != ValueKind::DataPacket)
        throw UsageError{
            QStringLiteral("--csv ve --xls yalnızca tablo döndüren işlemlerde kullanılır")};
}

// The out parameters the values start with, printed "name=value". The last one is what a stream
// result announces as its length.
struct OutParams {
    // Stays 0 when the operation has no out parameters. When there are several, it holds the value
    // of the last one.
    qint64 announced = 0;
    // Also the index of the main result in the values, because out values come first.
    std::size_t count = 0;
};

OutParams printOutParams(const OperationSpec &op, const ResultValues &values)
{
    OutParams outs;
    for (std::size_t i = 0; i < op.paramCount(); ++i) {
        if (!op.params[i].out)
            continue;
        // Each out value is read as a 64-bit integer in order. With two out parameters, values[0]
        // and values[1] are printed, announced is values[1], and the result is values[2].
        outs.announced = std::get<qint64>(values.at(outs.count++));
        out(QStringLiteral("%1=%2\n").arg(paramName(op.params[i])).arg(outs.announced));
    }
    return outs;
}

// A table result: into the CSV and .xls files asked for, otherwise printed.
void writeTable(const LocalDataset &ds, const Options &o)
{
    // --csv and --xls can be given together, and then both files are written. The table is printed
    // only when neither is given.
    if (!o.csv.isEmpty()) {
        writeCsv(ds, o.csv);
        out(QStringLiteral("%1 satır yazıldı: %2\n").arg(ds.RecordCount()).arg(o.csv));
    }
    if (!o.xls.isEmpty()) {
        // The extension is changed before writing, and the message names the file actually
        // written.
        const QString file = xlsFileName(o.xls);
        xls::writeWorkbook(file, xls::DatasetSheetSource(ds));
        out(QStringLiteral("%1 satır yazıldı: %2\n").arg(ds.RecordCount()).arg(file));
    }
    if (o.csv.isEmpty() && o.xls.isEmpty())
        printTable(ds);
}

// A stream result: written to --out only when it is as long as announced.
void writeStream(const OperationSpec &op, QByteArray received, qint64 announced, const Options &o)
{
    ByteStream stream(std::move(received));
    // An empty stream that was announced as empty is reported and nothing is written, even when
    // --out is given.
    if (announced == 0 && stream.Size() == 0) {
        out(QStringLiteral("akış boş\n"));
        return;
    }
    QByteArray bytes;
    // When AkisAl reports a length that does not match, a ProtocolError leads to exit code 5
    // before writeFile is reached, so no partial file is created.
    if (!AkisAl(stream, announced, bytes))
        throw ProtocolError(op.qname(), QStringLiteral("akışın uzunluğu (%1) bildirilen uzunlukla "
                                                       "(%2) aynı değil; hiçbir şey yazılmadı")
                                            .arg(stream.Size())
                                            .arg(announced));
    if (o.out.isEmpty()) {
        // Without --out, the received bytes are only counted, not printed, so binary data never
        // reaches the terminal.
        out(QStringLiteral("%1 bayt alındı (yazmak için --out DOSYA)\n").arg(bytes.size()));
    } else {
        writeFile(o.out, bytes);
        out(QStringLiteral("%1 bayt yazıldı: %2\n").arg(bytes.size()).arg(o.out));
    }
}

void printResult(const OperationSpec &op, ResultValue &result, qint64 announced, const Options &o)
{
    // Each case reads the variant alternative that matches the operation's declared result kind.
    // Table and DataPacket share the same dataset handling.
    switch (op.result) {
    case ValueKind::Text:
        out(jsonText(std::get<QString>(result)) + u'\n');
        break;
    case ValueKind::Integer:
        out(QString::number(std::get<qint32>(result)) + u'\n');
        break;
    case ValueKind::Boolean:
        out(std::get<bool>(result) ? QStringLiteral("true\n") : QStringLiteral("false\n"));
        break;
    case ValueKind::Double:
        out(numberText(std::get<double>(result)) + u'\n');
        break;
    case ValueKind::SonucBilgisi:
        // Record results print in the same marshalled JSON form that --session reads, so a printed
        // record can be saved and given back with --session.
        out(QString::fromUtf8(marshal(std::get<std::optional<TSonucBilgisi>>(result))) + u'\n');
        break;
    case ValueKind::SiparisDipAyrinti:
        out(QString::fromUtf8(marshal(std::get<std::optional<TSiparisDipAyrinti>>(result))) +
            u'\n');
        break;
    case ValueKind::TusSonuclari:
        out(QString::fromUtf8(marshal(std::get<std::optional<TTusSonuclari>>(result))) + u'\n');
        break;
    case ValueKind::Table:
    case ValueKind::DataPacket:
        writeTable(*std::get<std::unique_ptr<LocalDataset>>(result), o);
        break;
    case ValueKind::Stream:
        writeStream(op, std::move(std::get<QByteArray>(result)), announced, o);
        break;
    // Kinds with no printable form print nothing.
    default:
        break;
    }
}

int run(const Options &o)
{
    // Unknown names fail before any connection is attempted, and --list shows the valid names.
    const OperationSpec *op = findOperation(o.operation.toStdString());
    if (!op)
        throw UsageError{QStringLiteral("bilinmeyen işlem: %1 (liste: --list)").arg(o.operation)};
    // Arguments and output options are validated first, so usage errors never contact the server.
    Arguments args = arguments(*op, o);
    checkOutputFiles(*op, o);

    RemoteConnection c(o.settings);
    // Opened once with no retries, unlike --check. Connection, timeout, server and protocol
    // failures leave by exception and reach the matching catch in main.
    c.Open();
    TServerMethods1Client client(c);
    ResultValues values = client.call(*op, std::move(args));
    // The connection is closed before any output is written, so it is not held open while files
    // are written.
    c.Close();

    const OutParams outs = printOutParams(*op, values);
    if (op->result == ValueKind::None)
        return Ok;
    // The result comes right after the out values, and the last out value is passed as the
    // announced stream length.
    printResult(*op, values.at(outs.count), outs.announced, o);
    return Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        // Takes the arguments from QCoreApplication rather than raw argv; parse skips element 0,
        // the program name.
        const Options o = parse(app.arguments());
        if (o.help) {
            out(QString::fromUtf8(kHelp));
            return Ok;
        }
        if (o.list) {
            // Prints every operation's signature, one per line, in the order operations() returns
            // them.
            for (const OperationSpec &op : operations())
                out(signature(op) + u'\n');
            return Ok;
        }
        // Options have already been validated here, unless --help or --list returned earlier.
        return o.check ? check(o) : run(o);
    } catch (const UsageError &e) {
        err(QStringLiteral("dorava-call: ") + e.text);
        err(QStringLiteral("Yardım için: dorava-call --help"));
        return Usage;
    } catch (const ConnectionError &e) {
        err(e.message());
        return Connection;
    } catch (const TimeoutError &e) {
        err(e.message());
        // A timeout is reported separately from a connection failure, because the request may
        // already have run on the server.
        err(QStringLiteral("İşlem sunucuda yapılmış olabilir; yeniden göndermeden önce kontrol "
                           "edin."));
        return Timeout;
    } catch (const ServerError &e) {
        err(e.message());
        return Server;
    } catch (const ProtocolError &e) {
        err(e.message());
        return Protocol;
    } catch (const std::exception &e) {
        // Writing an output file failed.
        err(QString::fromUtf8(e.what()));
        // Output-file failures share exit code 2 with usage errors.
        return Usage;
    }
}
