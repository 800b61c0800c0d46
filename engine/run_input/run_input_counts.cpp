// The counts of the run input size or index the engine's arrays and the
// record's own fixed buffers: each is checked against its capacity before
// any store uses it.

#include "engine/run_input/store_routines.h"
#include "engine/runtime/store_messages.h"
#include "workspace/engine_input_record.h"

#include <string>

namespace {

constexpr std::string_view routine = "store_workspace_input";

// Both limits are inclusive, so zero and a completely full buffer pass. A failure raises the error
// here, which lets callers simply return false.
bool within(std::string_view name, std::int32_t value, std::int32_t highest)
{
    if (value >= 0 && value <= highest) return true;
    raise_bad_count(name, value, routine);
    return false;
}

bool material_counts_valid(const EngineInputRecord& input)
{
    const auto& counts = input.run_counts;
    // Must come before the loop below, which uses this count to index the per-material array; an
    // unchecked count could read past its end.
    if (!within("num_materials", counts.num_materials, record_capacity::materials)) return false;
    if (!within("num_atomic_elements", counts.num_atomic_elements, record_capacity::elements)) return false;
    for (int i = 0; i < counts.num_materials; ++i)
        if (!within("num_material_elements", input.material.num_material_elements[i], record_capacity::elements))
            return false;
    return true;
}

// The number of sources is checked first because it bounds the loop over the table-row counts.
// With no sources the loop does not run and no row count is looked at.
bool source_counts_valid(const EngineInputRecord& input)
{
    const auto& counts = input.run_counts;
    if (!within("num_rad_sources", counts.num_rad_sources, 2)) return false;
    for (int k = 0; k < counts.num_rad_sources; ++k)
        if (!within("num_table_rows", input.rad_source.num_table_rows[k], record_capacity::drive_table_rows))
            return false;
    return true;
}

bool detector_counts_valid(const EngineInputRecord& input)
{
    const auto& counts = input.run_counts;
    // The chain stops at the first bad count, so one call reports at most one error.
    return within("num_xrd_filter_files", counts.num_xrd_filter_files, record_capacity::filter_files) &&
           within("num_framing_camera_filter_files", counts.num_framing_camera_filter_files,
                  record_capacity::filter_files) &&
           within("num_backlighter_times", input.backlighter.num_backlighter_times,
                  record_capacity::backlighter_times);
}

bool model_counts_valid(const EngineInputRecord& input)
{
    const auto& spectral = input.spectral_grid;
    if (!within("num_line_width_records", input.run_counts.num_line_width_records,
                record_capacity::line_width_records))
        return false;
    if (!within("num_extra_photon_energies", spectral.num_extra_photon_energies,
                record_capacity::extra_photon_energies))
        return false;
    if (!within("num_iso_surfaces", spectral.num_iso_surfaces, record_capacity::iso_surfaces)) return false;
    // The number of simulation times is checked only when time_dependent is 1; otherwise its value
    // is ignored and cannot fail the run.
    if (input.material.time_dependent == 1)
        return within("num_tdep_sim_times", input.material.num_tdep_sim_times, record_capacity::sim_times);
    return true;
}

}  // namespace

// The mode selects which groups of counts are checked. Mode 0 checks all four, mode 2 just the
// sources and detectors, and mode 1 none, so a true result in mode 1 says nothing about the
// counts. Any other mode is itself reported as a bad count.
bool run_input_counts_valid(const EngineInputRecord& input, std::int32_t mode)
{
    switch (mode) {
    case 0:
        // Groups run left to right and stop at the first failure, so a bad material count hides a
        // bad source count until it is corrected.
        return material_counts_valid(input) && source_counts_valid(input) && detector_counts_valid(input) &&
               model_counts_valid(input);
    case 1:
        return true;
    case 2:
        return source_counts_valid(input) && detector_counts_valid(input);
    default:
        raise_bad_count("mode", mode, routine);
        return false;
    }
}
