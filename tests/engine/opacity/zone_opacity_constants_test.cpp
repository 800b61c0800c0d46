// The per-zone constants of the atomic-model opacity.

#include "engine/opacity/zone_opacity_constants.h"
#include "engine/state/module_opacity_transitions.h"
#include "engine/state/module_registry.h"
#include "tests/engine/opacity/zone_opacity_test_support.h"

#include <string>

using namespace opacity_test;

namespace {

// Loads a small hydrogen model and checks the constants that sfcons leaves for lines, edges, the
// implicit line and free-free processes. SetUp fills the shared atomic and transition modules, a
// test may change an input, compute() calls sfcons, and the checks read the results back from
// module state. Changes to the model must come after SetUp and before compute(). Expected values
// are worked out again from the inputs, so the numbers in SetUp and in the tests have to change
// together.
constexpr double line_absorption = 0.0265;  // pi e^2 / (m_e c), cm^2 s^-1
constexpr double ion_density = 1.0e18;      // cm^-3
constexpr double line_centre_profile = 1.0e-12;  // s, of every line

// Hydrogen 1s, 2 and bare with lines of f 0.5, 0.05 and 0.01 (1s -> 2, all
// at 10.2 eV), the edge (4), and one implicit line between 1s and 2 (f 0.2,
// shifted by 0.3 eV).
class OpacityZoneConstants : public ZoneOpacityTest {
protected:
    void SetUp() override
    {
        ZoneOpacityTest::SetUp();
        kinetics_fixture::atomic_model h;
        h.izgas = {1};
        h.levels = {{.gas = 1, .stage = 1, .statwt = 2.0, .energy = 0.0},
                    {.gas = 1, .stage = 1, .statwt = 8.0, .energy = 10.2},
                    {.gas = 1, .stage = 2, .statwt = 1.0, .energy = 13.6}};
        // The three lines differ in f alone, so a difference between their windows can come from
        // nothing else.
        for (const double f : {0.5, 0.05, 0.01})
            h.transitions.push_back({.type = 1, .upper = 2, .lower = 1, .etrans = 10.2, .oscstr = f});
        h.transitions.push_back({.type = 6, .upper = 3, .lower = 1, .etrans = 13.6, .hvedge = 13.6F, .pixs0 = 6.3e-18F});
        h.implicit_transitions = 1;
        kinetics_fixture::load_atomic_model(h);
        allocate_transition_arrays();
        module_atrans& t = atrans_module();
        for (std::int32_t j = 1; j <= 3; ++j) {
            t.gl_over_gu(j) = 2.0 / 8.0;
            t.proflc(j) = static_cast<float>(line_centre_profile);
        }
        t.gl_over_gu(4) = 2.0;
        t.llower_impl(1) = 1;
        t.lupper_impl(1) = 2;
        t.etrans_impl(1) = 10.2F;
        t.utashft_impl(1) = 0.3F;
        t.glower_impl(1) = 2.0F;
        t.gupper_impl(1) = 8.0F;
        t.oscstr_impl(1) = 0.2F;
        t.proflc_impl(1) = static_cast<float>(line_centre_profile);
        t.num_same_l_u_impl(1) = 1;
        t.index_min_de_impl(1) = 1;
        t.use_exit_chan_pop(1) = 1;
        // Populations are indexed from 0 and levels from 1, so populations[2] is level 3, the bare
        // ion.
        populations = {0.5, 0.1, 0.4};
    }
    void compute(double te = 10.0)
    {
        sfcons(te, ion_density, 1.0e20, populations.data(), fractions.data());
        // ASSERT leaves only compute() itself, so a failing call is recorded while the calling
        // test runs on.
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    }
    static module_opacity_transitions& o() { return opacity_transitions_module(); }
    std::string message() const { return std::string(engine_error_state.trimmed_message()); }

