/*
 * Checks the widths that spectral lines get from the atomic data of hydrogen and carbon. The
 * fixture loads both gases afresh for each test, and read_atomic_data has already derived the
 * widths when a test body starts. Some tests only inspect these arrays; others change the shared
 * module state and then call set_linewidth_params or calc_width_dp_params to see the new result.
 * That state is global, so the switches and user records are reset around each test.
 */
#include "atomic_load_support.h"

#include "engine/atomic/line_width_params.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_opacity_transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using atomic_load_test::error_message;

// Both gases loaded; the spectral model (one level a group) is active.
class AtomicCollapseLineWidths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the load, so that a 1 found afterwards was set by it.
        opacity_transitions_module().voigt_split_switch = 0;
        ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path())) << error_message();
        std::int32_t count_first = 0;
        read_atomic_data(count_first);
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    }
    void TearDown() override
    {
        // The modules outlive the fixture. The next prepare_two_gases clears num_lw_mod as well,
        // but not the units, which would otherwise stay at Angstrom for later tests.
        atrans_module().num_lw_mod = 0;
        kinetics_settings().lw_mod_constant_units = 0;
    }

    // The transition between spectral groups k_upper and k_lower of gas g.
    static std::int32_t line(std::int32_t g, std::int32_t k_upper, std::int32_t k_lower)
    {
        // Turns a group number within the gas into a global one. Hydrogen has 4 spectral groups,
        // so carbon starts at 5 and line(2, 5, 4) looks for upper 9 and lower 8.
        const std::int32_t first = atomic_module().lkmin(g) - 1;
        const module_atrans& tr = atrans_module();
        for (std::int32_t t = 1; t <= atomic_module().num_trans; ++t)
            if (tr.lupper(t) == first + k_upper && tr.llower(t) == first + k_lower) return t;
        // Transitions count from 1, which leaves 0 free to mean not found.
        return 0;
    }

    // Lines that get a Doppler width: bound-bound types 1 to 5 with a positive oscillator strength
    // and both ends in one ion stage.
    static bool eligible(std::int32_t t)
    {
        const module_atrans& tr = atrans_module();
        const module_atomic& a = atomic_module();
        return tr.ittype(t) >= 1 && tr.ittype(t) <= 5 && tr.oscstr(t) > 0 &&
               a.ionstg(tr.lupper(t)) == a.ionstg(tr.llower(t));
    }

    didevod::test::TempDir temp;
};

TEST_F(AtomicCollapseLineWidths, LymanBetaHasIonBroadeningInsteadOfStark)
{
    const std::int32_t t = line(1, 3, 1);
    ASSERT_GT(t, 0);
    EXPECT_GT(atrans_module().widion_1(t), 0.0F);
    EXPECT_EQ(atrans_module().widstk(t), 0.0F);
    EXPECT_GT(atrans_module().widnat(t), 0.0F);
    EXPECT_EQ(opacity_transitions_module().voigt_split_switch, 1);
}

TEST_F(AtomicCollapseLineWidths, DopplerCoefficientScalesWithEnergyOverRootMass)
{
    const module_atrans& tr = atrans_module();
    const module_atomic& a = atomic_module();
    std::int32_t lines = 0;
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        // Other transitions keep neutral start values: no width, and a multiplier of 1 that
        // changes nothing.
        if (!eligible(t)) {
            EXPECT_EQ(tr.widdop(t), 0.0F) << t;
            EXPECT_EQ(tr.stark_width_mult(t), 1.0F) << t;
            continue;
        }
        // For 10.2 eV in hydrogen this is 10.2 * 5.8028e-4 / sqrt(1.008) = 5.90e-3. The mass is
        // that of the lower group's gas.
        const double expected = tr.etrans(t) * 5.80280771411968e-4 / std::sqrt(a.atomwt(a.kgas(tr.llower(t))));
        EXPECT_NEAR(tr.widdop(t), expected, 1e-6 * expected) << t;
        ++lines;
    }
    // Without this count the loop would also pass if no line were eligible.
    EXPECT_EQ(lines, 6);  // the three radiative lines of each gas
}

