// The map of transition numbers by their two ends: every pair filed is
// found again through growth and heavy collisions, replacing and
// keep-first filing differ only for ends filed twice, and clearing forgets
// everything while the map stays usable.

#include "engine/atomic/transition_pair_map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

struct Pair {
    int lower, upper;
};

// Ends that share a lower index, ends that share an upper index, and ends
// whose packed keys differ only in high bits: all must stay apart.
std::vector<Pair> awkward_pairs()
{
    std::vector<Pair> pairs;
    for (int u = 2; u <= 400; ++u) pairs.push_back({1, u});
    for (int l = 2; l <= 400; ++l) pairs.push_back({l, 401});
    for (int k = 1; k <= 30; ++k) pairs.push_back({1 << k, -(1 << k)});
    return pairs;
}

TEST(AtomicTransitionPairMap, EveryPairFiledIsFoundThroughGrowth)
{
    TransitionPairMap map;
    const std::vector<Pair> pairs = awkward_pairs();
    EXPECT_EQ(map.Find(1, 2), 0);
    for (std::size_t i = 0; i < pairs.size(); ++i)
        map.Replace(pairs[i].lower, pairs[i].upper, static_cast<int>(i) + 1);
    ASSERT_EQ(map.Count(), pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(map.Find(pairs[i].lower, pairs[i].upper), static_cast<int>(i) + 1)
            << pairs[i].lower << "," << pairs[i].upper;
    // Swapped ends and neighbours of filed pairs were never filed.
    EXPECT_EQ(map.Find(2, 1), 0);
    EXPECT_EQ(map.Find(1, 401), 0);
    EXPECT_EQ(map.Find(401, 401), 0);
}

TEST(AtomicTransitionPairMap, FilingTheSameEndsAgain)
{
    struct Case {
        const char* name;
        bool keep_first;
        int expected;
    };
    const std::vector<Case> cases = {{"replace keeps the last", false, 3}, {"keep-first keeps the first", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransitionPairMap map;
        for (int transition = 1; transition <= 3; ++transition) {
            if (c.keep_first) {
                map.KeepFirst(7, 9, transition);
            } else {
                map.Replace(7, 9, transition);
            }
        }
        EXPECT_EQ(map.Find(7, 9), c.expected);
        EXPECT_EQ(map.Count(), 1U);
    }
}

TEST(AtomicTransitionPairMap, LowerEndBelowOneIsRefusedNotLost)
{
    TransitionPairMap map;
    for (const int lower : {0, -4}) {
        EXPECT_THROW(map.Replace(lower, 2, 1), std::invalid_argument) << lower;
        EXPECT_THROW(map.KeepFirst(lower, 2, 1), std::invalid_argument) << lower;
    }
    EXPECT_EQ(map.Count(), 0U);
}

TEST(AtomicTransitionPairMap, ClearAndReleaseForgetEveryPair)
{
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "clear");
        TransitionPairMap map;
        const std::vector<Pair> pairs = awkward_pairs();
        for (const Pair& p : pairs) map.Replace(p.lower, p.upper, 5);
        release ? map.Release() : map.Clear();
        EXPECT_EQ(map.Count(), 0U);
        for (const Pair& p : pairs) ASSERT_EQ(map.Find(p.lower, p.upper), 0) << p.lower << "," << p.upper;
        map.KeepFirst(3, 4, 8);
        EXPECT_EQ(map.Find(3, 4), 8);
        EXPECT_EQ(map.Find(1, 2), 0);
    }
}

}  // namespace
