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

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const ProgramSettings &defaults)
{
    CommandLine out;
    out.settings = defaults;

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Dorava B2B: yedek parça bayileri için sipariş ve cari takip programı."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Bu yardımı gösterir."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Program sürümünü gösterir."));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Uygulama sunucusu (varsayılan %1:%2).")
                                        .arg(defaults.serverHost)
                                        .arg(defaults.serverPort),
                                    QStringLiteral("[https://]HOST[:PORT]"));
    const QCommandLineOption context(
        QStringLiteral("context"),
        QStringLiteral("Sunucu bağlamı (varsayılan %1).").arg(defaults.dsContext),
        QStringLiteral("YOL"));
    const QCommandLineOption webRoot(
        QStringLiteral("web-root"),
        QStringLiteral("Web sitesi kökü (varsayılan %1).").arg(defaults.webRoot),
        QStringLiteral("URL"));
    const QCommandLineOption paymentRoot(
        QStringLiteral("payment-root"),
        QStringLiteral("Güvenli ödeme sitesi (varsayılan %1).").arg(defaults.paymentRoot),
        QStringLiteral("URL"));
    const QCommandLineOption downloadRoot(
        QStringLiteral("download-root"),
        QStringLiteral("Kurulum dosyasının indirileceği site (varsayılan %1).")
            .arg(defaults.downloadRoot),
        QStringLiteral("URL"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Birlikte gelen demo sunucusunu başlatır ve ona bağlanır "
                       "(kullanıcı DEMO, şifre 1234)."));
    const QCommandLineOption demoType(
        QStringLiteral("demo-type"),
        QStringLiteral("Demo kullanıcısının müşteri tipi: 3 bayi (varsayılan), 1 satıcı "
                       "(kullanıcı SATICI, şifre 1234)."),
        QStringLiteral("TIP"));
    const QCommandLineOption demoDb(QStringLiteral("demo-db"),
                                    QStringLiteral("Demo sunucusunun veritabanı dosyası."),
                                    QStringLiteral("DOSYA"));
    p.addOptions({help, version, server, context, webRoot, paymentRoot, downloadRoot, demo,
                  demoType, demoDb});
    // The help is read before the application object exists: the program's name and Qt's
    // own headings are put in here.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("dorava") : QFileInfo(arguments.first()).fileName();
    const QString qtHelp = p.helpText();
    out.helpText = QStringLiteral("Kullanım: %1 [seçenekler]").arg(program) +
                   qtHelp.mid(qtHelp.indexOf(QLatin1Char('\n')))
                       .replace(QStringLiteral("Options:"), QStringLiteral("Seçenekler:"));

    if (!p.parse(arguments)) {
        out.error = p.errorText();
        return out;
    }
    out.help = p.isSet(help);
    out.version = p.isSet(version);
    if (!p.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("Beklenmeyen bağımsız değişken: %1")
                        .arg(p.positionalArguments().join(QLatin1Char(' ')));
        return out;
    }

    if (p.isSet(server)) {
        QString value = p.value(server).trimmed();
        // An address may name its protocol: https:// makes the connection encrypted.
        for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")}) {
            if (value.startsWith(scheme + QStringLiteral("://"), Qt::CaseInsensitive)) {
                out.settings.serverProtocol = scheme;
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
            if (!ok || port <= 0 || port > 65535) {
                out.error = QStringLiteral("Geçersiz sunucu portu: %1").arg(value);
                return out;
            }
            out.settings.serverPort = port;
            host = value.left(colon);
        }
        if (host.isEmpty()) {
            out.error = QStringLiteral("Sunucu adı boş olamaz.");
            return out;
        }
        out.settings.serverHost = host;
    }
    if (p.isSet(context))
        out.settings.dsContext = withSlash(p.value(context).trimmed());

    const QList<QPair<const QCommandLineOption *, QString *>> roots{
        {&webRoot, &out.settings.webRoot},
        {&paymentRoot, &out.settings.paymentRoot},
        {&downloadRoot, &out.settings.downloadRoot},
    };
    for (const auto &[option, target] : roots) {
        if (!p.isSet(*option))
            continue;
        const QString value = p.value(*option).trimmed();
        if (!validRoot(value)) {
            out.error = QStringLiteral("Geçersiz adres: %1 (http:// veya https:// ile başlamalı)")
                            .arg(value);
            return out;
        }
        *target = withSlash(value);
    }

    out.demo = p.isSet(demo);
    if (p.isSet(demoType)) {
        bool ok = false;
        out.demoType = p.value(demoType).toInt(&ok);
        if (!ok || out.demoType < 1 || out.demoType > 4) {
            out.error = QStringLiteral("Geçersiz demo müşteri tipi: %1 (1-4 arası olmalı)")
                            .arg(p.value(demoType));
            return out;
        }
    }
    out.demoDatabase = p.value(demoDb);
    return out;
}

} // namespace dorava
