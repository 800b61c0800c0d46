// The walk of a straight line through the volume-element grid: block by
// block, from the block boundary inward, element to element through their
// walls. Everything here is const: the walk writes only to its own line.

#include <algorithm>
#include <optional>
#include <string>

#include "engine/los/grid_failure.h"
#include "engine/los/line.h"
#include "engine/los/spatial_grid_mesh.h"
#include "engine/los/ve_wall.h"
#include "engine/los/volume_element_dataset.h"

namespace {

// A line without start element is cut to this many characteristic sizes
// about its point closest to the origin.
constexpr double kTrimmedLengthInSizes = 100;
// Either code makes TraceLine hand back an empty list of crossings; zero stands for success.
constexpr int kTooManyPointsCode = 3;
constexpr int kGeometryFailureCode = 9999;

bool HasRotatedCopies(int geometryType)
{
    return geometryType == 211 || geometryType == 212;
}

// The cast is unchecked and the pointer is dereferenced, so callers test for null first. It holds
// because the elements attached to the grid's walls are its own VolumeElement objects.
const VolumeElement& AsVolElem(const VolumeElementInterface* element)
{
    return static_cast<const VolumeElement&>(*element);
}

// A line of sight whose crossings of zone walls fill its list: the limit
// said in the terms of the run rather than of the list.
std::string CrossingLimitText(int lineOfSight)
{
    const std::string limit = std::to_string(Line::kMaxNumIntersectionPts);
    return "Exception thrown in TraceLine:  line of sight " + std::to_string(lineOfSight) +
           " crosses zone walls more than " + limit + " times; a line of sight can hold at most " + limit +
           " crossings.";
}

}  // namespace

GridLineTrace VolumeElementDataset::TraceLine(const GridLineQuery& query) const
{
    GridLineTrace trace;
    std::optional<Line> line;  // built inside: a line without length throws
    try {
        line.emplace(Line::kUnboundedLine, query.start, query.end);
        TraceLineOrThrow(query, *line, trace);
    } catch (const ReportedGridFailure& failure) {
        trace.code = kGeometryFailureCode;
        trace.message = failure.text;
        trace.report = failure.report;
    } catch (const char* text) {
        trace.code = kGeometryFailureCode;
        // The optional is tested first, since the constructor may have thrown and left no line to
        // ask. A text thrown while the list is at its limit is replaced by one that names the
        // limit.
        const bool full = line && line->GetNumIntersectionPts() >= Line::kMaxNumIntersectionPts;
        trace.message = full ? CrossingLimitText(query.zone) : std::string(text);
    }
    // numPts is kept on failure. With maxNumPts 100 and 120 points found, the caller gets code 3,
    // numPts 120 and no crossings.
    if (trace.code != 0)
        trace.crossings.clear();
    return trace;
}

// Fills the trace in a fixed order: place the line, walk the blocks, sort and merge the points,
// check them, then copy them out. Geometry failures leave as exceptions for TraceLine to
// translate; only the point limit is reported through the code directly.
void VolumeElementDataset::TraceLineOrThrow(const GridLineQuery& query, Line& line, GridLineTrace& trace) const
{
    const bool startGiven = query.startVolElem >= 0;
    if (startGiven) {
        GetPtrToVolElem(query.startVolElem - 1);
        // The line type decides in SetupEntranceExitIntPts which parts of a block count: a ray
        // drops what lies behind its start. The element number goes from 1-based to 0-based here,
        // so 5 becomes 4.
        line.SetLineType(Line::kRay);
        line.SetStartVolElemIndex(query.startVolElem - 1);
    } else {
        const double length = (query.end - query.start).Length();
        // With a characteristic size of 2, a line of length 500 is cut to 200, while one of length
        // 150 keeps its length.
        line.RecenterOnClosestApproach(std::min(length, kTrimmedLengthInSizes * m_characteristicSize));
    }

    const bool uniformCell = query.inputType == kUniformCellInputType;
    // A uniform cell whose zone number is not that of a block falls through to the walk of all
    // blocks, still without rotated copies.
    if (uniformCell && query.zone >= 1 && query.zone <= GetNumBlocks()) {
        GetIntersectionOfLineWithGrid(query.zone - 1, line);
    } else {
        GetIntersectionOfLineWithGrid(line);
        if (!uniformCell && HasRotatedCopies(m_geometryType)) {
            // Copy 0 is the line itself, so numCopies = 4 walks copies 1, 2 and 3. Each copy
            // gathers its points in its own list before they join those of the line.
            for (int copy = 1; copy < query.numCopies; ++copy) {
                Line rotated;
                line.MakeRotatedCopy(copy, query.numCopies, m_geometryType, rotated);
                GetIntersectionOfLineWithGrid(rotated);
                line.AppendIntersectionPoints(copy, rotated);
            }
        }
    }

    // Points arrive block by block and copy by copy, so sorting has to wait until the last are
    // appended. The merging, the first-wall check and the crossings below all work on the sorted
    // list.
    line.CalcDeltaTValues();
    line.SortIntersectionPoints();
    // A wall between two blocks is recorded twice, as the exit of one and the entrance of the
    // other, and such pairs are merged here.
    if (!uniformCell && m_geometryType != 111)
        line.RemoveDuplicateVEIntersectionPoints(startGiven ? query.startVolElem - 1 : -1);

    // Set before the limit is tested, so that the caller learns the count even when it is too
    // large. Exactly maxNumPts points still pass.
    trace.numPts = line.GetNumIntersectionPts();
    if (trace.numPts > query.maxNumPts) {
        trace.code = kTooManyPointsCode;
        trace.message = "Exception thrown in GetIntersectionOfLineWithGrid:  numIntersectionPts > maxNumPtsPerLOS";
        return;
    }
    if (!startGiven && trace.numPts > 0)
        CheckLineStartsOutsideGrid(line);

    trace.crossings.reserve(static_cast<std::size_t>(trace.numPts));
    // An element index of -1, meaning none, becomes 0 in the answer. Positions are taken on the
    // unrotated line, also for points found by a rotated copy.
    for (const LineWallIntersectionPt* p = line.GetIntersectionList().head(); p != nullptr; p = p->next)
        trace.crossings.push_back({p->m_highTVolElemIndex + 1, p->m_copyIndex + 1, line.GetPointAtParameter(p->m_tValue)});
}

