// How much of a T-junction face its overlapping walls leave uncovered,
// counted as open segments along the face's projection axis.

#include "engine/los/ve_wall.h"

#include "engine/los/ve_dataset_interface.h"

namespace {

// Absolute slack of the covering tests (grid length units).
constexpr double kSegmentEndTolerance = 1e-6;

struct Segment {
    double lo = 0;
    double hi = 0;
    bool active = false;
    bool madeThisPass = false;
};

// The open segments of the face: at most one more than the overlapping
// walls, since each wall can split at most one segment in two.
class OpenSegments {
public:
    OpenSegments(int numSlots, double lo, double hi) : m_slots(static_cast<std::size_t>(numSlots))
    {
        m_slots[0] = {lo, hi, true, false};
        m_numActive = 1;
    }

    int NumActive() const { return m_numActive; }

    // Removes [a, b] from every segment that existed before this wall.
    void Cover(double a, double b)
    {
        const double eps = kSegmentEndTolerance;
        for (Segment& s : m_slots)
            s.madeThisPass = false;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Segment& s = m_slots[i];
            if (!s.active)
                continue;
            if (a <= s.lo + eps && s.hi - eps <= b) {
                s.active = false;
                --m_numActive;
            } else if (a > s.lo + eps && s.hi - eps > b) {
                Segment& upper = FreeSlot();
                upper = {b, s.hi, false, true};
                s.hi = a;
                ++m_numActive;
            } else if (b <= s.lo || a >= s.hi) {
                // Disjoint: unchanged.
            } else if (a <= s.lo + eps && b < s.hi) {
                s.lo = b;
            } else if (a > s.lo + eps && s.hi - eps <= b) {
                s.hi = a;
            }
        }
        // Segments made by this wall take part from the next wall on.
        for (Segment& s : m_slots) {
            if (s.madeThisPass)
                s.active = true;
        }
    }

private:
    Segment& FreeSlot()
    {
        for (Segment& s : m_slots) {
            if (!s.active && !s.madeThisPass)
                return s;
        }
        throw "FATAL ERROR in VEWall::CalcNumOpenSegmentsDueToOverlappingWalls:  Bad value for newSegIndex.\n\n";
    }

    std::vector<Segment> m_slots;
    int m_numActive = 0;
};

}  // namespace

int VEWall::CalcNumOpenSegmentsDueToOverlappingWalls() const
{
    if (!ParentDataset().GetOverlappingWallsFlag() || m_overlappingWalls.empty())
        return 0;
    const int axis = GetProjectionAxisIndex();
    OpenSegments segments(static_cast<int>(m_overlappingWalls.size()) + 1, GetMinProjectedSegmentPos(axis),
                        GetMaxProjectedSegmentPos(axis));
    for (const VEWall* wall : m_overlappingWalls)
        segments.Cover(wall->GetMinProjectedSegmentPos(axis), wall->GetMaxProjectedSegmentPos(axis));
    return segments.NumActive();
}
