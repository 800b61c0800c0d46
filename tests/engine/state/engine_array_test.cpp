/*
 * Checks the storage layer itself: element order and bounds, release and reallocation, overflow
 * and refused storage, zero fills, views, text arrays and the stops on bad access. Arrays are
 * driven directly through allocate, fill and release, with a failure hook installed only where a
 * test must count or refuse requests. Views are tested against the array they follow, by changing
 * that array and then reading through the view. The checked-access tests come last and run only in
 * builds with bounds checks.
 */
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_array.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

int storage_requests = 0;
// Returning false refuses nothing; this hook only counts how often storage is asked for.
bool count_storage_requests(std::string_view) {
    ++storage_requests;
    return false;
}

// Removes the hook when the scope ends, including when a failed ASSERT returns early. It resets
// the hook to null and not to an earlier one, so guards must not be nested.
class HookGuard {
public:
    explicit HookGuard(engine_allocation_failure_hook hook) { set_engine_allocation_failure_hook(hook); }
    ~HookGuard() { set_engine_allocation_failure_hook(nullptr); }
};

std::size_t page_bytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The pages holding `array`'s elements that the process has in memory.
std::int64_t resident_pages(const engine_array<double, 1>& array) {
    // mincore needs a page-aligned start, so the first address is rounded down and the page count
    // up. With 4096-byte pages, 1024 doubles at address 4112 end at 12304: the start becomes 4096
    // and (12304 - 4096 + 4095) / 4096 gives 3 pages.
    const std::uintptr_t page = page_bytes();
    const auto first = reinterpret_cast<std::uintptr_t>(array.data()) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(array.data() + array.size());
    std::vector<unsigned char> in_memory((end - first + page - 1) / page);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(first), end - first, in_memory.data()), 0);
    // Only the lowest bit of each byte says whether the page is in memory; the others must be
    // masked off.
    return std::count_if(in_memory.begin(), in_memory.end(), [](unsigned char p) { return (p & 1) != 0; });
}

// For extents 2, 3, 4, 5 the steps per index are 1, 2, 6 and 24. Element (2,1,3,2) thus lies at 1
// + 0 + 2 * 6 + 24 = 37, and the last one at 119.
TEST(EngineArray, StoresFirstIndexFastest) {
    engine_array<double, 4> array;
    ASSERT_TRUE(array.allocate("layout", 2, 3, 4, 5));
    struct Case {
        int i1, i2, i3, i4;
        std::ptrdiff_t offset;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0},  {2, 1, 1, 1, 1},  {1, 2, 1, 1, 2},   {1, 3, 1, 1, 4},
        {1, 1, 2, 1, 6},  {1, 1, 1, 2, 24}, {2, 3, 4, 5, 119}, {2, 1, 3, 2, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i1 << "," << c.i2 << "," << c.i3 << "," << c.i4);
        EXPECT_EQ(array.offset_of(c.i1, c.i2, c.i3, c.i4), c.offset);
        // Compares real addresses as well, so that offset_of and element access can't drift apart.
        EXPECT_EQ(&array(c.i1, c.i2, c.i3, c.i4) - array.data(), c.offset);
    }
    EXPECT_EQ(array.size(), 120);
}

TEST(EngineArray, HonoursExplicitLowerBounds) {
    engine_array<std::int32_t, 2> array;
    // The second list holds extents, not upper bounds: 3 from 0 gives 0..2, and 2 from -1 gives
    // -1..0. Element (2,0) lies at 2 + 1 * 3 = 5.
    ASSERT_TRUE(array.allocate_bounds("shifted", {0, -1}, {3, 2}));
    EXPECT_EQ(array.lower_bound(1), 0);
    EXPECT_EQ(array.upper_bound(1), 2);
    EXPECT_EQ(array.lower_bound(2), -1);
    EXPECT_EQ(array.upper_bound(2), 0);
    EXPECT_EQ(array.offset_of(0, -1), 0);
    EXPECT_EQ(array.offset_of(2, -1), 2);
    EXPECT_EQ(array.offset_of(0, 0), 3);
    EXPECT_EQ(array.offset_of(2, 0), 5);
}

TEST(EngineArray, NegativeCountsGiveAnAllocatedEmptyDimension) {
    engine_array<double, 2> array;
    ASSERT_TRUE(array.allocate("empty", 4, -5));
    EXPECT_TRUE(array.allocated());
    EXPECT_EQ(array.extent(1), 4);
    EXPECT_EQ(array.extent(2), 0);
    EXPECT_EQ(array.size(), 0);
    // Equal iterators make a range loop over an empty array do nothing.
    EXPECT_EQ(array.begin(), array.end());
}

TEST(EngineArray, ReleaseIsSafeInEveryState) {
    engine_array<float, 1> array;
    // Releasing is allowed before the first allocation and again after a release, and the array
    // can be allocated afterwards.
    array.release();  // never allocated
    EXPECT_FALSE(array.allocated());
    ASSERT_TRUE(array.allocate("cycled", 3));
    array.release();
    array.release();
    EXPECT_FALSE(array.allocated());
    EXPECT_EQ(array.size(), 0);
    ASSERT_TRUE(array.allocate("cycled", 2));
    EXPECT_EQ(array.extent(1), 2);
}

