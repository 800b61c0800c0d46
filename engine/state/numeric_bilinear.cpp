// Bilinear interpolation in per-material temperature-density tables that
// hold log10 of the tabulated quantity (equation of state, opacities).

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "engine/state/engine_error.h"
#include "engine/state/numeric_utils.h"
#include "engine/state/one_based.h"

namespace {

// Fraction of the way from lower to upper at which value lies; below 0 or
// above 1 outside the cell.
double cell_fraction(double value, double lower, double upper)
{
    return (value - lower) / (upper - lower);
}

}  // namespace

void blcoef(int jmat, double t, double rho, int nt, int ldt, int nd, int ldd, const double* ttab_first,
            const double* dtab_first, int& it, int& id, double& w1, double& w2, double& w3, double& w4)
{
    const int j = std::abs(jmat);
    if (j < 1) {
        raise_engine_error(engine_error_code_phase,
                           "Exception thrown in -blcoef-:  invalid material index (jmat = 0)");
        return;
    }
    // A grid needs a cell: with a single point no interval exists and the
    // search would point before the material's column.
    if (nt < 2 || nd < 2) {
        raise_engine_error(engine_error_code_phase,
                           "Exception thrown in -blcoef-:  fewer than two grid points per dimension");
        return;
    }
    const one_based_table ttab(ttab_first, ldt);
    const one_based_table dtab(dtab_first, ldd);
    locate_in_array(&ttab(1, j), nt, t, it);
    locate_in_array(&dtab(1, j), nd, rho, id);
    const double ft = cell_fraction(t, ttab(it, j), ttab(it + 1, j));
    const double fd = cell_fraction(rho, dtab(id, j), dtab(id + 1, j));
    w1 = (1 - ft) * (1 - fd);  // (it,   id)
    w2 = ft * (1 - fd);        // (it+1, id)
    w3 = ft * fd;              // (it+1, id+1)
    w4 = (1 - ft) * fd;        // (it,   id+1)
}

void bilin_log10_value(int jmat, int it, int id, int ld1, int ld2, const float* tab, double w1, double w2,
                       double w3, double w4, double& result)
{
    const int j = std::abs(jmat);
    if (j < 1) {
        result = 0.0;
        return;
    }
    // tab(i, k, j) with ld1 rows and ld2 columns per material.
    const one_based_table material(tab + static_cast<std::ptrdiff_t>(ld1) * ld2 * (j - 1), ld1);
    const double s = w2 * material(it + 1, id) + w1 * material(it, id) + w3 * material(it + 1, id + 1) +
                     w4 * material(it, id + 1);
    result = std::pow(10.0, s);
}

void bilin3(int jmat, int it, int id, int g1, int g2, const float* tab, int num_freq_groups,
            int ld_temperatures, int ld_densities, double w1, double w2, double w3, double w4,
            double* out_first)
{
    if (num_freq_groups < 1) {
        raise_engine_error(engine_error_code_phase,
                           "Exception thrown in -bilin3-:  Number of freq. groups is zero");
        return;
    }
    const int j = std::abs(jmat);
    if (j < 1) return;
    // tab(g, i, k, j) with extents num_freq_groups, ld_temperatures,
    // ld_densities per material.
    const std::ptrdiff_t per_temperature = num_freq_groups;
    const std::ptrdiff_t per_density = per_temperature * ld_temperatures;
    const std::ptrdiff_t per_material = per_density * ld_densities;
    const auto at = [&](int g, int i, int k) {
        return static_cast<double>(
            tab[(g - 1) + per_temperature * (i - 1) + per_density * (k - 1) + per_material * (j - 1)]);
    };
    const one_based out(out_first);
    for (int g = g1; g <= g2; ++g) {
        const double s = w2 * at(g, it + 1, id) + w1 * at(g, it, id) + w3 * at(g, it + 1, id + 1) +
                         w4 * at(g, it, id + 1);
        out(g) = std::pow(10.0, s);
    }
}
