/*
 * Checks how set_transition_ranges gives each species the first and last transition whose lower
 * level belongs to it. A case loads a small population model into the engine's shared modules,
 * runs the routine once, then compares both range arrays and the engine error. The routine accepts
 * transitions only when their species start at 1 and rise without gaps or returns. Driver state is
 * reset before each load because the modules and the error record outlive a test.
 */
#include "engine/driver/atomic_data_phase.h"

#include "engine/runtime/run_state.h"
#include "engine/state/active_atomic_model.h"
#include "engine/state/engine_error.h"
#include "engine/state/module_atomic.h"
#include "engine/state/module_atrans.h"
#include "tests/engine/driver/driver_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace didevod::test {
namespace {

// A population model whose transitions have lower levels of the given
// species (one level per transition, level t belonging to species(t)).
void load_model_with_lower_species(std::int32_t num_species, const std::vector<std::int32_t>& species)
{
    module_atomic& atomic = atomic_module();
    module_atrans& atrans = atrans_module();
    const auto count = static_cast<std::int32_t>(species.size());
    // The allocation routines take no arguments and size the arrays from these counts, so the
    // counts must be set first.
    atomic.num_atomic_species = num_species;
    atomic.num_levels_group_pop = count;
    atomic.max_levels_in_a_group = 1;
    atrans.num_trans_group_pop = count;
    alloc_initial_module_atomic();
    alloc_atomic_group_pop_module_atomic();
    alloc_initial_module_atrans();
    alloc_trans_group_pop_module_atrans();
    // The unsuffixed arrays below belong to the active model, so the population model must be
    // selected before they are filled.
    set_active_atomic_model(0);
    for (std::int32_t t = 1; t <= count; ++t) {
        atomic.kgas(t) = species[static_cast<std::size_t>(t - 1)];
        atrans.llower(t) = t;
    }
    for (std::int32_t g = 1; g <= num_species; ++g) {
        // Transition numbers start at 1, so -7 can only survive where the routine wrote nothing.
        atrans.mintrn(g) = -7;
        atrans.maxtrn(g) = -7;
    }
}

struct ranges_case {
    const char* name;
    std::int32_t num_species;
    std::vector<std::int32_t> lower_species;
    std::vector<std::int32_t> mintrn;  // expected; -7 everywhere when unchanged
    std::vector<std::int32_t> maxtrn;
    const char* message_end;            // nullptr: no error
};

class TransitionRanges : public ::testing::TestWithParam<ranges_case> {
protected:
    void SetUp() override { reset_driver_state(); }
};

TEST_P(TransitionRanges, FollowTheSpeciesOfTheLowerLevels)
{
    const ranges_case& c = GetParam();
    load_model_with_lower_species(c.num_species, c.lower_species);
    set_transition_ranges();
    if (c.message_end == nullptr) {
        EXPECT_FALSE(engine_error_state.error_flag);
    } else {
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 1);
        const std::string_view message = engine_error_state.trimmed_message();
        EXPECT_TRUE(message.starts_with(" Exception thrown in -input_hydro_and_atomic_data-: ")) << message;
        EXPECT_TRUE(message.ends_with(c.message_end)) << message;
    }
    // The ranges are compared after an error too: a refused model must leave both arrays
    // untouched, including species whose transitions were in order.
    EXPECT_EQ(values_of(atrans_module().mintrn), c.mintrn);
    EXPECT_EQ(values_of(atrans_module().maxtrn), c.maxtrn);
}

// This ending covers a broken order or a species outside 1 to the count; the other covers species
// in good order that stop short of the count, such as 1, 2 when three are declared.
constexpr const char* problem = "  Problem setting up min/max transition indices for each gas.";
constexpr const char* inconsistent = "  Inconsistent value for <num_atomic_species>";

// In the grouped case transitions 1-2 belong to species 1, 3-4 to species 2 and 5 to species 3,
// which gives minima 1, 3, 5 and maxima 2, 4, 5. A model without transitions is accepted and its
// ranges stay unset, although no species was found.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionRanges,
    ::testing::Values(
        ranges_case{"grouped", 3, {1, 1, 2, 2, 3}, {1, 3, 5}, {2, 4, 5}, nullptr},
        ranges_case{"one_each", 2, {1, 2}, {1, 2}, {1, 2}, nullptr},
        ranges_case{"starts_with_two", 2, {2, 2}, {-7, -7}, {-7, -7}, problem},
        ranges_case{"skips_a_species", 3, {1, 3}, {-7, -7, -7}, {-7, -7, -7}, problem},
        ranges_case{"returns_to_earlier", 2, {1, 2, 1}, {-7, -7}, {-7, -7}, problem},
        ranges_case{"species_beyond_the_count", 1, {1, 2}, {-7}, {-7}, problem},
        ranges_case{"species_zero", 1, {0}, {-7}, {-7}, problem},
        ranges_case{"two_of_three_have_transitions", 3, {1, 2}, {-7, -7, -7}, {-7, -7, -7}, inconsistent},
        ranges_case{"no_transitions", 2, {}, {-7, -7}, {-7, -7}, nullptr}),
    [](const ::testing::TestParamInfo<ranges_case>& info) { return std::string(info.param.name); });

TEST(TransitionRanges, ALowerLevelOutsideTheModelIsRefusedWithoutWriting)
{
    // A plain TEST does not run the fixture's SetUp, so the reset is done here.
    reset_driver_state();
    load_model_with_lower_species(1, {1, 1});
    atrans_module().llower(2) = 3;  // the model has two levels
    set_transition_ranges();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_TRUE(engine_error_state.trimmed_message().ends_with(problem));
    // Transition 1 is valid and would start the range of species 1 at 1, so -7 shows that nothing
    // is stored before the bad level is met.
    EXPECT_EQ(atrans_module().mintrn(1), -7);
}

}  // namespace
}  // namespace didevod::test
