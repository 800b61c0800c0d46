/*
 * Replaces populations that the occupation probabilities have made unreliable by a Saha value,
 * then renormalises every gas. The pass works in place, so each Saha value uses the next ground's
 * population as the array holds it at that moment.
 */
#include "engine/kinetics/near_continuum_groups.h"

#include "engine/runtime/active_counts.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atomic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Saha factor of the correction, cm^-3 eV^-1.5, as a single-precision
// constant.
constexpr double saha_constant = static_cast<double>(6.0e21F);
constexpr double dissolved_probability = static_cast<double>(0.01F);
constexpr double usable_next_ground = static_cast<double>(0.1F);
constexpr double empty_population = 1.0e-99;
// e^690 is about 1e300: the largest population the correction writes.
constexpr double largest_log_population = 690.0;

bool continuum_lowering_on()
{
    return kinetics_settings().cont_lowering_model != -1;
}

// The Saha population of group g against ground group u of the next stage.
double saha_population(std::int32_t g, std::int32_t u, double te, double ne, const double* populations)
{
    const module_atomic& a = atomic_module();
    double gap = a.energy(u) - a.energy(g);
    // The bare gap is tested before lowering: a gap that lowering reduces to 0 still gets a Saha
    // value, with an exponential factor of 1.
    if (gap <= 0.0 || a.ocprob(u) <= usable_next_ground) return empty_population;
    if (continuum_lowering_on()) gap = std::max(gap - a.declow(u), 0.0);
    const double upper = populations[u - 1];
    // The negated comparisons also catch NaN, and the logarithms below need both values positive.
    if (!(ne > 0.0) || !(upper > 0.0)) return 0.0;
    // Working in logarithms lets large and small factors offset each other first; a gap of 1000 eV
    // at 1 eV would overflow as a bare exponential.
    const double log_population = std::log(ne) + std::log(upper) + std::log(a.statwt(g) * a.ocprob(g)) -
                                  std::log(saha_constant) - 1.5 * std::log(te) + gap / te -
                                  std::log(a.statwt(u) * a.ocprob(u));
    // The cap leaves headroom for normalise_gases to add several such values without reaching
    // infinity.
    return std::exp(std::min(log_population, largest_log_population));
}

void normalise_gases(double* populations)
{
    const module_atomic& a = atomic_module();
    for (std::int32_t gas = 1; gas <= a.num_atomic_species; ++gas) {
        double sum = 0.0;
        for (std::int32_t g = a.lkmin(gas); g <= a.lkmax(gas); ++g) sum += populations[g - 1];
        for (std::int32_t g = a.lkmin(gas); g <= a.lkmax(gas); ++g)
            populations[g - 1] = sum > 0.0 ? populations[g - 1] / sum : 0.0;
    }
}

}  // namespace

void saha_correct_dissolved_groups(double te, double ne, double* populations)
{
    if (!(te > 0.0)) return;
    const module_atomic& a = atomic_module();
    const std::int32_t groups = active_num_levels();
    for (std::int32_t g = 1; g <= groups; ++g) {
        // The second condition catches an oversized population at moderate probability: 0.5 * 3 =
        // 1.5 exceeds 1.
        if (!(a.ocprob(g) < dissolved_probability || a.ocprob(g) * populations[g - 1] > 1.0)) continue;
        const std::int32_t gas = a.kgas(g);
        const std::int32_t stage = a.ionstg(g);
        // The top stage has no next ground to balance against.
        if (stage == a.ionstg(a.lkmax(gas))) continue;
        const std::int32_t u = a.igroun(gas, stage + 1);
        populations[g - 1] = u == 0 ? empty_population : saha_population(g, u, te, ne, populations);
    }
    // Must come last, since the Saha values are not yet fractions of the gas.
    normalise_gases(populations);
}
