// The summary of a step's plasma for the photon-energy grids: largest
// ion-stage fractions per gas and largest line strengths per line, over the
// DCA zones or over the zones the lines of sight cross.

#include "engine/kinetics/ion_stage_fractions.h"
#include "engine/kinetics/zone_populations.h"
#include "engine/state/module_atrans.h"
#include "engine/state/module_plasma.h"
#include "kinetics_test_support.h"
#include "population_store_setup.h"
#include "tests/support/scripted_crossings.h"

#include <algorithm>

namespace kf = kinetics_fixture;

namespace {

// Hydrogen (groups 1-3: 1s, n = 2, H+) and helium (groups 4-7: He I 1s2,
// 1s2s, He II, He III). Transition 1 is the H Lyman-alpha line (type 1);
// the others are bound-free.
constexpr std::int32_t hydrogen = 1;
constexpr std::int32_t helium = 2;

class KineticsSummaries : public KineticsTest {
protected:
    void SetUp() override
    {
        KineticsTest::SetUp();
        kf::load_atomic_model(kf::combined(kf::hydrogen_three_levels(), kf::toy_helium()));
        // Material 1 is half hydrogen, half helium; material 2 hydrogen only.
        kf::plasma plasma;
        plasma.materials = {{.atomic_weight = 2.5, .gases = {1, 2}, .fractions = {0.5, 0.5}},
                            {.atomic_weight = 1.0, .gases = {1}, .fractions = {1.0}}};
        plasma.zones = {{.te = 1.0F, .ti = 1.0F, .density = {1e-6F, 0.0F}},
                        {.te = 50.0F, .ti = 50.0F, .density = {0.0F, 1e-6F}},
                        {.te = 1.5F, .ti = 1.5F, .density = {0.0F, 1e-6F}}};
        kf::load_plasma(plasma);
        atrans_module().max_line_strength_abs.fill(7.0F);
        atrans_module().max_line_strength_emis.fill(7.0F);
    }
    void TearDown() override
    {
        run_state().local_pops_ready = false;
        KineticsTest::TearDown();
    }

    // Populations of groups 1..7 into column z of a store.
    static void put(engine_array<double, 2>& store, std::int32_t z, const std::vector<double>& p)
    {
        for (std::size_t g = 0; g < p.size(); ++g) store(static_cast<std::int32_t>(g + 1), z) = p[g];
    }

    // Stage sums of hydrogen (stages 1, 2) and helium (stages 1..3).
    static std::vector<double> stage_sums(const std::vector<double>& p)
    {
        return {p[0] + p[1], p[2], p[3] + p[4], p[5], p[6]};
    }
    static std::vector<double> summary_fractions()
    {
        const module_atomic& a = atomic_module();
        return {a.max_iz_fraction(hydrogen, 1), a.max_iz_fraction(hydrogen, 2), a.max_iz_fraction(helium, 1),
                a.max_iz_fraction(helium, 2), a.max_iz_fraction(helium, 3)};
    }

    // Lyman-alpha strengths from the populations, formed in double.
    static void expect_line_strengths(const std::vector<std::vector<double>>& zone_populations)
    {
        const double f = static_cast<float>(0.4162), e = static_cast<float>(10.2), r = static_cast<float>(2.0 / 8.0);
        float a = 0.0F, em = 0.0F;
        for (const std::vector<double>& p : zone_populations) {
            a = std::max(a, static_cast<float>(static_cast<float>(p[0]) * f));
            em = std::max(em, static_cast<float>(static_cast<float>(p[1]) * f * r * e * e));
        }
        const module_atrans& t = atrans_module();
        EXPECT_FLOAT_EQ(t.max_line_strength_abs(1), a);
        EXPECT_FLOAT_EQ(t.max_line_strength_emis(1), em);
        for (std::int32_t i = 2; i <= 5; ++i) {
            EXPECT_EQ(t.max_line_strength_abs(i), 0.0F) << i;
            EXPECT_EQ(t.max_line_strength_emis(i), 0.0F) << i;
        }
    }

