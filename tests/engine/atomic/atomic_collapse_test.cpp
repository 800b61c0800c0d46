/*
 * Builds group models from two gases read from model files and compares the collapsed levels,
 * transitions and rate tables with values worked out again from the level data. Most tests go
 * through build_population_model, which prepares the gases, reads the level data, lets a callback
 * edit it and then runs the collapse. Results land in the shared module records: arrays ending in
 * _level hold the input, while unsuffixed ones such as energy, lupper and rdreca show the group
 * model built last. Helpers find groups and transitions by their level membership or by carbon's
 * group order, so the tests do not depend on absolute numbers. An edit has to happen between
 * reading and collapsing, and the error record tells whether the collapse accepted it.
 */
#include "atomic_load_support.h"

#include "engine/atomic/group_models.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/atomic/transition_collapse.h"
#include "engine/atomic/transition_index.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_photoiz_xsec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

using atomic_load_test::error_message;

// Spontaneous emission rate for unit oscillator strength: the rate is this factor times the line
// energy squared, times lower over upper weight, times the oscillator strength.
constexpr double emission_factor = 4.337e7;
// A rate of zero has no logarithm, so the group tables hold this value, about -230.26, in its
// place.
const double log_floor = std::log(1e-100);

// Hydrogen (gas 1, four groups) and carbon (gas 2) with the level data
// read; `before_collapse` may edit the levels before the population model
// is built.
bool build_population_model(const std::filesystem::path& root, const atomic_load_test::two_gases& setup = {},
                            const std::function<void()>& before_collapse = {})
{
    // Each step needs the one before it, so the first failure ends the build. The return value is
    // also false when the collapse itself raises an error; tests that expect one look at
    // engine_error_state afterwards.
    if (!atomic_load_test::prepare_two_gases(root, setup)) return false;
    if (!read_level_data_of_all_gases(0)) return false;
    // The edit has to come after reading, which fills the level tables, and before the collapse,
    // which turns them into groups.
    if (before_collapse) before_collapse();
    setup_group_model_pop();
    return !engine_error_state.error_flag;
}

std::vector<std::int32_t> levels_of_group(std::int32_t j)
{
    const module_atomic& a = atomic_module();
    std::vector<std::int32_t> levels;
    // Column 1 of the map holds the number of members and the levels follow from column 2 on. A
    // group of two levels has 2 in column 1 and its levels in columns 2 and 3.
    for (std::int32_t m = 1; m <= a.map_group_to_level(j, 1); ++m) levels.push_back(a.map_group_to_level(j, m + 1));
    return levels;
}

// The group transition between two groups of the active model, 0 when none.
std::int32_t group_transition(std::int32_t upper, std::int32_t lower)
{
    // The search is by exact direction: a transition stored with the two groups exchanged is not
    // found. The type rules test relies on this to tell normal lines from reversed ones.
    const module_atrans& tr = atrans_module();
    for (std::int32_t t = 1; t <= atomic_module().num_trans; ++t)
        if (tr.lupper(t) == upper && tr.llower(t) == lower) return t;
    return 0;
}

// Carbon's population group k (1 .. 5): 1s2, the merged 1s2s 3S + 1s2p 1P,
// 1s, 2p, bare nucleus.
std::int32_t carbon_group(std::int32_t k) { return atomic_module().lkmin_group_pop(2) + k - 1; }

TEST(AtomicCollapse, MergedGroupSumsWeightsAndAveragesEnergyByWeight)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    const module_atomic& a = atomic_module();
    const std::int32_t j = carbon_group(2);
    // The two members, 1s2s 3S and 1s2p 1P, have weight 3 each, so the merged weight is 3 + 3 = 6
    // and the group energy lies midway between theirs.
    EXPECT_DOUBLE_EQ(a.statwt(j), 6.0);
    EXPECT_NEAR(a.energy(j), -578.65, 1e-9);
    // The limits start far outside the energy range, so the first member replaces both. The mean
    // is then built from the level arrays alone, without using any group value.
    double low = 1e300, high = -1e300, weight = 0.0, weighted = 0.0;
    for (std::int32_t l : levels_of_group(j)) {
        low = std::min(low, a.energy_level(l));
        high = std::max(high, a.energy_level(l));
        weight += a.statwt_level(l);
        weighted += a.statwt_level(l) * a.energy_level(l);
    }
    EXPECT_NEAR(a.energy(j), weighted / weight, 1e-9);
    EXPECT_GE(a.energy(j), low);
    EXPECT_LE(a.energy(j), high);
}

