#pragma once
// The document tree of the ticker's small HTML subset and its parser. This half knows nothing of
// fonts or painting (QtCore only), so the parser can be fuzzed on its own; measuring and drawing
// live in minihtml.h.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace dorava {

class TMiniHtmlNode {
public:
    // A node with `tagName` (stored in upper case; empty for a text node) below `parent`.
    explicit TMiniHtmlNode(const QString &tagName = QString(), TMiniHtmlNode *parent = nullptr);
    virtual ~TMiniHtmlNode();
    TMiniHtmlNode(const TMiniHtmlNode &) = delete;
    TMiniHtmlNode &operator=(const TMiniHtmlNode &) = delete;

    TMiniHtmlNode *Parent() const { return m_parent; }
    const QString &TagName() const { return m_tagName; }
    // The node's own text: the content of a text node, or of an element that holds only text.
    const QString &Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }

    // Attributes; names are matched without regard to case.
    bool HasAttribute(QStringView name) const;
    // The value of `name`, empty when absent.
    QString Attributes(QStringView name) const;
    // Sets `name` to `value`; an empty value removes the attribute.
    void SetAttribute(const QString &name, const QString &value);
    const QList<QPair<QString, QString>> &AttributeList() const { return m_attributes; }

    bool HasChildren() const { return !m_children.empty(); }
    int ChildCount() const { return int(m_children.size()); }
    TMiniHtmlNode *Children(int index) const;
    // Appends a new child element (a text node when `tagName` is empty) and returns it.
    TMiniHtmlNode *AddChild(const QString &tagName);
    void RemoveChild(int index);
    void RemoveAllChildren();
    // Position among the parent's children; -1 for the root.
    int Index() const;
    // The root of the tree this node belongs to.
    TMiniHtmlNode *Document();
    const TMiniHtmlNode *Document() const;

private:
    TMiniHtmlNode *m_parent;
    QString m_tagName;
    QString m_text;
    QList<QPair<QString, QString>> m_attributes;
    std::vector<std::unique_ptr<TMiniHtmlNode>> m_children;
};

// Parses `html` into `root` (which should be empty) in a single pass. Returns true when the whole
// text was understood. A parse that stops on malformed input keeps the tree built so far and
// drops the text collected since the last tag.
bool ParseMiniHtml(TMiniHtmlNode &root, QStringView html);

// The text of `html` as a reader reads it: the tags gone, the character references decoded, a
// picture read by its ALT text, blanks collapsed. What a malformed text draws, it reads.
QString MiniHtmlDuzMetin(QStringView html);
// The addresses of the text's links (the HREF of its A elements), in reading order.
QStringList MiniHtmlBaglantilari(QStringView html);

// The character of a named reference ("amp" gives '&'); names are matched with exact case.
std::optional<char16_t> NamedCharacterReference(QStringView name);
// The character of the reference between "&" and ";": a name, or "#" and decimal digits (taken
// modulo 65536; 0 is not a character). Nothing when it is not a known reference.
std::optional<char16_t> DecodeCharacterReference(QStringView body);

} // namespace dorava
