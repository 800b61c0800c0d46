// The viewer's window on a virtual X display, where its graphs draw with
// OpenGL: the window is made ready for them when it is made, so that the
// first graph it shows does not make the window again, which held the
// window's thread while OpenGL started.

#include "plot/graph_widget.h"
#include "tests/plot/plot_test_support.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/viewer_application.h"
#include "viewer/viewer_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

TEST(ViewerWindowGl, TheFirstGraphShownKeepsTheWindowsNativeWindow)
{
    PlotTestApplication();
    PrepareViewerApplication();
    const std::filesystem::path run = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(run.empty());
    ViewerWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WId shown = window.winId();
    ASSERT_TRUE(window.OpenRun(Q(run)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.CurrentGraph() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.CurrentGraph()));
    EXPECT_EQ(window.winId(), shown);
}

}  // namespace
}  // namespace didevod::test
