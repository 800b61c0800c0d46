/*
 * Runs read_atomic_data on small model and data files copied into a temporary library, and checks
 * what it leaves in the global modules. A test first prepares the gases, which reads the model
 * files and numbers the levels, then calls load, then looks at the counts, the tables kept or
 * freed, the number of reading passes and the error record. The failure tests skip a preparation
 * step or change the carbon data file between two passes. Since the modules outlive each test,
 * tables that an earlier load may have left are released before their absence is checked.
 */
#include "atomic_load_support.h"

#include "engine/atomic/atm_tables.h"
#include "engine/atomic/collision_xsec_reader.h"
#include "engine/atomic/load_atomic_data.h"
#include "engine/state/module_atdata.h"
#include "engine/state/module_photoiz_xsec.h"
#include "engine/state/module_plasma.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using atomic_load_test::error_message;

// counts() and full_model both fill this by position, so a change in the order of the fields must
// be made in all three places.
struct loaded_counts {
    std::int32_t levels, level_transitions, implicit, groups_pop, groups_spec, transitions_pop, transitions_spec;
};

// Takes a snapshot of the module scalars, so that one call can compare a whole load with its
// expected result.
loaded_counts counts()
{
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    return {a.num_levels_level,    tr.num_trans_level,     tr.num_trans_impl,      a.num_levels_group_pop,
            a.num_levels_group_spec, tr.num_trans_group_pop, tr.num_trans_group_spec};
}

// Compares field by field with non-fatal checks, so a failing load reports each count that is off
// and not just the first.
void expect_counts(const loaded_counts& c, const loaded_counts& expected)
{
    EXPECT_EQ(c.levels, expected.levels);
    EXPECT_EQ(c.level_transitions, expected.level_transitions);
    EXPECT_EQ(c.implicit, expected.implicit);
    EXPECT_EQ(c.groups_pop, expected.groups_pop);
    EXPECT_EQ(c.groups_spec, expected.groups_spec);
    EXPECT_EQ(c.transitions_pop, expected.transitions_pop);
    EXPECT_EQ(c.transitions_spec, expected.transitions_spec);
}

// Hydrogen 4 levels, 6 transitions; carbon 6 levels, 9 transitions, whose
// population model merges 1s2s and 1s2p.
constexpr loaded_counts full_model{10, 15, 0, 9, 10, 12, 15};

void load(std::int32_t count_first = 0) { read_atomic_data(count_first); }

// Merging two carbon levels costs the population model one group (9 against 10) and three
// transitions (12 against 15). The spectral model keeps them all.
TEST(AtomicLoad, LoadsBothGasesWithTheirModelCounts)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path())) << error_message();
    load();
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    expect_counts(counts(), full_model);
    // One pass is enough when the counts in the model files agree with the data files.
    EXPECT_EQ(atomic_load_reading_passes(), 1);
    // Counts equal the sums of the groups of each gas.
    const module_atomic& a = atomic_module();
    // 4 hydrogen groups and 5 of carbon give 9 here; the spectral model has 4 + 6 = 10.
    EXPECT_EQ(a.nlevlk_group_pop(1) + a.nlevlk_group_pop(2), a.num_levels_group_pop);
    EXPECT_EQ(a.nlevlk_group_spec(1) + a.nlevlk_group_spec(2), a.num_levels_group_spec);
    // The per-level tables are gone, the group tables stay; the spectral
    // model is the active one.
    EXPECT_FALSE(atrans_module().ittype_level.allocated());
    EXPECT_FALSE(atdata_module().rdreca_level.allocated());
    EXPECT_FALSE(photoiz_xsec_module().hvedge_level.allocated());
    EXPECT_FALSE(atm_tables().atm_file_sc_index_pop.allocated());
    EXPECT_FALSE(a.level_selection_level.allocated());
    EXPECT_TRUE(atrans_module().ittype_group_pop.allocated());
    EXPECT_TRUE(atrans_module().ittype_group_spec.allocated());
    // Tests identity, not value: num_trans_level is 15 as well, so comparing numbers could not
    // tell which count num_trans refers to.
    EXPECT_TRUE(a.num_trans.is_associated_with(atrans_module().num_trans_group_spec));
    // Both data files have a collision grid of 3 points and no proton grid.
    EXPECT_EQ(collision_grids().col_xsec_normalized_grid.extent(1), 3);
    // One column for each of the two gases.
    EXPECT_EQ(collision_grids().col_xsec_normalized_grid.extent(2), 2);
    EXPECT_FALSE(collision_grids().col_xsec_proton_grid.allocated());
    EXPECT_TRUE(atrans_module().etrans.is_associated_with(atrans_module().etrans_group_spec));
}

