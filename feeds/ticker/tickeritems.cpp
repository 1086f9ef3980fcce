// TTickerItem (an item's text, style and its cached rendering) and TTickerItems (the list, and
// how a change of it moves the visible run).

#include "feeds/ticker/smoothticker.h"
#include "feeds/ticker/tickerinternal.h"

#include <QPainter>

#include <algorithm>

namespace dorava {

// ---- TTickerItem -----------------------------------------------------------------------------

TTickerItem::TTickerItem(TSmoothTicker *ticker) : m_ticker(ticker) {}

TTickerItem::~TTickerItem() = default;

// Reads under the control's lock because the timer thread reads the same fields during a step.
QString TTickerItem::Text() const
{
    std::lock_guard lk(m_ticker->m_lock);
    return m_text;
}

// Unchanged text returns at once, with no re-render or announcement. Otherwise the rendering is
// discarded, the layout is redone, and one announcement is queued.
void TTickerItem::SetText(const QString &text)
{
    std::lock_guard lk(m_ticker->m_lock);
    if (text == m_text)
        return;
    m_text = text;
    Unprepare();
    m_ticker->itemChanged(this, true);
    m_ticker->textChanged();
}

TTickerStyle TTickerItem::Style() const
{
    std::lock_guard lk(m_ticker->m_lock);
    return m_style;
}

void TTickerItem::SetStyle(TTickerStyle style)
{
    std::lock_guard lk(m_ticker->m_lock);
    if (style == m_style)
        return;
    m_style = style;
    Unprepare();
    m_ticker->itemChanged(this, true);
    m_ticker->textChanged();
}

TItemAlignment TTickerItem::Alignment() const
{
    std::lock_guard lk(m_ticker->m_lock);
    return m_alignment;
}

// Alignment feeds the rendering only in vertical orientation, so only then is the item re-rendered
// and laid out again. Horizontally it is only repainted.
void TTickerItem::SetAlignment(TItemAlignment alignment)
{
    std::lock_guard lk(m_ticker->m_lock);
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    if (m_ticker->m_orientation == toVertical)
        Unprepare();
    m_ticker->itemChanged(this, m_ticker->m_orientation == toVertical);
}

// A linear search by pointer; an item no longer in the list gives -1.
int TTickerItem::Index() const
{
    std::lock_guard lk(m_ticker->m_lock);
    const auto &items = m_ticker->m_items.m_items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i);
    return -1;
}

// The visible run wraps around the list. With 5 items, oldest 3 and newest 1, items 3, 4, 0 and 1
// are showing. When more are visible than the list holds, items repeat on screen, so every item
// shows. The recursive lock lets Index take it again.
bool TTickerItem::Showing() const
{
    std::lock_guard lk(m_ticker->m_lock);
    const int index = Index();
    const int count = m_ticker->m_items.Count();
    const int visible = m_ticker->m_visibleCount;
    if (index < 0 || visible == 0)
        return false;
    if (visible > count)
        return true;
    const int oldest = m_ticker->m_oldestIndex;
    const int newest = m_ticker->m_newestIndex;
    return oldest <= newest ? index >= oldest && index <= newest
                            : index >= oldest || index <= newest;
}

// Two separate setters give two change notices, but the queued announcement is coalesced into one.
void TTickerItem::Assign(const TTickerItem &source)
{
    const QString text = source.Text();
    const TTickerStyle style = source.Style();
    SetText(text);
    SetStyle(style);
}

// A pending size change is laid out first, because the rendering depends on the client width.
QSize TTickerItem::Size()
{
    std::lock_guard lk(m_ticker->m_lock);
    m_ticker->refreshLayout();
    if (!m_prepared)
        Prepare();
    return m_size;
}

// Example: x = -30 with a 100-pixel-wide image and a clip of 0 to 200 gives a target of 0 to 70
// and an image source of 30 to 100.
void TTickerItem::DrawAt(QPainter &painter, int x, int y, const QRect &clip)
{
    std::lock_guard lk(m_bitmapLock);
    if (m_bitmap.isNull())
        return;
    const QRect target = QRect(QPoint(x, y), m_bitmap.size()) & clip;
    if (target.isEmpty())
        return;
    painter.drawImage(target, m_bitmap, target.translated(-x, -y));
}

bool TTickerItem::LinkAt(int x, int y, QString &link)
{
    std::lock_guard lk(m_bitmapLock);
    const int i = m_links.IndexOfLinkAt(x, y);
    if (i < 0)
        return false;
    link = m_links.Links(i);
    return true;
}

// Bumping the generation makes any rendering still in flight be dropped when it finishes.
void TTickerItem::Unprepare()
{
    std::lock_guard lk(m_bitmapLock);
    m_bitmap = QImage();
    m_links.Clear();
    m_size = QSize();
    m_prepared = false;
    ++m_generation;
}

