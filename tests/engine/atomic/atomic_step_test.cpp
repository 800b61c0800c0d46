/*
 * Tests the work done on atomic data for a step: normalising the element fractions of each
 * material, and set_level_ranges_by_ion_stage. That one call fills the line grids, the group range
 * of each ion stage and the Einstein coefficients, and masks recombination tables. The fraction
 * tests need just gases and materials; the others use a fixture that loads both gases and makes
 * the population model active. Those tests change energies or switches first and then make the
 * call, as its results depend on the state it finds.
 */
#include "atomic_load_support.h"

#include "engine/atomic/atomic_step_setup.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/runtime/run_state.h"
#include "engine/runtime/stored_run_input.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_photon_grid.h"
#include "engine/state/module_plasma.h"
#include "engine/state/module_rate_coefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using atomic_load_test::error_message;

// Hydrogen (Z 1) and carbon (Z 6) in `materials` materials of two elements.
void prepare_materials(std::int32_t materials)
{
    // Fractions are left as allocated; each test fills in those it needs.
    atomic_test::prepare_gases(2);
    atomic_module().atomnm(1) = 1.0;
    atomic_module().atomnm(2) = 6.0;
    module_plasma& p = plasma_module();
    p.num_materials = materials;
    alloc_init_arr_module_plasma();
    for (std::int32_t m = 1; m <= materials; ++m) p.num_atoms_in_matr(m) = 2;
}

TEST(AtomicStep, FractionsAreNormalisedAndGiveTheMeanAtomicNumber)
{
    struct Case {
        double hydrogen, carbon;
        double expected_hydrogen, expected_carbon, mean_z;
    };
    // Third row of numbers as an example: 1 and 3 sum to 4, giving 0.25 and 0.75, and a mean of
    // 0.25 * 1 + 0.75 * 6 = 4.75.
    const std::vector<Case> cases = {{2, 2, 0.5, 0.5, 3.5}, {1, 3, 0.25, 0.75, 4.75}, {0, 7, 0.0, 1.0, 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hydrogen);
        prepare_materials(1);
        module_plasma& p = plasma_module();
        p.atomic_fraction_in_matr(1, 1) = c.hydrogen;
        p.atomic_fraction_in_matr(2, 1) = c.carbon;
        // The second round starts from fractions that already sum to 1 and must leave them as they
        // are.
        for (int repeat = 0; repeat < 2; ++repeat) {
            normalize_num_fracs();
            ASSERT_FALSE(engine_error_state.error_flag) << error_message();
            EXPECT_DOUBLE_EQ(p.atomic_fraction_in_matr(1, 1), c.expected_hydrogen);
            EXPECT_DOUBLE_EQ(p.atomic_fraction_in_matr(2, 1), c.expected_carbon);
            EXPECT_DOUBLE_EQ(p.meanZ(1), c.mean_z);
        }
    }
}

// Material 1 is never filled, so its sum is 0 and the routine stops there. Material 2 keeps its
// 2.0 instead of becoming 0.5, which shows that it was not reached.
TEST(AtomicStep, FractionsSummingToZeroStopAtTheirMaterial)
{
    prepare_materials(2);
    module_plasma& p = plasma_module();
    p.atomic_fraction_in_matr(1, 2) = 2.0;
    p.atomic_fraction_in_matr(2, 2) = 2.0;
    normalize_num_fracs();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_message(), "Fatal error reported in -normalize_num_fracs-: Sum of number fractions is = 0.");
    EXPECT_DOUBLE_EQ(p.atomic_fraction_in_matr(1, 2), 2.0);
}

// Both gases loaded; the population model made the step's model.
class AtomicStepModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path())) << error_message();
        std::int32_t count_first = 0;
        read_atomic_data(count_first);
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        // A load leaves the spectral model active. Switching to the population model gives the 9
        // groups that the stage ranges below refer to.
        set_active_atomic_model(0);
        alloc_transition_modules();
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        module_photon_grid& grids = photon_grid_module();
        allocate_r8_1d(grids.xfreq, "xfreq", "test", 101, 0.0);
        // The fill of 7.0 is a marker: it shows later whether the grid was written.
        allocate_r8_1d(grids.xfreq_rr, "xfreq_rr", "test", 101, 7.0);
        spectral_settings().num_pts_per_line = 5;
        spectral_settings().num_pts_line_core = 3;
        kinetics_settings().kin_num_pts_per_line = 4;
        kinetics_settings().kin_num_pts_line_core = 4;
        // Different from the usual 1.0, so that a forgotten multiplier shows up in the emission
        // rates.
        kinetics_settings().spont_emis_multiplier = 2.0;
        run_switches().photoexcitation_model = 0;
    }
    void TearDown() override
    {
        kinetics_settings().spont_emis_multiplier = 1.0;
        run_switches().photoexcitation_model = 0;
    }

    didevod::test::TempDir temp;
};

