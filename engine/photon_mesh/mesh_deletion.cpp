// Sorting of the placed points and deletion of the points that lie closer
// together than they need, least important kind first.

#include "engine/photon_mesh/mesh_phases.h"
#include "engine/photon_mesh/mesh_storage.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_registry.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <vector>

namespace {

// A point starts as kept or candidate. Kept and deleted are final, and each candidate ends as one
// of the two.
constexpr std::int32_t kept = 0;
constexpr std::int32_t candidate = 1;
constexpr std::int32_t deleted = 2;

// Summary of the undeleted neighbours in one candidate's window. With a nonzero count and no
// blocking point all of them are candidates, and best is then a valid point number.
struct window_scan {
    std::int32_t count = 0;
    bool blocked = false;  // an already kept point lies in the window
    std::int32_t best = 0;
    std::int32_t best_priority = 0;
};

// A smaller priority number means a more important point. The <= lets the point visited last win a
// tie, so with equal priorities the lowest-lying neighbour is chosen, because the downward scan
// comes second.
void visit(const module_meshhv_lm& m, window_scan& scan, std::int32_t q)
{
    const std::int32_t state = m.peg_delete(q);
    if (state == deleted) return;
    ++scan.count;
    if (state == kept) {
        scan.blocked = true;
    } else if (m.ipriority(q) <= scan.best_priority) {
        scan.best_priority = m.ipriority(q);
        scan.best = q;
    }
}

// Decides candidate P at sorted position ihv from the points within its
// needed spacing, scanning upwards first, then downwards.
void decide_candidate(module_meshhv_lm& m, std::int32_t ihv)
{
    const std::int32_t p = m.iphot_ihv_list(ihv);
    const double e = m.mesh_photen(p);
    const double d = m.dhv_needed(p);
    window_scan scan;
    // One above the largest priority, so the first candidate visited is always taken as best.
    scan.best_priority = m.max_ipriority + 1;
    // Stopping at the first point outside the window relies on the ascending order made by
    // meshhv_lm_sort_peg. A point exactly at e + d still counts as inside.
    for (std::int32_t k = ihv + 1; k <= m.total_peg_grid_points; ++k) {
        const std::int32_t q = m.iphot_ihv_list(k);
        if (m.mesh_photen(q) > e + d) break;
        visit(m, scan, q);
    }
    for (std::int32_t k = ihv - 1; k >= 1; --k) {
        const std::int32_t q = m.iphot_ihv_list(k);
        if (m.mesh_photen(q) < e - d) break;
        visit(m, scan, q);
    }
    // With no undeleted neighbour in its window, P is the only point that resolves this stretch
    // and has to stay.
    if (scan.count == 0) {
        m.peg_delete(p) = kept;
        return;
    }
    // P goes because a neighbour can stand in for it. If none of the neighbours is kept yet, the
    // most important one is fixed now, so that later decisions cannot empty the window. With P at
    // 10.0 needing 0.5 and one candidate at 10.3, P is deleted and 10.3 is kept.
    m.peg_delete(p) = deleted;
    ++m.total_peg_points_deleted;
    if (!scan.blocked) m.peg_delete(scan.best) = kept;
}

// Candidates' sorted positions grouped by priority, ascending within each:
// those of priority p are ihv_idel_list(idel_first(p) .. idel_first(p+1)-1).
void list_candidates_by_priority(module_meshhv_lm& m)
{
    // A counting sort. Counts are stored one place up, so that the running sum from 1 turns them
    // into start positions. Two candidates of priority 1 and three of priority 3 give idel_first =
    // 1, 3, 3, 6, where priority 2 is an empty range.
    const std::int32_t n = m.total_peg_grid_points;
    m.idel_first.fill(0);
    for (std::int32_t ihv = 1; ihv <= n; ++ihv) {
        const std::int32_t p = m.iphot_ihv_list(ihv);
        if (m.peg_delete(p) == candidate) ++m.idel_first(m.ipriority(p) + 1);
    }
    m.idel_first(1) = 1;
    for (std::int32_t pri = 1; pri <= m.max_ipriority; ++pri) m.idel_first(pri + 1) += m.idel_first(pri);
    // The write positions advance in a copy, because meshhv_lm_init_delete still needs idel_first
    // as the range limits.
    std::vector<std::int32_t> next(m.idel_first.begin(), m.idel_first.end());
    for (std::int32_t ihv = 1; ihv <= n; ++ihv) {
        const std::int32_t p = m.iphot_ihv_list(ihv);
        if (m.peg_delete(p) == candidate) m.ihv_idel_list(next[static_cast<std::size_t>(m.ipriority(p) - 1)]++) = ihv;
    }
}

}  // namespace

