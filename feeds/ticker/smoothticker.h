#pragma once
// TSmoothTicker scrolls a circular list of items (plain text, the mini HTML subset, or pictures
// drawn by the application) smoothly across its client area.
//
// Timing: a precise one-shot timer runs on a thread of the control's own; each expiry runs one
// step (`TimerExpired`) under the control's re-entrant lock and re-arms the timer while the
// control is active. Qt paints widgets only on the user-interface thread, so a step records how
// far the picture has moved and hands that over; the user-interface thread then scrolls the
// pixels already on screen and paints only the entering strip. Every item is rendered once into
// a cached image, so a step costs the same for a short and for a very long text.
//
// Assistive technology reads the control as text: its name is the plain text of its items (HTML
// tags stripped, as a reader reads it), and a change of the items is announced once, however
// many steps scroll it. It takes the keyboard focus by Tab; while it has it, it stands still
// with a focus frame (so it can be read), and Enter or Space opens its link.

#include "feeds/ticker/minihtml.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace dorava {

class TSmoothTicker;

enum TTickerStyle { tsText, tsHTML, tsOwnerDraw };
enum TItemAlignment { iaCenter, iaLeftOrTop, iaRightOrBottom };
enum TTickerOrientation { toHorizontal, toVertical };

class TTickerItem {
public:
    explicit TTickerItem(TSmoothTicker *ticker);
    virtual ~TTickerItem();
    TTickerItem(const TTickerItem &) = delete;
    TTickerItem &operator=(const TTickerItem &) = delete;

    QString Text() const;
    void SetText(const QString &text);
    TTickerStyle Style() const;
    void SetStyle(TTickerStyle style);
    TItemAlignment Alignment() const;
    void SetAlignment(TItemAlignment alignment);
    int Tag = 0;

    TSmoothTicker *Ticker() const { return m_ticker; }
    // Whether the item is in the visible run.
    bool Showing() const;
    int Index() const;
    // Copies Text and Style.
    void Assign(const TTickerItem &source);

    // The rendered size (renders the item when needed).
    QSize Size();
    bool Prepared() const { return m_prepared; }

protected:
    // Copies the part of the rendering that falls into `clip` to `painter` at (x, y).
    virtual void DrawAt(QPainter &painter, int x, int y, const QRect &clip);
    // The link at (x, y) in item coordinates.
    virtual bool LinkAt(int x, int y, QString &link);
    virtual void Unprepare();
    virtual void Prepare();
    virtual void PrepareText();
    virtual void PrepareHTML();
    virtual void PrepareOwnerDraw();

private:
    friend class TSmoothTicker;
    friend class TTickerItems;
    struct Rendering;
    void install(Rendering &&rendering);

    TSmoothTicker *m_ticker;
    QString m_text;
    TTickerStyle m_style = tsText;
    TItemAlignment m_alignment = iaCenter;

    // The rendering and the lock held while it is drawn into or copied.
    std::mutex m_bitmapLock;
    QImage m_bitmap;
    QSize m_size;
    bool m_prepared = false;
    bool m_preparing = false;
    TLinkRegions m_links;
    // Bumped whenever the rendering is discarded, so a rendering made outside the control's
    // lock is only kept when nothing changed meanwhile.
    quint64 m_generation = 0;
};

class TTickerItems {
public:
    explicit TTickerItems(TSmoothTicker *ticker) : m_ticker(ticker) {}

    TTickerItem *Add();
    TTickerItem *Insert(int index);
    void Delete(int index);
    void Clear();
    int Count() const { return int(m_items.size()); }
    TTickerItem *Items(int index) const;
    TTickerItem *operator[](int index) const { return Items(index); }

    // Holds the control's lock until EndUpdate; the layout is redone once at the end.
    void BeginUpdate();
    void EndUpdate();