TEST(AtomicCollapse, GroupingConservesWeightsAndKeepsTheMapsInverse)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    const module_atomic& a = atomic_module();
    // Weights are summed by gas and ion stage, because a group may only merge levels of the same
    // ion; a level put into a foreign stage would shift weight between two keys.
    std::map<std::pair<std::int32_t, std::int32_t>, double> level_weight, group_weight;
    for (std::int32_t l = 1; l <= a.num_levels_level; ++l) {
        level_weight[{a.kgas_level(l), a.ionstg_level(l)}] += a.statwt_level(l);
        const std::int32_t j = a.map_level_to_group(l);
        // First half of the inverse check: each level must be listed among the members of the
        // group it points to. The loop over the groups does the other half, where each listed
        // member must point back.
        ASSERT_GE(j, 1);
        const std::vector<std::int32_t> members = levels_of_group(j);
        EXPECT_NE(std::find(members.begin(), members.end(), l), members.end()) << l;
    }
    std::int32_t counted = 0;
    for (std::int32_t j = 1; j <= a.num_levels; ++j) {
        group_weight[{a.kgas(j), a.ionstg(j)}] += a.statwt(j);
        for (std::int32_t l : levels_of_group(j)) EXPECT_EQ(a.map_level_to_group(l), j);
        // Energies must ascend only inside one ion stage of one gas. Across a change of stage or
        // gas no order is required, so those neighbours are skipped.
        if (j > 1 && a.kgas(j) == a.kgas(j - 1) && a.ionstg(j) == a.ionstg(j - 1)) {
            EXPECT_LE(a.energy(j - 1), a.energy(j)) << j;
        }
        ++counted;
    }
    // The sums are compared exactly, not within a tolerance. Whole-number weights add up without
    // rounding in whatever order they are taken.
    EXPECT_EQ(level_weight, group_weight);
    EXPECT_EQ(counted, a.nlevlk_group_pop(1) + a.nlevlk_group_pop(2));
}

TEST(AtomicCollapse, SplitIndexDecidesTermSymbolAndJOfTheMergedGroup)
{
    struct Case {
        const char* model;
        const char* folder;
        std::string term;
        double j;
    };
    // With split index 0 the merged group keeps the term and J of 1s2s 3S. With 1 it keeps the
    // term, but J becomes -1. The model c5.atm, whose second level has split index 2, gives the
    // averaged term "av" and J = -2. Terms are compared with their padding to ten characters.
    const std::vector<Case> cases = {
        {"c5_split0.atm", "atomic_load", "3S        ", 1.0},
        {"c5_split1.atm", "atomic_load", "3S        ", -1.0},
        {"c5.atm", "atomic", "av        ", -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        didevod::test::TempDir temp;
        ASSERT_TRUE(build_population_model(temp.path(), {c.model, c.folder, 1})) << error_message();
        const module_atomic& a = atomic_module();
        EXPECT_EQ(std::string(a.trmsym(carbon_group(2))), c.term);
        EXPECT_DOUBLE_EQ(a.xjqn(carbon_group(2)), c.j);
    }
}

TEST(AtomicCollapse, MergedLineSumsOscillatorStrengthsByLowerWeight)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    const module_atomic& a = atomic_module();
    const std::int32_t t = group_transition(carbon_group(2), carbon_group(1));
    ASSERT_GT(t, 0);
    // The group energies are -578.65 for the merged group and 303.43 below that for 1s2, at
    // -882.08. The transition energy must be exactly the difference of the stored values.
    const double e = a.energy(carbon_group(2)) - a.energy(carbon_group(1));
    EXPECT_NEAR(e, 303.43, 1e-9);
    EXPECT_DOUBLE_EQ(atrans_module().etrans(t), e);
    // g_L f = sum of g_l f_s; step 6 recomputes f from the single-precision
    // emission rate, so agreement is to float rounding.
    EXPECT_NEAR(atrans_module().oscstr(t), (1.0 * 1.0e-4 + 1.0 * 0.69) / 1.0, 0.6901 * 1e-6);
    // The factor 1/6 is the weight of 1s2 over that of the merged group. With E = 303.43 and a
    // summed strength of 0.6901 the rate is about 4.337e7 * 92070 * 0.6901 / 6 = 4.59e11; the
    // tolerance is relative because spnema is single precision.
    EXPECT_NEAR(atdata_module().spnema(t), emission_factor * e * e * (1.0 / 6.0) * 0.6901,
                1e-5 * emission_factor * e * e * 0.6901 / 6.0);
}

