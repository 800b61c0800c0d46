// The lowest conditions of every gas.

#include "engine/kinetics/gas_minimum_conditions.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/state/module_plasma.h"
#include "kinetics_test_support.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kf = kinetics_fixture;

namespace {

// Each test loads an atomic model and a plasma into the engine's global modules, runs init3 and
// reads the result through minima(). The order matters, because init3 takes no arguments and works
// on whatever was loaded last. Expected temperatures are written out by hand, while the expected
// electron density comes from lowest_lte_density, which solves the loaded zones again. The last
// test looks at the run flags instead of the minima.
class GasMinimumConditions : public KineticsTest {
protected:
    // LTE electron density of every zone, computed zone by zone.
    static double lowest_lte_density()
    {
        // Scratch space only: each zone's solve gets the same buffer, and just the electron
        // density is kept.
        std::vector<double> p = group_populations();
        double lowest = std::numeric_limits<double>::max();
        for (std::int32_t k = 1; k <= plasma_module().num_zones; ++k) {
            double ne = 0.0;
            calc_lte_pops_n_elec_dens(k, ne, p.data());
            lowest = std::min(lowest, ne);
        }
        return lowest;
    }
    static const gas_minimum_conditions_type& minima() { return gas_minimum_conditions(); }
};

TEST_F(GasMinimumConditions, OneMaterialEverywhereGivesTheMeshMinima)
{
    kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
    // The minima lie in different zones: the coldest electrons in zone 2 (2.5 eV), the coldest
    // ions in zone 3 (1.5 eV). Taking all values from one zone would therefore fail. Both gases
    // share the one material, so they expect the same numbers.
    kf::load_plasma({.materials = {{.atomic_weight = 2.5, .gases = {1, 2}, .fractions = {0.5, 0.5}}},
                     .zones = {{.te = 4.0F, .ti = 3.0F, .density = {1e-3F}},
                               {.te = 2.5F, .ti = 6.0F, .density = {1e-5F}},
                               {.te = 9.0F, .ti = 1.5F, .density = {1e-1F}}}});
    init3();
    ASSERT_FALSE(engine_error_state.error_flag);
    const double ne_min = lowest_lte_density();
    for (std::int32_t g : {1, 2}) {
        EXPECT_EQ(minima().min_T_elec(g), 2.5);
        EXPECT_EQ(minima().min_T_ion(g), 1.5);
        EXPECT_NEAR(minima().min_dens_elec(g) / ne_min, 1.0, 1e-12);
    }
}

// A gas of several materials takes the minima of the occupied ones only; a
// gas of no occupied material gets the hottest temperatures and the mesh's
// lowest density, whatever the material order.
TEST_F(GasMinimumConditions, MinimaComeFromTheOccupiedMaterialsOfEachGas)
{
    kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
    // Only material 1 has mass. Gas 1 is also in the empty material 2, which must not count; gas 2
    // is in materials 2 and 3, both empty, so it gets the 1.0e5 temperatures.
    kf::load_plasma({.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}},
                                   {.atomic_weight = 2.5, .gases = {1, 2}, .fractions = {0.5, 0.5}},
                                   {.atomic_weight = 4.0, .gases = {2}, .fractions = {1.0}}},
                     .zones = {{.te = 3.0F, .ti = 2.0F, .density = {1e-4F, 0.0F, 0.0F}},
                               {.te = 7.0F, .ti = 8.0F, .density = {1e-2F, 0.0F, 0.0F}}}});
    init3();
    ASSERT_FALSE(engine_error_state.error_flag);
    const double ne_min = lowest_lte_density();
    EXPECT_EQ(minima().min_T_elec(1), 3.0);
    EXPECT_EQ(minima().min_T_ion(1), 2.0);
    EXPECT_EQ(minima().min_T_elec(2), 1.0e5);
    EXPECT_EQ(minima().min_T_ion(2), 1.0e5);
    for (std::int32_t g : {1, 2}) EXPECT_NEAR(minima().min_dens_elec(g) / ne_min, 1.0, 1e-12);

    // With no mass in the only zone, even the mesh's lowest density is 0, so the electron density
    // is compared directly; a ratio to it would divide by zero.
    kf::load_plasma({.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 3.0F, .ti = 2.0F, .density = {0.0F}}}});
    init3();
    EXPECT_EQ(minima().min_T_elec(1), 1.0e5);
    EXPECT_EQ(minima().min_dens_elec(1), 0.0);
}

TEST_F(GasMinimumConditions, RunFlagsSurviveTheLtePassAlsoAfterAnError)
{
    kf::load_atomic_model(kf::hydrogen_three_levels());
    kf::load_plasma({.materials = {{.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}}},
                     .zones = {{.te = 3.0F, .ti = 2.0F, .density = {1e-4F}},
                               {.te = 3.0F, .ti = 2.0F, .density = {1e-4F}}}});
    // The flags are set again on each pass, so the failing pass does not depend on what the first
    // one left behind.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        engine_error_state = engine_error_record{};
        kinetics_settings().dca_population_model = 1;
        run_switches().nonlocal_dca_population_model = 1;
        run_state().local_pops_ready = true;
        // A NaN temperature in the second zone provokes the error; the other pass keeps the valid
        // 3.0.
        plasma_module().elec_temperature(2) = fail ? std::numeric_limits<float>::quiet_NaN() : 3.0F;
        init3();
        EXPECT_EQ(engine_error_state.error_flag, fail);
        EXPECT_EQ(kinetics_settings().dca_population_model, 1);
        EXPECT_EQ(run_switches().nonlocal_dca_population_model, 1);
        EXPECT_TRUE(run_state().local_pops_ready);
    }
}

}  // namespace
