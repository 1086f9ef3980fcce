#pragma once
// The distributor's small web site as the client uses it: item pictures, the two web forms, the
// online payment page and the installer download. Pages show the parameters they received, so
// the client's address building can be checked by eye and by tests.

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace dorava::server {

class Store;

struct SitePage {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

// The page for `path` (as requested, case-insensitive), or nullopt when the site has none.
std::optional<SitePage> sitePage(const Store &store, const QString &path, const QUrlQuery &query);

// The demo installer's bytes (a tiny script: downloading and starting it is what is tested).
QByteArray installerBytes();

} // namespace dorava::server
