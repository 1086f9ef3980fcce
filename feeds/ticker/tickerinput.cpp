// The mouse, the keyboard and the focus: the link under the pointer and its cursor, opening a
// link by click or by Enter, and holding the scrolling still while the control has the focus.

#include "feeds/ticker/smoothticker.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace dorava {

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

} // namespace dorava
