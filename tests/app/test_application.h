#pragma once

#include "tests/support/qt_pooled_threads.h"

#include <QApplication>
#include <QByteArray>

namespace didevod::test {

// The one QApplication of a test executable (offscreen platform).
inline QApplication& TestApplication()
{
    // One executable may use both helpers: the application made first serves.
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        auto* made = new QApplication(argc, argv);
        IgnoreQtPooledThreads();
        return made;
    }();
    return *application;
}

// The same for executables that run outside CTest (the benchmarks): on the
// offscreen platform unless another is chosen.
inline QApplication& OffscreenTestApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    return TestApplication();
}

}  // namespace didevod::test
