// URL encoding of whole addresses, and finding the browsers.

#include "session/webhelpers.h"
#include "tests/support/recordingplatform.h"

#include <QtTest>

using dorava::test::RecordingPlatform;

// Checks UrlKodla, SorguluAdres, ChromeYoluBul and IeSurumuAl.
class TestWebHelpers : public QObject {
    Q_OBJECT

private slots:
    // UrlKodla percent-encodes the UTF-8 bytes of non-ASCII characters, blanks, control characters
    // and unsafe ASCII. It keeps the scheme, host, port and the separators of the path and query.
    void urlKodla_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");

        QTest::newRow("payment page: Turkish name with blanks")
            << QStringLiteral("https://odeme.dorava.com.tr/vezneform.html?carino=1204&sube=0&"
                              "firmasi=Öztürk Oto Yedek Parça Ltd. Şti.&bakiye=1.500,00")
            << QStringLiteral("https://odeme.dorava.com.tr/vezneform.html?carino=1204&sube=0&"
                              "firmasi=%C3%96zt%C3%BCrk%20Oto%20Yedek%20Par%C3%A7a%20Ltd.%20"
                              "%C5%9Eti.&bakiye=1.500,00");
        QTest::newRow("web form: host, port and machine identifier kept")
            << QStringLiteral("http://192.168.1.5:8080/normalmailgonder.aspx?carino=7&"
                              "kullanici=AYŞE&id=00-1A-2B-3C-4D-5E")
            << QStringLiteral("http://192.168.1.5:8080/normalmailgonder.aspx?carino=7&"
                              "kullanici=AY%C5%9EE&id=00-1A-2B-3C-4D-5E");
        QTest::newRow("blank value")
            << QStringLiteral("http://x.com/formmailgonder.aspx?carino=0&kullanici= &id=")
            << QStringLiteral("http://x.com/formmailgonder.aspx?carino=0&kullanici=%20&id=");
        QTest::newRow("path with blank and Turkish letter")
            << QStringLiteral("http://www.dorava.com.tr/belgeler/sipariş formu.pdf")
            << QStringLiteral("http://www.dorava.com.tr/belgeler/sipari%C5%9F%20formu.pdf");
        // "%" becomes %25, so "%50" turns into %2550 and is not taken as an escape already
        // present. "#" and "+" are encoded too.
        QTest::newRow("percent, hash and plus are data")
            << QStringLiteral("http://x.com/a?firmasi=%50 #1 A+B&n=1")
            << QStringLiteral("http://x.com/a?firmasi=%2550%20%231%20A%2BB&n=1");
        QTest::newRow("unsafe ASCII")
            << QStringLiteral("http://x.com/a?q=\"<a|b>\"{^}`[\\]")
            << QStringLiteral("http://x.com/a?q=%22%3Ca%7Cb%3E%22%7B%5E%7D%60%5B%5C%5D");
        // "=", "?", "&", "/", ":" and "@" inside the query are kept as separators.
        QTest::newRow("separators inside the query kept")
            << QStringLiteral("http://x.com/p?a=b=c?d&&e=/f:g@h")
            << QStringLiteral("http://x.com/p?a=b=c?d&&e=/f:g@h");
        // Letters, digits, "-._~" and "!$'()*,;" come out unchanged.
        QTest::newRow("safe address unchanged")
            << QStringLiteral(
                   "https://b2b.dorava.com.tr/resimgoster.ashx?id=4711&x=A_b.c-d~e!$'()*,;")
            << QStringLiteral(
                   "https://b2b.dorava.com.tr/resimgoster.ashx?id=4711&x=A_b.c-d~e!$'()*,;");
        // The query may follow the host directly, with no path.
        QTest::newRow("query right after the host")
            << QStringLiteral("http://x.com?q=ğ") << QStringLiteral("http://x.com?q=%C4%9F");
        QTest::newRow("character outside the BMP")
            << QStringLiteral("http://x.com/?n=🚗")
            << QStringLiteral("http://x.com/?n=%F0%9F%9A%97");
        QTest::newRow("line breaks and tabs") << QStringLiteral("http://x.com/?not=a\r\nb\tc")
                                              << QStringLiteral("http://x.com/?not=a%0D%0Ab%09c");
        // A relative address with no scheme is encoded the same way.
        QTest::newRow("no scheme") << QStringLiteral("vezneform.html?firmasi=Çelik")
                                   << QStringLiteral("vezneform.html?firmasi=%C3%87elik");
        // An empty address gives an empty result.
        QTest::newRow("empty") << QString() << QString();
    }

    // Checks the expected text. Every character must also lie in 0x21..0x7E, and percent-decoding
    // the result must give back the input; for example, %2550 decodes to %50.
    void urlKodla()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const QString encoded = UrlKodla(address);
        QCOMPARE(encoded, expected);
        // Every encoded address is plain printable ASCII without blanks, and decodes back.
        for (const QChar c : encoded)
            QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7F, qPrintable(encoded));
        QCOMPARE(QUrl::fromPercentEncoding(encoded.toLatin1()), address);
    }

    // Each value is encoded on its own: its "&" and "=" cannot end it or start a key, "+" is
    // not read as a blank; apart from those two characters the address is UrlKodla's.
    void sorguluAdres_data()
    {
        // Each row gives one value and the query text expected for that value.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("query");
        // Inside a value, "&" becomes %26 and "=" becomes %3D.
        QTest::newRow("separators") << "Kaya & Oğulları a=b"
                                    << "k=Kaya%20%26%20O%C4%9Fullar%C4%B1%20a%3Db&n=1";
        // "+" becomes %2B and the value's "%20" becomes %2520.
        QTest::newRow("plus, hash, percent") << "A+B #1 %20"
                                             << "k=A%2BB%20%231%20%2520&n=1";
        // These characters pass through unchanged, as UrlKodla also leaves them.
        QTest::newRow("characters a query may hold") << "!$'()*,;:@/?-._~"
                                                     << "k=!$'()*,;:@/?-._~&n=1";
        // An empty value still writes its key followed by "=".
        QTest::newRow("empty") << ""
                               << "k=&n=1";
    }

    // The base's blank is encoded to %20. The pairs are joined in the order given, after "?", with
    // "&" between them.
    void sorguluAdres()
    {
        QFETCH(QString, value);
        QFETCH(QString, query);
        const QString built = SorguluAdres(QStringLiteral("http://x.com/a b"),
                                           {{QStringLiteral("k"), value}, {"n", "1"}});
        QCOMPARE(built, QStringLiteral("http://x.com/a%20b?") + query);
        // Only when the value has no "&" or "=" does UrlKodla on the hand-joined address give the
        // same text; otherwise it would keep them as separators.
        if (!value.contains(u'&') && !value.contains(u'='))
            QCOMPARE(built, UrlKodla(QStringLiteral("http://x.com/a b?k=") + value + "&n=1"));
    }

    // With p alive, the test expects ChromeYoluBul to see exactly the files in p.existingFiles.
    void chromeCandidatesInOrder()
    {
        // Whichever of the fixed places exist, the earliest in the list wins.
        const QStringList candidates = dorava::chromeCandidatePaths();
        QVERIFY(!candidates.isEmpty());
        RecordingPlatform p;
        // Adds candidates from last to first, so after each step the earliest one present is the
        // newest. With three candidates the expected answers are c2, then c1, then c0.
        for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
            p.existingFiles.prepend(candidates.at(i));
            QCOMPARE(ChromeYoluBul(), candidates.at(i));
        }
    }