// Both levels belong to one ion stage, so it is the zero oscillator strength that keeps this pair
// out.
TEST_F(AtomicCollapseLineWidths, LineWithoutOscillatorStrengthKeepsTheStartValues)
{
    const std::int32_t t = line(2, 3, 2);  // 1s2p - 1s2s: rate tables, no radiative record
    ASSERT_GT(t, 0);
    const module_atrans& tr = atrans_module();
    EXPECT_EQ(tr.oscstr(t), 0.0);
    EXPECT_EQ(tr.widnat(t), 0.0F);
    EXPECT_EQ(tr.widdop(t), 0.0F);
    EXPECT_EQ(tr.widstk(t), 0.0F);
    EXPECT_EQ(tr.stark_width_mult(t), 1.0F);
}

TEST_F(AtomicCollapseLineWidths, UserRecordsApplyToEveryEligibleLine)
{
    struct Case {
        const char* name;
        std::int32_t use_multiplier, use_constant;
        double value;
    };
    // 1.0e6 is far above half the line energies, so the constant is cut to that half: 5.1 for a
    // line of 10.2 eV.
    const std::vector<Case> cases = {{"multiplier", 1, 0, 2.5}, {"constant above half the line", 0, 1, 1.0e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        module_atrans& tr = atrans_module();
        tr.num_lw_mod = 1;
        alloc_line_width_mod_params();
        // -1 in these selection fields, like transition type 0 below, restricts nothing.
        tr.lw_mod_atomic_number(1) = tr.lw_mod_num_bound_elec(1) = -1;
        tr.lw_mod_upper_level(1) = tr.lw_mod_lower_level(1) = -1;
        tr.lw_mod_transition_type(1) = 0;
        tr.lw_mod_use_multiplier(1) = c.use_multiplier;
        tr.lw_mod_use_constant(1) = c.use_constant;
        // Both fields get the value; the two use flags decide which one counts.
        tr.lw_mod_multiplier(1) = c.value;
        tr.lw_mod_constant(1) = c.value;
        set_linewidth_params();
        for (std::int32_t t = 1; t <= atomic_module().num_trans; ++t) {
            const bool applies = tr.ittype(t) >= 1 && tr.ittype(t) <= 5 && tr.oscstr(t) > 0;
            if (c.use_multiplier == 1) {
                EXPECT_EQ(tr.stark_width_mult(t), applies ? 2.5F : 1.0F) << t;
            } else {
                EXPECT_EQ(tr.use_const_line_width(t), applies ? 1 : 0) << t;
                EXPECT_FLOAT_EQ(tr.stark_width_const(t), applies ? 0.5F * static_cast<float>(tr.etrans(t)) : 0.0F) << t;
            }
        }
    }
}

// Overwriting izgas moves the carbon line to atomic number 21, just past the upper end, without
// another data file. 1.0e31 and 0 are the values of a line that has no fit.
TEST_F(AtomicCollapseLineWidths, DensityFitOnlyForAtomicNumbersTenToTwenty)
{
    const std::int32_t t = line(2, 5, 4);  // C VI 2p - 1s
    ASSERT_GT(t, 0);
    module_atomic& a = atomic_module();
    const std::int32_t upper = atrans_module().lupper(t), lower = atrans_module().llower(t);
    a.izgas(2) = 21;
    calc_width_dp_params(lower, upper, t);
    EXPECT_EQ(atrans_module().width_dp_ne_crit(t), 1.0e31F);
    EXPECT_EQ(atrans_module().width_dp_con_1(t), 0.0F);
}

// Ions with 3 bound electrons (the plain two-term fit) and with 4 to 9,
// whose fit constants carry the multipliers 3, 3, 3, 3, 4, 2: a 1s -> 2
// promotion in the upper group.
TEST_F(AtomicCollapseLineWidths, CoreExcitedFitsCarryTheirMultipliers)
{
    const std::int32_t t = line(2, 5, 4);
    ASSERT_GT(t, 0);
    module_atomic& a = atomic_module();
    const std::int32_t upper = atrans_module().lupper(t), lower = atrans_module().llower(t);
    const std::int32_t z = 14;
    a.izgas(2) = z;
    // Both groups are emptied, then given only the shells that mark the promotion: two electrons
    // in shell 1 below, one each in shells 1 and 2 above.
    for (int k = 1; k <= 20; ++k) a.elctrons_in_shell(lower, k) = a.elctrons_in_shell(upper, k) = 0;
    a.elctrons_in_shell(lower, 1) = 2;
    a.elctrons_in_shell(upper, 1) = 1;
    a.elctrons_in_shell(upper, 2) = 1;
    const auto fit_constant = [&](std::int32_t bound_electrons) {
        // Stage 1 is the neutral atom, so 3 bound electrons at z = 14 give stage 12. The
        // occupancies stay the same between calls; only the stage changes the result.
        a.ionstg(lower) = z - bound_electrons + 1;
        calc_width_dp_params(lower, upper, t);
        return static_cast<double>(atrans_module().width_dp_con_1(t));
    };
    const double plain = fit_constant(3);
    // At z = 14 this is 0.266893, which makes the expected constant about 1.67694.
    const double he2_constant = -0.178937F + 0.031845F * z;  // first term of the two-term fit
    EXPECT_NEAR(plain, 6.2831853072 * he2_constant, 1e-5 * plain);
    EXPECT_LT(atrans_module().width_dp_ne_crit(t), 1.0e31F);
    // Dividing by the plain constant leaves just the multiplier. Index 0 stands for 4 bound
    // electrons, so 8 electrons give 4 and 9 give 2.
    const std::vector<double> multipliers = {3, 3, 3, 3, 4, 2};
    for (std::size_t y = 0; y < multipliers.size(); ++y)
        EXPECT_NEAR(fit_constant(static_cast<std::int32_t>(y) + 4) / plain, multipliers[y], 1e-5) << y + 4;
}

}  // namespace