    // Clears the list and makes one item per line with `textStyle` (tsText or tsHTML).
    void LoadFromStrings(const QStringList &strings, TTickerStyle textStyle);
    // One line per item text.
    void SaveToStrings(QStringList &strings) const;

private:
    friend class TSmoothTicker;
    friend class TTickerItem;
    TSmoothTicker *m_ticker;
    std::vector<std::shared_ptr<TTickerItem>> m_items;
    int m_updateCount = 0;
};

// The one-shot precise timer on a thread of its own (started on first use).
class TickerTimerThread {
public:
    explicit TickerTimerThread(std::function<void()> onExpiry);
    ~TickerTimerThread();
    // Expires `ms` after the previous expiry (or after now when `fresh` or when late).
    void Arm(int ms, bool fresh);
    void Kill();

private:
    void run();
    std::function<void()> m_onExpiry;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    std::chrono::steady_clock::time_point m_lastExpiry;
    bool m_quit = false;
    std::thread m_thread;
};

class TSmoothTicker : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TSmoothTicker *sender)>;
    using TLinkEvent = std::function<void(TSmoothTicker *sender, const QString &link)>;
    using TImageEvent =
        std::function<void(TSmoothTicker *sender, const QString &uri, QImage &image)>;
    // The handler sizes and paints `bitmap` (empty when called); Color() and font() give the
    // control's colour and font.
    using TDrawItemEvent =
        std::function<void(TSmoothTicker *sender, TTickerItem *item, QImage &bitmap)>;

    explicit TSmoothTicker(QWidget *parent = nullptr);
    ~TSmoothTicker() override;

    bool Active() const;
    void SetActive(bool active);
    unsigned Interval() const;
    void SetInterval(unsigned ms);
    quint8 Step() const;
    void SetStep(quint8 step);
    int Spacing() const;
    void SetSpacing(int percent);
    int LoopSpacing() const;
    void SetLoopSpacing(int percent);
    unsigned NumLoops() const;
    void SetNumLoops(unsigned loops);
    TTickerOrientation Orientation() const;
    void SetOrientation(TTickerOrientation orientation);
    TTickerItems &Items() { return m_items; }
    // Background of the control and of every item.
    QColor Color() const;
    void SetColor(const QColor &color);

    unsigned LoopCount() const;
    int VisibleCount() const;
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }
    void Reset();
    void Invalidate();

    // Internal state, readable for diagnostics and tests.
    int OldestIndex() const;
    int OldestOffset() const;
    int NewestIndex() const;
    int NewestOffset() const;
    unsigned LoopsStarted() const;
    unsigned LoopsEnded() const;
    int GapBetweenItems() const;
    int GapBetweenLoops() const;
    unsigned TimerID() const;
    unsigned Resolution() const;
    QString ActiveLink() const;
    bool MouseIsInside() const { return m_mouseInside; }

    // Runs one step, as an expiry of the timer does. With manual timing the control never arms
    // its timer thread: arming only records a timer handle, and the caller drives the steps.
    void TimerExpired();
    void SetManualTiming(bool manual);

    // Paints the area `rect` of the client area as the window shows it, rendering items that
    // are not rendered yet.
    void PaintTo(QPainter &painter, const QRect &rect);

    // The items' text as a reader reads it, one line per non-empty item.
    QString DuzMetin() const;
    // The links of the items, in order; Enter opens the first of those showing.
    QStringList Baglantilar() const;
    // Opens the link the keyboard reaches (Enter): the first link of the items on screen, else
    // the first link at all. False when the text has none.
    bool BaglantiyiAc();
    // Whether the scrolling holds still (the control has the keyboard focus).
    bool Paused() const;

    TNotifyEvent OnWrap;
    TLinkEvent OnLink;
    TImageEvent OnImage;
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    QSize sizeHint() const override { return QSize(200, 20); }

