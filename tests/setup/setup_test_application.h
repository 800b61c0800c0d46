#pragma once

#include <QApplication>

namespace didevod::test {

// The one QApplication of the setup test executable (offscreen platform).
inline QApplication& SetupTestApplication()
{
    static int argc = 1;
    static char name[] = "setup_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace didevod::test
