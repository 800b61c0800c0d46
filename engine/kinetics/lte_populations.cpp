/*
 * Solves for the electrons per modelled ion, y, that agree with the ion-stage balance of all gases
 * together, then spreads each gas over its levels. Per gas, the stage range, partition functions
 * and Saha sums are prepared once in a gas_stages record; the iteration then only re-evaluates
 * stage fractions at each trial y. The gases are coupled through y and through one common shift of
 * their Saha sums. The level populations use the fractions left in the records by the last
 * evaluation, so that step must follow convergence.
 */
#include "engine/kinetics/lte_populations.h"

#include "engine/kinetics/ion_stage_populations.h"
#include "engine/runtime/output_files.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/engine_error.h"
#include "engine/state/fortran_io.h"
#include "engine/state/module_atomic.h"
#include "engine/state/numeric_utils.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace fortran = didevod::fortran;

namespace {

constexpr double saha_constant = 1.6600000028565751e-22;        // cm^3 eV^1.5
// Enters only the first guess of y; the balance that is iterated uses saha_constant.
constexpr double starting_saha_constant = 2.999999989753888e+21;  // cm^-3 eV^-1.5
constexpr double usable_ground_ocprob = 1.0e-10;
constexpr double population_floor = 1.0e-99;
constexpr double tight_tolerance = 9.999999747378752e-05;  // relative to y
constexpr double loose_tolerance = 0.009999999776482582;   // relative to y, from iteration 51
constexpr std::int32_t max_iterations = 150;

// Saha-Boltzmann work values of one gas, indexed by stage 1..s_hi.
struct gas_stages {
    bool modelled = false;       // the gas has groups in the active model
    bool has_usable = false;     // some stage has a usable ground
    std::int32_t s_lo = 0;
    std::int32_t s_hi = 0;
    std::int32_t s0 = 0;         // first usable stage (s_hi when none)
    std::vector<double> partition;   // U
    std::vector<double> cumulative;  // B, then shifted by the common maximum
    std::vector<double> fraction;    // F at the last evaluation
    std::vector<bool> usable;
};

std::int32_t stage_ground(std::int32_t gas, std::int32_t stage) { return atomic_module().igroun(gas, stage); }

// Groups of a stage are taken as contiguous: a stage ends just before the ground of the next one,
// and the top stage ends at the gas's last group.
std::int32_t stage_last(const gas_stages& st, std::int32_t gas, std::int32_t stage)
{
    return stage == st.s_hi ? atomic_module().lkmax(gas) : stage_ground(gas, stage + 1) - 1;
}

double level_weight(std::int32_t l) { return atomic_module().statwt(l) * atomic_module().ocprob(l); }

// Takes the stage range from the first and last group of the gas and marks a stage usable when its
// ground is not dissolved. Stages below s0 are left out of all later sums; an unusable stage above
// s0 stays in range but gets no weight.
void find_stages(std::int32_t gas, gas_stages& st)
{
    const module_atomic& a = atomic_module();
    const std::int32_t first = a.lkmin(gas);
    const std::int32_t last = a.lkmax(gas);
    st.modelled = first >= 1 && last >= first;
    if (!st.modelled) return;
    st.s_lo = a.ionstg(first);
    st.s_hi = a.ionstg(last);
    assert(st.s_lo >= 1 && st.s_hi <= max_ion_stages);
    const std::size_t slots = static_cast<std::size_t>(st.s_hi + 1);
    st.partition.assign(slots, 0.0);
    st.cumulative.assign(slots, 0.0);
    st.fraction.assign(slots, 0.0);
    st.usable.assign(slots, false);
    st.s0 = 0;
    for (std::int32_t s = st.s_lo; s <= st.s_hi; ++s) {
        st.usable[static_cast<std::size_t>(s)] = a.ocprob(stage_ground(gas, s)) >= usable_ground_ocprob;
        if (st.usable[static_cast<std::size_t>(s)] && st.s0 == 0) st.s0 = s;
    }
    st.has_usable = st.s0 != 0;
    // Collapses the range to the top stage, so later loops over s0..s_hi still visit exactly one
    // stage.
    if (!st.has_usable) st.s0 = st.s_hi;
}

// Sums Boltzmann-weighted level weights, with energies measured from the stage's own ground. The
// top stage is represented by its ground weight alone, which level_populations later uses as the
// divisor for that stage.
void partition_functions(std::int32_t gas, double te, gas_stages& st)
{
    const module_atomic& a = atomic_module();
    for (std::int32_t s = st.s0; s < st.s_hi; ++s) {
        const std::int32_t ground = stage_ground(gas, s);
        double u = level_weight(ground);
        for (std::int32_t l = ground + 1; l <= stage_last(st, gas, s); ++l)
            u += level_weight(l) * guarded_exp(-(a.energy(l) - a.energy(ground)) / te);
        st.partition[static_cast<std::size_t>(s)] = u;
    }
    st.partition[static_cast<std::size_t>(st.s_hi)] = level_weight(stage_ground(gas, st.s_hi));
}

// ln of a partition function, kept finite when every weight of a stage is 0.
double safe_log(double u) { return std::log(std::max(u, std::numeric_limits<double>::min())); }

// Forms B(s) = A(s) + ... + A(s_hi - 1); largest_sum collects their maximum.
void saha_terms(std::int32_t gas, double te, double c, bool lowering, gas_stages& st, double& largest_sum)
{
    const module_atomic& a = atomic_module();
    double running = 0.0;
    // Running down from the top adds one term per stage, with the top stage's own sum left at 0 as
    // reference. With s0 = 2 and s_hi = 4, B(3) = A(3) and B(2) = A(3) + A(2).
    for (std::int32_t s = st.s_hi - 1; s >= st.s0; --s) {
        const std::int32_t upper = stage_ground(gas, s + 1);
        double de = a.energy(upper) - a.energy(stage_ground(gas, s));
        // The lowering can remove the ionisation energy entirely but not turn it negative.
        if (lowering) de = std::max(de - a.declow(upper), 0.0);
        running += std::log(c) + safe_log(st.partition[static_cast<std::size_t>(s)]) -
                   safe_log(st.partition[static_cast<std::size_t>(s + 1)]) + de / te;
        st.cumulative[static_cast<std::size_t>(s)] = running;
        // One maximum is carried across all gases, starting from 0, so the value subtracted later
        // is never negative.
        largest_sum = std::max(largest_sum, running);
    }
}

void warn_no_usable_stage(std::int32_t gas)
{
    static const fortran::Format line("(A,I5)");
    fortran::write_formatted(main_output_unit, line, {"Warning reported in -ltepop-:  no usable ion stage, igas =", gas});
}

// Gives the iteration a first y: the midpoint of each gas's stage range, weighted by its share,
// scaled by the degree of ionisation x that solves x^2 / (1 - x) = q. For q = 2, x = sqrt(3) - 1,
// about 0.73.
double starting_y(const std::vector<gas_stages>& stages, const double* fractions, double te, double n_dca)
{
    const module_atomic& a = atomic_module();
    double mean_stage = 0.0;
    double binding = 0.0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const gas_stages& st = stages[i];
        if (!st.modelled) continue;
        const std::int32_t gas = static_cast<std::int32_t>(i + 1);
        mean_stage += fractions[i] * static_cast<double>(st.s0 + st.s_hi) / 2.0;
        if (st.s0 < st.s_hi)
            binding += fractions[i] * (a.energy(stage_ground(gas, st.s_hi)) - a.energy(stage_ground(gas, st.s0)));
    }
    const double q = guarded_exp(-binding / te) * starting_saha_constant * std::pow(te, 1.5) / n_dca;
    // Outside 0.01 < q < 100 the unscaled midpoint is the guess; for large q the formula would
    // tend to it anyway.
    if (q >= 100.0 || q <= static_cast<double>(0.01F)) return mean_stage;
    return 0.5 * q * mean_stage * (std::sqrt(1.0 + 4.0 / q) - 1.0);
}

