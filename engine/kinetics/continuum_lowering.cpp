/*
 * Computes how the surrounding plasma weakens the bound levels of a zone and lowers its ionisation
 * limits. cont_lowering first resets the working arrays, solves for LTE populations without
 * lowering, and sums them into ion stages. From these come the occupation probabilities, then the
 * weight ratios of the transitions, the lowering of the limits and the shifted edges, in that
 * order because each step reads earlier results. The working arrays in the atomic module hold the
 * state last computed, while the copies ending in _tot keep one column per zone. Errors travel
 * through the shared engine error flag, which is checked between steps.
 */
#include "engine/kinetics/continuum_lowering.h"

#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/lte_populations.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/microfield_distribution.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr double bohr_radius = 5.29177e-09;             // cm
constexpr double hard_sphere_factor = 4.199999809265137;
constexpr double charged_term_quarter = 0.25;
constexpr double charged_term_scale = 2.80028297329e-17;
constexpr double charged_term_density = 0.38483473293792664;
constexpr double one_third = 0.3333333432674408;
constexpr double ion_sphere_factor = 0.6200000047683716;    // cm^-1 per n^(1/3)
constexpr double debye_factor = 743.4000244140625;          // cm (eV cm^-3)^-1/2
constexpr double lowering_factor = 2.1600000366106542e-07;  // eV cm
// cont_lowering raises smaller probabilities to this floor, and get_photo_trans_pop_ratio treats
// an upper level at or below it as gone.
constexpr double ocprob_floor = 1.0e-20;
constexpr double dissolved_ground = 1.0e-15;
// Lies just below dissolved_ground, so a ground level set to it passes the strict "less than"
// tests that follow in stage_occupation.
constexpr double dissolved_ground_value = 9.499999663884276e-16;
constexpr double pressure_ionisation_step = 0.10000000149011612;
constexpr std::int32_t max_shells = 20;


void report_reference_failure(std::int32_t zone)
{
    static const fortran::Format line("(A,I8)");
    fortran::write_line(main_output_unit, "");
    fortran::write_formatted(main_output_unit, line, {"Exception reported in -cont_lowering-:  mzon =", zone});
}

bool check_shell(std::int32_t level)
{
    // The shell number serves as an index into the binding energies and radii, so it is checked
    // before those are read.
    const std::int32_t shell = atomic_module().max_shell_number(level);
    if (shell >= 1 && shell <= max_shells) return true;
    std::string message;
    static const fortran::Format text("(A,I9,A,I9)");
    fortran::write_formatted(message, text,
                             {"Exception thrown in -occ_prob_model_B-:  Bad outermost shell of level", level,
                              ":  max_shell_number =", shell});
    raise_engine_error(engine_error_code_exception, message);
    return false;
}

// The outer electron's binding energy gives the level's effective quantum
// number: one that is not positive and finite is a broken atomic model.
bool check_binding_energy(std::int32_t level)
{
    const module_atomic& a = atomic_module();
    const double eb = a.enbind(level, a.max_shell_number(level));
    if (eb > 0.0 && std::isfinite(eb)) return true;
    std::string message;
    static const fortran::Format text("(A,I9,A,1PE12.4)");
    fortran::write_formatted(message, text,
                             {"Exception thrown in -occ_prob_model_B-:  Binding energy <= 0 or not finite of level",
                              level, ":  enbind =", eb});
    raise_engine_error(engine_error_code_phase, message);
    return false;
}

// The charged-perturber factor of level l in stage s (charge seen s).
double charged_term(std::int32_t level, std::int32_t s, double np, double ne)
{
    // With practically no electrons there is nothing to perturb the level, and the division by ne
    // below is avoided.
    if (ne <= 1.0) return 1.0;
    const module_atomic& a = atomic_module();
    const double eb = a.enbind(level, a.max_shell_number(level));
    // The binding energy is in units where hydrogen's ground state has 0.5: s = 1 and eb = 0.5
    // give n_star = 1, and eb = 0.02 gives 5.
    const double n_star = static_cast<double>(s) / std::sqrt(2.0 * eb);
    double k = 1.0;
    // The correction joins the constant 1 without a jump: at n_star = 3 it is 5.3333 * 0.5625 *
    // 4.1667 / 12.5 = 1. At n_star = 5 it has fallen to about 0.75.
    if (n_star > 3.0) {
        const double ratio = n_star / (n_star + 1.0);
        k = 5.333333492279053 * ratio * ratio * (n_star + 1.1666666269302368) / (n_star * n_star + n_star + 0.5);
    }
    const double x = (1.5 * eb) * (1.5 * eb) * k * charged_term_quarter / static_cast<double>(s) /
                     charged_term_scale * charged_term_density * std::pow(np, one_third) / ne;
    double w = 1.0;
    calc_cont_lowering_series(x, w);
    return w;
}

