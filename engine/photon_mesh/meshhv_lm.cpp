// The line-merging photon-energy grid: settings of the grid being built,
// the attempts with a rising strength threshold, integration weights and
// the opacity-group range.

#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_point_sources.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/photon_mesh/photon_mesh.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_radbc.h"

#include <algorithm>
#include <cmath>
#include <string>

// Copied into the working storage when a build starts; the rest of that build reads the copy.
bool mesh_for_spectrum = false;
// Written here only after a successful spectral build; the rate grid's count goes to the radiation
// boundary module instead.
std::int32_t num_photon_energies = 0;

photon_mesh_results_type& photon_mesh_results()
{
    static photon_mesh_results_type results;
    return results;
}

mesh_response_tables_type& mesh_response_tables()
{
    static mesh_response_tables_type tables;
    return tables;
}

namespace {

constexpr std::int32_t spectral_grid_capacity = 30000;
constexpr std::int32_t rate_grid_capacity = 15000;
// Floor for the thresholds. They are raised by multiplication, so one that started at zero would
// stay zero and no retry could thin the grid.
constexpr double smallest_threshold = 1.0e-90;
constexpr double spectral_min_osc_str = 0.0010000000474974513;  // 0.001 in single precision
constexpr double min_iz_fraction = 9.999999974752427e-7;        // 1e-6 in single precision
constexpr double fine_threshold_limit = 1.0e-6;                 // thresholds up to it rise x10, then x2
constexpr std::int32_t max_xfreq_points = 101;
constexpr std::int32_t max_extra_photon_energies = 16;

void fail(const std::string& what)
{
    raise_engine_error(engine_error_code_exception, std::string("Exception thrown in -meshhv_lm-:  ") + what);
}

// Attaches the three mesh views to the arrays of the chosen grid, so the later steps need not know
// which grid they fill. Both strength thresholds are set in either mode, but only one rises
// between attempts: the line strength for the spectrum, the oscillator strength for the rates.
void set_grid_parameters(module_meshhv_lm& m)
{
    module_photon_grid& g = photon_grid_module();
    m.spectral = mesh_for_spectrum;
    if (m.spectral) {
        const spectral_settings_type& s = spectral_settings();
        m.mesh_hvmin = spectral_settings().min_photon_energy;
        m.mesh_hvmax = spectral_settings().max_photon_energy;
        m.mesh_nfrqff = s.num_pts_continuum;
        m.mesh_nfline = s.num_pts_per_line;
        m.mesh_nfcore = s.num_pts_line_core;
        m.mesh_max_num_phot = spectral_grid_capacity;
        m.mesh_min_line_str = std::max(s.min_line_strength, smallest_threshold);
        m.mesh_min_osc_str = spectral_min_osc_str;
        m.mesh_photen.associate(g.photen);
        m.mesh_intgr_wt.associate(g.photen_intgr_wt);
        m.mesh_xfreq.associate(g.xfreq);
    } else {
        const kinetics_settings_type& k = kinetics_settings();
        m.mesh_hvmin = rate_grid_hvmin;
        m.mesh_hvmax = rate_grid_hvmax;
        m.mesh_nfrqff = k.kin_num_pts_continuum;
        m.mesh_nfline = k.kin_num_pts_per_line;
        m.mesh_nfcore = k.kin_num_pts_line_core;
        m.mesh_max_num_phot = rate_grid_capacity;
        m.mesh_min_line_str = std::max(spectral_settings().min_line_strength, smallest_threshold);
        m.mesh_min_osc_str = std::max(k.mesh_min_osc_str, smallest_threshold);
        m.mesh_photen.associate(g.rad_rate_phot_energy);
        m.mesh_intgr_wt.associate(g.rad_rate_phot_en_wt);
        m.mesh_xfreq.associate(g.xfreq_rr);
    }
    m.mesh_min_iz_frac = min_iz_fraction;
}

// The settings index fixed arrays and divide by counts: refuse what would
// not fit before any point is placed.
bool settings_valid(const module_meshhv_lm& m)
{
    // Only the first failing test is reported. The allocation test leads because a later one asks
    // mesh_xfreq for its extent. The limits are tested as !(x > 0.0) so that a NaN is refused too.
    if (!m.mesh_photen.allocated() || !m.mesh_intgr_wt.allocated() || !m.mesh_xfreq.allocated())
        fail("photon-energy grid not allocated");
    else if (!(m.mesh_hvmin > 0.0)) fail("mesh_hvmin  <= 0");
    else if (!(m.mesh_hvmax > 0.0)) fail("mesh_hvmax  <= 0");
    else if (!(m.mesh_hvmax > m.mesh_hvmin)) fail("mesh_hvmax <= mesh_hvmin");
    else if (m.mesh_nfrqff < 2) fail("mesh_nfrqff < 2");
    else if (m.mesh_max_num_phot > max_photon_energies) fail("max_photon_energies < mesh_max_num_phot");
    else if (m.mesh_nfline > max_xfreq_points || m.mesh_nfline > m.mesh_xfreq.extent(1)) fail("mesh_nfline > 101");
    else if (m.mesh_nfcore < 2) fail("mesh_nfcore < 2");
    // Reads the shared error flag, so an error already pending on entry also makes this false.
    return !engine_error_state.error_flag;
}

bool extra_energies_valid()
{
    const spectral_settings_type& s = spectral_settings();
    // Like a bad extra energy, a bad count is the run's input (error 1).
    if (s.num_extra_photon_energies < 0 || s.num_extra_photon_energies > max_extra_photon_energies) {
        raise_engine_error(engine_error_code_phase,
                           "Exception thrown in -meshhv_lm-:  number of extra photon energies not in 0..16");
        return false;
    }
    // The count was checked first because it bounds the index into the fixed array of extra
    // energies.
    for (std::int32_t k = 0; k < s.num_extra_photon_energies; ++k) {
        const double hv = s.extra_photon_energy[static_cast<std::size_t>(k)];
        // The negated comparison catches NaN as well as zero and negative values; isfinite catches
        // infinity.
        if (!(hv > 0.0) || !std::isfinite(hv)) {
            raise_engine_error(engine_error_code_phase, "Exception thrown in -meshhv_lm-:  extra photon energy <= 0");
            return false;
        }
    }
    return true;
}

bool uses_backlighter_points()
{
    const backlighter_settings_type& b = backlighter_settings();
    return b.backlighter_spectral_type == 2 || b.backlighter_spectral_type == 4 || b.include_file_energies > 0;
}

// "the spectral grid holds at most N photon energies, fewer than the M " + what:
// a grid too small for what it must hold, in the user's terms.
void fail_capacity(const module_meshhv_lm& m, std::int64_t needed, const std::string& what)
{
    fail(std::string(m.spectral ? "the spectral grid" : "the rate grid") + " holds at most " +
         std::to_string(m.mesh_max_num_phot) + " photon energies, fewer than the " + std::to_string(needed) + " " +
         what);
}

// Points that come from no merger; false on an error. Counted in 64 bits:
// the continuum's count comes from the run's input.
bool count_points_outside_mergers(module_meshhv_lm& m, const double& time)
{
    // Cleared first because the backlighter reader is not called for every setting, and a count
    // left from an earlier build would otherwise be added below.
    m.num_mesh_backlighter_photen = 0;
    m.num_mesh_response_fn_photen = 0;
    // The rate grid needs the continuum points alone. A spectral grid with 1000 continuum, 20
    // backlighter, 300 response-function and 5 extra points needs 1325.
    std::int64_t needed = m.mesh_nfrqff;
    if (m.spectral) {
        if (!extra_energies_valid()) return false;
        if (uses_backlighter_points())
            get_backlighter_hv_mesh_pts(time, m.num_mesh_backlighter_photen, m.mesh_backlighter_photen.data());
        get_resp_fn_hv_mesh_pts(m.num_mesh_response_fn_photen, m.mesh_response_fn_photen.data());
        // A failed read leaves counts that mean nothing: stop with its error.
        if (engine_error_state.error_flag) return false;
        needed += std::int64_t{m.num_mesh_backlighter_photen} + m.num_mesh_response_fn_photen +
                  spectral_settings().num_extra_photon_energies;
    }
    if (needed > m.mesh_max_num_phot) {
        fail_capacity(m, needed,
                      m.spectral ? "that Num pts in continuum and the backlighter, response-function and extra "
                                   "photon energies ask for"
                                 : "that Num pts in continuum of the kinetics model asks for");
        return false;
    }
    // The narrowing cannot overflow, because needed was just found to be no larger than the 32-bit
    // mesh_max_num_phot.
    m.mesh_pretrans_num_phot = static_cast<std::int32_t>(needed);
    return true;
}

// One attempt: true when it produced a grid that fits, false when the
// threshold was raised (or an error raised).
bool attempt_fits(module_meshhv_lm& m)
{
    // The phases run in this order and each works on what the earlier ones left in the module, so
    // the attempt stops at the first one that sets the error flag.
    for (void (*phase)() : {meshhv_lm_init_line_edge, meshhv_lm_sort_line_edge, meshhv_lm_init_mergers,
                            meshhv_lm_type_mergers, meshhv_lm_init_peg}) {
        phase();
        if (engine_error_state.error_flag) return false;
    }
    // Raising the line threshold cannot remove edge points.
    const std::int64_t fixed_points = std::int64_t{m.mesh_pretrans_num_phot} + m.total_em_grid_points;
    // Without this test the caller would go on raising the threshold until its attempts ran out,
    // and would then report a less useful error.
    if (fixed_points > m.mesh_max_num_phot) {
        fail_capacity(m, fixed_points,
                      "that the continuum, the other fixed photon energies and the photoionisation edges need");
        return false;
    }
    if (!m.mesh_grid_too_large) {
        const std::int64_t points = std::int64_t{m.mesh_pretrans_num_phot} + m.total_merger_grid_points;
        // This limit is max_photon_energies, not the target grid's capacity: the points are
        // counted before deletion, and deletion may still bring them down to size.
        m.mesh_grid_too_large = points > max_photon_energies;
        // The cap of one above the limit keeps the value within 32 bits while still showing that
        // the limit was passed.
        m.total_peg_grid_points = static_cast<std::int32_t>(std::min<std::int64_t>(points, max_photon_energies + 1));
    }
    if (!m.mesh_grid_too_large) {
        for (void (*phase)() : {meshhv_lm_add_pretrans, meshhv_lm_sort_peg, meshhv_lm_init_delete}) {
            phase();
            if (engine_error_state.error_flag) return false;
        }
        // Only the count left after deletion is held against the target grid. For the spectral
        // capacity of 30000, 29000 remaining points fit, and 30001 lead to another attempt.
        m.mesh_grid_too_large = m.total_peg_points_after > m.mesh_max_num_phot;
    }
    if (m.mesh_grid_too_large) meshhv_lm_raise_min_str();
    return !m.mesh_grid_too_large;
}

// Each weight is half the distance between the two neighbours, and an end point stands in for its
// own missing neighbour. Energies 1, 2, 4 inside the limits get 0.5, 1.5 and 1.0, which add up to
// the span of 3. Neighbours are clipped to the mesh limits, and the inner max turns the negative
// width of a point lying wholly outside them into 0.
void set_integration_weights(module_meshhv_lm& m, std::int32_t n)
{
    for (std::int32_t i = 1; i <= n; ++i) {
        const double upper = std::min(m.mesh_hvmax, m.mesh_photen(std::min(i + 1, n)));
        const double lower = std::max(m.mesh_hvmin, m.mesh_photen(std::max(i - 1, 1)));
        m.mesh_intgr_wt(i) = 0.5 * std::max(0.0, upper - lower);
    }
}

// First and last multigroup opacity group touched by a grid from hv_first
// to hv_last, one group further out on each side; 0 and 0 without groups.
bool opacity_group_range(double hv_first, double hv_last, std::int32_t& first, std::int32_t& last)
{
    const std::int32_t groups = opacity_tables_module().num_hnu_table_groups;
    first = 0;
    last = 0;
    if (groups <= 0) return true;
    const engine_array<double, 1>& bounds = opacity_tables_module().hnu_table_grid;
    // N groups have N + 1 boundaries, and both searches below read up to index groups + 1.
    if (groups > max_opacity_groups || bounds.size() < groups + 1) {
        fail("num_hnu_table_groups does not fit hnu_table_grid");
        return false;
    }
    // Finds the first boundary above hv_first; j ends at groups + 2 if there is none, which makes
    // first the last group. With boundaries 1, 10, 100, 1000, 10000 and a grid from 15 to 50, j is
    // 3 and k is 2. Both ends lie in group 2, and the result is groups 1 to 3.
    std::int32_t j = 1;
    while (j <= groups + 1 && !(bounds(j) > hv_first)) ++j;
    std::int32_t k = groups + 1;
    while (k >= 2 && !(bounds(k) < hv_last)) --k;
    if (k < 2) k = 1;
    first = std::max(1, j - 2);
    last = std::min(groups, k + 1);
    // Cannot happen with strictly ascending boundaries and hv_first <= hv_last, so it points to
    // disordered input.
    if (last < first) {
        fail("MaxMGOGroupIndex < MinMGOGroupIndex");
        return false;
    }
    return true;
}

// Called once the grid and its group range are both complete, so the count and the range change
// together.
void store_results(const module_meshhv_lm& m, std::int32_t n, std::int32_t first_group, std::int32_t last_group)
{
    photon_mesh_results_type& r = photon_mesh_results();
    if (m.spectral) {
        num_photon_energies = n;
        r.spec_grid_min_mgo_group = first_group;
        r.spec_grid_max_mgo_group = last_group;
    } else {
        radbc_module().num_rr_phot_energies = n;
        r.rate_grid_min_mgo_group = first_group;
        r.rate_grid_max_mgo_group = last_group;
    }
}

// Errors are passed on through the shared flag, so each step is followed by a test of it or of a
// returned bool. An early return skips dealloc_meshhv_lm; the working arrays then stay until the
// next build allocates them again.
void build_grid(const double& time)
{
    module_meshhv_lm& m = meshhv_lm_module();
    alloc_meshhv_lm();
    if (engine_error_state.error_flag) return;
    set_grid_parameters(m);
    if (!settings_valid(m) || !count_points_outside_mergers(m, time)) return;
    // Runs once, outside the loop: the attempts repeat only the phases that follow it.
    meshhv_lm_init_trans();
    if (engine_error_state.error_flag) return;
    for (m.iteration_count = 1;; ++m.iteration_count) {
        if (m.iteration_count > max_mesh_attempts) {
            fail("unable to generate hv grid");
            return;
        }
        // False has two meanings, told apart by the error flag: set means give up, clear means the
        // threshold was raised and another attempt is due.
        if (attempt_fits(m)) break;
        if (engine_error_state.error_flag) return;
    }
    meshhv_lm_final_peg();
    if (engine_error_state.error_flag) return;
    const std::int32_t n = m.total_peg_points_after;
    set_integration_weights(m, n);
    std::int32_t first_group = 0;
    std::int32_t last_group = 0;
    // Must come before dealloc_meshhv_lm, which detaches the view that mesh_photen reads through.
    if (!opacity_group_range(m.mesh_photen(1), m.mesh_photen(n), first_group, last_group)) return;
    store_results(m, n, first_group, last_group);
    dealloc_meshhv_lm();
}

}  // namespace

void meshhv_lm_raise_min_str()
{
    module_meshhv_lm& m = meshhv_lm_module();
    double& threshold = m.spectral ? m.mesh_min_line_str : m.mesh_min_osc_str;
    // Large steps while the threshold is tiny, smaller ones later so that fewer lines are lost
    // than needed: 3e-8 goes to 3e-7, 3e-6, then 6e-6.
    threshold *= threshold <= fine_threshold_limit ? 10.0 : 2.0;
}

void meshhv_lm(double& time)
{
    // build_grid returns normally even on an error, so the second timer call is reached in that
    // case too.
    start_stop_timer(timer_slot_meshhv_lm, 0);
    build_grid(time);
    start_stop_timer(timer_slot_meshhv_lm, 1);
}
