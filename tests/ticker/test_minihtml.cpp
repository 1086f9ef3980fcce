// Measuring and drawing of the ticker's HTML subset: colours, styles, the line layout, link
// rectangles, the picture cache and the DUR pause.

#include "feeds/ticker/minihtml.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using dorava::TLinkRegions;
using dorava::TMiniHtml;

namespace {

QFont baseFont()
{
    // Every expected width is computed from this 12-point font; the fontSizes rows depend on it.
    return QFont(QStringLiteral("DejaVu Sans"), 12);
}

QImage blank(int w = 400, int h = 40)
{
    // White background, so any drawn black or coloured pixel stands out.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Draws `html` into a blank image with the base font in black.
QImage render(const QString &html, const QRect &rect = QRect(0, 0, 400, 40))
{
    // The image is always 400 x 40; rect only bounds where the document draws.
    QImage image = blank();
    QPainter p(&image);
    p.setFont(baseFont());
    p.setPen(Qt::black);
    TMiniHtml doc(html);
    // A no-op pause, so DUR elements do not make drawing wait.
    doc.OnPause = [](int) {};
    doc.Draw(p, rect);
    return image;
}

QSize extent(const QString &html)
{
    QImage image = blank();
    QPainter p(&image);
    p.setFont(baseFont());
    TMiniHtml doc(html);
    // Measures only; nothing is drawn.
    return doc.Extend(p);
}

int textWidth(const QFont &font, const QString &text)
{
    QImage image = blank();
    // Metrics taken against an image, so widths use the same device resolution as a painter on
    // these images.
    return QFontMetrics(font, &image).horizontalAdvance(text);
}

QFont withPoints(int points)
{
    QFont f = baseFont();
    f.setPointSize(points);
    return f;
}

} // namespace

class TestMiniHtml : public QObject {
    Q_OBJECT
private slots:
    void colors_data();
    void colors();
    void fontColorAttribute();
    void measuresKnownLine();
    void fontSizes_data();
    void fontSizes();
    void drawsStylesInSequence();
    void referencesDrawAsCharacters();
    void malformedDrawsWhatCameBefore();
    void stateIsRestored();
    void linkRectangles();
    void linksRightToLeft();
    void pictureAskedOncePerUri();
    void pictureSizes_data();
    void pictureSizes();
    void pictureFromFiles();
    void durPausesWhileEventsRun();
};

void TestMiniHtml::colors_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("expected");
    // A distinctive fallback, so the rejected rows can be told apart from a real colour.
    const QColor fallback(1, 2, 3);
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 50, 60));
    QTest::newRow("name") << "red" << QColor(255, 0, 0);
    QTest::newRow("name in any case") << "NaVy" << QColor(0, 0, 128);
    QTest::newRow("six digits") << "#ff0000" << QColor(255, 0, 0);
    QTest::newRow("three digits doubled") << "#f00" << QColor(255, 0, 0);
    QTest::newRow("digit 8 means 88") << "#888" << QColor(0x88, 0x88, 0x88);
    QTest::newRow("mixed-case hex") << "#1a2B3c" << QColor(0x1A, 0x2B, 0x3C);
    QTest::newRow("extra colours") << "MoneyGreen" << QColor(192, 220, 192);
    QTest::newRow("cream") << "cream" << QColor(255, 251, 240);
    QTest::newRow("system colour from the palette") << "btnface" << QColor(10, 20, 30);
    QTest::newRow("caption colour") << "ActiveCaption" << QColor(40, 50, 60);
    // "none" gives transparent and "default" an invalid QColor, both distinct from the fallback.
    QTest::newRow("no colour") << "none" << QColor(Qt::transparent);
    QTest::newRow("default colour") << "default" << QColor();
    QTest::newRow("prefix is added, not expected") << "clRed" << fallback;
    QTest::newRow("unknown name") << "gold" << fallback;
    QTest::newRow("wrong length") << "#ff00" << fallback;
    QTest::newRow("not hexadecimal") << "#gg0000" << fallback;
    QTest::newRow("hash alone") << "#" << fallback;
    QTest::newRow("blank") << "" << fallback;
}