// The hard-sphere factor of level l against the stages of its own gas.
double neutral_term(std::int32_t level, std::int32_t ground, std::int32_t gas, double n_dca, double fraction,
                    const engine_array<double, 2>& stages)
{
    const module_atomic& a = atomic_module();
    double wn = 1.0;
    // Index j stands for the stage of charge j - 1, so the loop covers the neutral atom up to
    // charge izgas - 1 and leaves out the stage of charge izgas.
    const std::int32_t top = std::min(a.izgas(gas), max_ion_stages);
    for (std::int32_t j = 1; j <= top; ++j) {
        const double d = stages(j, gas) * n_dca * fraction;
        // Stages with fewer than 10 particles per cm^3 are ignored.
        if (d < 10.0) continue;
        const double r = bohr_radius * (a.elradm(level, a.max_shell_number(level)) +
                                        a.elradm(ground, a.max_shell_number(ground)));
        // The factors multiply to exp of minus the summed x: 0.5 and 0.2 give exp(-0.7), about
        // 0.50. An x at the cap of 100 makes the product exactly 0, and a product already below
        // 1e-100 is left alone, which avoids underflow.
        const double x = std::min(hard_sphere_factor * d * r * r * r, 100.0);
        if (wn >= 1.0e-100) wn = x >= 100.0 ? 0.0 : std::exp(-x) * wn;
    }
    return wn;
}

void pressure_ionise_lower_stages(std::int32_t gas, std::int32_t s)
{
    module_atomic& a = atomic_module();
    const std::int32_t lowest = a.ionstg(a.lkmin(gas));
    // Works downward because each ground level takes a tenth of the one above it. From 9.5e-16 in
    // stage s, the next lower grounds get 9.5e-17 and 9.5e-18. The walk ends at the first stage
    // without levels.
    for (std::int32_t t = s - 1; t >= lowest && a.lkjmin(gas, t) >= 1; --t)
        a.ocprob(a.lkjmin(gas, t)) = pressure_ionisation_step * a.ocprob(a.lkjmin(gas, t + 1));
}

// Occupation probabilities of the levels of stage s of one gas; false on a bad shell.
bool stage_occupation(std::int32_t gas, std::int32_t s, double n_dca, double fraction, double np, double ne,
                      const engine_array<double, 2>& stages)
{
    module_atomic& a = atomic_module();
    const std::int32_t ground = a.lkjmin(gas, s);
    if (ground < 1) return true;  // a stage without levels
    // The ground level comes first, so its final probability is known when the excited levels are
    // tested against it.
    for (std::int32_t l = ground; l <= a.lkjmax(gas, s); ++l) {
        if (!check_shell(l) || !check_shell(ground) || !check_binding_energy(l)) return false;
        double w = charged_term(l, s, np, ne);
        // Charged perturbers can at most halve a ground level; dissolving it takes the hard-sphere
        // factor.
        if (l == ground) w = std::max(w, 0.5);
        a.ocprob(l) = w * neutral_term(l, ground, gas, n_dca, fraction, stages);
        if (l == ground && a.ocprob(ground) <= dissolved_ground) a.ocprob(ground) = dissolved_ground_value;
        // Once the ground level is dissolved, the excited levels of the stage go too.
        if (l != ground && a.ocprob(ground) < dissolved_ground) a.ocprob(l) = 0.0;
    }
    // The caller takes the stages in rising order, so the lower grounds changed here were already
    // computed and are not overwritten by their own stage afterwards.
    if (s > 1 && a.ocprob(ground) < dissolved_ground) pressure_ionise_lower_stages(gas, s);
    return true;
}

}  // namespace

bool allocate_lowering_zone_copies()
{
    module_atomic& a = atomic_module();
    const std::int32_t groups = a.num_levels, zones = plasma_module().num_zones;
    const auto sized = [&](const engine_array<float, 2>& x) {
        return x.allocated() && x.extent(1) == groups && x.extent(2) == zones;
    };
    // The starting values, 1 for the probabilities and 0 for the lowering, describe a zone without
    // continuum lowering.
    if (!sized(a.ocprob_tot)) allocate_r4_2d(a.ocprob_tot, "ocprob_tot", "cont_lowering", groups, zones, 1.0);
    if (!engine_error_state.error_flag && !sized(a.declow_tot))
        allocate_r4_2d(a.declow_tot, "declow_tot", "cont_lowering", groups, zones, 0.0);
    return !engine_error_state.error_flag;
}

