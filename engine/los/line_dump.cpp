// The line block of the ray-geometry reports: the line, then its crossings
// in their current order.

#include <ostream>

#include "engine/los/line.h"
#include "engine/los/ve_wall.h"

namespace {

// A crossing may have no wall, as at a line's own start inside an element; it is then printed as 0
// rather than dereferenced.
int WallIndexOrZero(const VEWall* wall) { return wall != nullptr ? wall->GetWallIndex() : 0; }

}  // namespace

// Numbers come out in whatever format and precision the caller has set on the stream; an empty
// crossing list leaves just the headings.
void Line::DumpParams(std::ostream& out) const
{
    out << "\n\nFrom Line::DumpParams:  Line Parameters:\n";
    out << "m_startPoint:   X= " << m_startPoint.x << "    Y= " << m_startPoint.y
        << "    Z= " << m_startPoint.z << '\n';
    out << "m_endPoint:     X= " << m_endPoint.x << "    Y= " << m_endPoint.y
        << "    Z= " << m_endPoint.z << '\n';
    out << "m_lineType = " << m_lineType << '\n';
    out << '\n';
    out << "\n\nLine/Wall Intersection Points:\n";
    int count = 0;
    for (const LineWallIntersectionPt* p = m_intersectionList.head(); p != nullptr; p = p->next) {
        // A crossing stores its t but no coordinates, so the point is worked out from the line
        // here.
        const VEVector at = GetPointAtParameter(p->m_tValue);
        // The pre-increment numbers crossings from 1; a high-t index of -1, outside the grid, is
        // printed unchanged.
        out << " count= " << ++count << "   t = " << p->m_tValue
            << "   exit wall indx    = " << WallIndexOrZero(p->m_exitWall)
            << "   entrance wall indx= " << WallIndexOrZero(p->m_entranceWall)
            << "   high-t-val VE indx= " << p->m_highTVolElemIndex << "   X= " << at.x
            << "   Y= " << at.y << "   Z= " << at.z << '\n';
    }
    out << '\n';
}
