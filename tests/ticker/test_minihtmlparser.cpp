// The parser of the ticker's HTML subset: the tree it builds, references, attribute rules and
// what survives malformed input.

#include "feeds/ticker/minihtmlnode.h"

#include <QtTest>

using dorava::TMiniHtmlNode;

namespace {

// A compact picture of a tree: TAG[attributes]"own text"(children); text nodes are written #.
QString dump(const TMiniHtmlNode &node)
{
    // A node with an empty tag name is a text node. Its text is then the only thing printed after
    // the #, so "<b>x</b>y" dumps as HTML(B"x" #"y").
    QString s = node.TagName().isEmpty() ? QStringLiteral("#") : node.TagName();
    // Attributes print in the order the node stores them, as name=value joined by ';'. The
    // repeated-name and empty-value rows rely on this to show what was kept.
    if (!node.AttributeList().isEmpty()) {
        QStringList attrs;
        for (const auto &a : node.AttributeList())
            attrs << a.first + u'=' + a.second;
        s += u'[' + attrs.join(u';') + u']';
    }
    // Empty text prints nothing, so an element with no text and no children shows as its bare tag
    // name, such as B in the "missing end tag" row.
    if (!node.Text().isEmpty())
        s += u'"' + node.Text() + u'"';
    // Children are dumped recursively, space-separated, inside parentheses. A childless node gets
    // no parentheses at all.
    if (node.HasChildren()) {
        QStringList children;
        for (int i = 0; i < node.ChildCount(); ++i)
            children << dump(*node.Children(i));
        s += u'(' + children.join(u' ') + u')';
    }
    return s;
}

// Holds the dump of the tree and the parser's return value together, so each row can check both
// that the input was rejected and how much of the tree survived.
struct Parsed {
    QString tree;
    bool valid;
};

Parsed parse(const QString &html)
{
    // The root is named "HTML", so every dump starts with HTML whatever the input, and an empty
    // input yields just "HTML".
    TMiniHtmlNode root(QStringLiteral("HTML"));
    // The tree is dumped whether or not parsing succeeded, because the malformed rows assert on
    // the partial tree.
    const bool valid = dorava::ParseMiniHtml(root, html);
    return {dump(root), valid};
}

} // namespace

class TestMiniHtmlParser : public QObject {
    Q_OBJECT
private slots:
    void tree_data();
    void tree();
    void deepNestingEndsTheParse();
    void allNamedReferences();
    void attributesIgnoreCase();
    void nodeOperations();
};

