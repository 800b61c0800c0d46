/*
 * Runs a simulation for the calling thread: one preparation of the run, then one steady-state or
 * time-dependent step per call. A step goes through simulation data, atomic data, populations,
 * heating and cooling, then spectrum and image, and each phase helper answers false to make the
 * step return at once. The phases hand their results on through shared module state, run_state and
 * step_output rather than arguments, so their order matters. Errors and aborts travel the same
 * way, through one global flag and one global abort state. A run has to be initialized before its
 * steps, because the steps use the input store and the connected subsystems.
 */
#include "engine/driver/run_driver.h"

#include "engine/driver/atomic_data_phase.h"
#include "engine/driver/end_of_step.h"
#include "engine/driver/etd_file.h"
#include "engine/driver/hydro_reads_of_run.h"
#include "engine/driver/intersected_zones.h"
#include "engine/driver/population_phases.h"
#include "engine/driver/run_parameters.h"
#include "engine/driver/spectrum_phases.h"
#include "engine/hydro/hydro_input_settings.h"
#include "engine/hydro/simulation_data_phase.h"
#include "engine/kinetics/ionisation_time_grid.h"
#include "engine/los/connect_lines_of_sight.h"
#include "engine/los/response_functions.h"
#include "engine/opacity/connect_opacities.h"
#include "engine/opacity/opacity_tables.h"
#include "engine/radtrans/nonlocal_populations.h"
#include "engine/radtrans/nonlocal_transport.h"
#include "engine/run_input/store_input.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/engine_status_channel.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/service_seam.h"
#include "engine/runtime/step_checks.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_population_stores.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/parallel_resources.h"
#include "engine/state/vector_registers.h"

#include <algorithm>
#include <limits>

namespace fortran = didevod::fortran;

