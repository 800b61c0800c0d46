// The crossing list of a line: adding, ordering and merging crossings.

#include "engine/los/line.h"

#include <algorithm>
#include <utility>
#include <vector>

void Line::AddIntersectionPointToList(const LineWallIntersectionPt& values)
{
    LineWallIntersectionPt* record = m_crossingStore.Add();
    *record = values;
    try {
        m_intersectionList.AppendItem(record);
    } catch (...) {
        m_crossingStore.RemoveLast();
        throw;
    }
}

void Line::AddIntersectionPoint(const VEWall* exitWall, const VEWall* entranceWall, double t,
                                int highTVolElemIndex, bool startsInsideVolElem)
{
    m_veIntListSorted = false;
    LineWallIntersectionPt values;
    values.m_tValue = t;
    values.m_exitWall = exitWall;
    values.m_entranceWall = entranceWall;
    values.m_highTVolElemIndex = highTVolElemIndex;
    values.m_startsInsideVolElem = startsInsideVolElem;
    AddIntersectionPointToList(values);
}

void Line::AppendIntersectionPoints(int copyIndex, const Line& other)
{
    // Points of another line land after this line's own: the order by t is
    // lost until the list is sorted again.
    m_veIntListSorted = false;
    for (const LineWallIntersectionPt* p = other.m_intersectionList.head(); p != nullptr; p = p->next) {
        LineWallIntersectionPt values = *p;
        values.m_copyIndex = copyIndex;
        AddIntersectionPointToList(values);
    }
}

// In insertion order: a point inside the grid on its high-t side gets the t
// distance to the point added after it; every other point gets 0.
void Line::CalcDeltaTValues()
{
    for (LineWallIntersectionPt* p = m_intersectionList.head(); p != nullptr; p = p->next) {
        const bool measured = p->next != nullptr && p->m_highTVolElemIndex >= 0;
        p->m_deltaTForVEOnHighTSide = measured ? std::abs(p->next->m_tValue - p->m_tValue) : 0;
    }
}

// Stable by t. The t values are sorted beside their records, so the sort
// reads one array, and the list is relinked in the new order; the records
// themselves do not move.
void Line::SortIntersectionPoints()
{
    std::vector<std::pair<double, LineWallIntersectionPt*>> order;
    order.reserve(static_cast<std::size_t>(m_intersectionList.count()));
    for (LineWallIntersectionPt* p = m_intersectionList.head(); p != nullptr; p = p->next)
        order.emplace_back(p->m_tValue, p);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_intersectionList.RemoveAllItems();
    for (const auto& entry : order)
        m_intersectionList.AppendItem(entry.second);
    m_veIntListSorted = true;
}

// Merges runs of crossings closer than kDuplicateTTolerance in t (the same
// wall point found from both of its elements). The kept point takes the
// high-t element of the one of the pair that spans the longer stretch of
// line, so a zero-length stretch never hides the element traversed, and
// the copy index of the other one: a point's copy index names the copy of
// the stretch that ends there, which is the copy of the point that ends a
// stretch rather than starts one. A given start element makes the first
// point the line's own start, which stays.
void Line::RemoveDuplicateVEIntersectionPoints(int startVolElemIndex)
{
    if (!m_veIntListSorted)
        throw "Exception thrown in Line::RemoveDuplicateVEIntersectionPoints:  m_veIntListSorted = false";
    if (m_intersectionList.count() < 2)
        return;
    LineWallIntersectionPt* current = m_intersectionList.head();
    if (startVolElemIndex >= 0)
        current = current->next;
    while (current != nullptr && current->next != nullptr) {
        LineWallIntersectionPt* following = current->next;
        if (std::abs(following->m_tValue - current->m_tValue) >= kDuplicateTTolerance) {
            current = following;
            continue;
        }
        if (following->m_deltaTForVEOnHighTSide >= current->m_deltaTForVEOnHighTSide)
            current->m_highTVolElemIndex = following->m_highTVolElemIndex;
        else
            current->m_copyIndex = following->m_copyIndex;
        m_intersectionList.RemoveItem(following);
    }
    m_intersectionList.tail()->m_highTVolElemIndex = -1;
}
