// The engine's routines on the transition index tables: levels of the
// carbon model through table 0, groups of the active model through tables
// 1 and 2.

#include "atomic_test_model.h"

#include "engine/atomic/atm_file_reader.h"
#include "engine/atomic/atm_group_counts.h"
#include "engine/atomic/transition_index.h"
#include "engine/atomic/transition_tracker.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AtomicIndexLevels : public ::testing::Test {
protected:
    // Two gases with the carbon model each: levels 1-6 and 7-12.
    void SetUp() override
    {
        atomic_test::prepare_gases(2);
        const auto lines = atomic_test::read_lines(atomic_test::fixture("c5.atm"));
        for (int g = 1; g <= 2; ++g) {
            atomic_test::install_model(tmp_.path(), lines, g);
            read_atomic_model_file(g);
        }
        atomic_test::number_selected_levels();
        setup_ltrans_level();
        ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();
        ASSERT_EQ(atomic_module().num_levels_level, 12);
    }
    void TearDown() override { engine_error_state = engine_error_record{}; }

    didevod::test::TempDir tmp_;
};

TEST_F(AtomicIndexLevels, EveryPairAddedIsFoundAgainByItsEnds)
{
    // Each gas: C V (levels 1-3), C VI (4-5), C VII (6), so the pairs are
    // bound-bound inside a stage and bound-free across stages.
    std::vector<std::pair<int, int>> pairs;
    for (int g = 0; g < 2; ++g)
        for (int l = 1; l <= 6; ++l)
            for (int u = l + 1; u <= 6; ++u) pairs.emplace_back(u + 6 * g, l + 6 * g);
    int number = 0;
    for (const auto& [u, l] : pairs) set_transition_index_level(u, l, ++number);
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();

    number = 0;
    for (const auto& [u, l] : pairs) EXPECT_EQ(get_transition_index_level(u, l), ++number) << u << "," << l;
    // Ends in different gases are never joined, whatever the tables hold.
    EXPECT_EQ(get_transition_index_level(7, 1), 0);
    EXPECT_EQ(get_transition_index_level(12, 6), 0);
    EXPECT_FALSE(engine_error_state.error_flag);

    clear_transition_index_level();
    for (const auto& [u, l] : pairs) EXPECT_EQ(get_transition_index_level(u, l), 0);
}

TEST_F(AtomicIndexLevels, LevelOutsideTheModelIsAnEngineError)
{
    set_transition_index_level(13, 1, 1);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Index out of range in Array1D.");
    engine_error_state = engine_error_record{};
    EXPECT_EQ(get_transition_index_level(2, 0), 0);
    EXPECT_EQ(engine_error_state.error_code, 9999);
}

// Four groups in each model: gas 1 has two groups of stage 1 and one of
// stage 2, gas 2 one group of stage 1.
void build_group_models()
{
    atomic_test::prepare_gases(2);
    auto& a = atomic_module();
    a.num_levels_group_pop = 4;
    a.num_levels_group_spec = 4;
    alloc_atomic_group_pop_module_atomic();
    alloc_atomic_group_spec_module_atomic();
    const int kgas[] = {1, 1, 1, 2};
    const int stage[] = {1, 1, 2, 1};
    for (int i = 1; i <= 4; ++i) {
        a.kgas_group_pop(i) = a.kgas_group_spec(i) = kgas[i - 1];
        a.ionstg_group_pop(i) = a.ionstg_group_spec(i) = stage[i - 1];
    }
    a.igroun_group_pop(1, 1) = a.igroun_group_spec(1, 1) = 1;
    a.igroun_group_pop(1, 2) = a.igroun_group_spec(1, 2) = 3;
    a.igroun_group_pop(2, 1) = a.igroun_group_spec(2, 1) = 4;
    a.lkmax_group_pop(1) = a.lkmax_group_spec(1) = 3;
    a.lkmax_group_pop(2) = a.lkmax_group_spec(2) = 4;
    setup_ltrans_pop();
    setup_ltrans_spec();
}

int stored_in(int table, int il, int iu, int boundFree)
{
    int result = 0;
    GetTransitionFromTracker(table, il, iu, boundFree, result);
    return result;
}

TEST(AtomicIndexGroups, FilesIntoTheTableOfTheActiveModel)
{
    build_group_models();
    ASSERT_FALSE(engine_error_state.error_flag);

    set_active_atomic_model(0);
    set_transition_index(2, 1, 5);
    set_transition_index(3, 1, 8);
    EXPECT_EQ(stored_in(TRANSITION_TABLE_POP, 1, 2, 0), 5);
    EXPECT_EQ(stored_in(TRANSITION_TABLE_POP, 1, 3, 1), 8);
    EXPECT_EQ(stored_in(TRANSITION_TABLE_SPEC, 1, 2, 0), 0);

    set_active_atomic_model(1);
    set_transition_index(2, 1, 6);
    EXPECT_EQ(stored_in(TRANSITION_TABLE_SPEC, 1, 2, 0), 6);
    EXPECT_EQ(get_transition_index(2, 1), 6);
    EXPECT_EQ(get_transition_index(3, 1), 0);
    EXPECT_EQ(get_transition_index(4, 1), 0);  // different gases
    EXPECT_EQ(stored_in(TRANSITION_TABLE_POP, 1, 2, 0), 5);

    clear_transition_index();
    EXPECT_EQ(get_transition_index(2, 1), 0);
    EXPECT_EQ(stored_in(TRANSITION_TABLE_POP, 1, 3, 1), 8);

    set_active_atomic_model(0);
    EXPECT_EQ(get_transition_index(3, 1), 8);
    // A pending engine error makes every answer 0.
    raise_engine_error(1, "earlier failure");
    EXPECT_EQ(get_transition_index(3, 1), 0);
    engine_error_state = engine_error_record{};
}

}  // namespace
