#include "engine/opacity/lte_departure.h"

#include "engine/state/module_atomic.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double smallest_ground_population = static_cast<double>(1.0e-15F);

// The largest overpopulation, relative to Boltzmann, of the excited levels
// after ground level g up to (not including) level next.
double largest_overpopulation(const double* populations, double te, std::int32_t g, std::int32_t next, double ratio)
{
    const module_atomic& a = atomic_module();
    const double n_g = populations[g - 1];
    for (std::int32_t u = g + 1; u < next; ++u) {
        const double boltzmann = (a.statwt(u) / a.statwt(g)) * std::exp(-(a.energy(u) - a.energy(g)) / te);
        const double relative = populations[u - 1] / n_g;
        if (boltzmann * ratio < relative) ratio = relative / boltzmann;
    }
    return ratio;
}

}  // namespace

void calc_max_lte_departure(const double* populations, const double& te, double& ratio)
{
    const module_atomic& a = atomic_module();
    ratio = 0.0;
    for (std::int32_t k = 1; k <= a.num_atomic_species; ++k) {
        const std::int32_t first = a.lkmin(k);
        const std::int32_t last = a.lkmax(k);
        if (first < 1 || last < first) continue;
        for (std::int32_t z = a.ionstg(first); z < a.ionstg(last); ++z) {
            const std::int32_t g = a.igroun(k, z);
            const std::int32_t next = a.igroun(k, z + 1);
            if (g < first || next <= g || next > last) continue;
            if (populations[g - 1] > smallest_ground_population)
                ratio = largest_overpopulation(populations, te, g, next, ratio);
        }
    }
}
