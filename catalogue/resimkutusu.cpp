/*
 * Keeps one QImage and paints it inside the rectangle that cizimAlani computes; setResim and
 * setBuyut each schedule a repaint.
 */
#include "catalogue/resimkutusu.h"

#include <QPainter>

namespace dorava {

ResimKutusu::ResimKutusu(QWidget *parent) : QWidget(parent)
{
    // Drawn over whatever lies beneath; no background of its own.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ResimKutusu::setResim(const QImage &resim)
{
    m_resim = resim;
    update();
}

void ResimKutusu::temizle()
{
    setResim(QImage());
}

void ResimKutusu::setBuyut(bool buyut)
{
    m_buyut = buyut;
    update();
}

QRect ResimKutusu::cizimAlani(QSize resim, const QRect &alan, bool buyut)
{
    if (resim.isEmpty() || alan.isEmpty())
        return {};
    QSize boy = resim;
    // Example: a 200x100 picture in a 100x100 control scales to 100x50 and is centred with its top
    // at y 25. With buyut false, a 50x20 picture stays 50x20.
    if (buyut || boy.width() > alan.width() || boy.height() > alan.height())
        boy = resim.scaled(alan.size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), boy);
    r.moveCenter(alan.center());
    return r;
}

void ResimKutusu::paintEvent(QPaintEvent *)
{
    if (m_resim.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(cizimAlani(m_resim.size(), rect(), m_buyut), m_resim);
}

} // namespace dorava
