// Regrouping of tabular opacities onto the common group grid with Planck
// and Rosseland weights (see regroup_opacities.h).

#include "engine/opacity/regroup_opacities.h"

#include "engine/opacity/planck_rosseland_tables.h"
#include "engine/state/engine_allocation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

constexpr double opacity_floor = 1e-30;

// The table groups each common group reaches, and their overlap weights at
// one temperature: common group g owns entries first[g] .. first[g + 1] - 1,
// which belong to table groups start[g], start[g] + 1, ...
struct overlap_weights {
    std::vector<std::int32_t> start;     // I(g), g = 1..G + 1 (index 0 unused)
    std::vector<std::size_t> first;      // g = 1..G + 1
    std::vector<float> planck;           // per entry
    std::vector<float> rosseland;
    std::vector<float> planck_group;     // g = 1..G: the whole common group
    std::vector<float> rosseland_group;
};

// I(k): the first table group j with tb(j + 1) > E(k), else ng.
std::int32_t table_group_holding(double energy, const double* tb, std::int32_t ng)
{
    const double* upper = std::upper_bound(tb + 1, tb + ng + 1, energy);
    return upper == tb + ng + 1 ? ng : static_cast<std::int32_t>(upper - tb);
}

// Table groups visited for common group g: from I(g) up to the first one
// starting at or above E(g + 1).
std::int32_t visited_end(std::int32_t g, const overlap_weights& w, const double* tb, std::int32_t ng,
                         const double* e)
{
    std::int32_t j = w.start[g];
    while (j <= ng && tb[j - 1] < e[g]) ++j;
    return j;
}

bool size_weights(overlap_weights& w, std::int32_t ng, const double* tb, std::int32_t num_groups, const double* e)
{
    try {
        w.start.assign(num_groups + 2, 0);
        for (std::int32_t k = 1; k <= num_groups + 1; ++k) w.start[k] = table_group_holding(e[k - 1], tb, ng);
        w.first.assign(num_groups + 2, 0);
        for (std::int32_t g = 1; g <= num_groups; ++g)
            w.first[g + 1] = w.first[g] + static_cast<std::size_t>(visited_end(g, w, tb, ng, e) - w.start[g]);
        w.planck.assign(w.first[num_groups + 1], 0.0f);
        w.rosseland.assign(w.first[num_groups + 1], 0.0f);
        w.planck_group.assign(num_groups + 1, 0.0f);
        w.rosseland_group.assign(num_groups + 1, 0.0f);
    } catch (const std::bad_alloc&) {
        report_alloc_error("regroup_opacs", "g5_old", num_groups, ng, 0, 0, 0);
        return false;
    }
    return true;
}

void weigh_overlaps(overlap_weights& w, double t, const double* tb, std::int32_t num_groups, const double* e)
{
    std::fill(w.planck.begin(), w.planck.end(), 0.0f);
    std::fill(w.rosseland.begin(), w.rosseland.end(), 0.0f);
    for (std::int32_t g = 1; g <= num_groups; ++g) {
        const double x_lo = e[g - 1] / t;
        const double x_hi = e[g] / t;
        for (std::size_t n = w.first[g]; n < w.first[g + 1]; ++n) {
            const std::int32_t j = w.start[g] + static_cast<std::int32_t>(n - w.first[g]);
            if (!(tb[j] > e[g - 1])) continue;
            const double a = std::max(x_lo, tb[j - 1] / t);
            const double b = std::min(x_hi, tb[j] / t);
            w.planck[n] = static_cast<float>(gint(5, a, b));
            w.rosseland[n] = static_cast<float>(gint(6, a, b));
        }
        w.planck_group[g] = static_cast<float>(gint(5, x_lo, x_hi));
        w.rosseland_group[g] = static_cast<float>(gint(6, x_lo, x_hi));
    }
}

double geometric_mean(const double* values, std::int32_t j1, std::int32_t j2)
{
    return std::sqrt(std::max(values[j1 - 1], opacity_floor) * std::max(values[j2 - 1], opacity_floor));
}

// The three common-group opacities of common group g at one grid point;
// ross, pabs and pems point at the point's table group 1.
void mean_opacities(const overlap_weights& w, std::int32_t g, const double* ross, const double* pabs,
                    const double* pems, double& ross_out, double& pabs_out, double& pems_out)
{
    double s_r = 0.0;
    double s_a = 0.0;
    double s_e = 0.0;
    bool overlaps = false;
    for (std::size_t n = w.first[g]; n < w.first[g + 1]; ++n) {
        const std::int32_t j = w.start[g] + static_cast<std::int32_t>(n - w.first[g]);
        if (w.rosseland[n] > 0.0f && ross[j - 1] > 0.0) s_r += double(w.rosseland[n]) / ross[j - 1];
        if (w.planck[n] > 0.0f) {
            s_a += double(w.planck[n]) * pabs[j - 1];
            s_e += double(w.planck[n]) * pems[j - 1];
            overlaps = true;
        }
    }
    const std::int32_t j1 = w.start[g];
    const std::int32_t j2 = std::max(w.start[g + 1] - 1, w.start[g]);
    const double r = w.rosseland_group[g];
    const double p = w.planck_group[g];
    ross_out = r > 0.0 && s_r > 0.0 ? r / s_r : geometric_mean(ross, j1, j2);
    // A common group that no table group reaches (outside the table) has
    // no Planck mean of its own either.
    const bool planck_mean = p > 0.0 && overlaps;
    pabs_out = planck_mean ? s_a / p : geometric_mean(pabs, j1, j2);
    pems_out = planck_mean ? s_e / p : geometric_mean(pems, j1, j2);
}

}  // namespace

void regroup_opacs(const std::int32_t& nt, const std::int32_t& nd, const std::int32_t& ld_t,
                   const std::int32_t& /*ld_d*/, const double* log_t, const std::int32_t& ng, const double* tb,
                   const std::int32_t& num_groups, const double* e, const double* ross, const double* pabs,
                   const double* pems, double* ross_out, double* pabs_out, double* pems_out)
{
    overlap_weights w;
    if (!size_weights(w, ng, tb, num_groups, e)) return;
    for (std::int32_t i = 1; i <= nt; ++i) {
        weigh_overlaps(w, std::pow(10.0, log_t[i - 1]), tb, num_groups, e);
        for (std::int32_t d = 1; d <= nd; ++d) {
            const std::size_t in = static_cast<std::size_t>(ng) * (static_cast<std::size_t>(i - 1) +
                                                                   static_cast<std::size_t>(nt) * (d - 1));
            const std::size_t out = static_cast<std::size_t>(num_groups) *
                                    (static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(ld_t) * (d - 1));
            for (std::int32_t g = 1; g <= num_groups; ++g)
                mean_opacities(w, g, ross + in, pabs + in, pems + in, ross_out[out + g - 1], pabs_out[out + g - 1],
                               pems_out[out + g - 1]);
        }
    }
}