// exp(table) * G_U = sum over the members of g_u * rate; 0 gives ln(1e-100).
void expect_rate_table(float table, double weighted_sum, double g_upper)
{
    // The floor is compared absolutely, within what single precision allows. Other rates are
    // compared as a ratio to 1, so the tolerance stays relative however small the rate is.
    if (weighted_sum <= 0.0)
        EXPECT_NEAR(table, log_floor, 1e-4);
    else
        EXPECT_NEAR(std::exp(static_cast<double>(table)) * g_upper / weighted_sum, 1.0, 1e-5);
}

TEST(AtomicCollapse, RateTablesAreLogarithmsOfUpperWeightedMeans)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    const module_atdata& d = atdata_module();
    std::int32_t checked = 0;
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        // Type 10 transitions have no upper group; lupper is 0 there and cannot be used as an
        // index for the gas or the weight.
        if (tr.ittype(t) == 10) continue;
        const std::int32_t gas = a.kgas(tr.lupper(t));
        for (std::int32_t k = 1; k <= d.ndatte(gas); ++k) {
            double radiative = 0.0, recombination = 0.0, dielectronic = 0.0;
            // Every pair of members is tried, and pairs without a level transition give no
            // positive index and add nothing. Weighting by the upper level and dividing by the
            // group weight gives the mean rate out of the upper group.
            for (std::int32_t u : levels_of_group(tr.lupper(t)))
                for (std::int32_t l : levels_of_group(tr.llower(t)))
                    if (const int s = get_transition_index_level(u, l); s > 0) {
                        radiative += a.statwt_level(u) * d.rdreca_level(k, s);
                        recombination += a.statwt_level(u) * d.clreca_level(k, s);
                        dielectronic += a.statwt_level(u) * d.dielra_level(k, 1, s);
                    }
            const double g_upper = a.statwt(tr.lupper(t));
            expect_rate_table(d.rdreca(k, t), radiative, g_upper);
            expect_rate_table(d.clreca(k, t), recombination, g_upper);
            expect_rate_table(d.dielra(k, 1, t), dielectronic, g_upper);
            ++checked;
        }
        // For types above 5 the transition energy is not compared with the difference of the group
        // energies.
        if (tr.ittype(t) <= 5) {
            EXPECT_DOUBLE_EQ(tr.etrans(t), a.energy(tr.lupper(t)) - a.energy(tr.llower(t)));
        }
    }
    // Guards against passing with no comparison made, should the model come out without
    // transitions.
    EXPECT_GT(checked, 0);
}

TEST(AtomicCollapse, SingleLevelGroupsCopyTheirLevelTransition)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    // Makes the spectral model the active one, so the unsuffixed arrays now describe groups of one
    // level each. Nothing is merged there, which leaves 15 transitions instead of the 12 of the
    // population model.
    setup_group_model_spec();
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    const module_atdata& d = atdata_module();
    ASSERT_EQ(a.num_trans, 15);
    for (std::int32_t t = 1; t <= a.num_trans; ++t) {
        // Column 2 of the map is the first member, and here also the only one.
        const std::int32_t u = a.map_group_to_level(tr.lupper(t), 2);
        const std::int32_t l = a.map_group_to_level(tr.llower(t), 2);
        const int s = get_transition_index_level(u, l);
        ASSERT_GT(s, 0) << t;
        EXPECT_EQ(tr.ittype(t), tr.ittype_level(s));
        // The tolerance scales with the strength, so a level transition of strength 0 must come
        // back as exactly 0.
        EXPECT_NEAR(tr.oscstr(t), tr.oscstr_level(s), 1e-6 * tr.oscstr_level(s)) << t;
        // The maximum is taken in double precision, since 1e-100 would become 0 as a float and its
        // logarithm would be infinite.
        EXPECT_FLOAT_EQ(d.rdreca(1, t), static_cast<float>(std::log(std::max<double>(d.rdreca_level(1, s), 1e-100))));
        EXPECT_FLOAT_EQ(photoiz_xsec_module().hvedge(t), photoiz_xsec_module().hvedge_level(s));
    }
}

