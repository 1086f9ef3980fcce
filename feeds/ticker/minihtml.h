#pragma once
// TMiniHtml measures and draws a short text of the ticker's HTML subset on one line of a
// QPainter and reports where its links lie. Inline styles only: fonts, colours, bold, italic,
// underline, strike-out, raised and lowered text, smaller and bigger text, links, pictures,
// character references and DUR, which pauses the drawing for half a second.

#include "feeds/ticker/minihtmlnode.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace dorava {

// An ordered list of (link, rectangle) pairs.
class TLinkRegions {
public:
    void Add(const QString &link, const QRect &rect);
    void Clear();
    int Count() const { return int(m_links.size()); }
    // The first region that contains the point, or -1.
    int IndexOfLinkAt(int x, int y) const;
    // The union of all regions.
    QRect Bounds() const;
    QRect Regions(int index) const { return m_regions.value(index); }
    QString Links(int index) const { return m_links.value(index); }
    // Moves every region by (dx, dy).
    void Translate(int dx, int dy);

private:
    QList<QString> m_links;
    QList<QRect> m_regions;
};

// Saves a painter's font, pen, brush, composition mode and layout direction when created and
// puts them back when destroyed, so that the styles of nested elements undo themselves.
class TCanvasState {
public:
    explicit TCanvasState(QPainter &painter);
    ~TCanvasState();
    TCanvasState(const TCanvasState &) = delete;
    TCanvasState &operator=(const TCanvasState &) = delete;

    void Store();
    void Retrieve();

private:
    QPainter &m_painter;
    QFont m_font;
    QPen m_pen;
    QBrush m_brush;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

// Reads an HTML colour: "#rrggbb", "#rgb" (each digit doubled) or a colour name ("red",
// "BtnFace", ...). System colour names take the colour of `palette`. Anything unreadable gives
// `fallback`. "Default" gives an invalid QColor (the caller's default colour) and "None"
// Qt::transparent.
QColor HtmlColor(const QString &value, const QColor &fallback,
                 const QPalette &palette = QPalette());

// Loads the picture file `path` into `image` when it is a regular file; a load error leaves
// `image` null. Paths come from ticker texts, so a pipe or a device (whose reading might never
// end) is left alone like a missing file.
void LoadPictureFile(const QString &path, QImage &image);

class TMiniHtml : public TMiniHtmlNode {
public:
    // Asked once per distinct SRC value for its picture; may leave `image` null.
    using TGetImageEvent =
        std::function<void(TMiniHtml *sender, const QString &uri, QImage &image)>;
    // Waits `ms` milliseconds for DUR. The default keeps the user-interface thread handling its
    // events while it waits there, and sleeps on any other thread.
    using TPauseHook = std::function<void(int ms)>;

    explicit TMiniHtml(const QString &html);
    ~TMiniHtml() override;

    // Whether the whole text was understood.
    bool IsValid() const { return m_valid; }

    TGetImageEvent OnGetImage;
    TPauseHook OnPause;
    // The palette system colour names are read from (the application's by default).
    QPalette Palette;

    // Size of the whole line, starting from the painter's current font.
    QSize Extend(QPainter &canvas);
    // Draws the line into `rect`, from its left edge (right edge when reading right to left).
    void Draw(QPainter &canvas, const QRect &rect);
    // One rectangle per link, laid out as Draw places them. Returns the number of links.
    int CollectLinks(QPainter &canvas, const QRect &rect, TLinkRegions &links);

    // Sets right-to-left reading for the whole line (DIR attributes may still change it).
    void SetRightToLeft(bool rtl) { m_rightToLeft = rtl; }

    // The picture for `uri`, fetched at most once; null when it could not be obtained.
    QImage Image(const QString &uri);

    static void DefaultPause(int ms);

private:
    enum class VAlign { Center, Top, Bottom };
    struct Context {
        VAlign valign = VAlign::Center;
    };
    enum class Mode { Draw, Links };

    Context applyStyle(const TMiniHtmlNode &node, QPainter &p, Context ctx);
    QSize extendNode(const TMiniHtmlNode &node, QPainter &p, Context ctx);
    QSize ownExtent(const TMiniHtmlNode &node, QPainter &p);
    void walkNode(const TMiniHtmlNode &node, QPainter &p, const QRect &rect, Context ctx, Mode mode,
                  TLinkRegions *links);
    QSize imageSize(const TMiniHtmlNode &node);

    bool m_valid = false;
    bool m_rightToLeft = false;
    QHash<QString, QImage> m_images;
};

} // namespace dorava
