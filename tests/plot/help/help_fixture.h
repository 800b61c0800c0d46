/*
 * Gives help tests a common base that replaces the process-wide settings they depend on, namely
 * the current directory, the screen size and the browser program, and puts them back after each
 * test.
 */
#pragma once

// Help tests run in a temporary current directory, because the help
// window keeps its history and bookmarks there, and close every window
// they opened.

#include "plot/help_pages.h"
#include "plot/help_window.h"
#include "tests/plot/plot_test_support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace didevod::test {

inline QString HelpDataDir()
{
    return QStringLiteral(DIDEVOD_TEST_DATA_DIR "/plot/help");
}

// The list is a snapshot of pointers it does not own, so a caller may delete the windows while
// looping over it.
inline QList<VHelpWindow*> OpenHelpWindows()
{
    QList<VHelpWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<VHelpWindow*>(widget)) {
            windows.append(window);
        }
    }
    return windows;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlotTestApplication();
        ASSERT_TRUE(workDir_.isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(workDir_.path());
        // A fixed screen size keeps the results independent of the machine's own display.
        SetPlotScreenSizeSource([] { return QSize(1280, 1024); });
    }

    void TearDown() override
    {
        // Windows go first, while the temporary directory is still current. That directory is
        // removed later, when workDir_ is destroyed, and by then the process has left it.
        for (VHelpWindow* window : OpenHelpWindows()) {
            delete window;
        }
        SetPlotScreenSizeSource(nullptr);
        SetPlotBrowserProgram(QString());
        QDir::setCurrent(previousDir_);
    }

    QString WorkPath(const QString& name) const { return workDir_.filePath(name); }

    QTemporaryDir workDir_;
    QString previousDir_;
};

}  // namespace didevod::test
