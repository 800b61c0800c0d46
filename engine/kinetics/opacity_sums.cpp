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
#include <vector>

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

// What one bound-free transition needs at every energy of a zone, taken
// once.
struct bf_transition {
    std::int32_t t = 0;
    double lowered_edge = 0.0;  // no absorption below it
    double etrans = 0.0;
    bool lowered = false;       // x measured from the lowered limit
    double lowering = 0.0;
    bool recombines = false;    // types up to 7
    double n_lower = 0.0;
    double conabs = 0.0, conems = 0.0, dnilte = 0.0;
    double emission_factor = 1.0;  // types above 7
};

bf_transition bf_constants(std::int32_t t, const double* populations, bool lte_model)
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    bf_transition c;
    c.t = t;
    c.lowered_edge = photoiz_xsec_module().hv_edge_w_cont_low(t);
    c.etrans = tr.etrans(t);
    const std::int32_t lower = tr.llower(t);
    if (kinetics_settings().cont_lowering_model >= 0) {
        const std::int32_t ground = a.igroun(a.kgas(lower), a.ionstg(lower) + 1);
        c.lowered = ground > 0;
        if (c.lowered) c.lowering = a.declow(ground);
    }
    c.recombines = tr.ittype(t) <= 7;
    c.n_lower = populations[lower - 1];
    c.conabs = o.conabs(t);
    c.conems = o.conems(t);
    c.dnilte = o.dnilte(t);
    if (!c.recombines && !lte_model) c.emission_factor = rate_coefs_module().rcc_effDR(t);
    return c;
}

// x = E - etrans, measured from the lowered limit when lowering is on.
double energy_above_edge(const bf_transition& c, double energy)
{
    double x = energy - c.etrans;
    if (c.lowered) x += c.lowering;
    return x;
}

