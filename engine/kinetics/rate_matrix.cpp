#include "engine/kinetics/rate_matrix.h"

#include "engine/atomic/transition_index.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr std::int32_t timer_slot_matrix = 28;
constexpr double avogadro = 6.022e23;
constexpr double coupling_density = static_cast<double>(7.993e19F);  // cm^-3
constexpr double lowest_kept_ionisation = 0.1;   // in units of Te
constexpr double highest_kept_ionisation = 30.0;  // in units of Te

// The matrix and the diagonal sums, kept from zone to zone: one per thread,
// so that the workers of a parallel zone loop each build their own.
struct matrix_storage {
    std::vector<double> values;
    std::int32_t rows = 0;
    std::vector<double> down_out;
    std::vector<double> up_out;
};

matrix_storage& storage()
{
    thread_local matrix_storage s;
    return s;
}

// A transition of the window between a lower-numbered level `low` and a
// higher-numbered level `high`; bound-bound when both are in one stage.
struct level_pair {
    std::int32_t high;
    std::int32_t low;
    std::int32_t transition;
    bool same_stage;
};

// The module tables the rates read, looked up once per matrix.
struct rate_sources {
    const module_atomic& atomic;
    const module_rate_coefs& rates;
    const module_atdata& atdata;
};

rate_sources current_rate_sources() { return {atomic_module(), rate_coefs_module(), atdata_module()}; }

// Rate from `low` up to `high` (1/s).
double upward_rate(const level_pair& p, double ne, const rate_sources& s)
{
    const module_rate_coefs& r = s.rates;
    const std::int32_t it = p.transition;
    double up = ne * r.collup(it) + r.rad_up(it);
    if (!p.same_stage) up += r.autoiz(it);
    if (r.hot_elec_model != 0) up += r.collup_he(it);
    return up;
}

// Rate from `high` down to `low` (1/s).
double downward_rate(const level_pair& p, double ne, const rate_sources& s)
{
    const module_rate_coefs& r = s.rates;
    const std::int32_t it = p.transition;
    double down = 0.0;
    if (p.same_stage)
        down = ne * r.colldn(it) + r.sponem(it) + s.atdata.spn2ph(it) + r.rad_dn(it);
    else
        down = ne * ne * r.colldn(it) + ne * (r.radrec(it) + r.dielrc(it) + r.elcapt(it) + r.rad_dn(it));
    if (r.hot_elec_model != 0) down += r.colldn_he(it);
    return down;
}

// The transitions between levels of the window that the index table
// answers for their two ends, ordered by (high, low). Built from the gas's
// transitions: O(transitions) instead of a look-up per pair of levels.
bool window_pairs(std::int32_t gas, std::vector<level_pair>& pairs)
{
    const module_atomic& a = atomic_module();
    const module_atrans& t = atrans_module();
    const std::int32_t first = a.lminzn(gas), last = a.lmaxzn(gas);
    pairs.clear();
    for (std::int32_t it = t.mintrn(gas); it <= t.maxtrn(gas); ++it) {
        const std::int32_t high = std::max(t.lupper(it), t.llower(it));
        const std::int32_t low = std::min(t.lupper(it), t.llower(it));
        if (low < first || high > last || low == high) continue;
        const int answered = get_transition_index(high, low);
        if (answered < 0 || answered > active_num_trans()) {
            raise_engine_error(engine_error_code_exception,
                               "Transition index out of range in -set_rate_eqn_matrix_coefs-");
            return false;
        }
        if (answered == it) pairs.push_back({high, low, it, a.ionstg(high) == a.ionstg(low)});
    }
    std::sort(pairs.begin(), pairs.end(), [](const level_pair& x, const level_pair& y) {
        return x.high != y.high ? x.high < y.high : x.low < y.low;
    });
    return true;
}

// What a gas's window pairs are derived from: the window, the gas's
// transitions in the active model and the index table's contents.
struct window_key {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t first_transition = 0;
    std::int32_t last_transition = 0;
    const std::int32_t* upper_ends = nullptr;
    std::uint64_t index_generation = 0;

