#pragma once
// Answering modal dialogs in tests. A modal dialog runs its own event loop, so the test arranges
// the answer before it triggers the dialog:
//
//     ModalAnswer answer([](QWidget *dialog) { ... inspect ...; pressButton(dialog, "Evet"); });
//     window.closeButton->click();          // opens the dialog, which the answer handles
//     QVERIFY(answer.wasAnswered());
//
// The answer polls for the active modal widget, hands it to the handler once and stops. When no
// dialog shows up within the time limit, nothing is pressed and wasAnswered() stays false.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace dorava::test {

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget *dialog)> handler, int timeoutMs = 5000);
    ~ModalAnswer();
    bool wasAnswered() const { return m_answered; }
    // What the dialog showed when it was answered.
    QString caption() const { return m_caption; }
    QString text() const { return m_text; }
    QString focusedButton() const { return m_focused; }

private:
    std::function<void(QWidget *)> m_handler;
    QTimer m_timer;
    int m_remaining;
    bool m_answered = false;
    QString m_caption, m_text, m_focused;
};

// Text of the button that has the keyboard focus in `dialog` (empty when none).
QString focusedButtonText(QWidget *dialog);
// The main text of a message box (or the first label) of `dialog`.
QString dialogText(QWidget *dialog);
// Clicks the button of `dialog` whose text is `text` (ignoring '&'); false when there is none.
bool pressButton(QWidget *dialog, const QString &text);
// Presses Enter in `dialog` (on the focused widget), the way a user accepts the default.
void pressEnter(QWidget *dialog);

} // namespace dorava::test
