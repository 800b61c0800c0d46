#include "engine/opacity/line_profiles.h"

#include "engine/kinetics/line_widths.h"
#include "engine/opacity/voigt_profile.h"
#include "engine/runtime/active_counts.h"
#include "engine/state/module_atrans.h"

#include <cmath>

namespace {

constexpr double planck_h = 4.136e-15;        // eV s
constexpr std::int32_t last_bound_bound_type = 5;

struct line_centre {
    double avoigt = 0.0;
    float phinu0 = 0.0F;
    float proflc = 0.0F;
};

// Damping parameter and line-centre values of a line of Doppler value D
// and Lorentz value G; all 0 for an unusable D.
line_centre line_centre_values(double doppler, double lorentz)
{
    if (!(doppler > 0.0) || !std::isfinite(doppler)) return {};
    line_centre c;
    c.avoigt = lorentz / doppler;
    double core = 0.0, rest = 0.0;
    voigt(c.avoigt, 0.0, 0.0, 0.0, 1.0, core, rest);
    c.phinu0 = static_cast<float>(core);
    c.proflc = static_cast<float>(static_cast<double>(c.phinu0) / ((doppler / planck_h) / line_width_scale * sqrt_pi));
    return c;
}

bool is_line(const module_atrans& t, std::int32_t j)
{
    return t.etrans(j) > 0.0 && t.oscstr(j) > 0.0 && t.ittype(j) >= 1 && t.ittype(j) <= last_bound_bound_type;
}

double at_least_zero(double value) { return value > 0.0 ? value : 0.0; }

}  // namespace

void calc_avoigt_phinu0(const double& te, const double& ti, const double& ne)
{
    module_atrans& t = atrans_module();
    const std::int32_t transitions = active_num_trans();
    for (std::int32_t j = 1; j <= transitions; ++j) {
        if (!is_line(t, j)) continue;
        double doppler = 0.0, lorentz = 0.0;
        calc_trans_line_widths(j, te, ti, ne, doppler, lorentz);
        const line_centre c = line_centre_values(doppler, lorentz);
        t.avoigt(j) = c.avoigt;
        t.phinu0(j) = c.phinu0;
        t.proflc(j) = c.proflc;
    }
    for (std::int32_t j = 1; j <= t.num_trans_impl; ++j) {
        line_centre c;
        if (t.use_exit_chan(j) == 1) {
            const double doppler = t.widdop_impl(j) * std::sqrt(ti) + t.utawdth_impl(j);
            const double lorentz = t.widstk_impl(j) * ne / std::sqrt(te) + t.widnat_impl(j);
            c = line_centre_values(doppler, lorentz);
        }
        t.avoigt_impl(j) = c.avoigt;
        t.phinu0_impl(j) = c.phinu0;
        t.proflc_impl(j) = c.proflc;
    }
}

void calc_line_profile_values(const double& energy, const double& line_energy, const double& m, const double& te,
                              const double& sqrt_ti, const double& a, const double& doppler_coefficient,
                              const double& extra_width, const double& phi0, const double& p, const double& q,
                              double& out1, double& out2, double& out3)
{
    const double doppler = doppler_coefficient * sqrt_ti + extra_width;
    const double v = line_width_scale * (energy - line_energy) / doppler;
    const double x = std::abs((energy - line_energy) / line_energy);
    const double w = std::abs(line_energy / te);
    const double r = energy / line_energy;
    double core = 0.0, rest = 0.0;
    voigt(a, v, x, w, r, core, rest);
    out1 = at_least_zero(core / phi0 * p);
    out2 = at_least_zero(core / phi0 * q * m);
    out3 = at_least_zero(rest / phi0 * p);
}
