// What reaches the screen: the hand-over of a step to the user-interface thread, rendering the
// items into their cached images (ahead of time where possible), and painting.

#include "feeds/ticker/smoothticker.h"

#include "feeds/ticker/tickerinternal.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace dorava {

void TSmoothTicker::requestFullRepaint()
{
    {
        std::lock_guard lk(m_lock);
        m_fullRepaint = true;
    }
    scheduleSync();
}

// On the user-interface thread the sync runs at once. Other threads post at most one queued sync
// until syncDisplay clears m_syncPosted.
void TSmoothTicker::scheduleSync()
{
    if (isGuiThread()) {
        syncDisplay();
        return;
    }
    std::lock_guard lk(m_lock);
    if (m_syncPosted)
        return;
    m_syncPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { syncDisplay(); }, Qt::QueuedConnection);
}

// Copies the run into m_shown under the lock, and painting uses that copy. The accumulated shift
// becomes a scroll of the existing pixels, so only the strip that is uncovered gets repainted.
void TSmoothTicker::syncDisplay()
{
    int shift = 0;
    bool full = false;
    int extent = 0;
    TTickerOrientation orientation;
    bool rtl = false;
    {
        std::lock_guard lk(m_lock);
        shift = m_pendingShift;
        m_pendingShift = 0;
        full = m_fullRepaint;
        m_fullRepaint = false;
        m_syncPosted = false;
        m_shown.newestIndex = m_newestIndex;
        m_shown.newestOffset = m_newestOffset;
        m_shown.visibleCount = m_visibleCount;
        m_shown.loopsStarted = m_loopsStarted;
        extent = clientExtent();
        orientation = m_orientation;
        rtl = m_rightToLeft;
    }
    // A shift as large as the extent would leave nothing reusable, so the whole widget is
    // repainted instead.
    if (full || shift >= extent) {
        update();
    } else if (shift > 0) {
        if (orientation == toVertical)
            scroll(0, -shift);
        else
            scroll(rtl ? shift : -shift, 0);
    }
    // Content moved under a still mouse, so the cursor over links is recomputed.
    if (m_mouseInside && isEnabled())
        updateCursorAt(mapFromGlobal(QCursor::pos()));
}

// Copies everything rendering needs so that renderItem can work on this copy without the control's
// lock.
TSmoothTicker::RenderInput TSmoothTicker::renderInput(const TTickerItem &item) const
{
    RenderInput in;
    in.text = item.m_text;
    in.style = item.m_style;
    in.alignment = item.m_alignment;
    in.font = m_font;
    in.color = m_color;
    in.fontColor = m_fontColor;
    in.rightToLeft = m_rightToLeft;
    in.vertical = m_orientation == toVertical;
    in.clientWidth = m_clientWidth;
    return in;
}