// Only the index list ends up in energy order. mesh_photen stays as placed, so that tags, spacings
// and states still match it by point number, and the keys are sorted in a scratch copy.
void meshhv_lm_sort_peg()
{
    constexpr const char* owner = "meshhv_lm_sort_peg";
    module_meshhv_lm& m = meshhv_lm_module();
    const std::int32_t n = m.total_peg_grid_points;
    run_allocation_routine(__func__);
    if (!engine_error_state.error_flag) allocate_r8_1d(m.photen_aux, "photen_aux", owner, n, 0.0);
    if (engine_error_state.error_flag) return;
    for (std::int32_t k = 1; k <= n; ++k) {
        m.photen_aux(k) = m.mesh_photen(k);
        m.iphot_ihv_list(k) = k;
    }
    heapsort2(n, m.photen_aux.data(), m.iphot_ihv_list.data());
    m.photen_aux.release();
}

void meshhv_lm_init_delete()
{
    module_meshhv_lm& m = meshhv_lm_module();
    const std::int32_t n = m.total_peg_grid_points;
    m.total_peg_points_deleted = 0;
    run_allocation_routine(__func__);
    if (engine_error_state.error_flag) return;
    m.max_ipriority = 0;
    for (std::int32_t p = 1; p <= n; ++p) {
        // Sixteen tag values share one priority: tags 0 to 15 give 1, tags 16 to 31 give 2.
        m.ipriority(p) = m.itag_points(p) / 16 + 1;
        // A needed spacing of zero marks a point that must not be dropped.
        m.peg_delete(p) = m.dhv_needed(p) > 0.0 ? candidate : kept;
        m.max_ipriority = std::max(m.max_ipriority, m.ipriority(p));
    }
    // The lists are indexed by priority up to max_ipriority + 1, so this request has to follow the
    // loop that finds the largest priority.
    run_allocation_routine("alloc_deletion_lists");
    if (engine_error_state.error_flag) return;
    list_candidates_by_priority(m);

    for (std::int32_t pri = m.max_ipriority; pri >= 1; --pri) {
        for (std::int32_t k = m.idel_first(pri); k < m.idel_first(pri + 1); ++k) {
            const std::int32_t ihv = m.ihv_idel_list(k);
            // An earlier decision may already have fixed this point as the best neighbour of
            // another, so its state is tested again.
            if (m.peg_delete(m.iphot_ihv_list(ihv)) == candidate) decide_candidate(m, ihv);
        }
    }
    m.total_peg_points_after = static_cast<std::int32_t>(std::count(m.peg_delete.begin(), m.peg_delete.end(), kept));
    if (m.total_peg_points_after + m.total_peg_points_deleted != n)
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -meshhv_lm_init_delete-:  total_peg_points_after + "
                           "total_peg_points_deleted <> total_peg_grid_points");
}

// The kept energies are gathered in a scratch array first, since writing them straight into
// mesh_photen would overwrite points not yet read in sorted order.
void meshhv_lm_final_peg()
{
    constexpr const char* owner = "meshhv_lm_final_peg";
    module_meshhv_lm& m = meshhv_lm_module();
    allocate_r8_1d(m.photen_aux, "photen_aux", owner, m.total_peg_points_after, 0.0);
    if (engine_error_state.error_flag) return;
    std::int32_t count = 0;
    for (std::int32_t ihv = 1; ihv <= m.total_peg_grid_points; ++ihv) {
        const std::int32_t p = m.iphot_ihv_list(ihv);
        if (m.peg_delete(p) != kept) continue;
        // Stops before writing past the scratch array. The count is then one too high, and the
        // test after the loop reports it.
        if (++count > m.total_peg_points_after) break;
        m.photen_aux(count) = m.mesh_photen(p);
    }
    if (count != m.total_peg_points_after) {
        raise_engine_error(engine_error_code_exception,
                           "Exception thrown in -meshhv_lm_final_peg-:  iphot <> total_grid_points_after");
        return;
    }
    // Clears the whole array, so that no old energies remain beyond the last kept point.
    m.mesh_photen.target()->fill(0.0);
    for (std::int32_t k = 1; k <= count; ++k) m.mesh_photen(k) = m.photen_aux(k);
    m.photen_aux.release();
}
