#include "engine/opacity/zone_source_function.h"

#include "engine/state/engine_error.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double smallest_opacity = 1.0e-40;  // cm^-1
constexpr std::int32_t thermal_source_host = 4;

}  // namespace

void calc_zone_source_fn(const double& eta, const double& kappa, const double& sigma, const double& width,
                         double& source)
{
    source = 0.0;
    if (aplication_name == thermal_source_host) {
        if (kappa > smallest_opacity) source = eta / kappa;
        return;
    }
    if (!(kappa + sigma > smallest_opacity)) return;
    // The part of the thermal source absorbed within the width, eta/kappa
    // (1 - e^(-kappa width)); eta width in the limit kappa -> 0.
    const double absorbed = kappa != 0.0 ? eta / kappa * (1.0 - std::exp(-kappa * width)) : eta * width;
    source = (eta + sigma * absorbed) / (kappa + sigma);
}