TEST(AtomicCollapse, CountingAndCollapseNumberTheGroupTransitionsAlike)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    const std::int32_t collapsed = atrans_module().num_trans_group_pop;
    EXPECT_EQ(collapsed, 12);
    // Runs the counting again on the finished model. It has to arrive at the same 12 transitions
    // and leave a valid pair of groups in each slot, the upper one with the higher number.
    count_group_transitions();
    EXPECT_EQ(atrans_module().num_trans_group_pop, collapsed);
    for (std::int32_t t = 1; t <= collapsed; ++t) {
        EXPECT_GT(atrans_module().llower(t), 0);
        EXPECT_GT(atrans_module().lupper(t), atrans_module().llower(t));
    }
}

TEST(AtomicCollapse, NormalisedPhotoionisationTablesStartAtOne)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    const module_photoiz_xsec& p = photoiz_xsec_module();
    std::int32_t tables = 0;
    for (std::int32_t t = 1; t <= atomic_module().num_trans; ++t) {
        // A transition without a cross section at the edge has no table to normalise. The others
        // are divided by pixs0, their value at the edge, so the first point is exactly 1.
        if (p.pixs0(t) <= 0.0F) continue;
        EXPECT_EQ(p.pix_value(1, t), 1.0F) << t;
        ++tables;
    }
    EXPECT_GE(tables, 6);
    // The merged 1s2s + 1s2p -> 1s edge is the sigma-weighted mean of the
    // two member edges, between them.
    const std::int32_t t = group_transition(carbon_group(3), carbon_group(2));
    ASSERT_GT(t, 0);
    // The two limits are the edges of the members. A weighted mean lies strictly between them only
    // if both members contribute, so an edge equal to either limit would mean that one was
    // ignored.
    EXPECT_GT(p.hvedge(t), 84.19F);
    EXPECT_LT(p.hvedge(t), 93.13F);
}

// The type rules of the collapse on carbon's stage-5 lines: the level
// transitions 1s2s -> 1s2 and 1s2p -> 1s2 (both into the merged group) and
// the bound-free 1s -> 1s2s / 1s2p pairs (both into one group transition).
TEST(AtomicCollapse, TypeRulesOfTheCollapse)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool error;
        bool merged_line;        // a group transition merged group -> 1s2 exists
        bool reversed_line;      // ... or with the roles exchanged
    };
    const auto level_transition = [](std::int32_t upper, std::int32_t lower) {
        // Carbon's levels follow hydrogen's in the global numbering. Subtracting one from carbon's
        // first level lets the cases use numbers starting at 1: carbon's level 1 becomes
        // lkmin_level(2).
        const std::int32_t first = atomic_module().lkmin_level(2) - 1;
        return get_transition_index_level(first + upper, first + lower);
    };
    const auto set_type = [&](std::int32_t upper, std::int32_t lower, std::int32_t type) {
        atrans_module().ittype_level(level_transition(upper, lower)) = type;
    };
    // 1s2 raised above the merged group: the lines now run from the lower
    // group to the upper one.
    const auto raise_ground = [] { atomic_module().energy_level(atomic_module().lkmin_level(2)) = -500.0; };
    // Transitions (4,2) and (4,3) fall into one group transition, so changing the type of one
    // tests which types may be mixed: 6 with 9 is accepted, 6 with 8 raises the error. When the
    // ground is raised, a bound-bound pair survives with upper and lower exchanged, while a
    // bound-free pair yields no group transition in either direction.
    const std::vector<Case> cases = {
        {"types 6 and 9 mix", [&] { set_type(4, 3, 9); }, false, true, false},
        {"types 6 and 8 do not", [&] { set_type(4, 3, 8); }, true, true, false},
        {"reversed bound-bound pair", raise_ground, false, false, true},
        {"reversed bound-free pair",
         [&] {
             raise_ground();
             set_type(2, 1, 6);
             set_type(3, 1, 6);
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::TempDir temp;
        // The result is not asserted, because the case with types 6 and 8 is meant to fail. Even
        // there the merged line must exist, as the incompatible pair belongs to another group
        // transition.
        build_population_model(temp.path(), {}, c.edit);
        EXPECT_EQ(engine_error_state.error_flag, c.error) << error_message();
        if (c.error) {
            EXPECT_EQ(error_message(), "incompatible ittype for grouping");
        }
        const module_atomic& a = atomic_module();
        // The 1s2 group and the merged group, whichever order the energies give.
        const std::int32_t ground = a.map_level_to_group(a.lkmin_level(2));
        // Carbon's second level is a member of the merged group, so the map finds that group by
        // content. Raising the ground changes the energy order, and carbon_group() with its fixed
        // order would then pick the wrong groups.
        const std::int32_t merged = a.map_level_to_group(a.lkmin_level(2) + 1);
        EXPECT_EQ(group_transition(merged, ground) > 0, c.merged_line);
        EXPECT_EQ(group_transition(ground, merged) > 0, c.reversed_line);
        // 1s2s - 1s2p lies inside one group: never a group transition.
        EXPECT_EQ(group_transition(merged, merged), 0);
    }
}

}  // namespace

