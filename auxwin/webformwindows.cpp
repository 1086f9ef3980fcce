#include "auxwin/webformwindows.h"

#include "auxwin/webformaddress.h"
#include "platform/platform.h"
#include "session/sessionrecord.h"
#include "session/settings.h"
#include "ui/pencere.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace dorava {

namespace {

// The PC keyboard's scan code of the M key.
constexpr quint32 kScanCodeM = 0x32;

} // namespace

TWebFormPenceresi::TWebFormPenceresi(QWidget *owner, const QSize &clientSize, bool closeButtonRight)
    : QDialog(owner)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    sitem = new QWebEngineView(this);
    sitem->setObjectName(QStringLiteral("sitem"));
    layout->addWidget(sitem, 1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(41);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(1, 1, 1, 1);
    kapatDugmesi = new QPushButton(QStringLiteral("Kapat"), panel);
    kapatDugmesi->setObjectName(QStringLiteral("Button1"));
    kapatDugmesi->setFixedSize(131, 39);
    if (closeButtonRight) {
        row->addStretch(1);
        row->addWidget(kapatDugmesi);
    } else {
        row->addWidget(kapatDugmesi);
        row->addStretch(1);
    }
    layout->addWidget(panel);
    connect(kapatDugmesi, &QPushButton::clicked, this, &TWebFormPenceresi::kapat);

    resize(clientSize);
    ekranOrtasinaAl(this);
}

void TWebFormPenceresi::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The page is named after the window, which the opener names for what the page is for.
    if (event->type() == QEvent::WindowTitleChange)
        sitem->setAccessibleName(windowTitle());
}

void TWebFormPenceresi::gezin(const QString &address)
{
    m_address = address;
    sitem->setUrl(QUrl(address));
}

void TWebFormPenceresi::kapat()
{
    close();
}

Tmailgonderyeni::Tmailgonderyeni(QWidget *owner) : TWebFormPenceresi(owner, QSize(805, 560), true)
{
    setObjectName(QStringLiteral("mailgonderyeni"));
    setWindowTitle(QStringLiteral("Mail Gönder"));
    // The page's own widgets get the keys first, so the window watches every key of the
    // application and picks those meant for itself.
    qApp->installEventFilter(this);
}

Tmailgonderyeni::~Tmailgonderyeni()
{
    qApp->removeEventFilter(this);
}

bool Tmailgonderyeni::eventFilter(QObject *watched, QEvent *event)
{
    // Only what the user typed is replaced; the strokes the window sends itself pass through.
    if (event->type() == QEvent::KeyPress && event->spontaneous() && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w == this || isAncestorOf(w)) {
            if (FormKeyPress(static_cast<QKeyEvent *>(event)->key()))
                return true;
        }
    }
    return TWebFormPenceresi::eventFilter(watched, event);
}

bool Tmailgonderyeni::FormKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    platform().sendKeys({
        {Qt::Key_Control, true, Qt::NoModifier, 0, {}},
        // Control+M types a carriage return: a line break in a text area, the form's
        // submission in a text field.
        {Qt::Key_M, true, Qt::ControlModifier, kScanCodeM, QStringLiteral("\r")},
        {Qt::Key_M, false, Qt::ControlModifier, kScanCodeM, QStringLiteral("\r")},
        {Qt::Key_Control, false, Qt::NoModifier, 0, {}},
        {Qt::Key_Cancel, true, Qt::NoModifier, 0, {}},
    });
    return true;
}

Tformistekyeni::Tformistekyeni(QWidget *owner) : TWebFormPenceresi(owner, QSize(780, 555), false)
{
    setObjectName(QStringLiteral("formistekyeni"));
}

void MailGonderAc(QWidget *owner, const TSonucBilgisi &session)
{
    Tmailgonderyeni w(owner);
    w.gezin(mailGonderAdresi(programSettings().webRoot, session));
    w.exec();
}

void SifreDegistirmeAc(QWidget *owner, const TSonucBilgisi &session)
{
    Tformistekyeni w(owner);
    w.setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    w.gezin(sifreDegistirmeAdresi(programSettings().webRoot, session));
    w.exec();
}

void IstekFormuAc(QWidget *owner, const QString &machineId)
{
    Tformistekyeni w(owner);
    w.setWindowTitle(QStringLiteral("Dorava B2B İstek Formu"));
    w.gezin(istekFormuAdresi(programSettings().webRoot, machineId));
    w.exec();
}

} // namespace dorava