void TestMiniHtml::colors()
{
    QFETCH(QString, value);
    QFETCH(QColor, expected);
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    // The Active Button and Highlight colours set here are what the btnface and ActiveCaption rows
    // expect.
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 50, 60));
    QCOMPARE(dorava::HtmlColor(value, QColor(1, 2, 3), pal), expected);
}

void TestMiniHtml::fontColorAttribute()
{
    // Red text on a white image leaves red pixels; an unreadable colour keeps the current one.
    const auto hasPixel = [](const QImage &image, QRgb rgb) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == rgb)
                    return true;
        return false;
    };
    const QImage red = render(u"<font color=\"#f00\"><b>█</b></font>"_qs);
    QVERIFY(hasPixel(red, 0xFF0000));
    // "#zz0000" is not hexadecimal, so the text stays in the black pen that render sets.
    const QImage kept = render(u"<font color=\"#zz0000\">█</font>"_qs);
    QVERIFY(!hasPixel(kept, 0xFF0000));
    QVERIFY(hasPixel(kept, 0x000000));
    // Spaces draw no glyph, so only the bgcolor fill can leave lime pixels.
    const QImage background = render(u"<font bgcolor=lime>  </font>"_qs);
    QVERIFY(hasPixel(background, 0x00FF00));
}

void TestMiniHtml::measuresKnownLine()
{
    QFont bold = baseFont();
    bold.setBold(true);
    QFont italic = baseFont();
    italic.setItalic(true);
    QImage image = blank();
    const int height = QFontMetrics(baseFont(), &image).height();

    const QSize s = extent(u"<b>Fren</b> balatası <i>%20</i>"_qs);
    // Each run is measured in its own font, and "%20" is measured as three literal characters.
    QCOMPARE(s.width(), textWidth(bold, u"Fren"_qs) + textWidth(baseFont(), u" balatası "_qs) +
                            textWidth(italic, u"%20"_qs));
    QCOMPARE(s.height(), height);
    // The tallest child sets the height; empty text has no size.
    QCOMPARE(extent(u"a<big>b</big>"_qs).height(), QFontMetrics(withPoints(15), &image).height());
    QCOMPARE(extent(QString()), QSize(0, 0));
    QCOMPARE(extent(u"<b></b>"_qs), QSize(0, 0));
}

void TestMiniHtml::fontSizes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("points");
    // Base font: 12 points.
    QTest::newRow("plus 2 adds two points") << "<font size=+2>x</font>" << 14;
    QTest::newRow("minus 3") << "<font size=\"-3\">x</font>" << 9;
    QTest::newRow("12 sets 12 points") << "<font size=12>x</font>" << 12;
    QTest::newRow("20 sets 20 points") << "<font size=20>x</font>" << 20;
    QTest::newRow("not a number keeps the size") << "<font size=big>x</font>" << 12;
    QTest::newRow("sign without a number adds 0") << "<font size=+x>x</font>" << 12;
    QTest::newRow("nested sizes add up") << "<font size=+2><font size=+2>x</font></font>" << 16;
    // 70 percent of 12 is 8.4, expected as 8; SMALL's 75 percent gives 9.
    QTest::newRow("SUP is 70 percent") << "<sup>x</sup>" << 8;
    QTest::newRow("SUB is 70 percent") << "<sub>x</sub>" << 8;
    QTest::newRow("SMALL is 75 percent") << "<small>x</small>" << 9;
    QTest::newRow("BIG is 125 percent") << "<big>x</big>" << 15;
    // The size applies only inside the element, which is empty, so "x" is measured at 12 points.
    QTest::newRow("size undone after the element") << "<font size=30></font>x" << 12;
}

void TestMiniHtml::fontSizes()
{
    QFETCH(QString, html);
    QFETCH(int, points);
    // The width of one "x" shows which point size was used.
    QCOMPARE(extent(html).width(), textWidth(withPoints(points), u"x"_qs));
}

