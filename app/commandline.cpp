/*
 * Turns the program's arguments into a CommandLine: the compiled defaults are copied in first, and
 * each option that is set overrides one of them. parseCommandLine builds the options and parses
 * without exiting. It then applies the server, the context and the three site roots, stopping at
 * the first usage error and returning what it had filled in so far, with error set. Help and
 * version are only flagged; acting on them and on the prepared help text is left to the caller.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QUrl>

namespace dorava {

namespace {

bool validRoot(const QString &url)
{
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) &&
           !u.host().isEmpty();
}

QString withSlash(QString root)
{
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

struct Options {
    QCommandLineOption help, version, server, context, webRoot, paymentRoot, downloadRoot, demo,
        demoType, demoDb;
};

Options makeOptions(const ProgramSettings &defaults)
{
    // Each default is written into its option's description, so the help shows the values this
    // build actually uses.
    return {
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           QStringLiteral("Bu yardımı gösterir.")),
        QCommandLineOption(QStringLiteral("version"), QStringLiteral("Program sürümünü gösterir.")),
        QCommandLineOption(QStringLiteral("server"),
                           QStringLiteral("Uygulama sunucusu (varsayılan %1:%2).")
                               .arg(defaults.serverHost)
                               .arg(defaults.serverPort),
                           QStringLiteral("[https://]HOST[:PORT]")),
        QCommandLineOption(
            QStringLiteral("context"),
            QStringLiteral("Sunucu bağlamı (varsayılan %1).").arg(defaults.dsContext),
            QStringLiteral("YOL")),
        QCommandLineOption(QStringLiteral("web-root"),
                           QStringLiteral("Web sitesi kökü (varsayılan %1).").arg(defaults.webRoot),
                           QStringLiteral("URL")),
        QCommandLineOption(
            QStringLiteral("payment-root"),
            QStringLiteral("Güvenli ödeme sitesi (varsayılan %1).").arg(defaults.paymentRoot),
            QStringLiteral("URL")),
        QCommandLineOption(QStringLiteral("download-root"),
                           QStringLiteral("Kurulum dosyasının indirileceği site (varsayılan %1).")
                               .arg(defaults.downloadRoot),
                           QStringLiteral("URL")),
        QCommandLineOption(QStringLiteral("demo"),
                           QStringLiteral("Birlikte gelen demo sunucusunu başlatır ve ona bağlanır "
                                          "(kullanıcı DEMO, şifre 1234).")),
        QCommandLineOption(
            QStringLiteral("demo-type"),
            QStringLiteral("Demo kullanıcısının müşteri tipi: 3 bayi (varsayılan), 1 satıcı "
                           "(kullanıcı SATICI, şifre 1234)."),
            QStringLiteral("TIP")),
        QCommandLineOption(QStringLiteral("demo-db"),
                           QStringLiteral("Demo sunucusunun veritabanı dosyası."),
                           QStringLiteral("DOSYA")),
    };
}

// The help is read before the application object exists: the program's name and Qt's own
// headings are put in here.
QString helpText(const QCommandLineParser &p, const QStringList &arguments)
{
    const QString program =
        arguments.isEmpty() ? QStringLiteral("dorava") : QFileInfo(arguments.first()).fileName();
    const QString qtHelp = p.helpText();
    // Qt's help text begins with its own usage line; everything from its first line break on is
    // kept behind a Turkish usage line, with its "Options:" heading translated.
    return QStringLiteral("Kullanım: %1 [seçenekler]").arg(program) +
           qtHelp.mid(qtHelp.indexOf(QLatin1Char('\n')))
               .replace(QStringLiteral("Options:"), QStringLiteral("Seçenekler:"));
}

// "--server [https://]HOST[:PORT]" into `settings`; the usage error, if any.
QString applyServer(QString value, ProgramSettings &settings)
{
    // An address may name its protocol: https:// makes the connection encrypted.
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
        if (value.startsWith(scheme + QStringLiteral("://"), Qt::CaseInsensitive)) {
            settings.serverProtocol = scheme;
            value = value.mid(scheme.size() + 3);
            if (value.endsWith(QLatin1Char('/')))
                value.chop(1);
        }
    }
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    QString host = value;
    if (colon >= 0) {
        bool ok = false;
        const int port = value.mid(colon + 1).toInt(&ok);
        // A non-numeric, zero or out-of-range port is a usage error, and the host is then not set.
        if (!ok || port <= 0 || port > 65535)
            return QStringLiteral("Geçersiz sunucu portu: %1").arg(value);
        settings.serverPort = port;
        host = value.left(colon);
    }
    if (host.isEmpty())
        return QStringLiteral("Sunucu adı boş olamaz.");
    settings.serverHost = host;
    return {};
}

// The web, payment and download roots given into `settings`; the usage error, if any.
QString applyRoots(const QCommandLineParser &p, const Options &o, ProgramSettings &settings)
{
    // Each option is paired with the field it fills, so the three roots share one check; the first
    // invalid one stops the loop.
    const QList<QPair<const QCommandLineOption *, QString *>> roots{
        {&o.webRoot, &settings.webRoot},
        {&o.paymentRoot, &settings.paymentRoot},
        {&o.downloadRoot, &settings.downloadRoot},
    };
    for (const auto &[option, target] : roots) {
        if (!p.isSet(*option))
            continue;
        const QString value = p.value(*option).trimmed();
        if (!validRoot(value))
            return QStringLiteral("Geçersiz adres: %1 (http:// veya https:// ile başlamalı)")
                .arg(value);
        *target = withSlash(value);
    }
    return {};
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const ProgramSettings &defaults)
{
    CommandLine out;
    out.settings = defaults;

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Dorava B2B: yedek parça bayileri için sipariş ve cari takip programı."));
    const Options o = makeOptions(defaults);
    p.addOptions({o.help, o.version, o.server, o.context, o.webRoot, o.paymentRoot, o.downloadRoot,
                  o.demo, o.demoType, o.demoDb});
    out.helpText = helpText(p, arguments);

    // parse, unlike process, neither prints nor exits, so an unknown option only comes back as the
    // error text.
    if (!p.parse(arguments)) {
        out.error = p.errorText();
        return out;
    }
    // Read before the positional check, so help and version stay flagged even when that check
    // fails.
    out.help = p.isSet(o.help);
    out.version = p.isSet(o.version);
    if (!p.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("Beklenmeyen bağımsız değişken: %1")
                        .arg(p.positionalArguments().join(QLatin1Char(' ')));
        return out;
    }

    if (p.isSet(o.server)) {
        out.error = applyServer(p.value(o.server).trimmed(), out.settings);
        if (!out.error.isEmpty())
            return out;
    }
    if (p.isSet(o.context))
        out.settings.dsContext = withSlash(p.value(o.context).trimmed());
    out.error = applyRoots(p, o, out.settings);
    if (!out.error.isEmpty())
        return out;

    out.demo = p.isSet(o.demo);
    if (p.isSet(o.demoType)) {
        bool ok = false;
        out.demoType = p.value(o.demoType).toInt(&ok);
        // Only 1 to 4 are accepted; without the option the default 3 holds.
        if (!ok || out.demoType < 1 || out.demoType > 4) {
            out.error = QStringLiteral("Geçersiz demo müşteri tipi: %1 (1-4 arası olmalı)")
                            .arg(p.value(o.demoType));
            return out;
        }
    }
    // Empty when the option was not given.
    out.demoDatabase = p.value(o.demoDb);
    return out;
}

} // namespace dorava
