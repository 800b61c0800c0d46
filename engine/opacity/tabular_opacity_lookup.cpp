// Interpolation of a tabular material's mean charge and group opacities in
// one zone, and its absorption and source function at a photon energy.

#include "engine/opacity/tabular_opacity_lookup.h"

#include "engine/runtime/error_messages.h"
#include "engine/runtime/output_files.h"
#include "engine/state/engine_error.h"
#include "engine/state/engine_threads.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// 2/(hc)^2 of the engine's Planck function, E^3 in eV^3.
constexpr double planck_prefactor = 2.0 / 1.53753254473984e-8;

bool reported_failure()
{
    if (!engine_error_state.error_flag) return false;
    didevod::fortran::write_line(main_output_unit, "Exception reported in -lookup_opacities-");
    return true;
}

}  // namespace

void lookup_opacities(const std::int32_t& /*flag*/, const double& te, const double& n, const std::int32_t& table,
                      const std::int32_t& g1, const std::int32_t& g2, double& zbar, double* kp_abs, double* kp_ems)
{
    module_opacity_tables& t = opacity_tables_module();
    assert(table >= 1 && table <= t.num_tabular_opac_tables);
    assert(g2 < g1 || (g1 >= 1 && g2 <= t.num_hnu_table_groups));
    // A loop's workers interpolate in state of their own; the weights stay
    // in the module for a lookup on any other thread.
    tabular_interpolation_state own;
    tabular_interpolation_state& s = on_loop_worker() ? own : t.interpolation;
    const double x = std::max(std::log10(te), t.ttbeos(1, table));
    const double y = std::max(std::log10(n), t.dtbeos(1, table));

    blcoef(table, x, y, t.n_temp_eos_tbl(table), t.ttbeos.extent(1), t.n_dens_eos_tbl(table), t.dtbeos.extent(1),
           &t.ttbeos(1, 1), &t.dtbeos(1, 1), s.it, s.id, s.w1, s.w2, s.w3, s.w4);
    if (reported_failure()) return;
    bilin_log10_value(table, s.it, s.id, t.ztab.extent(1), t.ztab.extent(2), t.ztab.data(), s.w1, s.w2, s.w3, s.w4,
                      zbar);

    blcoef(table, x, y, t.n_temp_opc_tbl(table), t.ttbopc.extent(1), t.n_dens_opc_tbl(table), t.dtbopc.extent(1),
           &t.ttbopc(1, 1), &t.dtbopc(1, 1), s.it, s.id, s.w1, s.w2, s.w3, s.w4);
    if (reported_failure()) return;
    const int groups = t.num_hnu_table_groups;
    const int ld_t = t.max_n_temp_opc_tbl;
    const int ld_d = t.max_n_dens_opc_tbl;
    bilin3(table, s.it, s.id, g1, g2, t.planck_abs_tab_opac.data(), groups, ld_t, ld_d, s.w1, s.w2, s.w3, s.w4,
           kp_abs);
    if (reported_failure()) return;
    bilin3(table, s.it, s.id, g1, g2, t.planck_ems_tab_opac.data(), groups, ld_t, ld_d, s.w1, s.w2, s.w3, s.w4,
           kp_ems);
    reported_failure();
}

void opacmg(const std::int32_t& /*iphot*/, const double& energy, const double& te, const double& rho,
            const double* opac_abs, const double* opac_ems, double& absorption, double& source)
{
    const module_opacity_tables& t = opacity_tables_module();
    const int groups = t.num_hnu_table_groups;
    assert(groups >= 1);
    // Lower mid-point g and the weight w of its value; a single group is
    // its own value everywhere.
    int g = 1;
    double w = 1.0;
    if (groups >= 2) {
        find_group(energy, t.hnu_table_avg.data(), groups, g);
        if (engine_error_state.error_flag) return;
        const double lower = t.hnu_table_avg(g);
        const double upper = t.hnu_table_avg(g + 1);
        w = std::clamp((upper - energy) / (upper - lower), 0.0, 1.0);
    }
    const int next = std::min(g + 1, groups);
    const double k0 = (1.0 - w) * opac_abs[next - 1] + w * opac_abs[g - 1];
    if (!(k0 > 0.0)) {
        raise_message_error(engine_error_code_exception, {"Exception thrown in -opacmg-:  <opac0> .le. 0"});
        return;
    }
    absorption = k0 * rho;
    const double q = guarded_exp(-energy / te);
    const double planck = planck_prefactor * energy * energy * energy * q / (1.0 - q);
    source = planck * ((1.0 - w) * opac_ems[next - 1] / opac_abs[next - 1] + w * opac_ems[g - 1] / opac_abs[g - 1]);
}