    bool operator==(const window_key&) const = default;
};

window_key key_of(std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    const module_atrans& t = atrans_module();
    return {a.lminzn(gas), a.lmaxzn(gas), t.mintrn(gas), t.maxtrn(gas), t.lupper.data(), TransitionTrackerGeneration()};
}

struct window_entry {
    window_key key;
    std::vector<level_pair> pairs;
};

// The pairs of every window shape met, per gas: zones at different
// temperatures keep different stages, but a step meets only a few shapes,
// so each is built once and found again by its key (once per thread).
std::vector<std::vector<window_entry>>& windows_by_gas()
{
    thread_local std::vector<std::vector<window_entry>> windows;
    return windows;
}

const std::vector<level_pair>* zone_pairs(std::int32_t gas)
{
    const auto g = static_cast<std::size_t>(gas - 1);
    if (windows_by_gas().size() <= g) windows_by_gas().resize(g + 1);
    std::vector<window_entry>& known = windows_by_gas()[g];
    const window_key key = key_of(gas);
    if (!known.empty() && known.front().key.index_generation != key.index_generation) known.clear();
    for (const window_entry& entry : known)
        if (entry.key == key) return &entry.pairs;
    window_entry entry{key, {}};
    if (!window_pairs(gas, entry.pairs)) return nullptr;
    known.push_back(std::move(entry));
    return &known.back().pairs;
}

void clear_gas_block(std::int32_t gas)
{
    const module_atomic& a = atomic_module();
    const one_based_table<double> m = req_coef();
    const std::int32_t rows = std::min(a.nlevlk(gas), req_coef_rows());
    for (std::int32_t c = 1; c <= a.nlevzn(gas) + 1; ++c)
        for (std::int32_t r = 1; r <= rows; ++r) m(r, c) = 0.0;
}

// Off-diagonal entries: the rate from one level into the other, weighted
// by the occupation probability of the destination. The diagonal sums
// gather, per level, its downward out-rates (to lower partners, ascending)
// and its upward ones (ascending).
void fill_rates(const std::vector<level_pair>& pairs, std::int32_t first, double ne, std::vector<double>& down_out,
                std::vector<double>& up_out)
{
    const rate_sources s = current_rate_sources();
    const module_atomic& a = s.atomic;
    const one_based_table<double> m = req_coef();
    for (const level_pair& p : pairs) {
        const std::int32_t hi = p.high - first + 1, lo = p.low - first + 1;
        const double up = a.ocprob(p.high) * upward_rate(p, ne, s);
        const double down = a.ocprob(p.low) * downward_rate(p, ne, s);
        m(hi, lo) = up;
        m(lo, hi) = down;
        down_out[static_cast<std::size_t>(hi - 1)] += down;
        up_out[static_cast<std::size_t>(lo - 1)] += up;
    }
}

}  // namespace

one_based_table<double> req_coef() { return {storage().values.data(), storage().rows}; }
std::int32_t req_coef_rows() { return storage().rows; }
std::size_t req_coef_bytes() { return storage().values.capacity() * sizeof(double); }

void allocate_rate_eqn_arrays()
{
    const module_atomic& a = atomic_module();
    std::int32_t largest = 0;
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) largest = std::max(largest, a.nlevlk(g));
    const std::int32_t rows = largest + 1;
    matrix_storage& s = storage();
    if (s.rows == rows) return;
    try {
        s.values.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(rows), 0.0);
        s.rows = rows;
    } catch (const std::bad_alloc&) {
        release_rate_eqn_arrays();
        report_alloc_error("allocate_rate_eqn_arrays", "req_coef", rows, rows, 0, 0, 0);
    }
}

void release_rate_eqn_arrays()
{
    matrix_storage& s = storage();
    std::vector<double>().swap(s.values);
    s.rows = 0;
    windows_by_gas().clear();
}