namespace {

// The Angstrom conversion divides by the wavelength 12398 / E, which has no finite value at E = 0.
// Such a line must go without a constant width, raise no error and still have a finite Doppler
// width.
TEST_F(AtomicCollapseLineWidths, LineOfNoEnergyGetsNoIonWidthAndNoConstantWidth)
{
    const std::int32_t t = line(1, 3, 1);  // Lyman beta
    ASSERT_GT(t, 0);
    module_atrans& tr = atrans_module();
    tr.etrans(t) = 0.0;
    tr.num_lw_mod = 1;
    alloc_line_width_mod_params();
    tr.lw_mod_atomic_number(1) = tr.lw_mod_num_bound_elec(1) = tr.lw_mod_upper_level(1) = tr.lw_mod_lower_level(1) = -1;
    tr.lw_mod_use_constant(1) = 1;
    tr.lw_mod_constant(1) = 0.01;
    kinetics_settings().lw_mod_constant_units = 1;  // Angstrom: scales with E / lambda
    set_linewidth_params();
    EXPECT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(tr.widion_1(t), 0.0F);
    EXPECT_EQ(tr.use_const_line_width(t), 0);
    EXPECT_EQ(tr.stark_width_const(t), 0.0F);
    EXPECT_TRUE(std::isfinite(tr.widdop(t)));
    // Lyman alpha keeps its constant width, 0.01 A at 10.2 eV.
    const std::int32_t alpha = line(1, 2, 1);
    // At 10.2 eV the wavelength is 1215.5, so the width is 0.01 * 10.2 / 1215.5 = 8.39e-5. It also
    // proves that the record was in force when Lyman beta stayed at zero.
    const double e = tr.etrans(alpha);
    EXPECT_EQ(tr.use_const_line_width(alpha), 1);
    EXPECT_NEAR(tr.stark_width_const(alpha), 0.01 * e / (12398.0 / e), 1e-6 * tr.stark_width_const(alpha));
}

}  // namespace