namespace {

// The level transition (upper, lower) of carbon's levels 1 .. 6.
std::int32_t carbon_level_transition(std::int32_t upper, std::int32_t lower)
{
    // One less than carbon's first level, so that upper and lower count from 1 within carbon.
    const std::int32_t first = atomic_module().lkmin_level(2) - 1;
    return get_transition_index_level(first + upper, first + lower);
}

// 1s -> 1s2s and 1s -> 1s2p photoionise into one group transition.
struct merged_edge {
    // Numbers of the level transitions that start from 1s2s 3S and from 1s2p 1P; both end in 1s.
    std::int32_t from_3s, from_1p;
};

merged_edge merged_edge_members()
{
    // Level 4 is 1s, the upper level of both; levels 2 and 3 are the two members of the merged
    // lower group.
    return {carbon_level_transition(4, 2), carbon_level_transition(4, 3)};
}

TEST(AtomicCollapse, MembersWithEqualEdgesAreSummedWithoutRegridding)
{
    didevod::test::TempDir temp;
    std::vector<float> summed;
    const auto equal_edges = [&] {
        module_photoiz_xsec& p = photoiz_xsec_module();
        const merged_edge m = merged_edge_members();
        // Equal edges put both cross sections on the same energy grid, so the expected table is a
        // point-by-point sum. With different edges the values would first have to be brought to a
        // common grid.
        p.hvedge_level(m.from_1p) = p.hvedge_level(m.from_3s);
        // Both lower levels have weight 3.
        for (std::int32_t i = 1; i <= 3; ++i)
            summed.push_back(3.0F * (p.pix_value_level(i, m.from_3s) * p.pixs0_level(m.from_3s) +
                                     p.pix_value_level(i, m.from_1p) * p.pixs0_level(m.from_1p)));
    };
    ASSERT_TRUE(build_population_model(temp.path(), {}, equal_edges)) << error_message();
    const module_photoiz_xsec& p = photoiz_xsec_module();
    const std::int32_t t = group_transition(carbon_group(3), carbon_group(2));
    ASSERT_GT(t, 0);
    EXPECT_EQ(p.hvedge(t), p.hvedge_level(merged_edge_members().from_3s));
    // The sum carries the lower weights 3 and 3, and dividing by the merged weight 6 gives the
    // group cross section. Two members with the same cross section would keep it: 3 * (s + s) / 6
    // = s.
    EXPECT_FLOAT_EQ(p.pixs0(t), summed[0] / 6.0F);
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(p.pix_value(i, t), summed[i - 1] / summed[0]) << i;
}

TEST(AtomicCollapse, MembersWithoutCrossSectionAtTheEdgeKeepTheSmallestEdgeAndNoTable)
{
    didevod::test::TempDir temp;
    float smallest = 0.0F;
    const auto no_cross_section = [&] {
        module_photoiz_xsec& p = photoiz_xsec_module();
        const merged_edge m = merged_edge_members();
        // With no cross section at either edge the weights of the mean edge are all zero and the
        // mean would be 0 / 0. The group has to fall back on the smaller member edge, noted here
        // before the collapse.
        p.pixs0_level(m.from_3s) = p.pixs0_level(m.from_1p) = 0.0F;
        smallest = std::min(p.hvedge_level(m.from_3s), p.hvedge_level(m.from_1p));
    };
    ASSERT_TRUE(build_population_model(temp.path(), {}, no_cross_section)) << error_message();
    const module_photoiz_xsec& p = photoiz_xsec_module();
    const std::int32_t t = group_transition(carbon_group(3), carbon_group(2));
    ASSERT_GT(t, 0);
    EXPECT_EQ(p.hvedge(t), smallest);
    EXPECT_EQ(p.pixs0(t), 0.0F);
    // The whole extent is checked, since a normalisation by pixs0 = 0 would leave NaN or infinite
    // values in the table.
    for (std::int32_t i = 1; i <= p.pix_value.extent(1); ++i) EXPECT_EQ(p.pix_value(i, t), 0.0F) << i;
}

TEST(AtomicCollapse, ShellTransitionsAreOnePerLowerGroupAndShell)
{
    struct Case {
        std::int32_t second_shell;
        std::int32_t expected;
    };
    // The first member always has shell 1. A second member of the same shell joins it in one group
    // transition; shell 2 opens another, although the lower group is the same.
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 2}}) {
        SCOPED_TRACE(c.second_shell);
        didevod::test::TempDir temp;
        const auto make_shell_transitions = [&] {
            const merged_edge m = merged_edge_members();
            atrans_module().ittype_level(m.from_3s) = 10;
            atrans_module().ittype_level(m.from_1p) = 10;
            photoiz_xsec_module().ishell_index_level(m.from_3s) = 1;
            photoiz_xsec_module().ishell_index_level(m.from_1p) = c.second_shell;
        };
        ASSERT_TRUE(build_population_model(temp.path(), {}, make_shell_transitions)) << error_message();
        const module_atrans& tr = atrans_module();
        std::int32_t shell_transitions = 0;
        for (std::int32_t t = 1; t <= atomic_module().num_trans; ++t) {
            if (tr.ittype(t) != 10) continue;
            ++shell_transitions;
            EXPECT_EQ(tr.llower(t), carbon_group(2));
            // A shell transition is identified by its lower group and shell alone, so the upper
            // group stays 0.
            EXPECT_EQ(tr.lupper(t), 0);
            EXPECT_GT(photoiz_xsec_module().hvedge(t), 0.0F);
        }
        EXPECT_EQ(shell_transitions, c.expected);
        // Both members of the ordinary edge were turned into shell transitions, so nothing may be
        // left of the normal group transition.
        EXPECT_EQ(group_transition(carbon_group(3), carbon_group(2)), 0);
    }
}

