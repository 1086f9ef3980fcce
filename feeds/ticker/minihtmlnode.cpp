/*
 * Builds and reads the tree of the ticker's HTML subset. Each TMiniHtmlNode owns its children
 * through unique_ptrs and keeps a plain back-pointer to its parent; its attributes sit in a list
 * matched without regard to case. The one-pass Parser collects plain characters and decoded
 * references in m_pending. When markup arrives it flushes them, either as the text of an element
 * that holds only text or as a text node. Start tags descend into m_current and end tags climb
 * back out. MiniHtmlDuzMetin and MiniHtmlBaglantilari parse into a fresh tree whatever the result,
 * then walk it recursively.
 */
#include "feeds/ticker/minihtmlnode.h"

#include <algorithm>
#include <array>

namespace dorava {

// The tag name is upper-cased once here, so comparisons such as "IMG" and the parser's end-tag
// matching work whatever case the text uses.
TMiniHtmlNode::TMiniHtmlNode(const QString &tagName, TMiniHtmlNode *parent)
    : m_parent(parent), m_tagName(tagName.toUpper())
{}

TMiniHtmlNode::~TMiniHtmlNode() = default;

bool TMiniHtmlNode::HasAttribute(QStringView name) const
{
    return std::any_of(m_attributes.cbegin(), m_attributes.cend(), [&](const auto &a) {
        return QStringView(a.first).compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString TMiniHtmlNode::Attributes(QStringView name) const
{
    for (const auto &a : m_attributes)
        if (QStringView(a.first).compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    return QString();
}

// The first match keeps the spelling of its existing name and only changes value. Duplicates
// therefore never arise, and a later empty value deletes an earlier one: `<A HREF="x" href="">`
// ends with no HREF.
void TMiniHtmlNode::SetAttribute(const QString &name, const QString &value)
{
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            if (value.isEmpty())
                m_attributes.removeAt(i);
            else
                m_attributes[i].second = value;
            return;
        }
    }
    if (!value.isEmpty())
        m_attributes.append({name, value});
}

// An index out of range gives nullptr rather than touching the vector.
TMiniHtmlNode *TMiniHtmlNode::Children(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return m_children[size_t(index)].get();
}

TMiniHtmlNode *TMiniHtmlNode::AddChild(const QString &tagName)
{
    m_children.push_back(std::make_unique<TMiniHtmlNode>(tagName, this));
    return m_children.back().get();
}

// Erasing the unique_ptr destroys the whole subtree below that child; bad indexes are ignored.
void TMiniHtmlNode::RemoveChild(int index)
{
    if (index >= 0 && index < ChildCount())
        m_children.erase(m_children.begin() + index);
}

void TMiniHtmlNode::RemoveAllChildren()
{
    m_children.clear();
}

// Finds itself by a linear scan of the parent's children, so the cost grows with the number of
// siblings.
int TMiniHtmlNode::Index() const
{
    if (!m_parent)
        return -1;
    for (int i = 0; i < m_parent->ChildCount(); ++i)
        if (m_parent->m_children[size_t(i)].get() == this)
            return i;
    return -1;
}

TMiniHtmlNode *TMiniHtmlNode::Document()
{
    TMiniHtmlNode *n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n;
}

const TMiniHtmlNode *TMiniHtmlNode::Document() const
{
    // Reuses the non-const walk, which only reads parent pointers.
    return const_cast<TMiniHtmlNode *>(this)->Document();
}

namespace {

struct NamedRef {
    const char *name;
    char16_t code;
};

// The code points of the HTML standard for the names the ticker texts use.
constexpr std::array<NamedRef, 60> kNamedRefs{{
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
}};

// Names may hold only ASCII letters and digits, so in "data-x" the name stops at '-', and the
// following check fails the parse.
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n';
}

// Replaces the references of an attribute value; unknown ones are removed.
QString decodeAttributeValue(QStringView raw)
{
    // Every "&...;" span is consumed, known or not, so "a&zz;b" gives "ab" and "x & y;" gives "x".
    // An '&' with no later ';' stays as it is.
    QString out;
    out.reserve(raw.size());
    qsizetype i = 0;
    while (i < raw.size()) {
        const QChar c = raw[i];
        if (c == u'&') {
            const qsizetype semi = raw.indexOf(u';', i + 1);
            if (semi >= 0) {
                if (const auto ch = DecodeCharacterReference(raw.mid(i + 1, semi - i - 1)))
                    out.append(QChar(*ch));
                i = semi + 1;
                continue;
            }
        }
        out.append(c);
        ++i;
    }
    return out;
}

// Deeper than any sensible ticker text nests its styles.
constexpr int kMaxDepth = 200;

// m_s is only a view, so the html text must outlive the Parser; ParseMiniHtml keeps both within
// one call.
class Parser {
public:
    Parser(TMiniHtmlNode &root, QStringView html) : m_root(root), m_current(&root), m_s(html) {}

    // Returns false at the first malformed markup, keeping the nodes built so far.
    bool run()
    {
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos];
            if (c == u'&') {
                readReference();
            } else if (c == u'<') {
                if (!readMarkup())
                    return false;
            } else {
                m_pending.append(c);
                ++m_pos;
            }
        }
        // Elements still open at the end fail the parse before the trailing text is attached.
        if (m_current != &m_root)
            return false;
        attachPending(true);
        return true;
    }

private:
    // Without a ';' anywhere ahead the '&' is literal. An unknown reference is kept verbatim with
    // its '&' and ';': "&foo;" stays "&foo;" while "&amp;" gives '&'.
    void readReference()
    {
        const qsizetype semi = m_s.indexOf(u';', m_pos + 1);
        if (semi < 0) {
            m_pending.append(u'&');
            ++m_pos;
            return;
        }
        const QStringView body = m_s.mid(m_pos + 1, semi - m_pos - 1);
        // A stray "&" in front of markup must not swallow the tags up to some later ";": such an
        // ampersand is an ordinary character and the markup is read as usual.
        if (body.contains(u'<')) {
            m_pending.append(u'&');
            ++m_pos;
            return;
        }
        if (const auto ch = DecodeCharacterReference(body))
            m_pending.append(QChar(*ch));
        else
            m_pending.append(m_s.mid(m_pos, semi - m_pos + 1));
        m_pos = semi + 1;
    }

    void attachPending(bool endTag)
    {
        if (m_pending.isEmpty())
            return;
        if (m_current->HasChildren() || !endTag)
            m_current->AddChild(QString())->SetText(m_pending);
        else
            m_current->SetText(m_current->Text() + m_pending);
        m_pending.clear();
    }

    void skipBlanks()
    {
        while (m_pos < m_s.size() && isBlank(m_s[m_pos]))
            ++m_pos;
    }

    QString readName()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_s.size() && isAsciiLetterOrDigit(m_s[m_pos]))
            ++m_pos;
        return m_s.mid(start, m_pos - start).toString();
    }

    bool readMarkup()
    {
        const bool endTag = m_pos + 1 < m_s.size() && m_s[m_pos + 1] == u'/';
        // The text before this markup is flushed first, even when the markup then turns out
        // malformed.
        attachPending(endTag);
        // A comment makes no node; an unclosed one fails the parse.
        if (m_s.mid(m_pos).startsWith(u"<!--")) {
            const qsizetype close = m_s.indexOf(u"-->", m_pos + 4);
            if (close < 0)
                return false;
            m_pos = close + 3;
            return true;
        }
        m_pos += endTag ? 2 : 1;
        const QString name = readName().toUpper();
        // A '<' not followed directly by a name fails, so a plain text "1 < 2" stops the parse
        // there.
        if (name.isEmpty())
            return false;
        skipBlanks();
        if (endTag) {
            if (m_pos >= m_s.size() || m_s[m_pos] != u'>')
                return false;
            if (m_current == &m_root || m_current->TagName() != name)
                return false;
            m_current = m_current->Parent();
            --m_depth;
            ++m_pos;
            return true;
        }
        QList<QPair<QString, QString>> attributes;
        while (m_pos < m_s.size() && m_s[m_pos] != u'>' && m_s[m_pos] != u'/') {
            const QString attrName = readName();
            if (attrName.isEmpty())
                return false;
            skipBlanks();
            QString value;
            // Without '=' the value stays empty, and SetAttribute drops empty values, so a bare
            // attribute such as NOWRAP is never stored.
            if (m_pos < m_s.size() && m_s[m_pos] == u'=') {
                ++m_pos;
                skipBlanks();
                if (m_pos >= m_s.size())
                    return false;
                const QChar q = m_s[m_pos];
                if (q == u'\'' || q == u'"') {
                    const qsizetype close = m_s.indexOf(q, m_pos + 1);
                    if (close < 0)
                        return false;
                    value = decodeAttributeValue(m_s.mid(m_pos + 1, close - m_pos - 1));
                    m_pos = close + 1;
                } else {
                    // An unquoted value ends only at a space or '>'. So `<IMG SRC=a.png/>` reads
                    // "a.png/", then sees '>' and opens IMG as an element that needs a closing
                    // tag.
                    const qsizetype start = m_pos;
                    while (m_pos < m_s.size() && m_s[m_pos] != u' ' && m_s[m_pos] != u'>')
                        ++m_pos;
                    if (m_pos >= m_s.size())
                        return false;
                    value = decodeAttributeValue(m_s.mid(start, m_pos - start));
                }
                skipBlanks();
            }
            attributes.append({attrName, value});
        }
        // "/>" makes a childless element that is never made current, so it does not count towards
        // the depth.
        const bool empty = m_s.mid(m_pos).startsWith(u"/>");
        if (!empty && (m_pos >= m_s.size() || m_s[m_pos] != u'>'))
            return false;
        // Measuring and drawing walk the tree recursively; a text nesting elements thousands
        // deep must not exhaust the stack, so such nesting ends the parse like other bad input.
        if (!empty && m_depth >= kMaxDepth)
            return false;
        TMiniHtmlNode *element = m_current->AddChild(name);
        for (const auto &a : attributes)
            element->SetAttribute(a.first, a.second);
        m_pos += empty ? 2 : 1;
        if (!empty) {
            m_current = element;
            ++m_depth;
        }
        return true;
    }

    TMiniHtmlNode &m_root;
    TMiniHtmlNode *m_current;
    QStringView m_s;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_pending;
};

} // namespace

