// The transition index tables through their entry points: filing and
// finding pairs, clearing, the bound-free capacity and bad indices, which
// must become engine errors instead of ending the process.

#include "engine/atomic/transition_tracker.h"
#include "engine/state/engine_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tables live in the engine and outlast a test, so each test initialises the one it uses. The
// fixture and the slot-capacity test work on this one, and the last two tests name their own.
constexpr int table = TRANSITION_TABLE_LEVELS;
constexpr int bound_bound = 0;
constexpr int bound_free = 1;

void clear_engine_error() { engine_error_state = engine_error_record{}; }

// The result starts at -1, which is neither a filed number nor the 0 of a miss, so an expected 0
// also proves that the routine wrote its answer.
int lookup(int level, int upper, int boundFree)
{
    int result = -1;
    GetTransitionFromTracker(table, level, upper, boundFree, result);
    return result;
}

class AtomicIndexTrackers : public ::testing::Test {
protected:
    // Five entries: 1..3 one ion stage (bound-bound slots up to 3), 4..5 the
    // next one.
    void SetUp() override
    {
        clear_engine_error();
        // Element i - 1 is the last bound-bound upper of entry i. Entry 1 therefore reaches 2 and
        // 3, entry 2 reaches 3, entry 4 reaches 5, and entries 3 and 5 name themselves and so have
        // no bound-bound slot. Bound-free uppers are not held to these limits: 1,4 can be filed
        // that way.
        const std::vector<int> lastUpper = {3, 3, 3, 5, 5};
        InitTransitionTrackers(table, 5, lastUpper);
        ASSERT_FALSE(engine_error_state.error_flag);
    }
    void TearDown() override { clear_engine_error(); }
};