TEST(AtomicCollapse, TinIonsLowerTheArrayShiftByAFractionOfTheLineEnergy)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(build_population_model(temp.path())) << error_message();
    // C VI 2p -> 1s (lower group of stage 6) and the merged stage-5 line.
    const std::int32_t stage6 = group_transition(carbon_group(4), carbon_group(3));
    const std::int32_t stage5 = group_transition(carbon_group(2), carbon_group(1));
    ASSERT_GT(stage6, 0);
    ASSERT_GT(stage5, 0);
    // The shifts are copied before the second collapse, which overwrites uta_lineshift in place.
    const double shift6 = atrans_module().uta_lineshift(stage6);
    const double shift5 = atrans_module().uta_lineshift(stage5);
    atomic_module().izgas(2) = 50;  // the same ions taken as tin
    // Only the transitions are collapsed again; the groups and the transition numbers found above
    // stay the same. The shift is computed anew from the level data, so the expected value starts
    // from the one saved before.
    collapse_transitions();
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const double e = atrans_module().etrans(stage6);
    // The shift drops by 0.4 / 13.1 of the line energy, so a line of energy 131 would be lowered
    // by 4.
    EXPECT_NEAR(atrans_module().uta_lineshift(stage6), shift6 - std::fabs(e) * 0.4F / 13.1F, 1e-9 * e);
    EXPECT_EQ(atrans_module().uta_lineshift(stage5), shift5);  // stage 5 lies outside 6 .. 39
}

}  // namespace

