/*
 * Turns the populations of a step into a spectrum and an image. The populations are first read
 * from file or regrouped for the spectral model, then the photon energy grid, detector responses
 * and backlighter are set up, and the lines of sight are worked through one by one.
 * setup_spectrum_phase must succeed before compute_image_phase, but neither returns a status: both
 * leave early, and the caller tests the shared error and abort state. The time interval set at the
 * end belongs to the population phase, which comes earlier in a step.
 */
#include "engine/driver/spectrum_phases.h"

#include "engine/driver/atomic_data_phase.h"
#include "engine/driver/etd_file.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/kinetics/ion_stage_fractions.h"
#include "engine/kinetics/population_carry_over.h"
#include "engine/kinetics/population_file.h"
#include "engine/los/detector_spectra.h"
#include "engine/los/detector_values.h"
#include "engine/los/response_functions.h"
#include "engine/los/spectra_and_images.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/step_checks.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_hydro.h"

namespace {

constexpr std::int32_t info_kind_photon_energies = 20;
constexpr std::int32_t info_kind_pixel_progress = 13;

// Wrapper for routines without arguments; when enter_service declines, the routine is skipped
// without any sign to the caller.
void call(std::string_view service, void (*routine)())
{
    if (enter_service(service))
        routine();
}

// At most one kind is looked for, the non-local one first. The answer stays false when neither
// kind is in use or the service is declined.
bool populations_found_in_file()
{
    const run_switches_type& switches = run_switches();
    bool found = false;
    if (switches.nonlocal_dca_population_model == 1) {
        if (enter_service("read_populations"))
            read_populations(population_kind_nonlocal, found);
    } else if (switches.keep_local_populs && enter_service("read_populations")) {
        read_populations(population_kind_local, found);
    }
    return found;
}

bool local_populations_saved_every_step()
{
    // Geometry codes below 200 count as one-dimensional and are saved in every step. With other
    // geometries only a time-dependent step with a spectrum saves its local populations.
    const bool time_dependent = hydro_input_settings().time_dependent_run != 0;
    const bool one_dimensional = hydro_input_settings().grid.geometry_type < 200;
    return (time_dependent && step_output().spectrum_step) || one_dimensional;
}

// Runs the set-up routine; false (the error exported) after an error.
bool set_up_without_error(std::string_view service, void (*routine)())
{
    call(service, routine);
    if (!engine_error_state.error_flag)
        return true;
    export_engine_error();
    return false;
}

bool build_photon_energy_grid()
{
    mesh_for_spectrum = true;
    // A local copy is passed, so the stored simulation time cannot change through the argument.
    double time = hydro_times_module().hydro_sim_time;
    if (enter_service("meshhv_lm"))
        meshhv_lm(time);
    if (engine_error_state.error_flag) {
        export_engine_error();
        return false;
    }
    PostInfoMessageInt(info_kind_photon_energies, "", num_photon_energies);
    return true;
}

bool prepare_detector_spectra()
{
    // The order matters: the arrays are sized for the photon energy grid, which
    // build_photon_energy_grid has to finish first, and the responses are then interpolated to
    // that grid. The first failure skips the rest.
    if (!set_up_without_error("allocate_photon_energy_arrays", &allocate_photon_energy_arrays) ||
        !set_up_without_error("interp_resp_fns_to_hv_grid", &interp_resp_fns_to_hv_grid))
        return false;
    double time = hydro_times_module().hydro_sim_time;
    if (enter_service("set_backlighter_spectrum"))
        set_backlighter_spectrum(time);
    if (engine_error_state.error_flag) {
        export_engine_error();
        return false;
    }
    return set_up_without_error("find_extra_photon_energy_indices", &find_extra_photon_energy_indices);
}

void clear_detector_fluxes()
{
    detector_values_type& detector = detector_values();
    detector.total_detector_flux = 0.0;
    detector.tf_xrd.fill(0.0);
    detector.tf_ffc.fill(0.0);
}

}  // namespace