// The 3 core points run from 0 to 2 in steps of 1. The fourth, 2 * 50^(1/4) = 5.32, lies closer to
// the core than the geometric midpoint 14.14, and the last is 2 * 50 = 100.
TEST_F(AtomicStepModel, LineGridIsUniformThenStretchedToItsOuterEnd)
{
    set_level_ranges_by_ion_stage();
    const std::vector<double> expected = {0.0, 1.0, 2.0, 2.0 * std::pow(50.0, 0.25), 100.0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(photon_grid_module().xfreq(static_cast<std::int32_t>(i) + 1), expected[i], 1e-12) << i;
    EXPECT_NEAR(photon_grid_module().xfreq(4), 5.3183, 1e-4);
    EXPECT_EQ(photon_grid_module().xfreq_rr(2), 7.0);  // only non-local photo-rates use it

    run_switches().photoexcitation_model = 2;
    set_level_ranges_by_ion_stage();
    // All 4 points belong to the core here, so they are 2/3 apart and end at 2.
    for (std::int32_t i = 1; i <= 4; ++i) EXPECT_NEAR(photon_grid_module().xfreq_rr(i), 2.0 * (i - 1) / 3.0, 1e-12);
}

TEST_F(AtomicStepModel, StageRangesCoverTheGroupsOfEachStage)
{
    set_level_ranges_by_ion_stage();
    const module_atomic& a = atomic_module();
    struct Case {
        std::int32_t gas, stage, first, last;
    };
    // Stage 1 is the neutral atom. Carbon's stage 5 holds two groups, the ground level and the
    // merged 1s2s and 1s2p; stage 7 is the bare nucleus with one.
    for (const Case& c : std::vector<Case>{{2, 5, 5, 6}, {2, 6, 7, 8}, {2, 7, 9, 9}, {1, 1, 1, 3}, {1, 2, 4, 4}}) {
        EXPECT_EQ(a.lkjmin(c.gas, c.stage), c.first) << c.gas << " " << c.stage;
        EXPECT_EQ(a.lkjmax(c.gas, c.stage), c.last) << c.gas << " " << c.stage;
    }
}

TEST_F(AtomicStepModel, EinsteinCoefficientsFollowFromTheEmissionRate)
{
    const module_atomic& a = atomic_module();
    module_atrans& tr = atrans_module();
    // A bound-bound group transition of zero energy (a pair met only
    // reversed) must not give an infinite coefficient.
    const std::int32_t zero = 1;
    // Other types have a zero coefficient anyway, so the check of the zero energy would prove
    // nothing for them.
    ASSERT_LE(tr.ittype(zero), 5);
    tr.etrans(zero) = 0.0;
    set_level_ranges_by_ion_stage();
    const module_rate_coefs& r = rate_coefs_module();
    EXPECT_EQ(r.einbul(zero), 0.0);
    EXPECT_EQ(r.einblu(zero), 0.0);
    std::int32_t lines = 0;
    for (std::int32_t t = 2; t <= a.num_trans; ++t) {
        if (tr.ittype(t) > 5) {
            EXPECT_EQ(r.einbul(t), 0.0);
            continue;
        }
        const double e = tr.etrans(t);
        EXPECT_DOUBLE_EQ(r.sponem(t), 2.0 * atdata_module().spnema(t));
        // The cube of the energy in the divisor is why zero energy needs its own case. At 10.2 eV
        // the factor on sponem is 0.5 * 1.53753e-8 / 1061.2 = 7.24e-12.
        EXPECT_NEAR(r.einbul(t), r.sponem(t) * 0.5 * 1.53753254473984e-8 / (e * e * e), 1e-12 * r.einbul(t));
        EXPECT_NEAR(r.einblu(t), r.einbul(t) * a.statwt(tr.lupper(t)) / a.statwt(tr.llower(t)), 1e-12 * r.einblu(t));
        ++lines;
    }
    EXPECT_GE(lines, 3);
}

TEST_F(AtomicStepModel, NegativeEnergyMasksTheRecombinationTables)
{
    module_atrans& tr = atrans_module();
    const std::int32_t t = 2;
    tr.etrans(t) = -1.0;
    set_level_ranges_by_ion_stage();
    const module_atdata& d = atdata_module();
    for (std::int32_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(d.rdreca(k, t), -227.96F);
        EXPECT_EQ(d.clreca(k, t), -227.96F);
        for (std::int32_t j = 1; j <= 4; ++j) EXPECT_EQ(d.dielra(k, j, t), -227.96F);
    }
    // The next transition keeps its own values, so the mask follows the sign of each energy.
    EXPECT_NE(d.rdreca(1, t + 1), -227.96F);
}

}  // namespace