// Linear search with exact case: "AMP" is not found.
std::optional<char16_t> NamedCharacterReference(QStringView name)
{
    for (const auto &r : kNamedRefs)
        if (name == QLatin1StringView(r.name))
            return r.code;
    return std::nullopt;
}

// Only decimal digits count, so "#x41" gives nothing. Taking the modulo at each digit keeps code
// small: "#65601" gives 65601 − 65536 = 65, 'A'. "#0" and "#65536" both reduce to 0 and give
// nothing.
std::optional<char16_t> DecodeCharacterReference(QStringView body)
{
    if (body.startsWith(u'#')) {
        const QStringView digits = body.mid(1);
        if (digits.isEmpty())
            return std::nullopt;
        unsigned code = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            code = (code * 10 + unsigned(c.unicode() - u'0')) % 65536u;
        }
        if (code == 0)
            return std::nullopt;
        return char16_t(code);
    }
    return NamedCharacterReference(body);
}

bool ParseMiniHtml(TMiniHtmlNode &root, QStringView html)
{
    return Parser(root, html).run();
}

namespace {

// A picture stands for its ALT text padded with spaces, and its own text and children are skipped.
// BR reads as a space. A node's Text comes before its children, which loses no order because the
// parser never gives a node both.
void collectText(const TMiniHtmlNode &node, QString &out)
{
    if (node.TagName() == u"IMG") {
        const QString alt = node.Attributes(u"ALT");
        if (!alt.isEmpty()) {
            out += QLatin1Char(' ');
            out += alt;
            out += QLatin1Char(' ');
        }
        return;
    }
    if (node.TagName() == u"BR")
        out += QLatin1Char(' ');
    out += node.Text();
    for (int i = 0; i < node.ChildCount(); ++i)
        collectText(*node.Children(i), out);
}

// Preorder walk, so nested and later links follow in reading order. A present HREF is never empty,
// because empty values are not stored.
void collectLinks(const TMiniHtmlNode &node, QStringList &out)
{
    if (node.TagName() == u"A" && node.HasAttribute(u"HREF"))
        out << node.Attributes(u"HREF");
    for (int i = 0; i < node.ChildCount(); ++i)
        collectLinks(*node.Children(i), out);
}

} // namespace

// The parse result is ignored, so a malformed text yields the text of whatever tree was built.
// simplified() trims and collapses the whitespace.
QString MiniHtmlDuzMetin(QStringView html)
{
    TMiniHtmlNode root;
    ParseMiniHtml(root, html);
    QString text;
    collectText(root, text);
    return text.simplified();
}

QStringList MiniHtmlBaglantilari(QStringView html)
{
    TMiniHtmlNode root;
    ParseMiniHtml(root, html);
    QStringList links;
    collectLinks(root, links);
    return links;
}

} // namespace dorava
