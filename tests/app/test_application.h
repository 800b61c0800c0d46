#pragma once

#include <QApplication>

namespace didevod::test {

// The one QApplication of the app test executable (offscreen platform).
inline QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace didevod::test
