/*
 * Finds the level populations and electron density of one zone. Both drivers check the call,
 * gather temperatures and composition into a local zone_state, and return zeros plus the tabular
 * electrons when the zone has no atomic-model material. Otherwise the general driver copies a
 * stored result or solves through get_populations_local, while the LTE driver goes straight to
 * ltepop. Failures are raised in the engine error state and passed up as false or an early return.
 * The last functions prepare this work for several threads: they list the module arrays to copy
 * per worker and tell whether a zone is cheap.
 */
#include "engine/kinetics/zone_populations.h"

#include "engine/kinetics/continuum_lowering.h"
#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/lte_populations.h"
#include "engine/kinetics/population_solvers.h"
#include "engine/kinetics/population_stores.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/held_item_effects.h"
#include "engine/state/lapack_routines.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/worker_array_copies.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr std::string_view driver_name = "calc_pops_n_elec_dens";
constexpr std::string_view lte_driver_name = "calc_lte_pops_n_elec_dens";

std::string thrown_in(std::string_view routine) { return "[Exception thrown in -" + std::string(routine) + "-]"; }

// detail + value (I9 or I8) + the routine's bracket, as one engine error.
void raise_with_value(std::int32_t code, std::string_view detail, std::int32_t value, int width,
                      std::string_view separator, std::string_view routine)
{
    std::string message;
    // The width goes into the format text, so 9 gives (A,I9,A,A); the four items below must keep
    // that order.
    const fortran::Format format("(A,I" + std::to_string(width) + ",A,A)");
    fortran::write_formatted(message, format, {detail, value, separator, thrown_in(routine)});
    raise_engine_error(code, message);
}

// The checks that open both drivers: frequency groups, zone range.
bool zone_call_is_valid(std::int32_t zone, std::string_view routine)
{
    if (num_tabular_materials() >= 1 && num_table_freq_groups() < 1) {
        raise_engine_error(engine_error_code_exception,
                           "FATAL ERROR:  Number of frequency groups is < 1.    " + thrown_in(routine));
        return false;
    }
    // Has to pass before load_zone, which indexes the plasma arrays with the zone number.
    if (zone < 1 || zone > plasma_module().num_zones) {
        raise_with_value(engine_error_code_exception, "FATAL ERROR:  Zone index is out of range:  kzon =  ", zone, 9,
                         "  ", routine);
        return false;
    }
    return true;
}

void raise_bad_method(std::int32_t method, std::string_view routine)
{
    raise_with_value(engine_error_code_phase, " Bad value for <popul_soln_method>:  ", method, 8, "   ", routine);
}

void raise_not_in_store(std::int32_t zone)
{
    raise_with_value(engine_error_code_exception, "FATAL ERROR:  Zone is not in the population store:  kzon =  ",
                     zone, 9, "  ", driver_name);
}

// Inputs of one zone solve, kept local to the call so that threads working on different zones
// share none of it. n_dca counts the atomic-model materials only, n_all also the tabular ones, and
// ne_tab is what the solvers receive as ne_other, the electrons that do not come from the level
// populations.
struct zone_state {
    double te = 0.0;
    double ti = 0.0;
    double n_dca = 0.0;
    double n_all = 0.0;
    double ne_tab = 0.0;
    std::vector<double> number_densities;
    std::vector<double> fractions;
};

bool usable_temperature(double t) { return std::isfinite(t) && t > 0.0; }

// Temperatures, composition and tabular electrons of the zone.
bool load_zone(std::int32_t zone, std::string_view routine, zone_state& z)
{
    const module_plasma& p = plasma_module();
    const std::size_t gases = static_cast<std::size_t>(std::max(atomic_module().num_atomic_species, 0));
    z.te = p.elec_temperature(zone);
    z.ti = p.ion_temperature(zone);
    // At least one element, so data() points at real storage even when the model has no gases.
    z.number_densities.assign(std::max<std::size_t>(gases, 1), 0.0);
    z.fractions.assign(std::max<std::size_t>(gases, 1), 0.0);
    calc_zone_element_num_dens(zone, z.number_densities.data(), z.fractions.data(), z.n_dca, z.n_all);
    // Temperatures are checked here only when the atomic model needs them, so a zone without such
    // material passes whatever its ion temperature is; lookup_zbar tests the electron temperature
    // itself for tabular materials.
    if (z.n_dca > 0.0 && (!usable_temperature(z.te) || !usable_temperature(z.ti))) {
        raise_with_value(engine_error_code_phase, "FATAL ERROR:  Bad temperature in zone:  kzon =  ", zone, 9, "  ",
                         routine);
        return false;
    }
    get_non_dca_elec_density(zone, z.ne_tab);
    // get_non_dca_elec_density returns nothing, so its failure is read from the engine flag.
    return !engine_error_state.error_flag;
}