namespace {

// Only run_time_step compares with this value. A time-dependent step takes its number literally,
// so -9 there would be refused by the range check of setup_tdep_temp_dens.
constexpr std::int32_t keep_current_index = -9;

// Information kinds of a step's progress.
constexpr std::int32_t info_step_started = 4;
// Posted by complete_step only, after the units are closed and the error flag is found clear.
constexpr std::int32_t info_step_completed = 5;
// Posted when neither the non-local nor the local calculation is switched on.
constexpr std::int32_t info_lte_populations = 7;
// This kind and the next go out just before the population calculation, so that the totals are
// known before its work begins.
constexpr std::int32_t info_population_times = 21;
constexpr std::int32_t info_population_zones = 22;
constexpr std::int32_t info_transitions = 29;
constexpr std::int32_t info_initializing = 30;
constexpr std::int32_t info_initialized = 37;

// Both values are globals that outlive a step and are read by the checks after each phase. An
// error or abort left from an earlier step would end the new one at its first check.
void clear_step_state()
{
    user_abort_state = 0;
    engine_error_state.error_flag = false;
}

// The counts live in module state that survives from one run to the next, so a second run in the
// same process would otherwise begin with the sizes of the first.
void clear_model_counts()
{
    module_atomic& atomic = atomic_module();
    module_atrans& atrans = atrans_module();
    // num_trans is tied to storage held elsewhere; before that storage is associated there is
    // nothing to write to.
    if (atomic.num_trans.associated())
        atomic.num_trans = 0;
    atrans.num_trans_level = 0;
    atomic.num_levels_level = 0;
    atomic.num_levels_group_pop = 0;
    atomic.num_levels_group_spec = 0;
    atomic.max_levels_in_a_group = 0;
    atrans.num_trans_group_pop = 0;
    atrans.num_trans_group_spec = 0;
}

// Both ends of the unit range are included. It has to run before read_run_data opens the main
// output unit, which it would otherwise close again.
void close_every_unit()
{
    for (int unit = fortran::first_unit; unit <= fortran::last_unit; ++unit)
        fortran::close_unit(unit);
}

// Writes to the main output unit, so the steps call it only after open_step has opened the output
// files.
void write_atomic_model_files()
{
    const module_atomic& atomic = atomic_module();
    static const fortran::Format line("('Atomic model file for igas #',I3,' = ',A)");
    const std::int32_t files = atomic.atomic_model_filename.allocated() ? atomic.atomic_model_filename.extent() : 0;
    // Bounded by both the species count and the length of the name table: 3 species with 2 names
    // give two lines, and an unallocated table gives none.
    for (std::int32_t g = 1; g <= std::min(atomic.num_atomic_species, files); ++g)
        fortran::write_formatted(main_output_unit, line, {g, atomic.atomic_model_filename(g)});
}

// The phase ran to its end: no error, no abort (both reported, units closed).
bool phase_completed()
{
    // The error test comes first and short-circuits, so the abort request is not polled once an
    // error has ended the step.
    return !step_error() && !step_aborted();
}

// The check runs even when enter_service declines the routine, so an abort request is still
// noticed here.
bool simulation_data_phase()
{
    if (enter_service("setup_mesh_n_thermo_props"))
        setup_mesh_n_thermo_props();
    return phase_completed();
}

bool atomic_data_phase()
{
    PostInfoMessage(info_kind_log_line, "Initializing atomic data");
    setup_atomic_data_phase(0);
    if (!phase_completed())
        return false;
    // Read after the check, so the number belongs to the model that has just been set up
    // successfully.
    PostInfoMessageInt(info_transitions, "", active_num_trans());
    if (rate_coefs_module().hot_elec_model > 0)
        set_hot_electron_distribution();
    return true;
}

// An empty array gives the most negative float, not zero. A NaN is passed over, because std::max
// keeps its first argument when the comparison is false.
float largest_material_density()
{
    const engine_array<float, 2>& density = plasma_module().material_density;
    float largest = -std::numeric_limits<float>::max();
    for (const float value : density)
        largest = std::max(largest, value);
    return largest;
}

// Population phase of either step; totals are the values of kinds 21 and 22
// for the local phase. False when the step ends.
bool population_phase(std::int32_t local_times_total, std::int32_t local_zones_total, bool keep_computed)
{
    const run_switches_type& switches = run_switches();
    // The three cases exclude each other: the non-local switch wins even if local populations are
    // kept as well, and with neither set nothing is computed here.
    if (switches.nonlocal_dca_population_model == 1) {
        PostInfoMessage(info_kind_log_line, "Calculating non local populations");
        // The totals passed in are not used on this path; it reports the stored number of times
        // and all zones.
        PostInfoMessageInt(info_population_times, "", run_state().num_tdep_pop_times);
        PostInfoMessageInt(info_population_zones, "", plasma_module().num_zones);
        calc_nonlocal_dca_populations();
        if (!phase_completed())
            return false;
        // Reached only after a completed phase, so a failed one never marks its populations as
        // computed. The flag is only ever raised here: a steady step passes false and leaves an
        // earlier true as it is.
        run_state().nonlocal_pops_computed = run_state().nonlocal_pops_computed || keep_computed;
    } else if (switches.keep_local_populs) {
        PostInfoMessage(info_kind_log_line, "Calculating local populations");
        PostInfoMessageInt(info_population_times, "", local_times_total);
        PostInfoMessageInt(info_population_zones, "", local_zones_total);
        calc_local_populations();
        if (!phase_completed())
            return false;
        run_state().local_pops_computed = run_state().local_pops_computed || keep_computed;
    } else {
        PostInfoMessage(info_lte_populations, "");
    }
    return true;
}

// Populations read from the step's file are spectral-model groups: the
// spectral model must be the active one before anything reads them.
bool activate_model_of_read_populations()
{
    // Nothing is done when the zone populations are not the spectral groups, or when the level
    // energies already point to the spectral model. Only the mixed state, spectral populations
    // with energies of another model, needs the switch.
    const module_population_stores& stores = population_stores_module();
    const module_atomic& atomic = atomic_module();
    if (!stores.dca_zone_populs.is_associated_with(stores.dca_zone_populs_group_spec) ||
        atomic.energy.is_associated_with(atomic.energy_group_spec))
        return true;
    setup_atomic_data_phase(1);
    return !step_error();
}

bool heating_cooling_phase()
{
    // True means "go on with the step", so a run that does not write these rates is not ended
    // here.
    if (!run_switches().write_heatcool_rates)
        return true;
    PostInfoMessage(info_kind_log_line, "Calculating radiative heating and cooling rates");
    if (!activate_model_of_read_populations())
        return false;
    if (enter_service("calc_heatcool_rates"))
        calc_heatcool_rates(current_time_index);
    return !step_error();
}

bool spectrum_and_image_phases()
{
    PostInfoMessage(info_kind_log_line, "Initializing the spectrum");
    setup_spectrum_phase();
    // setup_spectrum_phase returns nothing and may leave early; this check keeps the image from
    // being computed on an incomplete set-up.
    if (!phase_completed())
        return false;
    PostInfoMessage(info_kind_log_line, "Computing the image...");
    compute_image_phase();
    return phase_completed();
}

// For time-dependent steps without a spectrum: the populations are still brought to the spectral
// model and the transition data written, while the photon energy grid, detector set-up and image
// are left out.
bool spectral_model_without_spectrum()
{
    spectral_model_phase();
    if (!phase_completed())
        return false;
    write_atdata_to_etd_file(level_transition_data_unit);
    return phase_completed();
}

// Closes the units and reports the step's completion.
void complete_step(std::int32_t index)
{
    // The units are closed before the flag is tested, so an error that arises in closing them is
    // exported in place of the completion message.
    close_output_units();
    if (engine_error_state.error_flag) {
        export_engine_error();
        return;
    }
    PostInfoMessageInt(info_step_completed, "Simulation completed for time index ", index);
    PostControlEvent(control_step_completed, "", -1);
}

// Step start common to both steps; false when the step ends.
bool open_step(std::int32_t index)
{
    clear_detector_response_fns();
    PostInfoMessageInt(info_step_started, "Simulation started for time index ", index);
    open_output_files(index);
    return phase_completed();
}

// Indexes from 1 without a range check. run_tdep_time_step calls it only after
// setup_tdep_temp_dens has refused steps outside the grid.
double grid_time(std::int32_t k)
{
    return hydro_input_settings().time_dependent_sim_times(k);
}

// Data input of initialize_simulation: status 1 when it failed or was aborted.
bool read_run_data(std::int32_t time_index)
{
    // The step's output files are not open yet, so whatever the input routines write to the main
    // unit goes to a scratch file, deleted further down.
    fortran::open_unit(main_output_unit, "", {fortran::OpenStatus::Scratch});
    // The input is read as time index 1, matching the grid step that is interpolated next for a
    // time-dependent run.
    current_time_index = 1;
    if (hydro_input_settings().time_dependent_run != 0)
        setup_tdep_temp_dens(1);
    if (!step_stopped())
        input_hydro_and_atomic_data();
    if (user_abort_state != 0) {
        close_output_units();
        return false;
    }
    fortran::close_unit(main_output_unit, fortran::CloseDisposition::Delete);
    // Comes before the error test, so the caller's index is in place on both the failing and the
    // successful way out below.
    current_time_index = time_index;
    if (engine_error_state.error_flag) {
        export_engine_error();
        PostControlEvent(control_step_aborted, "Exception thrown in -input_hydro_n_atomic_data-", time_index);
        close_output_units();
        return false;
    }
    return !step_aborted();
}

}  // namespace

