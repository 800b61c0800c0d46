// Composition of a zone, ion-stage sums and the mean-charge lookup's guards.

#include "engine/kinetics/ion_stage_populations.h"
#include "engine/kinetics/zone_composition.h"
#include "engine/state/engine_allocation.h"
#include "engine/state/module_opacity_tables.h"
#include "engine/state/module_plasma.h"
#include "kinetics_test_support.h"

#include <cmath>
#include <limits>

namespace kf = kinetics_fixture;

namespace {

class ZoneComposition : public KineticsTest {};

TEST_F(ZoneComposition, ModelledMaterialsShareTheirIonsAmongGases)
{
    kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
    // With no table ids set, neither material is tabular, so the count over all materials must
    // equal the modelled one.
    opacity_tables_module().tabular_opac_table_id.release();
    // In zone 1 each material has 6.022e23 ions per cm^3 (2/2 and 4/4 moles). Gas 2 gets 0.25 of
    // the first and all of the second, hence 1.25. Zone 2 has a zero and a negative density.
    kf::load_plasma({.materials = {{.atomic_weight = 2.0, .gases = {1, 2}, .fractions = {0.75, 0.25}},
                                   {.atomic_weight = 4.0, .gases = {2}, .fractions = {1.0}}},
                     .zones = {{.te = 1.0F, .ti = 1.0F, .density = {2.0F, 4.0F}},
                               {.te = 1.0F, .ti = 1.0F, .density = {0.0F, -1.0F}}}});
    double n[2] = {};
    double f[2] = {};
    double n_dca = 0.0;
    double n_all = 0.0;
    calc_zone_element_num_dens(1, n, f, n_dca, n_all);
    EXPECT_DOUBLE_EQ(n_dca, 2.0 * 6.022e23);
    EXPECT_DOUBLE_EQ(n_all, n_dca);
    EXPECT_DOUBLE_EQ(n[0], 0.75 * 6.022e23);
    EXPECT_DOUBLE_EQ(n[1], 1.25 * 6.022e23);
    EXPECT_DOUBLE_EQ(f[0] + f[1], 1.0);
    // The arrays still hold zone 1's results, so the zeros below must be written by this call; the
    // shares must not become 0/0.
    calc_zone_element_num_dens(2, n, f, n_dca, n_all);
    EXPECT_EQ(n_dca, 0.0);
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(f[1], 0.0);
}

TEST_F(ZoneComposition, StageSumsSkipAbsentGasesAndNeutralsCarryNoCharge)
{
    kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
    // The first three groups are hydrogen (two neutral, one ion), the last four helium: 0.1 + 0.1
    // neutral, 0.3 singly and 0.5 doubly charged.
    const std::vector<double> p = {0.5, 0.25, 0.25, 0.1, 0.1, 0.3, 0.5};
    engine_array<double, 2> stages;
    double ne = 0.0;
    struct Case {
        std::vector<double> f;
        double ne_other;
        double expected;  // electrons per cm^3 at n_dca = 1e18
    };
    // The even mix gives 0.5 * 0.25 + 0.5 * (0.3 + 2 * 0.5) = 0.775 electrons per ion, or 7.75e17
    // per cm^3.
    for (const Case& c : {Case{{1.0, 0.0}, 0.0, 0.25e18}, Case{{0.0, 1.0}, 5.0, (0.3 + 2 * 0.5) * 1e18 + 5.0},
                          Case{{0.5, 0.5}, 0.0, (0.5 * 0.25 + 0.5 * 1.3) * 1e18}}) {
        sum_ion_stage_populs(p.data(), 1.0, 1e18, c.ne_other, c.f.data(), stages, ne);
        EXPECT_DOUBLE_EQ(ne, c.expected);
        // Stage sums are not weighted by the gas share: 0.5 + 0.25 stays 0.75 at a share of 0.5.
        // An absent gas must read zero although the previous case filled its entry.
        EXPECT_EQ(stages(1, 1), c.f[0] != 0.0 ? 0.75 : 0.0);
        EXPECT_DOUBLE_EQ(stages(3, 2), c.f[1] != 0.0 ? 0.5 : 0.0);
    }
}

TEST_F(ZoneComposition, MeanChargeLookupRefusesValuesItCannotTakeTheLogarithmOf)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double te;
        double n;
    };
    for (const Case c : {Case{nan, 1e20}, Case{-1.0, 1e20}, Case{10.0, 0.0}, Case{10.0, nan}}) {
        engine_error_state = engine_error_record{};
        // No mean charge is negative, so a surviving -7 proves that a refused lookup leaves its
        // output alone.
        double zbar = -7.0;
        lookup_zbar(c.te, c.n, 1, zbar);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(zbar, -7.0);
    }
    // A 2x2 table whose stored point counts say otherwise, or a missing table.
    module_opacity_tables& v = opacity_tables_module();
    allocate_r8_2d(v.ttbeos, "ttbeos", "test", 2, 1, 0.0);
    allocate_r8_2d(v.dtbeos, "dtbeos", "test", 2, 1, 0.0);
    allocate_r4_3d(v.ztab, "ztab", "test", 2, 2, 1, 0.0);
    allocate_i4_1d(v.n_dens_eos_tbl, "n_dens_eos_tbl", "test", 1, 2);
    allocate_i4_1d(v.n_temp_eos_tbl, "n_temp_eos_tbl", "test", 1, 2);
    // 40 points would read past the two stored rows; a single point leaves no interval to
    // interpolate in.
    for (const std::int32_t points : {40, 1}) {
        v.n_temp_eos_tbl(1) = points;
        engine_error_state = engine_error_record{};
        double zbar = -7.0;
        lookup_zbar(10.0, 1e20, 1, zbar);
        EXPECT_EQ(engine_error_state.error_code, 9999) << points;
        EXPECT_EQ(zbar, -7.0);
    }
    engine_error_state = engine_error_record{};
    double zbar = -7.0;
    // The arrays above were allocated for one table, so index 3 lies outside them.
    lookup_zbar(10.0, 1e20, 3, zbar);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(zbar, -7.0);
}

}  // namespace
