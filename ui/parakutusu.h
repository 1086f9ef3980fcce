#pragma once
// ParaKutusu: the currency edit of the dialogs. While it does not have the focus it shows its
// value in a display format ("#,###,##0.00", ",0.00 TL;-,0.00 TL"); while the user edits it, the
// plain number, so that no grouping separator is in the way. Whatever is typed stays as typed:
// a keystroke is never dropped (a dropped letter or exponent sign would silently make another
// number of the rest: "1e3" is no 13). A text that does not read as a number is not valid, and
// the window that reads the box refuses it with a message.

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
    // Exactly the value that was set, or that the user typed (the text may show it rounded to
    // the format); while an edit does not read as a finite number (an empty box, a lone minus,
    // a letter, more digits than a double holds): 0.
    double value() const;
    // Whether the value reads as a finite number. An emptied box does not: it is not sent as 0.
    bool isValid() const;
    // Whether the user has edited the text since the last setValue.
    bool duzenlendi() const { return m_duzenlendi; }

    // Reads `text` as a box with the display format `format` would: the format's own text
    // around the number (" TL") and blanks are dropped, grouping separators must group
    // thousands, the decimal point is the locale's. Anything else in the text (a letter, an
    // exponent) makes it no number.
    static std::optional<double> oku(const QString &text, const QString &format,
                                     const QLocale &locale = QLocale());

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void bicimle();

    QString m_format;
    double m_deger = 0;
    bool m_duzenlendi = false;
    // The text shows m_deger (set, or typed and then formatted): value() is m_deger exactly,
    // not the text read back with the display format's rounding.
    bool m_degeriGosteriyor = true;
};

} // namespace dorava
