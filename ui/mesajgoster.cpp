#include "ui/mesajgoster.h"

#include "platform/platform.h"
#include "session/settings.h"
#include "ui/pencere.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace dorava {

namespace {

int g_fontSize = 0; // 0: the application's font size

MesajYanitlayici &yanitlayici()
{
    static MesajYanitlayici y;
    return y;
}

struct ButtonInfo {
    MesajDugmesi kind;
    QMessageBox::StandardButton standard;
    const char *caption; // nullptr: the toolkit's own caption stays
    const char *name;
    ModalSonuc result;
};

// Qt has no "All" standard button; it is added as a custom button with the toolkit's caption.
constexpr ButtonInfo kButtons[] = {
    {mbYes, QMessageBox::Yes, "Evet", "mbYes", mrYes},
    {mbNo, QMessageBox::No, "Hayır", "mbNo", mrNo},
    {mbOK, QMessageBox::Ok, "Tamam", "mbOK", mrOk},
    {mbCancel, QMessageBox::Cancel, "Vazgeç", "mbCancel", mrCancel},
    {mbAbort, QMessageBox::Abort, "İptal", "mbAbort", mrAbort},
    {mbRetry, QMessageBox::Retry, "Tekrar", "mbRetry", mrRetry},
    {mbIgnore, QMessageBox::Ignore, "Atla", "mbIgnore", mrIgnore},
    {mbAll, QMessageBox::NoButton, nullptr, "mbAll", mrAll},
    {mbNoToAll, QMessageBox::NoToAll, "Tümüne Hayır", "mbNoToAll", mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, "Tümüne Evet", "mbYesToAll", mrYesToAll},
    {mbHelp, QMessageBox::Help, "Yardım", "mbHelp", mrHelp},
    {mbClose, QMessageBox::Close, nullptr, "mbClose", mrClose},
};

struct TypeInfo {
    const char *caption;
    SystemSound sound;
    QMessageBox::Icon icon;
};

constexpr TypeInfo kTypes[] = {
    {"Uyarı", SystemSound::Warning, QMessageBox::Warning},
    {"Hata", SystemSound::Error, QMessageBox::Critical},
    {"Bilgi", SystemSound::Information, QMessageBox::Information},
    {"Soru", SystemSound::Question, QMessageBox::Question},
};

} // namespace

MesajYanitlayici setMesajYanitlayici(MesajYanitlayici y)
{
    return std::exchange(yanitlayici(), std::move(y));
}

const MesajYanitlayici &mesajYanitlayici()
{
    return yanitlayici();
}

ModalSonuc dugmeSonucu(MesajDugmesi dugme)
{
    for (const ButtonInfo &info : kButtons)
        if (info.kind == dugme)
            return info.result;
    return mrNone;
}

void mesajSimgesiniAdlandir(QMessageBox &box, const QString &kind)
{
    // The toolkit shows the picture in a label of its own; every other label of the box is text.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text().isEmpty() && label->accessibleName().isEmpty())
            label->setAccessibleName(kind);
    }
}

QFont mesajFontu()
{
    QFont f = QApplication::font();
    if (g_fontSize > 0)
        f.setPointSize(g_fontSize);
    return f;
}

void setMesajFontuBoyutu(int pointSize)
{
    g_fontSize = pointSize;
    // Every message box takes its font from here: MesajGoster, the standard boxes, the error
    // report and the toolkit's own questions alike.
    QApplication::setFont(mesajFontu(), "QMessageBox");
}

int MesajGoster(const QString &mesaj, int tip, const QList<MesajDugmesi> &dugmeler, int varsayilan)
{
    const bool knownType = tip >= 0 && tip <= 3;
    if (yanitlayici()) {
        if (knownType)
            platform().playSound(kTypes[tip].sound);
        GosterilenMesaj m;
        m.kutu = GosterilenMesaj::Kutu::MesajGoster;
        m.baslik = knownType ? QString::fromUtf8(kTypes[tip].caption) : kProgramAdi;
        m.metin = mesaj;
        m.tip = tip;
        m.dugmeler = dugmeler;
        m.varsayilan = varsayilan;
        return yanitlayici()(m);
    }

    QMessageBox box;
    box.setObjectName(QString::fromLatin1(kMesajDialogName));
    // Messages carry texts from the server too: shown as they are written, never as markup
    // (a rich text could load local files or show links the server never meant).
    box.setTextFormat(Qt::PlainText);
    box.setText(mesaj);
    box.setFont(mesajFontu());

    if (knownType) {
        const TypeInfo &t = kTypes[tip];
        box.setWindowTitle(QString::fromUtf8(t.caption));
        box.setIcon(t.icon);
        mesajSimgesiniAdlandir(box, box.windowTitle());
    } else {
        box.setWindowTitle(kProgramAdi);
    }

    QHash<QAbstractButton *, ModalSonuc> results;
    QAbstractButton *defaultButton = nullptr;
    for (const ButtonInfo &info : kButtons) {
        if (!dugmeler.contains(info.kind))
            continue;
        QAbstractButton *b = nullptr;
        if (info.standard != QMessageBox::NoButton)
            b = box.addButton(info.standard);
        else
            b = box.addButton(QStringLiteral("All"), QMessageBox::AcceptRole);
        if (info.caption)
            b->setText(QString::fromUtf8(info.caption));
        b->setObjectName(QString::fromLatin1(info.name));
        results.insert(b, info.result);
        if (int(info.kind) == varsayilan)
            defaultButton = b;
    }
    if (auto *push = qobject_cast<QPushButton *>(defaultButton)) {
        box.setDefaultButton(push);
        push->setFocus();
    }

    // Centre on the screen, as the dialog has no owner window.
    box.adjustSize();
    ekranOrtasinaAl(&box);

    if (knownType)
        platform().playSound(kTypes[tip].sound);

    box.exec();
    return results.value(box.clickedButton(), mrNone);
}

void StandartMesaj(QWidget *owner, const QString &mesaj, bool uyari)
{
    if (yanitlayici()) {
        GosterilenMesaj m;
        m.kutu = GosterilenMesaj::Kutu::StandartMesaj;
        m.baslik = uyari ? QStringLiteral("Uyarı") : kProgramAdi;
        m.metin = mesaj;
        m.dugmeler = {mbOK};
        yanitlayici()(m);
        return;
    }
    QMessageBox box(uyari ? QMessageBox::Warning : QMessageBox::NoIcon,
                    uyari ? QStringLiteral("Uyarı") : kProgramAdi, mesaj, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("StandartMesaj"));
    box.setFont(mesajFontu());
    if (uyari)
        mesajSimgesiniAdlandir(box, QStringLiteral("Uyarı"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}

} // namespace dorava
