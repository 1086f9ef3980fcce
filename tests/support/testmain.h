#pragma once
// DORAVA_TEST_MAIN: like QTEST_MAIN, but runs the tests inside the client's own application
// class, so exceptions that escape event handlers reach the application's error report just as
// they do in the program, and with the program's Turkish numbers and dates ("1.441,40",
// "13.12.2026"), whatever the test machine's own settings are.

#include "ui/errorreport.h"

#include <QLocale>
#include <QtTest>

#define DORAVA_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        dorava::DoravaApplication app(argc, argv);                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));                           \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