TEST_F(AtomicIndexTrackers, FilesAndFindsPairsByBothEnds)
{
    struct Step {
        const char* what;
        int level, upper, transition, boundFree;
    };
    struct Case {
        const char* name;
        std::vector<Step> adds;
        int level, upper, boundFree, expected;
    };
    // The two kinds treat a repeated pair differently: bound-bound overwrites (7 then 8 gives 8),
    // bound-free keeps what came first (11 then 12 gives 11). An upper below the level is an
    // ordinary miss on lookup, not an index error.
    const std::vector<Case> cases = {
        {"never added, bound-bound", {}, 1, 3, bound_bound, 0},
        {"never added, bound-free", {}, 1, 4, bound_free, 0},
        {"upper not above the tracker", {}, 2, 1, bound_bound, 0},
        {"bound-bound stored", {{"", 1, 3, 7, bound_bound}}, 1, 3, bound_bound, 7},
        {"bound-bound added twice keeps the second",
         {{"", 1, 2, 7, bound_bound}, {"", 1, 2, 8, bound_bound}}, 1, 2, bound_bound, 8},
        {"bound-free added twice finds the first",
         {{"", 2, 4, 11, bound_free}, {"", 2, 4, 12, bound_free}}, 2, 4, bound_free, 11},
        {"bound-free kept apart from bound-bound",
         {{"", 1, 4, 9, bound_free}}, 1, 4, bound_free, 9},
        {"other tracker does not answer", {{"", 1, 3, 7, bound_bound}}, 2, 3, bound_bound, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing drops the pairs but keeps the sizes from SetUp, so a case sees only its own
        // adds and the order of the cases does not matter.
        ClearTransitionTrackers(table);
        for (const Step& s : c.adds)
            EXPECT_EQ(AddTransitionToTracker(table, s.level, s.upper, s.transition, s.boundFree), 0);
        EXPECT_EQ(lookup(c.level, c.upper, c.boundFree), c.expected);
        // A miss is reported by the 0 alone; callers cannot rely on the error flag to notice it.
        EXPECT_FALSE(engine_error_state.error_flag);
    }
}

TEST_F(AtomicIndexTrackers, ClearForgetsEveryPairAndAddingWorksAgain)
{
    AddTransitionToTracker(table, 1, 3, 5, bound_bound);
    AddTransitionToTracker(table, 3, 4, 6, bound_free);
    ClearTransitionTrackers(table);
    EXPECT_EQ(lookup(1, 3, bound_bound), 0);
    EXPECT_EQ(lookup(3, 4, bound_free), 0);

    // Entry 3 has no bound-bound slots, yet it takes a bound-free pair, and the cleared table
    // needs no new initialisation first.
    EXPECT_EQ(AddTransitionToTracker(table, 3, 5, 2, bound_free), 0);
    EXPECT_EQ(lookup(3, 5, bound_free), 2);
    EXPECT_EQ(TransitionTrackerCount(table), 5);
}

TEST_F(AtomicIndexTrackers, InitialisingAgainDiscardsEveryPair)
{
    AddTransitionToTracker(table, 1, 2, 5, bound_bound);
    AddTransitionToTracker(table, 2, 4, 6, bound_free);
    // The table shrinks from five entries to three, and entry 1 now ends at 2 where it ended at 3
    // before.
    const std::vector<int> lastUpper = {2, 2, 3};
    InitTransitionTrackers(table, 3, lastUpper);
    // The pair 1,2 still lies inside the new range, so the 0 means that it was discarded and not
    // that it was refused.
    EXPECT_EQ(lookup(1, 2, bound_bound), 0);
    // Upper 4 is beyond the three entries, but a bound-free upper is not checked against the table
    // size, so this is a miss without an error.
    EXPECT_EQ(lookup(2, 4, bound_free), 0);
    EXPECT_FALSE(engine_error_state.error_flag);
    // The new sizes hold: entry 1 now reaches only entry 2.
    EXPECT_EQ(AddTransitionToTracker(table, 1, 3, 1, bound_bound), 1);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Index out of range in Array1D.");
}

TEST_F(AtomicIndexTrackers, BadIndexRaisesEngineErrorAndStoresNothing)
{
    struct Case {
        const char* name;
        bool add;
        int level, upper, boundFree;
    };
    // The limits follow from the fixture's bounds: entry 1 ends at 3, so 4 is the first upper
    // refused, and entry 3 ends at itself, so even 4 is too far. The level is checked for both
    // kinds, the upper only for bound-bound.
    const std::vector<Case> cases = {
        {"add to level 0", true, 0, 2, bound_bound},
        {"add to level beyond the table", true, 6, 7, bound_free},
        {"add bound-bound upper equal to the tracker", true, 2, 2, bound_bound},
        {"add bound-bound upper beyond the stage", true, 1, 4, bound_bound},
        {"add bound-bound to an entry without slots", true, 3, 4, bound_bound},
        {"look up level beyond the table", false, 6, 7, bound_bound},
        {"look up bound-bound upper beyond the stage", false, 1, 5, bound_bound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag stays set once raised, so without this a case that raised nothing would pass on
        // the error of the one before.
        clear_engine_error();
        if (c.add) {
            EXPECT_EQ(AddTransitionToTracker(table, c.level, c.upper, 99, c.boundFree), 1);
        } else {
            EXPECT_EQ(lookup(c.level, c.upper, c.boundFree), 0);
        }
        EXPECT_TRUE(engine_error_state.error_flag);
        EXPECT_EQ(engine_error_state.error_code, 9999);
        EXPECT_EQ(engine_error_state.trimmed_message(), "Index out of range in Array1D.");
    }
    clear_engine_error();
    // These ten pairs are looked up as bound-free because the same sweep as bound-bound would
    // itself raise an error, for example at 1,5.
    for (int level = 1; level <= 5; ++level)
        for (int upper = level + 1; upper <= 5; ++upper) {
            EXPECT_EQ(lookup(level, upper, bound_free), 0);
        }
}

TEST(AtomicIndexCapacity, BoundFreeSlotsHoldExactly1700Pairs)
{
    clear_engine_error();
    // A single entry that ends at itself leaves no bound-bound slots, so only the bound-free
    // capacity is exercised.
    const std::vector<int> lastUpper = {1};
    InitTransitionTrackers(table, 1, lastUpper);
    // Uppers run from 2 upwards and each number is ten times k, so upper 4 holds 30 and a mix-up
    // of slots would show.
    for (int k = 1; k <= MAX_NUM_BF_TRANSITIONS_PER_LEVEL; ++k)
        ASSERT_EQ(AddTransitionToTracker(table, 1, 1 + k, 10 * k, bound_free), 0) << k;
    EXPECT_FALSE(engine_error_state.error_flag);

    // Upper 5000 has not been filed before, so it needs a slot of its own when all are taken.
    EXPECT_EQ(AddTransitionToTracker(table, 1, 5000, 1, bound_free), 1);
    EXPECT_TRUE(engine_error_state.error_flag);
    EXPECT_EQ(engine_error_state.error_code, 9999);
    EXPECT_EQ(engine_error_state.trimmed_message(),
              "FATAL ERROR OCCURRED IN TransitionTracker::AddTransitionForLevel:  "
              "m_bfTransitionCount >= MAX_NUM_BF_TRANSITIONS_PER_LEVEL.");
    // The error also goes to the message buffer, which clear_engine_error does not touch; it has
    // to be reset separately below.
    EXPECT_EQ(engine_message_buffer.code, 9999);
    EXPECT_EQ(engine_message_buffer.terminated_text(), engine_error_state.trimmed_message());
    clear_engine_error();
    reset_engine_message_buffer();
    // The refused add must leave the full table as it was, with every earlier pair still found.
    for (int k = 1; k <= MAX_NUM_BF_TRANSITIONS_PER_LEVEL; ++k)
        ASSERT_EQ(lookup(1, 1 + k, bound_free), 10 * k) << k;
    EXPECT_EQ(lookup(1, 5000, bound_free), 0);
}

// One ion stage of 30000 entries: every entry may reach every later one, so
// the table must not take room for all pairs that could be filed. The
// lines of a ladder, the widest pair of the stage and ionisations out of it
// are filed and found, the stage's end still bounds the bound-bound range,
// and a clear forgets them all.
TEST(AtomicIndexCapacity, StageOfManyEntriesKeepsOnlyThePairsFiled)
{
    clear_engine_error();
    constexpr int entries = 30000;
    // With every entry ending at 30000 there are 30000 * 29999 / 2 = 449985000 possible
    // bound-bound pairs, while this test files 30000 of them.
    InitTransitionTrackers(TRANSITION_TABLE_SPEC, entries, std::vector<int>(entries, entries));
    ASSERT_FALSE(engine_error_state.error_flag) << engine_error_state.trimmed_message();

    const auto add = [](int level, int upper, int transition, int boundFree) {
        return AddTransitionToTracker(TRANSITION_TABLE_SPEC, level, upper, transition, boundFree);
    };
    const auto find = [](int level, int upper, int boundFree) {
        int result = -1;
        GetTransitionFromTracker(TRANSITION_TABLE_SPEC, level, upper, boundFree, result);
        return result;
    };
    // The numbers do not overlap: rungs take 1 to 29999, the widest pair 30000 and the ionisations
    // 60001 to 90000, so a wrong answer tells which pair it came from.
    for (int l = 1; l < entries; ++l) ASSERT_EQ(add(l, l + 1, l, bound_bound), 0) << l;
    ASSERT_EQ(add(1, entries, entries, bound_bound), 0);
    for (int l = 1; l <= entries; ++l) ASSERT_EQ(add(l, entries + 1, 2 * entries + l, bound_free), 0) << l;

    struct Case {
        const char* name;
        int level, upper, boundFree, expected;
    };
    const std::vector<Case> cases = {
        {"first rung", 1, 2, bound_bound, 1},
        {"last rung", entries - 1, entries, bound_bound, entries - 1},
        {"widest pair of the stage", 1, entries, bound_bound, entries},
        {"pair never filed", 2, entries, bound_bound, 0},
        {"ionisation of the first entry", 1, entries + 1, bound_free, 2 * entries + 1},
        {"ionisation of the last entry", entries, entries + 1, bound_free, 3 * entries},
        {"ionisation to an upper never filed", entries, entries + 2, bound_free, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(c.level, c.upper, c.boundFree), c.expected);
    }
    EXPECT_FALSE(engine_error_state.error_flag);

    // Upper 30001 is one past the stage. The same ends were accepted above as bound-free, so the
    // refusal depends on the kind of transition.
    EXPECT_EQ(add(entries - 1, entries + 1, 7, bound_bound), 1);
    EXPECT_EQ(engine_error_state.trimmed_message(), "Index out of range in Array1D.");
    clear_engine_error();

    ClearTransitionTrackers(TRANSITION_TABLE_SPEC);
    for (const Case& c : cases) EXPECT_EQ(find(c.level, c.upper, c.boundFree), 0) << c.name;
    EXPECT_EQ(TransitionTrackerCount(TRANSITION_TABLE_SPEC), entries);
    EXPECT_FALSE(engine_error_state.error_flag);
}

TEST(AtomicIndexCapacity, EmptyOrRefusedTableAnswersEveryAccessWithAnError)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> lastUpper;
        const char* init_error;
    };
    // A count of 0 is a valid, empty table and raises nothing, whereas a negative count or a list
    // shorter than the count is refused at initialisation.
    const std::vector<Case> cases = {
        {"count 0", 0, {}, ""},
        {"negative count", -3, {}, "Exception thrown in InitTransitionTrackers:  Bad number of trackers."},
        {"fewer bounds than trackers", 2, {2}, "Exception thrown in InitTransitionTrackers:  Bad number of trackers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_engine_error();
        InitTransitionTrackers(TRANSITION_TABLE_POP, c.count, c.lastUpper);
        EXPECT_EQ(engine_error_state.trimmed_message(), c.init_error);
        // The initialisation error has to go first, or it could stand in for the one expected from
        // the add.
        clear_engine_error();
        // Level 1 is the lowest valid index, so its failure shows that the table has no entry at
        // all.
        EXPECT_EQ(AddTransitionToTracker(TRANSITION_TABLE_POP, 1, 2, 1, bound_free), 1);
        EXPECT_EQ(engine_error_state.error_code, 9999);
    }
    clear_engine_error();
}

}  // namespace