// Stage fractions of one gas at y; adds its electrons to sigma and their
// derivative in y to dsigma.
void stage_fractions(gas_stages& st, double fraction, double y, double& sigma, double& dsigma)
{
    std::fill(st.fraction.begin(), st.fraction.end(), 0.0);
    // The charge is fixed at s_hi - 1 whatever y is, so dsigma gets no contribution.
    if (!st.has_usable) {
        st.fraction[static_cast<std::size_t>(st.s_hi)] = 1.0;
        sigma += fraction * static_cast<double>(st.s_hi - 1);
        return;
    }
    const double ln_y = std::log(y);
    std::vector<double> logs(st.fraction.size(), 0.0);
    double largest = -1.0e20;
    for (std::int32_t s = st.s0; s <= st.s_hi; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        // Each stage further down holds one more bound electron and so one more factor y. The
        // extra + 1 is common to all stages and cancels in the normalised fractions and in the
        // derivative.
        logs[i] = st.cumulative[i] + static_cast<double>(st.s_hi - s + 1) * ln_y;
        // Measuring from the largest usable term makes the greatest weight exp(0) = 1, which
        // prevents overflow and keeps s0_sum at 1 or more for the division below.
        if (st.usable[i]) largest = std::max(largest, logs[i]);
    }
    double s0_sum = 0.0;
    double s1_sum = 0.0;
    double dz = 0.0;
    for (std::int32_t s = st.s0; s <= st.s_hi; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const double w = st.usable[i] ? guarded_exp(logs[i] - largest) : 0.0;
        const double d = static_cast<double>(st.s_hi - s + 1) * w / y;
        st.fraction[i] = w;
        s0_sum += w;
        s1_sum += d;
        dz += static_cast<double>(s - 1) * d;
    }
    double zs = 0.0;
    for (std::int32_t s = st.s0; s <= st.s_hi; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        st.fraction[i] /= s0_sum;
        zs += static_cast<double>(s - 1) * st.fraction[i];
    }
    sigma += fraction * zs;
    // Quotient rule for the mean charge. Two stages 1 and 2 of equal weight at y = 1 give zs =
    // 0.5, dz = 1, s1_sum = 3 and s0_sum = 2, so the slope is (1 - 1.5) / 2 = -0.25: more
    // electrons push the gas to lower stages.
    dsigma += fraction * (dz - zs * s1_sum) / s0_sum;
}

