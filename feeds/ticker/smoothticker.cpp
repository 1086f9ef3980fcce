// TSmoothTicker's construction, its properties and state readers, and the events it hands to
// the application (wrap, link, picture, owner-drawn item, mouse in and out).

#include "feeds/ticker/smoothticker.h"

#include "feeds/ticker/tickerinternal.h"
#include "platform/platform.h"

#include <QThread>
#include <QUrl>

#include <algorithm>

namespace dorava {

namespace {

// The range a one-shot timer of the ticker accepts, in milliseconds.
constexpr unsigned kMinPeriod = 1;
// SetInterval clamps into this range: 0 becomes 1 and 5000000 becomes 1000000.
constexpr unsigned kMaxPeriod = 1000000;

// Links taken from ticker texts are opened with the desktop's default handler; only web and
// mail addresses are handed over, so a text can never make the desktop start a program.
bool isOpenableLink(const QUrl &url)
{
    // An invalid URL fails even with a listed scheme. Schemes outside the list, including an empty
    // one or "file", are refused.
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"ftp");
}

} // namespace

// The timer is created last, so its callback exists only after colours, font, size and gaps have
// been set.
TSmoothTicker::TSmoothTicker(QWidget *parent) : QWidget(parent), m_items(this)
{
    installTickerAccessibleFactory();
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
    // Gaps are derived from the client size just copied, so they must be computed after it.
    recomputeGaps();
    m_timer = std::make_unique<TickerTimerThread>([this] { TimerExpired(); });
}

// The timer is stopped under the lock, but m_timer is destroyed after the lock scope closes, so
// its destruction does not run while m_lock is held.
TSmoothTicker::~TSmoothTicker()
{
    {
        std::lock_guard lk(m_lock);
        m_active = false;
        killTimer();
    }
    m_timer.reset();
}

// Compares with the thread the widget belongs to, not with any fixed main thread.
bool TSmoothTicker::isGuiThread() const
{
    return QThread::currentThread() == thread();
}

bool TSmoothTicker::Active() const
{
    std::lock_guard lk(m_lock);
    return m_active;
}

// Activation arms the timer only when there are items and none is armed; deactivation always kills
// it.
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

// A tenth of the interval, at least 1: 25 gives 2 and 5 gives 1.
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
    // A step of 0 would stop the scroll, so it becomes 1.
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
    // Clamped to 0–100 (−5 gives 0, 150 gives 100), and the gaps are recomputed before the
    // relayout that uses them.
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
    // A new orientation changes the axis, so the size, the gaps and every prepared item are redone
    // before the run restarts.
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
    // An unchanged colour returns early, sparing the unprepare and relayout.
    if (color == m_color)
        return;
    m_color = color;
    unprepareAll();
    relayout();
}

unsigned TSmoothTicker::LoopCount() const
{
    // Reads the same field as LoopsEnded.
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

void TSmoothTicker::Invalidate()
{
    requestFullRepaint();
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

// An OnLink handler replaces the default completely. Without one the trimmed link is parsed and
// opened only when isOpenableLink accepts it.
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

// An OnImage handler replaces file loading; otherwise only regular files are read.
void TSmoothTicker::DoImage(const QString &uri, QImage &image)
{
    if (OnImage) {
        OnImage(this, uri, image);
        return;
    }
    LoadPictureFile(uri, image);
}

// Without a handler the bitmap is left as the caller passed it.
void TSmoothTicker::DoDrawItem(TTickerItem *item, QImage &bitmap)
{
    if (OnDrawItem)
        OnDrawItem(this, item, bitmap);
}

} // namespace dorava
