#include "feeds/ticker/smoothticker.h"

#include "platform/platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace dorava {

namespace {

// The range a one-shot timer of the ticker accepts, in milliseconds.
constexpr unsigned kMinPeriod = 1;
constexpr unsigned kMaxPeriod = 1000000;

// What a screen reader gets: a text whose name is what the ticker shows (its own accessible
// name, what the control is, while it has nothing to show), and a press action that opens its
// link.
class TickerAccessible : public QAccessibleWidget {
public:
    explicit TickerAccessible(TSmoothTicker *ticker)
        : QAccessibleWidget(ticker, QAccessible::StaticText)
    {}
    TSmoothTicker *ticker() const { return static_cast<TSmoothTicker *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString text = ticker()->DuzMetin();
            return text.isEmpty() ? widget()->accessibleName() : text;
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (!ticker()->Baglantilar().isEmpty())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            ticker()->BaglantiyiAc();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *tickerAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("dorava::TSmoothTicker") && object && object->isWidgetType())
        return new TickerAccessible(static_cast<TSmoothTicker *>(object));
    return nullptr;
}

QString itemPlainText(const QString &text, TTickerStyle style)
{
    return style == tsHTML ? MiniHtmlDuzMetin(text) : text.simplified();
}

int mulDivRound(int a, int b, int c)
{
    const qint64 n = qint64(a) * b;
    return int(n >= 0 ? (n + c / 2) / c : (n - c / 2) / c);
}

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

// Links taken from ticker texts are opened with the desktop's default handler; only web and
// mail addresses are handed over, so a text can never make the desktop start a program.
bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"ftp");
}

} // namespace

// ---- TickerTimerThread -----------------------------------------------------------------------

TickerTimerThread::TickerTimerThread(std::function<void()> onExpiry)
    : m_onExpiry(std::move(onExpiry))
{}

TickerTimerThread::~TickerTimerThread()
{
    {
        std::lock_guard lk(m_mutex);
        m_quit = true;
        m_deadline.reset();
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TickerTimerThread::Arm(int ms, bool fresh)
{
    using namespace std::chrono;
    {
        std::lock_guard lk(m_mutex);
        const auto now = steady_clock::now();
        // Counting from the previous expiry keeps the pace steady however long a step took;
        // a late timer fires at once but never catches up with a burst.
        const auto base = fresh || m_lastExpiry == steady_clock::time_point() ? now : m_lastExpiry;
        m_deadline = std::max(base + milliseconds(ms), now);
        if (!m_thread.joinable())
            m_thread = std::thread(&TickerTimerThread::run, this);
    }
    m_cv.notify_all();
}

void TickerTimerThread::Kill()
{
    std::lock_guard lk(m_mutex);
    m_deadline.reset();
    m_cv.notify_all();
}

void TickerTimerThread::run()
{
    std::unique_lock lk(m_mutex);
    while (!m_quit) {
        if (!m_deadline) {
            m_cv.wait(lk);
            continue;
        }
        const auto deadline = *m_deadline;
        if (std::chrono::steady_clock::now() < deadline) {
            m_cv.wait_until(lk, deadline);
            continue;
        }
        m_deadline.reset();
        m_lastExpiry = deadline;
        lk.unlock();
        m_onExpiry();
        lk.lock();
    }
}

// ---- TTickerItem -----------------------------------------------------------------------------

TTickerItem::TTickerItem(TSmoothTicker *ticker) : m_ticker(ticker) {}

TTickerItem::~TTickerItem() = default;

QString TTickerItem::Text() const
{
    std::lock_guard lk(m_ticker->m_lock);
    return m_text;
}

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

int TTickerItem::Index() const
{
    std::lock_guard lk(m_ticker->m_lock);
    const auto &items = m_ticker->m_items.m_items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i);
    return -1;
}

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

void TTickerItem::Assign(const TTickerItem &source)
{
    const QString text = source.Text();
    const TTickerStyle style = source.Style();
    SetText(text);
    SetStyle(style);
}

QSize TTickerItem::Size()
{
    std::lock_guard lk(m_ticker->m_lock);
    m_ticker->refreshLayout();
    if (!m_prepared)
        Prepare();
    return m_size;
}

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

struct TTickerItem::Rendering {
    QImage bitmap;
    TLinkRegions links;
};

void TTickerItem::install(Rendering &&rendering)
{
    std::lock_guard lk(m_bitmapLock);
    m_bitmap = std::move(rendering.bitmap);
    m_links = std::move(rendering.links);
    m_size = m_bitmap.size();
    m_prepared = true;
}

void TTickerItem::PrepareText()
{
    // A rendering that pauses lets events run; one that changed the item meanwhile wins.
    const quint64 generation = m_generation;
    Rendering r;
    TSmoothTicker::renderItem(m_ticker->renderInput(*this), m_ticker, r.bitmap, r.links);
    if (generation == m_generation)
        install(std::move(r));
}

void TTickerItem::PrepareHTML()
{
    PrepareText();
}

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
    if (--m_updateCount == 0)
        m_ticker->listChanged();
    m_ticker->m_lock.unlock();
}

