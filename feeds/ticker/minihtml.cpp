/*
 * A small HTML renderer for single-line ticker items. TMiniHtml parses its text into a node tree
 * when it is constructed, then measures it (Extend), draws it (Draw) or records link rectangles
 * (CollectLinks). All three share one recursion: for each node, applyStyle sets the font, colours
 * and direction on the painter, and a TCanvasState restores them when that node's call returns, so
 * a node's style reaches only its own subtree. Children are laid out side by side, each taking the
 * width extendNode measures for it, and the height is that of the tallest child. Pictures are
 * looked up once per URI and kept in m_images.
 */
#include "feeds/ticker/minihtml.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <thread>

namespace dorava {

// ---- TLinkRegions ----------------------------------------------------------------------------

void TLinkRegions::Add(const QString &link, const QRect &rect)
{
    // The two lists are kept in step: the link at index i belongs to the region at index i.
    m_links.append(link);
    m_regions.append(rect);
}

void TLinkRegions::Clear()
{
    m_links.clear();
    m_regions.clear();
}

int TLinkRegions::IndexOfLinkAt(int x, int y) const
{
    // Regions are searched in the order they were added, so where regions overlap the earlier one
    // wins; -1 means no region contains the point.
    for (int i = 0; i < m_regions.size(); ++i)
        if (m_regions[i].contains(x, y))
            return i;
    return -1;
}

QRect TLinkRegions::Bounds() const
{
    // Uniting with a null QRect gives the other rectangle, so no regions give a null rectangle.
    QRect r;
    for (const QRect &region : m_regions)
        r |= region;
    return r;
}

void TLinkRegions::Translate(int dx, int dy)
{
    for (QRect &region : m_regions)
        region.translate(dx, dy);
}

// ---- TCanvasState ----------------------------------------------------------------------------

TCanvasState::TCanvasState(QPainter &painter) : m_painter(painter)
{
    // Storing here and restoring in the destructor covers every return path of a walk. Only the
    // font, pen, brush, composition mode and direction are restored.
    Store();
}

TCanvasState::~TCanvasState()
{
    Retrieve();
}

void TCanvasState::Store()
{
    m_font = m_painter.font();
    m_pen = m_painter.pen();
    m_brush = m_painter.brush();
    m_mode = m_painter.compositionMode();
    m_direction = m_painter.layoutDirection();
}

void TCanvasState::Retrieve()
{
    m_painter.setFont(m_font);
    m_painter.setPen(m_pen);
    m_painter.setBrush(m_brush);
    m_painter.setCompositionMode(m_mode);
    m_painter.setLayoutDirection(m_direction);
}

// ---- Colours ---------------------------------------------------------------------------------

namespace {

struct NamedColor {
    const char *name;
    QRgb rgb;
};

constexpr std::array<NamedColor, 20> kFixedColors{{
    {"clBlack", 0x000000}, {"clMaroon", 0x800000},     {"clGreen", 0x008000},
    {"clOlive", 0x808000}, {"clNavy", 0x000080},       {"clPurple", 0x800080},
    {"clTeal", 0x008080},  {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0xFF0000},   {"clLime", 0x00FF00},       {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},  {"clFuchsia", 0xFF00FF},    {"clAqua", 0x00FFFF},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0},
    {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
}};

struct SystemColor {
    const char *name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop's element colours, taken from the matching roles of the current palette.
constexpr std::array<SystemColor, 29> kSystemColors{{
    {"clActiveBorder", QPalette::Active, QPalette::Window},
    {"clActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clAppWorkSpace", QPalette::Active, QPalette::Mid},
    {"clBackground", QPalette::Active, QPalette::Dark},
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clCaptionText", QPalette::Active, QPalette::HighlightedText},
    {"clGradientActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clGradientInactiveCaption", QPalette::Inactive, QPalette::Midlight},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clHotLight", QPalette::Active, QPalette::Link},
    {"clInactiveBorder", QPalette::Inactive, QPalette::Midlight},
    {"clInactiveCaption", QPalette::Inactive, QPalette::Mid},
    {"clInactiveCaptionText", QPalette::Disabled, QPalette::WindowText},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
    {"clMenu", QPalette::Active, QPalette::Window},
    {"clMenuBar", QPalette::Active, QPalette::Window},
    {"clMenuHighlight", QPalette::Active, QPalette::Highlight},
    {"clMenuText", QPalette::Active, QPalette::WindowText},
    {"clScrollBar", QPalette::Active, QPalette::Midlight},
    {"cl3DDkShadow", QPalette::Active, QPalette::Shadow},
    {"cl3DLight", QPalette::Active, QPalette::Midlight},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowFrame", QPalette::Active, QPalette::WindowText},
}};

std::optional<int> hexDigits(QStringView digits)
{
    // Any character that is not a hex digit gives nullopt, and an empty view gives 0. Callers pass
    // only 3 or 6 digits, so the value fits in an int.
    int value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

// Round-to-nearest a * b / c, halves away from zero.
int mulDiv(int a, int b, int c)
{
    const qint64 n = qint64(a) * b;
    // c must be positive. For example, mulDiv(10, 75, 100) computes (750 + 50) / 100 = 8, rounding
    // 7.5 up; with a = -10 it gives (-750 - 50) / 100 = -8.
    const qint64 r = n >= 0 ? (n + c / 2) / c : (n - c / 2) / c;
    return int(std::clamp<qint64>(r, INT_MIN, INT_MAX));
}

// Font sizes, picture sizes and spaces from the text are kept within sane bounds, so that a
// mistyped value cannot ask for a picture of gigabytes.
constexpr int kMaxPoints = 400;
constexpr int kMaxImageExtent = 8000;

int currentPoints(const QFont &font, const QPaintDevice *device)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font sized in pixels is converted at the device's vertical dpi, or at 96 when there is no
    // device or no positive dpi. For example, 16 px at 96 dpi is 16 * 72 / 96 = 12 points, and the
    // result is never below 1.
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    return std::max(1, mulDiv(font.pixelSize(), 72, dpi));
}

void setPoints(QPainter &p, int points)
{
    QFont f = p.font();
    // The result is kept between 1 and kMaxPoints, so SIZE="+500" gives 400 points.
    f.setPointSize(std::clamp(points, 1, kMaxPoints));
    p.setFont(f);
}

int attributeInt(const TMiniHtmlNode &node, QStringView name)
{
    bool ok = false;
    const int v = node.Attributes(name).trimmed().toInt(&ok);
    // A missing or non-numeric value gives 0, and a negative value gives 0. For example, "9000"
    // becomes 8000.
    return ok ? std::clamp(v, 0, kMaxImageExtent) : 0;
}

QString displayText(const QString &text)
{
    QString s = text;
    // Text is drawn on a single line. Measuring and drawing both use this conversion, so the
    // measured width matches what is drawn.
    for (QChar &c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

} // namespace

QColor HtmlColor(const QString &value, const QColor &fallback, const QPalette &palette)
{
    // Accepts "#RRGGBB" or "#RGB". Each short digit is repeated, so "#F80" gives 15*17 = 255, 8*17
    // = 136 and 0, the same as "#FF8800". Any other length, or a non-hex digit, gives fallback.
    if (value.startsWith(u'#')) {
        if (value.size() == 7) {
            if (const auto v = hexDigits(QStringView(value).mid(1)))
                return QColor((*v >> 16) & 0xFF, (*v >> 8) & 0xFF, *v & 0xFF);
        } else if (value.size() == 4) {
            if (const auto v = hexDigits(QStringView(value).mid(1))) {
                const int r = (*v >> 8) & 0xF, g = (*v >> 4) & 0xF, b = *v & 0xF;
                return QColor(r * 17, g * 17, b * 17);
            }
        }
        return fallback;
    }
    // A bare name is matched case-insensitively after "cl" is prefixed, so "red" matches clRed.
    // Fixed colours are tried before palette colours. "Default" gives an invalid QColor, which
    // callers treat as their own default.
    const QString name = QStringLiteral("cl") + value;
    for (const auto &c : kFixedColors)
        if (name.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    for (const auto &c : kSystemColors)
        if (name.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return palette.color(c.group, c.role);
    if (name.compare(u"clDefault", Qt::CaseInsensitive) == 0)
        return QColor();
    if (name.compare(u"clNone", Qt::CaseInsensitive) == 0)
        return QColor(Qt::transparent);
    return fallback;
}

// ---- TMiniHtml -------------------------------------------------------------------------------

void LoadPictureFile(const QString &path, QImage &image)
{
    // An empty path, or a path that is not an existing file, leaves image untouched; a failed load
    // leaves it null.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!image.load(path))
        image = QImage();
}

TMiniHtml::TMiniHtml(const QString &html) : TMiniHtmlNode(QStringLiteral("HTML"))
{
    // The tree is built into this node itself; m_valid records whether parsing succeeded.
    m_valid = ParseMiniHtml(*this, html);
}

TMiniHtml::~TMiniHtml() = default;

void TMiniHtml::DefaultPause(int ms)
{
    QCoreApplication *app = QCoreApplication::instance();
    // On any other thread, or without an application, the wait is a plain sleep.
    if (app && QThread::currentThread() == app->thread()) {
        // On the user-interface thread the window keeps handling its events while it waits.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

QImage TMiniHtml::Image(const QString &uri)
{
    // Results are cached by the exact URI, including null images, so a lookup that failed is not
    // repeated.
    const auto it = m_images.constFind(uri);
    if (it != m_images.constEnd())
        return *it;
    QImage image;
    // When set, OnGetImage replaces file loading entirely.
    if (OnGetImage)
        OnGetImage(this, uri, image);
    else
        LoadPictureFile(uri, image);
    m_images.insert(uri, image);
    return image;
}

TMiniHtml::Context TMiniHtml::applyStyle(const TMiniHtmlNode &node, QPainter &p, Context ctx)
{
    // DIR is read on any node, even one without a tag; any value other than RTL or LTR is ignored.
    if (node.HasAttribute(u"DIR")) {
        const QString dir = node.Attributes(u"DIR").trimmed();
        if (dir.compare(u"RTL", Qt::CaseInsensitive) == 0)
            p.setLayoutDirection(Qt::RightToLeft);
        else if (dir.compare(u"LTR", Qt::CaseInsensitive) == 0)
            p.setLayoutDirection(Qt::LeftToRight);
    }
    const QString &tag = node.TagName();
    // A node without a tag gets no further styling.
    if (tag.isEmpty())
        return ctx;
    QFont f = p.font();
    if (tag == u"FONT") {
        if (node.HasAttribute(u"FACE"))
            f.setFamily(node.Attributes(u"FACE"));
        // FACE is written to the painter first, because the SIZE step below reads and changes the
        // painter's font, not f.
        p.setFont(f);
        if (node.HasAttribute(u"SIZE")) {
            const QString size = node.Attributes(u"SIZE").trimmed();
            bool ok = false;
            const int n = size.toInt(&ok);
            const int points = currentPoints(p.font(), p.device());
            // A signed size is relative: "+2" at 10 points gives 12. A sign with no valid number
            // leaves the size as it was (re-clamped). An unsigned number is absolute, and anything
            // else is ignored.
            if (size.startsWith(u'+') || size.startsWith(u'-'))
                setPoints(p, points + (ok ? n : 0));
            else if (ok)
                setPoints(p, n);
        }
        if (node.HasAttribute(u"COLOR")) {
            QColor c = HtmlColor(node.Attributes(u"COLOR"), p.pen().color(), Palette);
            // An invalid colour ("Default") falls back to the palette's window text colour.
            if (!c.isValid())
                c = Palette.color(QPalette::WindowText);
            p.setPen(c);
        }
        if (node.HasAttribute(u"BGCOLOR")) {
            // With no brush, the fallback is transparent. An invalid or fully transparent result
            // removes the brush, so walkNode fills nothing behind the text.
            const QColor current =
                p.brush().style() == Qt::NoBrush ? QColor(Qt::transparent) : p.brush().color();
            const QColor c = HtmlColor(node.Attributes(u"BGCOLOR"), current, Palette);
            if (!c.isValid() || c.alpha() == 0)
                p.setBrush(Qt::NoBrush);
            else
                p.setBrush(c);
        }
        // FONT returns early; its font was already set on the painter above.
        return ctx;
    }
    if (tag == u"B" || tag == u"STRONG") {
        f.setBold(true);
    } else if (tag == u"I") {
        f.setItalic(true);
    } else if (tag == u"U") {
        f.setUnderline(true);
    } else if (tag == u"S" || tag == u"STRIKE") {
        f.setStrikeOut(true);
    } else if (tag == u"SUP" || tag == u"SUB" || tag == u"SMALL" || tag == u"BIG") {
        const int points = currentPoints(f, p.device());
        // Percentages of the current size. For example, SUP at 10 points gives 7 points, placed at
        // the top of the line.
        const int factor = tag == u"SMALL" ? 75 : tag == u"BIG" ? 125 : 70;
        p.setFont(f);
        setPoints(p, mulDiv(points, factor, 100));
        if (tag == u"SUP")
            ctx.valign = VAlign::Top;
        else if (tag == u"SUB")
            ctx.valign = VAlign::Bottom;
        return ctx;
    } else {
        // Any other tag, such as A, DUR or IMG, leaves the font alone.
        return ctx;
    }
    p.setFont(f);
    return ctx;
}

QSize TMiniHtml::imageSize(const TMiniHtmlNode &node)
{
    const bool hasWidth = node.HasAttribute(u"WIDTH");
    const bool hasHeight = node.HasAttribute(u"HEIGHT");
    QSize size(hasWidth ? attributeInt(node, u"WIDTH") : 0,
               hasHeight ? attributeInt(node, u"HEIGHT") : 0);
    // A missing dimension comes from the picture's own size, capped at kMaxImageExtent. The
    // picture is fetched only when a dimension is missing, and a null picture gives 0.
    if (!hasWidth || !hasHeight) {
        const QImage image = Image(node.Attributes(u"SRC"));
        if (!hasWidth)
            size.setWidth(std::min(image.width(), kMaxImageExtent));
        if (!hasHeight)
            size.setHeight(std::min(image.height(), kMaxImageExtent));
    }
    return size;
}

QSize TMiniHtml::ownExtent(const TMiniHtmlNode &node, QPainter &p)
{
    // Empty text measures as zero, so it takes no room.
    if (node.Text().isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm(p.font(), p.device());
    return QSize(fm.horizontalAdvance(displayText(node.Text())), fm.height());
}

QSize TMiniHtml::extendNode(const TMiniHtmlNode &node, QPainter &p, Context ctx)
{
    // This node's style is undone on return, so each sibling is measured with its parent's style.
    TCanvasState state(p);
    ctx = applyStyle(node, p, ctx);
    if (node.TagName() == u"IMG") {
        const QSize size = imageSize(node);
        // The spaces count on both sides: WIDTH=100 with HSPACE=5 gives 110.
        return QSize(size.width() + 2 * attributeInt(node, u"HSPACE"),
                     size.height() + 2 * attributeInt(node, u"VSPACE"));
    }
    if (!node.HasChildren())
        return ownExtent(node, p);
    QSize total(0, 0);
    for (int i = 0; i < node.ChildCount(); ++i) {
        const QSize s = extendNode(*node.Children(i), p, ctx);
        total.setWidth(total.width() + s.width());
        total.setHeight(std::max(total.height(), s.height()));
    }
    return total;
}

void TMiniHtml::walkNode(const TMiniHtmlNode &node, QPainter &p, const QRect &rect, Context ctx,
                         Mode mode, TLinkRegions *links)
{
    TCanvasState state(p);
    ctx = applyStyle(node, p, ctx);
    const bool rtl = p.layoutDirection() == Qt::RightToLeft;
    const QString &tag = node.TagName();
    // Top and bottom alignment use the margin; centring ignores it.
    const auto placeY = [&](int height, int margin) {
        switch (ctx.valign) {
        case VAlign::Top:
            return rect.top() + margin;
        case VAlign::Bottom:
            return rect.top() + rect.height() - margin - height;
        case VAlign::Center:
            break;
        }
        return rect.top() + (rect.height() - height) / 2;
    };

    // In Links mode, an A with HREF records its whole measured box, and its children are not
    // walked.
    if (mode == Mode::Links && tag == u"A" && node.HasAttribute(u"HREF")) {
        const QSize size = extendNode(node, p, ctx);
        const int x = rtl ? rect.left() + rect.width() - size.width() : rect.left();
        links->Add(node.Attributes(u"HREF"),
                   QRect(x, placeY(size.height(), 0), size.width(), size.height()));
        return;
    }
    // DUR pauses 500 ms each time it is drawn; OnPause, when set, replaces the default wait.
    if (mode == Mode::Draw && tag == u"DUR")
        (OnPause ? OnPause : TPauseHook(&TMiniHtml::DefaultPause))(500);

    if (tag == u"IMG") {
        // Pictures are placed only when drawing, but extendNode still reserves their width in
        // every mode.
        if (mode != Mode::Draw)
            return;
        const QSize size = imageSize(node);
        const QImage image = Image(node.Attributes(u"SRC"));
        // A missing picture or a zero size draws nothing, while the space measured for it stays.
        if (image.isNull() || size.isEmpty())
            return;
        const int hspace = attributeInt(node, u"HSPACE");
        const int vspace = attributeInt(node, u"VSPACE");
        const int x =
            rtl ? rect.left() + rect.width() - hspace - size.width() : rect.left() + hspace;
        // VSPACE applies only to top or bottom alignment, even though extendNode adds it to the
        // height in every case.
        const int y =
            ctx.valign == VAlign::Center ? placeY(size.height(), 0) : placeY(size.height(), vspace);
        p.drawImage(QRect(QPoint(x, y), size), image);
        return;
    }
    if (!node.HasChildren()) {
        if (mode != Mode::Draw || node.Text().isEmpty())
            return;
        const QString text = displayText(node.Text());
        const QFontMetrics fm(p.font(), p.device());
        const int w = fm.horizontalAdvance(text);
        const int h = fm.height();
        const int x = rtl ? rect.left() + rect.width() - w : rect.left();
        const QRect textRect(x, placeY(h, 0), w, h);
        // The background is filled only under the text's own box, and only when BGCOLOR left a
        // brush.
        if (p.brush().style() != Qt::NoBrush)
            p.fillRect(textRect, p.brush());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   text);
        return;
    }
    // Each child is measured with the same context and painter state it is drawn with, and the
    // remaining space then shrinks by that width. For example, in a left-to-right rect starting at
    // 0, a child 120 wide moves the next child's start to 120; in right-to-left, the right edge
    // moves left instead.
    QRect remaining = rect;
    for (int i = 0; i < node.ChildCount(); ++i) {
        const TMiniHtmlNode &child = *node.Children(i);
        const int width = extendNode(child, p, ctx).width();
        walkNode(child, p, remaining, ctx, mode, links);
        if (rtl)
            remaining.setRight(remaining.right() - width);
        else
            remaining.setLeft(remaining.left() + width);
    }
}

QSize TMiniHtml::Extend(QPainter &canvas)
{
    TCanvasState state(canvas);
    // The starting direction comes from m_rightToLeft; a DIR attribute may change it for a node's
    // subtree.
    canvas.setLayoutDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return extendNode(*this, canvas, Context());
}

void TMiniHtml::Draw(QPainter &canvas, const QRect &rect)
{
    TCanvasState state(canvas);
    canvas.setLayoutDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    walkNode(*this, canvas, rect, Context(), Mode::Draw, nullptr);
}

int TMiniHtml::CollectLinks(QPainter &canvas, const QRect &rect, TLinkRegions &links)
{
    TCanvasState state(canvas);
    canvas.setLayoutDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const int before = links.Count();
    walkNode(*this, canvas, rect, Context(), Mode::Links, &links);
    // Returns only the number added by this call; entries already in links are kept.
    return links.Count() - before;
}

} // namespace dorava