void set_zone_level_ranges(const std::int32_t& zone)
{
    module_atomic& a = atomic_module();
    const double te = plasma_module().elec_temperature(zone);
    const bool lowering_on = kinetics_settings().cont_lowering_model >= 0;
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        if (run_switches().tdep_populations) {
            a.lminzn(g) = a.lkmin(g);
            a.lmaxzn(g) = a.lkmax(g);
        } else {
            const std::int32_t s1 = a.ionstg(a.lkmin(g)), s2 = a.ionstg(a.lkmax(g));
            auto ionisation = [&](std::int32_t s) {
                const double i = a.energy(a.igroun(g, s + 1)) - a.energy(a.igroun(g, s));
                return lowering_on ? std::max(i, 0.0) : i;
            };
            std::int32_t lo = s1;
            while (s2 - lo + 1 > 2 && ionisation(lo) / te < lowest_kept_ionisation) ++lo;
            std::int32_t hi = s2;
            for (std::int32_t s = s2 - 1; s >= lo && hi - lo + 1 > 2 && ionisation(s) / te > highest_kept_ionisation;
                 --s)
                hi = s;
            a.lminzn(g) = a.igroun(g, lo);
            a.lmaxzn(g) = hi == s2 ? a.lkmax(g) : a.igroun(g, hi + 1);
        }
        a.nlevzn(g) = a.lmaxzn(g) - a.lminzn(g) + 1;
    }
}

void set_rate_eqn_matrix_coefs(const std::int32_t&, const std::int32_t& gas, const double*, const double& ne,
                               const double&, const double&, const double*, const engine_array<double, 2>&,
                               std::int32_t& lte_flag)
{
    start_stop_timer(timer_slot_matrix, 0);
    lte_flag = 0;
    const module_atomic& a = atomic_module();
    const module_rate_coefs& r = rate_coefs_module();
    const std::vector<level_pair>* found = zone_pairs(gas);
    if (found == nullptr) {
        start_stop_timer(timer_slot_matrix, 1);
        return;
    }
    const std::vector<level_pair>& pairs = *found;
    clear_gas_block(gas);
    const std::int32_t first = a.lminzn(gas);
    const one_based_table<double> m = req_coef();
    const auto n = static_cast<std::size_t>(a.nlevzn(gas));
    std::vector<double>& down_out = storage().down_out;
    std::vector<double>& up_out = storage().up_out;
    down_out.assign(n, 0.0);
    up_out.assign(n, 0.0);
    fill_rates(pairs, first, ne, down_out, up_out);
    for (std::size_t i = 0; i < n; ++i) {
        const auto local = static_cast<std::int32_t>(i + 1);
        m(local, local) = -(down_out[i] + up_out[i]);
    }
    // Radiative decays reabsorbed in the zone do not depopulate the level.
    if (run_switches().photoionization_model != 0 || run_switches().photoexcitation_model != 0) {
        for (const level_pair& p : pairs) {
            const std::int32_t it = p.transition;
            const double decay = p.same_stage ? r.sponem(it) : ne * r.radrec(it);
            const double c = a.ocprob(p.low) * r.rcc_diag(it) * decay;
            const std::int32_t hi = p.high - first + 1, lo = p.low - first + 1;
            m(hi, hi) += c;
            m(lo, hi) -= c;
        }
    }
    start_stop_timer(timer_slot_matrix, 1);
}

void calc_coupling_parameter(const std::int32_t& zone, const double& ne, double& gamma)
{
    const module_plasma& p = plasma_module();
    const double te = p.elec_temperature(zone);
    double n = 0.0, charge = 0.0;
    for (std::int32_t m = 1; m <= p.num_materials; ++m) {
        const double nm = p.material_density(m, zone) * avogadro / p.material_atomic_weight(m);
        n += nm;
        charge += p.meanZ(m) * nm;
    }
    const double zn = charge / n;
    gamma = (zn - ne / n) * (zn - ne / n) * std::cbrt(n / coupling_density) / te;
}
