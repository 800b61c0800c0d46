// Clamped bilinear interpolation of temperature-density tables, in double and
// in single precision.

#include "engine/state/table_interpolation.h"

#include "engine/state/engine_error.h"
#include "tests/engine/state/clear_engine_error_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// temp grid (1, 2, 4), dens grid (10, 20); entry e at (i, j) is 100 e + 10 i + j.
struct small_table {
    std::int32_t entries = 4;
    std::int32_t rows = 3;
    std::int32_t cols = 2;
    std::vector<double> temp{1, 2, 4};
    std::vector<double> dens{10, 20};
    std::vector<double> values;

    // Values are pushed with the entry running fastest, then the temperature row, then the density
    // column, so (e, i, j), counted from 1, lies at (e - 1) + 4 * ((i - 1) + 3 * (j - 1)). Entry 2
    // at (3, 1) is at index 9 and holds 231.
    small_table()
    {
        for (int j = 1; j <= cols; ++j)
            for (int i = 1; i <= rows; ++i)
                for (int e = 1; e <= entries; ++e)
                    values.push_back(100.0 * e + 10.0 * i + j);
    }
};

struct point_case {
    const char* what;
    double temp, dens;
    std::int32_t start, count;
    // Results are packed from the front whatever start is: start 3 with count 2 puts entries 3 and
    // 4 in the first two slots. Slots past count must read zero.
    std::vector<double> expected;  // all num_entries values of the result
};

// At (3, 15) both coordinates lie halfway between nodes, rows 2 and 3 and columns 1 and 2, so
// entry 1 is 100 + 10 * 2.5 + 1.5 = 126.5. Outside the grids the nearest corner holds: (0.5, 1)
// gives 111 from node (1, 1), and (9, 99) gives 132 from node (3, 2).
const point_case point_cases[] = {
    {"interior point", 3, 15, 1, 2, {126.5, 226.5, 0, 0}},
    {"entries three and four", 3, 15, 3, 2, {326.5, 426.5, 0, 0}},
    {"below both grids", 0.5, 1, 1, 2, {111, 211, 0, 0}},
    {"above both grids", 9, 99, 1, 2, {132, 232, 0, 0}},
    {"on a grid node", 2, 20, 1, 2, {122, 222, 0, 0}},
    {"no entries", 3, 15, 1, 0, {0, 0, 0, 0}},
};

class TableInterpolation : public ClearEngineErrorTest {};

TEST_F(TableInterpolation, InterpolatesInsideAndHoldsTheEdgeValuesOutside)
{
    const small_table t;
    for (const point_case& c : point_cases) {
        SCOPED_TRACE(c.what);
        // No case expects -7, so a slot left unwritten shows up, also with count 0, where all four
        // must become zero.
        std::vector<double> result(4, -7.0);
        interp_ion_frac_table_2d(t.entries, t.rows, t.cols, t.temp, t.dens, c.temp, c.dens, t.values, 3, 2, c.count,
                                 c.start, result);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        EXPECT_EQ(result, c.expected);
    }
}

// Only the table and the result are float; grids and query point stay double. Expected values such
// as 126.5 fit a float exactly, so the cast loses nothing and equality can be exact.
TEST_F(TableInterpolation, TheSinglePrecisionTwinGivesTheSameValuesRounded)
{
    const small_table t;
    const std::vector<float> values(t.values.begin(), t.values.end());
    for (const point_case& c : point_cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> result(4, -7.0f);
        interp_aed_popul_table_2d(t.entries, t.rows, t.cols, t.temp, t.dens, c.temp, c.dens, values, 3, 2, c.count,
                                  c.start, result);
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        for (std::size_t k = 0; k < result.size(); ++k)
            EXPECT_EQ(result[k], static_cast<float>(c.expected[k])) << k;
    }
}

// Arguments that would read outside the table or give no bracket are
// refused before the result is touched.
TEST_F(TableInterpolation, RefusesGridsAndRangesOutsideTheTable)
{
    struct refusal {
        const char* what;
        std::vector<double> temp;
        std::vector<double> dens;
        std::int32_t temp_pts, dens_pts, start, count;
        // The argument the message must name. A grid out of order is reported under its point
        // count, and a range past the end under count: start 4 with count 2 would need entry 5 of
        // 4.
        const char* name;
    };
    const refusal cases[] = {
        {"one temperature", {1, 2, 4}, {10, 20}, 1, 2, 1, 2, "num_temp_pts"},
        {"more temperatures than rows", {1, 2, 4, 8}, {10, 20}, 4, 2, 1, 2, "num_temp_pts"},
        {"equal temperatures", {1, 1, 4}, {10, 20}, 3, 2, 1, 2, "num_temp_pts"},
        {"descending densities", {1, 2, 4}, {20, 10}, 3, 2, 1, 2, "num_dens_pts"},
        {"one density", {1, 2, 4}, {10, 20}, 3, 1, 1, 2, "num_dens_pts"},
        {"start zero", {1, 2, 4}, {10, 20}, 3, 2, 0, 2, "start"},
        {"past the last entry", {1, 2, 4}, {10, 20}, 3, 2, 4, 2, "count"},
        {"negative count", {1, 2, 4}, {10, 20}, 3, 2, 1, -1, "count"},
    };
    const small_table t;
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool single : {false, true}) {
            // The error state is global and every pass sets it, so without clearing, a call that
            // refused nothing would still show the code of the pass before.
            clear_error();
            const std::string routine = single ? "interp_aed_popul_table_2d" : "interp_ion_frac_table_2d";
            std::vector<double> result(4, -7.0);
            std::vector<float> single_result(4, -7.0f);
            const std::vector<float> values(t.values.begin(), t.values.end());
            if (single)
                interp_aed_popul_table_2d(t.entries, t.rows, t.cols, c.temp, c.dens, 3, 15, values, c.temp_pts,
                                          c.dens_pts, c.count, c.start, single_result);
            else
                interp_ion_frac_table_2d(t.entries, t.rows, t.cols, c.temp, c.dens, 3, 15, t.values, c.temp_pts,
                                         c.dens_pts, c.count, c.start, result);
            EXPECT_EQ(engine_error_state.error_code, 9999);
            EXPECT_EQ(engine_error_state.trimmed_message(),
                      "Exception thrown in -" + routine + "-:  Bad value for <" + c.name + ">");
            EXPECT_EQ(result, std::vector<double>(4, -7.0));
            EXPECT_EQ(single_result, std::vector<float>(4, -7.0f));
        }
    }
}

TEST_F(TableInterpolation, RefusesATableSmallerThanItsExtents)
{
    const small_table t;
    // One value short: the extents need 4 * 3 * 2 = 24 and this holds 23. Grids, point and range
    // are all valid, so only the size can cause the refusal.
    const std::vector<double> short_table(t.values.begin(), t.values.end() - 1);
    std::vector<double> result(4, 0.0);
    interp_ion_frac_table_2d(t.entries, t.rows, t.cols, t.temp, t.dens, 3, 15, short_table, 3, 2, 2, 1, result);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "Exception thrown in -interp_ion_frac_table_2d-:  Bad value for <num_entries>");
}

}  // namespace
