#include "tests/support/modalanswer.h"

#include "ui/bekle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

namespace dorava::test {

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> handler, int timeoutMs, int count)
    : m_handler(std::move(handler)), m_limitMs(timeoutMs), m_count(count)
{
    // The limit is wall-clock time, not a count of ticks: on a busy machine the ticks come late,
    // and an answer that counted them would outlive its limit and take the next test step's
    // dialog.
    m_clock.start();
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // While a window waits for its call, the user's keys and clicks are dropped: the
        // answer waits, as a user would, until the window is usable again.
        if (bekleniyor() && !m_clock.hasExpired(m_limitMs))
            return;
        QWidget *dialog = QApplication::activeModalWidget();
        // A dialog that was answered may still be on its way out; it is not answered twice.
        if (dialog && dialog->isVisible() && !m_seen.contains(dialog)) {
            // On a busy machine the window manager's activation, and with it the focus of a
            // dialog that leaves the focus to the toolkit, arrives some ticks after the show.
            if (!dialog->isActiveWindow()) {
                if (m_waitingFor != dialog) {
                    m_waitingFor = dialog;
                    m_waiting.start();
                }
                if (!m_waiting.hasExpired(1000))
                    return;
            }
            m_seen.append(dialog);
            m_captions.append(dialog->windowTitle());
            m_texts.append(dialogText(dialog));
            m_focused.append(focusedButtonText(dialog));
            if (int(m_captions.size()) >= m_count)
                m_timer.stop();
            m_handler(dialog);
        } else if (m_clock.hasExpired(m_limitMs)) {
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

void chooseFile(QWidget *dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    if (!files)
        return;
    const QFileInfo info(path);
    files->setDirectory(info.absolutePath());
    if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(info.absoluteFilePath());
    else
        files->selectFile(info.absoluteFilePath());
    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
}

void pressEnter(QWidget *dialog)
{
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace dorava::test
