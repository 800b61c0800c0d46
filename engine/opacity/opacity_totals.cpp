#include "engine/opacity/opacity_totals.h"

#include "engine/kinetics/opacity_sums.h"
#include "engine/opacity/zone_opacity_constants.h"
#include "engine/runtime/timers.h"
#include "engine/state/numeric_utils.h"

namespace {

constexpr std::int32_t timer_slot_opacs = 33;
constexpr double thomson_cross_section = 6.653e-25;  // cm^2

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