#ifndef Q_OS_WIN
    // Built only where Q_OS_WIN is not defined. Each row gives the existing files, the search path
    // and the expected result.
    void chromeOnLinux_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("searchPath");
        QTest::addColumn<QString>("expected");

        // When nothing is found, the result is an empty QString.
        QTest::newRow("nothing installed")
            << QStringList() << QStringList{"/usr/bin", "/bin"} << QString();
        // The Google Chrome path wins over Chromium, even though Chromium comes first in the list.
        QTest::newRow("Google Chrome before Chromium")
            << QStringList{"/usr/bin/chromium", "/opt/google/chrome/chrome"} << QStringList()
            << "/opt/google/chrome/chrome";
        QTest::newRow("snap Chromium")
            << QStringList{"/snap/bin/chromium"} << QStringList() << "/snap/bin/chromium";
        // Each program name is tried in every directory before the next name is tried. A trailing
        // slash on a directory does not matter.
        QTest::newRow("search path: names first, then directories")
            << QStringList{"/home/bayi/bin/chromium", "/usr/local/bin/google-chrome"}
            << QStringList{"/home/bayi/bin/", "/usr/local/bin"} << "/usr/local/bin/google-chrome";
        // An empty search-path entry finds nothing, and "/a" is searched before "/b".
        QTest::newRow("search path in its order")
            << QStringList{"/b/chromium-browser", "/a/chromium-browser"}
            << QStringList{"", "/a", "/b"} << "/a/chromium-browser";
        // A fixed place wins over the search path, even for a name that ranks lower.
        QTest::newRow("fixed places before the search path")
            << QStringList{"/usr/local/bin/google-chrome", "/usr/bin/chromium-browser"}
            << QStringList{"/usr/local/bin"} << "/usr/bin/chromium-browser";
    }

    // Fills p with the row's files and search path; ChromeYoluBul must then return the expected
    // path.
    void chromeOnLinux()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, searchPath);
        QFETCH(QString, expected);
        RecordingPlatform p;
        p.existingFiles = existing;
        p.searchPath = searchPath;
        QCOMPARE(ChromeYoluBul(), expected);
    }

    // Off Windows the version is 0, even when the executable's path is reported as existing.
    void noInternetExplorerOffWindows()
    {
        RecordingPlatform p;
        p.existingFiles = {"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE"};
        QCOMPARE(IeSurumuAl(), 0);
    }
#endif
};

// Creates a QCoreApplication and runs the slots.
QTEST_GUILESS_MAIN(TestWebHelpers)
#include "test_webhelpers.moc"