// Each row gives the input, the expected dump of the resulting tree and the expected result of
// ParseMiniHtml.
void TestMiniHtmlParser::tree_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("valid");

    // Text and nesting.
    QTest::newRow("plain text is the root's own text") << "Merhaba"
                                                       << "HTML\"Merhaba\"" << true;
    QTest::newRow("empty") << ""
                           << "HTML" << true;
    QTest::newRow("element then text") << "<b>x</b>y"
                                       << "HTML(B\"x\" #\"y\")" << true;
    QTest::newRow("text before element") << "a<i>b</i>"
                                         << "HTML(#\"a\" I\"b\")" << true;
    QTest::newRow("nesting") << "<font color=red><b>a</b>b</font>"
                             << "HTML(FONT[color=red](B\"a\" #\"b\"))" << true;
    QTest::newRow("tag names in any case, blanks before >") << "<Font\r\n\t>x</FONT >"
                                                            << "HTML(FONT\"x\")" << true;
    QTest::newRow("empty element is not entered") << "<img src=\"a.png\"/>x"
                                                  << "HTML(IMG[src=a.png] #\"x\")" << true;
    QTest::newRow("comment") << "a<!-- <b> -- > -->b"
                             << "HTML(#\"a\" #\"b\")" << true;
    QTest::newRow("Turkish text") << "<b>Şimdi İndirimde</b> çığ"
                                  << "HTML(B\"Şimdi İndirimde\" #\" çığ\")" << true;

    // References in text.
    QTest::newRow("amp") << "a &amp; b"
                         << "HTML\"a & b\"" << true;
    QTest::newRow("unknown name stays as written") << "&foo; x"
                                                   << "HTML\"&foo; x\"" << true;
    QTest::newRow("names are case-sensitive") << "&Amp;&Dagger;"
                                              << "HTML\"&Amp;‡\"" << true;
    QTest::newRow("decimal reference") << "&#65;&#351;"
                                       << "HTML\"Aş\"" << true;
    // 65601 - 65536 = 65, which is the code of 'A'.
    QTest::newRow("decimal reference modulo 65536") << "&#65601;"
                                                    << "HTML\"A\"" << true;
    QTest::newRow("hexadecimal is not a reference") << "&#x41;"
                                                    << "HTML\"&#x41;\"" << true;
    // Both numbers reduce to 0 modulo 65536 (65536 mod 65536 = 0), so neither counts as a
    // reference and both stay as written.
    QTest::newRow("zero is not a reference") << "&#0;&#65536;"
                                             << "HTML\"&#0;&#65536;\"" << true;
    QTest::newRow("empty number") << "&#;"
                                  << "HTML\"&#;\"" << true;
    QTest::newRow("ampersand without semicolon") << "Ali & Veli"
                                                 << "HTML\"Ali & Veli\"" << true;
    // The ';' after </b> does not end a reference begun by the '&' before the markup. The '&'
    // stays in the first text node and the ';' becomes its own text node.
    QTest::newRow("stray ampersand does not swallow markup")
        << "a & <b>x</b>;"
        << "HTML(#\"a & \" B\"x\" #\";\")" << true;

    // Attributes.
    QTest::newRow("quoted and unquoted values")
        << "<font size=+2 color='red' face=\"Arial Black\">x</font>"
        << "HTML(FONT[size=+2;color=red;face=Arial Black]\"x\")" << true;
    QTest::newRow("blanks around =") << "<a href = \"u\" >x</a>"
                                     << "HTML(A[href=u]\"x\")" << true;
    QTest::newRow("repeated name keeps the last value") << "<font color=red color=blue>x</font>"
                                                        << "HTML(FONT[color=blue]\"x\")" << true;
    // The empty alt and the value-less nowrap are both dropped, so only src remains.
    QTest::newRow("empty value or no value leaves it absent") << "<img src=a alt=\"\" nowrap/>"
                                                              << "HTML(IMG[src=a])" << true;
    // The second, empty src deletes the first instead of being ignored, leaving IMG with no
    // attributes.
    QTest::newRow("empty value removes an earlier one") << "<img src=a src=''/>"
                                                        << "HTML(IMG)" << true;
    // Inside attribute values an unknown reference such as &bogus; is removed. In text, by
    // contrast, it is kept as written.
    QTest::newRow("references in values, unknown ones removed")
        << "<a href=\"?a=1&amp;b=2&bogus;c\">x</a>"
        << "HTML(A[href=?a=1&b=2c]\"x\")" << true;
    // Because the '/' is part of the unquoted value, the tag is not self-closing. The element is
    // entered, and "x" becomes its text until </img>.
    QTest::newRow("unquoted value runs up to > (so / belongs to it)")
        << "<img src=a.png/>x</img>"
        << "HTML(IMG[src=a.png/]\"x\")" << true;

    // Malformed input: the tree built so far is kept, pending text dropped.
    QTest::newRow("missing end tag") << "before<b>x"
                                     << "HTML(#\"before\" B)" << false;
    // Parsing stops at the mismatched </i>, so nothing after it appears in the tree.
    QTest::newRow("end tag that does not match stops there") << "<b>x</i>y<u>z</u>"
                                                             << "HTML(B\"x\")" << false;
    QTest::newRow("end tag at the root") << "x</b>y"
                                         << "HTML\"x\"" << false;
    QTest::newRow("end tag without >") << "<b>x</b y"
                                       << "HTML(B\"x\")" << false;
    // The blank right after '<' leaves an empty tag name. The parse fails after flushing "a " as a
    // text node.
    QTest::newRow("empty tag name") << "a < b"
                                    << "HTML(#\"a \")" << false;
    QTest::newRow("declaration is not a tag") << "<!DOCTYPE html>x"
                                              << "HTML" << false;
    QTest::newRow("comment without end") << "a<!-- b"
                                         << "HTML(#\"a\")" << false;
    // "<!--" opens a comment, but the following '>' is not preceded by "--", so the comment never
    // ends.
    QTest::newRow("comment needs two hyphens before >") << "<!-->x"
                                                        << "HTML" << false;
    QTest::newRow("missing closing quote") << "<i>a</i><font color=\"red>x"
                                           << "HTML(I\"a\")" << false;
    QTest::newRow("unquoted value reaching the end") << "<font color=red"
                                                     << "HTML" << false;
    QTest::newRow("attribute name must be letters or digits") << "<font \"x\">y</font>"
                                                              << "HTML" << false;
    // After '/', only '>' is accepted. "/ >" is rejected even though blanks are allowed before a
    // plain '>'.
    QTest::newRow("slash not followed by >") << "<br/ >x"
                                             << "HTML" << false;
    QTest::newRow("tag cut off at the end") << "x<b"
                                            << "HTML(#\"x\")" << false;
    QTest::newRow("= at the very end") << "<a href="
                                       << "HTML" << false;
}

