#pragma once
// ResimKutusu: a picture control. Its picture is drawn centred and proportional: shrunk to fit
// when it is larger than the control and, when the control stretches, also enlarged to fill it.
// Without a picture it draws nothing at all, so what lies under it shows through.

#include <QImage>
#include <QWidget>

namespace dorava {

class ResimKutusu : public QWidget {
    Q_OBJECT
public:
    explicit ResimKutusu(QWidget *parent = nullptr);

    void setResim(const QImage &resim);
    const QImage &resim() const { return m_resim; }
    bool resimVar() const { return !m_resim.isNull(); }
    void temizle();

    // Enlarges a smaller picture to fill the control (keeping its proportions).
    void setBuyut(bool buyut);

    // Where the picture is drawn in a control of `alan`.
    static QRect cizimAlani(QSize resim, const QRect &alan, bool buyut);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_resim;
    bool m_buyut = false;
};

} // namespace dorava
