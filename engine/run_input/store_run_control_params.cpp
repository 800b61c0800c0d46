// The counts of a run and the arrays every run starts with.

#include "engine/atomic/atomic_module_allocation.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/los/detector_values.h"
#include "engine/opacity/opacity_tables.h"
#include "engine/run_input/store_routines.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_radbc.h"

namespace {

constexpr std::string_view owner = "allocate_initial_arrays";
constexpr std::int32_t variable_name_length = 33;
constexpr std::int32_t path_length = 320;

// The seven arrays share one length, the number of backlighter model times, so
// store_run_control_params must have stored that count before this runs.
void allocate_backlighter_arrays()
{
    auto& bl = backlighter_settings();
    const std::int32_t n = run_control_values().num_backlighter_model_times;
    allocate_r8_1d(bl.backlighter_model_time, "backlighter_model_time", owner, n, 0.0);
    allocate_r8_1d(bl.line_bl_min_phot_energy, "line_bl_min_phot_energy", owner, n, 0.0);
    allocate_r8_1d(bl.line_bl_max_phot_energy, "line_bl_max_phot_energy", owner, n, 0.0);
    allocate_r8_1d(bl.line_bl_brightness_temp, "line_bl_brightness_temp", owner, n, 0.0);
    allocate_r8_1d(bl.cont_bl_brightness_temp, "cont_bl_brightness_temp", owner, n, 0.0);
    // A factor starts at 1.0, which leaves what it multiplies unchanged; the energies and
    // temperatures above start at 0.
    allocate_r8_1d(bl.file_bl_intens_multiplier, "file_bl_intens_multiplier", owner, n, 1.0);
    allocate_char_1d(bl.file_bl_filepath, path_length, "file_bl_filepath", owner, n, " ");
}

}  // namespace

// Copies the counts into the modules that own them and neither checks nor allocates anything. It
// must run before allocate_initial_arrays, which takes its array lengths from these modules and
// not from arguments. store_workspace_input passes 0 for num_zones and num_energy_bins, so both
// counts are reset at the start of a run.
void store_run_control_params(const std::int32_t& num_materials, const std::int32_t& num_atomic_elements,
                              const std::int32_t& num_xrd_filter_files,
                              const std::int32_t& num_framing_camera_filter_files,
                              const std::int32_t& num_backlighter_times, const std::int32_t& num_rad_sources,
                              const std::int32_t& num_zones, const std::int32_t& num_angles_rr1,
                              const std::int32_t& num_angles_rr2, const std::int32_t& num_energy_bins)
{
    plasma_module().num_materials = num_materials;
    atomic_module().num_atomic_species = num_atomic_elements;
    detector_values().num_xrd_filter_files = num_xrd_filter_files;
    detector_values().num_framing_camera_filter_files = num_framing_camera_filter_files;
    radbc_module().num_rad_sources = num_rad_sources;
    plasma_module().num_zones = num_zones;
    hydro_zone_module().num_energy_bins = num_energy_bins;

    auto& control = run_control_values();
    control.num_backlighter_model_times = num_backlighter_times;
    control.num_angles_rr1 = num_angles_rr1;
    control.num_angles_rr2 = num_angles_rr2;
}

// Success is reported only through the engine error flag, which store_workspace_input tests
// straight after the call to give up the run before any other store writes into these arrays.
void allocate_initial_arrays()
{
    alloc_file_names_module_atomic();
    allocate_initial_kolm_arrays(plasma_module().num_materials);
    // One blank-filled name of 33 characters for each material.
    allocate_char_1d(hydro_input_settings().kw_volume_fraction, variable_name_length, "ekw_volume_fraction", owner,
                     plasma_module().num_materials, " ");
    alloc_initial_atomic_modules();
    alloc_photon_energy_grid();
    alloc_init_arr_module_plasma();
    alloc_rad_rate_phot_energy_grid();
    allocate_backlighter_arrays();

    alloc_radbc_edge();
    // The flag is tested once, here: an error raised in a step above does not hold back the steps
    // after it, but it does keep the detector arrays from being allocated.
    if (engine_error_state.error_flag) return;
    allocate_detector_param_arrays();
}