// The absorption and emission of transition c at E with cross section
// sigma (b_planck the Planck intensity at E), absorption at least 0.
void bf_terms(const bf_transition& c, double energy, double x, double sigma, double te, double b_planck, double& a,
              double& e)
{
    if (c.recombines) {
        const double b = std::exp(-x / te);
        a = sigma * c.conabs * (c.n_lower - c.dnilte * b);
        e = c.conems * energy * energy * energy * sigma * b;
    } else {
        a = sigma * c.conabs * c.n_lower;
        e = a * b_planck * c.emission_factor;
    }
    a = std::max(a, 0.0);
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

// The zone's values of one line that its profile reads at every energy.
struct line_shape {
    double position = 0.0, doppler = 0.0, extra = 0.0, avoigt = 0.0, phi0 = 0.0, absorption = 0.0, emission = 0.0;
};

line_shape shape_of(std::int32_t t, bool implicit)
{
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    line_shape l;
    if (implicit) {
        l.position = tr.etrans_impl(t) + tr.utashft_impl(t);
        l.doppler = tr.widdop_impl(t);
        l.extra = tr.utawdth_impl(t);
        l.avoigt = tr.avoigt_impl(t);
        l.phi0 = tr.phinu0_impl(t);
        l.absorption = o.conabs_impl(t);
        l.emission = o.conems_impl(t);
    } else {
        l.position = tr.etrans(t) + tr.uta_lineshift(t);
        l.doppler = tr.widdop(t);
        l.extra = tr.uta_linewidth(t);
        l.avoigt = tr.avoigt(t);
        l.phi0 = tr.phinu0(t);
        l.absorption = o.conabs(t);
        l.emission = o.conems(t);
    }
    return l;
}

bool in_window(const line_family& f, std::int32_t t, double energy)
{
    return f.window_min(t) < energy && energy < f.window_max(t);
}

// The absorption, emission and scattering of line l at E, p the emission
// factor P(E).
void line_terms(const line_shape& l, double energy, double p, double te, double sqrt_ti, double& a, double& e,
                double& s)
{
    opacity_sum_service_calls().line_profile_values(energy, l.position, p, te, sqrt_ti, l.avoigt, l.doppler, l.extra,
                                                    l.phi0, l.absorption, l.emission, a, e, s);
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
        if (!f.compute(t) || !in_window(f, t, energy)) continue;
        double a = 0.0, e = 0.0, s = 0.0;
        line_terms(shape_of(t, f.implicit), energy, p, te, sqrt_ti, a, e, s);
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

// sum_lines at every energy of a grid, line by line; each energy receives
// its lines in the same order, so the sums are those of sum_lines.
void sum_lines_over_grid(const line_family& f, const zone_grid& g, double* abs, double* em, double* sc)
{
    std::fill_n(abs, g.n, 0.0);
    std::fill_n(em, g.n, 0.0);
    std::fill_n(sc, g.n, 0.0);
    const double sqrt_ti = std::sqrt(g.ti);
    for (std::int32_t i = 1; i <= f.count; ++i) {
        const std::int32_t t = f.list(i);
        if (!f.compute(t)) continue;
        const line_shape l = shape_of(t, f.implicit);
        for (std::int32_t k = 0; k < g.n; ++k) {
            if (!in_window(f, t, g.energies[k])) continue;
            double a = 0.0, e = 0.0, s = 0.0;
            line_terms(l, g.energies[k], g.line_emission_factors[k], g.te, sqrt_ti, a, e, s);
            abs[k] += a;
            em[k] += e;
            sc[k] += s;
        }
    }
}

line_family explicit_lines()
{
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    return {opacity_sum_zone_state().num_trans_bb_use, tr.trans_indx_bb_use, o.compute_bb_opac, tr.hvmin_for_opacbb,
            tr.hvmax_for_opacbb, false};
}

line_family implicit_lines()
{
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    return {opacity_sum_zone_state().num_trans_impl_use, tr.trans_indx_impl_use, o.compute_bb_opac_impl,
            tr.hvmin_for_opacbb_impl, tr.hvmax_for_opacbb_impl, true};
}

// The Planck intensity at each energy of the zone's grid, made when an
// edge needs it.
std::vector<double>& planck_intensities()
{
    thread_local std::vector<double> b;
    return b;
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
        if (!o.compute_bf_opac(t)) continue;
        const bf_transition c = bf_constants(t, populations, lte_model);
        if (energy < c.lowered_edge) continue;
        const double x = energy_above_edge(c, energy);
        if (x < 0.0) continue;
        const double sigma = std::max(opacity_sum_service_calls().photoiz_xsec(energy, t), 0.0);
        double a = 0.0, e = 0.0;
        bf_terms(c, energy, x, sigma, te, b_planck, a, e);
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
    sum_lines(explicit_lines(), energy, te, ti, abs, em, sc, abs_c, em_c, sc_c);
    start_stop_timer(timer_slot_opacs_bb, 1);
}

void opacs_bb_impl(const double&, const double& energy, const double*, const std::int32_t&, const double& te,
                   const double& ti, const double&, const double*, double& abs, double& em, double& sc,
                   double* abs_c, double* em_c, double* sc_c)
{
    start_stop_timer(timer_slot_opacs_bb_impl, 0);
    sum_lines(implicit_lines(), energy, te, ti, abs, em, sc, abs_c, em_c, sc_c);
    start_stop_timer(timer_slot_opacs_bb_impl, 1);
}

void line_emission_factors(zone_grid& g)
{
    g.line_emission_factors.resize(static_cast<std::size_t>(std::max(g.n, 0)));
    for (std::int32_t k = 0; k < g.n; ++k) g.line_emission_factors[static_cast<std::size_t>(k)] =
        line_emission_factor(g.energies[k], g.te);
}

void opacs_bf_over_grid(const zone_grid& g, std::span<const double* const> xsec_rows, const double* populations,
                        double* abs, double* em)
{
    start_stop_timer(timer_slot_opacs_bf, 0);
    std::fill_n(abs, g.n, 0.0);
    std::fill_n(em, g.n, 0.0);
    const module_atrans& tr = atrans_module();
    const module_opacity_transitions& o = opacity_transitions_module();
    const bool lte_model = kinetics_settings().dca_population_model == 0;
    std::vector<double>& b_planck = planck_intensities();
    b_planck.clear();
    for (std::int32_t i = 1; i <= opacity_sum_zone_state().num_trans_bf_use; ++i) {
        const std::int32_t t = tr.trans_indx_bf_use(i);
        if (!o.compute_bf_opac(t)) continue;
        const bf_transition c = bf_constants(t, populations, lte_model);
        if (!c.recombines && b_planck.empty())
            for (std::int32_t k = 0; k < g.n; ++k) b_planck.push_back(planck_intensity_ev(g.energies[k], g.te));
        const auto row = static_cast<std::size_t>(t - 1);
        const double* sigma_row = row < xsec_rows.size() ? xsec_rows[row] : nullptr;
        for (std::int32_t k = 0; k < g.n; ++k) {
            const double energy = g.energies[k];
            if (energy < c.lowered_edge) continue;
            const double x = energy_above_edge(c, energy);
            if (x < 0.0) continue;
            const double sigma =
                sigma_row != nullptr ? sigma_row[k] : opacity_sum_service_calls().photoiz_xsec(energy, t);
            const double planck = c.recombines ? 0.0 : b_planck[static_cast<std::size_t>(k)];
            double a = 0.0, e = 0.0;
            bf_terms(c, energy, x, std::max(sigma, 0.0), g.te, planck, a, e);
            abs[k] += a;
            em[k] += e;
        }
    }
    start_stop_timer(timer_slot_opacs_bf, 1);
}

void opacs_bb_over_grid(const zone_grid& g, double* abs, double* em, double* sc)
{
    start_stop_timer(timer_slot_opacs_bb, 0);
    sum_lines_over_grid(explicit_lines(), g, abs, em, sc);
    start_stop_timer(timer_slot_opacs_bb, 1);
}

void opacs_bb_impl_over_grid(const zone_grid& g, double* abs, double* em, double* sc)
{
    start_stop_timer(timer_slot_opacs_bb_impl, 0);
    sum_lines_over_grid(implicit_lines(), g, abs, em, sc);
    start_stop_timer(timer_slot_opacs_bb_impl, 1);
}
