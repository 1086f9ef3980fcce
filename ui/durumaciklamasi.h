#pragma once
// The availability legend: "Durum Açıklaması:" and the icons of the availability codes, each
// with its text. The main window shows it under its tabs, the back-order window above its
// bottom panel; both explain the same icons of the "Durum" columns.

#include <QWidget>

namespace dorava {

class DurumAciklamasi : public QWidget {
    Q_OBJECT
public:
    explicit DurumAciklamasi(QWidget *parent = nullptr);
};

} // namespace dorava
