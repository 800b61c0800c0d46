/*
 * Tests how one item is picked from the hit records OpenGL's selection mode leaves in a buffer.
 * Each case builds a flat buffer from readable records, passes it with its length and a hit count
 * to RankSelectionHits, and compares the names of the winning record. The first test covers
 * ranking, the second the records at which reading must stop.
 */
#include "plot/selection_hits.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A hit record: its names, with a minimum depth.
struct Record {
    std::vector<unsigned> names;
    unsigned minDepth = 0;
};

// Lays records out as OpenGL does: the number of names, the minimum and maximum depth, then the
// names. Both depths get the same value, so a record takes 3 + names entries.
std::vector<unsigned> Buffer(std::initializer_list<Record> records)
{
    std::vector<unsigned> buffer;
    for (const Record& record : records) {
        buffer.push_back(unsigned(record.names.size()));
        buffer.push_back(record.minDepth);
        buffer.push_back(record.minDepth);
        buffer.insert(buffer.end(), record.names.begin(), record.names.end());
    }
    return buffer;
}

struct RankCase {
    std::string what;
    std::vector<unsigned> buffer;
    // Kept apart from the buffer's length, so a case can announce fewer or more hits than the
    // buffer holds.
    int hits;
    bool threeD;
    QList<int> winner;
};

TEST(SelectionHits, TheHighestFirstNameWinsAndAPointBeatsItsLine)
{
    const unsigned line = 3;
    // The first name decides before order or depth does: 4 beats 3, which beats 2. Between equal
    // first names, a third name, the point, beats a record without one; after that the later
    // record wins in 2-D and the smaller depth in 3-D, so 50 beats 90.
    const std::vector<RankCase> cases = {
        {"nothing", {}, 0, false, {}},
        {"an axis", Buffer({{{2, 0}}}), 1, false, {2, 0}},
        {"a line point beats a later hit on the same line's segment",
         Buffer({{{line, 7, 3}}, {{line, 7}}}), 2, false, {3, 7, 3}},
        {"a segment then its point: the point", Buffer({{{line, 7}}, {{line, 7, 3}}}), 2, false, {3, 7, 3}},
        {"a later point of another line wins in 2-D", Buffer({{{line, 7, 3}}, {{line, 8, 5}}}), 2, false, {3, 8, 5}},
        {"a contour beats a line, which beats an axis",
         Buffer({{{2, 1}}, {{4, 0, 1, 2}}, {{line, 7, 3}}}), 3, false, {4, 0, 1, 2}},
        {"a line beats an axis hit after it", Buffer({{{line, 7}}, {{2, 0}}}), 2, false, {3, 7}},
        {"in 3-D the nearer of equal names", Buffer({{{line, 7, 1}, 50}, {{line, 8, 2}, 90}}), 2, true, {3, 7, 1}},
        {"in 3-D a nearer later one", Buffer({{{line, 7, 1}, 90}, {{line, 8, 2}, 50}}), 2, true, {3, 8, 2}},
        {"only the hit count is read", Buffer({{{2, 0}}, {{4, 0, 1, 2}}}), 1, false, {2, 0}},
    };
    for (const RankCase& c : cases) {
        const SelectionPick pick = RankSelectionHits(c.buffer.data(), int(c.buffer.size()), c.hits, c.threeD);
        EXPECT_EQ(pick.names, c.winner) << c.what;
    }
}

TEST(SelectionHits, ARecordItCannotReadEndsTheWalk)
{
    struct StopCase {
        std::string what;
        std::vector<unsigned> buffer;
        int hits;
        QList<int> winner;
        // Tells an empty result caused by an unreadable record from one where nothing was hit.
        bool endedBeforeAnyPick;
    };
    std::vector<unsigned> overrun = Buffer({{{2, 0}}});
    overrun.insert(overrun.end(), {4, 0, 0, 3, 7});  // four names announced, two present
    // A bad record ends the reading instead of being skipped: after a first record with no names
    // or with six, the good axis record behind it is not picked. A winner found earlier is kept,
    // as {2, 1} is, even though a higher ranked contour follows the bad record.
    const std::vector<StopCase> cases = {
        {"no names first", Buffer({{{}}, {{2, 0}}}), 2, {}, true},
        {"six names", Buffer({{{3, 7, 1, 1, 1, 1}}, {{2, 0}}}), 2, {}, true},
        {"after a pick", Buffer({{{2, 1}}, {{}}, {{4, 0, 1, 2}}}), 3, {2, 1}, false},
        {"names past the buffer's end", overrun, 2, {2, 0}, false},
        {"more hits than records", Buffer({{{2, 0}}}), 5, {2, 0}, false},
    };
    for (const StopCase& c : cases) {
        const SelectionPick pick = RankSelectionHits(c.buffer.data(), int(c.buffer.size()), c.hits, false);
        EXPECT_EQ(pick.names, c.winner) << c.what;
        EXPECT_EQ(pick.endedBeforeAnyPick, c.endedBeforeAnyPick) << c.what;
    }
}

}  // namespace
