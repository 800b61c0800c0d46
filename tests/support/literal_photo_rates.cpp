/*
 * Adds what one photon energy contributes to the rate arrays of the rate-coefficient module,
 * transition by transition and zone by zone. The value of update_rad_rate_integral picks the line
 * branch (1) or the bound-free branch (2), so a transition enters at most one. All inputs but the
 * three arguments come from the engine modules, which must be filled first. Nothing is zeroed
 * here: successive calls accumulate, and the caller clears the arrays before a new integral.
 */
#include "tests/support/literal_photo_rates.h"

#include "engine/kinetics/continuum_lowering.h"
#include "engine/opacity/photoiz_xsec.h"
#include "engine/opacity/voigt_profile.h"
#include "engine/runtime/active_counts.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

void literal_rate_freq_integrals(double energy, double weight, const double* mean_intensity)
{
    const module_atrans& t = atrans_module();
    const module_atomic& a = atomic_module();
    const module_plasma& pl = plasma_module();
    const module_photon_grid& g = photon_grid_module();
    module_rate_coefs& c = rate_coefs_module();
    const std::int32_t zones = g.num_rr_dca_zones;
    // The weight is already included here, so the spontaneous term below must not multiply by it
    // again.
    const double planck = weight * 130078547.40001047 * (energy * energy * energy);
    for (std::int32_t tr = 1; tr <= active_num_trans(); ++tr) {
        // Starting from infinity keeps the bound-free branch closed when there are no rate zones.
        float e_min = std::numeric_limits<float>::infinity();
        for (std::int32_t q = 1; q <= zones; ++q)
            e_min = std::min(e_min, get_lowered_edge_energy(tr, g.veds_index_for_rr_dca_zone(q)));
        const double e0 = t.etrans(tr);
        const double d = (energy - e0) / e0;
        const std::int32_t p = g.photo_trans_index(tr);
        // With e0 = 10, only energies strictly between 9 and 11 reach the line profile.
        if (std::abs(d) < 0.1 && t.update_rad_rate_integral(tr) == 1) {
            const double bu = weight * c.einblu(tr);
            const double bd = weight * c.einbul(tr);
            for (std::int32_t q = 1; q <= zones; ++q) {
                const std::int32_t v = g.veds_index_for_rr_dca_zone(q);
                const double j = mean_intensity[g.rad_trans_index(v) - 1];
                // A negative ion temperature counts as zero, leaving the width to uta_linewidth; a
                // NaN passes through std::max and is dropped by the test on w.
                const double ti = std::max(static_cast<double>(pl.ion_temperature(v)), 0.0);
                const double te = pl.elec_temperature(v);
                const double w = static_cast<double>(t.widdop(tr)) * std::sqrt(ti) + static_cast<double>(t.uta_linewidth(tr));
                if (!(w > 0.0)) continue;
                const double u = 12.5663706144 * std::abs(energy - e0) / w;
                if (u > 1000.0) continue;
                double h = 0.0, rest = 0.0;
                voigt(t.avoigt(tr), u, std::abs(d), std::isnan(te) ? 0.0 : std::abs(e0 / te), energy / e0, h, rest);
                const double phi = 12.5663706144 * h / (1.772453851 * w);
                // Each term is rounded to float before it is added; summing in double could change
                // the last bits.
                c.phot_rate_up(q, p) += static_cast<float>(bu * phi * j);
                c.phot_rate_dn(q, p) += static_cast<float>(bd * phi * j);
                c.bb_profile_norm(q, p) += static_cast<float>(phi * weight);
            }
        } else if (energy >= static_cast<double>(e_min) && t.update_rad_rate_integral(tr) == 2) {
            double s = (3038290767504835.5 / energy) * static_cast<double>(photoiz_xsec_module().pixs0(tr)) *
                       calc_photoiz_xsec(energy, tr);
            if (s < 0.0) s = 0.0;
            const double big_a = s * weight;
            const double big_s = planck * s;
            for (std::int32_t q = 1; q <= zones; ++q) {
                const std::int32_t v = g.veds_index_for_rr_dca_zone(q);
                const double j = mean_intensity[g.rad_trans_index(v) - 1];
                const double rho = get_photo_trans_pop_ratio(tr, v);
                // Added before the temperature test, so a zone without a usable electron
                // temperature still gets its upward rate.
                c.phot_rate_up(q, p) += static_cast<float>(big_a * j);
                const double te = pl.elec_temperature(v);
                // Types above 7 contribute upward only.
                if (t.ittype(tr) > 7 || !(te > 0.0) || !std::isfinite(te)) continue;
                double x = energy - e0;
                if (kinetics_settings().cont_lowering_model >= 0) {
                    const std::int32_t l = t.llower(tr);
                    const std::int32_t ground = a.igroun(a.kgas(l), a.ionstg(l) + 1);
                    // With e0 = 13.6, energy = 13.2 and a shift of 0.5, x goes from -0.4 to 0.1
                    // and the zone takes part.
                    if (ground > 0) x += static_cast<double>(a.declow_tot(ground, v));
                }
                // The branch opens at the lowest edge of all zones, so x can still be negative in
                // this one.
                if (x >= 0.0) {
                    const double big_g = static_cast<double>(1.66e-22F) * rho * guarded_exp(-x / te) / std::pow(te, 1.5);
                    c.spon_rate_dn(q, p) += static_cast<float>(big_s * big_g);
                    c.phot_rate_dn(q, p) += static_cast<float>(big_a * big_g * j);
                }
            }
        }
    }
}
