#pragma once
// How a window names its controls for assistive technology (a screen reader such as Orca reads
// them over AT-SPI, Windows tools over UI Automation). Qt hands those tools a role, a name, a
// description and the text of each control; it never hands them the object name, so a control
// whose only name is its object name is a blank to a screen reader.
//
// Every window uses these few calls, so the rules are the same everywhere:
//
//     girdiyiAdlandir(adi, adiEtiketi);                 // an input: by its visible caption
//     degerEtiketiYap(kullanicilbl, "Kullanıcı");       // a value: read with its caption
//     simgeyiAdlandir(durumSimgesi, "Stok mevcut");     // a picture: by what it means
//     mesgulGostergesiniAdlandir(gif, "Stok aranıyor"); // a busy indicator: the work it waits for
//     gridiAdlandir(grid, "Sepet");                     // a grid: the title of its tab or window
//     kisayolAta(dugme, QKeySequence(Qt::Key_F10));     // a button's key, shown in its tooltip
//
// What needs no call: a button with text and a check box are read by their text, a window by its
// title, a label by its text, a grid's cells by their text (value-list pictures by their
// description), its footer by its counts and sums. Do not give those an accessible name of their
// own: a fixed name hides the text when it changes ("Giriş" becoming "Bağlanıyor...").

#include <QString>

class QAbstractButton;
class QKeySequence;
class QLabel;
class QWidget;

namespace dorava {

class BusyIndicator;
class DataGrid;

// A caption as a spoken name: without the "&" of its shortcut, a trailing ":" and the blanks
// around it (" Kullanıcı Adı:" -> "Kullanıcı Adı").
QString erisimAdi(const QString &caption);

// An input named by the caption label in front of it. The label becomes the input's buddy: the
// screen reader hears the caption with the input ("labelled by"), a click on the label focuses
// the input, and an "&" in the caption gives the Alt shortcut to it.
void girdiyiAdlandir(QWidget *input, QLabel *caption);
// An input whose caption is not a label of its own (a placeholder, a column caption).
void girdiyiAdlandir(QWidget *input, const QString &caption);

// A label that shows a value (the user, the account, a total) next to a fixed caption. The value
// stays the label's accessible name, so it is read and kept current by the label itself whenever
// its text changes; the caption becomes its description, and, when `captionLabel` is given, the
// label that names it. An empty value shows nothing and is read as nothing.
void degerEtiketiYap(QLabel *value, const QString &caption, QLabel *captionLabel = nullptr);

// A picture, or a button that shows only an icon, named by what it means ("Stok mevcut",
// "Temizle"). Sighted users get the same words as its tooltip, unless it has one already.
void simgeyiAdlandir(QWidget *icon, const QString &meaning);

// A busy indicator named by a Turkish word for the work it waits for ("Stok aranıyor"); it
// reports itself busy while it spins.
void mesgulGostergesiniAdlandir(BusyIndicator *indicator, const QString &work);

// A grid named by the title of its tab or window: the grid and the table inside it, which is
// what takes the focus and what a screen reader announces.
void gridiAdlandir(DataGrid *grid, const QString &title);

// Gives a button a key and shows the key in its tooltip ("Menü (F10)"), so the key can be found
// without a manual.
void kisayolAta(QAbstractButton *button, const QKeySequence &key);

} // namespace dorava
