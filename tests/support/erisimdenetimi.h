#pragma once
// Windows as a screen reader sees them, through Qt's own accessibility API (no desktop bus): the
// name and description of a control, a walk over a whole window that lists what is shown but
// could not be named, and a recorder of what Qt tells assistive technology.
//
//     QStringList adsiz = adsizKontroller(&window);
//     QVERIFY2(adsiz.isEmpty(), qPrintable(adsiz.join('\n') + '\n' + erisimAgaci(&window)));
//     QCOMPARE(okunanAd(bul(&window, "kullanicilbl")), QStringLiteral("DEMO"));
//
//     ErisimOlaylari olaylar;               // before the change
//     ticker.Items().Add()->SetText("...");
//     QTRY_COMPARE(olaylar.sayi(&ticker, QAccessible::NameChanged), 1);

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace dorava::test {

// What a screen reader reads for `object`: its accessible name, description and role. An object
// without an accessible interface fails the test at once.
QString okunanAd(QObject *object);
QString okunanAciklama(QObject *object);
QAccessible::Role okunanRol(QObject *object);

// Every control that `root` shows (visible, not hidden by an ancestor) whose accessible name is
// empty, one line each: role, object name and class, and where it sits. Empty when a screen
// reader can name everything. Not counted as unnamed: a label that shows nothing, an empty
// cell, a footer without summaries, scroll bars and separators, and containers whose children
// carry the names. The inside
// of an embedded web page is the web site's and is not walked. Of a table only its first rows
// are walked.
QStringList adsizKontroller(QWidget *root);

// The accessible tree under `root` as indented text (role, name, object name), for failure
// messages.
QString erisimAgaci(QWidget *root);

// Turns Qt's accessibility on for the test process, as a running screen reader does, and records
// the events Qt sends it from then on. One at a time; accessibility is off again when it goes.
class ErisimOlaylari {
public:
    ErisimOlaylari();
    ~ErisimOlaylari();
    ErisimOlaylari(const ErisimOlaylari &) = delete;
    ErisimOlaylari &operator=(const ErisimOlaylari &) = delete;

    // Events of `type` about `object` (the object itself, not its children) so far.
    int sayi(const QObject *object, QAccessible::Event type) const;
    void temizle();

private:
    struct Olay {
        const QObject *object;
        QAccessible::Event type;
    };
    static void kaydet(QAccessibleEvent *event);
    QList<Olay> m_olaylar;
};

} // namespace dorava::test
