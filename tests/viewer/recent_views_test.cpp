// The views kept for the viewer's entries: the most recently shown stay,
// the others are handed back least recently shown first, except those held
// back.

#include "viewer/recent_views.h"

#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Entries and views are only compared by address here: none is made.
QTreeWidgetItem* Item(int i)
{
    return reinterpret_cast<QTreeWidgetItem*>(std::uintptr_t(0x1000 + 16 * i));
}

QWidget* View(int i)
{
    return reinterpret_cast<QWidget*>(std::uintptr_t(0x9000 + 16 * i));
}

std::vector<int> Indices(const std::vector<RecentViews::Entry>& entries)
{
    std::vector<int> indices;
    for (const auto& [item, view] : entries) {
        EXPECT_EQ((reinterpret_cast<std::uintptr_t>(view) - 0x9000) / 16,
                  (reinterpret_cast<std::uintptr_t>(item) - 0x1000) / 16);
        indices.push_back(int((reinterpret_cast<std::uintptr_t>(item) - 0x1000) / 16));
    }
    return indices;
}

const auto kNoneHeld = [](const QWidget*) { return false; };

TEST(RecentViews, HandsBackTheLeastRecentlyShownBeyondThoseKept)
{
    RecentViews views(3);
    for (int i = 0; i < 5; ++i)
        views.Add(Item(i), View(i));
    EXPECT_EQ(views.Show(Item(1)), View(1)) << "shown again: now the most recent";
    EXPECT_EQ(views.Find(Item(0)), View(0));
    EXPECT_EQ(views.Show(Item(7)), nullptr);
    EXPECT_EQ(Indices(views.TakeStale(kNoneHeld)), (std::vector<int>{0, 2}));
    EXPECT_EQ(views.Count(), 3u);
    EXPECT_EQ(views.Find(Item(0)), nullptr);
    EXPECT_TRUE(views.TakeStale(kNoneHeld).empty()) << "no more than are kept";
    EXPECT_EQ(Indices(views.TakeAll()), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(views.Count(), 0u);
}

TEST(RecentViews, AViewHeldBackStaysBeyondThoseKept)
{
    RecentViews views(2);
    for (int i = 0; i < 4; ++i)
        views.Add(Item(i), View(i));
    const auto holdFirst = [](const QWidget* view) { return view == View(0); };
    EXPECT_EQ(Indices(views.TakeStale(holdFirst)), (std::vector<int>{1}));
    EXPECT_EQ(views.Count(), 3u);
    EXPECT_EQ(Indices(views.TakeStale(kNoneHeld)), (std::vector<int>{0}));
}

}  // namespace