// A line that does not start in a known element must meet the grid first
// at its surface: the first wall crossed may not lead from one element of
// a block into another of the same block.
void VolumeElementDataset::CheckLineStartsOutsideGrid(const Line& line) const
{
    // The list must not be empty, which the caller ensures by its test of numPts. A first point
    // without an exit wall has nothing to check.
    const VEWall* wall = line.GetIntersectionList().head()->m_exitWall;
    if (wall == nullptr)
        return;
    const VolumeElementInterface* first = wall->GetFirstAttachedVolElem();
    const VolumeElementInterface* second = wall->GetOtherAttachedVolElem(first);
    // A wall with one element, or one between elements of different blocks, is accepted as
    // surface.
    if (second != nullptr && second->GetBlockIndex() == first->GetBlockIndex())
        throw ReportedGridFailure{"Exception thrown in GetIntersectionOfLineWithGrid:  pVolElem2 != NULL",
                                  MakeGridErrorReport("GetIntersectionOfLineWithGrid:  pVolElem2 != NULL", line,
                                                      &AsVolElem(second))};
}

void VolumeElementDataset::GetIntersectionOfLineWithGrid(Line& line) const
{
    for (int b = 0; b < GetNumBlocks(); ++b)
        GetIntersectionOfLineWithGrid(b, line);
}

void VolumeElementDataset::GetIntersectionOfLineWithGrid(int blockIndex, Line& line) const
{
    const VolumeElementBlock& block = GetBlock(blockIndex);
    if (!block.LineIntersectsBoundingVolume(line))
        return;
    VolumeElementBlock::BoundaryPts points;
    // Two points mean one passage through the block, four mean two passages, as pairs (0, 1) and
    // (2, 3). Another count cannot be split into entrances and exits.
    const int n = block.GetIntersectionOfLineWithBlockBoundary(line, points);
    if (n == 0)
        return;
    if (n != 2 && n != 4)
        throw "Exception thrown in VolumeElementDataset::GetIntersectionOfLineWithGrid:  nIntPts != 2 or 4";
    for (int pair = 0; pair < n; pair += 2) {
        LineWallIntersectionPt entrance;
        LineWallIntersectionPt exit;
        // Only the entrance is handed on: the walk finds its own end at the first exit wall that
        // bounds the block.
        if (SetupEntranceExitIntPts(blockIndex, points[static_cast<std::size_t>(pair)],
                                    points[static_cast<std::size_t>(pair + 1)], line, entrance, exit))
            GetIntersectionOfLineWithBlockVolElems(blockIndex, line, entrance);
    }
}