// Column of the zone in the local store; false (with the error) when absent.
bool local_store_column(std::int32_t zone, std::int32_t& column)
{
    const module_population_stores& s = population_stores_module();
    const bool indexed = run_state().intersected_zone_index_reverse.allocated() &&
                         zone <= run_state().intersected_zone_index_reverse.extent(1);
    // 0 stands for no column: a missing index, a zone past its end and a zone mapped to 0 all end
    // in the same error below.
    column = indexed ? run_state().intersected_zone_index_reverse(zone) : 0;
    // Both arrays are checked because copy_local_store reads both: a zone mapped to column 3 takes
    // its levels from stored_local_pop(l, 3) and its electron density from stored_local_e_dens(3).
    if (column >= 1 && column <= run_state().num_intersected_zones && s.stored_local_pop.allocated() &&
        column <= s.stored_local_pop.extent(2) && s.stored_local_e_dens.allocated() &&
        column <= s.stored_local_e_dens.extent(1))
        return true;
    raise_not_in_store(zone);
    return false;
}

// Same scheme as local_store_column, but with the index and zone count of the DCA store, and with
// no electron density array to check.
bool dca_store_column(std::int32_t zone, std::int32_t& column)
{
    const module_population_stores& s = population_stores_module();
    const engine_array<std::int32_t, 1>& index = population_stores_module().dca_zone_index;
    column = index.allocated() && zone <= index.extent(1) ? index(zone) : 0;
    if (column >= 1 && column <= run_state().num_dca_zones && s.dca_zone_populs.allocated() &&
        column <= s.dca_zone_populs.extent(2))
        return true;
    raise_not_in_store(zone);
    return false;
}

// The column must already be validated by one of the lookups above, and populations must have room
// for num_levels values; level l of the store lands at offset l - 1.
void copy_column(const engine_array_view<double, 2>& store, std::int32_t column, double* populations)
{
    const std::int32_t groups = atomic_module().num_levels;
    for (std::int32_t l = 1; l <= groups; ++l) populations[l - 1] = store(l, column);
}

bool copy_local_store(std::int32_t zone, double& ne, double* populations)
{
    std::int32_t column = 0;
    if (!local_store_column(zone, column)) return false;
    copy_column(population_stores_module().stored_local_pop, column, populations);
    ne = population_stores_module().stored_local_e_dens(column);
    return true;
}

// Only populations are copied from this store, so ne is rebuilt from them together with the zone's
// tabular electrons. The stage sums are a by-product and are dropped.
bool copy_dca_store(std::int32_t zone, const zone_state& z, double& ne, double* populations)
{
    std::int32_t column = 0;
    if (!dca_store_column(zone, column)) return false;
    copy_column(population_stores_module().dca_zone_populs, column, populations);
    engine_array<double, 2> stages;
    sum_ion_stage_populs(populations, z.te, z.n_dca, z.ne_tab, z.fractions.data(), stages, ne);
    return !engine_error_state.error_flag;
}

// Starting populations of a time-dependent zone: the previous step's stored
// ones, or LTE with the zone's own continuum lowering.
bool starting_populations(std::int32_t zone, const zone_state& z, std::vector<double>& initial)
{
    if (run_state().local_pops_computed) {
        // Only the stored populations are wanted as a starting point; the density that comes with
        // them is discarded.
        double unused_ne = 0.0;
        return copy_local_store(zone, unused_ne, initial.data());
    }
    // The lowering comes first so that the LTE start is computed with this zone's lowered
    // continuum and not with what an earlier zone left behind.
    cont_lowering(zone, z.te, z.ti, z.n_dca, z.n_all, z.fractions.data(), z.ne_tab);
    if (engine_error_state.error_flag) return false;
    initialize_populations(zone, z.te, z.n_dca, z.fractions.data(), z.ne_tab, initial.data());
    return !engine_error_state.error_flag;
}

