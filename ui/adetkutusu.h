#pragma once
// AdetKutusu: the quantity box of the item and balance windows, a spin box that keeps what the
// user types. Qt's own spin box checks every keystroke against its range and type: a comma
// never reaches the text ("2,5" becomes 25), nor does a minus below 1, and a number past the
// maximum is cut short; on leaving the box a text it cannot read goes back to the last value.
// So what the user meant is changed without a word. This box takes every keystroke and never
// rewrites the text itself; the arrows (and the Up and Down keys) step a readable quantity
// within the range; the window reads the text with adet() when the user confirms and refuses
// what is not a quantity with adetHatasi().

#include "ui/adetmetni.h"

#include <QAbstractSpinBox>

#include <optional>

namespace dorava {

class AdetKutusu : public QAbstractSpinBox {
    Q_OBJECT
    // What assistive technology reads as the spin box's value and range.
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimum READ minimum)
    Q_PROPERTY(int maximum READ maximum)
public:
    explicit AdetKutusu(QWidget *parent = nullptr);

    void setRange(int enAz, int enCok);
    int minimum() const { return m_enAz; }
    int maximum() const { return m_enCok; }

    // Writes `adet` as the text (the quantity a window starts with).
    void setValue(int adet);
    // Writes a stored quantity that need not be a whole one ("2,5" as the locale writes it):
    // shown as it is, for the user to see and correct, never rounded behind their back.
    void setMiktar(double miktar);
    // The quantity the text stands for; the minimum while it stands for none (for a live
    // computation; a window that sends the quantity asks adet()).
    int value() const;
    // The quantity typed, when the text is one within the range.
    std::optional<int> adet() const;
    // Why the text is no quantity (empty when it is one).
    QString adetHatasi() const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

signals:
    void textChanged(const QString &text);

private:
    // The whole number the text stands for, in range or not (what the arrows step from).
    std::optional<int> yazilanSayi() const;

    int m_enAz = 1;
    int m_enCok = 99;
};

} // namespace dorava