// Whether the walk through this pair of boundary crossings belongs to the
// line: a line without start element takes every pair; a ray from a known
// element takes the pairs ahead of its start, and the pair around its
// start from the start itself.
bool VolumeElementDataset::SetupEntranceExitIntPts(int blockIndex, const LineWallIntersectionPt& p0,
                                                   const LineWallIntersectionPt& p1, const Line& line,
                                                   LineWallIntersectionPt& entrance,
                                                   LineWallIntersectionPt& exit) const
{
    entrance = p0;
    exit = p1;
    if (line.GetLineType() == Line::kUnboundedLine)
        return true;
    if (line.GetStartVolElemIndex() < 0 || line.GetStartVolElemIndex() >= GetNumVolElems())
        throw "Exception thrown in VolumeElementDataset::SetupEntranceExitIntPts:  pStartVE == NULL";
    const bool startInBlock = GetPtrToVolElem(line.GetStartVolElemIndex()).GetBlockIndex() == blockIndex;
    const double t0 = p0.m_tValue;
    const double t1 = p1.m_tValue;
    // With the start in this block, t0 = 0.2 keeps the boundary entrance, while t0 = -0.3 and t1 =
    // 0.4 put the start inside the passage, so the walk begins at t = 0.
    if (startInBlock) {
        if (t0 >= 0)
            return true;
        if (t1 > 0) {
            // A fresh point carries over none of the walls of p0. The flag tells the block walk to
            // take its first element from the line instead of from an entrance wall.
            entrance = LineWallIntersectionPt();
            entrance.m_tValue = 0;
            entrance.m_highTVolElemIndex = line.GetStartVolElemIndex();
            entrance.m_startsInsideVolElem = true;
            return true;
        }
        return t1 == 0;
    }
    // With the start in another block, the passage must lie wholly ahead or wholly behind. Values
    // such as t0 = -0.2 and t1 = 0.3 would put the start inside this block, against what its
    // element says.
    if (t0 > 0 && t1 > 0)
        return true;
    if (t0 < 0 && t1 < 0)
        return false;
    throw "Exception thrown in VolumeElementDataset::SetupEntranceExitIntPts:  bad t-values when StartingVolElemIsInBlock = false";
}

// Steps from element to element, recording the entrance and then each exit, until an exit wall
// bounds the block. At the top of each round, `current` is the point where the line entered
// `element`, or started in it.
void VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems(int blockIndex, Line& line,
                                                                  const LineWallIntersectionPt& entrance) const
{
    const VolumeElement* element = nullptr;
    if (entrance.m_startsInsideVolElem) {
        element = &GetPtrToVolElem(line.GetStartVolElemIndex());
    } else {
        if (entrance.m_exitWall == nullptr)
            throw "Exception thrown in VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems:  pBlockEntranceWall == NULL";
        // A boundary wall can have elements of two blocks on it, so the one on this block's side
        // is asked for.
        const VolumeElementInterface* first = entrance.m_exitWall->GetFirstVolElemAttachedToBoundingWall(blockIndex);
        if (first == nullptr)
            throw "Exception thrown in VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems:  pVE == NULL";
        element = &AsVolElem(first);
    }
    line.AddIntersectionPoint(entrance.m_exitWall, entrance.m_entranceWall, entrance.m_tValue,
                              element->GetVolElemIndex(), entrance.m_startsInsideVolElem);
    LineWallIntersectionPt current = entrance;
    while (true) {
        // The wall the line came in by is passed along with the point, so that the element can
        // tell it from the way out.
        LineWallIntersectionPt exit = element->GetExitIntPoint(line, current, current.m_entranceWall);
        const VEWall* exitWall = exit.m_exitWall;
        if (exitWall == nullptr)
            throw ReportedGridFailure{
                "Exception thrown in VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems:  pExitWall = NULL",
                MakeGridErrorReport("VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems:  pExitWall = NULL",
                                    line, element)};
        const bool leavesBlock = exitWall->WallBoundsBlock(blockIndex);
        const VolumeElementInterface* next = nullptr;
        if (m_overlappingWalls) {
            next = exitWall->GetVolElemBeingEntered(element, line, exit, leavesBlock);
        } else {
            // Without overlapping walls two neighbours share one wall, so the wall left through is
            // also the one the next element is entered by.
            next = exitWall->GetOtherAttachedVolElem(element);
            exit.m_entranceWall = exitWall;
        }
        // Recorded before the test for leaving, so the block's last crossing is in the list too. A
        // missing neighbour is normal at the block boundary and an error only inside the block.
        line.AddIntersectionPoint(exitWall, exit.m_entranceWall, exit.m_tValue,
                                  next != nullptr ? next->GetVolElemIndex() : -1, false);
        if (leavesBlock)
            return;
        if (next == nullptr)
            throw ReportedGridFailure{
                "Exception thrown in VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems:  pNextVE == NULL",
                MakeGridErrorReport("VolumeElementDataset::GetIntersectionOfLineWithBlockVolElems:  pNextVE == NULL",
                                    line, element)};
        element = &AsVolElem(next);
        current = exit;
    }
}
