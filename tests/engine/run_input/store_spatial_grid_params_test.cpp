// Geometry decoding, grid cutoffs, the uniform single cell and the time grid
// of a time-dependent run.

#include "store_test_support.h"

#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/uniform_cell.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_plasma.h"

#include <cmath>
#include <limits>

namespace {

using store_test::StoreFixture;

// Each test calls one store routine directly and reads back the engine's global settings. Accepted
// input is judged by the stored fields, refused input by the error flag, code and message. The
// table-driven tests call SetUp() again for each row, which clears the error state and restores
// the single-cell input but leaves the stored settings as they were. Values that a row must not
// inherit, or that must survive a refusal, are therefore planted by hand before the call.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Pairs one geometry code and sector count with either the stored result or the error. The result
// fields are compared only when error_code is 0, so refused rows fill them with zeros.
struct geometry_row {
    std::int32_t code;
    double sectors;
    std::int32_t geometry;  // stored code, when accepted
    std::int32_t sector_count;
    std::int32_t pie_slices;
    std::int32_t transformation;
    std::int32_t error_code;  // 0 when accepted
    const char* message;
};

class StoreSpatialGrid : public StoreFixture {
protected:
    // The default cutoffs form two valid pairs, so a test of codes or sector counts cannot fail
    // because of the cutoffs.
    void store(std::int32_t code, double sectors, double b1min = -1.0, double b1max = 1.0, double b2min = -2.0,
               double b2max = 2.0)
    {
        store_spatial_grid_params(code, sectors, input_data_type, b1min, b1max, b2min, b2max);
    }
    std::int32_t input_data_type = 1;
};

TEST_F(StoreSpatialGrid, DecodesGeometryCodesAndSectors)
{
    // Code 211 with 4.9 sectors must come back as 212 with 4 sectors and 4 pie slices: the count
    // is truncated, not rounded, and more than one sector changes the code. With 1.0 it stays 211
    // without slices. Codes 111 and 0 ignore their 6.0 and 3.0 and store one sector.
    const geometry_row rows[] = {
        {2210131, 1.0, 221, 1, 0, 3, 0, ""},
        {211, 4.9, 212, 4, 4, 0, 0, ""},
        {211, 1.0, 211, 1, 0, 0, 0, ""},
        {111, 6.0, 111, 1, 0, 0, 0, ""},
        {311, 2.0, 312, 2, 0, 0, 0, ""},
        {0, 3.0, 0, 1, 0, 0, 0, ""},
        {2210132, 1.0, 0, 0, 0, 0, 1,
         "FATAL ERROR:  c_geometry_type < 2210132 > not currently supported.   "
         "[Exception thrown in -store_spatial_grid_params-]"},
        {222, 1.0, 0, 0, 0, 0, 1,
         "FATAL ERROR:  Geometry Type < 222 > not yet supported.   [Exception thrown in -store_spatial_grid_params-]"},
        {231, 1.0, 0, 0, 0, 0, 1,
         "FATAL ERROR:  Geometry Type < 231 > not yet supported.   [Exception thrown in -store_spatial_grid_params-]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        SetUp();
        // SetUp() does not touch this global, so without the zero the 4 slices of the 211 row
        // could linger into rows that expect 0.
        run_control_values().scrt_2dpi_num_pieslices = 0;
        // No row expects -7, so finding it after a refusal shows that the store did not write the
        // code.
        hydro_input_settings().grid.geometry_type = -7;
        store(row.code, row.sectors);
        EXPECT_EQ(engine_error_state.error_flag, row.error_code != 0);
        if (row.error_code != 0) {
            EXPECT_EQ(engine_error_state.error_code, row.error_code);
            EXPECT_EQ(error_text(), row.message);
            EXPECT_EQ(hydro_input_settings().grid.geometry_type, -7) << "a refused code is not stored";
            continue;
        }
        const auto& grid = hydro_input_settings().grid;
        EXPECT_EQ(grid.geometry_type, row.geometry);
        EXPECT_EQ(hydro_input_settings().stored_grid.geometry_type, row.geometry);
        EXPECT_EQ(run_control_values().num_sym_plasma_comps, row.sector_count);
        EXPECT_EQ(run_control_values().scrt_2dpi_num_pieslices, row.pie_slices);
        EXPECT_EQ(grid.convert_to_1d_flag, row.transformation);
        EXPECT_EQ(grid.input_data_type, input_data_type);
    }
}

// The sector count of a sector geometry must be a number that fits an
// integer; anything else would make its truncation undefined.
TEST_F(StoreSpatialGrid, RefusesSectorCountsWithoutAnIntegerValue)
{
    // NaN and the infinities have no integer value, and 3.0e9 and -3.0e9 lie outside the 32-bit
    // range, which ends at 2147483647 and -2147483648.
    for (const double sectors : {nan, inf, -inf, 3.0e9, -3.0e9}) {
        SCOPED_TRACE(sectors);
        SetUp();
        store(211, sectors);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The printed value in the middle of the message is not compared.
        EXPECT_EQ(error_text().rfind("FATAL ERROR:  Bad value for <num_repeating_sectors>", 0), 0u) << error_text();
        EXPECT_TRUE(store_test::ends_with(error_text(), "   [Exception thrown in -store_spatial_grid_params-]"));
    }
    SetUp();
    store(111, nan);
    EXPECT_FALSE(engine_error_state.error_flag) << "geometries without sectors ignore the count";
}

TEST_F(StoreSpatialGrid, StoresTheUnboundedPairThenBothBoundPairs)
{
    store(111, 1.0, -0.5, 0.25, 1.0, 3.0);
    ASSERT_FALSE(engine_error_state.error_flag);
    // The outer pair is 1e30 rounded to single precision and widened again. The comparison is
    // exact, so writing 1.0e30 here would fail.
    const std::array<double, 6> expected{-1.0000000150474662e30, 1.0000000150474662e30, -0.5, 0.25, 1.0, 3.0};
    EXPECT_EQ(hydro_input_settings().grid.grid_cutoffs, expected);
    EXPECT_EQ(hydro_input_settings().stored_grid.grid_cutoffs, expected);
}

TEST_F(StoreSpatialGrid, RefusesEmptyAndNonFiniteCutoffPairs)
{
    // The numbers run b1min, b1max, b2min, b2max. The rows give equal limits in either pair, a
    // reversed first pair, then NaN and infinity in either pair. NaN needs its own rows because
    // every ordering comparison with it is false, so a plain check for min >= max would let it
    // through.
    const std::array<double, 4> refused[] = {
        {1.0, 1.0, -2.0, 2.0}, {-1.0, 1.0, 2.0, 2.0}, {3.0, 1.0, -2.0, 2.0}, {nan, 1.0, -2.0, 2.0},
        {-1.0, 1.0, -2.0, nan}, {-inf, 1.0, -2.0, 2.0}, {-1.0, 1.0, -2.0, inf},
    };
    for (const auto& b : refused) {
        SCOPED_TRACE(testing::PrintToString(b));
        SetUp();
        store(111, 1.0, b[0], b[1], b[2], b[3]);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        const std::string text = error_text();
        EXPECT_NE(text.find("grid cutoffs"), std::string::npos) << text;
        EXPECT_TRUE(store_test::ends_with(text, ".   [Exception thrown in -store_spatial_grid_params-]")) << text;
    }
}

TEST_F(StoreSpatialGrid, UniformCellTakesTheFractionsAndConvertsToEngineUnits)
{
    // The store is called on its own, so the material count has to be set in the engine module
    // directly; the record still says one material.
    plasma_module().num_materials = 2;
    auto& file = input().simulation_file;
    file.material_number_fraction[0] = 0.25;
    file.material_number_fraction[1] = 0.75;
    // Input type 3 is what makes the store fill the cell. The next test uses 1 and expects no
    // change.
    hydro_input_settings().grid.input_data_type = 3;
    store_uniform_cell_params(file);
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    const auto& cell = uniform_cell();
    EXPECT_DOUBLE_EQ(cell.temperature, 1000.0) << "1 keV is 1000 eV";
    EXPECT_DOUBLE_EQ(cell.mass_density, 0.1);
    EXPECT_DOUBLE_EQ(cell.areal_density, 1.0e-3);
    ASSERT_EQ(cell.material_fractions.extent(1), 2);
    // Engine arrays count from 1 and the record from 0, so fraction (1) comes from element [0].
    EXPECT_EQ(cell.material_fractions(1), 0.25);
    EXPECT_EQ(cell.material_fractions(2), 0.75);
}

TEST_F(StoreSpatialGrid, UniformCellIsLeftAloneForOtherInput)
{
    // The record holds 1 keV, which would be stored as 1000, so 42.0 can remain only if the store
    // writes nothing.
    uniform_cell().temperature = 42.0;
    hydro_input_settings().grid.input_data_type = 1;
    store_uniform_cell_params(input().simulation_file);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(uniform_cell().temperature, 42.0);
}

TEST_F(StoreSpatialGrid, TimeGridOfATimeDependentRun)
{
    const double times[] = {0.0, 1.0e-9, 2.5e-9};
    store_tdep_params(1, 3, times);
    const auto& settings = hydro_input_settings();
    EXPECT_EQ(settings.time_dependent_run, 1);
    ASSERT_EQ(settings.time_dependent_sim_times.extent(1), 3);
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(settings.time_dependent_sim_times(t), times[t - 1]);

    // A count of zero must leave an allocated array of length 0, neither the three times of the
    // first call nor an unallocated array. The reference taken above sees the result of this
    // second call too.
    store_tdep_params(1, 0, times);
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_TRUE(settings.time_dependent_sim_times.allocated());
    EXPECT_EQ(settings.time_dependent_sim_times.extent(1), 0);
}

}  // namespace
