#pragma once
// DORAVA_TEST_MAIN: like QTEST_MAIN, but runs the tests inside the client's own application
// class, so exceptions that escape event handlers reach the application's error report just as
// they do in the program.

#include "session/errorreport.h"

#include <QtTest>

#define DORAVA_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        dorava::DoravaApplication app(argc, argv);                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
