/*
 * Decides which picture addresses named in server texts may be fetched, and reads ticker texts. An
 * address is resolved against the site root and kept only if it has the root's scheme, host and
 * port, no user name, and a decoded path inside the root. Ticker texts are checked for having
 * nothing visible, and their HTML subset is parsed into a node tree whose IMG sources are
 * gathered.
 */
#include "feeds/webadresi.h"

#include "feeds/ticker/minihtmlnode.h"

#include <QSet>

namespace dorava {

namespace {

// Code points up to 0x20, Unicode spaces and control characters all count as blank.
bool bosluk(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// Without recursion: a hostile text may nest tags tens of thousands deep.
void resimleriTopla(const TMiniHtmlNode &root, QStringList &out)
{
    QSet<QString> seen;
    QList<const TMiniHtmlNode *> stack{&root};
    while (!stack.isEmpty()) {
        const TMiniHtmlNode *node = stack.takeLast();
        if (node->TagName() == QLatin1String("IMG")) {
            const QString src = node->Attributes(u"SRC");
            if (!src.isEmpty() && !seen.contains(src)) {
                seen.insert(src);
                out << src;
            }
        }
        // Children go on the stack in reverse so they come off first to last, which gives document
        // order.
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            stack << node->Children(i);
    }
}

} // namespace

std::optional<QUrl> WebSitesiAdresi(const QUrl &webRoot, const QString &src)
{
    const QString name = src.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || !webRoot.isValid())
        return std::nullopt;
    const QString scheme = webRoot.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    const QUrl ref(name, QUrl::StrictMode);
    if (!ref.isValid())
        return std::nullopt;
    QUrl url = webRoot.resolved(ref);
    url.setFragment(QString());
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.scheme().toLower() != scheme ||
        url.host().compare(webRoot.host(), Qt::CaseInsensitive) != 0 ||
        url.port(defaultPort) != webRoot.port(defaultPort) || !url.userInfo().isEmpty())
        return std::nullopt;
    if (url.port() == defaultPort)
        url.setPort(-1);
    // The decoded path is checked, so percent-encoded dots or backslashes are caught as well.
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.contains(QLatin1Char('\\')))
        return std::nullopt;
    for (const QString &segment : path.split(QLatin1Char('/')))
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
    QString root = webRoot.path(QUrl::FullyDecoded);
    // The trailing slash keeps a root of /pics from accepting /picsx/a.png.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (!path.startsWith(root))
        return std::nullopt;
    return url;
}

bool KayanYaziBos(const QString &text)
{
    for (QChar c : text)
        if (!bosluk(c))
            return false;
    return true;
}

QStringList KayanYaziResimleri(const QString &html)
{
    TMiniHtmlNode root(QStringLiteral("HTML"));
    ParseMiniHtml(root, html);
    QStringList out;
    resimleriTopla(root, out);
    return out;
}

} // namespace dorava
