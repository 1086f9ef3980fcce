#pragma once
// A small spinning busy indicator, shown while a background load runs. It animates only while
// visible, so hidden indicators cost nothing. Assistive technology sees an animation named by
// the work it waits for (mesgulGostergesiniAdlandir in ui/erisilebilirlik.h), busy while it
// spins.

#include <QTimer>
#include <QWidget>

namespace dorava {

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {24, 24}; }
    bool isSpinning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void busyChanged();

    QTimer m_timer;
    int m_step = 0;
};

} // namespace dorava
