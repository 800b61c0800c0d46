// The spectral grid, the backlighter and the external radiation sources.

#include "store_test_support.h"

#include "engine/los/detector_values.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_radbc.h"

namespace {

using store_test::set_text;
using store_test::StoreFixture;

// Changes a few fields of the single-cell record, runs one store and reads back the engine's
// spectral, backlighter or radiation-boundary settings. The spectral tests need nothing beyond
// SetUp(). The backlighter and source tests must first call allocate(), which stores the run
// counts and then sizes the arrays that the stores write into. The checks cover unit factors, the
// shift from 0-based record arrays to 1-based engine arrays, text padding and the slot in which
// each source ends up.
class StoreSpectralGrid : public StoreFixture {};

TEST_F(StoreSpectralGrid, PointsPerLineAndTheRangeOfPhotonEnergies)
{
    struct row {
        std::int32_t requested, per_line, core;
    };
    // The expected values fit halving with rounding up and a floor of 2, applied once for the line
    // and again for its core. A request of 101 gives 51 and then 26, 20 gives 10 and then 5, while
    // 3 gives 2 and then 2 again because of the floor.
    for (const row r : {row{3, 2, 2}, row{101, 51, 26}, row{1, 2, 2}, row{20, 10, 5}}) {
        SCOPED_TRACE(r.requested);
        SetUp();
        input().spectral_grid.num_pts_per_bb = r.requested;
        store_spectral_grid_params(input().spectral_grid);
        ASSERT_FALSE(engine_error_state.error_flag);
        EXPECT_EQ(spectral_settings().num_pts_per_line, r.per_line);
        EXPECT_EQ(spectral_settings().num_pts_line_core, r.core);
    }

    struct refusal {
        std::int32_t requested;
        double min_energy;
        const char* message;
    };
    // A request of 101 passes above and 102 is refused here, which pins the limit. In the second
    // row the minimum equals the record's maximum of 5000, so equal limits count as an error too.
    const refusal refusals[] = {
        {102, 1.0,
         "FATAL ERROR:  Number of frequency pts requested per line is too large.  "
         "[Exception thrown in -store_spatial_grid_params-]"},
        {3, 5000.0,
         "FATAL ERROR:  MIN photon energy for spectral grid must be < MAX photon energy.   "
         "[Exception thrown in -store_spatial_grid_params-]"},
    };
    for (const auto& r : refusals) {
        // Clears the error of the row before and restores the record, so each refusal stands
        // alone.
        SetUp();
        input().spectral_grid.num_pts_per_bb = r.requested;
        input().spectral_grid.min_photon_energy = r.min_energy;
        store_spectral_grid_params(input().spectral_grid);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_EQ(error_text(), r.message);
    }
}

TEST_F(StoreSpectralGrid, StoresLimitsAndExtraEnergies)
{
    auto& s = input().spectral_grid;
    s.num_extra_photon_energies = 2;
    s.extra_photon_energy[0] = 3100.0;
    s.extra_photon_energy[1] = 3200.0;
    s.num_iso_surfaces = 1;
    s.iso_surface_optical_depth[0] = 1.0;
    store_spectral_grid_params(s);
    EXPECT_EQ(spectral_settings().min_photon_energy, 1.0);
    EXPECT_EQ(spectral_settings().max_photon_energy, 5000.0);
    EXPECT_EQ(spectral_settings().num_pts_continuum, 1000);
    // Neither this test nor the shared record sets this count, yet 2 is expected after the store.
    EXPECT_EQ(spectral_settings().num_pts_bound_free, 2);
    EXPECT_EQ(spectral_settings().num_extra_photon_energies, 2);
    // This engine array is indexed from 0, unlike the backlighter arrays below, so [1] is the
    // second energy.
    EXPECT_EQ(spectral_settings().extra_photon_energy[1], 3200.0);
    EXPECT_EQ(spectral_settings().num_iso_surfaces, 1);
}

// The stores tested here write into arrays sized from the run counts, so each test calls
// allocate() before storing. Source tests then describe their slots, with table_source() where a
// drive table is wanted.
class StoreBacklighter : public StoreFixture {
protected:
    // The counts and arrays as the full store leaves them.
    void allocate(std::int32_t num_rad_sources, std::int32_t num_backlighter_times)
    {
        auto& r = input();
        r.run_counts.num_rad_sources = num_rad_sources;
        r.backlighter.num_backlighter_times = num_backlighter_times;
        // The counts have to be stored first, because allocate_initial_arrays() takes no arguments
        // and sizes the arrays from what the engine already holds.
        store_run_control_params(r.run_counts.num_materials, r.run_counts.num_atomic_elements, 0, 0,
                                 num_backlighter_times, num_rad_sources, 0, 5, 0, 0);
        allocate_initial_arrays();
        // A failed ASSERT returns from this helper only; the calling test would still carry on.
        ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    }
    void store_backlighter(std::int32_t mode = 0)
    {
        // The source count is read from the record, where allocate() put it, so the store and the
        // arrays agree on it. Mode 0 also stores the time steps, mode 2 leaves them alone.
        store_backlighter_params(input().backlighter, input().run_counts.num_rad_sources, 0, mode);
    }
    void store_sources()
    {
        store_ext_rad_src_params(input().material.population_model, input().backlighter, input().rad_source);
    }
    void table_source(int slot, int rows)
    {
        auto& s = input().rad_source;
        s.source_on[slot] = 1;
        s.source_model[slot] = 2;
        // Boundary and extra value depend on the slot, so swapped or shared slots would show: slot
        // 0 gets 1 and 0.5, slot 1 gets 2 and 1.0.
        s.source_boundary[slot] = slot + 1;
        s.source_extra_value[slot] = 0.5 * (slot + 1);
        s.num_table_rows[slot] = rows;
        for (int r = 0; r < rows; ++r) {
            s.drive_table_time[slot][r] = 2.5 * r;
            // Slot 1, row 1 gives 100 + 1 + 10 = 111, which is read back as drive_temperature(2)
            // of the second edge.
            s.drive_temperature[slot][r] = 100.0 + r + 10 * slot;
            s.brightness_temperature[slot][r] = 200.0 + r;
        }
    }
};

TEST_F(StoreBacklighter, ConvertsSpotRadiiAndCopiesTimeSteps)
{
    allocate(0, 2);
    auto& b = input().backlighter;
    b.backlighter_type = 2;
    b.spot_radius = 100.0;
    b.uniform_spot_radius = 50.0;
    b.backlighter_model_time[1] = 1.0e-9;
    b.file_bl_intens_multiplier[1] = 3.0;
    set_text(b.file_bl_filepath[1], "/data/bl_2.txt");
    set_text(b.file_photon_energy_units, "keV");
    store_backlighter();
    const auto& bl = backlighter_settings();
    EXPECT_EQ(bl.backlighter_spectral_type, 2);
    // The factor is 1e-4 rounded to single precision, so 100.0 becomes about 0.01. The comparison
    // is exact and a plain 1.0e-4 would fail.
    EXPECT_EQ(bl.backlighter_radius, 100.0 * 9.999999747378752e-05);
    EXPECT_EQ(bl.uniform_spot_radius, 50.0 * 9.999999747378752e-05);
    EXPECT_EQ(bl.backlighter_model_time(2), 1.0e-9);
    EXPECT_EQ(bl.file_bl_intens_multiplier(2), 3.0);
    EXPECT_EQ(store_test::trimmed(bl.file_bl_filepath(2)), "/data/bl_2.txt");
    EXPECT_EQ(bl.file_photon_energy_units.size(), 16u);
    // The units keep their zero bytes over all 16 positions. The expected string needs an explicit
    // length of 4, since building it from the bare literal would stop at the zero byte.
    EXPECT_EQ(bl.file_photon_energy_units.substr(0, 4), std::string("keV\0", 4));
}

TEST_F(StoreBacklighter, ModeTwoLeavesTheTimeStepArraysAlone)
{
    allocate(0, 1);
    // If mode 2 copied the time steps, this 7.0 would appear in the engine array, which is
    // expected to stay at 0.0.
    input().backlighter.backlighter_model_time[0] = 7.0;
    input().backlighter.spot_radius = 10.0;
    store_backlighter(2);
    EXPECT_EQ(backlighter_settings().backlighter_model_time(1), 0.0);
    EXPECT_EQ(backlighter_settings().backlighter_radius, 10.0 * 9.999999747378752e-05);
}

TEST_F(StoreBacklighter, SourceDrivenTypeNeedsASource)
{
    allocate(0, 0);
    // Type 6 takes its spectrum from a radiation source. With no source it is stored as 0; once
    // allocate() raises the count to one, the same record keeps its 6.
    input().backlighter.backlighter_type = 6;
    store_backlighter();
    EXPECT_EQ(backlighter_settings().backlighter_spectral_type, 0);

    allocate(1, 0);
    store_backlighter();
    EXPECT_EQ(backlighter_settings().backlighter_spectral_type, 6);
}

TEST_F(StoreBacklighter, TwoTableSourcesFillBothSlotsInSeconds)
{
    allocate(2, 0);
    // With population model 0 the sources would be skipped unless the backlighter is of type 6, as
    // the LTE test shows.
    input().material.population_model = 1;
    table_source(0, 3);
    table_source(1, 2);
    store_sources();
    ASSERT_FALSE(engine_error_state.error_flag) << error_text();
    auto& radbc = radbc_module();
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const auto& edge = radbc.radbc_edge(k);
        EXPECT_TRUE(edge.on_flag.value != 0);
        EXPECT_EQ(edge.model_kind, 2);
        EXPECT_EQ(edge.boundary_code, k);
        EXPECT_EQ(edge.source_value, 0.5 * k);
        ASSERT_EQ(edge.table_block.num_table_rows, k == 1 ? 3 : 2);
        // Row 1 of the record holds 2.5, and the factor is 1e-9 in single precision, again
        // compared exactly.
        EXPECT_EQ(edge.table_block.table_times(2), 2.5 * 9.999999717180685e-10) << "drive times are in ns";
        EXPECT_EQ(edge.table_block.drive_temperature(2), 101.0 + 10 * (k - 1));
        EXPECT_EQ(edge.table_block.brightness_temperature(1), 200.0);
    }
    // Each edge must point at the time storage of its own slot. If both shared one, storing the
    // second table would overwrite the times of the first.
    EXPECT_TRUE(radbc.radbc_edge(1).table_block.table_times.is_associated_with(radbc.radbc_table_times_slot_1));
    EXPECT_TRUE(radbc.radbc_edge(2).table_block.table_times.is_associated_with(radbc.radbc_table_times_slot_2));
}

