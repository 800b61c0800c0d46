/*
 * Writes boundary radiation sources straight into the engine's global module, so a test needs no
 * run input. set_sources rebuilds the record array from plain specs, incident_intensities copies
 * back what a record holds after the tested code has run, and RadBcTest clears the error state
 * around each test. The records are shared global state, so a second set_sources call replaces the
 * first.
 */
#pragma once
// Radiation-source records and photon grids for the boundary-source tests.

#include "engine/hydro/hydro_input_settings.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_radbc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace radbc_test {

struct table_row {
    double time_s;
    double drive_ev;
    double brightness_ev;
};

struct source_spec {
    bool enabled = true;
    std::int32_t model = 2;
    std::int32_t edge = 1;
    std::vector<table_row> table = {};
    std::string file = {};
};

// radbc_edge := one record per spec, tables stored as the run input does.
inline void set_sources(std::int32_t geometry, const std::vector<source_spec>& specs)
{
    hydro_input_settings().grid.geometry_type = geometry;
    deallocate_radbc_arrays();
    module_radbc& radbc = radbc_module();
    radbc.num_rad_sources = static_cast<std::int32_t>(specs.size());
    alloc_radbc_edge();
    for (std::int32_t k = 1; k <= radbc.num_rad_sources; ++k) {
        const source_spec& spec = specs[k - 1];
        radbc_edge_record& record = radbc.radbc_edge(k);
        record.on_flag = engine_logical(spec.enabled);
        record.model_kind = spec.model;
        record.boundary_code = spec.edge;
        // The name field is blank-padded, not null-terminated: "ab" becomes two letters followed
        // by blanks, and an empty name leaves only blanks.
        std::memset(record.view_factor_file, ' ', radbc_file_name_length);
        std::memcpy(record.view_factor_file, spec.file.data(), std::min<std::size_t>(spec.file.size(), 320));
        if (spec.table.empty()) continue;
        radbc_table_block& block = record.table_block;
        block.num_table_rows = static_cast<std::int32_t>(spec.table.size());
        allocate_radbc_table_arrays(&block);
        // A failed ASSERT leaves only this function, so the calling test goes on with the later
        // records unfilled.
        ASSERT_FALSE(engine_error_state.error_flag);
        for (std::int32_t r = 1; r <= block.num_table_rows; ++r) {
            block.table_times(r) = spec.table[r - 1].time_s;
            block.drive_temperature(r) = spec.table[r - 1].drive_ev;
            block.brightness_temperature(r) = spec.table[r - 1].brightness_ev;
        }
    }
}

// The incident intensities of record k, empty when it has none attached.
inline std::vector<double> incident_intensities(std::int32_t k)
{
    const radbc_table_block& block = radbc_module().radbc_edge(k).table_block;
    if (!block.incident_flux.allocated()) return {};
    const double* first = block.incident_flux.data();
    // Copies the values, so the result outlives deallocate_radbc_arrays.
    return {first, first + block.incident_flux.extent(1)};
}

// The tolerance scales with the expected value: 200 at 1e-3 allows 0.2, and an expected 0 demands
// an exact match.
inline void expect_relative(double actual, double expected, double tolerance)
{
    EXPECT_NEAR(actual, expected, tolerance * std::abs(expected)) << "expected " << expected;
}

class RadBcTest : public ::testing::Test {
protected:
    void SetUp() override { engine_error_state = engine_error_record{}; }
    void TearDown() override
    {
        deallocate_radbc_arrays();
        // Cleared last, so an error raised while freeing cannot reach the next test.
        engine_error_state = engine_error_record{};
    }
};

}  // namespace radbc_test
