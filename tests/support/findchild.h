#pragma once
// Finding a window's controls by their object names, as the tests of real windows do. A name
// that is not there fails the test at once (QtTest reports the exception) instead of letting it
// go on with a null pointer.

#include <QObject>
#include <QString>

#include <stdexcept>

namespace dorava::test {

template <class T = QWidget> T *bul(const QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no child named ") + name);
    return found;
}

} // namespace dorava::test
