/*
 * Checks the typed allocation helpers: the shape and fill they give an array, and the box they
 * print and the error record they set when storage can't be had. A failure hook decides by array
 * name which requests fail, and also logs the names it is asked about, so a test can tell a
 * request that was refused from one that never got that far. Printed output goes into the
 * fixture's unit6 string and is compared line by line. The hook, its two name lists and the error
 * record are global, so the fixture resets them around each test.
 */
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The leading blank is part of the stored message, since trimmed_message() is compared with it
// included.
const std::string memory_message =
    " Memory allocation error. See log file or console info for details.";

// Kept outside the fixture because the hook is a free function and has no access to fixture
// members.
std::vector<std::string> refused_names;
std::vector<std::string> requested_names;
// Returning true makes the allocation fail. The name is logged before the decision, so
// requested_names holds refused requests as well as granted ones.
bool refuse_listed_names(std::string_view name) {
    requested_names.emplace_back(name);
    for (const std::string& refused : refused_names)
        if (name == refused) return true;
    return false;
}

// Captures unit 6, starts with a clear error record, and refuses the
// allocation of every array named in refused_names.
class EngineAllocation : public testing::Test {
protected:
    void SetUp() override {
        didevod::fortran::capture_standard_output(&unit6);
        engine_error_state = engine_error_record();
        refused_names.clear();
        requested_names.clear();
        set_engine_allocation_failure_hook(refuse_listed_names);
    }
    // Capture must end here, while unit6 still exists, because the capture holds a pointer to that
    // member.
    void TearDown() override {
        set_engine_allocation_failure_hook(nullptr);
        didevod::fortran::capture_standard_output(nullptr);
        engine_error_state = engine_error_record();
    }

    // Splits unit6 at newlines. Empty lines are kept and text after the last newline is dropped,
    // so "a\n\nb" gives "a" and "". A report therefore has to end its last line to be counted in
    // full.
    std::vector<std::string> unit6_lines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = unit6.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(unit6.substr(start, end - start));
        return lines;
    }

    std::string unit6;
};

const std::string rule = " " + std::string(66, '#');

// Names are right-aligned in 40 columns: 16 blanks plus the 24 characters of the owner, 34 blanks
// plus the 6 of "sortes". Sizes take 8 columns each, and the dimensions a 1-D array lacks print as
// 0.
TEST_F(EngineAllocation, ReportsAFailedAllocationInItsBox) {
    refused_names = {"sortes"};
    engine_array<double, 1> sortes;
    allocate_r8_1d(sortes, "sortes", "write_atdata_to_etd_file", 80000, 0.0);

    const std::vector<std::string> expected = {
        rule,
        " #    ERROR DURING MEMORY ALLOCATION FOR ARRAY:",
        " #",
        " #    Subroutine:  " + std::string(16, ' ') + "write_atdata_to_etd_file",
        " #    Array name:  " + std::string(34, ' ') + "sortes",
        " #    Array size:     80000       0       0       0       0",
        " #",
        rule,
        "",
    };
    EXPECT_EQ(unit6_lines(), expected);
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_EQ(engine_error_state.trimmed_message(), memory_message);
    EXPECT_FALSE(sortes.allocated());
}

