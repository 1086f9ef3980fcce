#pragma once
// Answering modal dialogs in tests. A modal dialog runs its own event loop, so the test arranges
// the answer before it triggers the dialog:
//
//     ModalAnswer answer([](QWidget *dialog) { ... inspect ...; pressButton(dialog, "Evet"); });
//     window.closeButton->click();          // opens the dialog, which the answer handles
//     QVERIFY(answer.wasAnswered());
//
// The answer polls for the active modal widget, hands it to the handler and stops after `count`
// different dialogs (one by default; several for flows that show dialogs one after another).
// A dialog is answered once its window is active, as a user could only answer it then: until
// then its keyboard focus is not settled (up to a second is given; after that it is answered
// as it is).
// When no dialog shows up within the time limit, nothing is pressed and wasAnswered() stays
// false.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace dorava::test {

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget *dialog)> handler, int timeoutMs = 5000,
                         int count = 1);
    ~ModalAnswer();
    bool wasAnswered() const { return !m_captions.isEmpty(); }
    int answeredCount() const { return int(m_captions.size()); }
    // What the (first) dialog showed when it was answered.
    QString caption() const { return m_captions.value(0); }
    QString text() const { return m_texts.value(0); }
    QString focusedButton() const { return m_focused.value(0); }
    // The same for every answered dialog, in order.
    QStringList captions() const { return m_captions; }
    QStringList texts() const { return m_texts; }

private:
    std::function<void(QWidget *)> m_handler;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_limitMs; // the time limit in milliseconds
    int m_count;
    QList<QPointer<QWidget>> m_seen;
    QPointer<QWidget> m_waitingFor; // shown, not active yet
    QElapsedTimer m_waiting;
    QStringList m_captions, m_texts, m_focused;
};

// Text of the button that has the keyboard focus in `dialog` (empty when none).
QString focusedButtonText(QWidget *dialog);
// The main text of a message box (or the first label) of `dialog`.
QString dialogText(QWidget *dialog);
// Clicks the button of `dialog` whose text is `text` (ignoring '&'); false when there is none.
bool pressButton(QWidget *dialog, const QString &text);
// Presses Enter in `dialog` (on the focused widget), the way a user accepts the default.
void pressEnter(QWidget *dialog);
// Answers a (Qt, not native) file dialog with `path`, as a user typing it in the file name box
// and pressing the dialog's OK. Does nothing for another kind of dialog. The name is typed into
// the box whether or not it has the focus yet (selectFile leaves a focused box alone, and on a
// busy machine the focus may arrive first), and the accept comes from the dialog's own loop.
void chooseFile(QWidget *dialog, const QString &path);

} // namespace dorava::test