TEST(EngineArray, OverflowingSizeFailsBeforeAnyStorageIsRequested) {
    const HookGuard guard(count_storage_requests);
    struct Case {
        std::int32_t n1, n2, n3;
    };
    // 8-byte elements: 2e9 * 2e9 * 8 and 2^31-1 cubed both exceed 2^63.
    const Case cases[] = {{2000000000, 2000000000, 1}, {2147483647, 2147483647, 2147483647}};
    for (const Case& c : cases) {
        storage_requests = 0;
        engine_array<double, 3> array;
        EXPECT_FALSE(array.allocate("huge", c.n1, c.n2, c.n3));
        EXPECT_EQ(storage_requests, 0);
        EXPECT_FALSE(array.allocated());
        EXPECT_EQ(array.size(), 0);
    }
}

TEST(EngineArray, RefusedStorageLeavesTheArrayReusable) {
    const HookGuard guard([](std::string_view name) { return name == "refused"; });
    engine_array<double, 1> array;
    ASSERT_TRUE(array.allocate("kept", 4));
    // A refused request also gives up the storage the array held before: the four elements from
    // "kept" are gone, not kept as a fallback.
    EXPECT_FALSE(array.allocate("refused", 4));
    EXPECT_FALSE(array.allocated());
    array.release();
    ASSERT_TRUE(array.allocate("kept", 2));
    EXPECT_EQ(array.extent(1), 2);
}

// Zero fills take storage that comes zeroed; memory just released by the
// same array, with other values in it, must read as zeros all the same, and
// a negative zero is a value of its own.
TEST(EngineArray, AllocateFilledGivesEveryElementTheValue) {
    engine_array<double, 2> array;
    for (double fill : {7.5, 0.0, -0.0, 0.0}) {
        SCOPED_TRACE(fill);
        ASSERT_TRUE(array.allocate_filled("filled", fill, 300, 400));
        for (double value : array) {
            ASSERT_EQ(value, fill);
            // -0.0 == 0.0 is true, so only the sign bit tells the two zero fills apart.
            ASSERT_EQ(std::signbit(value), std::signbit(fill));
        }
        // Dirties the memory so that the next round fails if it reuses the block without clearing
        // it.
        for (double& value : array) value = 3.0;
    }
    engine_array<std::int32_t, 1> small;
    ASSERT_TRUE(small.allocate_filled("small", -9, 0));
    EXPECT_EQ(small.size(), 0);
    ASSERT_TRUE(small.allocate_filled("small", -9, 5));
    for (std::int32_t value : small) EXPECT_EQ(value, -9);
}

// A large zero fill writes none of the array's pages: they come zeroed and
// are touched where the array's user writes, as many as it writes. Arrays of
// its size filled, written and released before it must not change that (the
// heap would hand their blocks back, to be cleared whole).
TEST(EngineArray, ALargeZeroFillTouchesOnlyThePagesItsUserWrites) {
    const auto page_values = static_cast<std::int32_t>(page_bytes() / sizeof(double));
    constexpr std::int32_t values = 2 * 1024 * 1024;  // 16 MB
    constexpr std::int32_t written_every = 10;        // pages
    // Rounds up to count the writes made by the loop below. With 4096-byte pages a page holds 512
    // values and the step is 5120, so 2097152 / 5120 = 409.6 gives 410 pages.
    const std::int64_t pages_written = (values + page_values * written_every - 1) / (page_values * written_every);
    engine_array<double, 1> array;
    // From the second round on, the array still holds a written block of the same size when the
    // zero fill is requested.
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(array.allocate_filled("zeroed", 0.0, values));
        EXPECT_LE(resident_pages(array), 1) << "the storage's own first page, which it opens";
        for (std::int32_t i = 1; i <= values; i += page_values * written_every) array(i) = 1.0;
        // Must be measured before the count below, which reads every element and could itself
        // bring pages into memory.
        EXPECT_LE(resident_pages(array), pages_written + 2);
        EXPECT_EQ(std::count(array.begin(), array.end(), 0.0), values - pages_written);
    }
}

TEST(EngineArrayView, FollowsItsTargetThroughReallocation) {
    engine_array<double, 2> target;
    engine_array_view<double, 2> view("view");
    ASSERT_TRUE(target.allocate("target", 2, 2));
    target.fill(1.0);
    view.associate(target);
    EXPECT_EQ(view(2, 2), 1.0);

    // The view is not associated again after this call. It has to pick up the new extents and
    // address from the array, so a view that copied them at association would fail here.
    ASSERT_TRUE(target.allocate("target", 5, 3));
    target.fill(7.0);
    target(5, 3) = 42.0;
    EXPECT_EQ(view.extent(1), 5);
    EXPECT_EQ(view.extent(2), 3);
    EXPECT_EQ(view(1, 1), 7.0);
    EXPECT_EQ(view(5, 3), 42.0);
    EXPECT_EQ(view.data(), target.data());

    view(4, 2) = -3.0;
    EXPECT_EQ(target(4, 2), -3.0);

    engine_array_view<double, 2> second("second");
    // Associating with a view binds to that view's target, so the second view follows the array
    // directly.
    second.associate(view);
    ASSERT_TRUE(target.allocate("target", 1, 1));
    target(1, 1) = 8.0;
    EXPECT_TRUE(second.is_associated_with(target));
    EXPECT_EQ(second(1, 1), 8.0);
}