// Covers the edges of the report's fields. Trailing blanks of a name are dropped before it is
// right-aligned, and a name over 40 characters keeps its first 40. A size that needs more than 8
// columns prints as 8 asterisks: 123456789 has 9 digits. One that needs exactly 8, such as
// -1234567 or 12345678, fills its field and touches the value before it.
TEST_F(EngineAllocation, ReportFieldsAlignNamesAndSizes) {
    struct Case {
        std::string owner;
        std::string array;
        std::int32_t sizes[5];
        std::string owner_line;
        std::string array_line;
        std::string size_line;
    };
    const std::string owner28 = "alloc_transitions_module_atr";  // 28 characters
    const std::string name45 = "a_name_that_is_longer_than_forty_characters_x";
    const Case cases[] = {
        {owner28 + "   ", "energy_level  ", {-5, 3, 0, 0, 0},
         " #    Subroutine:  " + std::string(12, ' ') + owner28,
         " #    Array name:  " + std::string(28, ' ') + "energy_level",
         " #    Array size:        -5       3       0       0       0"},
        {name45, "x", {123456789, -1234567, 0, 0, 12345678},
         " #    Subroutine:  " + name45.substr(0, 40),
         " #    Array name:  " + std::string(39, ' ') + "x",
         " #    Array size:  ********-1234567       0       012345678"},
    };
    for (const Case& c : cases) {
        // Reports are appended to unit6, so without this the line indexes below would still point
        // at the first case.
        unit6.clear();
        report_alloc_error(c.owner, c.array, c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3],
                           c.sizes[4]);
        const std::vector<std::string> lines = unit6_lines();
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[3], c.owner_line);
        EXPECT_EQ(lines[4], c.array_line);
        EXPECT_EQ(lines[5], c.size_line);
    }
}

TEST_F(EngineAllocation, OverflowingSizeIsReportedWithoutAllocating) {
    engine_array<double, 2> huge;
    allocate_r8_2d(huge, "huge", "read_counts", 2000000000, 2000000000, 0.0);
    // The byte count, 2e9 * 2e9 * 8 = 3.2e19, exceeds 2^63 (about 9.2e18), so the helper fails
    // before the hook is asked for storage.
    EXPECT_TRUE(requested_names.empty());
    const std::vector<std::string> lines = unit6_lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], " #    Array size:  ****************       0       0       0");
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_FALSE(huge.allocated());
}

// The box shows -2 as the caller passed it, not the zero extent an array makes of a negative
// count. The request holds no elements, yet the hook is still asked and its refusal is still
// reported.
TEST_F(EngineAllocation, ReportShowsTheCountsAsRequested) {
    refused_names = {"emission"};
    engine_array<float, 3> emission;
    allocate_r4_3d(emission, "emission", "alloc_opacity", -2, 7, 0, 0.0);
    const std::vector<std::string> lines = unit6_lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], " #    Array size:        -2       7       0       0       0");
}

TEST_F(EngineAllocation, ExhaustedMemoryIsReportedNotThrown) {
    // About 2^63 bytes: representable, but no system can provide it.
    engine_array<std::int16_t, 3> huge;
    allocate_i2_3d(huge, "huge", "read_counts", 2147483647, 2147483647, 1, 0);
    // The single logged name shows that the size passed the overflow check and the hook let it
    // through, so the failure comes from the real request for memory.
    EXPECT_EQ(requested_names, std::vector<std::string>{"huge"});
    const std::vector<std::string> lines = unit6_lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], " #    Array size:  ****************       1       0       0");
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9000);
    EXPECT_FALSE(huge.allocated());
}

