#include "engine/kinetics/opacity_sums.h"

#include "engine/runtime/error_messages.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/runtime/timers.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_components.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_rate_coefs.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t timer_slot_opacs_bb = 29;
constexpr std::int32_t timer_slot_opacs_bb_impl = 30;
constexpr std::int32_t timer_slot_opacs_bf = 37;
constexpr double hc_squared = 1.53753254473984e-8;  // (h c)^2, eV^2 cm^2
constexpr double wien_from = 20.0;                  // in units of Te
constexpr double smallest_emission_factor = static_cast<double>(1.0e-20F);
constexpr std::int32_t emission_or_absorption_component = 2;

double unconnected_photoiz_xsec(const double&, const std::int32_t&)
{
    raise_not_connected("calc_photoiz_xsec");
    return 0.0;
}

void unconnected_line_profile_values(const double&, const double&, const double&, const double&, const double&,
                                     const double&, const double&, const double&, const double&, const double&,
                                     const double&, double& absorption, double& emission, double& scattering)
{
    absorption = emission = scattering = 0.0;
    raise_not_connected("calc_line_profile_values");
}

std::int32_t component_count() { return components_module().num_opac_comps; }

void clear(double* values)
{
    for (std::int32_t k = 0; k < component_count(); ++k) values[k] = 0.0;
}

// x = E - etrans, measured from the lowered limit when lowering is on.
double energy_above_edge(std::int32_t t, double energy)
{
    const module_atomic& a = atomic_module();
    const std::int32_t lower = atrans_module().llower(t);
    double x = energy - atrans_module().etrans(t);
    if (kinetics_settings().cont_lowering_model >= 0) {
        const std::int32_t ground = a.igroun(a.kgas(lower), a.ionstg(lower) + 1);
        if (ground > 0) x += a.declow(ground);
    }
    return x;
}

void add_bf_to_components(std::int32_t t, double a, double e, double* abs_c, double* em_c)
{
    const module_components& c = components_module();
    const opacity_sum_zone& z = opacity_sum_zone_state();
    for (std::int32_t k = 1; k <= component_count(); ++k) {
        if (!c.add_bf_opac_comp(t, k)) continue;
        if (z.opac_comp_type[static_cast<std::size_t>(k - 1)] == emission_or_absorption_component) {
            const std::int32_t upper = atrans_module().lupper(t);
            const std::int32_t stage = upper == 0 ? 0 : atomic_module().ionstg(upper);
            if (stage == z.opac_comp_ionstage_upper[static_cast<std::size_t>(k - 1)]) em_c[k - 1] += e;
            else abs_c[k - 1] += a;
        } else {
            abs_c[k - 1] += a;
            em_c[k - 1] += e;
        }
    }
}

double line_emission_factor(double energy, double te)
{
    if (!opacity_sum_zone_state().use_planck_line_source) return 1.0;
    const double x = energy / te;
    double p = 0.0;
    if (energy < wien_from * te) p = energy * energy * energy / (std::exp(x) - 1.0);
    else if (x <= 100.0) p = energy * energy * energy * std::exp(-x);
    return p < smallest_emission_factor ? 0.0 : p;
}

// The arrays of one family of lines (explicit or implicit).
struct line_family {
    std::int32_t count;
    const engine_array<std::int32_t, 1>& list;
    const engine_array<engine_logical, 1>& compute;
    const engine_array<float, 1>& window_min;
    const engine_array<float, 1>& window_max;
    bool implicit;
};

void line_position_and_width(std::int32_t t, bool implicit, double& position, double& doppler, double& extra,
                             double& avoigt, double& phi0, double& absorption, double& emission)
{
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    if (implicit) {
        position = tr.etrans_impl(t) + tr.utashft_impl(t);
        doppler = tr.widdop_impl(t);
        extra = tr.utawdth_impl(t);
        avoigt = tr.avoigt_impl(t);
        phi0 = tr.phinu0_impl(t);
        absorption = o.conabs_impl(t);
        emission = o.conems_impl(t);
    } else {
        position = tr.etrans(t) + tr.uta_lineshift(t);
        doppler = tr.widdop(t);
        extra = tr.uta_linewidth(t);
        avoigt = tr.avoigt(t);
        phi0 = tr.phinu0(t);
        absorption = o.conabs(t);
        emission = o.conems(t);
    }
}