void TTickerItems::LoadFromStrings(const QStringList &strings, TTickerStyle textStyle)
{
    BeginUpdate();
    Clear();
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
    strings.clear();
    for (const auto &item : m_items)
        strings.append(item->m_text);
}

// ---- TSmoothTicker ---------------------------------------------------------------------------

TSmoothTicker::TSmoothTicker(QWidget *parent) : QWidget(parent), m_items(this)
{
    static const bool registered = [] {
        QAccessible::installFactory(tickerAccessible);
        return true;
    }();
    Q_UNUSED(registered);
    resize(200, 20);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // Every paint covers its whole area; a skipped paint keeps what is on screen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_color = palette().color(QPalette::Button);
    m_fontColor = palette().color(QPalette::WindowText);
    m_font = font();
    m_rightToLeft = layoutDirection() == Qt::RightToLeft;
    m_clientWidth = width();
    m_clientHeight = height();
    recomputeGaps();
    m_timer = std::make_unique<TickerTimerThread>([this] { TimerExpired(); });
}

TSmoothTicker::~TSmoothTicker()
{
    {
        std::lock_guard lk(m_lock);
        m_active = false;
        killTimer();
    }
    m_timer.reset();
}

bool TSmoothTicker::isGuiThread() const
{
    return QThread::currentThread() == thread();
}

bool TSmoothTicker::Active() const
{
    std::lock_guard lk(m_lock);
    return m_active;
}

void TSmoothTicker::SetActive(bool active)
{
    std::lock_guard lk(m_lock);
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        if (m_items.Count() > 0 && !m_timerId)
            armTimer(true);
    } else {
        killTimer();
    }
}

unsigned TSmoothTicker::Interval() const
{
    std::lock_guard lk(m_lock);
    return m_interval;
}

void TSmoothTicker::SetInterval(unsigned ms)
{
    std::lock_guard lk(m_lock);
    m_interval = std::clamp(ms, kMinPeriod, kMaxPeriod);
}

unsigned TSmoothTicker::Resolution() const
{
    std::lock_guard lk(m_lock);
    return std::max(1u, m_interval / 10);
}

quint8 TSmoothTicker::Step() const
{
    std::lock_guard lk(m_lock);
    return m_step;
}

void TSmoothTicker::SetStep(quint8 step)
{
    std::lock_guard lk(m_lock);
    m_step = step == 0 ? 1 : step;
}

int TSmoothTicker::Spacing() const
{
    std::lock_guard lk(m_lock);
    return m_spacing;
}

void TSmoothTicker::SetSpacing(int percent)
{
    std::lock_guard lk(m_lock);
    m_spacing = std::clamp(percent, 0, 100);
    recomputeGaps();
    relayout();
}

int TSmoothTicker::LoopSpacing() const
{
    std::lock_guard lk(m_lock);
    return m_loopSpacing;
}

void TSmoothTicker::SetLoopSpacing(int percent)
{
    std::lock_guard lk(m_lock);
    m_loopSpacing = std::clamp(percent, 0, 100);
    recomputeGaps();
    relayout();
}

unsigned TSmoothTicker::NumLoops() const
{
    std::lock_guard lk(m_lock);
    return m_numLoops;
}

void TSmoothTicker::SetNumLoops(unsigned loops)
{
    std::lock_guard lk(m_lock);
    m_numLoops = loops;
}

TTickerOrientation TSmoothTicker::Orientation() const
{
    std::lock_guard lk(m_lock);
    return m_orientation;
}

void TSmoothTicker::SetOrientation(TTickerOrientation orientation)
{
    std::lock_guard lk(m_lock);
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    takeSize();
    recomputeGaps();
    unprepareAll();
    Reset();
}

QColor TSmoothTicker::Color() const
{
    std::lock_guard lk(m_lock);
    return m_color;
}

void TSmoothTicker::SetColor(const QColor &color)
{
    std::lock_guard lk(m_lock);
    if (color == m_color)
        return;
    m_color = color;
    unprepareAll();
    relayout();
}

QColor TSmoothTicker::FontColor() const
{
    std::lock_guard lk(m_lock);
    return m_fontColor;
}

void TSmoothTicker::SetFontColor(const QColor &color)
{
    std::lock_guard lk(m_lock);
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    unprepareAll();
    relayout();
}

unsigned TSmoothTicker::LoopCount() const
{
    return laidOut(m_loopsEnded);
}

