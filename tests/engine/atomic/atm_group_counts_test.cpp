// Group counts of the selected levels of the atomic-model tables, and the
// slot ranges of the level index table, checked against counts made
// independently from the level lists.

#include "atomic_test_model.h"

#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/atm_tables.h"
#include "engine/atomic/atomic_model_settings.h"
#include "engine/atomic/transition_index.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One level of a gas as the tables hold it after reading.
struct ModelLevel {
    int stage, selected, pop, spec;
};
using Gas = std::vector<ModelLevel>;

// Fills the ATM tables of `gases` as the reader would, with the group
// sections of both models sized to the largest index used.
void store_model(const std::vector<Gas>& gases)
{
    atomic_test::prepare_gases(static_cast<int>(gases.size()));
    atm_file_tables& t = atm_tables();
    auto& atomic = atomic_module();
    for (int g = 1; g <= static_cast<int>(gases.size()); ++g) {
        const Gas& gas = gases[std::size_t(g - 1)];
        int pop_groups = 0, spec_groups = 0;
        for (int l = 1; l <= static_cast<int>(gas.size()); ++l) {
            const ModelLevel& level = gas[std::size_t(l - 1)];
            atomic.ion_index_level(l, g) = static_cast<std::int16_t>(level.stage);
            atomic.level_selection_level(l, g) = static_cast<std::int16_t>(level.selected);
            t.atm_file_sc_index_pop(l, g) = level.pop;
            t.atm_file_sc_index_spec(l, g) = level.spec;
            pop_groups = std::max(pop_groups, level.pop);
            spec_groups = std::max(spec_groups, level.spec);
        }
        t.atm_file_num_levels_level(g) = static_cast<int>(gas.size());
        t.atm_file_num_levels_group_pop(g) = pop_groups;
        t.atm_file_num_levels_group_spec(g) = spec_groups;
        for (int j = 1; j <= spec_groups; ++j) {
            t.atm_file_config_group_spec.assign(j, g, "spec" + std::to_string(j));
            t.atm_file_config_etds.assign(j, g, "spec" + std::to_string(j) + "{x}");
            t.atm_file_split_index_spec(j, g) = 10 * j + g;
        }
        for (int j = 1; j <= pop_groups; ++j) t.atm_file_config_group_pop.assign(j, g, "pop");
    }
}

// Group counts made from the level list alone: groups in order of first
// appearance among the selected levels, with their level counts.
std::vector<int> expected_counts(const Gas& gas, int ModelLevel::*group)
{
    std::vector<int> order;
    std::map<int, int> count;
    for (const ModelLevel& level : gas) {
        if (level.selected <= 0) continue;
        if (count[level.*group]++ == 0) order.push_back(level.*group);
    }
    std::vector<int> counts;
    for (int index : order) counts.push_back(count[index]);
    return counts;
}

std::vector<int> counted(const atm_level_ints& table, const engine_array<std::int32_t, 1>& groups, int g)
{
    std::vector<int> counts;
    for (int a = 1; a <= groups(g); ++a) counts.push_back(table(a, g));
    return counts;
}

class AtomicAtmCollapse : public ::testing::Test {
protected:
    void TearDown() override
    {
        pop_model_kind = 0;
        engine_error_state = engine_error_record{};
    }
};

TEST_F(AtomicAtmCollapse, CountsSelectedLevelsByGroupInOrderOfFirstAppearance)
{
    const std::vector<Gas> gases = {
        // Indices 7, 3, 7, 5 on the selected levels; unselected ones between.
        {{1, 1, 7, 1}, {1, 0, 9, 2}, {1, 1, 3, 2}, {1, -1, 3, 9}, {1, 1, 7, 3}, {1, 1, 5, 3}},
        // No selected level at all.
        {{1, 0, 1, 1}, {2, -1, 2, 2}},
        // All selected levels in one group.
        {{2, 1, 4, 2}, {2, 0, 1, 1}, {3, 1, 4, 1}, {3, 1, 4, 2}},
    };
    pop_model_kind = 1;
    store_model(gases);
    collapse_levels_atm();
    ASSERT_FALSE(engine_error_state.error_flag);

    const atm_file_tables& t = atm_tables();
    const auto& atomic = atomic_module();
    EXPECT_EQ(counted(t.atm_num_levels_in_a_group_pop, atomic.nlevlk_group_pop, 1), (std::vector<int>{2, 1, 1}));
    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        const Gas& gas = gases[std::size_t(g - 1)];
        const auto pop = expected_counts(gas, &ModelLevel::pop);
        const auto spec = expected_counts(gas, &ModelLevel::spec);
        EXPECT_EQ(counted(t.atm_num_levels_in_a_group_pop, atomic.nlevlk_group_pop, g), pop);
        EXPECT_EQ(counted(t.atm_num_levels_in_a_group_spec, atomic.nlevlk_group_spec, g), spec);
        // Rows beyond the groups found stay at their initial 0.
        EXPECT_EQ(t.atm_num_levels_in_a_group_pop(static_cast<int>(pop.size()) + 1, g), 0);
        EXPECT_EQ(t.atm_num_levels_in_a_group_spec(static_cast<int>(spec.size()) + 1, g), 0);
    }
}

