/*
 * Carries out the shared grid helpers: Turkish-aware search folding, a cached SVG-to-pixmap
 * renderer and a proxy style that draws no focus rectangles.
 */
#include "grid/gridinternal.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace dorava {

QString foldForSearch(QStringView s)
{
    QString out = s.toString().toCaseFolded();
    for (QChar &ch : out) {
        if (ch == QChar(0x0131) || ch == QChar(0x0130)) // ı, İ
            ch = QLatin1Char('i');
    }
    out.remove(QChar(0x0307)); // the dot that folding leaves of İ
    return out;
}

QPixmap iconPixmap(const QString &path, int size)
{
    // A static cache with no eviction: each path and size is kept for the whole process. An
    // unreadable file is cached as its transparent pixmap too, so it is not read again.
    static QHash<QString, QPixmap> cache;
    const QString key = path + QLatin1Char('@') + QString::number(size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter p(&pm);
        renderer.render(&p);
    }
    cache.insert(key, pm);
    return pm;
}

void NoFocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                      QPainter *painter, const QWidget *widget) const
{
    // Only the focus rectangle is dropped; every other primitive goes to the base style.
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace dorava