void TestMiniHtml::drawsStylesInSequence()
{
    // A bold element followed by plain text: bold first, the rest in the normal font right after.
    QImage expected = blank();
    {
        QPainter p(&expected);
        QFont bold = baseFont();
        bold.setBold(true);
        const QFontMetrics fm(bold, &expected);
        // The line is centred vertically in the 40-pixel image, so the hand-drawn reference uses
        // the same top.
        const int top = (40 - fm.height()) / 2;
        p.setPen(Qt::black);
        p.setFont(bold);
        const int w = fm.horizontalAdvance(u"Yeni"_qs);
        p.drawText(QRect(0, top, w, fm.height()), Qt::AlignLeft | Qt::TextDontClip, u"Yeni"_qs);
        p.setFont(baseFont());
        p.drawText(QRect(w, top, 300, fm.height()), Qt::AlignLeft | Qt::TextDontClip,
                   u" ürünler"_qs);
    }
    QCOMPARE(render(u"<b>Yeni</b> ürünler"_qs), expected);
    // The plain version differs, which shows the comparison notices the bold run.
    QVERIFY(render(u"Yeni ürünler"_qs) != expected);
}

void TestMiniHtml::referencesDrawAsCharacters()
{
    QCOMPARE(render(u"a&amp;b"_qs), render(u"a&#38;b"_qs));
    QCOMPARE(render(u"&#65;"_qs), render(u"A"_qs));
    // "&amp;amp;" draws the literal text "&amp;", not "&".
    QVERIFY(render(u"&amp;"_qs) != render(u"&amp;amp;"_qs));
}

void TestMiniHtml::malformedDrawsWhatCameBefore()
{
    TMiniHtml doc(u"Kampanya <b>başladı"_qs);
    QVERIFY(!doc.IsValid());
    QCOMPARE(render(u"Kampanya <b>başladı"_qs), render(u"Kampanya "_qs));
    // A closing </i> for an open <b> is malformed, so drawing stops there: "cd" is still bold,
    // "ef" is not drawn.
    QCOMPARE(render(u"ab<b>cd</i>ef"_qs), render(u"ab<b>cd</b>"_qs));
    QVERIFY(TMiniHtml(u"ab<b>cd</b>"_qs).IsValid());
}

void TestMiniHtml::stateIsRestored()
{
    QImage image = blank();
    QPainter p(&image);
    p.setFont(baseFont());
    p.setPen(QColor(1, 2, 3));
    p.setBrush(Qt::NoBrush);
    const Qt::LayoutDirection direction = p.layoutDirection();
    // One document sets every attribute that changes painter state, so the checks below cover them
    // all.
    TMiniHtml doc(u"<font face=Serif size=30 color=red bgcolor=blue dir=rtl><b><i><u>x</u></i>"
                  "</b></font>"_qs);
    doc.Draw(p, image.rect());
    QCOMPARE(p.font(), baseFont());
    QCOMPARE(p.pen().color(), QColor(1, 2, 3));
    QCOMPARE(p.brush().style(), Qt::NoBrush);
    QCOMPARE(p.layoutDirection(), direction);
    {
        // TCanvasState saves the painter state when built and puts it back when the scope ends.
        dorava::TCanvasState state(p);
        p.setFont(withPoints(40));
        p.setPen(Qt::green);
    }
    QCOMPARE(p.font(), baseFont());
    QCOMPARE(p.pen().color(), QColor(1, 2, 3));
}