int TSmoothTicker::VisibleCount() const
{
    return laidOut(m_visibleCount);
}

int TSmoothTicker::OldestIndex() const
{
    return laidOut(m_oldestIndex);
}

int TSmoothTicker::OldestOffset() const
{
    return laidOut(m_oldestOffset);
}

int TSmoothTicker::NewestIndex() const
{
    return laidOut(m_newestIndex);
}

int TSmoothTicker::NewestOffset() const
{
    return laidOut(m_newestOffset);
}

unsigned TSmoothTicker::LoopsStarted() const
{
    return laidOut(m_loopsStarted);
}

unsigned TSmoothTicker::LoopsEnded() const
{
    return laidOut(m_loopsEnded);
}

int TSmoothTicker::GapBetweenItems() const
{
    return laidOut(m_gapBetweenItems);
}

int TSmoothTicker::GapBetweenLoops() const
{
    return laidOut(m_gapBetweenLoops);
}

unsigned TSmoothTicker::TimerID() const
{
    std::lock_guard lk(m_lock);
    return m_timerId;
}

QString TSmoothTicker::ActiveLink() const
{
    std::lock_guard lk(m_lock);
    return m_activeLink;
}

void TSmoothTicker::Reset()
{
    std::lock_guard lk(m_lock);
    emptyRun();
    requestFullRepaint();
}

void TSmoothTicker::emptyRun()
{
    m_visibleCount = 0;
    m_oldestIndex = m_newestIndex = 0;
    m_oldestOffset = m_newestOffset = 0;
    m_loopsStarted = m_loopsEnded = 0;
}

void TSmoothTicker::Invalidate()
{
    requestFullRepaint();
}

void TSmoothTicker::SetManualTiming(bool manual)
{
    std::lock_guard lk(m_lock);
    m_manualTiming = manual;
    if (manual)
        m_timer->Kill();
    else if (m_timerId)
        m_timer->Arm(int(m_interval), true);
}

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

int TSmoothTicker::gapAfter(int index) const
{
    return index == m_items.Count() - 1 ? m_gapBetweenLoops : m_gapBetweenItems;
}

void TSmoothTicker::recomputeGaps()
{
    m_gapBetweenItems = mulDivRound(clientExtent(), m_spacing, 100);
    m_gapBetweenLoops = mulDivRound(clientExtent(), m_loopSpacing, 100);
}

void TSmoothTicker::armTimer(bool fresh)
{
    m_timerId = ++m_lastTimerId;
    if (m_timerId == 0)
        m_timerId = ++m_lastTimerId;
    if (!m_manualTiming)
        m_timer->Arm(int(m_interval), fresh);
}

void TSmoothTicker::killTimer()
{
    m_timerId = 0;
    if (m_timer)
        m_timer->Kill();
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

void TSmoothTicker::relayout()
{
    std::lock_guard lk(m_lock);
    takeSize();
    if (m_items.m_updateCount > 0)
        return;
    const int count = m_items.Count();
    if (count > 0 && m_visibleCount > 0) {
        const int extent = clientExtent();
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
        if (m_loopsStarted >= crossings + 1)
            m_loopsEnded = m_loopsStarted - crossings - 1;
    }
    requestFullRepaint();
}

void TSmoothTicker::requestFullRepaint()
{
    {
        std::lock_guard lk(m_lock);
        m_fullRepaint = true;
    }
    scheduleSync();
}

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
    if (full || shift >= extent) {
        update();
    } else if (shift > 0) {
        if (orientation == toVertical)
            scroll(0, -shift);
        else
            scroll(rtl ? shift : -shift, 0);
    }
    if (m_mouseInside && isEnabled())
        updateCursorAt(mapFromGlobal(QCursor::pos()));
}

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
        if (m_visibleCount == 0) {
            m_oldestIndex = m_newestIndex = 0;
            m_oldestOffset = m_newestOffset = 0;
            ++m_loopsStarted;
            m_visibleCount = 1;
        }
        m_oldestIndex %= count;
        m_newestIndex %= count;
        const int extent = clientExtent();
        m_oldestOffset += m_step;
        m_newestOffset += m_step;
        m_pendingShift += m_step;

        TTickerItem *oldest = m_items.m_items[size_t(m_oldestIndex)].get();
        const int oldestExtent = extentOf(oldest);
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

        if (m_active) {
            TTickerItem *newest = m_items.m_items[size_t(m_newestIndex)].get();
            const bool last = m_newestIndex == count - 1;
            const int advance = extentOf(newest) + gapAfter(m_newestIndex);
            const bool held = m_numLoops > 0 && m_loopsStarted >= m_numLoops && last;
            if (m_newestOffset >= advance && !held) {
                m_newestOffset -= advance;
                m_newestIndex = (m_newestIndex + 1) % count;
                if (m_newestIndex == 0)
                    ++m_loopsStarted;
                ++m_visibleCount;
            }
            armTimer(false);
        }
    }
    scheduleSync();
    if (wrapped)
        QMetaObject::invokeMethod(
            this, [this] { DoWrap(); }, Qt::QueuedConnection);
}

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
            const int x = m_rightToLeft ? offset - ext : extent - offset;
            rect = QRect(x, placeAcross(item->m_alignment, across, cross), ext, cross);
        }
        if (!fn(item, rect))
            return;
    }
}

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
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

