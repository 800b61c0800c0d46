#include "engine/kinetics/zone_population_loop.h"

#include "engine/kinetics/continuum_lowering.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/engine_callbacks.h"
#include "engine/runtime/service_seam.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/fortran_units.h"
#include "engine/state/lapack_routines.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_hydro.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/worker_array_copies.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

// Zones handed to each worker per block: the calling thread commits (and
// checks for an abort) between blocks.
constexpr std::int32_t zones_per_worker_per_block = 64;

// What solving one zone left for the calling thread.
struct zone_outcome {
    bool entered = false;  // the seam let the zone be solved
    bool solved = false;
    std::int32_t slot = 0;  // the worker slot that solved it
    double ne = 0.0;
    std::vector<double> populations;
    std::vector<fortran::HeldRecord> log;
    held_engine_errors errors;
    float elec_density_before = 0.0F;
};

// The module arrays a zone solve writes: level windows, continuum lowering,
// hot-electron speeds, line-centre values, escape factors and rate
// coefficients. Arrays set once per step (spontaneous and Einstein rates)
// are only read.
void add_zone_scratch(worker_array_copies& copies)
{
    module_atomic& a = atomic_module();
    module_atrans& t = atrans_module();
    module_rate_coefs& r = rate_coefs_module();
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

// Solves one zone in the calling thread's worker slot, holding its log
// records and errors.
void solve_zone(std::int32_t zone, std::int32_t slot, zone_outcome& out)
{
    out.slot = slot;
    out.log.clear();
    out.errors.clear();
    hold_engine_errors(&out.errors);
    fortran::hold_formatted_output(&out.log);
    try {
        calc_pops_n_elec_dens(zone, out.ne, out.populations.data());
    } catch (const std::bad_alloc&) {
        report_alloc_error("calc_pops_n_elec_dens", "zone work arrays", 0, 0, 0, 0, 0);
    }
    fortran::hold_formatted_output(nullptr);
    hold_engine_errors(nullptr);
    out.solved = true;
}

bool abort_pending()
{
    std::int32_t request = 0;
    GetAbortFlag(request);
    return request > 0;
}

// Enters the seam for the block's zones in order; returns how many zones
// the block keeps (it ends at a zone whose entry raised an error or an
// abort request, as a serial loop would).
std::int32_t enter_block(std::vector<zone_outcome>& block, std::int32_t size)
{
    for (std::int32_t k = 0; k < size; ++k) {
        zone_outcome& o = block[static_cast<std::size_t>(k)];
        o.entered = enter_service("calc_pops_n_elec_dens");
        o.solved = false;
        if (engine_error_state.error_flag) {
            o.entered = false;
            return k + 1;
        }
        if (abort_pending()) return k + 1;
    }
    return size;
}

// The block's entered zones, solved on `workers` threads. A worker takes no
// zone after one that has failed, so the slot of the first failing zone
// still holds that zone's state.
void solve_block(std::vector<zone_outcome>& block, std::int32_t first, std::int32_t size,
                 const std::function<std::int32_t(std::int32_t)>& zone_of, std::int32_t workers)
{
    std::atomic<std::int32_t> first_failure{std::numeric_limits<std::int32_t>::max()};
#pragma omp parallel num_threads(workers)
    {
        const worker_slot_scope slot(omp_get_thread_num() + 1);
#pragma omp for schedule(dynamic, 1)
        for (std::int32_t k = 0; k < size; ++k) {
            zone_outcome& o = block[static_cast<std::size_t>(k)];
            if (!o.entered || k > first_failure.load()) continue;
            const std::int32_t zone = zone_of(first + k);
            o.elec_density_before = plasma_module().elec_density(zone);
            solve_zone(zone, omp_get_thread_num() + 1, o);
            if (!o.errors.record.error_flag) continue;
            std::int32_t known = first_failure.load();
            while (k < known && !first_failure.compare_exchange_weak(known, k)) {
            }
        }
    }
}

// The electron densities a serial loop would not have written: those of
// the zones solved after the first failing one.
void restore_unsolved_densities(const std::vector<zone_outcome>& block, std::int32_t from, std::int32_t size,
                                std::int32_t first, const std::function<std::int32_t(std::int32_t)>& zone_of)
{
    for (std::int32_t k = from; k < size; ++k) {
        const zone_outcome& o = block[static_cast<std::size_t>(k)];
        if (o.solved) plasma_module().elec_density(zone_of(first + k)) = o.elec_density_before;
    }
}

struct loop_state {
    worker_array_copies copies;
    std::int32_t last_slot = 0;        // the slot of the last zone solved in order
    std::vector<double> carried;       // the populations buffer of a serial loop
};

// Commits the block in order. False at the first failure or stop.
bool commit_block(std::vector<zone_outcome>& block, std::int32_t first, std::int32_t size, std::int32_t kept,
                  const std::function<std::int32_t(std::int32_t)>& zone_of, const zone_population_commit& commit,
                  loop_state& s)
{
    for (std::int32_t k = 0; k < kept; ++k) {
        zone_outcome& o = block[static_cast<std::size_t>(k)];
        if (!o.entered) {
            if (engine_error_state.error_flag) return false;
            if (!commit(first + k, 0.0, s.carried.data())) return false;
            continue;
        }
        s.last_slot = o.slot;
        fortran::write_held_output(o.log);
        replay_engine_errors(o.errors);
        if (engine_error_state.error_flag) {
            restore_unsolved_densities(block, k + 1, size, first, zone_of);
            return false;
        }
        std::copy(o.populations.begin(), o.populations.end(), s.carried.begin());
        if (!commit(first + k, o.ne, o.populations.data())) {
            restore_unsolved_densities(block, k + 1, size, first, zone_of);
            return false;
        }
    }
    return kept == size;
}

}  // namespace

bool solve_zone_populations(std::int32_t count, const std::function<std::int32_t(std::int32_t)>& zone_of,
                            const zone_population_commit& commit)
{
    if (count < 1) return true;
    if (!allocate_lowering_zone_copies()) return false;
    lapack();  // loaded here, before the workers start: loading it changes the environment
    const std::int32_t workers = std::clamp(engine_thread_count(), 1, count);
    const std::int32_t model_levels = atomic_module().num_levels;
    const auto levels = static_cast<std::size_t>(std::max({model_levels, active_num_levels(), std::int32_t{1}}));
    loop_state s;
    s.carried.assign(levels, 0.0);
    add_zone_scratch(s.copies);
    if (!s.copies.start(workers)) {
        report_alloc_error("solve_zone_populations", "worker copies", workers, 0, 0, 0, 0);
        return false;
    }
    const std::int32_t block_size = service_observer_installed() ? 1 : workers * zones_per_worker_per_block;
    std::vector<zone_outcome> block(static_cast<std::size_t>(std::min(block_size, count)));
    for (zone_outcome& o : block) o.populations.assign(levels, 0.0);
    bool complete = true;
    for (std::int32_t first = 1; first <= count && complete; first += block_size) {
        const std::int32_t size = std::min(block_size, count - first + 1);
        const std::int32_t kept = enter_block(block, size);
        solve_block(block, first, kept, zone_of, workers);
        complete = commit_block(block, first, size, kept, zone_of, commit, s);
    }
    s.copies.adopt(s.last_slot);
    return complete;
}