void TestMiniHtmlParser::tree()
{
    QFETCH(QString, html);
    QFETCH(QString, tree);
    QFETCH(bool, valid);
    // Each row runs through the same parse and dump; both parts must match.
    const Parsed p = parse(html);
    QCOMPARE(p.tree, tree);
    QCOMPARE(p.valid, valid);
}

void TestMiniHtmlParser::deepNestingEndsTheParse()
{
    // 200 levels are fine; a text nesting thousands of elements stops at that depth instead of
    // building a tree too deep to walk.
    TMiniHtmlNode ok(QStringLiteral("HTML"));
    // 200 nested levels with matching end tags is still a valid parse.
    QVERIFY(dorava::ParseMiniHtml(
        ok, QString(u"<b>"_qs.repeated(200) + u"x"_qs + u"</b>"_qs.repeated(200))));

    TMiniHtmlNode deep(QStringLiteral("HTML"));
    // Only opening tags, with no closing tags, so the parse must fail once the depth limit is hit.
    QVERIFY(!dorava::ParseMiniHtml(deep, QString(u"<i>"_qs.repeated(100000) + u"x"_qs)));
    int depth = 0;
    // The walk follows the first child from the root down. Each level of the i-chain adds one, so
    // the chain is cut at exactly 200 elements.
    for (const TMiniHtmlNode *n = &deep; n->HasChildren(); n = n->Children(0))
        ++depth;
    QCOMPARE(depth, 200);
    // Empty elements do not nest, however many there are.
    TMiniHtmlNode flat(QStringLiteral("HTML"));
    // Self-closing elements are not entered, so 5000 of them inside one b keep the depth at 1 and
    // the parse valid.
    QVERIFY(
        dorava::ParseMiniHtml(flat, QString(u"<b>"_qs + u"<img/>"_qs.repeated(5000) + u"</b>"_qs)));
}

