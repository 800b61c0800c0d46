#include "engine/opacity/opacity_totals.h"

#include "engine/kinetics/opacity_sums.h"
#include "engine/opacity/zone_opacity_constants.h"
#include "engine/runtime/timers.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t timer_slot_opacs = 33;
constexpr double thomson_cross_section = 6.653e-25;  // cm^2

// The sums of each kernel at every energy of a zone; each thread that
// computes zones has its own.
struct kernel_sums {
    std::vector<double> abs_bf, em_bf, abs_bb, em_bb, sc_bb, abs_impl, em_impl, sc_impl;

    void size_for(std::int32_t n)
    {
        const auto count = static_cast<std::size_t>(std::max(n, 0));
        for (std::vector<double>* v : {&abs_bf, &em_bf, &abs_bb, &em_bb, &sc_bb, &abs_impl, &em_impl, &sc_impl})
            v->resize(count);
    }
};
kernel_sums& sums()
{
    thread_local kernel_sums s;
    return s;
}

}  // namespace

void opacs(const std::int32_t& iphot, const double& energy, const double* populations, const std::int32_t& zone,
           const double& te, const double& ti, const double& ne, const double* fractions, double& opactt,
           double& emistt, double& scattt, double* opac_c, double* emis_c, double* scat_c)
{
    start_stop_timer(timer_slot_opacs, 0);
    const free_free_zone_constants& ff = free_free_constants();
    const double e = guarded_exp(-energy / te);
    const double sumeff = ff.conems_ff * e;
    const double sumoff = ff.conabs_ff * (1.0 - e) / (energy * energy * energy);
    const double elec_scat = thomson_cross_section * ne;

    const double photon = iphot;
    double sumobf = 0.0, sumebf = 0.0;
    opacs_bf(photon, energy, populations, te, sumobf, sumebf, opac_c, emis_c);
    double abs_bb = 0.0, ems_bb = 0.0, scat_bb = 0.0;
    opacs_bb(photon, energy, populations, zone, te, ti, ne, fractions, abs_bb, ems_bb, scat_bb, opac_c, emis_c,
             scat_c);
    double abs_impl = 0.0, ems_impl = 0.0, scat_impl = 0.0;
    opacs_bb_impl(photon, energy, populations, zone, te, ti, ne, fractions, abs_impl, ems_impl, scat_impl, opac_c,
                  emis_c, scat_c);

    opactt = sumoff + sumobf + abs_bb + abs_impl;
    emistt = sumeff + sumebf + ems_bb + ems_impl;
    scattt = scat_bb + elec_scat + scat_impl;
    start_stop_timer(timer_slot_opacs, 1);
}

void opacs_over_grid(zone_grid& g, std::span<const double* const> xsec_rows, const double* populations,
                     const double& ne, double* opactt, double* emistt, double* scattt)
{
    start_stop_timer(timer_slot_opacs, 0);
    kernel_sums& k = sums();
    k.size_for(g.n);
    line_emission_factors(g);
    opacs_bf_over_grid(g, xsec_rows, populations, k.abs_bf.data(), k.em_bf.data());
    opacs_bb_over_grid(g, k.abs_bb.data(), k.em_bb.data(), k.sc_bb.data());
    opacs_bb_impl_over_grid(g, k.abs_impl.data(), k.em_impl.data(), k.sc_impl.data());
    const free_free_zone_constants& ff = free_free_constants();
    const double elec_scat = thomson_cross_section * ne;
    for (std::int32_t i = 0; i < g.n; ++i) {
        const auto j = static_cast<std::size_t>(i);
        const double energy = g.energies[i];
        const double e = guarded_exp(-energy / g.te);
        const double sumeff = ff.conems_ff * e;
        const double sumoff = ff.conabs_ff * (1.0 - e) / (energy * energy * energy);
        opactt[i] = sumoff + k.abs_bf[j] + k.abs_bb[j] + k.abs_impl[j];
        emistt[i] = sumeff + k.em_bf[j] + k.em_bb[j] + k.em_impl[j];
        scattt[i] = k.sc_bb[j] + elec_scat + k.sc_impl[j];
    }
    start_stop_timer(timer_slot_opacs, 1);
}
