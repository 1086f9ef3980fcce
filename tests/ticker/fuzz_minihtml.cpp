// libFuzzer entry for the ticker's HTML parser: any input must parse without crashing or
// hanging, and the tree it leaves must hang together.

#include "feeds/ticker/minihtmlnode.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(const dorava::TMiniHtmlNode &node, int depth)
{
    if (depth > 100000)
        std::abort();
    for (int i = 0; i < node.ChildCount(); ++i) {
        const dorava::TMiniHtmlNode *child = node.Children(i);
        if (!child || child->Parent() != &node || child->Index() != i)
            std::abort();
        // Text nodes hold text only; elements have upper-case names of letters and digits.
        if (child->TagName().isEmpty() ? child->HasChildren() || child->Text().isEmpty()
                                       : child->TagName() != child->TagName().toUpper())
            std::abort();
        check(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    dorava::TMiniHtmlNode root(QStringLiteral("HTML"));
    dorava::ParseMiniHtml(root, html);
    check(root, 0);
    return 0;
}
