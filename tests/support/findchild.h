#pragma once
// Finding a window's controls by their object names, as the tests of real windows do. A name
// that is not there fails the test at once (QtTest reports the exception) instead of letting it
// go on with a null pointer.

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>

namespace dorava::test {

template <class T = QWidget> T *bul(const QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no child named ") + name);
    return found;
}

// The option of the button group named `grup` whose text is `metin` (a radio group's choice).
template <class T = QAbstractButton> T *secenek(const QObject *root, const char *grup,
                                                const QString &metin)
{
    for (T *b : bul(root, grup)->template findChildren<T *>()) {
        if (b->text() == metin)
            return b;
    }
    throw std::runtime_error(std::string("no option ") + metin.toStdString() + " in " + grup);
}

} // namespace dorava::test
