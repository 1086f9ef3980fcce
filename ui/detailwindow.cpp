/*
 * Sets up the base dialog of a detail window. The two constructors differ only in ownership, and
 * both point m_connection at the connection every call clones. build() gives the window a vertical
 * body. Pages are added with stretch 1, so they share any extra height. The button row is created
 * when the first button is added and is appended to the body at that moment, so a page added
 * afterwards goes below it.
 */
#include "ui/detailwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorava {

DetailWindow::DetailWindow(RemoteConnection &connection, BaglantiAcilisi acilis,
                           const TSonucBilgisi &bilgi, QWidget *owner)
    : QDialog(owner), m_connection(&connection), m_acilis(acilis), m_bilgi(bilgi)
{
    build();
}

// m_own is declared before m_connection, so m_own.get() here already reads the moved-in pointer.
DetailWindow::DetailWindow(std::unique_ptr<RemoteConnection> connection, BaglantiAcilisi acilis,
                           const TSonucBilgisi &bilgi, QWidget *owner)
    : QDialog(owner), m_own(std::move(connection)), m_connection(m_own.get()), m_acilis(acilis),
      m_bilgi(bilgi)
{
    build();
}

DetailWindow::~DetailWindow() = default;

void DetailWindow::build()
{
    // A window with the usual frame (maximise included), not a fixed little dialog: these
    // windows show lists.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(4, 4, 4, 4);
    m_body->setSpacing(4);
}

bool DetailWindow::sayfayiDoldur(ListPage *page, const ListPage::Fetch &fetch)
{
    // The page gets the window's connection, its opening mode and its own copy of the record.
    return page->loadNow(*m_connection, m_acilis, m_bilgi, fetch);
}

ListPage *DetailWindow::addListPage(const QString &title)
{
    auto *page = new ListPage(title, this);
    m_body->addWidget(page, 1);
    return page;
}

QHBoxLayout *DetailWindow::dugmeSatiri()
{
    if (!m_buttons) {
        m_buttons = new QHBoxLayout;
        // The stretch goes in ahead of every button, which pushes the buttons to the right.
        m_buttons->addStretch(1);
        m_body->addLayout(m_buttons);
    }
    return m_buttons;
}

QPushButton *DetailWindow::addButton(const QString &text, const char *objectName)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    // Without this, a focused button in a QDialog becomes the default one and Enter would press
    // it.
    button->setAutoDefault(false);
    dugmeSatiri()->addWidget(button);
    return button;
}

} // namespace dorava
