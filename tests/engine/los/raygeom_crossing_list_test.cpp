/*
 * Tests the list of wall crossings that a Line collects, without any grid: crossings are added by
 * hand with null pointers for the wall data. Each point holds its parameter t and the element
 * entered on its high-t side. Distances are computed first, then the list is sorted, then
 * near-equal points are merged, and Finish applies that order. The helpers read the list back in
 * its stored order, so the tests check sequence as well as content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/los/line.h"
#include "raygeom_fakes.h"

namespace {

using raygeom_test::ThrownText;

// An element of -1 means that the line is outside the grid beyond this point.
struct Crossing {
    double t;
    int element;
};

// Exact comparison of t is intended: sorting and merging must hand back the values that were
// added, not averages.
bool operator==(const Crossing& a, const Crossing& b) { return a.t == b.t && a.element == b.element; }

std::ostream& operator<<(std::ostream& out, const Crossing& c)
{
    return out << "(t " << c.t << ", element " << c.element << ")";
}

void AddAll(Line& line, const std::vector<Crossing>& crossings)
{
    for (const Crossing& c : crossings)
        line.AddIntersectionPoint(nullptr, nullptr, c.t, c.element, false);
}

std::vector<Crossing> Listed(const Line& line)
{
    std::vector<Crossing> out;
    for (const LineWallIntersectionPt* p = line.GetIntersectionList().head(); p != nullptr; p = p->next)
        out.push_back({p->m_tValue, p->m_highTVolElemIndex});
    return out;
}

std::vector<double> DeltaTs(const Line& line)
{
    std::vector<double> out;
    for (const LineWallIntersectionPt* p = line.GetIntersectionList().head(); p != nullptr; p = p->next)
        out.push_back(p->m_deltaTForVEOnHighTSide);
    return out;
}

// The order the grid walk applies: distances, sort, merge.
void Finish(Line& line, int startElement)
{
    // Distances come first because they run from each point to the one added after it, a pairing
    // that sorting destroys. The merge then uses them to choose between elements.
    line.CalcDeltaTValues();
    line.SortIntersectionPoints();
    line.RemoveDuplicateVEIntersectionPoints(startElement);
}

// From 0.5 to 0.2 is 0.3 and from 0.2 to 0.9 is 0.7, taken as absolute values in the order of
// adding. The third point gets 0 although another follows, since it has no element.
TEST(LosRaygeomCrossingList, DeltaTFollowsInsertionOrderNotTOrder)
{
    Line line;
    AddAll(line, {{0.5, 3}, {0.2, 1}, {0.9, -1}, {0.4, 2}});
    line.CalcDeltaTValues();
    const std::vector<double> deltas = DeltaTs(line);
    ASSERT_EQ(deltas.size(), 4u);
    EXPECT_DOUBLE_EQ(deltas[0], 0.3);
    EXPECT_DOUBLE_EQ(deltas[1], 0.7);
    EXPECT_EQ(deltas[2], 0) << "outside the grid on its high-t side";
    EXPECT_EQ(deltas[3], 0) << "the last point added";
}

TEST(LosRaygeomCrossingList, SortIsByTAndKeepsEqualTInInsertionOrder)
{
    Line line;
    AddAll(line, {{0.7, 1}, {0.3, 2}, {0.7, 3}, {0.3, 4}, {0.1, 5}, {0.7, 6}});
    EXPECT_FALSE(line.IntersectionListIsSorted());
    line.SortIntersectionPoints();
    EXPECT_TRUE(line.IntersectionListIsSorted());
    const std::vector<Crossing> expected = {{0.1, 5}, {0.3, 2}, {0.3, 4}, {0.7, 1}, {0.7, 3}, {0.7, 6}};
    EXPECT_EQ(Listed(line), expected);
    // Its t belongs at the front, but the point is only appended, so the list has to be sorted
    // again before a merge.
    line.AddIntersectionPoint(nullptr, nullptr, 0.05, 9, false);
    EXPECT_FALSE(line.IntersectionListIsSorted()) << "adding a point unsorts the list";
}

// The surviving point keeps the t of the first in sorted order and takes the element with the
// longer distance. With the second block walked first, element 1 has 0.8 - 0.5 = 0.3 and the exit
// has 0, so element 1 stays. On a tie the removed point's element wins.
TEST(LosRaygeomCrossingList, MergedDuplicateKeepsTheElementOfTheLongerStretch)
{
    struct Case {
        const char* what;
        std::vector<Crossing> added;
        std::vector<Crossing> expected;
    };
    const double shared = 0.5;
    // Close enough to 0.5 to count as the same crossing, but not equal, as when two blocks compute
    // one wall separately.
    const double nearShared = 0.5 + 4e-7;
    const Case cases[] = {
        // Two blocks meeting at t = 0.5, each walked on its own: the exit of
        // the first block (no element) and the entrance of the second.
        {"first block walked first", {{0.2, 0}, {shared, -1}, {nearShared, 1}, {0.8, -1}},
         {{0.2, 0}, {shared, 1}, {0.8, -1}}},
        {"second block walked first", {{shared, 1}, {0.8, -1}, {0.2, 0}, {nearShared, -1}},
         {{0.2, 0}, {shared, 1}, {0.8, -1}}},
        {"equal stretches keep the removed point's element", {{0.5, 4}, {0.7, -1}, {0.5, 7}, {0.7, -1}},
         {{0.5, 7}, {0.7, -1}}},
        {"the kept point's longer stretch wins", {{0.5, 4}, {0.9, -1}, {0.5, 7}, {0.7, -1}},
         {{0.5, 4}, {0.7, -1}, {0.9, -1}}},
        {"a run of three becomes one", {{0.3, 1}, {0.3 + 5e-7, 2}, {0.3 + 9e-7, 3}, {0.6, -1}},
         {{0.3, 3}, {0.6, -1}}},
        {"1e-6 apart is not a duplicate", {{0.25, 1}, {0.25 + 2e-6, 2}, {0.5, -1}},
         {{0.25, 1}, {0.25 + 2e-6, 2}, {0.5, -1}}},
        {"the last point leaves the grid", {{0.1, 3}, {0.4, 3}}, {{0.1, 3}, {0.4, -1}}},
        {"a single point is left as it is", {{0.4, 3}}, {{0.4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Line line;
        AddAll(line, c.added);
        Finish(line, -1);
        EXPECT_EQ(Listed(line), c.expected);
    }
}

// With start element 5 the point at t = 0 survives although the next is only 3e-7 away. Starting
// from outside, the two merge and element 6 wins with its stretch of about 0.5. Either way the
// last point is set to -1.
TEST(LosRaygeomCrossingList, StartInsideAnElementIsNeverMerged)
{
    const std::vector<Crossing> added = {{0, 5}, {3e-7, 6}, {0.5, 6}};
    Line fromInside;
    AddAll(fromInside, added);
    Finish(fromInside, 5);
    EXPECT_EQ(Listed(fromInside), (std::vector<Crossing>{{0, 5}, {3e-7, 6}, {0.5, -1}}));

    Line fromOutside;
    AddAll(fromOutside, added);
    Finish(fromOutside, -1);
    EXPECT_EQ(Listed(fromOutside), (std::vector<Crossing>{{0, 6}, {0.5, -1}}));
}

TEST(LosRaygeomCrossingList, MergingAnUnsortedListIsRefused)
{
    const std::string text =
        "Exception thrown in Line::RemoveDuplicateVEIntersectionPoints:  m_veIntListSorted = false";
    Line line;
    AddAll(line, {{0.2, 1}, {0.1, 2}});
    EXPECT_EQ(ThrownText([&] { line.RemoveDuplicateVEIntersectionPoints(-1); }), text);
    // The refusal comes before any change, so the caller still has every point.
    EXPECT_EQ(Listed(line), (std::vector<Crossing>{{0.2, 1}, {0.1, 2}})) << "untouched";

    line.SortIntersectionPoints();
    Line copy;
    // The appended line is empty, yet the list still counts as unsorted afterwards.
    line.AppendIntersectionPoints(1, copy);
    EXPECT_EQ(ThrownText([&] { line.RemoveDuplicateVEIntersectionPoints(-1); }), text)
        << "appending another line's points unsorts the list";
}

// Points added directly carry copy index 0, and appended ones carry the index passed in. They go
// to the end in their own order, without sorting by t.
TEST(LosRaygeomCrossingList, AppendedPointsCarryTheirCopyIndex)
{
    Line line;
    line.AddIntersectionPoint(nullptr, nullptr, 0.3, 2, false);
    Line copy;
    copy.AddIntersectionPoint(nullptr, nullptr, 0.6, 4, true);
    copy.AddIntersectionPoint(nullptr, nullptr, 0.1, -1, false);
    line.AppendIntersectionPoints(3, copy);

    EXPECT_EQ(Listed(line), (std::vector<Crossing>{{0.3, 2}, {0.6, 4}, {0.1, -1}}));
    std::vector<int> copies;
    for (const LineWallIntersectionPt* p = line.GetIntersectionList().head(); p != nullptr; p = p->next)
        copies.push_back(p->m_copyIndex);
    EXPECT_EQ(copies, (std::vector<int>{0, 3, 3}));
    EXPECT_TRUE(line.GetIntersectionList().head()->next->m_startsInsideVolElem);
    EXPECT_EQ(copy.GetNumIntersectionPts(), 2) << "the other line keeps its points";
}

// The list holds kMaxNumIntersectionPts points, and the next one throws. The count and the tail
// show that the refused point at t = 2.0 left no trace.
TEST(LosRaygeomCrossingList, FullListRefusesTheNextCrossing)
{
    Line line;
    for (int i = 0; i < Line::kMaxNumIntersectionPts; ++i)
        line.AddIntersectionPoint(nullptr, nullptr, i * 1e-5, i, false);
    EXPECT_EQ(ThrownText([&] { line.AddIntersectionPoint(nullptr, nullptr, 2.0, 0, false); }),
              "Exception thrown in LinkedList::AddNewItem:  Max Items Exceeded.\n");
    EXPECT_EQ(line.GetNumIntersectionPts(), 100000);
    EXPECT_EQ(line.GetIntersectionList().tail()->m_tValue, 99999 * 1e-5);
}

}  // namespace
