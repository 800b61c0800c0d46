// The backlighter and the external radiation sources.

#include "engine/run_input/store_routines.h"
#include "engine/runtime/store_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_radbc.h"
#include "engine/state/numeric_utils.h"
#include "workspace/engine_input_record.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Single-precision conversion constants: microns to centimetres and
// nanoseconds (the drive tables' time unit) to seconds.
constexpr double cm_per_micron = 9.999999747378752e-05;
constexpr double seconds_per_ns = 9.999999717180685e-10;
// Backlighter type that takes its intensity from the radiation sources.
constexpr std::int32_t source_driven_backlighter = 6;
// These two kinds carry extra data, a file name or a table. A source of another kind gets only its
// flag, kind, boundary and value.
constexpr std::int32_t view_factor_file_model = 1;
constexpr std::int32_t drive_table_model = 2;

// The number of steps is read back from the run control values, so the caller must store it there
// first. It is capped by the extent of the time array, which stands for all the arrays filled
// here.
void copy_time_steps(const BacklighterInput& in)
{
    auto& bl = backlighter_settings();
    const std::int32_t n =
        std::min(run_control_values().num_backlighter_model_times, bl.backlighter_model_time.extent(1));
    for (std::int32_t t = 1; t <= n; ++t) {
        bl.backlighter_model_time(t) = in.backlighter_model_time[t - 1];
        bl.line_bl_min_phot_energy(t) = in.line_bl_min_phot_energy[t - 1];
        bl.line_bl_max_phot_energy(t) = in.line_bl_max_phot_energy[t - 1];
        bl.line_bl_brightness_temp(t) = in.line_bl_brightness_temp[t - 1];
        bl.cont_bl_brightness_temp(t) = in.cont_bl_brightness_temp[t - 1];
        bl.file_bl_intens_multiplier(t) = in.file_bl_intens_multiplier[t - 1];
        bl.file_bl_filepath.assign(t, std::string_view(in.file_bl_filepath[t - 1],
                                                       strnlen(in.file_bl_filepath[t - 1], record_text::path)));
    }
}

// False when the table has no rows or could not be allocated.
bool store_drive_table(radbc_edge_record& edge, const RadSourceInput& sources, int slot)
{
    auto& block = edge.table_block;
    // The row count is set before the allocation because the allocation is handed only the block.
    block.num_table_rows = sources.num_table_rows[slot];
    allocate_radbc_table_arrays(&block);
    // Both conditions are needed: the error flag may stem from an earlier step, and in that case a
    // table that did get its arrays is still filled.
    if (engine_error_state.error_flag && !block.table_times.allocated()) return false;
    if (block.num_table_rows < 1) {
        raise_engine_error(engine_error_code_phase,
                           "No times have been entered in the boundary condition table.   " +
                               store_exception_tag("store_ext_rad_src_params"));
        return false;
    }
    for (std::int32_t r = 1; r <= block.num_table_rows; ++r) {
        // Times alone are converted; a row at 2.0 ns is stored as about 2.0e-9 s, while both
        // temperatures go over unchanged.
        block.table_times(r) = sources.drive_table_time[slot][r - 1] * seconds_per_ns;
        block.drive_temperature(r) = sources.drive_temperature[slot][r - 1];
        block.brightness_temperature(r) = sources.brightness_temperature[slot][r - 1];
    }
    return true;
}

}  // namespace

void store_backlighter_params(const BacklighterInput& backlighter, const std::int32_t& num_rad_sources,
                              const std::int32_t& crystal_orientation, const std::int32_t& mode)
{
    auto& bl = backlighter_settings();
    bl.backlighter_spectral_type = backlighter.backlighter_type;
    // A source-driven backlighter without any source becomes type 0. Only the stored setting
    // changes: store_ext_rad_src_params tests the type in the record, which is still 6.
    if (backlighter.backlighter_type == source_driven_backlighter && num_rad_sources == 0)
        bl.backlighter_spectral_type = 0;
    bl.file_photon_energy_units.assign(backlighter.file_photon_energy_units, record_text::unit);
    bl.file_intensity_units.assign(backlighter.file_intensity_units, record_text::intensity_unit);
    // Must come before copy_time_steps, which takes its loop count from this value.
    run_control_values().num_backlighter_model_times = backlighter.num_backlighter_times;
    bl.include_file_energies = backlighter.include_file_energies;
    bl.rad_source_boundary = backlighter.rad_source_boundary;
    bl.backlighter_radius_d_param = backlighter.supergaussian_exponent;
    bl.num_azimuthal_points = backlighter.num_azimuthal_points;
    bl.num_radial_points = backlighter.num_radial_points;
    bl.foil_tilt_angle = backlighter.foil_tilt_angle;
    bl.crystal_orientation = crystal_orientation;
    // The record gives both radii in microns; a spot radius of 500 becomes about 0.05 cm.
    bl.backlighter_radius = backlighter.spot_radius * cm_per_micron;
    bl.uniform_spot_radius = backlighter.uniform_spot_radius * cm_per_micron;
    // In mode 2 the scalar settings above are refreshed, while the per-time arrays keep what they
    // held.
    if (mode != 2 && backlighter.num_backlighter_times > 0) copy_time_steps(backlighter);
}

// Works when the populations are not model 0 or when the backlighter draws on the sources;
// otherwise it returns before touching the source arrays. Sources are handled in order, and a
// table that fails ends the loop, leaving the later sources unstored.
void store_ext_rad_src_params(const std::int32_t& population_model, const BacklighterInput& backlighter,
                              const RadSourceInput& sources)
{
    const bool source_driven = backlighter.backlighter_type == source_driven_backlighter;
    if (population_model == 0 && !source_driven) return;
    deallocate_radbc_arrays();
    auto& radbc = radbc_module();
    const std::int32_t count = std::min(radbc.num_rad_sources, radbc.radbc_edge.extent(1));
    for (std::int32_t k = 1; k <= count; ++k) {
        auto& edge = radbc.radbc_edge(k);
        const int slot = k - 1;
        const bool on = sources.source_on[slot] == 1;
        edge.on_flag = engine_logical(on);
        edge.model_kind = sources.source_model[slot];
        // The flag and the kind are written even for a source that is off. Its other fields follow
        // only in a source-driven run, where the backlighter may need a boundary whose source is
        // switched off.
        if (!source_driven && !on) continue;
        edge.boundary_code = sources.source_boundary[slot];
        edge.source_value = sources.source_extra_value[slot];
        if (edge.model_kind == view_factor_file_model) {
            // Copies a fixed number of bytes, so the record's field must be at least that long.
            // The text is then turned in place from NUL-terminated to blank-padded.
            std::memcpy(edge.view_factor_file, sources.source_file[slot], radbc_file_name_length);
            terminated_text_to_padded(edge.view_factor_file, radbc_file_name_length);
        } else if (edge.model_kind == drive_table_model &&
                   (on || edge.boundary_code == backlighter.rad_source_boundary)) {
            if (!store_drive_table(edge, sources, slot)) return;
        }
    }
}