void TTickerItem::Prepare()
{
    std::lock_guard lk(m_ticker->m_lock);
    // A rendering that pauses on the user-interface thread keeps handling events; a paint that
    // arrives meanwhile must not start the same rendering again.
    if (m_prepared || m_preparing)
        return;
    m_preparing = true;
    switch (m_style) {
    case tsText:
        PrepareText();
        break;
    case tsHTML:
        PrepareHTML();
        break;
    case tsOwnerDraw:
        PrepareOwnerDraw();
        break;
    }
    m_preparing = false;
}

void TTickerItem::install(Rendering &&rendering)
{
    std::lock_guard lk(m_bitmapLock);
    m_bitmap = std::move(rendering.bitmap);
    m_links = std::move(rendering.links);
    m_size = m_bitmap.size();
    m_prepared = true;
}

// If Unprepare ran during the render, the result is dropped. The item then stays unprepared and is
// rendered again on its next use.
void TTickerItem::PrepareText()
{
    // A rendering that pauses lets events run; one that changed the item meanwhile wins.
    const quint64 generation = m_generation;
    Rendering r;
    TSmoothTicker::renderItem(m_ticker->renderInput(*this), m_ticker, r.bitmap, r.links);
    if (generation == m_generation)
        install(std::move(r));
}

// Both go through renderItem, which takes the style from the render input.
void TTickerItem::PrepareHTML()
{
    PrepareText();
}

// Installed unconditionally. The size is whatever image the handler left, so an untouched image
// yields an empty size that still counts as prepared.
void TTickerItem::PrepareOwnerDraw()
{
    Rendering r;
    m_ticker->DoDrawItem(this, r.bitmap);
    install(std::move(r));
}

// ---- TTickerItems ----------------------------------------------------------------------------

TTickerItem *TTickerItems::Add()
{
    return Insert(Count());
}

// The index is clamped, so -3 becomes 0 and 99 becomes Count. Run indexes at or after the
// insertion point move up so they keep naming the same items. A first item in an empty list leaves
// them at 0.
TTickerItem *TTickerItems::Insert(int index)
{
    std::lock_guard lk(m_ticker->m_lock);
    index = std::clamp(index, 0, Count());
    auto item = std::make_shared<TTickerItem>(m_ticker);
    m_items.insert(m_items.begin() + index, item);
    TSmoothTicker &t = *m_ticker;
    if (t.m_visibleCount > 0) {
        if (index <= t.m_newestIndex && Count() > 1)
            ++t.m_newestIndex;
        if (index <= t.m_oldestIndex && Count() > 1)
            ++t.m_oldestIndex;
    }
    t.listChanged();
    return item.get();
}

// Out-of-range indexes are ignored. The clamp keeps the run indexes inside the list, and at 0 once
// the list is empty.
void TTickerItems::Delete(int index)
{
    std::lock_guard lk(m_ticker->m_lock);
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
    TSmoothTicker &t = *m_ticker;
    if (t.m_visibleCount > 0) {
        if (index < t.m_newestIndex)
            --t.m_newestIndex;
        if (index < t.m_oldestIndex)
            --t.m_oldestIndex;
        t.m_newestIndex = std::clamp(t.m_newestIndex, 0, std::max(0, Count() - 1));
        t.m_oldestIndex = std::clamp(t.m_oldestIndex, 0, std::max(0, Count() - 1));
    }
    t.listChanged();
}

void TTickerItems::Clear()
{
    std::lock_guard lk(m_ticker->m_lock);
    m_items.clear();
    m_ticker->emptyRun();
    m_ticker->listChanged();
}

TTickerItem *TTickerItems::Items(int index) const
{
    std::lock_guard lk(m_ticker->m_lock);
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[size_t(index)].get();
}

// Leaves the recursive lock held, so EndUpdate must run on the same thread.
void TTickerItems::BeginUpdate()
{
    m_ticker->m_lock.lock();
    ++m_updateCount;
}

void TTickerItems::EndUpdate()
{
    std::lock_guard lk(m_ticker->m_lock);
    // An EndUpdate without its BeginUpdate has no lock of its own to give back; releasing one
    // anyway would free a Lock() the caller still relies on.
    if (m_updateCount == 0)
        return;
    // listChanged is called only when the outermost EndUpdate closes the update.
    if (--m_updateCount == 0)
        m_ticker->listChanged();
    m_ticker->m_lock.unlock();
}

void TTickerItems::LoadFromStrings(const QStringList &strings, TTickerStyle textStyle)
{
    BeginUpdate();
    Clear();
    // Any style other than tsHTML, owner draw included, becomes tsText.
    const TTickerStyle style = textStyle == tsHTML ? tsHTML : tsText;
    for (const QString &line : strings) {
        TTickerItem *item = Add();
        item->SetText(line);
        item->SetStyle(style);
    }
    EndUpdate();
}

void TTickerItems::SaveToStrings(QStringList &strings) const
{
    std::lock_guard lk(m_ticker->m_lock);
    // The output is cleared first, and empty texts keep their own lines.
    strings.clear();
    for (const auto &item : m_items)
        strings.append(item->m_text);
}

} // namespace dorava
