// The set-up window opens at its usual place and size where the screen's
// free area holds it, frame included, and otherwise wholly within that area.

#include "app/main_window_placement.h"
#include "app/main_window_primary_widget_impl.h"
#include "setup/page_navigation.h"
#include "setup/setup_page.h"
#include "tests/app/page_visits.h"
#include "tests/app/shell_support.h"
#include "tests/app/widget_reach.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace didevod::test {
namespace {

TEST(ShellMainWindowPlacement, TheWindowAndItsFrameLieWithinTheFreeArea)
{
    const QMargins titled(4, 24, 4, 4);
    const struct {
        const char* name;
        QRect available;
        QMargins frame;
        QRect client;
    } cases[] = {
        {"a large screen keeps the usual place and size", {0, 0, 1920, 1080}, titled, {80, 80, 800, 600}},
        {"an 800 x 600 desktop without frames", {0, 0, 800, 600}, {}, {0, 0, 800, 600}},
        {"an 800 x 600 desktop with frames", {0, 0, 800, 600}, titled, {4, 24, 792, 572}},
        {"an 800 x 600 desktop with a panel below", {0, 0, 800, 572}, titled, {4, 24, 792, 544}},
        {"a panel above", {0, 30, 800, 570}, titled, {4, 54, 792, 542}},
        {"room for the size, not at the usual place", {0, 0, 850, 650}, titled, {46, 46, 800, 600}},
        {"a second screen to the right", {1920, 0, 1024, 768}, titled, {1924, 80, 800, 600}},
        {"a screen left of and above the first", {-1024, -768, 1024, 768}, titled, {-804, -604, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect client = MainWindowGeometry(c.available, c.frame);
        EXPECT_EQ(client, c.client);
        EXPECT_TRUE(c.available.contains(client.marginsAdded(c.frame)));
    }
}

// The window with the application's pages, shown on the test screen, takes
// the geometry its placement gives for the frames window managers put round
// it on an 800 x 600 desktop, and above a panel: it can be made that small,
// and every control of every page is still within reach, the page host
// scrolling within the window. At its usual size of 800 x 600 the page host
// is shown whole.
TEST(ShellMainWindowPlacement, TheShownWindowAndItsFrameFitAnEightHundredBySixHundredDesktop)
{
    TempDir workspaceDir;
    ShellWindow shell(CopyExample(workspaceDir.path(), "exodus_rz.spw"), ShellPages::ApplicationReadingFiles);
    TSMainWindow& window = *shell.window;
    auto* hostArea = window.findChild<QScrollArea*>(QStringLiteral("page host scroll area"));

    const QMargins twmFrame(2, 27, 2, 2);  // as measured on an 800 x 600 X server
    const struct {
        const char* name;
        QRect desktop;
        QMargins frame;
    } cases[] = {
        {"a thin frame with a title bar", {0, 0, 800, 600}, twmFrame},
        {"a wider frame above a panel", {0, 0, 800, 572}, {4, 30, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window.screen()->availableGeometry().contains(c.desktop));
        const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
        EXPECT_LE(least.width() + c.frame.left() + c.frame.right(), c.desktop.width());
        EXPECT_LE(least.height() + c.frame.top() + c.frame.bottom(), c.desktop.height());
        const QRect wanted = MainWindowGeometry(c.desktop, c.frame);
        window.setGeometry(wanted);
        QApplication::processEvents();
        EXPECT_EQ(window.geometry(), wanted);
        EXPECT_TRUE(c.desktop.contains(window.geometry().marginsAdded(c.frame)));

        for (int i = 0; i < kSetupPageCount; ++i) {
            const SetupPageId id = PageAt(i);
            Visit(shell.Host(), id);
            QApplication::processEvents();
            if (shell.Host().CurrentPage() != window.GetPage(id))
                continue;  // not a page of this workspace
            SCOPED_TRACE(window.GetPage(id)->PageWidget()->objectName().toStdString());
            const std::vector<std::string> problems = UnreachableControls(window, shell.Host(), hostArea);
            EXPECT_TRUE(problems.empty()) << JoinedProblems(problems);
        }
    }

    window.setGeometry(80, 80, 800, 600);
    QApplication::processEvents();
    ASSERT_NE(hostArea, nullptr);
    EXPECT_EQ(hostArea->verticalScrollBar()->maximum(), 0) << "the usual size shows the page host whole";
    EXPECT_EQ(hostArea->horizontalScrollBar()->maximum(), 0) << "the usual size shows the page host whole";
}

}  // namespace
}  // namespace didevod::test