void TestMiniHtml::linkRectangles()
{
    QImage image = blank();
    QPainter p(&image);
    p.setFont(baseFont());
    const QFontMetrics fm(baseFont(), &image);
    QFont bold = baseFont();
    bold.setBold(true);
    const int h = fm.height();
    // The area starts at x = 10, so every link offset begins at 10.
    const QRect area(10, 0, 380, 40);

    // "&amp;" in the href is stored as "&". The A nested in the second link is not counted, so 3
    // links in all.
    TMiniHtml doc(u"ab<a href=\"https://a.example/x?y=1&amp;z=2\">link</a>cd"
                  "<a href='two'><b>z</b><a href=inner>q</a></a><sup><a href=up>s</a></sup>"_qs);
    TLinkRegions links;
    QCOMPARE(doc.CollectLinks(p, area, links), 3);
    QCOMPARE(links.Count(), 3);

    const int x1 = 10 + fm.horizontalAdvance(u"ab"_qs);
    const int w1 = fm.horizontalAdvance(u"link"_qs);
    QCOMPARE(links.Links(0), u"https://a.example/x?y=1&z=2"_qs);
    QCOMPARE(links.Regions(0), QRect(x1, (40 - h) / 2, w1, h));
    // The second link covers its whole content; the inner A is not a link of its own.
    const int x2 = x1 + w1 + fm.horizontalAdvance(u"cd"_qs);
    const int w2 = textWidth(bold, u"z"_qs) + fm.horizontalAdvance(u"q"_qs);
    QCOMPARE(links.Links(1), u"two"_qs);
    QCOMPARE(links.Regions(1), QRect(x2, (40 - h) / 2, w2, h));
    // A raised link sits at the top of the area.
    QCOMPARE(links.Links(2), u"up"_qs);
    // The link inside SUP is raised to the top of the area instead of being centred.
    QCOMPARE(links.Regions(2).top(), 0);
    QCOMPARE(links.Regions(2).left(), x2 + w2);

    QCOMPARE(links.IndexOfLinkAt(x1, 20), 0);
    QCOMPARE(links.IndexOfLinkAt(x1 - 1, 20), -1);
    QCOMPARE(links.IndexOfLinkAt(x2 + 1, 20), 1);
    // y = 0 is above the centred first link, so no link is found there.
    QCOMPARE(links.IndexOfLinkAt(x1, 0), -1);
    QCOMPARE(links.Bounds().left(), x1);
    links.Clear();
    QCOMPARE(links.Count(), 0);
}

void TestMiniHtml::linksRightToLeft()
{
    // With right-to-left reading the line starts at the right edge; the links lie where their
    // text is drawn.
    QImage image = blank();
    QPainter p(&image);
    p.setFont(baseFont());
    const QFontMetrics fm(baseFont(), &image);
    TMiniHtml doc(u"ab<a href=x>link</a>"_qs);
    doc.SetRightToLeft(true);
    TLinkRegions links;
    QCOMPARE(doc.CollectLinks(p, QRect(0, 0, 400, 40), links), 1);
    const int w = fm.horizontalAdvance(u"link"_qs);
    // QRect::right() is left + width - 1, so right() + 1 is where "ab" begins at the right edge.
    QCOMPARE(links.Regions(0).right() + 1, 400 - fm.horizontalAdvance(u"ab"_qs));
    QCOMPARE(links.Regions(0).width(), w);

    TMiniHtml dirAttr(u"<span dir=RTL>ab<a href=x>link</a></span>"_qs);
    TLinkRegions links2;
    dirAttr.CollectLinks(p, QRect(0, 0, 400, 40), links2);
    // A dir=RTL attribute gives the same layout as SetRightToLeft.
    QCOMPARE(links2.Regions(0), links.Regions(0));
}

void TestMiniHtml::pictureAskedOncePerUri()
{
    QMap<QString, int> asked;
    TMiniHtml doc(u"<img src=\"a.png\"/> x <img src=\"a.png\" width=\"5\" height=\"5\"/>"
                  "<img src=\"A.png\"/><img src=missing />"_qs);
    // Extend, Draw and CollectLinks all run below, yet each distinct URI is asked for only once,
    // so the cache outlives each pass.
    doc.OnGetImage = [&](TMiniHtml *sender, const QString &uri, QImage &image) {
        QVERIFY(sender == &doc);
        ++asked[uri];
        if (uri.compare(u"a.png", Qt::CaseInsensitive) == 0) {
            image = QImage(8, 6, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
        }
    };
    QImage image = blank();
    QPainter p(&image);
    p.setFont(baseFont());
    doc.Extend(p);
    doc.Draw(p, image.rect());
    TLinkRegions links;
    doc.CollectLinks(p, image.rect(), links);
    QCOMPARE(asked.value(u"a.png"_qs), 1);
    QCOMPARE(asked.value(u"A.png"_qs), 1); // the cache key is case-sensitive
    QCOMPARE(asked.value(u"missing"_qs), 1);
    QCOMPARE(asked.size(), 3);
    // The first picture, filled red, is drawn at the left edge across the middle row.
    QCOMPARE(image.pixel(0, 20), qRgb(255, 0, 0));
}

void TestMiniHtml::pictureSizes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QSize>("size");
    // The picture behind "p" is 8 x 6; "none" cannot be obtained.
    QTest::newRow("own size") << "<img src=p>" << QSize(8, 6);
    QTest::newRow("given size") << "<img src=p width=20 height=10>" << QSize(20, 10);
    QTest::newRow("one side given") << "<img src=p width=20>" << QSize(20, 6);
    // hspace adds 3 on both sides, 8 + 6 = 14; vspace adds 2 above and below, 6 + 4 = 10.
    QTest::newRow("spaces on both sides") << "<img src=p hspace=3 vspace=2>" << QSize(8 + 6, 6 + 4);
    // "abc" counts as 0, so the width is 0 even though the picture is 8 wide.
    QTest::newRow("non-number counts as 0") << "<img src=p width=abc height=4>" << QSize(0, 4);
    QTest::newRow("missing picture without size") << "<img src=none>" << QSize(0, 0);
    QTest::newRow("missing picture keeps its given size")
        << "<img src=none width=7 height=3>" << QSize(7, 3);
    // The width is capped at 8000.
    QTest::newRow("absurd sizes are bounded")
        << "<img src=p width=999999999 height=1>" << QSize(8000, 1);
}