protected:
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoWrap();
    virtual void DoLink(const QString &link);
    virtual void DoImage(const QString &uri, QImage &image);
    virtual void DoDrawItem(TTickerItem *item, QImage &bitmap);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class TTickerItem;
    friend class TTickerItems;

    // What the screen shows: the state as of the last hand-over to the user-interface thread.
    struct Frame {
        int newestIndex = 0;
        int newestOffset = 0;
        int visibleCount = 0;
        unsigned loopsStarted = 0;
    };
    // What an HTML or text item is rendered from, copied under the lock.
    struct RenderInput {
        QString text;
        TTickerStyle style = tsText;
        TItemAlignment alignment = iaCenter;
        QFont font;
        QColor color;
        QColor fontColor;
        bool rightToLeft = false;
        bool vertical = false;
        int clientWidth = 0;
    };

    void emptyRun();
    bool takeSize();
    void refreshLayout();
    void paintArea(QPainter &painter, const QRect &rect, bool prepareMissing);
    int clientExtent() const;
    int extentOf(TTickerItem *item);
    int crossExtentOf(TTickerItem *item);
    int gapAfter(int index) const;
    void recomputeGaps();
    void armTimer(bool fresh);
    void killTimer();
    void relayout();
    // The steps of one timer step, under the lock: move the run on (starting the first pass),
    // drop the oldest item once it has left (true when that ended a pass), take the next item in.
    void advanceRun(int count);
    bool retireOldest(int count);
    void admitNewest(int count);
    void unprepareAll();
    void itemChanged(TTickerItem *item, bool needsRelayout);
    void listChanged();
    // The items' text changed: assistive technology is told once the change is complete (on
    // the user-interface thread, and only when the text read out differs).
    void textChanged();
    void announceText();
    void setPaused(bool paused);
    void requestFullRepaint();
    void scheduleSync();
    void syncDisplay();
    void prepareAhead();
    void prepareVisibleLater();
    RenderInput renderInput(const TTickerItem &item) const;
    static void renderItem(const RenderInput &input, TSmoothTicker *imageSource, QImage &bitmap,
                           TLinkRegions &links);
    // Calls `fn(item, rect)` for every item of `frame`, newest first, as painting places them.
    void forEachPlaced(const Frame &frame, bool prepareMissing,
                       const std::function<bool(TTickerItem *, const QRect &)> &fn);
    void updateCursorAt(const QPoint &pos);
    bool isGuiThread() const;
    // The value of `member` once a size change that the control has not seen yet is laid out.
    template <class T> T laidOut(const T &member) const
    {
        const_cast<TSmoothTicker *>(this)->refreshLayout();
        std::lock_guard lk(m_lock);
        return member;
    }

    mutable std::recursive_mutex m_lock;
    TTickerItems m_items;

    bool m_active = false;
    unsigned m_interval = 10;
    quint8 m_step = 1;
    int m_spacing = 100;
    int m_loopSpacing = 100;
    unsigned m_numLoops = 0;
    TTickerOrientation m_orientation = toHorizontal;
    QColor m_color;
    // Colour of plain text and the starting text colour of HTML items (the palette's).
    QColor m_fontColor;
    QFont m_font;
    bool m_rightToLeft = false;
    int m_clientWidth = 200;
    int m_clientHeight = 20;

    int m_oldestIndex = 0;
    int m_oldestOffset = 0;
    int m_newestIndex = 0;
    int m_newestOffset = 0;
    int m_visibleCount = 0;
    unsigned m_loopsStarted = 0;
    unsigned m_loopsEnded = 0;
    int m_gapBetweenItems = 0;
    int m_gapBetweenLoops = 0;
    QString m_activeLink;
    bool m_mouseInside = false;
    unsigned m_timerId = 0;
    unsigned m_lastTimerId = 0;
    bool m_manualTiming = false;

    // Hand-over to the user-interface thread.
    Frame m_shown;
    int m_pendingShift = 0;
    bool m_fullRepaint = true;
    bool m_syncPosted = false;
    bool m_prepareRequested = false;
    bool m_announcePosted = false;
    QString m_announcedText;
    bool m_paused = false;

    std::unique_ptr<TickerTimerThread> m_timer;
};

} // namespace dorava