void connect_engine_subsystems()
{
    connect_opacities();
    connect_lines_of_sight();
    connect_nonlocal_transport();
}

void initialize_simulation(std::int32_t time_index, std::int32_t& status)
{
    // Here and at each step's start: the calling thread's vector registers
    // may be left in a state that slows all of its arithmetic.
    clear_upper_vector_registers();
    connect_engine_subsystems();
    reset_engine_message_buffer();
    // Failure is assumed from here on; only the last lines set 0, so every early return reports 1
    // without further care.
    status = 1;
    clear_step_state();
    run_state().engine_warning_counts.fill(0);
    // These switches outlive a run, so they are put back before the input store is read.
    hydro_input_settings().time_dependent_run = 0;
    run_switches().keep_local_populs = false;
    run_switches().tdep_populations = false;
    current_time_index = time_index;
    step_output().spectrum_step = true;
    // Set from the start of a run until the end of its first non-local phase.
    run_state().nonlocal_phase_active = true;
    PostInfoMessageInt(info_initializing, "Initializing... ", -1);
    set_run_parameters();
    if (enter_service("init_planck_rosseland_tables"))
        init_planck_rosseland_tables();
    close_every_unit();
    if (!prepare_parallel_resources("initialize_simulation")) {
        export_engine_error();
        PostControlEvent(control_run_aborted, "Exception thrown in -initialize_simulation-", time_index);
        return;
    }
    set_application_mode(1, 0, 500);
    clear_model_counts();
    if (enter_service("store_workspace_input"))
        store_workspace_input(0);
    if (engine_error_state.error_flag) {
        export_engine_error();
        PostControlEvent(control_run_aborted, "Exception thrown in -store_workspace_input-", time_index);
        return;
    }
    // The run's reads of a netCDF-4 hydro file are checked together, by one
    // checking process, rather than one process for each data set read.
    check_hydro_file_reads_of_run();
    // No report is needed here, since read_run_data has already made its own.
    if (!read_run_data(time_index))
        return;
    status = 0;
    PostInfoMessageInt(info_initialized, "Initialization successful.", -1);
}