namespace {

// With the 1s2 level raised above the merged 1s2s + 1s2p group, its lines
// run from the lower group to the upper one: the group transition has no
// emission, and the reversed pairs' excitation enters the excitation table
// by detailed balance, P(k) / g_U exp(-E / T_k).
TEST(AtomicCollapse, ReversedPairsEnterByDetailedBalance)
{
    didevod::test::TempDir temp;
    const auto raise_ground = [] { atomic_module().energy_level(atomic_module().lkmin_level(2)) = -500.0; };
    ASSERT_TRUE(build_population_model(temp.path(), {}, raise_ground)) << error_message();
    const module_atomic& a = atomic_module();
    const module_atdata& d = atdata_module();
    const std::int32_t ground = a.map_level_to_group(a.lkmin_level(2));
    const std::int32_t merged = a.map_level_to_group(a.lkmin_level(2) + 1);
    // The raised ground is now the upper group, so the roles in the lookup are exchanged.
    const std::int32_t t = group_transition(ground, merged);
    ASSERT_GT(t, 0);
    // The level lines emit from the merged group towards the ground, against the direction of this
    // group transition, so it gets neither an emission rate nor an oscillator strength.
    EXPECT_EQ(d.spnema(t), 0.0F);
    EXPECT_EQ(atrans_module().oscstr(t), 0.0);
    const double e = atrans_module().etrans(t);
    EXPECT_NEAR(e, -500.0 + 578.65, 1e-9);
    for (std::int32_t k = 1; k <= d.ndatte(2); ++k) {
        // P(k) adds the tabulated rates of the level pairs in their own direction, from members of
        // the merged group to the ground, each weighted by the level it starts from.
        double p = 0.0;
        for (std::int32_t x : levels_of_group(merged))
            for (std::int32_t y : levels_of_group(ground))
                if (const int s = get_transition_index_level(x, y); s > 0) p += a.statwt_level(x) * d.cldexa_level(k, s);
        ASSERT_GT(p, 0.0);
        // The temperature grid is logarithmic: k = 1 gives temin, and each further point
        // multiplies it by 10 to the power dlogte.
        const double temperature = d.temin(2) * std::pow(10.0, (k - 1) * d.dlogte(2));
        // With E = 78.65, a temperature of the same size reduces the rate by exp(-1), about 0.37.
        // The division by the weight of the ground follows from its being the upper group here.
        const double expected = p / a.statwt(ground) * std::exp(-e / temperature);
        EXPECT_NEAR(std::exp(static_cast<double>(d.cldexa(k, t))) / expected, 1.0, 1e-5) << k;
    }
}

}  // namespace

namespace {

// With hot electrons the collision tables are collapsed too: the merged
// line's only member with a collision table (1s2p -> 1s2) keeps its
// threshold, and its table is weighted by g_u / g_U = 3 / 6.
TEST(AtomicCollapse, CollisionTablesAreWeightedByTheUpperLevel)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path())) << error_message();
    // The switch has to be on before the level data is read, because the collision tables are only
    // allocated with hot electrons. build_population_model offers no place to set it between
    // preparing and reading, so its steps are written out here.
    rate_coefs_module().hot_elec_model = 1;
    ASSERT_TRUE(read_level_data_of_all_gases(0)) << error_message();
    setup_group_model_pop();
    // Switched off before the checks, so that a failing assertion below does not leave it on for
    // later tests.
    rate_coefs_module().hot_elec_model = 0;
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    const module_atdata& d = atdata_module();
    const std::int32_t t = group_transition(carbon_group(2), carbon_group(1));
    ASSERT_GT(t, 0);
    const std::int32_t s = carbon_level_transition(3, 1);
    // Makes sure that the member really has a collision table; two zero thresholds would agree
    // without proving anything.
    ASSERT_GT(d.col_xsec_thresh_level(s), 0.0);
    EXPECT_EQ(d.col_xsec_thresh_group_pop(t), d.col_xsec_thresh_level(s));
    for (std::int32_t i = 1; i <= 3; ++i)
        EXPECT_NEAR(d.col_xsec_tab_value_group_pop(i, t), d.col_xsec_tab_value_level(i, s) * 3.0 / 6.0,
                    1e-12 * d.col_xsec_tab_value_level(i, s))
            << i;
}

}  // namespace

namespace {

TEST(AtomicCollapse, MoreGroupsThanTheModelHoldsAreRefused)
{
    didevod::test::TempDir temp;
    // Carbon needs five population groups. Lowering the announced number to four makes the
    // collapse meet a group it has no room for, which must raise an error instead of writing past
    // the range reserved for the gas.
    const auto one_group_short = [] { --atomic_module().nlevlk_group_pop(2); };
    EXPECT_FALSE(build_population_model(temp.path(), {}, one_group_short));
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_EQ(error_message(), "Exception thrown in -collapse_levels-: incompatible level count");
}

}  // namespace
