// A new window, such as a line-out window, opens beside the window it
// belongs to and wholly on that window's screen.

#include "plot/on_screen_placement.h"
#include "tests/plot/plot_test_support.h"

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Expected rectangles are built from the screen's free area, so the cases hold on whatever screen
// of at least 400 by 300 runs them.
TEST(OnScreenPlacement, ANewWindowOpensBesideItsOwnerWhollyOnTheScreen)
{
    // Qt needs an application object before the first QWidget, so this call stays ahead of the
    // owner.
    didevod::test::PlotTestApplication();
    QWidget owner;
    const QRect area = owner.screen()->availableGeometry();
    ASSERT_GE(area.width(), 400);
    ASSERT_GE(area.height(), 300);
    const struct {
        const char* name;
        QRect ownerGeometry;
        QSize windowSize;
        // QRect's right and bottom edges are the last pixel inside it, hence the odd offsets: a
        // window 150 wide that ends on the right edge starts 149 before it. There it overlaps its
        // owner, as shifting left wins over staying beside. At the bottom only the height gives
        // way: x stays 100 past the owner's left, and y rises to 119 above the last row.
        QRect expected;
    } cases[] = {
        {"room to the right", {area.topLeft() + QPoint(10, 20), QSize(100, 80)}, {150, 120},
         {area.topLeft() + QPoint(110, 20), QSize(150, 120)}},
        {"owner at the right edge", {area.topRight() + QPoint(-99, 0), QSize(100, 80)}, {150, 120},
         {area.topRight() + QPoint(-149, 0), QSize(150, 120)}},
        {"owner at the bottom", {area.bottomLeft() + QPoint(0, -49), QSize(100, 50)}, {150, 120},
         {area.bottomLeft() + QPoint(100, -119), QSize(150, 120)}},
        {"larger than the screen", {area.topLeft(), QSize(100, 80)}, area.size() + QSize(300, 200), area},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner.setGeometry(c.ownerGeometry);
        QWidget window;
        window.resize(c.windowSize);
        PlaceBesideOnScreen(window, owner);
        EXPECT_EQ(window.geometry(), c.expected);
        EXPECT_TRUE(area.contains(window.geometry()));
    }
}

TEST(OnScreenPlacement, AWindowIsKeptWhollyOnTheFreeAreaOfItsScreen)
{
    didevod::test::PlotTestApplication();
    QWidget probe;
    const QRect area = probe.screen()->availableGeometry();
    const struct {
        const char* name;
        QRect geometry;
        // A window that fits is moved and keeps its size; one that does not fit is also cut. In
        // the last case the height loses its extra 45 and y goes from 10 to 0, while x stays at 10
        // because the width fits.
        QRect expected;
    } cases[] = {
        {"inside stays", {area.topLeft() + QPoint(20, 30), QSize(200, 150)},
         {area.topLeft() + QPoint(20, 30), QSize(200, 150)}},
        {"below and right of the area", {area.bottomRight() - QPoint(50, 40), QSize(200, 150)},
         {area.bottomRight() - QPoint(199, 149), QSize(200, 150)}},
        {"above and left of the area", {area.topLeft() - QPoint(60, 70), QSize(200, 150)},
         {area.topLeft(), QSize(200, 150)}},
        {"taller than the area", {area.topLeft() + QPoint(10, 10), QSize(200, area.height() + 45)},
         {area.topLeft() + QPoint(10, 0), QSize(200, area.height())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(c.geometry);
        KeepOnScreen(window, nullptr);
        EXPECT_EQ(window.geometry(), c.expected);
    }
}

}  // namespace
