// The views kept for the viewer's entries: the most recently shown stay,
// as many as fit in a number of views and of bytes, the most recent always;
// the others are handed back least recently shown first, except those held
// back.

#include "viewer/recent_views.h"

#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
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
const auto kNoBytes = [](const QWidget*) { return std::size_t{0}; };
constexpr std::size_t kAnyBytes = std::numeric_limits<std::size_t>::max();

TEST(RecentViews, HandsBackTheLeastRecentlyShownBeyondThoseKept)
{
    RecentViews views({3, kAnyBytes});
    for (int i = 0; i < 5; ++i)
        views.Add(Item(i), View(i));
    EXPECT_EQ(views.Show(Item(1)), View(1)) << "shown again: now the most recent";
    EXPECT_EQ(views.Find(Item(0)), View(0));
    EXPECT_EQ(views.Show(Item(7)), nullptr);
    EXPECT_EQ(Indices(views.TakeStale(kNoneHeld, kNoBytes)), (std::vector<int>{0, 2}));
    EXPECT_EQ(views.Count(), 3u);
    EXPECT_EQ(views.Find(Item(0)), nullptr);
    EXPECT_TRUE(views.TakeStale(kNoneHeld, kNoBytes).empty()) << "no more than are kept";
    EXPECT_EQ(Indices(views.TakeAll()), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(views.Count(), 0u);
}

TEST(RecentViews, AViewHeldBackStaysBeyondThoseKept)
{
    RecentViews views({2, kAnyBytes});
    for (int i = 0; i < 4; ++i)
        views.Add(Item(i), View(i));
    const auto holdFirst = [](const QWidget* view) { return view == View(0); };
    EXPECT_EQ(Indices(views.TakeStale(holdFirst, kNoBytes)), (std::vector<int>{1}));
    EXPECT_EQ(views.Count(), 3u);
    EXPECT_EQ(Indices(views.TakeStale(kNoneHeld, kNoBytes)), (std::vector<int>{0}));
}

// Views that hold as many megabytes as their index says: the most recent
// are kept while they fit in the bytes kept, the most recent even alone
// beyond them; one held back counts among those kept.
TEST(RecentViews, KeepsTheMostRecentlyShownThatFitInTheBytesKept)
{
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    const auto megabytes = [](const QWidget* view) {
        return kMegabyte * ((reinterpret_cast<std::uintptr_t>(view) - 0x9000) / 16);
    };
    const struct {
        const char* what;
        std::vector<int> shown;  // in order: the megabytes each view holds
        std::size_t keptMegabytes;
        std::function<bool(const QWidget*)> mustStay;
        std::vector<int> stale;
        std::vector<int> kept;  // most recent first
    } cases[] = {
        {"small views: as many as are kept", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 300, kNoneHeld, {1, 2},
         {10, 9, 8, 7, 6, 5, 4, 3}},
        {"large views: as many as fit", {100, 120, 130, 140, 150}, 300, kNoneHeld, {100, 120, 130}, {150, 140}},
        {"an older small view goes with the large one before it", {20, 250, 30}, 260, kNoneHeld, {20, 250}, {30}},
        {"the view shown stays beyond the bytes", {100, 400}, 300, kNoneHeld, {100}, {400}},
        {"a view held back stays", {150, 100, 120}, 300, [](const QWidget* v) { return v == View(150); }, {},
         {120, 100, 150}},
        {"a view held back counts", {50, 60, 200, 120}, 300, [](const QWidget* v) { return v == View(200); },
         {50, 60}, {120, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecentViews views({8, c.keptMegabytes * kMegabyte});
        for (const int held : c.shown)
            views.Add(Item(held), View(held));
        EXPECT_EQ(Indices(views.TakeStale(c.mustStay, megabytes)), c.stale);
        EXPECT_EQ(Indices(views.TakeAll()), c.kept);
    }
}

}  // namespace
