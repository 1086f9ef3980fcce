/*
 * Draws a 24-pixel spinner of twelve strokes, which a timer moves on while the widget is shown. It
 * also presents the spinner to assistive technology as an animation whose busy and animated flags
 * follow that timer. The constructor installs the accessibility factory once for the whole
 * process. Show and hide start or stop the timer and then announce the change, so state() already
 * reads the new isSpinning() value.
 */
#include "ui/busyindicator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace dorava {

namespace {

// What a screen reader gets: an animation (as a desktop's own spinners are) that is busy while
// it spins; its name is the work it waits for.
class BusyIndicatorAccessible : public QAccessibleWidget {
public:
    explicit BusyIndicatorAccessible(BusyIndicator *indicator)
        : QAccessibleWidget(indicator, QAccessible::Animation)
    {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Computed on every query from whether the timer is active, so nothing has to be kept in
        // step.
        s.busy = static_cast<BusyIndicator *>(widget())->isSpinning();
        s.animated = s.busy;
        return s;
    }
};

QAccessibleInterface *busyIndicatorAccessible(const QString &className, QObject *object)
{
    // Any other class gets nullptr, which leaves it to Qt's own interfaces.
    if (className == QLatin1String("dorava::BusyIndicator") && object && object->isWidgetType())
        return new BusyIndicatorAccessible(static_cast<BusyIndicator *>(object));
    return nullptr;
}

} // namespace

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent)
{
    // A function-local static runs its initialiser once, on the first construction, so the factory
    // is installed once however many indicators are made.
    static const bool registered = [] {
        QAccessible::installFactory(busyIndicatorAccessible);
        return true;
    }();
    Q_UNUSED(registered);
    setFixedSize(24, 24);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step cycles from 0 to 11, one stroke (30 degrees) per 80 ms tick, which makes a full
        // turn in 960 ms.
        m_step = (m_step + 1) % 12;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    // For 24×24 the radius is 12 - 2 = 10, so each stroke runs from 4.5 to 10 pixels out from the
    // centre.
    const double radius = qMin(width(), height()) / 2.0 - 2;
    for (int i = 0; i < 12; ++i) {
        // The head of the spinner is darkest; the tail fades.
        const int age = (m_step - i + 12) % 12;
        QColor c(0x2f, 0x6f, 0xc2);
        c.setAlphaF(1.0 - age / 12.0);
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Saving and restoring stops the rotations from adding up, so each stroke is turned from
        // the centred origin by i × 30 degrees.
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius));
        p.restore();
    }
}

void BusyIndicator::showEvent(QShowEvent *)
{
    m_timer.start();
    // The event is sent after the timer starts, so a tool that reads state() in response sees busy
    // set.
    busyChanged();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_timer.stop();
    busyChanged();
}

void BusyIndicator::busyChanged()
{
    // These flags mark which states changed, not their new values; tools read the values again
    // through state().
    QAccessible::State changed;
    changed.busy = true;
    changed.animated = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace dorava
