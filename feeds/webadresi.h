#pragma once
// Where a picture that a text from the server names may come from: the distributor's web site
// and nothing else. The server's texts (ticker, announcements) are not trusted to name local
// files or other hosts.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace dorava {

// The address of picture `src` when it lies on the web site `webRoot`: a relative name is
// resolved against the root; the result must have the root's scheme (http or https), host and
// port, no user name, and a path inside the root's path without dot segments or backslashes.
// Anything else ("file:", "data:", a local path outside the site, another host) gives nothing.
std::optional<QUrl> WebSitesiAdresi(const QUrl &webRoot, const QString &src);

// Whether the ticker text has nothing to show: empty once blanks and control characters are
// trimmed from both ends.
bool KayanYaziBos(const QString &text);

// The SRC of every IMG element of a ticker text (the ticker's HTML subset), each once, in the
// order they appear.
QStringList KayanYaziResimleri(const QString &html);

} // namespace dorava