TEST_F(AtomicAtmCollapse, PopulationKindZeroMakesThePopulationGroupsTheSpectralOnes)
{
    const std::vector<Gas> gases = {
        {{5, 1, 1, 1}, {5, 1, 2, 2}, {5, 1, 2, 3}, {6, 1, 3, 4}},
        {{1, 1, 1, 2}, {1, 0, 1, 1}, {2, 1, 1, 3}},
    };
    pop_model_kind = 0;
    store_model(gases);
    collapse_levels_atm();
    ASSERT_FALSE(engine_error_state.error_flag);

    const atm_file_tables& t = atm_tables();
    const auto& atomic = atomic_module();
    for (int g = 1; g <= 2; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(atomic.nlevlk_group_pop(g), atomic.nlevlk_group_spec(g));
        EXPECT_EQ(t.atm_file_num_levels_group_pop(g), t.atm_file_num_levels_group_spec(g));
        for (int row = 1; row <= 5; ++row) {
            EXPECT_EQ(t.atm_num_levels_in_a_group_pop(row, g), t.atm_num_levels_in_a_group_spec(row, g));
            EXPECT_EQ(t.atm_file_config_group_pop(row, g), t.atm_file_config_group_spec(row, g));
            EXPECT_EQ(t.atm_file_config_etdp(row, g), t.atm_file_config_etds(row, g));
            EXPECT_EQ(t.atm_file_sc_index_pop(row, g), t.atm_file_sc_index_spec(row, g));
            EXPECT_EQ(t.atm_file_split_index_pop(row, g), t.atm_file_split_index_spec(row, g));
        }
    }
    EXPECT_EQ(atomic.nlevlk_group_pop(1), 4);
    EXPECT_EQ(atomic.nlevlk_group_pop(2), 2);
}

// The selected levels of a gas whose stage 2 has no selected level.
TEST_F(AtomicAtmCollapse, StageWithoutLevelsDoesNotCloseTheStageBelow)
{
    const std::vector<Gas> gases = {
        {{1, 1, 1, 1}, {1, 1, 2, 2}, {2, 0, 3, 3}, {3, 1, 4, 4}, {3, 1, 5, 5}},
        {{1, 1, 1, 1}, {2, 1, 2, 2}, {2, 1, 3, 3}},
    };
    store_model(gases);
    atomic_test::number_selected_levels();
    setup_ltrans_level();
    ASSERT_FALSE(engine_error_state.error_flag);

    auto& atomic = atomic_module();
    ASSERT_EQ(atomic.num_levels_level, 7);
    engine_array<std::int32_t, 1> lastUpper;
    ASSERT_TRUE(lastUpper.allocate("lastUpper", 7));
    find_last_upper_index(atomic.num_levels_level, atomic.num_atomic_species, atomic.kgas_level, atomic.ionstg_level,
                          atomic.igroun_level, atomic.lkmax_level, lastUpper);
    // Gas 1: stage 1 = levels 1-2, stage 3 = levels 3-4. Gas 2: stage 1 =
    // level 5, stage 2 = levels 6-7.
    const std::vector<int> expected = {2, 2, 4, 4, 5, 7, 7};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(lastUpper(i), expected[std::size_t(i - 1)]) << i;

    set_transition_index_level(2, 1, 11);
    set_transition_index_level(4, 3, 12);
    set_transition_index_level(3, 2, 13);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
    EXPECT_EQ(get_transition_index_level(2, 1), 11);
    EXPECT_EQ(get_transition_index_level(4, 3), 12);
    EXPECT_EQ(get_transition_index_level(3, 2), 13);
}

}  // namespace