// The relative tolerance loosens after 50 evaluations: at y = 2 a correction below 0.0002 is
// needed at first, below 0.02 from the 51st on. The absolute test applies only after 80.
bool converged(std::int32_t it, double delta, double y)
{
    const double size = std::fabs(delta);
    return (it > 80 && size < 1.0e-40) || size < tight_tolerance * y || (it > 50 && size < loose_tolerance * y);
}

// Level populations of one gas from its stage fractions, normalised to 1.
void level_populations(std::int32_t gas, const gas_stages& st, double te, double* populations)
{
    const module_atomic& a = atomic_module();
    double sum = 0.0;
    for (std::int32_t s = st.s0; s <= st.s_hi; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const std::int32_t ground = stage_ground(gas, s);
        // A stage whose weights are all 0 has no usable divisor; 1 avoids 0 / 0, and its levels
        // come out as 0 through their own weights.
        const double u = st.partition[i] > 0.0 ? st.partition[i] : 1.0;
        for (std::int32_t l = ground; l <= stage_last(st, gas, s); ++l) {
            const double x = l > ground ? (a.energy(l) - a.energy(ground)) / te : 0.0;
            const double p = st.fraction[i] > 0.0 ? st.fraction[i] * level_weight(l) * guarded_exp(-x) / u : 0.0;
            sum += p;
            // The floor goes into the stored value but not into sum. Levels of stages below s0 are
            // not visited and keep the 0 that ltepop wrote at the start.
            populations[l - 1] = std::max(p, population_floor);
        }
    }
    if (sum > 0.0) {
        for (std::int32_t l = a.lkmin(gas); l <= a.lkmax(gas); ++l) populations[l - 1] /= sum;
        return;
    }
    for (std::int32_t l = a.lkmin(gas); l <= a.lkmax(gas); ++l) populations[l - 1] = 0.0;
    // With no positive level at all, the whole gas is put in the ground of its top stage, so it
    // still sums to 1.
    populations[stage_ground(gas, st.s_hi) - 1] = 1.0;
}

}  // namespace

