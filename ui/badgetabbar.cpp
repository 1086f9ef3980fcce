/*
 * Sizes and draws tabs from captions that BaslikCoz splits into a title, a badge text and a count.
 * Size hints come either from the fixed size, transposed for side tabs, or from the measured
 * widths of the title, the badge and the icon. Painting lets the style draw the shape and the icon
 * with the text cleared, then draws the title itself, and the red badge only on horizontal tabs.
 * tabLayoutChange keeps each tab's accessible name as title plus count.
 */
#include "ui/badgetabbar.h"

#include "ui/tabcaption.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace dorava {

namespace {

bool isVertical(QTabBar::Shape shape)
{
    switch (shape) {
    case QTabBar::RoundedWest:
    case QTabBar::RoundedEast:
    case QTabBar::TriangularWest:
    case QTabBar::TriangularEast:
        return true;
    default:
        return false;
    }
}

bool isWest(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
}

} // namespace

BadgeTabBar::BadgeTabBar(QWidget *parent) : QTabBar(parent)
{
    setElideMode(Qt::ElideNone);
}

void BadgeTabBar::setFixedTabSize(const QSize &size)
{
    m_fixed = size;
    updateGeometry();
    update();
}

QRect BadgeTabBar::titleRect(int index) const
{
    QStyleOptionTab opt;
    initStyleOption(&opt, index);
    // The text is cleared as paintEvent clears it, and the same 5-pixel inset is applied, so tests
    // get the very rectangle that is drawn.
    opt.text.clear();
    return style()->subElementRect(QStyle::SE_TabBarTabText, &opt, this).adjusted(0, 5, 0, -5);
}

QRect BadgeTabBar::badgeRect(int index) const
{
    // The badge area is 2 px narrower on each side and 3 px taller at top and bottom: a title rect
    // at (10,5) sized 100x30 gives (12,2) sized 96x36.
    return titleRect(index).adjusted(2, -3, -2, 3);
}

QSize BadgeTabBar::tabSizeHint(int index) const
{
    if (m_fixed.isValid())
        return isVertical(shape()) ? m_fixed.transposed() : m_fixed;
    const TSonuc caption = BaslikCoz(tabText(index));
    const QFontMetrics fm = fontMetrics();
    // A 60 px title plus a 20 px "(3)" gives 60+24+20+4 = 108; a 16 px-wide icon adds 22, making
    // 130.
    int width = fm.horizontalAdvance(caption.baslik) + 24;
    if (!caption.rozet.isEmpty())
        width += fm.horizontalAdvance(QStringLiteral("(%1)").arg(caption.rozet)) + 4;
    if (!tabIcon(index).isNull())
        width += iconSize().width() + 6;
    // With a 15 px font height and a 16 px icon, the height is 16+16 = 32.
    const int height = qMax(fm.height(), iconSize().height()) + 16;
    const QSize size(width, height);
    return isVertical(shape()) ? size.transposed() : size;
}

void BadgeTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    for (int i = 0; i < count(); ++i) {
        const TSonuc caption = BaslikCoz(tabText(i));
        // A count of 0 leaves the spoken name as the bare title.
        const QString spoken = caption.sayi > 0
                                   ? QStringLiteral("%1 (%2)").arg(caption.baslik).arg(caption.sayi)
                                   : caption.baslik;
        // Only a changed name is set, since this runs on every layout change.
        if (accessibleTabName(i) != spoken)
            setAccessibleTabName(i, spoken);
    }
}

QSize BadgeTabBar::minimumTabSizeHint(int index) const
{
    // The minimum equals the hint, so a tab is never laid out smaller than its caption needs.
    return tabSizeHint(index);
}

void BadgeTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        // Tabs scrolled outside the bar are skipped.
        if (!opt.rect.intersects(rect()))
            continue;
        const TSonuc caption = BaslikCoz(opt.text);
        opt.text.clear();
        // Background, state and icon as the style draws any tab; the text is ours.
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        p.drawControl(QStyle::CE_TabBarTabLabel, opt);

        const QColor textColor = opt.palette.color(QPalette::WindowText);
        if (isVertical(opt.shape)) {
            p.save();
            const QPoint centre = opt.rect.center();
            p.translate(centre);
            // West tabs turn 90 degrees and east tabs -90. r is the tab rectangle with width and
            // height swapped and centred on the origin, so the title runs along the tab's long
            // side.
            p.rotate(isWest(opt.shape) ? 90 : -90);
            const QRect r(-opt.rect.height() / 2, -opt.rect.width() / 2, opt.rect.height(),
                          opt.rect.width());
            p.setPen(textColor);
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption.baslik);
            p.restore();
            // Side tabs get no badge.
            continue;
        }
        const QRect r =
            style()->subElementRect(QStyle::SE_TabBarTabText, &opt, this).adjusted(0, 5, 0, -5);
        p.setPen(textColor);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption.baslik);
        if (!caption.rozet.isEmpty()) {
            // The badge is drawn in red, top-right, in the area badgeRect reports.
            p.setPen(Qt::red);
            p.drawText(r.adjusted(2, -3, -2, 3), Qt::AlignTop | Qt::AlignRight,
                       QStringLiteral("(%1)").arg(caption.rozet));
        }
    }
}

} // namespace dorava