TEST(EngineArrayView, NullifyingForgetsTheTargetWithoutReleasingIt) {
    engine_array<std::int16_t, 1> target;
    ASSERT_TRUE(target.allocate("target", 3));
    target.fill(9);
    engine_array_view<std::int16_t, 1> view;
    view.associate(target);
    EXPECT_TRUE(view.is_associated_with(target));
    view.nullify();
    EXPECT_FALSE(view.associated());
    EXPECT_FALSE(view.allocated());
    EXPECT_EQ(view.size(), 0);
    // The view doesn't own the elements, so dropping the association leaves them and their values
    // in place.
    EXPECT_TRUE(target.allocated());
    EXPECT_EQ(target(3), 9);
}

TEST(EngineArrayView, ReportsTheTargetsAllocationState) {
    engine_array<engine_logical, 1> target;
    engine_array_view<engine_logical, 1> view;
    // A view may be associated before its target has storage. Associated says that a target is
    // set, allocated says whether that target holds storage now.
    view.associate(target);
    EXPECT_TRUE(view.associated());
    EXPECT_FALSE(view.allocated());
    ASSERT_TRUE(target.allocate("flags", 2));
    EXPECT_TRUE(view.allocated());
    target.release();
    EXPECT_FALSE(view.allocated());
}

TEST(EngineTextArray, PadsAndCutsToTheElementLength) {
    engine_text_array names;
    ASSERT_TRUE(names.allocate("names", 4, 3));
    names.fill("ab");
    names.assign(2, "abcdefg");
    names.assign(3, "");
    EXPECT_EQ(names(1), "ab  ");
    EXPECT_EQ(names(2), "abcd");
    EXPECT_EQ(names(3), "    ");
    // Elements lie next to each other with no separator, so the three of length 4 read as one run
    // of 12 characters. The explicit length is needed because no terminator is promised.
    EXPECT_EQ(std::string(names.element(1), 4 * 3), "ab  abcd    ");
}

TEST(EngineTextArray, NegativeLengthGivesEmptyElements) {
    engine_text_array names;
    ASSERT_TRUE(names.allocate("names", -3, 2));
    names.fill("abc");
    EXPECT_EQ(names.element_length(), 0);
    // Only the length falls to zero; both elements still exist and read as empty text.
    EXPECT_EQ(names.extent(), 2);
    EXPECT_EQ(names(2), "");
}

// Checked access stops the process with the array's name and the index.
class EngineArrayChecks : public testing::Test {
protected:
    void SetUp() override {
#ifndef DIDEVOD_BOUNDS_CHECKS
        // Skipping in SetUp keeps the test body from running, so the out-of-range accesses are
        // never made in a build that would not stop them.
        GTEST_SKIP() << "engine array bounds checks are off in this build";
#endif
        // This style starts the test program afresh for each death check instead of continuing
        // from a fork of the current process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(EngineArrayChecks, StopsOnAnIndexOutsideTheBounds) {
    engine_array<double, 1> line;
    ASSERT_TRUE(line.allocate("line_strength", 3));
    engine_array<double, 2> table;
    ASSERT_TRUE(table.allocate("rate_table", 2, 4));
    // The patterns need the array's name before the index, and the doubled backslashes make the
    // dots of the range literal.
    EXPECT_DEATH((void)line(0), "line_strength.*index 0 of dimension 1 is outside 1\\.\\.3");
    EXPECT_DEATH((void)line(4), "line_strength.*index 4 of dimension 1");
    EXPECT_DEATH((void)table(2, 5), "rate_table.*index 5 of dimension 2 is outside 1\\.\\.4");
    EXPECT_DEATH((void)table(-1, 1), "rate_table.*index -1 of dimension 1");
}

TEST_F(EngineArrayChecks, StopsOnAccessWithoutStorage) {
    engine_array<double, 1> never;
    engine_array<double, 1> released;
    ASSERT_TRUE(released.allocate("released_table", 2));
    released.release();
    engine_array_view<double, 1> null_view("energy");
    // A null view is reported under its own name, but a view whose target was released is reported
    // under the target's name, here "released_table".
    engine_array_view<double, 1> stale_view("etrans");
    stale_view.associate(released);
    engine_text_array texts;
    ASSERT_TRUE(texts.allocate("species_name", 8, 2));
    EXPECT_DEATH((void)never(1), "not allocated");
    EXPECT_DEATH((void)null_view(1), "energy.*view is null");
    EXPECT_DEATH((void)stale_view(1), "released_table.*not allocated");
    EXPECT_DEATH((void)texts(3), "species_name.*index 3");
}

}  // namespace
