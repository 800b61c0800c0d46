// The set-up window opens at its usual place and size where the screen's
// free area holds it, frame included, and otherwise wholly within that area.

#include "app/main_window_placement.h"

#include <gtest/gtest.h>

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

}  // namespace
