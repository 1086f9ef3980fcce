#pragma once
// The tab row of the main window: each tab draws the title of its caption (see BaslikCoz) and,
// when the count is above 0 (whole or with decimals), the count in red as "(n)" in its top-right
// corner. Tabs on the left or right side draw the title rotated and no badge. A screen reader
// hears a tab as it is drawn, "Sepet (3)", not as the caption is stored ("3=Sepet").

#include <QTabBar>

namespace dorava {

class BadgeTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit BadgeTabBar(QWidget *parent = nullptr);

    // A fixed tab size (the main window uses 120 x 45); an invalid size sizes tabs to content.
    void setFixedTabSize(const QSize &size);

    // The rectangles the drawing uses for tab `index`, for tests: the title's and the badge's.
    QRect titleRect(int index) const;
    QRect badgeRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    // Runs whenever tabs come, go or change their text: their spoken names follow.
    void tabLayoutChange() override;

private:
    QSize m_fixed;
};

} // namespace dorava