    std::vector<double> populations;
    const std::vector<double> fractions = {1.0};
};

TEST_F(OpacityZoneConstants, LineWindowsFollowTheOscillatorStrength)
{
    compute();
    const module_atrans& t = atrans_module();
    struct Case {
        std::int32_t line;
        float factor;
    };
    // At 10.2 eV the factors give windows of 0.34 to 306 eV, 5.1 to 20.4 eV and about 9.27 to
    // 11.22 eV.
    for (const Case& c : {Case{1, 30.0F}, Case{2, 2.0F}, Case{3, 1.1F}}) {
        EXPECT_EQ(t.hvmin_for_opacbb(c.line), static_cast<float>(10.2 / c.factor)) << c.line;
        EXPECT_EQ(t.hvmax_for_opacbb(c.line), static_cast<float>(10.2 * c.factor)) << c.line;
        const double absorbers = 0.5 - 0.25 * 0.1;
        EXPECT_NEAR(o().conabs(c.line), ion_density * line_absorption * t.oscstr(c.line) * static_cast<float>(line_centre_profile) * absorbers,
                    1e-12 * o().conabs(c.line));
    }
    // Each float is widened before the sum, since the window ends are compared exactly; 10.5 eV
    // gives 8.75 to 12.6 eV.
    const double centre = static_cast<double>(10.2F) + static_cast<double>(0.3F);
    EXPECT_EQ(t.hvmin_for_opacbb_impl(1), static_cast<float>(centre / 1.2F));
    EXPECT_EQ(t.hvmax_for_opacbb_impl(1), static_cast<float>(centre * 1.2F));
    EXPECT_GT(o().conabs_impl(1), 0.0);
    EXPECT_EQ(opacity_sum_zone_state().num_trans_bb_use, 3);
    EXPECT_EQ(opacity_sum_zone_state().num_trans_impl_use, 1);
    EXPECT_EQ(opacity_sum_zone_state().num_trans_bf_use, 1);
    // The list holds transition numbers over lines and edges together, so the only edge appears as
    // 4, not 1.
    EXPECT_EQ(t.trans_indx_bf_use(1), 4);
}

TEST_F(OpacityZoneConstants, DissolvedUpperLevelHasNoLineButKeepsItsWindow)
{
    atomic_module().ocprob_group_pop(2) = 0.5e-4;
    compute();
    for (std::int32_t line = 1; line <= 3; ++line) {
        EXPECT_EQ(o().conabs(line), 0.0);
        EXPECT_EQ(o().conems(line), 0.0);
    }
    // The window still reaches 306 eV: it follows from the line energy and f, not from the
    // constants that became zero.
    EXPECT_EQ(atrans_module().hvmax_for_opacbb(1), static_cast<float>(10.2 * 30.0F));
    EXPECT_EQ(o().conabs_impl(1), 0.0);
    EXPECT_EQ(o().conems_impl(1), 0.0);
}

TEST_F(OpacityZoneConstants, EmptyUpperLevelOfAnEdgeKeepsOnlyItsAbsorption)
{
    // A tiny upper population and an exact zero must give the same result, so the tiny one may not
    // leave a small nonzero emission.
    for (const double upper : {1.00001e-99, 0.0}) {
        populations[2] = upper;
        compute();
        EXPECT_EQ(o().conems(4), 0.0) << upper;
        EXPECT_EQ(o().dnilte(4), 0.0) << upper;
        // 6.3e-18 * 1e18 = 6.3; the lower population of 0.5 is not a factor in the conabs of an
        // edge.
        EXPECT_DOUBLE_EQ(o().conabs(4), static_cast<double>(6.3e-18F) * ion_density);
    }
    populations[2] = 0.4;
    compute();
    const double phi = saha * 1.0e20 / std::pow(10.0, 1.5);
    EXPECT_NEAR(o().dnilte(4), 2.0 * phi * 0.4, 1e-12 * o().dnilte(4));
}

TEST_F(OpacityZoneConstants, NegligiblePlanckShapeLeavesNoLineEmission)
{
    opacity_sum_zone_state().use_planck_line_source = true;
    struct Case {
        double te;
        bool emits;  // E/T 22.7: the Wien form is still above 1e-10
    };
    // 10.2 eV over te is 22.7, 34 and 102; exp(-22.7) is about 1.4e-10 and exp(-34) about 2e-15,
    // so the cut falls between the first two cases.
    for (const Case& c : {Case{0.45, true}, Case{0.3, false}, Case{0.1, false}}) {
        compute(c.te);
        EXPECT_EQ(o().conems(1) > 0.0, c.emits) << c.te;
        EXPECT_GT(o().conabs(1), 0.0) << c.te;
    }
}

TEST_F(OpacityZoneConstants, ImplicitGroupWithoutItsExitChannelHasNoConstants)
{
    atrans_module().use_exit_chan_pop(1) = 0;
    compute();
    EXPECT_EQ(o().conabs_impl(1), 0.0);
    EXPECT_EQ(o().conems_impl(1), 0.0);
    EXPECT_EQ(opacity_sum_zone_state().num_trans_impl_use, 0);
}

TEST_F(OpacityZoneConstants, WeaklyChargedMatterHasTheUnitGauntFactor)
{
    populations = {0.95, 0.0, 0.05};  // Z2 = 0.05
    compute(100.0);
    EXPECT_EQ(free_free_constants().gaunt_ff, 1.0);
    // The root of te = 100 is the 10 in the divisor; the product comes to 0.12.
    EXPECT_NEAR(free_free_constants().conabs_ff, 1.0e-16 * 2.4e-21 * 0.05 * ion_density * 1.0e20 / 10.0,
                1e-12 * free_free_constants().conabs_ff);
    populations = {1.0, 0.0, 0.0};
    compute(100.0);
    EXPECT_EQ(free_free_constants().conabs_ff, 0.0);
    EXPECT_EQ(free_free_constants().conems_ff, 0.0);
}

TEST_F(OpacityZoneConstants, IndicesOutsideTheirArraysAreBadValues)
{
    struct Case {
        const char* name;
        void (*spoil)();
        const char* field;
    };
    // The last member is the name the message must carry, which can differ from the array spoiled:
    // a bad lupper_impl is reported as llower_impl.
    const std::vector<Case> cases = {
        {"group past the end", [] { atrans_module().num_same_l_u_impl(1) = 2; }, "num_same_l_u_impl"},
        {"reference outside the group", [] { atrans_module().index_min_de_impl(1) = 2; }, "index_min_de_impl"},
        {"unmapped sublevel", [] { atrans_module().lupper_impl(1) = 4; }, "llower_impl"},
        {"sublevel mapped outside", [] { atomic_module().map_level_to_group_pop(2) = 7; }, "map_level_to_group"},
        {"lower level", [] { atrans_module().llower_group_pop(2) = 0; }, "llower"},
        {"upper level", [] { atrans_module().lupper_group_pop(4) = 9; }, "lupper"},
        {"gas", [] { atomic_module().kgas_group_pop(3) = 2; }, "kgas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.spoil();
        // Called directly because compute() would fail on the error expected here.
        sfcons(10.0, ion_density, 1.0e20, populations.data(), fractions.data());
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(message(), "Exception thrown in -sfcons-:  Bad value for <" + std::string(c.field) + ">");
        TearDown();
    }
}

}  // namespace