// The first pass finds more transitions than the carbon model file states, so a second pass reads
// again with the corrected count. The result must equal that of a load whose counts were right
// from the start.
TEST(AtomicLoad, RecountsFromTheDataFilesWhenAModelCountIsShort)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path(), {"c5_count8.atm", "atomic_load", 1}))
        << error_message();
    load();
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(atomic_load_reading_passes(), 2);
    expect_counts(counts(), full_model);
}

// The carbon data file edited between the two reading passes.
std::filesystem::path edited_file;
// The hook receives nothing but the pass number, so the path and the new contents reach it through
// these two variables.
std::vector<std::string> edited_lines;

// Acts on pass 2 alone: pass 1 has then counted the unedited file, and its count no longer fits
// what pass 2 reads.
void replace_carbon_file(std::int32_t reading_pass)
{
    if (reading_pass == 2) atomic_test::write_lines(edited_file, edited_lines);
}

// Drops each line that starts with the pair, in whatever table it stands. The blank that ends a
// prefix such as "5 4 " keeps it from matching a longer second number.
std::vector<std::string> carbon_lines_without(std::string_view pair_prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : atomic_test::read_lines(atomic_load_test::data("atomic_data", "c14.dat")))
        if (line.rfind(pair_prefix, 0) != 0) lines.push_back(line);
    return lines;
}

// c14 with a further bound-free pair (5, 1), of the C VI 2p level to the
// C V ground, after the last group of the bound-free table.
std::vector<std::string> carbon_lines_with_extra_pair()
{
    std::vector<std::string> lines;
    const std::vector<std::string> original = atomic_test::read_lines(atomic_load_test::data("atomic_data", "c14.dat"));
    for (std::size_t i = 0; i < original.size(); ++i) {
        lines.push_back(original[i]);
        // True on the last line of a run that starts with "6 5 ". The size test comes before the
        // look at the next line, which does not exist at the end of the file.
        const bool last_of_pair = original[i].rfind("6 5 ", 0) == 0 &&
                                  (i + 1 == original.size() || original[i + 1].rfind("6 5 ", 0) != 0);
        if (!last_of_pair) continue;
        // The new pair gets four lines of three values, each line repeating the pair at its start.
        for (const char* values : {"1.0E-15 1.0E-11 1.0E-10", "1.0E-31 1.0E-31 1.0E-32", "1.0E-12 1.0E-13 1.0E-13",
                                   "0.0 0.0 0.0"})
            lines.push_back(std::string("5 1 ") + values);
    }
    return lines;
}

// A file that shrinks is noticed by read_atomic_data, one that grows already by
// read_atomic_data_file, so the message names a different routine in each case.
TEST(AtomicLoad, CountsThatDisagreeTwiceAreAnError)
{
    struct Case {
        const char* name;
        std::vector<std::string> second_file;
        const char* routine;
    };
    const std::vector<Case> cases = {
        {"file shrinks", carbon_lines_without("5 4 "), "-read_atomic_data-."},
        {"file grows", carbon_lines_with_extra_pair(), "-read_atomic_data_file-."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        didevod::test::TempDir temp;
        // The model with the short count is needed here: with matching counts the load ends after
        // one pass and the hook would never see pass 2.
        ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path(), {"c5_count8.atm", "atomic_load", 1}))
            << error_message();
        edited_file = atomic_load_test::carbon_data(temp.path());
        edited_lines = c.second_file;
        set_atomic_load_pass_hook(replace_carbon_file);
        load();
        // Removed before the first ASSERT, because a failing ASSERT leaves the test at once and
        // the hook would stay set for later loads.
        set_atomic_load_pass_hook(nullptr);
        ASSERT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(error_message(), std::string(" Exception thrown in ") + c.routine + "  Incompatible transition count");
    }
}

// Population model 0 makes prepare_two_gases set use_rad_trans_only. Carbon then loses one of its
// 9 transitions, and the cldexa tables are not allocated.
TEST(AtomicLoad, RadiativeOnlyRunKeepsOnlyRadiativeTransitions)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path(), {"c5.atm", "atomic", 0})) << error_message();
    atdata_module().cldexa_group_pop.release();  // left by an earlier load
    atdata_module().cldexa_group_spec.release();
    load();
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(atrans_module().num_trans_level, 6 + 8);
    EXPECT_FALSE(atdata_module().cldexa_group_pop.allocated());
    EXPECT_FALSE(atdata_module().cldexa_group_spec.allocated());
    // Carbon's 1s2s - 1s2p pair has rate tables but no radiative record.
    const module_atomic& a = atomic_module();
    const module_atrans& tr = atrans_module();
    // Carbon's first spectral group is 5, so 1s2s is group 6 and 1s2p is group 7.
    const std::int32_t first = a.lkmin_group_spec(2);
    for (std::int32_t t = 1; t <= tr.num_trans_group_spec; ++t)
        EXPECT_FALSE(tr.lupper_group_spec(t) == first + 2 && tr.llower_group_spec(t) == first + 1) << t;
}