void spectral_model_phase()
{
    const run_switches_type& switches = run_switches();
    const bool found = populations_found_in_file();
    // The regrouping has a fixed order: expand to levels while the previous model is active,
    // switch to the spectral model, then collapse to its groups. Switching first would lose the
    // grouping the expansion starts from.
    if (switches.nonlocal_dca_population_model == 1 && !found) {
        call("expand_dca_zone_pops_to_levels", &expand_dca_zone_pops_to_levels);
        setup_atomic_data_phase(1);
        call("collapse_dca_zone_pops_to_spec_groups", &collapse_dca_zone_pops_to_spec_groups);
        if (enter_service("write_populations"))
            write_populations(population_kind_nonlocal);
        return;
    }
    if (!found && switches.keep_local_populs) {
        call("expand_local_pops_to_levels", &expand_local_pops_to_levels);
        setup_atomic_data_phase(1);
        call("collapse_local_pops_to_spec_groups", &collapse_local_pops_to_spec_groups);
        // The regrouped populations are used in this step either way; the condition only decides
        // whether they are also written to file.
        if (local_populations_saved_every_step() && enter_service("write_populations"))
            write_populations(population_kind_local);
        return;
    }
    // Reached when the populations came from file, already in spectral groups, or when none are
    // kept; only the model has to be switched.
    setup_atomic_data_phase(1);
}

void setup_spectrum_phase()
{
    reset_engine_message_buffer();
    const run_switches_type& switches = run_switches();
    const bool nonlocal = switches.nonlocal_dca_population_model == 1;
    if (nonlocal) {
        spectral_model_phase();
        call("save_max_iz_fracs_nonlocal", &save_max_iz_fracs_nonlocal);
    }
    if (switches.keep_local_populs)
        spectral_model_phase();
    write_atdata_to_etd_file(level_transition_data_unit);
    if (switches.write_level_tables && enter_service("write_level_and_trans_tables"))
        write_level_and_trans_tables(level_transition_data_unit);
    if (!nonlocal) {
        call("save_max_iz_fracs_local", &save_max_iz_fracs_local);
        std::int32_t request = 0;
        // The request is only looked at here to leave early; reporting it and closing the units is
        // left to the check the caller makes afterwards.
        GetAbortFlag(request);
        if (engine_error_state.error_flag || request > 0)
            return;
    }
    call("set_detector_response_fns", &set_detector_response_fns);
    if (engine_error_state.error_flag)
        return;
    if (!build_photon_energy_grid() || !prepare_detector_spectra())
        return;
    // Reached only when the whole set-up has succeeded, so the fluxes start from zero before the
    // first line of sight.
    clear_detector_fluxes();
}

void compute_image_phase()
{
    const std::int32_t num_los = detector_values().num_los;
    for (std::int32_t l = 1; l <= num_los; ++l) {
        // Polled before each line of sight, so a long image can be stopped between two lines but
        // not within one.
        if (step_aborted())
            return;
        // calc_los_props requires these two arguments; the loop makes no use of what they hold
        // afterwards.
        std::int32_t unused_count = 0;
        double unused_value = 0.0;
        if (enter_service("calc_los_props"))
            calc_los_props(l, unused_count, unused_value);
        // Leaves without exporting the error, which the caller's check does after this phase.
        if (engine_error_state.error_flag)
            return;
        PostInfoMessageInt(info_kind_pixel_progress, "", l);
    }
}

void set_tdep_pop_time_interval(double t1, double t2)
{
    // The input store allocates the grid; a run without it gets the two entries here.
    if (!run_state().tdep_pop_simulation_time.allocated() || run_state().tdep_pop_simulation_time.extent(1) < 2)
        allocate_r8_1d(run_state().tdep_pop_simulation_time, "tdep_pop_simulation_time", "set_tdep_pop_time_interval",
                       2, 0.0);
    // A failed allocation leaves no two entries to write to, so the interval and the count stay as
    // they were.
    if (engine_error_state.error_flag)
        return;
    run_state().tdep_pop_simulation_time(1) = t1;
    run_state().tdep_pop_simulation_time(2) = t2;
    // Two entries bound one interval, hence a count of 1 and not 2.
    run_state().num_tdep_pop_times = 1;
}
