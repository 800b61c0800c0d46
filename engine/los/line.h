#pragma once
// A straight line P(t) = start + t * (end - start) with the products the
// wall tests read, and its list of wall crossings.
//
// The line type says which parameters count: 0 the whole line, 1 a ray
// (t >= 0), 2 a segment (0 <= t <= 1). Failures are thrown as texts
// (const char*).

#include <iosfwd>

#include "engine/los/crossing_store.h"
#include "engine/los/line_wall_intersection_pt.h"
#include "engine/los/ve_vector.h"
#include "workspace/linked_list.h"

class Line {
public:
    static constexpr int kUnboundedLine = 0;
    static constexpr int kRay = 1;
    static constexpr int kSegment = 2;
    // Crossings a line can hold; the engine's per-line arrays have this size.
    static constexpr int kMaxNumIntersectionPts = 100000;
    // Crossings closer than this in t are one crossing.
    static constexpr double kDuplicateTTolerance = 1e-6;

    // The products of one axis, for the start coordinate s and the direction
    // component d.
    struct AxisProducts {
        double end = 0;
        double start = 0;
        double startSq = 0;
        double dir = 0;
        double dirSq = 0;
        double startDir = 0;
    };

    // From (0, 0, 0) to (1, 1, 1), unbounded.
    Line();
    Line(int lineType, const VEVector& start, const VEVector& end);
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // Computes the products the wall tests read; a zero-length line throws.
    void PrepareForIntersectionTests();
    // Moves the line to `length` centred on its point closest to the origin,
    // keeping its direction.
    void RecenterOnClosestApproach(double length);
    // Makes `rotated` the copy of this line rotated about z into sector
    // `copyIndex` of `numCopies`. Answers 1 and makes nothing for code 221
    // or fewer than 2 copies, else 0.
    int MakeRotatedCopy(int copyIndex, int numCopies, int geometryCode, Line& rotated) const;

    VEVector GetPointAtParameter(double t) const { return m_startPoint + m_direction * t; }
    VEVector GetDirectionVector() const { return m_direction; }
    const VEVector& GetStartPoint() const { return m_startPoint; }
    const VEVector& GetEndPoint() const { return m_endPoint; }
    int GetLineType() const { return m_lineType; }
    void SetLineType(int lineType) { m_lineType = lineType; }
    int GetStartVolElemIndex() const { return m_startVolElemIndex; }
    void SetStartVolElemIndex(int index) { m_startVolElemIndex = index; }

    // Prepared products; axis 0 x, 1 y, 2 z.
    const AxisProducts& GetAxisProducts(int axis) const { return m_axis[axis]; }
    double GetStartLengthSquared() const { return m_startLengthSq; }
    double GetDirectionLengthSquared() const { return m_directionLengthSq; }
    double GetStartDotDirection() const { return m_startDotDirection; }
    double GetDirectionLength() const { return m_directionLength; }

    // The crossing list.
    void AddIntersectionPoint(const VEWall* exitWall, const VEWall* entranceWall, double t,
                              int highTVolElemIndex, bool startsInsideVolElem);
    void AppendIntersectionPoints(int copyIndex, const Line& other);
    void CalcDeltaTValues();
    void SortIntersectionPoints();
    void RemoveDuplicateVEIntersectionPoints(int startVolElemIndex);
    const LinkedList<LineWallIntersectionPt>& GetIntersectionList() const { return m_intersectionList; }
    int GetNumIntersectionPts() const { return m_intersectionList.count(); }
    bool IntersectionListIsSorted() const { return m_veIntListSorted; }

    // The line block of the ray-geometry reports.
    void DumpParams(std::ostream& out) const;

private:
    void Redefine(int lineType, const VEVector& start, const VEVector& end);
    // Appends a copy of `values` (links aside); throws when the list is full.
    void AddIntersectionPointToList(const LineWallIntersectionPt& values);

    VEVector m_startPoint;
    VEVector m_endPoint;
    int m_lineType = kUnboundedLine;
    int m_startVolElemIndex = -1;
    // The crossings live in the store; the list orders them and refuses
    // more than kMaxNumIntersectionPts.
    CrossingStore m_crossingStore;
    LinkedList<LineWallIntersectionPt> m_intersectionList;
    bool m_veIntListSorted = false;

    VEVector m_direction;
    AxisProducts m_axis[3];
    double m_startLengthSq = 0;
    double m_directionLengthSq = 0;
    double m_startDotDirection = 0;
    double m_directionLength = 0;
};