void run_time_step(std::int32_t time_index)
{
    clear_upper_vector_registers();
    if (time_index != keep_current_index)
        current_time_index = time_index;
    // Fixed for the whole step, so the start and completion messages carry the same index even if
    // the global changes in between.
    const std::int32_t index = current_time_index;
    step_output().run_mode = 0;
    clear_step_state();
    if (!open_step(index))
        return;
    init_timers();
    PostInfoMessage(info_kind_log_line, "Getting simulation data");
    write_atomic_model_files();
    if (!simulation_data_phase())
        return;
    // Must precede the population phase, which is given the number of intersected zones as its
    // total.
    if (run_switches().keep_local_populs) {
        find_all_intersected_zones();
        if (!phase_completed())
            return;
    }
    if (!atomic_data_phase())
        return;
    if (run_switches().popul_soln_method == 2) {
        // Needs the material densities of this step, hence its place after the simulation data and
        // before the populations that use the grid.
        setup_tdep_ioniz_time_grid(true, largest_material_density());
        if (step_error())
            return;
    }
    if (!population_phase(1, run_state().num_intersected_zones, false) || !heating_cooling_phase())
        return;
    if (!spectrum_and_image_phases())
        return;
    finish_time_step();
    if (!phase_completed())
        return;
    complete_step(index);
}

void run_tdep_time_step(std::int32_t step, std::int32_t spectrum)
{
    clear_upper_vector_registers();
    current_time_index = step;
    step_output().spectrum_step = spectrum != 0;
    step_output().run_mode = 0;
    clear_step_state();
    if (!open_step(step))
        return;
    write_atomic_model_files();
    PostInfoMessage(info_kind_log_line, "Getting simulation data");
    init_timers();
    setup_tdep_temp_dens(step);
    if (!phase_completed() || !simulation_data_phase())
        return;
    // Step 1 has no predecessor and gets an interval of zero length, T(1) to T(1); step 4 gets
    // T(3) to T(4).
    set_tdep_pop_time_interval(grid_time(step == 1 ? 1 : step - 1), grid_time(step));
    if (step_error() || !atomic_data_phase())
        return;
    if (step == 1)
        PostInfoMessage(info_kind_log_line, "Initializing populations to LTE for time 1");
    if (!population_phase(run_state().num_tdep_pop_times, plasma_module().num_zones, true) || !heating_cooling_phase())
        return;
    // One of the two routines runs, never both, and either one ends the step by answering false.
    if (step_output().spectrum_step ? !spectrum_and_image_phases() : !spectral_model_without_spectrum())
        return;
    finish_time_step();
    if (!phase_completed())
        return;
    complete_step(step);
}