    scripted::crossed_zones_installed crossings;
};

TEST_F(KineticsSummaries, NonlocalSummaryTakesTheLargestStageFractionOverDcaZones)
{
    set_population_zones(2, 1);
    population_stores_module().hydro_zone_from_dca(2) = 3;
    // Zone 3 holds no helium, so its helium populations must add nothing.
    const std::vector<double> p1 = {0.5, 0.2, 0.3, 0.1, 0.1, 0.6, 0.2};
    const std::vector<double> p3 = {0.1, 0.4, 0.5, 0.9, 0.05, 0.05, 0.0};
    put(population_stores_module().dca_zone_populs_group_pop, 1, p1);
    put(population_stores_module().dca_zone_populs_group_pop, 2, p3);
    save_max_iz_fracs_nonlocal();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<double> s1 = stage_sums(p1), s3 = stage_sums(p3);
    const std::vector<double> expected = {std::max(s1[0], s3[0]), std::max(s1[1], s3[1]), s1[2], s1[3], s1[4]};
    const std::vector<double> got = summary_fractions();
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
    // Stages outside each gas's range stay 0.
    EXPECT_EQ(atomic_module().max_iz_fraction(hydrogen, 3), 0.0);
    EXPECT_EQ(atomic_module().max_iz_fraction(helium, 4), 0.0);
    expect_line_strengths({p1, p3});
}

TEST_F(KineticsSummaries, LocalSummaryUsesStoredPopulationsOfCrossedZonesAndLteForTheRest)
{
    // Zone 2 (hot: ionised) is crossed by no line; 99 lies off the mesh.
    scripted::crossings().lines[1].zones = {1, 3, 99};
    set_population_zones(1, 1);
    allocate_i4_1d(run_state().intersected_zone_index_reverse, "intersected_zone_index_reverse", "test", 3, 0);
    run_state().intersected_zone_index_reverse(1) = 1;
    run_state().local_pops_ready = true;
    const std::vector<double> p1 = {0.5, 0.2, 0.3, 0.1, 0.1, 0.6, 0.2};
    put(population_stores_module().stored_local_pop_group_pop, 1, p1);
    std::vector<double> p3(7, 0.0);
    double ne = 0.0;
    calc_lte_pops_n_elec_dens(3, ne, p3.data());
    std::vector<double> p2(7, 0.0);
    calc_lte_pops_n_elec_dens(2, ne, p2.data());
    ASSERT_GT(p2[2], std::max(p1[2], p3[2]));

    save_max_iz_fracs_local();
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    const std::vector<double> s1 = stage_sums(p1), s3 = stage_sums(p3);
    const std::vector<double> got = summary_fractions();
    EXPECT_DOUBLE_EQ(got[0], std::max(s1[0], s3[0]));
    EXPECT_DOUBLE_EQ(got[1], std::max(s1[1], s3[1]));
    EXPECT_DOUBLE_EQ(got[2], s1[2]);
    expect_line_strengths({p1, p3});
}

// The marking names the summary as the routine of a ray-geometry failure
// (the line of sight's log line is the crossing routine's, tested there).
TEST_F(KineticsSummaries, RayGeometryFailureIsRaisedUnderItsNameAndNothingChanges)
{
    scripted::crossings().lines[1].zones = {1};
    scripted::crossings().lines[2] = {.zones = {3}, .message_code = 42, .message = "ray left the mesh"};
    atomic_module().max_iz_fraction.fill(0.5);
    save_max_iz_fracs_local();
    reset_engine_message_buffer();
    EXPECT_EQ(engine_error_state.error_code, 42);
    EXPECT_EQ(engine_error_state.trimmed_message(), "ray left the mesh");
    EXPECT_EQ(scripted::crossings().routines, std::vector<std::string>{"save_max_iz_fracs_local"});
    EXPECT_EQ(atomic_module().max_iz_fraction(hydrogen, 1), 0.5);
    EXPECT_EQ(atrans_module().max_line_strength_abs(1), 7.0F);
}

TEST_F(KineticsSummaries, WithoutGasesNothingIsSummarised)
{
    atomic_module().max_iz_fraction.fill(0.5);
    atomic_module().num_atomic_species = 0;
    save_max_iz_fracs_nonlocal();
    save_max_iz_fracs_local();
    atomic_module().num_atomic_species = 2;
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(atomic_module().max_iz_fraction(helium, 2), 0.5);
    EXPECT_EQ(atrans_module().max_line_strength_emis(1), 7.0F);
}

}  // namespace
