#pragma once
// A small spinning busy indicator, shown while a background load runs. It animates only while
// visible, so hidden indicators cost nothing.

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
    QTimer m_timer;
    int m_step = 0;
};

} // namespace dorava