TEST_F(StoreBacklighter, SourceThatIsOnNeedsDriveTimes)
{
    allocate(1, 0);
    input().material.population_model = 1;
    // The source is switched on but has no table rows, which is the combination to be refused.
    table_source(0, 0);
    store_sources();
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_text(), "No times have been entered in the boundary condition table.   "
                            "[Exception thrown in -store_ext_rad_src_params-]");
}

TEST_F(StoreBacklighter, LteRunsStoreSourcesOnlyForASourceDrivenBacklighter)
{
    allocate(1, 0);
    table_source(0, 2);
    input().material.population_model = 0;
    input().backlighter.backlighter_type = 2;
    store_sources();
    EXPECT_EQ(radbc_module().radbc_edge(1).model_kind, 0) << "no source stored";

    input().backlighter.backlighter_type = 6;
    store_sources();
    EXPECT_EQ(radbc_module().radbc_edge(1).model_kind, 2);
    EXPECT_EQ(radbc_module().radbc_edge(1).table_block.num_table_rows, 2);
}

TEST_F(StoreBacklighter, ViewFactorFileIsBlankPadded)
{
    allocate(1, 0);
    input().material.population_model = 1;
    auto& s = input().rad_source;
    s.source_on[0] = 1;
    s.source_model[0] = 1;
    set_text(s.source_file[0], "/data/view_factors.dat");
    store_sources();
    const auto& edge = radbc_module().radbc_edge(1);
    // The stored name is a fixed-length field, so the string is built with the full length. That
    // lets the check for zero bytes below cover the padding as well as the path.
    const std::string file(edge.view_factor_file, radbc_file_name_length);
    EXPECT_EQ(store_test::trimmed(file), "/data/view_factors.dat");
    EXPECT_EQ(file.find('\0'), std::string::npos);
}

}  // namespace
