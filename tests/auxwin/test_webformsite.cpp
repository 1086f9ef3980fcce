// The addresses of the web forms and of the payment page, fetched from the demo site byte for
// byte as built: every page shows exactly the values that went in, whatever they hold.
#include "account/sanalposadresi.h"
#include "auxwin/webformaddress.h"
#include "tests/support/serverprocess.h"

#include <QtTest>

using namespace dorava;
using dorava::test::HttpAnswer;
using dorava::test::ServerProcess;

namespace {

// The text of the page's cell for `key` (the pages show each parameter they received).
QString shown(const HttpAnswer &page, const QString &key)
{
    // The page body is taken as UTF-8 text.
    const QString html = QString::fromUtf8(page.body);
    // Each page is expected to put a received parameter in a cell whose id is the parameter name.
    const QString open = QStringLiteral("<td id=\"%1\">").arg(key);
    const qsizetype from = html.indexOf(open);
    // A missing cell gives a marker text that no expected value equals, so the comparison fails
    // and names the key.
    if (from < 0)
        return QStringLiteral("(no cell %1)").arg(key);
    const qsizetype start = from + open.size();
    // Takes the text between the opening tag and the first following </td>; with no closing tag,
    // indexOf gives -1, the length turns negative and mid returns the rest of the page.
    return html.mid(start, html.indexOf(QStringLiteral("</td>"), start) - start);
}

} // namespace

class TestWebFormSite : public QObject {
    Q_OBJECT

private:
    ServerProcess server;
    QString root;

    HttpAnswer fetch(const QString &address)
    {
        // Addresses outside the demo server give an empty answer, which fails the status checks.
        if (!address.startsWith(root))
            return {};
        // Keeps the root's trailing slash, so the request path starts with "/": for a root of 22
        // characters, mid(21) gives "/normalmailgonder.aspx?...".
        return server.get(address.mid(root.size() - 1));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start({QStringLiteral("--items"), QStringLiteral("20")}, &error, false),
                 qPrintable(error));
        // The root uses the port the started server actually reports.
        root = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    }

    void pagesShowTheValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("Turkish letters and blank") << "Ayşe Öztürk";
        QTest::newRow("ampersand") << "Kaya & Oğulları";
        QTest::newRow("a key of its own") << "A=B&id=EVIL";
        QTest::newRow("plus and hash") << "A+B Oto #1";
        QTest::newRow("every Turkish letter") << "ğüşıöçİĞÜŞÖÇI";
        QTest::newRow("percent and outer blanks") << " %41 yüzde%20 ";
    }

    void pagesShowTheValues()
    {
        QFETCH(QString, value);
        // The pages show values HTML-escaped, so the expected cell text is the escaped value, not
        // the raw one.
        const QString escaped = value.toHtmlEscaped();
        TSonucBilgisi s = TSonucBilgisi::Create();
        s.CARINO = 7;
        s.ADI = value;
        // The same tricky value goes into both fields, so both keys are tested at once.
        s.BILGISAYARID = value;

        for (const QString &address : {mailGonderAdresi(root, s), sifreDegistirmeAdresi(root, s)}) {
            const HttpAnswer page = fetch(address);
            QVERIFY2(page.status == 200, qPrintable(address));
            QCOMPARE(shown(page, QStringLiteral("carino")), u"7");
            QCOMPARE(shown(page, QStringLiteral("kullanici")), escaped);
            QCOMPARE(shown(page, QStringLiteral("id")), escaped);
        }

        const HttpAnswer request = fetch(istekFormuAdresi(root, value));
        QCOMPARE(request.status, 200);
        QCOMPARE(shown(request, QStringLiteral("carino")), u"0");
        // The request form's kullanici is always a single blank, whatever the value.
        QCOMPARE(shown(request, QStringLiteral("kullanici")), u" ");
        QCOMPARE(shown(request, QStringLiteral("id")), escaped);

        const HttpAnswer payment = fetch(SanalposAdresi(root, 7, value, value));
        QCOMPARE(payment.status, 200);
        QCOMPARE(shown(payment, QStringLiteral("carino")), u"7");
        // The payment page's branch is fixed at MERKEZ; the two values go in as firmasi and
        // bakiye.
        QCOMPARE(shown(payment, QStringLiteral("sube")), u"MERKEZ");
        QCOMPARE(shown(payment, QStringLiteral("firmasi")), escaped);
        QCOMPARE(shown(payment, QStringLiteral("bakiye")), escaped);
    }
};

QTEST_GUILESS_MAIN(TestWebFormSite)
#include "test_webformsite.moc"
