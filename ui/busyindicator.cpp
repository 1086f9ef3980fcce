#include "ui/busyindicator.h"

#include <QPainter>

namespace dorava {

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent)
{
    setFixedSize(24, 24);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const double radius = qMin(width(), height()) / 2.0 - 2;
    for (int i = 0; i < 12; ++i) {
        // The head of the spinner is darkest; the tail fades.
        const int age = (m_step - i + 12) % 12;
        QColor c(0x2f, 0x6f, 0xc2);
        c.setAlphaF(1.0 - age / 12.0);
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius));
        p.restore();
    }
}

void BusyIndicator::showEvent(QShowEvent *)
{
    m_timer.start();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

} // namespace dorava
