#include "ui/style.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace dorava {

namespace {

// Tahoma and Arial are the fonts the windows are laid out for; where they are missing the
// metric-compatible Liberation fonts, then DejaVu, keep the layouts close.
void fontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

// The colour of the keyboard focus everywhere: it stands out on the light windows and on the
// dark blue of the login window alike.
const QColor kOdakRengi(0xf0, 0x8a, 0x24);

void odakCercevesi(QPainter *p, const QRect &rect)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(QPen(kOdakRengi, 2));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    p->restore();
}

// Fusion with the program's own answers: passwords show "*", as they always have, and the
// keyboard focus is a clear frame (Fusion's own is a faint tint, and none at all on a flat tool
// button). As in Fusion, the frame shows once the keyboard has moved the focus in the window.
class DoravaStili : public QProxyStyle {
public:
    DoravaStili() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect) {
            if (option->state & State_KeyboardFocusChange)
                odakCercevesi(painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ToolButton && (option->state & State_HasFocus) &&
            (option->state & State_KeyboardFocusChange))
            odakCercevesi(painter, option->rect);
    }
};

const char *kStyleSheet = R"(
QTabWidget::pane { border: 1px solid #7fa7d9; top: -1px; background: #f4f8fd; }
QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eaf2fb, stop:1 #c9dcf3);
               border: 1px solid #7fa7d9; border-bottom: none; margin-right: 2px;
               border-top-left-radius: 4px; border-top-right-radius: 4px; }
QTabBar::tab:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dbe8f8); }
QTabBar::tab:hover:!selected { background: #dbe8f8; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #d6e4f5);
                       border: 1px solid #a9c4e6; padding: 2px 4px; color: #1d3557; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7fbff, stop:1 #cfe0f5);
              border: 1px solid #6f98cf; border-radius: 3px; padding: 3px 10px; color: #102a4c; }
QPushButton:hover { background: #e2eefb; }
QPushButton:pressed { background: #b9d1ef; }
QPushButton:disabled { color: #8a9bb0; border-color: #b8c8dc; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QAbstractSpinBox {
              border: 1px solid #7fa7d9; border-radius: 2px; background: #ffffff; padding: 1px 3px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus,
QAbstractSpinBox:focus { border: 2px solid #f08a24; }
QToolTip { background: #fffbe6; color: #1d3557; border: 1px solid #c9a227; }
)";

} // namespace

void UygulamaStiliniUygula(QApplication &app)
{
    fontSubstitutes();
    app.setStyle(new DoravaStili);

    QPalette p;
    p.setColor(QPalette::Window, QColor(0xe4, 0xee, 0xf9));
    p.setColor(QPalette::WindowText, QColor(0x10, 0x2a, 0x4c));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xee, 0xf4, 0xfc));
    p.setColor(QPalette::Text, QColor(0x10, 0x2a, 0x4c));
    p.setColor(QPalette::Button, QColor(0xd6, 0xe4, 0xf5));
    p.setColor(QPalette::ButtonText, QColor(0x10, 0x2a, 0x4c));
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xc2));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfb, 0xe6));
    p.setColor(QPalette::ToolTipText, QColor(0x1d, 0x35, 0x57));
    p.setColor(QPalette::Link, QColor(0x1f, 0x4e, 0x8c));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a, 0x9b, 0xb0));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8a, 0x9b, 0xb0));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a, 0x9b, 0xb0));
    app.setPalette(p);
    app.setStyleSheet(QString::fromLatin1(kStyleSheet));

    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(9);
    base.setBold(true);
    app.setFont(base);
}

} // namespace dorava
