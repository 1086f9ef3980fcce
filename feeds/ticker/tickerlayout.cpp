// Stepping and layout: the visible run (oldest and newest item, their offsets), the gaps, one
// step of the timer, the re-layout after a change, and where each item of the run is placed.

#include "feeds/ticker/smoothticker.h"

#include <QEvent>
#include <QMetaObject>

#include <algorithm>

namespace dorava {

namespace {

// Computes a*b/c rounded to the nearest integer, halves away from zero, with the product in 64
// bits so it cannot overflow; c must be positive. Example: 335*10/100 is (3350+50)/100 = 34, while
// 333*10/100 is 3380/100 = 33.
int mulDivRound(int a, int b, int c)
{
    const qint64 n = qint64(a) * b;
    return int(n >= 0 ? (n + c / 2) / c : (n - c / 2) / c);
}

// Centering rounds down, so a total of 30 and a size of 11 give 9. An item larger than the band
// gets a negative offset.
int placeAcross(TItemAlignment alignment, int total, int size)
{
    switch (alignment) {
    case iaLeftOrTop:
        return 0;
    case iaRightOrBottom:
        return total - size;
    case iaCenter:
        break;
    }
    return (total - size) / 2;
}

} // namespace

void TSmoothTicker::emptyRun()
{
    m_visibleCount = 0;
    m_oldestIndex = m_newestIndex = 0;
    m_oldestOffset = m_newestOffset = 0;
    m_loopsStarted = m_loopsEnded = 0;
}

// Returns whether the widget size differs from the cached client size. Gaps are percentages of the
// extent, and vertical items wrap to the client width, so both are redone when the size changes.
// The lock nests inside callers that already hold m_lock, so m_lock has to be re-entrant.
bool TSmoothTicker::takeSize()
{
    // A hidden widget gets its resize event only when shown, but its size is already valid.
    if (!isGuiThread())
        return false;
    std::lock_guard lk(m_lock);
    if (width() == m_clientWidth && height() == m_clientHeight)
        return false;
    m_clientWidth = width();
    m_clientHeight = height();
    recomputeGaps();
    if (m_orientation == toVertical)
        unprepareAll();
    return true;
}

void TSmoothTicker::refreshLayout()
{
    std::lock_guard lk(m_lock);
    if (takeSize())
        relayout();
}

int TSmoothTicker::clientExtent() const
{
    return m_orientation == toHorizontal ? m_clientWidth : m_clientHeight;
}

int TSmoothTicker::extentOf(TTickerItem *item)
{
    const QSize s = item->m_prepared ? item->m_size : item->Size();
    return std::max(0, m_orientation == toHorizontal ? s.width() : s.height());
}

int TSmoothTicker::crossExtentOf(TTickerItem *item)
{
    const QSize s = item->m_prepared ? item->m_size : item->Size();
    return std::max(0, m_orientation == toHorizontal ? s.height() : s.width());
}

// The last item is followed by the first item of the next loop, so it gets the loop gap. With five
// items, index 4 gets m_gapBetweenLoops and indices 0 to 3 get m_gapBetweenItems.
int TSmoothTicker::gapAfter(int index) const
{
    return index == m_items.Count() - 1 ? m_gapBetweenLoops : m_gapBetweenItems;
}

void TSmoothTicker::recomputeGaps()
{
    // Spacings are percentages of the scrolling extent: 800 px with a spacing of 5 gives 40 px.
    m_gapBetweenItems = mulDivRound(clientExtent(), m_spacing, 100);
    m_gapBetweenLoops = mulDivRound(clientExtent(), m_loopSpacing, 100);
}

void TSmoothTicker::unprepareAll()
{
    for (const auto &item : m_items.m_items)
        item->Unprepare();
}

void TSmoothTicker::itemChanged(TTickerItem *item, bool needsRelayout)
{
    if (!item->Showing())
        return;
    if (needsRelayout)
        relayout();
    else
        requestFullRepaint();
}

void TSmoothTicker::listChanged()
{
    textChanged();
    if (m_items.m_updateCount > 0)
        return;
    if (m_items.Count() == 0) {
        emptyRun();
    } else if (m_active && !m_timerId) {
        armTimer(true);
    }
    relayout();
}

// Rebuilds the run backwards from the newest item, whose index and offset stay fixed, so a change
// does not make the scrolling jump. An offset is the distance from the edge that items enter at to
// an item's leading edge. Each older item adds its gap and its own extent.
void TSmoothTicker::relayout()
{
    std::lock_guard lk(m_lock);
    takeSize();
    if (m_items.m_updateCount > 0)
        return;
    const int count = m_items.Count();
    if (count > 0 && m_visibleCount > 0) {
        const int extent = clientExtent();
        // The number of loops begun bounds the walk back. With 1 the walk stops at item 0; with 3
        // it may cross back into the two earlier loops.
        const unsigned passes = std::max(1u, m_loopsStarted);
        m_newestIndex = std::clamp(m_newestIndex, 0, count - 1);
        int index = m_newestIndex;
        int offset = m_newestOffset;
        int visible = 1;
        extentOf(m_items.m_items[size_t(index)].get()); // rendered here, not in a paint
        unsigned crossings = 0;
        // However small the items, no more of them fit than pixels plus one round.
        const int limit = std::max(0, extent) + count + 1;
        while (visible < limit) {
            if (index == 0 && crossings + 1 >= passes)
                break;
            const int previous = (index + count - 1) % count;
            const int gap = gapAfter(previous);
            // Example: with an extent of 600, an offset of 580 and a gap of 30, the older item
            // would begin 610 px in, off screen, so the walk stops.
            if (offset + gap >= extent)
                break;
            offset += gap + extentOf(m_items.m_items[size_t(previous)].get());
            if (index == 0)
                ++crossings;
            index = previous;
            ++visible;
        }
        m_oldestIndex = index;
        m_oldestOffset = offset;
        m_visibleCount = visible;
        // Loops lying wholly before the oldest visible item count as ended: 3 started with one
        // crossing gives 1 ended.
        if (m_loopsStarted >= crossings + 1)
            m_loopsEnded = m_loopsStarted - crossings - 1;
    }
    requestFullRepaint();
}

// The size check and rendering of the items about to be needed run first, and the rendering holds
// no lock. The run then moves under the lock. A zero m_timerId means the timer was killed after
// this expiry was due, so the step is dropped. The redraw and the queued DoWrap follow after the
// lock is released.
void TSmoothTicker::TimerExpired()
{
    refreshLayout();
    prepareAhead();
    bool wrapped = false;
    {
        std::lock_guard lk(m_lock);
        const int count = m_items.Count();
        if (!m_timerId || count == 0) {
            m_timerId = 0;
            return;
        }
        m_timerId = 0;
        if (m_paused) {
            // Held still for the keyboard user reading it; the timer keeps ticking so the
            // scrolling goes on where it stopped.
            if (m_active)
                armTimer(false);
            return;
        }
        // Offsets grow first, then a fully passed oldest item is dropped, then the next item is
        // admitted if room has opened. Once the loop count is reached m_active is cleared, so the
        // timer is not armed again.
        advanceRun(count);
        wrapped = retireOldest(count);
        if (m_active) {
            admitNewest(count);
            armTimer(false);
        }
    }
    scheduleSync();
    if (wrapped)
        QMetaObject::invokeMethod(
            this, [this] { DoWrap(); }, Qt::QueuedConnection);
}

// Each step moves both offsets by m_step and adds m_step to m_pendingShift, which syncDisplay
// turns into a scroll. The modulo keeps the indices inside a list that may have shrunk.
void TSmoothTicker::advanceRun(int count)
{
    if (m_visibleCount == 0) {
        m_oldestIndex = m_newestIndex = 0;
        m_oldestOffset = m_newestOffset = 0;
        ++m_loopsStarted;
        m_visibleCount = 1;
    }
    m_oldestIndex %= count;
    m_newestIndex %= count;
    m_oldestOffset += m_step;
    m_newestOffset += m_step;
    m_pendingShift += m_step;
}

// Drops the oldest item once it has wholly left the screen, then subtracts its extent and the gap
// after it so the offset becomes the next item's. Returns true when a loop ends. When the last of
// m_numLoops loops ends, the ticker goes inactive.
bool TSmoothTicker::retireOldest(int count)
{
    bool wrapped = false;
    const int extent = clientExtent();
    TTickerItem *oldest = m_items.m_items[size_t(m_oldestIndex)].get();
    const int oldestExtent = extentOf(oldest);
    // Example: with an extent of 600 and an oldest item 120 wide, the item goes at offset 720,
    // leaving 720-120-gap for the next item.
    if (m_oldestOffset >= extent + oldestExtent) {
        m_oldestOffset -= oldestExtent;
        --m_visibleCount;
        m_oldestIndex = (m_oldestIndex + 1) % count;
        if (m_oldestIndex == 0) {
            wrapped = true;
            ++m_loopsEnded;
            if (m_numLoops > 0 && m_loopsEnded >= m_numLoops) {
                m_active = false;
                m_loopsStarted = m_loopsEnded = 0;
            }
        }
        m_oldestOffset -= wrapped ? m_gapBetweenLoops : m_gapBetweenItems;
    }
    return wrapped;
}

// Admits the next item once the newest has entered fully and its gap has passed; the leftover
// pixels become the new item's offset. Example: width 120, gap 40 and offset 163 give the next
// item an offset of 3.
void TSmoothTicker::admitNewest(int count)
{
    TTickerItem *newest = m_items.m_items[size_t(m_newestIndex)].get();
    const bool last = m_newestIndex == count - 1;
    const int advance = extentOf(newest) + gapAfter(m_newestIndex);
    // In the final loop nothing follows the last item, so the screen empties before the ticker
    // stops.
    const bool held = m_numLoops > 0 && m_loopsStarted >= m_numLoops && last;
    if (m_newestOffset >= advance && !held) {
        m_newestOffset -= advance;
        m_newestIndex = (m_newestIndex + 1) % count;
        if (m_newestIndex == 0)
            ++m_loopsStarted;
        ++m_visibleCount;
    }
}

// Walks the same path as relayout, but from a snapshot frame so that painting matches what was
// scrolled on screen. It hands each item and its rectangle to fn until fn returns false. An
// unprepared item met while prepareMissing is false schedules rendering and ends the walk.
void TSmoothTicker::forEachPlaced(const Frame &frame, bool prepareMissing,
                                  const std::function<bool(TTickerItem *, const QRect &)> &fn)
{
    std::lock_guard lk(m_lock);
    const int count = m_items.Count();
    if (count == 0 || frame.visibleCount <= 0)
        return;
    const int extent = clientExtent();
    const int across = m_orientation == toHorizontal ? m_clientHeight : m_clientWidth;
    const unsigned passes = std::max(1u, frame.loopsStarted);
    unsigned crossings = 0;
    int index = frame.newestIndex % count;
    int offset = frame.newestOffset;
    for (int n = 0; n < frame.visibleCount; ++n) {
        if (n > 0) {
            if (index == 0 && crossings + 1 >= passes)
                break;
            const int previous = (index + count - 1) % count;
            const int gap = gapAfter(previous);
            if (offset + gap >= extent)
                break;
            if (index == 0)
                ++crossings;
            index = previous;
            offset += gap;
        }
        TTickerItem *item = m_items.m_items[size_t(index)].get();
        if (!item->m_prepared) {
            if (!prepareMissing) {
                prepareVisibleLater();
                return;
            }
            item->Prepare();
        }
        const int ext = extentOf(item);
        const int cross = crossExtentOf(item);
        if (n > 0)
            offset += ext;
        QRect rect;
        if (m_orientation == toVertical) {
            rect =
                QRect(placeAcross(item->m_alignment, across, cross), extent - offset, cross, ext);
        } else {
            // Left to right, items enter at the right edge, so x is the extent minus the offset.
            // Right to left, they enter at x 0 and the offset marks their right edge.
            const int x = m_rightToLeft ? offset - ext : extent - offset;
            rect = QRect(x, placeAcross(item->m_alignment, across, cross), ext, cross);
        }
        if (!fn(item, rect))
            return;
    }
}

void TSmoothTicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TSmoothTicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Font and direction are baked into each rendered image, so every item is rendered again and
    // the run is rebuilt.
    if (event->type() == QEvent::FontChange) {
        std::lock_guard lk(m_lock);
        m_font = font();
        unprepareAll();
        relayout();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        std::lock_guard lk(m_lock);
        m_rightToLeft = layoutDirection() == Qt::RightToLeft;
        unprepareAll();
        relayout();
    }
}

} // namespace dorava