stewart_pyatt_values stewart_pyatt(double n_i, double ne, double te)
{
    stewart_pyatt_values v;
    const double zbar = n_i > 0.0 ? ne / n_i : 0.0;
    // The lower bounds of 1 here and in the next line prevent a division by zero in an empty
    // plasma.
    v.ion_sphere_radius = ion_sphere_factor * std::cbrt(1.0 / std::max(n_i, 1.0));
    v.debye_length = debye_factor * std::sqrt(te / std::max((zbar + 1.0) * ne, 1.0));
    v.x = std::clamp(v.debye_length / v.ion_sphere_radius, 0.0, 100.0);
    const double x3 = v.x * v.x * v.x;
    // For small x the bracket tends to 1, so the ion-sphere radius sets the lowering. For large x
    // it tends to 2/(3x), which leaves two thirds of lowering_factor over the Debye length. At x =
    // 1 it is 2^(2/3) - 1, about 0.59.
    v.lowering_per_charge =
        lowering_factor / v.ion_sphere_radius * (std::pow(1.0 + x3, 2.0 / 3.0) - v.x * v.x);
    return v;
}

void occ_prob_model_B(const double& n_dca, const double* fractions, const engine_array<double, 2>& ion_stage_populs)
{
    module_atomic& a = atomic_module();
    const std::int32_t groups = a.num_levels;
    const std::int32_t gases = a.num_atomic_species;
    // Levels that the stage loop below does not reach keep this 1.
    for (std::int32_t l = 1; l <= groups; ++l) a.ocprob(l) = 1.0;
    double np = 0.0;
    double ne = 0.0;
    for (std::int32_t g = 1; g <= gases; ++g) {
        const std::int32_t top = std::min(a.izgas(g), max_ion_stages - 1);
        for (std::int32_t j = 1; j <= top; ++j) {
            // Stage j + 1 holds the ions of charge j, hence the limit of max_ion_stages - 1. A
            // density of 1e20 with charge 2 adds 1e20 to np and 2e20 to ne. The sums must cover
            // all gases before any level is treated.
            const double d = n_dca * fractions[g - 1] * ion_stage_populs(j + 1, g);
            np += d;
            ne += static_cast<double>(j) * d;
        }
    }
    for (std::int32_t g = 1; g <= gases; ++g) {
        if (a.lkmin(g) < 1) continue;
        // The charge s divides in charged_term, so it must be at least 1. A stage above izgas is
        // cut off and its levels keep probability 1.
        const std::int32_t first = std::max(1, a.ionstg(a.lkmin(g)));
        const std::int32_t last = std::min(a.izgas(g), a.ionstg(a.lkmax(g)));
        for (std::int32_t s = first; s <= last; ++s)
            if (!stage_occupation(g, s, n_dca, fractions[g - 1], np, ne, ion_stage_populs)) return;
    }
}

void ioniz_pot_lowering_model_B(const double& n_i, const double& ne, const double& te)
{
    module_atomic& a = atomic_module();
    const double cl = stewart_pyatt(n_i, ne, te).lowering_per_charge;
    for (std::int32_t g = 1; g <= a.num_atomic_species; ++g) {
        if (a.lkmin(g) < 1) continue;
        // The lowering of the limit of stage s is stored on the levels of stage s + 1, so the top
        // stage has no pass of its own and the lowest stage's levels are not written.
        for (std::int32_t s = a.ionstg(a.lkmin(g)); s < a.ionstg(a.lkmax(g)); ++s) {
            const std::int32_t upper = a.igroun(g, s + 1);
            const double ionisation = a.energy(upper) - a.energy(a.igroun(g, s));
            // With 5 eV per charge and s = 3 the lowering is 15 eV, but an ionisation energy of 12
            // eV limits it to 12.
            const double lowering = std::max(std::min(cl * static_cast<double>(s), ionisation), 0.0);
            for (std::int32_t l = upper; l <= a.lkjmax(g, s + 1); ++l) a.declow(l) = lowering;
        }
    }
}