QString TSmoothTicker::DuzMetin() const
{
    std::lock_guard lk(m_lock);
    QStringList lines;
    for (const auto &item : m_items.m_items) {
        const QString line = itemPlainText(item->m_text, item->m_style);
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList TSmoothTicker::Baglantilar() const
{
    std::lock_guard lk(m_lock);
    QStringList links;
    for (const auto &item : m_items.m_items)
        if (item->m_style == tsHTML)
            links << MiniHtmlBaglantilari(item->m_text);
    return links;
}

bool TSmoothTicker::BaglantiyiAc()
{
    QString link;
    {
        std::lock_guard lk(m_lock);
        for (const auto &item : m_items.m_items) {
            if (item->m_style != tsHTML || !item->Showing())
                continue;
            const QStringList links = MiniHtmlBaglantilari(item->m_text);
            if (!links.isEmpty()) {
                link = links.first();
                break;
            }
        }
    }
    if (link.isEmpty()) {
        const QStringList all = Baglantilar();
        if (all.isEmpty())
            return false;
        link = all.first();
    }
    DoLink(link);
    return true;
}

bool TSmoothTicker::Paused() const
{
    std::lock_guard lk(m_lock);
    return m_paused;
}

void TSmoothTicker::setPaused(bool paused)
{
    {
        std::lock_guard lk(m_lock);
        m_paused = paused;
    }
    requestFullRepaint();
}

void TSmoothTicker::textChanged()
{
    std::lock_guard lk(m_lock);
    if (m_announcePosted)
        return;
    m_announcePosted = true;
    // Always a posted call, also on the user-interface thread: replacing the text is several
    // changes (clear, add, text, style) and is announced once, when all of them are done.
    QMetaObject::invokeMethod(
        this, [this] { announceText(); }, Qt::QueuedConnection);
}

void TSmoothTicker::announceText()
{
    {
        std::lock_guard lk(m_lock);
        m_announcePosted = false;
    }
    const QString text = DuzMetin();
    if (text == m_announcedText)
        return;
    m_announcedText = text;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TSmoothTicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (BaglantiyiAc()) {
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TSmoothTicker::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // A window coming back gives the focus back to where it was and changes nothing; a window
    // whose only focusable control is the ticker must not stand it still on opening.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        setPaused(true);
    else
        update();
}

void TSmoothTicker::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason)
        setPaused(false);
    else
        update();
}

void TSmoothTicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TSmoothTicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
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

void TSmoothTicker::updateCursorAt(const QPoint &pos)
{
    QString link;
    {
        std::lock_guard lk(m_lock);
        if (rect().contains(pos)) {
            forEachPlaced(m_shown, false, [&](TTickerItem *item, const QRect &placed) {
                if (item->m_style != tsHTML || !placed.contains(pos))
                    return true;
                return !item->LinkAt(pos.x() - placed.x(), pos.y() - placed.y(), link);
            });
        }
        m_activeLink = link;
    }
    if (link.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void TSmoothTicker::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    DoMouseEnter();
}

void TSmoothTicker::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    {
        std::lock_guard lk(m_lock);
        m_activeLink.clear();
    }
    unsetCursor();
    DoMouseLeave();
}

void TSmoothTicker::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (isEnabled())
        updateCursorAt(event->position().toPoint());
}

void TSmoothTicker::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    updateCursorAt(event->position().toPoint());
    const QString link = ActiveLink();
    if (!link.isEmpty())
        DoLink(link);
}

void TSmoothTicker::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TSmoothTicker::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TSmoothTicker::DoWrap()
{
    if (OnWrap)
        OnWrap(this);
}

void TSmoothTicker::DoLink(const QString &link)
{
    if (OnLink) {
        OnLink(this, link);
        return;
    }
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    if (isOpenableLink(url))
        platform().openUrl(url);
}

void TSmoothTicker::DoImage(const QString &uri, QImage &image)
{
    if (OnImage) {
        OnImage(this, uri, image);
        return;
    }
    LoadPictureFile(uri, image);
}

void TSmoothTicker::DoDrawItem(TTickerItem *item, QImage &bitmap)
{
    if (OnDrawItem)
        OnDrawItem(this, item, bitmap);
}

} // namespace dorava