TEST_F(EngineAllocation, NegativeCountsGiveEmptyArraysWithoutReport) {
    engine_array<double, 2> table;
    allocate_r8_2d(table, "table", "owner", 3, -5, 1.0);
    engine_text_array names;
    // The element length, -4, comes before the name and the count, -1, after the owner; each
    // becomes 0.
    allocate_char_1d(names, -4, "names", "owner", -1, "x");
    EXPECT_TRUE(table.allocated());
    EXPECT_EQ(table.extent(1), 3);
    EXPECT_EQ(table.extent(2), 0);
    EXPECT_TRUE(names.allocated());
    EXPECT_EQ(names.extent(), 0);
    EXPECT_EQ(names.element_length(), 0);
    EXPECT_TRUE(unit6.empty());
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST_F(EngineAllocation, LaterArraysOfARoutineAreAllocatedAfterAFailure) {
    // A routine made of helper calls tests nothing between them.
    refused_names = {"second", "fourth"};
    engine_array<double, 1> first, second, fifth;
    engine_array<std::int32_t, 2> third, fourth;
    const std::int32_t n = 4;
    allocate_r8_1d(first, "first", "alloc_five", n, 1.0);
    allocate_r8_1d(second, "second", "alloc_five", n, 2.0);
    allocate_i4_2d(third, "third", "alloc_five", n, n, 3);
    allocate_i4_2d(fourth, "fourth", "alloc_five", n, n, 4);
    allocate_r8_1d(fifth, "fifth", "alloc_five", n, 5.0);

    EXPECT_EQ(first(n), 1.0);
    EXPECT_EQ(third(n, n), 3);
    EXPECT_EQ(fifth(n), 5.0);
    EXPECT_FALSE(second.allocated());
    EXPECT_FALSE(fourth.allocated());
    std::vector<std::string> reported;
    // The name is right-aligned, so the text after the line's last blank is the whole name. This
    // works only for names without blanks.
    for (const std::string& line : unit6_lines())
        if (line.rfind(" #    Array name:", 0) == 0) reported.push_back(line.substr(line.find_last_of(' ') + 1));
    EXPECT_EQ(reported, (std::vector<std::string>{"second", "fourth"}));
    // The allocation of "fifth" succeeds after the last failure, and the error must still be on
    // record.
    EXPECT_EQ(engine_error_state.error_code, 9000);
}

// The fill is passed as a double, and 1.0e30 has no exact float. The stored value must be at least
// as close to it as the next float on either side.
TEST_F(EngineAllocation, FourByteRealFillIsTheNearestFloat) {
    engine_array<float, 1> opacity;
    allocate_r4_1d(opacity, "opacity", "owner", 3, 1.0e30);
    const float stored = opacity(3);
    const double error = std::abs(double(stored) - 1.0e30);
    EXPECT_LE(error, std::abs(double(std::nextafter(stored, 0.0f)) - 1.0e30));
    EXPECT_LE(error, std::abs(double(std::nextafter(stored, INFINITY)) - 1.0e30));
}

TEST_F(EngineAllocation, TextFillIsPaddedToTheElementLength) {
    engine_text_array file_names;
    allocate_char_1d(file_names, 320, "file_names", "owner", 2, " ");
    ASSERT_EQ(file_names(2).size(), 320u);
    EXPECT_EQ(file_names(1), std::string(320, ' '));
    EXPECT_EQ(file_names(2), std::string(320, ' '));

    // Allocating again changes the element length from 320 to 3, so the fill is now cut instead of
    // padded.
    allocate_char_1d(file_names, 3, "file_names", "owner", 1, "hydrogen");
    EXPECT_EQ(file_names(1), "hyd");
}

// Every helper: a second allocation replaces extents and contents, counts
// go to their own dimension, and every element holds the fill.
template <class T>
bool same_value(const T& a, const T& b) {
    // The branch is chosen at compile time because only engine_logical is known to have a value
    // member; plain numbers would not compile with it.
    if constexpr (std::is_same_v<T, engine_logical>)
        return a.value == b.value;
    else
        return a == b;
}

template <class T, int Rank, class Helper, class Fill>
testing::AssertionResult replaces_shape_and_fill(Helper helper, Fill first_fill, Fill second_fill) {
    // Each count differs from the one in the same place below, so an extent left over from the
    // first call is noticed. In rank 4 both shapes hold 120 elements, which also covers a change
    // of shape at equal size.
    const std::int32_t first_counts[] = {5, 4, 3, 2};
    const std::int32_t counts[] = {2, 3, 4, 5};
    engine_array<T, Rank> array;
    // The helper gets all four counts and uses the first Rank of them.
    helper(array, first_counts, first_fill);
    if (!array.allocated()) return testing::AssertionFailure() << "first allocation failed";
    helper(array, counts, second_fill);
    // Dimensions are numbered from 1 but counts from 0, hence d - 1.
    for (int d = 1; d <= Rank; ++d)
        if (array.extent(d) != counts[d - 1] || array.lower_bound(d) != 1)
            return testing::AssertionFailure() << "dimension " << d << " has extent " << array.extent(d);
    // The fill is converted to the element type before comparing. The values used, such as -2.5,
    // are exact in float, so equality is a fair test.
    for (const T& element : array)
        if (!same_value(element, T(second_fill))) return testing::AssertionFailure() << "fill not stored";
    return testing::AssertionSuccess();
}

TEST_F(EngineAllocation, EveryHelperReplacesShapeAndFill) {
    using i4 = std::int32_t;
    using i2 = std::int16_t;
    using l4 = engine_logical;
    // Typed constants make Fill deduce to the two-byte type; bare literals would deduce int.
    const i2 two = 2, minus_seven = -7;
    // The inner parentheses keep the preprocessor from splitting the macro argument at the commas
    // of the template list.
    EXPECT_TRUE((replaces_shape_and_fill<double, 4>(
        [](auto& a, const i4* n, double f) { allocate_r8_4d(a, "a", "o", n[0], n[1], n[2], n[3], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<double, 3>(
        [](auto& a, const i4* n, double f) { allocate_r8_3d(a, "a", "o", n[0], n[1], n[2], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<double, 2>(
        [](auto& a, const i4* n, double f) { allocate_r8_2d(a, "a", "o", n[0], n[1], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<double, 1>(
        [](auto& a, const i4* n, double f) { allocate_r8_1d(a, "a", "o", n[0], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<float, 4>(
        [](auto& a, const i4* n, double f) { allocate_r4_4d(a, "a", "o", n[0], n[1], n[2], n[3], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<float, 3>(
        [](auto& a, const i4* n, double f) { allocate_r4_3d(a, "a", "o", n[0], n[1], n[2], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<float, 2>(
        [](auto& a, const i4* n, double f) { allocate_r4_2d(a, "a", "o", n[0], n[1], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<float, 1>(
        [](auto& a, const i4* n, double f) { allocate_r4_1d(a, "a", "o", n[0], f); }, 1.5, -2.5)));
    EXPECT_TRUE((replaces_shape_and_fill<i4, 3>(
        [](auto& a, const i4* n, i4 f) { allocate_i4_3d(a, "a", "o", n[0], n[1], n[2], f); }, 3, -11)));
    EXPECT_TRUE((replaces_shape_and_fill<i4, 2>(
        [](auto& a, const i4* n, i4 f) { allocate_i4_2d(a, "a", "o", n[0], n[1], f); }, 3, -11)));
    EXPECT_TRUE((replaces_shape_and_fill<i4, 1>(
        [](auto& a, const i4* n, i4 f) { allocate_i4_1d(a, "a", "o", n[0], f); }, 3, -11)));
    EXPECT_TRUE((replaces_shape_and_fill<i2, 3>(
        [](auto& a, const i4* n, i2 f) { allocate_i2_3d(a, "a", "o", n[0], n[1], n[2], f); }, two, minus_seven)));
    EXPECT_TRUE((replaces_shape_and_fill<i2, 2>(
        [](auto& a, const i4* n, i2 f) { allocate_i2_2d(a, "a", "o", n[0], n[1], f); }, two, minus_seven)));
    EXPECT_TRUE((replaces_shape_and_fill<i2, 1>(
        [](auto& a, const i4* n, i2 f) { allocate_i2_1d(a, "a", "o", n[0], f); }, two, minus_seven)));
    EXPECT_TRUE((replaces_shape_and_fill<l4, 2>(
        [](auto& a, const i4* n, l4 f) { allocate_l4_2d(a, "a", "o", n[0], n[1], f); }, l4(false), l4(true))));
    EXPECT_TRUE((replaces_shape_and_fill<l4, 1>(
        [](auto& a, const i4* n, l4 f) { allocate_l4_1d(a, "a", "o", n[0], f); }, l4(false), l4(true))));
    EXPECT_TRUE(unit6.empty());
    EXPECT_FALSE(engine_error_state.error_flag);
}

}  // namespace