float get_lowered_edge_energy(const std::int32_t& transition, const std::int32_t& zone)
{
    const module_atomic& a = atomic_module();
    const module_atrans& t = atrans_module();
    const module_photoiz_xsec& p = photoiz_xsec_module();
    float edge = p.hvedge(transition);
    const std::int32_t type = t.ittype(transition);
    // The negated comparison also sends an undefined cross section to the unshifted edge.
    if (kinetics_settings().cont_lowering_model < 0 || !(p.pixs0(transition) > 0.0F) || t.etrans(transition) < 0.0 ||
        type < 6 || type > 10)
        return edge;
    const std::int32_t lower = t.llower(transition);
    const std::int32_t next_stage = a.ionstg(lower) + 1;
    if (next_stage > max_ion_stages) return edge;
    const std::int32_t ground = a.igroun(a.kgas(lower), next_stage);
    if (ground <= 0) return edge;
    // The shift is read from the ground level of the next stage, where ioniz_pot_lowering_model_B
    // stored it.
    const double shift = zone == 0 ? a.declow(ground) : static_cast<double>(a.declow_tot(ground, zone));
    edge = static_cast<float>(std::max(static_cast<double>(edge) - shift, 0.0));
    return edge;
}

double get_photo_trans_pop_ratio(const std::int32_t& transition, const std::int32_t& zone)
{
    const module_atomic& a = atomic_module();
    const module_atrans& t = atrans_module();
    const std::int32_t upper = t.lupper(transition);
    const std::int32_t lower = t.llower(transition);
    if (t.ittype(transition) >= 10 || a.statwt(upper) == 0.0 || a.ocprob(upper) <= ocprob_floor) return 0.0;
    const double weights = a.statwt(lower) / a.statwt(upper);
    const double w_lower = zone == 0 ? a.ocprob(lower) : static_cast<double>(a.ocprob_tot(lower, zone));
    const double w_upper = zone == 0 ? a.ocprob(upper) : static_cast<double>(a.ocprob_tot(upper, zone));
    if (!(w_upper > 0.0)) return 0.0;
    // The cap limits the ratio of the two probabilities, apart from the statistical weights. With
    // weights 0.5 and probabilities 1 and 1e-15, the result is 5e9 instead of 5e14 under the
    // larger cap.
    const double cap = run_state().nonlocal_phase_active && run_switches().popul_soln_method == 2 ? 1000.0 : 1.0e10;
    return std::min(weights * w_lower / w_upper, cap * weights);
}

void cont_lowering(const std::int32_t& zone, const double& te, const double& /*ti*/, const double& n_dca,
                   const double& n_all, const double* fractions, const double& ne_other)
{
    module_atomic& a = atomic_module();
    const std::int32_t groups = a.num_levels;
    // The reset comes before ltepop, so that the reference populations do not depend on the
    // lowering of the zone treated before.
    for (std::int32_t l = 1; l <= groups; ++l) {
        a.ocprob(l) = 1.0;
        a.declow(l) = 0.0;
    }
    if (!allocate_lowering_zone_copies()) return;

    // At least one element is reserved, so data() points to real storage even with no levels.
    std::vector<double> reference(static_cast<std::size_t>(std::max(groups, 1)), 0.0);
    double ne_lte = 0.0;
    ltepop(te, n_dca, fractions, ne_other, reference.data(), ne_lte);
    if (engine_error_state.error_flag) {
        report_reference_failure(zone);
        return;
    }
    engine_array<double, 2> stages;
    double unused_ne = 0.0;
    sum_ion_stage_populs(reference.data(), te, n_dca, ne_other, fractions, stages, unused_ne);
    if (engine_error_state.error_flag) return;
    occ_prob_model_B(n_dca, fractions, stages);
    if (engine_error_state.error_flag) return;
    for (std::int32_t l = 1; l <= groups; ++l) {
        // The floor is applied before the weight ratios below, which divide by these
        // probabilities.
        a.ocprob(l) = std::max(a.ocprob(l), ocprob_floor);
        a.ocprob_tot(l, zone) = static_cast<float>(a.ocprob(l));
    }
    module_atrans& t = atrans_module();
    const std::int32_t transitions = a.num_trans;
    for (std::int32_t i = 1; i <= transitions; ++i) t.gl_over_gu(i) = get_photo_trans_pop_ratio(i, 0);
    const std::int32_t model = kinetics_settings().cont_lowering_model;
    // Other models skip this step and keep the lowering of 0 set at the start.
    if (model == 0) ioniz_pot_lowering_model_B(n_all, ne_lte, te);
    for (std::int32_t l = 1; l <= groups; ++l) a.declow_tot(l, zone) = static_cast<float>(a.declow(l));
    module_photoiz_xsec& p = photoiz_xsec_module();
    // Zone 0 selects the working arrays just filled, so this loop has to follow the lowering step.
    for (std::int32_t i = 1; i <= transitions; ++i)
        p.hv_edge_w_cont_low(i) = model < 0 ? p.hvedge(i) : get_lowered_edge_energy(i, 0);
}