// Only writes to the main output; raising the error is left to ltepop.
void write_ltepop_nonconvergence(std::int32_t iteration, double delta, double y, double te, double n_dca,
                                 std::int32_t num_groups)
{
    static const fortran::Format iteration_line("(T4,I4,T18,1P,2E14.3)");
    static const fortran::Format state_line("(T4,1P,2E14.4,I4)");
    fortran::write_line(main_output_unit, "");
    fortran::write_line(main_output_unit, "Exception reported in -ltepop-:  iterative solution did not converge.");
    fortran::write_line(main_output_unit, "   iter          eldnew        eldold");
    fortran::write_formatted(main_output_unit, iteration_line, {iteration, delta, y});
    fortran::write_line(main_output_unit, " debug output from -ltepop-:");
    fortran::write_line(main_output_unit, "   telec         densnt        num_atomic_levels");
    fortran::write_formatted(main_output_unit, state_line, {te, n_dca, num_groups});
}

void ltepop(const double& te, const double& n_dca, const double* fractions, const double& ne_other,
            double* populations, double& ne)
{
    const module_atomic& a = atomic_module();
    const std::int32_t groups = a.num_levels;
    const std::int32_t gases = a.num_atomic_species;
    // Clearing first defines the result for groups no later step writes, and for all groups if the
    // iteration fails.
    std::fill_n(populations, std::max(groups, 0), 0.0);

    const bool lowering = kinetics_settings().cont_lowering_model >= 0;
    const double c = n_dca * saha_constant / std::pow(te, 1.5);
    std::vector<gas_stages> stages(static_cast<std::size_t>(std::max(gases, 0)));
    double largest_sum = 0.0;
    for (std::int32_t g = 1; g <= gases; ++g) {
        gas_stages& st = stages[static_cast<std::size_t>(g - 1)];
        find_stages(g, st);
        if (!st.modelled) continue;
        if (!st.has_usable) warn_no_usable_stage(g);
        partition_functions(g, te, st);
        if (st.has_usable) saha_terms(g, te, c, lowering, st, largest_sum);
    }
    // The shift is the same for every stage of a gas, so it drops out of the fractions and only
    // keeps the logarithms from growing large. The modelled test guards the empty vectors.
    for (gas_stages& st : stages)
        for (std::int32_t s = st.s0; st.modelled && s <= st.s_hi; ++s)
            st.cumulative[static_cast<std::size_t>(s)] -= largest_sum;

    double y = starting_y(stages, fractions, te, n_dca);
    const double y_ext = ne_other / n_dca;
    double delta = 0.0;
    bool previous_positive = false;
    for (std::int32_t it = 1;; ++it) {
        double sigma = y_ext;
        double dsigma = 0.0;
        for (std::size_t i = 0; i < stages.size(); ++i)
            if (stages[i].modelled && stages[i].s_hi >= stages[i].s0)
                stage_fractions(stages[i], fractions[i], y, sigma, dsigma);
        // Newton step for sigma(y) - y = 0. Each gas's slope is zero or negative for non-negative
        // shares, so the divisor is at least 1.
        delta = (sigma - y) / (1.0 - dsigma);
        if (converged(it, delta, y)) break;
        // The test comes after the evaluation, so the 151st is the last one.
        if (it > max_iterations) {
            write_ltepop_nonconvergence(it, delta, y, te, n_dca, groups);
            raise_engine_error(engine_error_code_phase,
                               "Exception thrown in -ltepop-:  Convergence not achieved in computing LTE populations.");
            return;
        }
        const bool positive = delta > 0.0;
        // A correction that changes sign is halved to damp oscillation. previous_positive starts
        // false, so a positive first correction is halved too: y = 2 with delta = 1 goes to 2.5.
        double y_new = positive != previous_positive ? y + delta / 2.0 : y + delta;
        previous_positive = positive;
        // ln y is taken on the next pass, so y must stay positive: y = 1 with delta = -3 goes to
        // 0.2 rather than -2.
        if (y_new <= 0.0) y_new = y / 5.0;
        y = y_new;
    }
    // The last correction is still added to ne, whereas the stage fractions used below belong to y
    // before it.
    ne = n_dca * (y + delta);
    for (std::int32_t g = 1; g <= gases; ++g)
        if (stages[static_cast<std::size_t>(g - 1)].modelled)
            level_populations(g, stages[static_cast<std::size_t>(g - 1)], te, populations);
}