void TestMiniHtml::pictureSizes()
{
    QFETCH(QString, html);
    QFETCH(QSize, size);
    TMiniHtml doc(html);
    // Only "p" gets a picture; other URIs leave the image null, as with a picture that cannot be
    // obtained.
    doc.OnGetImage = [](TMiniHtml *, const QString &uri, QImage &image) {
        if (uri == u"p")
            image = QImage(8, 6, QImage::Format_ARGB32_Premultiplied);
    };
    QImage image = blank();
    QPainter p(&image);
    QCOMPARE(doc.Extend(p), size);
}

void TestMiniHtml::pictureFromFiles()
{
    // Without a picture handler SRC names a file. A real picture file is loaded; a pipe or a
    // device named by a ticker text is not read at all, since reading it may never end.
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"logo.png"_qs);
    QImage source(6, 4, QImage::Format_RGB32);
    source.fill(Qt::blue);
    QVERIFY(source.save(picture));
    const QString pipe = dir.filePath(u"pipe.png"_qs);
    // A named pipe: opening it for reading blocks until a writer appears.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    QCOMPARE(TMiniHtml(QString()).Image(picture).size(), QSize(6, 4));
    QVERIFY(TMiniHtml(QString()).Image(dir.filePath(u"yok.png"_qs)).isNull());
    QVERIFY(TMiniHtml(QString()).Image(dir.path()).isNull());

    // Runs on another thread, so a blocking read shows up as a time-out instead of hanging the
    // test.
    auto reading = std::async(std::launch::async, [pipe] {
        TMiniHtml doc(u"<img src=\""_qs + pipe + u"\">"_qs);
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        return doc.Extend(p);
    });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Give the stuck reader a writer that closes at once, so the test can end.
        ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY));
        reading.wait();
        QFAIL("the picture of a pipe was waited for");
    }
    // A pipe gives no picture and, with no size given, no extent.
    QCOMPARE(reading.get(), QSize(0, 0));
}

void TestMiniHtml::durPausesWhileEventsRun()
{
    // Only drawing pauses, once per DUR element.
    QList<int> pauses;
    // The self-closing <dur/> counts as a DUR too; each pauses 500 ms.
    TMiniHtml doc(u"a<dur>b</dur>c<dur/>"_qs);
    doc.OnPause = [&](int ms) { pauses << ms; };
    QImage image = blank();
    QPainter p(&image);
    doc.Extend(p);
    TLinkRegions links;
    doc.CollectLinks(p, image.rect(), links);
    // Measuring and collecting links never pause.
    QVERIFY(pauses.isEmpty());
    doc.Draw(p, image.rect());
    QCOMPARE(pauses, QList<int>({500, 500}));

    // The real pause on the user-interface thread keeps events flowing.
    TMiniHtml real(u"<dur>x</dur>"_qs);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    real.Draw(p, image.rect());
    // 490 rather than 500 allows for timer granularity.
    QVERIFY(clock.elapsed() >= 490);
    // At 20 ms per tick, five or more ticks during a pause of about 500 ms show that events were
    // delivered while it lasted.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

QTEST_MAIN(TestMiniHtml)
#include "test_minihtml.moc"