bool time_dependent_populations(std::int32_t zone, const zone_state& z, double& ne, double* populations)
{
    const std::int32_t intervals = run_state().num_tdep_pop_times;
    // N intervals need N + 1 time points: with 3 intervals the loop below reads times 1 to 4.
    if (intervals < 1 || !run_state().tdep_pop_simulation_time.allocated() ||
        run_state().tdep_pop_simulation_time.extent(1) < intervals + 1) {
        raise_with_value(engine_error_code_phase, " Bad value for <num_tdep_pop_sim_times>:  ", intervals, 8, "   ",
                         driver_name);
        return false;
    }
    // Checked after the time grid, so a bad grid is reported even when a finished result could be
    // copied.
    if (run_state().local_pops_ready) return copy_local_store(zone, ne, populations);
    const std::size_t groups = static_cast<std::size_t>(std::max<std::int32_t>(atomic_module().num_levels, 1));
    std::vector<double> initial(groups, 0.0);
    if (!starting_populations(zone, z, initial)) return false;
    // Each interval starts from the result of the one before. With 2 intervals, the first runs
    // from time 1 to 2 on the starting populations and the second from time 2 to 3 on the first's
    // result; the caller receives the populations and ne of the last.
    for (std::int32_t t = 1; t <= intervals; ++t) {
        get_populations_local(zone, run_state().tdep_pop_simulation_time(t),
                              run_state().tdep_pop_simulation_time(t + 1), z.te, z.ti, z.n_dca, z.n_all,
                              z.fractions.data(), z.ne_tab, initial.data(), populations, ne);
        if (engine_error_state.error_flag) return false;
        // Copies groups values, at least one, so the caller's buffer must hold one value even for
        // a model without levels.
        std::copy_n(populations, groups, initial.begin());
    }
    return true;
}

// The order of the tests sets the precedence. The DCA store wins over everything; then
// dca_population_model 0 wins over the method, so method 2 with model 0 makes one LTE call without
// time steps, and an unknown method is not reported in that case.
bool modelled_populations(std::int32_t zone, const zone_state& z, double& ne, double* populations)
{
    if (run_switches().nonlocal_dca_population_model == 1) return copy_dca_store(zone, z, ne, populations);
    const std::int32_t method = run_switches().popul_soln_method;
    if (method == 1 || kinetics_settings().dca_population_model == 0) {
        if (run_state().local_pops_ready) return copy_local_store(zone, ne, populations);
        // Placeholders: this branch is reached with method 1 or model 0, and for those
        // get_populations_local uses neither the starting populations nor the two times.
        const std::vector<double> initial(
            static_cast<std::size_t>(std::max<std::int32_t>(atomic_module().num_levels, 1)), 0.0);
        get_populations_local(zone, 0.0, 0.0, z.te, z.ti, z.n_dca, z.n_all, z.fractions.data(), z.ne_tab,
                              initial.data(), populations, ne);
        return !engine_error_state.error_flag;
    }
    if (method != 2) {
        raise_bad_method(method, driver_name);
        return false;
    }
    return time_dependent_populations(zone, z, ne, populations);
}

// Adds a trace to the main output only; the error raised earlier stays set for the caller.
void report_lte_failure()
{
    fortran::write_line(main_output_unit, "");
    fortran::write_line(main_output_unit, "Exception reported in -calc_lte_pops_n_elec_dens-");
}

}  // namespace

// On failure the function returns early and plasma_module().elec_density keeps its former value,
// so callers have to test the error flag before using ne or populations. populations must hold
// num_levels values, and at least one on the time-dependent path.
void calc_pops_n_elec_dens(const std::int32_t& zone, double& ne, double* populations)
{
    if (!zone_call_is_valid(zone, driver_name)) return;
    zone_state z;
    if (!load_zone(zone, driver_name, z)) return;
    if (z.n_dca > 0.0) {
        if (!modelled_populations(zone, z, ne, populations)) return;
    } else {
        std::fill_n(populations, std::max<std::int32_t>(atomic_module().num_levels, 0), 0.0);
        ne = z.ne_tab;
    }
    // Stored in single precision, while the caller's ne keeps the double. Each call writes its own
    // zone's element only, and zone_pipeline saves that element before the solve so that it can
    // undo zones solved beyond the last committed one.
    plasma_module().elec_density(zone) = static_cast<float>(ne);
}

