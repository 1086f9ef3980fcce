/*
 * Serves the distributor's small web site by mapping a requested path, compared in lower case, to
 * one fixed response: item pictures read from the resim table by stock number, three HTML forms
 * that echo chosen query parameters in a table, a shell-script installer, and a home page. Each
 * HTML page is built by html(), which escapes the title and wraps the body in a shared document,
 * then by page(), which adds status 200 and a UTF-8 HTML type. Query values are read fully decoded
 * and HTML-escaped before they reach markup. Unknown paths give nullopt, leaving the caller to
 * choose what to answer.
 */
#include "server/site.h"

#include "server/store.h"

#include <QStringList>

namespace dorava::server {

namespace {

// A key that is absent gives an empty string, so a form still renders, with a blank cell for each
// parameter it did not receive.
QString param(const QUrlQuery &q, const QString &key)
{
    return q.queryItemValue(key, QUrl::FullyDecoded);
}

// Only the title is escaped here; `body` is inserted as given, so every caller must escape
// received values itself, as parameterTable and the payment page do.
QByteArray html(const QString &title, const QString &body)
{
    return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">"
                           "<title>") +
            title.toHtmlEscaped() +
            QStringLiteral("</title><style>body{font-family:Tahoma,Arial,sans-serif;margin:24px;"
                           "color:#434c58}h1{color:#003399;font-size:22px}table{border-collapse:"
                           "collapse}td,th{border:1px solid #c8d2e6;padding:6px 10px;text-align:"
                           "left}th{background:#e1e8f5}input,textarea{width:320px}</style></head>"
                           "<body><h1>") +
            title.toHtmlEscaped() + QStringLiteral("</h1>\n") + body +
            QStringLiteral("\n</body></html>\n"))
        .toUtf8();
}

// The received parameters, each in a row with a stable id for tests.
QString parameterTable(const QUrlQuery &q, const QStringList &keys)
{
    QString rows;
    // Each key fills both the header cell and the cell id, so query carino=12 gives
    // <tr><th>carino</th><td id="carino">12</td></tr>; keys go in unescaped, so they must stay
    // plain literal names.
    for (const QString &k : keys)
        rows += QStringLiteral("<tr><th>%1</th><td id=\"%1\">%2</td></tr>")
                    .arg(k, param(q, k).toHtmlEscaped());
    return QStringLiteral("<table>") + rows + QStringLiteral("</table>");
}

// Every page built this way has status 200; error statuses are built directly as SitePage values.
SitePage page(const QByteArray &body)
{
    return {200, QByteArrayLiteral("text/html; charset=utf-8"), body};
}

} // namespace

QByteArray installerBytes()
{
    // A shell script that prints its arguments and exits 0, so download and launch can be checked
    // without installing anything.
    return QByteArrayLiteral(
        "#!/bin/sh\n"
        "# Dorava B2B kurulum programı (tanıtım sunucusu)\n"
        "# Gerçek kurulum yapmaz; indirme ve başlatma adımlarını sınamak içindir.\n"
        "echo \"Dorava B2B kurulumu: $*\"\n"
        "exit 0\n");
}

std::optional<SitePage> sitePage(const Store &store, const QString &rawPath, const QUrlQuery &query)
{
    // Lower-casing makes "/ResimGoster.ashx" and "/resimgoster.ashx" reach the same page.
    const QString path = rawPath.toLower();
    if (path == QLatin1String("/resimgoster.ashx")) {
        bool ok = false;
        // A non-numeric id such as "abc" leaves ok false, so no query runs and the empty array
        // below gives 404.
        const int id = param(query, QStringLiteral("id")).toInt(&ok);
        const QByteArray jpeg =
            ok ? store.scalar(QStringLiteral("SELECT jpeg FROM resim WHERE stokno=?"), {id})
                     .toByteArray()
               : QByteArray();
        // An unknown stock number makes scalar return its invalid fallback, whose toByteArray is
        // empty; a stored empty blob ends up here too.
        if (jpeg.isEmpty())
            return SitePage{404, QByteArrayLiteral("text/plain; charset=utf-8"),
                            QStringLiteral("Resim bulunamadı").toUtf8()};
        return SitePage{200, QByteArrayLiteral("image/jpeg"), jpeg};
    }
    if (path == QLatin1String("/normalmailgonder.aspx")) {
        return page(html(
            QStringLiteral("Mail Gönder"),
            parameterTable(query, {QStringLiteral("carino"), QStringLiteral("kullanici"),
                                   QStringLiteral("id")}) +
                QStringLiteral("<form method=\"post\"><p>Konu:<br><input name=\"konu\"></p>"
                               "<p>Mesajınız:<br><textarea name=\"mesaj\" rows=\"8\"></textarea>"
                               "</p><p><button type=\"submit\">Gönder</button></p></form>")));
    }
    if (path == QLatin1String("/formmailgonder.aspx")) {
        return page(html(
            QStringLiteral("Dorava B2B İstek Formu"),
            parameterTable(query, {QStringLiteral("carino"), QStringLiteral("kullanici"),
                                   QStringLiteral("id")}) +
                QStringLiteral("<form method=\"post\"><p>Firma adı:<br><input name=\"firma\"></p>"
                               "<p>Yetkili:<br><input name=\"yetkili\"></p><p>Telefon:<br>"
                               "<input name=\"telefon\"></p><p>Açıklama:<br><textarea name="
                               "\"aciklama\" rows=\"5\"></textarea></p><p><button type=\"submit\">"
                               "İsteği Gönder</button></p></form>")));
    }
    // The received balance appears in the parameter table and again as the amount field's initial
    // value; it is escaped there as well because it sits inside an attribute.
    if (path == QLatin1String("/vezneform.html")) {
        return page(html(
            QStringLiteral("Dorava Online Ödeme"),
            parameterTable(query, {QStringLiteral("carino"), QStringLiteral("sube"),
                                   QStringLiteral("firmasi"), QStringLiteral("bakiye")}) +
                QStringLiteral(
                    "<form method=\"post\"><p>Kart üzerindeki isim:<br><input name="
                    "\"kartsahibi\"></p><p>Kart numarası:<br><input name=\"kartno\" "
                    "autocomplete=\"cc-number\"></p><p>Son kullanma (AA/YY):<br><input "
                    "name=\"skt\"></p><p>Tutar (TL):<br><input name=\"tutar\" value=\"") +
                param(query, QStringLiteral("bakiye")).toHtmlEscaped() +
                QStringLiteral("\"></p><p><button type=\"submit\">Ödeme Yap</button></p></form>")));
    }
    if (path == QLatin1String("/exe/doravasetup.exe")) {
        return SitePage{200, QByteArrayLiteral("application/octet-stream"), installerBytes()};
    }
    // The root and /index.html both give the same home page.
    if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
        return page(html(QStringLiteral("Dorava Otomotiv"),
                         QStringLiteral("<p>Bayi sipariş sistemi tanıtım sunucusu.</p>")));
    }
    return std::nullopt;
}

} // namespace dorava::server
