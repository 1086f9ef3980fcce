#include "tests/support/erisimdenetimi.h"

#include <QAccessibleInterface>
#include <QLabel>
#include <QMetaEnum>
#include <QMovie>
#include <QWidget>

// Qt's tests turn accessibility on the same way: the platform's accessibility object is what a
// screen reader's presence switches on.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <stdexcept>

namespace dorava::test {

namespace {

QAccessibleInterface *arayuz(QObject *object)
{
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!iface)
        throw std::runtime_error("no accessible interface for the object");
    return iface;
}

QString rolAdi(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role), 16);
}

QString tarif(QAccessibleInterface *iface)
{
    QString text = rolAdi(iface->role());
    if (QObject *o = iface->object()) {
        text += QStringLiteral(" [%1").arg(QString::fromLatin1(o->metaObject()->className()));
        if (!o->objectName().isEmpty())
            text += QStringLiteral(" '%1'").arg(o->objectName());
        text += QLatin1Char(']');
    }
    return text;
}

// Roles whose objects show nothing of their own to name, or that no toolkit names.
bool adGerekmez(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::ScrollBar:
    case QAccessible::Separator:
    case QAccessible::Grip:
    case QAccessible::Whitespace:
    case QAccessible::ToolTip:
    case QAccessible::Splitter:
    case QAccessible::Border:
    case QAccessible::Sound:
    case QAccessible::Cursor:
    case QAccessible::Caret:
    case QAccessible::TitleBar:
    case QAccessible::PopupMenu:
    case QAccessible::MenuBar:
    case QAccessible::Row:
    case QAccessible::Column:
    case QAccessible::Cell:
    case QAccessible::TreeItem:
    case QAccessible::ListItem:
    case QAccessible::RowHeader:
        // An empty cell shows nothing (what a drawn cell shows, the grid's own tests check).
        return true;
    default:
        return false;
    }
}

bool kapsayici(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::LayeredPane:
    case QAccessible::Form:
    case QAccessible::Section:
    case QAccessible::PropertyPage:
    case QAccessible::ToolBar:
    case QAccessible::NoRole:
        return true;
    default:
        return false;
    }
}

bool tabloGibi(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
}

// A label with no text, no picture and no animation shows nothing.
bool bosEtiket(QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    return label && label->text().isEmpty() && label->pixmap().isNull() && !label->movie();
}

bool gorunur(QAccessibleInterface *iface)
{
    if (iface->state().invisible)
        return false;
    if (auto *w = qobject_cast<QWidget *>(iface->object()))
        return w->isVisible();
    return true;
}

// Enough of a table to meet every column and a few rows (the header cells come first).
constexpr int kTabloCocukSiniri = 400;

void dolas(QAccessibleInterface *iface, const QString &yol, QStringList &adsiz, int derinlik)
{
    if (!iface || !iface->isValid() || !gorunur(iface) || derinlik > 60)
        return;
    const QAccessible::Role role = iface->role();
    const QString burasi =
        yol.isEmpty() ? tarif(iface) : yol + QStringLiteral(" > ") + tarif(iface);
    const int cocuk = iface->childCount();
    bool adli = !iface->text(QAccessible::Name).trimmed().isEmpty();
    // On Linux Qt reads a combo box by its current text, and an empty choice reads as nothing;
    // the screen reader then names it by the name it was given or by the label that names it.
    if (!adli && role == QAccessible::ComboBox) {
        auto *w = qobject_cast<QWidget *>(iface->object());
        adli = (w && !w->accessibleName().trimmed().isEmpty()) ||
               !iface->relations(QAccessible::Label).isEmpty();
    }
    bool gerekli = !adGerekmez(role);
    if (kapsayici(role))
        gerekli = cocuk == 0; // a bare container that paints something of its own
    if (role == QAccessible::StaticText && bosEtiket(iface->object()))
        gerekli = false;
    // A grid's footer without counts or sums has nothing to read.
    if (role == QAccessible::Footer)
        gerekli = false;
    if (gerekli && !adli)
        adsiz << burasi;

    if (QObject *o = iface->object(); o && o->inherits("QWebEngineView"))
        return;
    // A text box's viewport is the box itself, named already.
    if (role == QAccessible::ScrollBar || role == QAccessible::EditableText)
        return;
    const int sinir = tabloGibi(role) ? qMin(cocuk, kTabloCocukSiniri) : cocuk;
    for (int i = 0; i < sinir; ++i)
        dolas(iface->child(i), burasi, adsiz, derinlik + 1);
}

void agacYaz(QAccessibleInterface *iface, int derinlik, QString &out)
{
    if (!iface || !iface->isValid() || derinlik > 60)
        return;
    out += QString(derinlik * 2, QLatin1Char(' ')) + tarif(iface) + QStringLiteral(" \"") +
           iface->text(QAccessible::Name) + QLatin1Char('"');
    if (!gorunur(iface))
        out += QStringLiteral(" (gizli)");
    out += QLatin1Char('\n');
    if (QObject *o = iface->object(); o && o->inherits("QWebEngineView"))
        return;
    const int cocuk = iface->childCount();
    const int sinir = tabloGibi(iface->role()) ? qMin(cocuk, 40) : cocuk;
    for (int i = 0; i < sinir; ++i)
        agacYaz(iface->child(i), derinlik + 1, out);
}

ErisimOlaylari *g_kayitci = nullptr;

QPlatformAccessibility *platformErisimi()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

} // namespace

QString okunanAd(QObject *object)
{
    return arayuz(object)->text(QAccessible::Name);
}

QString okunanAciklama(QObject *object)
{
    return arayuz(object)->text(QAccessible::Description);
}

QAccessible::Role okunanRol(QObject *object)
{
    return arayuz(object)->role();
}

QStringList adsizKontroller(QWidget *root)
{
    QStringList adsiz;
    dolas(arayuz(root), QString(), adsiz, 0);
    return adsiz;
}

QString erisimAgaci(QWidget *root)
{
    QString out;
    agacYaz(arayuz(root), 0, out);
    return out;
}

ErisimOlaylari::ErisimOlaylari()
{
    if (g_kayitci)
        throw std::logic_error("one ErisimOlaylari at a time");
    g_kayitci = this;
    QAccessible::installUpdateHandler(&ErisimOlaylari::kaydet);
    if (QPlatformAccessibility *a = platformErisimi())
        a->setActive(true);
    if (!QAccessible::isActive())
        throw std::runtime_error("accessibility could not be turned on");
}

ErisimOlaylari::~ErisimOlaylari()
{
    if (QPlatformAccessibility *a = platformErisimi())
        a->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    g_kayitci = nullptr;
}

int ErisimOlaylari::sayi(const QObject *object, QAccessible::Event type) const
{
    int n = 0;
    for (const Olay &o : m_olaylar)
        n += o.object == object && o.type == type;
    return n;
}

void ErisimOlaylari::temizle()
{
    m_olaylar.clear();
}

void ErisimOlaylari::kaydet(QAccessibleEvent *event)
{
    // Events about a child (a tab, a cell) are told by its child index; only the object's own
    // count here.
    if (g_kayitci && event->child() < 0)
        g_kayitci->m_olaylar.append({event->object(), event->type()});
}

} // namespace dorava::test