TEST(AtomicLoad, OldModelFormatKeepsEveryTransitionOfARadiativeOnlyRun)
{
    didevod::test::TempDir temp;
    ASSERT_TRUE(atomic_load_test::prepare_two_gases(temp.path(), {"c2.atm", "atomic", 0})) << error_message();
    load();
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // prepare_two_gases had set this flag. It ends up false for this model, so all 6 + 9
    // transitions stay and the cldexa table is allocated.
    EXPECT_FALSE(use_rad_trans_only);
    EXPECT_EQ(atrans_module().num_trans_level, 15);
    EXPECT_TRUE(atdata_module().cldexa_group_pop.allocated());
}

TEST(AtomicLoad, NoGasesReadsAndAllocatesNothing)
{
    atomic_test::prepare_gases(0);
    // An earlier test may have left these allocated, which would make the checks below fail
    // whatever this load does.
    atrans_module().ittype_level.release();
    photoiz_xsec_module().pix_normalized_grid.release();
    load();
    EXPECT_FALSE(engine_error_state.error_flag);
    EXPECT_EQ(atomic_load_reading_passes(), 0);
    EXPECT_FALSE(atrans_module().ittype_level.allocated());
    EXPECT_FALSE(photoiz_xsec_module().pix_normalized_grid.allocated());
}

TEST(AtomicLoad, OpaqueEmittersAreRefusedUntilTheirReaderExists)
{
    atomic_test::prepare_gases(1);
    plasma_module().num_opaque_emitters = 1;
    read_opaque_emitter_tables();
    // Reset before the ASSERT, since leaving the test there would pass the emitter count on to
    // later tests.
    plasma_module().num_opaque_emitters = 0;
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 1);
    EXPECT_NE(error_message().find("opaque-emitter tables are not supported yet"), std::string::npos);
}

}  // namespace

namespace {

// Releasing the format table gives the state of a run that never read its model files, even if an
// earlier test did. With 0 passes counted, the refusal comes before any data file is read.
TEST(AtomicLoad, GasesWhoseModelFilesWereNotReadAreRefused)
{
    atomic_test::prepare_gases(1);
    atm_tables().atm_file_format.release();
    load();
    ASSERT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(atomic_load_reading_passes(), 0);
}

}  // namespace

namespace {

// Carbon with radiative exit channels: three implicit transitions from the
// ground into the "im1" level, which is a group of its own.
bool prepare_exit_channel_gas(const std::filesystem::path& root, std::int32_t implicit_option)
{
    // This must come first: it clears the error record and allocates the file name array that
    // install writes to. The levels can be numbered only after the model file has been read.
    atomic_test::prepare_gases(1);
    atomic_module().atomnm(1) = 6.0;
    atomic_module().atomwt(1) = 12.011;
    atomic_load_test::install(atomic_load_test::data("atomic_load", "x8.atm"), root / "lib" / "Z06_C" / "atm" / "x8.atm",
                              atomic_load_test::data("atomic_data", "x8.dat"), atomic_load_test::carbon_data(root), 1);
    nonlocal_calc_flag = 0;
    pop_model_kind = 1;
    use_rad_trans_only = false;
    rate_coefs_module().hot_elec_model = 0;
    components_module().implicit_trans_option = implicit_option;
    atrans_module().num_lw_mod = 0;
    read_atomic_model_file(1);
    if (engine_error_state.error_flag) return false;
    atomic_test::number_selected_levels();
    setup_ltrans_level();
    return !engine_error_state.error_flag;
}

// With option 0 the three transitions are dropped, llower_impl stays unallocated, use_exit_chan
// has size 0 and the loop over them does not run.
TEST(AtomicLoad, ImplicitTransitionsAreKeptOnlyWhenTheRunAsksForThem)
{
    struct Case {
        std::int32_t option;
        std::int32_t implicit;
    };
    for (const Case& c : std::vector<Case>{{1, 3}, {0, 0}}) {
        SCOPED_TRACE(c.option);
        didevod::test::TempDir temp;
        ASSERT_TRUE(prepare_exit_channel_gas(temp.path(), c.option)) << error_message();
        load();
        ASSERT_FALSE(engine_error_state.error_flag) << error_message();
        const module_atrans& tr = atrans_module();
        EXPECT_EQ(tr.num_trans_impl, c.implicit);
        EXPECT_EQ(tr.llower_impl.allocated(), c.implicit > 0);
        EXPECT_EQ(tr.use_exit_chan.size(), c.implicit);
        for (std::int32_t i = 1; i <= c.implicit; ++i) {
            // Both ends are single-level groups: the spectral model keeps
            // the exit channel; the population model drops it.
            EXPECT_EQ(tr.use_exit_chan_spec(i), 1) << i;
            EXPECT_EQ(tr.use_exit_chan_pop(i), 0) << i;
            EXPECT_GT(tr.widdop_impl_group_spec(i), 0.0F) << i;
        }
    }
}

}  // namespace
