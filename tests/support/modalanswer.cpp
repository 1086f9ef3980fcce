#include "tests/support/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace dorava::test {

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> handler, int timeoutMs)
    : m_handler(std::move(handler)), m_remaining(timeoutMs)
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_remaining -= m_timer.interval();
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible()) {
            m_timer.stop();
            m_answered = true;
            m_caption = dialog->windowTitle();
            m_text = dialogText(dialog);
            m_focused = focusedButtonText(dialog);
            m_handler(dialog);
        } else if (m_remaining <= 0) {
            m_timer.stop();
        }
    });
    m_timer.start();
}

ModalAnswer::~ModalAnswer() = default;

QString focusedButtonText(QWidget *dialog)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (focus != dialog && !dialog->isAncestorOf(focus)))
        focus = dialog->focusWidget();
    if (auto *b = qobject_cast<QAbstractButton *>(focus))
        return b->text();
    return {};
}

QString dialogText(QWidget *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        return box->text();
    if (auto *label = dialog->findChild<QLabel *>())
        return label->text();
    return {};
}

bool pressButton(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text) {
            b->click();
            return true;
        }
    }
    return false;
}

void pressEnter(QWidget *dialog)
{
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace dorava::test
