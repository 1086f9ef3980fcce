#pragma once
// The program's one message path. MesajGoster: the modal message dialog, with Turkish captions
// and buttons, a system sound per type and a chosen default button; StandartMesaj: the
// toolkit's standard box for the few places that show it; the error report (errorreport.h) goes
// the same way. One test seam, setMesajYanitlayici, takes the place of every one of their
// dialogs.

#include <QList>
#include <QString>

#include <functional>

class QFont;
class QMessageBox;
class QWidget;

namespace dorava {

// Dialog types; the values are those callers pass.
enum MesajTipi { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Buttons; the values are those of the default-button argument.
enum MesajDugmesi {
    mbYes = 0,
    mbNo = 1,
    mbOK = 2,
    mbCancel = 3,
    mbAbort = 4,
    mbRetry = 5,
    mbIgnore = 6,
    mbAll = 7,
    mbNoToAll = 8,
    mbYesToAll = 9,
    mbHelp = 10,
    mbClose = 11,
};

// Modal results, with the toolkit's usual values.
enum ModalSonuc {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// Shows `mesaj` modally, centred on the screen, and returns the modal result of the pressed
// button. A type outside 0..3 keeps the toolkit's caption and makes no sound; a default button
// that is not among `dugmeler` changes nothing.
int MesajGoster(const QString &mesaj, int tip, const QList<MesajDugmesi> &dugmeler, int varsayilan);

// The toolkit's standard message box over `owner` (warning: caption "Uyarı" and the warning
// icon; otherwise plain: the program's name as caption, no icon), one "Tamam" button, the
// message font, no sound of its own. For the few places that show the standard box rather
// than MesajGoster.
void StandartMesaj(QWidget *owner, const QString &mesaj, bool uyari);

// Names the picture of a message box by the kind of message it marks ("Hata", "Soru"): a screen
// reader reads the box's title and text by themselves, but a picture only by a name.
void mesajSimgesiniAdlandir(QMessageBox &box, const QString &kind);

// The font of message texts (the main window sets its size to 15 at start-up, for every message
// box of the application).
QFont mesajFontu();
void setMesajFontuBoyutu(int pointSize);

// One message as the user is shown it, handed to the test seam.
struct GosterilenMesaj {
    enum class Kutu { MesajGoster, StandartMesaj, HataRaporu };
    Kutu kutu = Kutu::MesajGoster;
    QString baslik; // the caption ("Uyarı", "Hata", "Soru", ...)
    QString metin;
    int tip = -1;                 // MesajGoster's type; -1 for the other boxes
    QList<MesajDugmesi> dugmeler; // the buttons offered ({mbOK} for the other boxes)
    int varsayilan = mbOK;        // the default button
};

// The message path's one test seam. While an answerer is set no dialog opens: every message,
// question and error report is handed to it, and what it returns is the modal result the caller
// gets (mrOk, mrYes, ...), as if that button had been pressed. The sound of a message still
// plays. An empty function brings the dialogs back. Returns the answerer that was set before.
using MesajYanitlayici = std::function<int(const GosterilenMesaj &)>;
MesajYanitlayici setMesajYanitlayici(MesajYanitlayici yanitlayici);

// The modal result a button gives when pressed.
ModalSonuc dugmeSonucu(MesajDugmesi dugme);

// For the error report (errorreport.cpp): the answerer in place, or an empty function.
const MesajYanitlayici &mesajYanitlayici();

// Object names of the dialog's parts, for tests and assistive tools.
inline constexpr const char *kMesajDialogName = "MesajGoster";

} // namespace dorava
