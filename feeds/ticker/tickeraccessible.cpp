// What assistive technology reads: the ticker as a text with a press action, its plain text and
// links, and the announcement of a changed text.

#include "feeds/ticker/smoothticker.h"

#include "feeds/ticker/tickerinternal.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>

namespace dorava {

namespace {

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

} // namespace

void installTickerAccessibleFactory()
{
    static const bool registered = [] {
        QAccessible::installFactory(tickerAccessible);
        return true;
    }();
    Q_UNUSED(registered);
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

} // namespace dorava