// Each image is the measured size plus one average character width, with half of it as a left
// margin. Example: an average width of 7 adds 7 px and draws at x 3. If the image cannot be made,
// for instance at zero height, the bitmap stays null and there are no links.
void TSmoothTicker::renderItem(const RenderInput &in, TSmoothTicker *imageSource, QImage &bitmap,
                               TLinkRegions &links)
{
    // Measuring happens on an image like the ones drawn into, so sizes match to the pixel.
    QImage screen(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetrics fm(in.font, &screen);
    const int avg = std::max(1, fm.averageCharWidth());
    links.Clear();

    if (in.style == tsHTML) {
        TMiniHtml doc(in.text);
        doc.OnGetImage = [imageSource](TMiniHtml *, const QString &uri, QImage &image) {
            imageSource->DoImage(uri, image);
        };
        doc.SetRightToLeft(in.rightToLeft);
        QSize size;
        {
            QPainter measure(&screen);
            measure.setFont(in.font);
            measure.setPen(in.fontColor);
            size = doc.Extend(measure);
        }
        bitmap = QImage(size.width() + avg, size.height(), QImage::Format_ARGB32_Premultiplied);
        if (bitmap.isNull())
            return;
        bitmap.fill(in.color);
        QPainter p(&bitmap);
        p.setFont(in.font);
        p.setPen(in.fontColor);
        p.setBrush(Qt::NoBrush);
        const QRect area(avg / 2, 0, size.width(), size.height());
        doc.Draw(p, area);
        doc.CollectLinks(p, area, links);
        return;
    }

    int flags = Qt::TextExpandTabs;
    QSize measured;
    if (in.vertical) {
        const int align = in.alignment == iaLeftOrTop       ? Qt::AlignLeft
                          : in.alignment == iaRightOrBottom ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
        flags |= Qt::TextWordWrap | align | Qt::AlignTop;
        const int wrapWidth = std::max(1, in.clientWidth - avg);
        // Vertical text wraps to the client width less the margin; the height bound of 1<<24 lets
        // the text grow as tall as it needs.
        measured = fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 24), flags, in.text).size();
    } else {
        measured = fm.size(flags | Qt::TextSingleLine, in.text);
        flags |= Qt::TextSingleLine | Qt::AlignCenter;
    }
    bitmap = QImage(measured.width() + avg, measured.height(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return;
    bitmap.fill(in.color);
    QPainter p(&bitmap);
    p.setFont(in.font);
    p.setPen(in.fontColor);
    p.setLayoutDirection(in.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(QRect(avg / 2, 0, measured.width(), measured.height()), flags | Qt::TextDontClip,
               in.text);
}

// Renders up to three items ahead: the oldest, the newest and the next to enter, or item 0 when
// the run is empty. Rendering happens only while a timer step is pending.
void TSmoothTicker::prepareAhead()
{
    struct Job {
        std::shared_ptr<TTickerItem> item;
        quint64 generation;
        RenderInput input;
        TTickerItem::Rendering result;
    };
    std::vector<Job> jobs;
    {
        std::lock_guard lk(m_lock);
        const int count = m_items.Count();
        if (!m_timerId || count == 0)
            return;
        std::vector<int> needed;
        if (m_visibleCount == 0)
            needed = {0};
        else
            needed = {m_oldestIndex % count, m_newestIndex % count, (m_newestIndex + 1) % count};
        for (const int i : needed) {
            const auto &item = m_items.m_items[size_t(i)];
            if (item->m_prepared || item->m_style == tsOwnerDraw)
                continue;
            // With very few items the indices coincide (one item gives 0 three times), so each
            // item is rendered once.
            if (std::any_of(jobs.begin(), jobs.end(), [&](const Job &j) { return j.item == item; }))
                continue;
            jobs.push_back({item, item->m_generation, renderInput(*item), {}});
        }
    }
    if (jobs.empty())
        return;
    // Rendering may take long (a DUR element pauses it for half a second); it runs without the
    // control's lock so the user-interface thread can paint meanwhile.
    for (Job &job : jobs)
        renderItem(job.input, this, job.result.bitmap, job.result.links);
    std::lock_guard lk(m_lock);
    for (Job &job : jobs)
        if (!job.item->m_prepared && job.item->m_generation == job.generation)
            job.item->install(std::move(job.result));
}

// At most one request waits at a time. It prepares every item of the shown frame and then
// repaints.
void TSmoothTicker::prepareVisibleLater()
{
    if (m_prepareRequested)
        return;
    m_prepareRequested = true;
    // Rendering is never started inside a paint: it may pause, and it runs from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                std::lock_guard lk(m_lock);
                m_prepareRequested = false;
                forEachPlaced(m_shown, true, [](TTickerItem *, const QRect &) { return true; });
            }
            requestFullRepaint();
        },
        Qt::QueuedConnection);
}

// Unlike a paint event, this painting renders missing items on the spot.
void TSmoothTicker::PaintTo(QPainter &painter, const QRect &rect)
{
    refreshLayout();
    paintArea(painter, rect, true);
}

void TSmoothTicker::paintArea(QPainter &painter, const QRect &rect, bool prepareMissing)
{
    std::lock_guard lk(m_lock);
    painter.fillRect(rect, m_color);
    forEachPlaced(m_shown, prepareMissing, [&](TTickerItem *item, const QRect &placed) {
        if (placed.intersects(rect))
            item->DrawAt(painter, placed.x(), placed.y(), rect);
        return true;
    });
}

void TSmoothTicker::paintEvent(QPaintEvent *event)
{
    std::unique_lock lk(m_lock, std::try_to_lock);
    if (!lk.owns_lock()) {
        // A step or a change holds the lock; paint a moment later rather than block the window.
        const QRect area = event->rect();
        QTimer::singleShot(5, this, [this, area] { update(area); });
        return;
    }
    QPainter painter(this);
    paintArea(painter, event->rect(), false);
    if (hasFocus() && m_paused) {
        // The scrolling stands still while focused, so the frame is never shifted with the
        // pixels.
        QPen pen(palette().color(QPalette::Highlight), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A 2 px pen centred one pixel in keeps the whole stroke inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace dorava
