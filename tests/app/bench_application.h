#pragma once

#include <QApplication>
#include <QByteArray>

namespace didevod::test {

// The one application of the app benchmark executable: widgets on the
// offscreen platform unless another is chosen.
inline QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "app_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        return new QApplication(argc, argv);
    }();
    return *application;
}

}  // namespace didevod::test
