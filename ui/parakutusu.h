#pragma once
// ParaKutusu: the currency edit of the dialogs. While it does not have the focus it shows its
// value in a display format ("#,###,##0.00", ",0.00 TL;-,0.00 TL"); while the user edits it, the
// plain number, so that no grouping separator is in the way. Only digits, the locale's decimal
// point and grouping separator and a leading minus can be typed: letters, exponents and the like
// never reach the text.

#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace dorava {

class ParaKutusu : public QLineEdit {
    Q_OBJECT
public:
    explicit ParaKutusu(QWidget *parent = nullptr);

    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }

    // Sets the value and shows it (in the display format unless the user is editing).
    void setValue(double value);
    // Until the user edits the box: exactly the value that was set (the text shows it rounded to
    // the format). After an edit: the value of the text as it stands; 0 when it does not read as
    // a finite number (an empty box, a lone minus, more digits than a double holds).
    double value() const;
    // Whether the value reads as a finite number. An emptied box does not: it is not sent as 0.
    bool isValid() const;
    // Whether the user has edited the text since the last setValue.
    bool duzenlendi() const { return m_duzenlendi; }

    // Reads `text` as this box would: the display format's own text around the number (" TL")
    // is dropped, grouping separators are ignored, the decimal point is the locale's.
    static std::optional<double> oku(const QString &text, const QLocale &locale = QLocale());

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void bicimle();

    QString m_format;
    double m_deger = 0;
    bool m_duzenlendi = false;
};

} // namespace dorava