// Ignores the stores and the solution method, and unlike calc_pops_n_elec_dens leaves
// plasma_module().elec_density unchanged; the result goes to the arguments alone.
void calc_lte_pops_n_elec_dens(const std::int32_t& zone, double& ne, double* populations)
{
    if (!zone_call_is_valid(zone, lte_driver_name)) return;
    zone_state z;
    if (!load_zone(zone, lte_driver_name, z)) return;
    if (!(z.n_dca > 0.0)) {
        std::fill_n(populations, std::max<std::int32_t>(atomic_module().num_levels, 0), 0.0);
        ne = z.ne_tab;
        return;
    }
    cont_lowering(zone, z.te, z.ti, z.n_dca, z.n_all, z.fractions.data(), z.ne_tab);
    if (engine_error_state.error_flag) {
        report_lte_failure();
        return;
    }
    ltepop(z.te, z.n_dca, z.fractions.data(), z.ne_tab, populations, ne);
    if (engine_error_state.error_flag) report_lte_failure();
}

void get_populations_local(const std::int32_t& zone, const double& t0, const double& t1, const double& te,
                           const double& ti, const double& n_dca, const double& n_all, const double* fractions,
                           const double& ne_other, const double* initial, double* populations, double& ne)
{
    // Repeated on every call, hence for every time interval, before a solver runs; a failure here
    // leaves populations and ne as the caller passed them.
    cont_lowering(zone, te, ti, n_dca, n_all, fractions, ne_other);
    if (engine_error_state.error_flag) return;
    const std::int32_t method = run_switches().popul_soln_method;
    // Model 0 is tested before the method, in line with modelled_populations. t0, t1 and initial
    // matter only to the time-dependent solver.
    if (kinetics_settings().dca_population_model == 0)
        ltepop(te, n_dca, fractions, ne_other, populations, ne);
    else if (method == 1)
        population_solvers().steady_state(zone, te, ti, n_dca, fractions, ne_other, populations, ne);
    else if (method == 2)
        population_solvers().time_dependent(zone, t0, t1, te, ti, n_dca, fractions, ne_other, initial, populations,
                                            ne);
    else
        raise_bad_method(method, "get_populations_local");
}

// The zone number is not used, so nothing here selects the zone's continuum lowering: the caller
// runs cont_lowering for it first, as starting_populations does.
void initialize_populations(const std::int32_t& /*zone*/, const double& te, const double& n_dca,
                            const double* fractions, const double& ne_other, double* initial)
{
    double unused_ne = 0.0;
    ltepop(te, n_dca, fractions, ne_other, initial, unused_ne);
}

// Names the module arrays that every worker gets its own copy of, and must run before
// copies.start(). If a zone solve comes to write another module array, it belongs here too:
// otherwise the workers would share it and results could depend on thread timing.
void add_zone_population_scratch(worker_array_copies& copies)
{
    module_atomic& a = atomic_module();
    module_atrans& t = atrans_module();
    module_rate_coefs& r = rate_coefs_module();
    // The arrays are grouped by element type because each braced list needs a single pointer type.
    for (engine_array<std::int32_t, 1>* window : {&a.lminzn, &a.lmaxzn, &a.nlevzn}) copies.add(*window);
    for (const engine_array_view<double, 1>* level : {&a.ocprob, &a.declow}) copies.add(*level);
    copies.add(photoiz_xsec_module().hv_edge_w_cont_low);
    copies.add(hydro_zone_module().vel_elec_bin_bd);
    for (engine_array<float, 1>* line : {&t.phinu0, &t.proflc, &t.phinu0_impl, &t.proflc_impl}) copies.add(*line);
    for (engine_array<double, 1>* values :
         {&t.gl_over_gu, &t.avoigt, &t.avoigt_impl, &r.collup, &r.colldn, &r.radrec, &r.dielrc, &r.elcapt,
          &r.rad_up, &r.rad_dn, &r.autoiz, &r.rcc_diag, &r.rcc_effDR, &r.collup_he, &r.colldn_he,
          &r.collup_ionimp, &r.colldn_ionimp})
        copies.add(*values);
}

// Mirrors the branches of modelled_populations that copy a result or compute LTE, so a new
// shortcut there should be reflected here. The answer sets how many zones justify a thread, not
// what is computed.
bool zone_populations_are_quick()
{
    return run_switches().nonlocal_dca_population_model == 1 || run_state().local_pops_ready ||
           kinetics_settings().dca_population_model == 0;
}

bool ready_zone_workers()
{
    // Declared before the scope that refers to it, so it outlives that scope. Errors raised during
    // the preparation are held here and dropped, which leaves the return value as the only sign of
    // failure.
    held_item_effects dropped;
    const held_item_effects::scope held(dropped);
    // Loaded ahead of the workers, because loading it changes the process environment.
    lapack();
    // Without an atomic model no zone lowers its continuum.
    return !atomic_module().num_levels.associated() || allocate_lowering_zone_copies();
}