void sum_lines(const line_family& f, double energy, double te, double ti, double& abs, double& em, double& sc,
               double* abs_c, double* em_c, double* sc_c)
{
    abs = em = sc = 0.0;
    clear(abs_c);
    clear(em_c);
    clear(sc_c);
    const double sqrt_ti = std::sqrt(ti);
    const double p = line_emission_factor(energy, te);
    const module_components& c = components_module();
    for (std::int32_t i = 1; i <= f.count; ++i) {
        const std::int32_t t = f.list(i);
        if (!f.compute(t) || !(f.window_min(t) < energy && energy < f.window_max(t))) continue;
        double position = 0.0, doppler = 0.0, extra = 0.0, avoigt = 0.0, phi0 = 0.0, absorption = 0.0, emission = 0.0;
        line_position_and_width(t, f.implicit, position, doppler, extra, avoigt, phi0, absorption, emission);
        double a = 0.0, e = 0.0, s = 0.0;
        opacity_sum_service_calls().line_profile_values(energy, position, p, te, sqrt_ti, avoigt, doppler, extra, phi0,
                                                        absorption, emission, a, e, s);
        abs += a;
        em += e;
        sc += s;
        for (std::int32_t k = 1; k <= component_count(); ++k) {
            const bool member = f.implicit ? static_cast<bool>(c.add_impl_bb_opac_comp(t, k))
                                           : static_cast<bool>(c.add_bb_opac_comp(t, k));
            if (!member) continue;
            abs_c[k - 1] += a;
            em_c[k - 1] += e;
            sc_c[k - 1] += s;
        }
    }
}

}  // namespace

opacity_sum_zone& opacity_sum_zone_state()
{
    thread_local opacity_sum_zone z;
    return z;
}

opacity_sum_services& opacity_sum_service_calls()
{
    static opacity_sum_services s{&unconnected_photoiz_xsec, &unconnected_line_profile_values};
    return s;
}

double planck_intensity_ev(double energy, double te)
{
    const double q = guarded_exp(-energy / te);
    return 2.0 * energy * energy * energy / hc_squared * q / (1.0 - q);
}

void opacs_bf(const double&, const double& energy, const double* populations, const double& te, double& abs,
              double& em, double* abs_c, double* em_c)
{
    start_stop_timer(timer_slot_opacs_bf, 0);
    abs = em = 0.0;
    clear(abs_c);
    clear(em_c);
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    const double b_planck = planck_intensity_ev(energy, te);
    const bool lte_model = kinetics_settings().dca_population_model == 0;
    for (std::int32_t i = 1; i <= opacity_sum_zone_state().num_trans_bf_use; ++i) {
        const std::int32_t t = tr.trans_indx_bf_use(i);
        if (!o.compute_bf_opac(t) || energy < photoiz_xsec_module().hv_edge_w_cont_low(t)) continue;
        const double x = energy_above_edge(t, energy);
        if (x < 0.0) continue;
        const double sigma = std::max(opacity_sum_service_calls().photoiz_xsec(energy, t), 0.0);
        const double n_lower = populations[tr.llower(t) - 1];
        double a = 0.0, e = 0.0;
        if (tr.ittype(t) <= 7) {
            const double b = std::exp(-x / te);
            a = sigma * o.conabs(t) * (n_lower - o.dnilte(t) * b);
            e = o.conems(t) * energy * energy * energy * sigma * b;
        } else {
            a = sigma * o.conabs(t) * n_lower;
            e = a * b_planck * (lte_model ? 1.0 : rate_coefs_module().rcc_effDR(t));
        }
        a = std::max(a, 0.0);
        abs += a;
        em += e;
        add_bf_to_components(t, a, e, abs_c, em_c);
    }
    start_stop_timer(timer_slot_opacs_bf, 1);
}

void opacs_bb(const double&, const double& energy, const double*, const std::int32_t&, const double& te,
              const double& ti, const double&, const double*, double& abs, double& em, double& sc, double* abs_c,
              double* em_c, double* sc_c)
{
    start_stop_timer(timer_slot_opacs_bb, 0);
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    sum_lines({opacity_sum_zone_state().num_trans_bb_use, tr.trans_indx_bb_use, o.compute_bb_opac,
               tr.hvmin_for_opacbb, tr.hvmax_for_opacbb, false},
              energy, te, ti, abs, em, sc, abs_c, em_c, sc_c);
    start_stop_timer(timer_slot_opacs_bb, 1);
}

void opacs_bb_impl(const double&, const double& energy, const double*, const std::int32_t&, const double& te,
                   const double& ti, const double&, const double*, double& abs, double& em, double& sc,
                   double* abs_c, double* em_c, double* sc_c)
{
    start_stop_timer(timer_slot_opacs_bb_impl, 0);
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    sum_lines({opacity_sum_zone_state().num_trans_impl_use, tr.trans_indx_impl_use, o.compute_bb_opac_impl,
               tr.hvmin_for_opacbb_impl, tr.hvmax_for_opacbb_impl, true},
              energy, te, ti, abs, em, sc, abs_c, em_c, sc_c);
    start_stop_timer(timer_slot_opacs_bb_impl, 1);
}