void TestMiniHtmlParser::allNamedReferences()
{
    // Each named reference is paired with the code it must produce. Every code is below 65536, so
    // it fits in one QChar.
    const QList<QPair<QString, int>> refs = {
        {"nbsp", 160},   {"copy", 169},    {"reg", 174},     {"trade", 8482},  {"sup1", 185},
        {"sup2", 178},   {"sup3", 179},    {"quot", 34},     {"amp", 38},      {"lt", 60},
        {"gt", 62},      {"ndash", 8211},  {"mdash", 8212},  {"lsquo", 8216},  {"rsquo", 8217},
        {"ldquo", 8220}, {"rdquo", 8221},  {"bull", 8226},   {"dagger", 8224}, {"Dagger", 8225},
        {"prime", 8242}, {"Prime", 8243},  {"lsaquo", 8249}, {"rsaquo", 8250}, {"tilde", 732},
        {"circ", 710},   {"spades", 9824}, {"clubs", 9827},  {"hearts", 9829}, {"diams", 9830},
        {"loz", 9674},   {"larr", 8592},   {"rarr", 8594},   {"uarr", 8593},   {"darr", 8595},
        {"harr", 8596},  {"not", 172},     {"frac14", 188},  {"frac12", 189},  {"frac34", 190},
        {"plusmn", 177}, {"laquo", 171},   {"raquo", 187},   {"deg", 176},     {"ordf", 170},
        {"ordm", 186},   {"iexcl", 161},   {"iquest", 191},  {"euro", 8364},   {"cent", 162},
        {"pound", 163},  {"yen", 165},     {"curren", 164},  {"sect", 167},    {"para", 182},
        {"macr", 175},   {"middot", 183},  {"micro", 181},   {"times", 215},   {"divide", 247},
    };
    QString html, expected;
    // All references are concatenated with no separators, so the root's own text must be exactly
    // the expected characters in the same order.
    for (const auto &[name, code] : refs) {
        html += u'&' + name + u';';
        expected += QChar(code);
    }
    TMiniHtmlNode root(QStringLiteral("HTML"));
    QVERIFY(dorava::ParseMiniHtml(root, html));
    QCOMPARE(root.Text(), expected);
    // Names outside the list (even well-known HTML ones) are not references here.
    QVERIFY(!dorava::NamedCharacterReference(u"hellip"));
    // Lookup is case-sensitive: "amp" is in the table but "AMP" is not.
    QVERIFY(!dorava::NamedCharacterReference(u"AMP"));
}

void TestMiniHtmlParser::attributesIgnoreCase()
{
    TMiniHtmlNode root(QStringLiteral("HTML"));
    // Attribute names are written in mixed case here and looked up later in another case.
    QVERIFY(dorava::ParseMiniHtml(root, u"<A HREF='x' Target=y>t</A>"));
    const TMiniHtmlNode *a = root.Children(0);
    QVERIFY(a);
    QVERIFY(a->HasAttribute(u"href"));
    // Lookup ignores case in both directions: lower-case queries match "HREF", and upper-case
    // queries match "Target".
    QCOMPARE(a->Attributes(u"href"), QStringLiteral("x"));
    QCOMPARE(a->Attributes(u"TARGET"), QStringLiteral("y"));
    QVERIFY(!a->HasAttribute(u"SRC"));
    // A missing attribute yields a null QString rather than failing.
    QCOMPARE(a->Attributes(u"SRC"), QString());
}

void TestMiniHtmlParser::nodeOperations()
{
    TMiniHtmlNode root(QStringLiteral("html"));
    // Tag names are stored upper-cased, so "html" reads back as "HTML".
    QCOMPARE(root.TagName(), QStringLiteral("HTML"));
    TMiniHtmlNode *b = root.AddChild(QStringLiteral("b"));
    // A child with an empty name is a text node, as in dump.
    TMiniHtmlNode *text = b->AddChild(QString());
    TMiniHtmlNode *i = root.AddChild(QStringLiteral("i"));
    QCOMPARE(b->TagName(), QStringLiteral("B"));
    QVERIFY(text->TagName().isEmpty());
    QCOMPARE(root.ChildCount(), 2);
    QCOMPARE(i->Index(), 1);
    // The root has no parent, so its index is -1.
    QCOMPARE(root.Index(), -1);
    // Document() on a grandchild returns the root of the tree.
    QCOMPARE(text->Document(), &root);
    QCOMPARE(text->Parent(), b);
    QCOMPARE(root.Children(2), nullptr);
    // Out-of-range indices, including negative ones, return nullptr instead of failing.
    QCOMPARE(root.Children(-1), nullptr);
    root.RemoveChild(0);
    QCOMPARE(root.ChildCount(), 1);
    QCOMPARE(root.Children(0), i);
    // Removing child 0 shifts the later children down: i moves from index 1 to 0.
    QCOMPARE(i->Index(), 0);
    root.RemoveChild(5); // out of range: nothing happens
    root.RemoveAllChildren();
    QVERIFY(!root.HasChildren());
}

// No widgets are involved here, so a GUI-less application is enough to run the tests.
QTEST_GUILESS_MAIN(TestMiniHtmlParser)
#include "test_minihtmlparser.moc"
